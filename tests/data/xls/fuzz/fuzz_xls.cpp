// Fuzzes the spreadsheet reader: the first byte chooses between a whole compound file (loaded,
// printed, rebuilt and saved back in place) and a bare "Workbook" stream (walked and rewritten).
// The compound file is written in the working folder, which scripts/test puts in memory: saving
// rewrites the file and syncs it, which on a disk would cost most of each run.
#include "data/xls/XlsBook.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {
const std::string& TempFile() {
    static const std::string path = "velxls_fuzz_" + std::to_string(::getpid()) + ".xls";
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t* body = data + 1;
    const size_t n = size - 1;
    if (data[0] & 1) {
        YExcel::Workbook book;
        std::vector<YExcel::Worksheet> sheets;
        bool ok;
        YExcel::ReadStream(body, n, book, sheets, ok);
        YExcel::Bytes out;
        size_t written = YExcel::WriteStream(out, book, sheets);
        size_t expected = book.DataSize();
        for (auto& s : sheets)
            expected += s.DataSize();
        if (written != out.size() || written != expected)
            __builtin_trap();
        return 0;
    }
    const std::string& path = TempFile();
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(body), static_cast<std::streamsize>(n));
    }
    bool saved = false;
    {
        XlsBook book;
        if (book.LoadFile(path)) {
            std::ostringstream sink;
            for (size_t i = 0; i < book.SheetCount(); ++i)
                book.SheetAt(i)->Print(sink, ',', '"');
            if (book.SheetCount() > 0)
                if (XlsCell* c = book.SheetAt(0)->CellAt(0, 0))
                    c->SetText("fuzz");
            // A saved book reloads unless it writes more cell records than a load accepts. Grids
            // of fewer cells than that cannot, and are not counted: counting a grid of a million
            // cells one by one took a third of the runs.
            size_t grid = 0;
            for (size_t i = 0; i < book.SheetCount(); ++i)
                grid += book.SheetAt(i)->RowCount() * book.SheetAt(i)->ColumnCount();
            size_t cells = 0;
            if (grid > XlsBook::MAX_CELL_RECORDS)
                for (size_t i = 0; i < book.SheetCount(); ++i)
                    for (size_t r = 0; r < book.SheetAt(i)->RowCount(); ++r)
                        for (size_t c = 0; c < book.SheetAt(i)->ColumnCount(); ++c)
                            cells += book.SheetAt(i)->CellAt(r, c)->Kind() != CELL_EMPTY;
            saved = book.SaveFile() && cells <= XlsBook::MAX_CELL_RECORDS;
        }
    }
    // What we saved must load again.
    if (saved) {
        XlsBook again;
        if (!again.LoadFile(path))
            __builtin_trap();
    }
    return 0;
}
