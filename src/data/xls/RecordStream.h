#pragma once
/// The walk over a stream of records that the workbook, each worksheet and each row block share.
#include "data/xls/ByteIo.h"
#include "data/xls/YExcel.h"

#include <optional>

namespace YExcel {

/// What reading one record did: its length (0: the record is malformed) and whether the stream
/// ends with it.
struct RecordStep {
    size_t n;
    bool last;
};

/// Reads records from `p` until one ends the stream: `take(code, at, left)` reads the records its
/// reader claims and gives nullopt for the others, which are read as plain records; an unclaimed
/// end-of-file record ends the stream. The stream's length, or 0 when a record is malformed or the
/// data ends first. A claimed record that ends the stream with length 0 ends it before itself.
template <class Take> size_t ReadRecords(const uint8_t* p, size_t avail, Take take) {
    size_t pos = 0;
    for (;;) {
        if (pos + 4 > avail)
            return 0;
        const uint16_t code = xlsio::Get16(p + pos);
        RecordStep step;
        if (std::optional<RecordStep> claimed = take(code, p + pos, avail - pos)) {
            step = *claimed;
        } else {
            Record other;
            const size_t n = other.Read(p + pos, avail - pos);
            step = {n, code == 0x000A && n != 0};
        }
        if (step.last)
            return pos + step.n;
        if (!step.n)
            return 0;
        pos += step.n;
    }
}

} // namespace YExcel
