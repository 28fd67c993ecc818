/*
 * Joins a record and its CONTINUE records into one data block when reading, and cuts the block up
 * again when writing; the two string forms and the BOF record are coded here too. Reading notes
 * where each cut fell, and both the size calculation and the writer reuse those cuts while they
 * still suit the data, otherwise splitting at the maximum piece size. Sizes must be computed by
 * the same rules as the writers use, because positions in the stream are derived from them.
 * Strings keep their text in either narrow or wide storage, as their flags select.
 */
#include "data/xls/ByteIo.h"
#include "data/xls/RecordFields.h"
#include "data/xls/YExcel.h"
#include "platform/text/Codepage.h"

#include <algorithm>

using namespace xlsio;

namespace YExcel {

// ---------------------------------------------------------------------------------------------
// Record

size_t Record::Read(const uint8_t* p, size_t avail) {
    // A return of 0 can leave the record partly filled, since the members are set before the
    // continuations are checked.
    if (avail < 4)
        return 0;
    const uint32_t len = Get16(p + 2);
    if (4 + static_cast<size_t>(len) > avail)
        return 0;
    m_code = Get16(p);
    m_data.assign(p + 4, p + 4 + len);
    m_dataSize = len;
    m_recordSize = len + 4;
    m_continueIndices.clear();
    // A CONTINUE header cut by the end of the stream counts as no continuation.
    while (m_recordSize + 4 <= avail && Get16(p + m_recordSize) == CODE_CONTINUE) {
        const uint32_t clen = Get16(p + m_recordSize + 2);
        if (static_cast<size_t>(m_recordSize) + 4 + clen > avail)
            return 0;
        // The cut is the joined length before this piece is added. A record of 8224 bytes
        // continued by 100 gives the cut 8224, a data size of 8324 and a record size of 8332, as
        // each piece has its own 4-byte header.
        m_continueIndices.push_back(m_dataSize);
        const uint8_t* c = p + m_recordSize + 4;
        m_data.insert(m_data.end(), c, c + clen);
        m_dataSize += clen;
        m_recordSize += clen + 4;
    }
    return m_recordSize;
}

// Requires cuts in ascending order with no piece, including the one after the last cut, above
// MAX_PIECE. Equal cuts pass and stand for an empty piece. Data that shrank below the last cut
// fails, which sends the caller to the even split.
bool Record::OffsetsFit(uint32_t dataSize) const {
    if (m_continueIndices.empty())
        return false;
    uint32_t prev = 0;
    for (uint32_t o : m_continueIndices) {
        if (o < prev || o - prev > MAX_PIECE)
            return false;
        prev = o;
    }
    return dataSize >= prev && dataSize - prev <= MAX_PIECE;
}

uint32_t Record::SizeFor(uint32_t dataSize) const {
    if (OffsetsFit(dataSize))
        return dataSize + 4 * static_cast<uint32_t>(m_continueIndices.size() + 1);
    // Rounds up, with at least one piece so that an empty record still counts its header. 8224
    // bytes take one piece, while 8225 take two and occupy 8233 bytes.
    uint32_t pieces = std::max<uint32_t>(1, (dataSize + MAX_PIECE - 1) / MAX_PIECE);
    return dataSize + 4 * pieces;
}

uint32_t Record::DataSize() { return m_dataSize; }

uint32_t Record::RecordSize() {
    m_recordSize = SizeFor(DataSize());
    return m_recordSize;
}

// Works from m_data as it stands, not from DataSize(), so a derived class must have encoded its
// fields into m_data first.
size_t Record::Write(Bytes& out) {
    const size_t before = out.size();
    const uint32_t size = static_cast<uint32_t>(m_data.size());
    auto piece = [&](uint16_t code, uint32_t from, uint32_t len) {
        uint8_t head[4];
        Put16(head, code);
        Put16(head + 2, static_cast<uint16_t>(len));
        out.insert(out.end(), head, head + 4);
        out.insert(out.end(), m_data.begin() + from, m_data.begin() + from + len);
    };
    if (OffsetsFit(size)) {
        uint32_t from = 0;
        uint16_t code = m_code;
        for (uint32_t o : m_continueIndices) {
            piece(code, from, o - from);
            from = o;
            code = CODE_CONTINUE;
        }
        // OffsetsFit guarantees at least one cut, so the loop has already written the piece with
        // the record's own code.
        piece(CODE_CONTINUE, from, size - from);
    } else {
        uint32_t from = 0;
        uint16_t code = m_code;
        // The strict comparison keeps exactly 8224 bytes in a single piece, matching the count in
        // SizeFor; no empty CONTINUE follows.
        while (size - from > MAX_PIECE) {
            piece(code, from, MAX_PIECE);
            from += MAX_PIECE;
            code = CODE_CONTINUE;
        }
        piece(code, from, size - from);
    }
    return out.size() - before;
}

// ---------------------------------------------------------------------------------------------
// NameString

namespace {
std::u16string ToWide(const uint8_t* p, size_t n) {
    return plat::codepage::ToUtf16(std::string_view(reinterpret_cast<const char*>(p), n),
                                   plat::codepage::Current());
}
std::string ToNarrow(std::u16string_view s) {
    return plat::codepage::FromUtf16(s, plat::codepage::Current());
}
// The caller must have checked that 2 * n bytes are available.
std::u16string Units(const uint8_t* p, size_t n) {
    std::u16string s(n, u'\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char16_t>(Get16(p + 2 * i));
    return s;
}
} // namespace

size_t NameString::Read(const uint8_t* p, size_t avail) {
    m_wide.clear();
    m_narrow.clear();
    if (avail < 2)
        return 0;
    const size_t count = p[0];
    m_flags = p[1];
    // The count is in characters, so a wide name of 5 takes 10 bytes after the two header bytes,
    // 12 in all. Any nonzero flag value selects the wide form.
    const size_t bytes = m_flags ? 2 * count : count;
    if (2 + bytes > avail)
        return 0;
    if (m_flags)
        m_wide = Units(p + 2, count);
    else
        m_narrow.assign(reinterpret_cast<const char*>(p + 2), count);
    return 2 + bytes;
}

// Capped at 255 because the count is stored in one byte. StreamSize and Write both use this
// length, so a longer name is cut consistently in each.
size_t NameString::Length() const { return std::min<size_t>(m_flags ? m_wide.size() : m_narrow.size(), 255); }

uint32_t NameString::StreamSize() const { return static_cast<uint32_t>(2 + Length() * (m_flags ? 2 : 1)); }

size_t NameString::Write(Bytes& out) const {
    const size_t n = Length();
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(m_flags);
    for (size_t i = 0; i < n; ++i) {
        if (m_flags) {
            out.push_back(static_cast<uint8_t>(m_wide[i]));
            out.push_back(static_cast<uint8_t>(m_wide[i] >> 8));
        } else {
            out.push_back(static_cast<uint8_t>(m_narrow[i]));
        }
    }
    return StreamSize();
}

void NameString::SetNarrow(const std::string& text) {
    m_wide.clear();
    m_narrow = text;
    m_flags = 0;
}

void NameString::SetWide(const std::u16string& text) {
    m_narrow.clear();
    m_wide = text;
    m_flags = 1;
}

// ---------------------------------------------------------------------------------------------
// RichString

void RichString::AppendNarrow(const uint8_t* p, size_t n) {
    // A piece after a CONTINUE may have another width than the string began with, so its
    // characters are converted to the storage already in use. With a multi-byte code page the
    // stored length can then differ from n.
    if (IsWide())
        m_wide += ToWide(p, n);
    else
        m_narrow.append(reinterpret_cast<const char*>(p), n);
}

void RichString::AppendWide(const uint8_t* p, size_t n) {
    if (IsWide())
        m_wide += Units(p, n);
    else
        m_narrow += ToNarrow(Units(p, n));
}

size_t RichString::Read(const uint8_t* p, size_t avail) {
    m_wide.clear();
    m_narrow.clear();
    m_runCount = 0;
    m_phoneticSize = 0;
    if (avail < 3)
        return 0;
    const size_t count = Get16(p);
    m_flags = p[2];
    size_t pos = 3;
    if (m_flags & 0x08) {
        if (pos + 2 > avail)
            return 0;
        m_runCount = Get16(p + pos);
        pos += 2;
    }
    if (m_flags & 0x04) {
        if (pos + 4 > avail)
            return 0;
        m_phoneticSize = Get32(p + pos);
        pos += 4;
    }
    if (count == 0) {
        // The runs and the phonetic block still follow an empty string.
        const uint64_t end = pos + 4ull * m_runCount + m_phoneticSize;
        return end <= avail ? static_cast<size_t>(end) : 0;
    }
    // Starts at the option byte, which ContinueRead expects first; the 2 added to its result is
    // the character count in front. Three wide characters without runs or phonetic data need 1 + 6
    // bytes there, so 9 are returned.
    const size_t n = ContinueRead(p + 2, avail - 2, count);
    return n ? n + 2 : 0;
}

size_t RichString::ContinueRead(const uint8_t* p, size_t avail, size_t count) {
    if (count == 0 || avail < 1)
        return 0;
    const uint8_t piece = p[0];
    // 0xFF marks a string whose width is not yet known; the first piece decides it. Later pieces
    // leave the flags alone, and their own option byte only tells how to decode them.
    if (m_flags == 0xFF)
        m_flags = piece;
    const size_t head = 1 + (m_runCount ? 2 : 0) + (m_phoneticSize ? 4 : 0);
    const size_t width = (piece & 1) ? 2 : 1;
    // Summed in 64 bits because the phonetic size is an unchecked 32-bit value from the stream,
    // which could wrap a narrower sum and pass the test below.
    const uint64_t need = head + static_cast<uint64_t>(count) * width + 4ull * m_runCount + m_phoneticSize;
    if (need > avail)
        return 0;
    if (width == 2)
        AppendWide(p + head, count);
    else
        AppendNarrow(p + head, count);
    return static_cast<size_t>(need);
}

uint32_t RichString::StreamSize() const {
    uint32_t size = static_cast<uint32_t>(3 + Length() * (IsWide() ? 2 : 1));
    if (m_runCount)
        size += 2 + 4u * m_runCount;
    if (m_phoneticSize)
        size += 4 + m_phoneticSize;
    return size;
}

uint32_t RichString::WriteSize() const {
    // The same cap as in Write, since the count field has two bytes.
    const size_t n = std::min<size_t>(Length(), 0xFFFF);
    return static_cast<uint32_t>(3 + n * (IsWide() ? 2 : 1));
}

size_t RichString::Write(Bytes& out) {
    const bool wide = IsWide();
    // Drops the run and phonetic bits, as a reader would otherwise look for blocks that are not
    // written.
    m_flags = wide ? 1 : 0;
    const size_t n = std::min<size_t>(Length(), 0xFFFF);
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.push_back(m_flags);
    for (size_t i = 0; i < n; ++i) {
        if (wide) {
            out.push_back(static_cast<uint8_t>(m_wide[i]));
            out.push_back(static_cast<uint8_t>(m_wide[i] >> 8));
        } else {
            out.push_back(static_cast<uint8_t>(m_narrow[i]));
        }
    }
    return 3 + n * (wide ? 2 : 1);
}

// ---------------------------------------------------------------------------------------------
// BOF

namespace {
// Each entry gives byte offset, width and member. Read and Write share the table, so a change of
// layout here affects both; the entries fill the record's 16 data bytes without gaps.
constexpr Field<BOF> kBOFFields[] = {
    {0, 2, &BOF::m_version},          {2, 2, &BOF::m_type},
    {4, 2, &BOF::m_buildIdentifier},  {6, 2, &BOF::m_buildYear},
    {8, 4, &BOF::m_fileHistoryFlags}, {12, 4, &BOF::m_lowestVersion},
};
} // namespace

size_t BOF::Read(const uint8_t* p, size_t avail) { return ReadFixed(p, avail, kBOFFields); }

size_t BOF::Write(Bytes& out) { return WriteFixed(out, kBOFFields); }

} // namespace YExcel
