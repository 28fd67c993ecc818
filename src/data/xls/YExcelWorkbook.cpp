/*
 * Reads and writes the workbook-level records of an xls stream, and walks a whole stream made of a
 * workbook section and worksheet sections. ReadStream looks at the record that opens a section and
 * passes the section to Workbook::Read or to a new Worksheet; Workbook::Read then gives each
 * record to the class for its code. Fixed fields are described in tables that serve both
 * directions, while names and lists are handled by hand after them. The shared-string table also
 * tracks, in m_continueIndices, the offsets at which its data is cut into pieces.
 */
#include "data/xls/ByteIo.h"
#include "data/xls/RecordFields.h"
#include "data/xls/RecordStream.h"
#include "data/xls/YExcel.h"

#include <algorithm>
#include <cstring>

using namespace xlsio;

namespace YExcel {

namespace {
// Copies a string's stream form into the data at `at`, never past the data's end.
void Place(Bytes& data, size_t at, const Bytes& bytes) {
    // Also keeps the subtraction below from wrapping. With 20 bytes of data and `at` 14, a 10-byte
    // string loses its last 4 bytes, because the data is not grown here.
    if (at >= data.size())
        return;
    std::memcpy(data.data() + at, bytes.data(), std::min(bytes.size(), data.size() - at));
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Window1

namespace {
constexpr Field<Workbook::Window1> kWindow1Fields[] = {
    {0, 2, &Workbook::Window1::m_horizontalPos},
    {2, 2, &Workbook::Window1::m_verticalPos},
    {4, 2, &Workbook::Window1::m_width},
    {6, 2, &Workbook::Window1::m_height},
    {8, 2, &Workbook::Window1::m_options},
    {10, 2, &Workbook::Window1::m_activeSheet},
    {12, 2, &Workbook::Window1::m_firstVisibleTab},
    {14, 2, &Workbook::Window1::m_selectedSheets},
    {16, 2, &Workbook::Window1::m_tabBarWidth},
};
} // namespace

size_t Workbook::Window1::Read(const uint8_t* p, size_t avail) { return ReadFixed(p, avail, kWindow1Fields); }

size_t Workbook::Window1::Write(Bytes& out) { return WriteFixed(out, kWindow1Fields); }

// ---------------------------------------------------------------------------------------------
// Font

Workbook::Font::Font() {
    Init(0x0031, 14, 18);
    m_name.SetWide(u"Arial");
}

namespace {
// The last fixed field is the byte at 13, so the name starts at 14; Read, DataSize and Write all
// rely on that offset.
constexpr Field<Workbook::Font> kFontFields[] = {
    {0, 2, &Workbook::Font::m_height},      {2, 2, &Workbook::Font::m_options},
    {4, 2, &Workbook::Font::m_colourIndex}, {6, 2, &Workbook::Font::m_weight},
    {8, 2, &Workbook::Font::m_escapement},  {10, 1, &Workbook::Font::m_underline},
    {11, 1, &Workbook::Font::m_family},     {12, 1, &Workbook::Font::m_charset},
    {13, 1, &Workbook::Font::m_reserved},
};
} // namespace

// The name is parsed from m_data, so the fixed read has to come first. Only that first read can
// fail the record: a bad name still returns the full n, and the caller can go on to the next
// record.
size_t Workbook::Font::Read(const uint8_t* p, size_t avail) {
    const size_t n = ReadFixed(p, avail, kFontFields);
    if (!n)
        return 0;
    // A name that does not fit the record is left empty.
    if (m_data.size() <= 14 || !m_name.Read(m_data.data() + 14, m_data.size() - 14))
        m_name = NameString();
    return n;
}

uint32_t Workbook::Font::DataSize() {
    m_dataSize = 14 + m_name.StreamSize();
    return m_dataSize;
}

// PrepareData must come first, because the fields and the name are written into m_data by offset
// and Place cuts off whatever has no room. Only then is the finished data handed to Record::Write.
size_t Workbook::Font::Write(Bytes& out) {
    PrepareData();
    FieldWriter f(m_data);
    WriteFields(f, *this, kFontFields);
    Bytes name;
    m_name.Write(name);
    Place(m_data, 14, name);
    return Record::Write(out);
}

// ---------------------------------------------------------------------------------------------
// XF

namespace {
constexpr Field<Workbook::XF> kXFFields[] = {
    {0, 2, &Workbook::XF::m_fontIndex},      {2, 2, &Workbook::XF::m_formatIndex},
    {4, 2, &Workbook::XF::m_protection},     {6, 1, &Workbook::XF::m_alignment},
    {7, 1, &Workbook::XF::m_rotation},       {8, 1, &Workbook::XF::m_indentation},
    {9, 1, &Workbook::XF::m_usedAttributes}, {10, 4, &Workbook::XF::m_borderLines},
    {14, 4, &Workbook::XF::m_borderColours}, {18, 2, &Workbook::XF::m_backgroundColours},
};
} // namespace

size_t Workbook::XF::Read(const uint8_t* p, size_t avail) { return ReadFixed(p, avail, kXFFields); }

size_t Workbook::XF::Write(Bytes& out) { return WriteFixed(out, kXFFields); }

// ---------------------------------------------------------------------------------------------
// Style

namespace {
constexpr Field<Workbook::Style> kStyleFields[] = {
    {0, 2, &Workbook::Style::m_xfIndex},
};
} // namespace

size_t Workbook::Style::Read(const uint8_t* p, size_t avail) {
    const size_t n = ReadFixed(p, avail, kStyleFields);
    if (!n)
        return 0;
    // Bit 0x8000 of m_xfIndex picks the layout from offset 2 on: 0x8005 is followed by an id and a
    // level, 0x0005 by a name. The bit stays in m_xfIndex, so code that wants the bare index must
    // mask it out.
    FieldReader f(m_data);
    // A built-in style has its id and level where another has its name.
    if (m_xfIndex & 0x8000) {
        m_builtInId = f.U8(2);
        m_outlineLevel = f.U8(3);
    } else if (m_data.size() <= 2 || !m_name.Read(m_data.data() + 2, m_data.size() - 2)) {
        m_name = RichString();
    }
    return n;
}

uint32_t Workbook::Style::DataSize() {
    // Must test the same bit as Write, or the room set aside would not suit the layout written
    // into it.
    m_dataSize = (m_xfIndex & 0x8000) ? 4 : 2 + m_name.WriteSize();
    return m_dataSize;
}

size_t Workbook::Style::Write(Bytes& out) {
    PrepareData();
    FieldWriter f(m_data);
    WriteFields(f, *this, kStyleFields);
    if (m_xfIndex & 0x8000) {
        f.U8(2, m_builtInId);
        f.U8(3, m_outlineLevel);
    } else {
        Bytes name;
        m_name.Write(name);
        Place(m_data, 2, name);
    }
    return Record::Write(out);
}

// ---------------------------------------------------------------------------------------------
// BoundSheet

Workbook::BoundSheet::BoundSheet() {
    Init(0x0085, 10, 4);
    m_name.SetNarrow("Sheet1");
}

namespace {
// m_bofPosition is written as it stands. WriteStream does not derive it from the record sizes, so
// the caller has to set it when anything ahead of the sheet changes length.
constexpr Field<Workbook::BoundSheet> kBoundSheetFields[] = {
    {0, 4, &Workbook::BoundSheet::m_bofPosition},
    {4, 1, &Workbook::BoundSheet::m_visibility},
    {5, 1, &Workbook::BoundSheet::m_sheetType},
};
} // namespace

size_t Workbook::BoundSheet::Read(const uint8_t* p, size_t avail) {
    const size_t n = ReadFixed(p, avail, kBoundSheetFields);
    if (!n)
        return 0;
    if (m_data.size() <= 6 || !m_name.Read(m_data.data() + 6, m_data.size() - 6))
        m_name = NameString();
    return n;
}

uint32_t Workbook::BoundSheet::DataSize() {
    m_dataSize = 6 + m_name.StreamSize();
    return m_dataSize;
}

size_t Workbook::BoundSheet::Write(Bytes& out) {
    PrepareData();
    FieldWriter f(m_data);
    WriteFields(f, *this, kBoundSheetFields);
    Bytes name;
    m_name.Write(name);
    Place(m_data, 6, name);
    return Record::Write(out);
}

// ---------------------------------------------------------------------------------------------
// Shared-string table

uint32_t Workbook::SharedStringTable::Plan(Bytes* out) {
    // Lays the strings out behind the two 4-byte counts and notes each offset where a new piece
    // begins. With `out` null it only works out the size and the cuts, using the same arithmetic
    // as the real pass, so DataSize agrees with Write. `size` is the offset reached and `limit`
    // the end of the current piece.
    uint32_t size = 8;
    uint32_t limit = MAX_PIECE;
    m_continueIndices.clear();
    if (out)
        out->resize(8);
    Bytes chars;
    for (RichString& s : m_strings) {
        const bool wide = s.IsWide();
        // The count is stored in 16 bits, so a longer string is cut to 65535 characters.
        const uint32_t count = static_cast<uint32_t>(std::min<size_t>(s.Length(), 0xFFFF));
        const uint32_t b = count * (wide ? 2 : 1);
        const uint8_t flag = wide ? 1 : 0;
        if (out) {
            chars.clear();
            s.Write(chars); // header and characters
        }
        auto emit = [&](size_t from, size_t len) {
            if (out)
                out->insert(out->end(), chars.begin() + static_cast<ptrdiff_t>(from),
                            chars.begin() + static_cast<ptrdiff_t>(from + len));
        };
        uint32_t end = size + 3 + b;
        if (end <= limit) {
            emit(0, 3 + b);
            size = end;
            continue;
        }
        if (limit - size < 12) {
            // Too little room for a header and some characters: the string starts a new piece.
            m_continueIndices.push_back(size);
            // This cut falls before a string's header, so no option byte is repeated after it. A
            // string too long even for a fresh piece goes on to be split below.
            limit = size + MAX_PIECE;
            if (end <= limit) {
                emit(0, 3 + b);
                size = end;
                continue;
            }
        }
        // The header takes 3 bytes, so an odd amount of room leaves an even number for characters.
        // With 100 bytes left, the limit moves down by one and 96 bytes hold 48 characters.
        if (wide && (limit - size) % 2 == 0)
            --limit; // the first piece takes whole 16-bit characters
        m_continueIndices.push_back(limit);
        uint32_t first = limit - size - 3;
        emit(0, 3 + first);
        size_t consumed = 3 + first;
        size = limit;
        // Greater than 0, since the string did not fit before the limit. Both chunk sizes leave
        // room for the option byte, and 8222 is even so that no 16-bit character is torn.
        uint32_t r = b - first;
        const uint32_t chunk = wide ? 8222 : 8223;
        // Each further piece repeats the option byte; the last one never ends up empty.
        while (r > chunk) {
            if (out) {
                out->push_back(flag);
                emit(consumed, chunk);
            }
            consumed += chunk;
            // The next piece begins after this option byte and chunk. If 20000 narrow bytes
            // remain, the loop takes 8223 twice and leaves 3554 for the last piece.
            m_continueIndices.push_back(size + 1 + chunk);
            size += 1 + chunk;
            r -= chunk;
        }
        if (out) {
            out->push_back(flag);
            emit(consumed, r);
        }
        size += 1 + r;
        // The last piece stays open, so the following strings can fill it up to MAX_PIECE bytes
        // after its cut.
        limit = m_continueIndices.back() + MAX_PIECE;
    }
    m_dataSize = size;
    return size;
}

uint32_t Workbook::SharedStringTable::DataSize() { return Plan(nullptr); }

uint32_t Workbook::SharedStringTable::RecordSize() {
    // Called for its effect on m_continueIndices as well as for the size. Each piece has its own
    // 4-byte header and there is one piece more than there are cuts, so 2 cuts add 12 bytes.
    DataSize();
    m_recordSize = m_dataSize + 4 * static_cast<uint32_t>(m_continueIndices.size() + 1);
    return m_recordSize;
}

namespace {
constexpr Field<Workbook::SharedStringTable> kSharedStringTableFields[] = {
    {0, 4, &Workbook::SharedStringTable::m_totalCount},
    {4, 4, &Workbook::SharedStringTable::m_uniqueCount},
};
} // namespace

size_t Workbook::SharedStringTable::Write(Bytes& out) {
    // Plan stands in for PrepareData, since it sizes and fills m_data in one pass, leaving the
    // first 8 bytes for the counts. These come from the fields as they stand, so m_uniqueCount
    // must match m_strings: Read goes by that number.
    Plan(&m_data);
    FieldWriter f(m_data);
    WriteFields(f, *this, kSharedStringTableFields);
    return Record::Write(out);
}

size_t Workbook::SharedStringTable::Read(const uint8_t* p, size_t avail) {
    const size_t n = ReadFixed(p, avail, kSharedStringTableFields);
    if (!n)
        return 0;
    // From here on the data is one joined block, and the cuts tell where each later piece begins.
    // A string that breaks off fails the whole read, while data ending exactly between two strings
    // is accepted with the strings found so far.
    FieldReader f(m_data);
    m_strings.clear();
    const size_t size = m_data.size();
    const uint8_t* d = m_data.data();
    const std::vector<uint32_t>& cuts = m_continueIndices;
    size_t pos = 8;
    // Every string takes at least 3 bytes, so the count can be trusted only that far.
    m_strings.reserve(std::min<size_t>(m_uniqueCount, size / 3));
    for (uint32_t i = 0; i < m_uniqueCount; ++i) {
        if (pos >= size)
            break; // fewer strings than announced: the missing ones are never found
        RichString s;
        if (pos + 3 > size)
            return 0;
        size_t count = Get16(d + pos);
        s.m_flags = d[pos + 2];
        size_t at = pos + 3;
        // The two optional counts come in this order before the characters. With both bits set,
        // the first character lies 9 bytes after the start of the string.
        if (s.m_flags & 0x08) {
            if (at + 2 > size)
                return 0;
            s.m_runCount = Get16(d + at);
            at += 2;
        }
        if (s.m_flags & 0x04) {
            if (at + 4 > size)
                return 0;
            s.m_phoneticSize = Get32(d + at);
            at += 4;
        }
        // Boundaries up to the first character carry no option byte.
        auto cut = std::upper_bound(cuts.begin(), cuts.end(), static_cast<uint32_t>(at));
        // The width belongs to the piece, not to the string: a string may start with 8-bit
        // characters and go on with 16-bit ones after a cut.
        bool pieceWide = s.IsWide();
        while (count > 0) {
            while (cut != cuts.end() && *cut < at)
                ++cut;
            const size_t stop = cut != cuts.end() ? *cut : size;
            const size_t width = pieceWide ? 2 : 1;
            // Takes whole characters only; an odd byte left before a cut is skipped by the jump to
            // the cut below.
            const size_t take = std::min(count, (stop - at) / width);
            if (pieceWide)
                s.AppendWide(d + at, take);
            else
                s.AppendNarrow(d + at, take);
            at += take * width;
            count -= take;
            if (count == 0)
                break;
            if (cut == cuts.end())
                return 0; // the characters run past the table
            at = *cut;
            if (at >= size)
                return 0;
            pieceWide = (d[at] & 1) != 0;
            ++at;
            ++cut;
        }
        // The formatting runs, 4 bytes each, and the phonetic bytes are passed over; only their
        // counts are kept. The sum is made in 64 bits so that a huge m_phoneticSize fails the
        // check instead of wrapping round.
        const uint64_t end = at + 4ull * s.m_runCount + s.m_phoneticSize;
        if (end > size)
            return 0;
        pos = static_cast<size_t>(end);
        m_strings.push_back(std::move(s));
    }
    return n;
}

// ---------------------------------------------------------------------------------------------
// ExtSST

namespace {
constexpr Field<Workbook::ExtSST> kExtSSTFields[] = {
    {0, 2, &Workbook::ExtSST::m_stringsPerBucket},
};
} // namespace

size_t Workbook::ExtSST::Read(const uint8_t* p, size_t avail) {
    const size_t n = ReadFixed(p, avail, kExtSSTFields);
    if (!n)
        return 0;
    FieldReader f(m_data);
    // A partial bucket at the end is ignored: 26 bytes give 3 buckets.
    const size_t buckets = m_data.size() >= 2 ? (m_data.size() - 2) / 8 : 0;
    m_positions.resize(buckets);
    m_offsets.resize(buckets);
    m_reserved.resize(buckets);
    for (size_t i = 0; i < buckets; ++i) {
        m_positions[i] = f.U32(2 + 8 * i);
        m_offsets[i] = f.U16(6 + 8 * i);
        m_reserved[i] = f.U16(8 + 8 * i);
    }
    return n;
}

uint32_t Workbook::ExtSST::DataSize() {
    m_dataSize = 2 + 8 * static_cast<uint32_t>(m_positions.size());
    return m_dataSize;
}

size_t Workbook::ExtSST::Write(Bytes& out) {
    PrepareData();
    FieldWriter f(m_data);
    WriteFields(f, *this, kExtSSTFields);
    for (size_t i = 0; i < m_positions.size(); ++i) {
        f.U32(2 + 8 * i, m_positions[i]);
        // m_positions alone decides the number of buckets; the other two vectors may be shorter
        // and are then padded with 0.
        f.U16(6 + 8 * i, i < m_offsets.size() ? m_offsets[i] : 0);
        f.U16(8 + 8 * i, i < m_reserved.size() ? m_reserved[i] : 0);
    }
    return Record::Write(out);
}

// ---------------------------------------------------------------------------------------------
// Workbook globals

Workbook::Workbook() {
    m_bof.m_version = 0x0600;
    m_bof.m_type = 0x0005;
    m_bof.m_buildIdentifier = 0x19A0;
    m_bof.m_buildYear = 0x07CD;
    m_bof.m_fileHistoryFlags = 0xC0C9;
    m_bof.m_lowestVersion = 0x0306;
}

// Fonts, XFs, styles and sheet entries are appended, so reading into a used Workbook adds to what
// it holds. An element is added before its own Read, so a failed record leaves an entry behind.
// Codes without a case are not stored, and Write cannot bring them back.
size_t Workbook::Read(const uint8_t* p, size_t avail) {
    const auto take = [this](uint16_t code, const uint8_t* at, size_t left) -> std::optional<RecordStep> {
        switch (code) {
        case 0x0809:
            return RecordStep{m_bof.Read(at, left), false};
        case 0x003D:
            return RecordStep{m_window1.Read(at, left), false};
        case 0x0031:
            return RecordStep{m_fonts.emplace_back().Read(at, left), false};
        case 0x00E0:
            return RecordStep{m_xfs.emplace_back().Read(at, left), false};
        case 0x0293:
            return RecordStep{m_styles.emplace_back().Read(at, left), false};
        case 0x0085:
            return RecordStep{m_boundSheets.emplace_back().Read(at, left), false};
        case 0x00FC:
            return RecordStep{m_sst.Read(at, left), false};
        default:
            return std::nullopt;
        }
    };
    return ReadRecords(p, avail, take);
}

uint32_t Workbook::DataSize() {
    uint32_t size = m_bof.RecordSize() + m_window1.RecordSize();
    for (auto& r : m_fonts)
        size += r.RecordSize();
    for (auto& r : m_xfs)
        size += r.RecordSize();
    for (auto& r : m_styles)
        size += r.RecordSize();
    for (auto& r : m_boundSheets)
        size += r.RecordSize();
    return size + m_sst.RecordSize() + m_eof.RecordSize();
}

size_t Workbook::Write(Bytes& out) {
    size_t n = m_bof.Write(out) + m_window1.Write(out);
    for (auto& r : m_fonts)
        n += r.Write(out);
    for (auto& r : m_xfs)
        n += r.Write(out);
    for (auto& r : m_styles)
        n += r.Write(out);
    for (auto& r : m_boundSheets)
        n += r.Write(out);
    return n + m_sst.Write(out) + m_eof.Write(out);
}

// ---------------------------------------------------------------------------------------------
// The whole stream

size_t ReadStream(const uint8_t* p, size_t size, Workbook& book, std::vector<Worksheet>& sheets, bool& ok) {
    ok = true;
    size_t pos = 0;
    while (pos + 4 <= size && Get16(p + pos) == 0x0809) {
        // Read only to learn the section's type. The section readers start again from the same
        // position because they take this opening record as well. For a type not handled here,
        // just the opening record is passed over.
        BOF scratch;
        size_t n = scratch.Read(p + pos, size - pos);
        if (n) {
            if (scratch.m_type == 0x0005)
                n = book.Read(p + pos, size - pos);
            else if (scratch.m_type == 0x0010)
                n = sheets.emplace_back().Read(p + pos, size - pos);
        }
        // The returned position is the start of the section that failed, and a failed sheet stays
        // in `sheets`. The loop can also stop before the end with ok still true, at a record that
        // opens no section, so compare the result with `size`.
        if (!n) {
            ok = false;
            return pos;
        }
        pos += n;
    }
    return pos;
}

// Sheets are written in vector order and are not matched against the workbook's m_boundSheets, so
// the caller has to keep the two lists in step.
size_t WriteStream(Bytes& out, Workbook& book, std::vector<Worksheet>& sheets) {
    size_t n = book.Write(out);
    for (auto& s : sheets)
        n += s.Write(out);
    return n;
}

} // namespace YExcel
