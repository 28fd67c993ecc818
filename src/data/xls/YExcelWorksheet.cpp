/*
 * Reads and writes the records of one worksheet, from its opening record down to single cells.
 * Worksheet::Read passes each record to the member for its code; a row record starts the cell
 * table, which reads one RowBlock after another, and each block collects rows and cells until its
 * closing record. A CellBlock holds one cell record of the kind named by m_type and forwards its
 * calls to it. A formula also takes in the records that belong to it and follow it directly.
 * Writing and sizing go down the same tree, with variable sizes taken from the vectors held at
 * that moment.
 */
#include "data/xls/ByteIo.h"
#include "data/xls/RecordFields.h"
#include "data/xls/RecordStream.h"
#include "data/xls/YExcel.h"

#include <algorithm>
#include <cstring>

using namespace xlsio;

namespace YExcel {

using RowBlock = Worksheet::CellTable::RowBlock;
using CellBlock = RowBlock::CellBlock;

namespace {
constexpr uint32_t MAX_ROW_BLOCKS = 2048; // 65536 rows in blocks of 32

// Counts the records of the given kind ahead, up to the first record of a stop kind, so that
// room is reserved once and exactly (a walk over the headers costs nothing beside a holder).
template <class Count, class Stop> size_t CountAhead(const uint8_t* p, size_t avail, Count count, Stop stop) {
    size_t n = 0;
    // Steps over the 4-byte header and the length it states, so the walk moves on even for empty
    // records. A length that points past the end just ends the loop, without a read there.
    for (size_t pos = 0; pos + 4 <= avail; pos += 4 + Get16(p + pos + 2)) {
        const uint16_t code = Get16(p + pos);
        if (stop(code))
            break;
        if (count(code))
            ++n;
    }
    return n;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Index, Dimensions, Window2

namespace {
constexpr Field<Worksheet::Index> kIndexFields[] = {
    {0, 4, &Worksheet::Index::m_reserved1},
    {4, 4, &Worksheet::Index::m_firstRow},
    {8, 4, &Worksheet::Index::m_lastRowPlusOne},
    {12, 4, &Worksheet::Index::m_reserved2},
};
} // namespace

size_t Worksheet::Index::Read(const uint8_t* p, size_t avail) {
    const size_t n = ReadFixed(p, avail, kIndexFields);
    if (!n)
        return 0;
    FieldReader f(m_data);
    // One position per block of 32 rows, rounded up: rows 0 to 32 give (33 - 0 - 1) / 32 + 1 = 2.
    // The 64-bit signed type lets a reversed range come out negative, so that the clamp turns it
    // into 0 instead of a huge count. The upper bound limits the memory that a bad row number can
    // ask for.
    int64_t count = (static_cast<int64_t>(m_lastRowPlusOne) - m_firstRow - 1) / 32 + 1;
    count = std::clamp<int64_t>(count, 0, MAX_ROW_BLOCKS);
    m_positions.assign(static_cast<size_t>(count), 0);
    const size_t held = m_data.size() > 16 ? (m_data.size() - 16) / 4 : 0;
    // Stops at whichever ends first, the expected positions or the data. Positions the record does
    // not hold stay 0, and surplus ones are dropped.
    for (size_t i = 0; i < m_positions.size() && i < held; ++i)
        m_positions[i] = f.U32(16 + 4 * i);
    return n;
}

uint32_t Worksheet::Index::DataSize() {
    m_dataSize = 16 + 4 * static_cast<uint32_t>(m_positions.size());
    return m_dataSize;
}

// The positions are written as stored and are not worked out from the cell table, so they have to
// be brought up to date before writing if the blocks have moved.
size_t Worksheet::Index::Write(Bytes& out) {
    PrepareData();
    FieldWriter f(m_data);
    WriteFields(f, *this, kIndexFields);
    for (size_t i = 0; i < m_positions.size(); ++i)
        f.U32(16 + 4 * i, m_positions[i]);
    return Record::Write(out);
}

namespace {
constexpr Field<Worksheet::Dimensions> kDimensionsFields[] = {
    {0, 4, &Worksheet::Dimensions::m_firstRow},    {4, 4, &Worksheet::Dimensions::m_lastRowPlusOne},
    {8, 2, &Worksheet::Dimensions::m_firstColumn}, {10, 2, &Worksheet::Dimensions::m_lastColumnPlusOne},
    {12, 2, &Worksheet::Dimensions::m_reserved},
};
} // namespace

size_t Worksheet::Dimensions::Read(const uint8_t* p, size_t avail) {
    return ReadFixed(p, avail, kDimensionsFields);
}

size_t Worksheet::Dimensions::Write(Bytes& out) { return WriteFixed(out, kDimensionsFields); }

namespace {
constexpr Field<Worksheet::Window2> kWindow2Fields[] = {
    {0, 2, &Worksheet::Window2::m_options},
    {2, 2, &Worksheet::Window2::m_firstVisibleRow},
    {4, 2, &Worksheet::Window2::m_firstVisibleColumn},
    {6, 2, &Worksheet::Window2::m_gridlineColour},
    {8, 2, &Worksheet::Window2::m_reserved1},
    {10, 2, &Worksheet::Window2::m_pageBreakZoom},
    {12, 2, &Worksheet::Window2::m_normalZoom},
    {14, 4, &Worksheet::Window2::m_reserved2},
};
} // namespace

size_t Worksheet::Window2::Read(const uint8_t* p, size_t avail) {
    return ReadFixed(p, avail, kWindow2Fields);
}

size_t Worksheet::Window2::Write(Bytes& out) { return WriteFixed(out, kWindow2Fields); }

// ---------------------------------------------------------------------------------------------
// Row and DBCell

namespace {
constexpr Field<RowBlock::Row> kRowFields[] = {
    {0, 2, &RowBlock::Row::m_rowIndex},          {2, 2, &RowBlock::Row::m_firstColumn},
    {4, 2, &RowBlock::Row::m_lastColumnPlusOne}, {6, 2, &RowBlock::Row::m_height},
    {8, 2, &RowBlock::Row::m_reserved1},         {10, 2, &RowBlock::Row::m_reserved2},
    {12, 4, &RowBlock::Row::m_options},
};
} // namespace

size_t RowBlock::Row::Read(const uint8_t* p, size_t avail) { return ReadFixed(p, avail, kRowFields); }

size_t RowBlock::Row::Write(Bytes& out) { return WriteFixed(out, kRowFields); }

namespace {
constexpr Field<RowBlock::DBCell> kDBCellFields[] = {
    {0, 4, &RowBlock::DBCell::m_firstRowOffset},
};
} // namespace

size_t RowBlock::DBCell::Read(const uint8_t* p, size_t avail) {
    const size_t n = ReadFixed(p, avail, kDBCellFields);
    if (!n)
        return 0;
    FieldReader f(m_data);
    // The offsets fill the rest of the record after the 4-byte field, so 10 bytes give 3 of them;
    // an odd last byte is ignored.
    const size_t count = m_data.size() >= 4 ? (m_data.size() - 4) / 2 : 0;
    m_offsets.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_offsets[i] = f.U16(4 + 2 * i);
    return n;
}

uint32_t RowBlock::DBCell::DataSize() {
    m_dataSize = 4 + 2 * static_cast<uint32_t>(m_offsets.size());
    return m_dataSize;
}

size_t RowBlock::DBCell::Write(Bytes& out) {
    PrepareData();
    FieldWriter f(m_data);
    WriteFields(f, *this, kDBCellFields);
    for (size_t i = 0; i < m_offsets.size(); ++i)
        f.U16(4 + 2 * i, m_offsets[i]);
    return Record::Write(out);
}

// ---------------------------------------------------------------------------------------------
// Cell records

void CellBlock::CellRecord::DecodeHead() {
    // The 6 bytes shared by the single-cell records and the formula. m_data must already be
    // loaded. The multi-column records do not use this, because their first entry starts at offset
    // 4.
    FieldReader f(m_data);
    m_row = f.U16(0);
    m_column = f.U16(2);
    m_xfIndex = f.U16(4);
}

void CellBlock::CellRecord::EncodeHead() {
    // Writes by offset into m_data, so PrepareData has to run first.
    FieldWriter f(m_data);
    f.U16(0, m_row);
    f.U16(2, m_column);
    f.U16(4, m_xfIndex);
}

size_t CellBlock::Blank::Read(const uint8_t* p, size_t avail) {
    size_t n = Record::Read(p, avail);
    if (n)
        DecodeHead();
    return n;
}

size_t CellBlock::Blank::Write(Bytes& out) {
    PrepareData();
    EncodeHead();
    return Record::Write(out);
}

namespace {
constexpr Field<CellBlock::BoolErr> kBoolErrFields[] = {
    {6, 1, &CellBlock::BoolErr::m_value},
    {7, 1, &CellBlock::BoolErr::m_isError},
};
} // namespace

size_t CellBlock::BoolErr::Read(const uint8_t* p, size_t avail) {
    size_t n = Record::Read(p, avail);
    if (!n)
        return 0;
    DecodeHead();
    FieldReader f(m_data);
    ReadFields(f, *this, kBoolErrFields);
    return n;
}

size_t CellBlock::BoolErr::Write(Bytes& out) {
    PrepareData();
    EncodeHead();
    FieldWriter f(m_data);
    WriteFields(f, *this, kBoolErrFields);
    return Record::Write(out);
}

size_t CellBlock::LabelSST::Read(const uint8_t* p, size_t avail) {
    size_t n = Record::Read(p, avail);
    if (!n)
        return 0;
    DecodeHead();
    // Kept as a plain number; whether the shared-string table has such an entry is not checked
    // here.
    m_sstIndex = FieldReader(m_data).U32(6);
    return n;
}

size_t CellBlock::LabelSST::Write(Bytes& out) {
    PrepareData();
    EncodeHead();
    FieldWriter(m_data).U32(6, m_sstIndex);
    return Record::Write(out);
}

size_t CellBlock::Number::Read(const uint8_t* p, size_t avail) {
    size_t n = Record::Read(p, avail);
    if (!n)
        return 0;
    DecodeHead();
    uint64_t bits = FieldReader(m_data).U64(6);
    // m_bits keeps the same eight bytes with the lowest first, whatever the byte order of the
    // machine. For 1.0, m_bits[7] is 0x3F, m_bits[6] is 0xF0 and the rest are 0. The memcpy below
    // reinterprets the bits without converting the number.
    for (int i = 0; i < 8; ++i)
        m_bits[i] = static_cast<uint8_t>(bits >> (8 * i));
    std::memcpy(&m_value, &bits, 8);
    return n;
}

size_t CellBlock::Number::Write(Bytes& out) {
    PrepareData();
    EncodeHead();
    uint64_t bits;
    // m_value is the source here and m_bits is refreshed from it, so a change made only to m_bits
    // is lost on writing.
    std::memcpy(&bits, &m_value, 8);
    for (int i = 0; i < 8; ++i)
        m_bits[i] = static_cast<uint8_t>(bits >> (8 * i));
    FieldWriter(m_data).U64(6, bits);
    return Record::Write(out);
}

size_t CellBlock::RK::Read(const uint8_t* p, size_t avail) {
    size_t n = Record::Read(p, avail);
    if (!n)
        return 0;
    DecodeHead();
    // The value stays in its packed form and is not turned into a floating-point number here, so
    // Write returns the same 32 bits.
    m_value = FieldReader(m_data).U32(6);
    return n;
}

size_t CellBlock::RK::Write(Bytes& out) {
    PrepareData();
    EncodeHead();
    FieldWriter(m_data).U32(6, m_value);
    return Record::Write(out);
}

namespace {
// MULBLANK and MULRK: row and first column, one entry of `entrySize` bytes a column, the last
// column at the end. The record is read only when its column range matches the entries it holds
// (`held`); 0 otherwise.
template <class R, size_t N>
size_t ReadColumnRange(R& r, const uint8_t* p, size_t avail, const Field<R> (&fields)[N], size_t entrySize,
                       size_t& held) {
    // The qualified call loads just the raw record. An unqualified r.Read would lead back into the
    // caller's own Read and recurse without end.
    const size_t n = r.Record::Read(p, avail);
    if (!n || r.m_data.size() < 6)
        return 0;
    FieldReader f(r.m_data);
    ReadFields(f, r, fields);
    // The last column sits behind the entries, so its place depends on the record's length and
    // cannot be in the field table.
    r.m_lastColumn = f.U16(r.m_data.size() - 2);
    held = (r.m_data.size() - 6) / entrySize;
    // The order of the two tests matters: a reversed range would give a negative difference, and
    // so a huge number after the cast. With 6-byte entries, 18 bytes of data hold 2, so a first
    // column of 3 needs a last column of 4.
    if (r.m_lastColumn < r.m_firstColumn || static_cast<size_t>(r.m_lastColumn - r.m_firstColumn + 1) != held)
        return 0;
    return n;
}
} // namespace

namespace {
constexpr Field<CellBlock::MulBlank> kMulBlankFields[] = {
    {0, 2, &CellBlock::MulBlank::m_row},
    {2, 2, &CellBlock::MulBlank::m_firstColumn},
};
} // namespace

size_t CellBlock::MulBlank::Read(const uint8_t* p, size_t avail) {
    size_t held = 0;
    const size_t n = ReadColumnRange(*this, p, avail, kMulBlankFields, 2, held);
    if (!n)
        return 0;
    FieldReader f(m_data);
    m_xfIndices.resize(held);
    for (size_t i = 0; i < held; ++i)
        m_xfIndices[i] = f.U16(4 + 2 * i);
    return n;
}

uint32_t CellBlock::MulBlank::DataSize() {
    m_dataSize = 6 + 2 * static_cast<uint32_t>(m_xfIndices.size());
    return m_dataSize;
}

// m_lastColumn is written as it stands, not derived from m_xfIndices. Whoever adds or removes an
// entry must adjust it too, or ReadColumnRange will refuse the record when it is read back.
size_t CellBlock::MulBlank::Write(Bytes& out) {
    PrepareData();
    FieldWriter f(m_data);
    WriteFields(f, *this, kMulBlankFields);
    for (size_t i = 0; i < m_xfIndices.size(); ++i)
        f.U16(4 + 2 * i, m_xfIndices[i]);
    f.U16(m_data.size() - 2, m_lastColumn);
    return Record::Write(out);
}

namespace {
constexpr Field<CellBlock::MulRK> kMulRKFields[] = {
    {0, 2, &CellBlock::MulRK::m_row},
    {2, 2, &CellBlock::MulRK::m_firstColumn},
};
} // namespace

size_t CellBlock::MulRK::Read(const uint8_t* p, size_t avail) {
    size_t held = 0;
    const size_t n = ReadColumnRange(*this, p, avail, kMulRKFields, 6, held);
    if (!n)
        return 0;
    FieldReader f(m_data);
    m_entries.resize(held);
    for (size_t i = 0; i < held; ++i) {
        // An entry is a 2-byte format index followed by a 4-byte value, so entry 1 has its index
        // at 10 and its value at 12.
        m_entries[i].xfIndex = f.U16(4 + 6 * i);
        m_entries[i].value = f.U32(6 + 6 * i);
    }
    return n;
}

uint32_t CellBlock::MulRK::DataSize() {
    m_dataSize = 6 + 6 * static_cast<uint32_t>(m_entries.size());
    return m_dataSize;
}

// The same rule as for MulBlank applies: m_lastColumn must equal m_firstColumn plus the number of
// entries less one.
size_t CellBlock::MulRK::Write(Bytes& out) {
    PrepareData();
    FieldWriter f(m_data);
    WriteFields(f, *this, kMulRKFields);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        f.U16(4 + 6 * i, m_entries[i].xfIndex);
        f.U32(6 + 6 * i, m_entries[i].value);
    }
    f.U16(m_data.size() - 2, m_lastColumn);
    return Record::Write(out);
}

// ---------------------------------------------------------------------------------------------
// Formula and its companions

namespace {
constexpr Field<CellBlock::Formula::RangeRecord> kRangeRecordFields[] = {
    {0, 2, &CellBlock::Formula::RangeRecord::m_firstRow},
    {2, 2, &CellBlock::Formula::RangeRecord::m_lastRow},
    {4, 1, &CellBlock::Formula::RangeRecord::m_firstColumn},
    {5, 1, &CellBlock::Formula::RangeRecord::m_lastColumn},
    {6, 2, &CellBlock::Formula::RangeRecord::m_options},
};
} // namespace

size_t CellBlock::Formula::RangeRecord::Read(const uint8_t* p, size_t avail) {
    const size_t n = ReadFixed(p, avail, kRangeRecordFields);
    if (!n)
        return 0;
    FieldReader f(m_data);
    // Only the layout with the longer head has this field. With a shorter head, offset 8 already
    // belongs to the formula bytes.
    if (m_headSize >= 12)
        m_reserved = f.U32(8);
    // Everything after the head is kept as raw formula bytes. The start is capped at the data's
    // end, so a record shorter than its head gives an empty formula instead of an invalid range.
    m_formula.assign(m_data.begin() + static_cast<ptrdiff_t>(std::min<size_t>(m_headSize, m_data.size())),
                     m_data.end());
    return n;
}

uint32_t CellBlock::Formula::RangeRecord::DataSize() {
    m_dataSize = m_headSize + static_cast<uint32_t>(m_formula.size());
    return m_dataSize;
}

size_t CellBlock::Formula::RangeRecord::Write(Bytes& out) {
    PrepareData();
    FieldWriter f(m_data);
    WriteFields(f, *this, kRangeRecordFields);
    if (m_headSize >= 12)
        f.U32(8, m_reserved);
    // This copy has no bounds check of its own; it relies on DataSize counting the head and the
    // whole formula.
    std::copy(m_formula.begin(), m_formula.end(), m_data.begin() + m_headSize);
    return Record::Write(out);
}

namespace {
constexpr Field<CellBlock::Formula::Table> kTableFields[] = {
    {0, 2, &CellBlock::Formula::Table::m_firstRow},
    {2, 2, &CellBlock::Formula::Table::m_lastRow},
    {4, 1, &CellBlock::Formula::Table::m_firstColumn},
    {5, 1, &CellBlock::Formula::Table::m_lastColumn},
    {6, 2, &CellBlock::Formula::Table::m_options},
    {8, 2, &CellBlock::Formula::Table::m_rowInputRow},
    {10, 2, &CellBlock::Formula::Table::m_rowInputColumn},
    {12, 2, &CellBlock::Formula::Table::m_columnInputRow},
    {14, 2, &CellBlock::Formula::Table::m_columnInputColumn},
};
} // namespace

size_t CellBlock::Formula::Table::Read(const uint8_t* p, size_t avail) {
    return ReadFixed(p, avail, kTableFields);
}

size_t CellBlock::Formula::Table::Write(Bytes& out) { return WriteFixed(out, kTableFields); }

Record* CellBlock::Formula::Companion() {
    // Maps the stored code to the member that holds the companion record. Read, RecordSize and
    // Write all go through here, so a new kind of companion needs its case only in this switch.
    // Null means that the formula has none.
    switch (m_companionCode) {
    case 0x0036:
        return &m_table;
    case 0x00BC:
        return &m_shrFmla;
    case 0x0221:
        return &m_array;
    case 0x04BC:
        return &m_shrFmla1;
    default:
        return nullptr;
    }
}

namespace {
constexpr Field<CellBlock::Formula> kFormulaFields[] = {
    {14, 2, &CellBlock::Formula::m_options},
    {16, 2, &CellBlock::Formula::m_reserved},
};
} // namespace

size_t CellBlock::Formula::Read(const uint8_t* p, size_t avail) {
    // Reads up to three records as one unit: the formula itself, an optional companion, and an
    // optional string. The result covers them all, so RowBlock goes on after the last one. If a
    // record that belongs to the formula fails, the whole formula fails.
    size_t own = Record::Read(p, avail);
    if (!own)
        return 0;
    DecodeHead();
    FieldReader f(m_data);
    // The result is kept as eight raw bytes, since they are not interpreted here and go back
    // unchanged.
    for (int i = 0; i < 8; ++i)
        m_result[i] = f.U8(6 + i);
    ReadFields(f, *this, kFormulaFields);
    m_formula.assign(m_data.begin() + static_cast<ptrdiff_t>(std::min<size_t>(18, m_data.size())),
                     m_data.end());
    size_t pos = own;
    // 0xFFFF matches no case in Companion and stands for none. The next record's code is stored
    // before the call because Companion decides by m_companionCode.
    m_companionCode = 0xFFFF;
    if (pos + 4 <= avail) {
        m_companionCode = Get16(p + pos);
        if (Record* c = Companion()) {
            size_t n = c->Read(p + pos, avail - pos);
            if (!n)
                return 0;
            pos += n;
        } else {
            // The next record is not part of this formula. The code is reset so that Write does
            // not take it for a companion, and pos stays put so that the caller sees that record.
            m_companionCode = 0xFFFF;
        }
    }
    // Cleared first, so that a holder used again does not keep the string of an earlier formula.
    m_string = String();
    if (pos + 4 <= avail && Get16(p + pos) == 0x0207) {
        size_t n = m_string.Read(p + pos, avail - pos);
        if (!n)
            return 0;
        pos += n;
    }
    return pos;
}

uint32_t CellBlock::Formula::DataSize() {
    m_dataSize = 18 + static_cast<uint32_t>(m_formula.size());
    return m_dataSize;
}

uint32_t CellBlock::Formula::RecordSize() {
    // DataSize covers only the formula's own data, while this adds the records that follow it. The
    // conditions must match those in Write, or the sizes summed up by RowBlock would differ from
    // the bytes written.
    uint32_t size = SizeFor(DataSize());
    if (Record* c = Companion())
        size += c->RecordSize();
    if (m_string.DataSize() != 0)
        size += m_string.RecordSize();
    m_recordSize = size;
    return size;
}

size_t CellBlock::Formula::Write(Bytes& out) {
    PrepareData();
    EncodeHead();
    FieldWriter f(m_data);
    for (int i = 0; i < 8; ++i)
        f.U8(6 + i, m_result[i]);
    WriteFields(f, *this, kFormulaFields);
    std::copy(m_formula.begin(), m_formula.end(), m_data.begin() + 18);
    size_t n = Record::Write(out);
    if (Record* c = Companion())
        n += c->Write(out);
    if (m_string.DataSize() != 0)
        n += m_string.Write(out);
    return n;
}

// ---------------------------------------------------------------------------------------------
// Cell holder

bool CellBlock::IsCellCode(uint16_t code) {
    // Held, Row and Column switch on the same eight codes. A new kind of cell has to be added to
    // all four, or RowBlock would either not pass it on or get a failed read.
    switch (code) {
    case 0x0006:
    case 0x00BD:
    case 0x00BE:
    case 0x00FD:
    case 0x0201:
    case 0x0203:
    case 0x0205:
    case 0x027E:
        return true;
    default:
        return false;
    }
}

Record* CellBlock::Held() {
    switch (m_type) {
    case 0x0006:
        return &*m_formula;
    case 0x00BD:
        return &m_mulRk;
    case 0x00BE:
        return &m_mulBlank;
    case 0x00FD:
        return &m_labelSst;
    case 0x0201:
        return &m_blank;
    case 0x0203:
        return &m_number;
    case 0x0205:
        return &m_boolErr;
    case 0x027E:
        return &m_rk;
    default:
        return nullptr;
    }
}

size_t CellBlock::Read(const uint8_t* p, size_t avail) {
    if (avail < 2)
        return 0;
    // The type has to be set before Held is called, since Held chooses the member by it. An
    // unknown code gives 0, which callers take as a failed read.
    m_type = Get16(p);
    Record* r = Held();
    return r ? r->Read(p, avail) : 0;
}

size_t CellBlock::Write(Bytes& out) {
    Record* r = Held();
    return r ? r->Write(out) : 0;
}

uint32_t CellBlock::DataSize() {
    Record* r = Held();
    return r ? r->DataSize() : 0;
}

uint32_t CellBlock::RecordSize() {
    Record* r = Held();
    return r ? r->RecordSize() : 0;
}

uint16_t CellBlock::Row() {
    // A holder without a known type answers 0, which is also a valid row, so the result alone does
    // not show that the holder is empty.
    switch (m_type) {
    case 0x0006:
        return m_formula->m_row;
    case 0x00BD:
        return m_mulRk.m_row;
    case 0x00BE:
        return m_mulBlank.m_row;
    case 0x00FD:
        return m_labelSst.m_row;
    case 0x0201:
        return m_blank.m_row;
    case 0x0203:
        return m_number.m_row;
    case 0x0205:
        return m_boolErr.m_row;
    case 0x027E:
        return m_rk.m_row;
    default:
        return 0;
    }
}

// For the two multi-column records this is only the first column. Such a cell also covers the
// columns up to its m_lastColumn, which a search by column has to take into account.
uint16_t CellBlock::Column() {
    switch (m_type) {
    case 0x0006:
        return m_formula->m_column;
    case 0x00BD:
        return m_mulRk.m_firstColumn;
    case 0x00BE:
        return m_mulBlank.m_firstColumn;
    case 0x00FD:
        return m_labelSst.m_column;
    case 0x0201:
        return m_blank.m_column;
    case 0x0203:
        return m_number.m_column;
    case 0x0205:
        return m_boolErr.m_column;
    case 0x027E:
        return m_rk.m_column;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Row blocks, cell table, worksheet

size_t RowBlock::Read(const uint8_t* p, size_t avail) {
    // The stop codes are those that end the block below, so only this block's cells are counted.
    // Records that belong to a formula are not cell codes and add nothing to the count.
    m_cells.reserve(m_cells.size() +
                    CountAhead(
                        p, avail, [](uint16_t c) { return CellBlock::IsCellCode(c); },
                        [](uint16_t c) { return c == 0x00D7 || c == 0x000A || c == 0x0809; }));
    const auto take = [this](uint16_t code, const uint8_t* at, size_t left) -> std::optional<RecordStep> {
        if (code == 0x00D7) {
            // The closing record ends the block only if it was read. A failed one gives 0 without
            // the end flag, which sets it apart from the step further down, where 0 with the flag
            // means a normal end that leaves the record to the worksheet.
            const size_t n = m_dbCell.Read(at, left);
            return RecordStep{n, n != 0};
        }
        // Rows and cells go into separate vectors, so how they were interleaved is not kept.
        if (code == 0x0208)
            return RecordStep{m_rows.emplace_back().Read(at, left), false};
        if (CellBlock::IsCellCode(code))
            return RecordStep{m_cells.emplace_back().Read(at, left), false};
        // A block without its DBCELL ends where the worksheet ends.
        if (code == 0x000A || code == 0x0809)
            return RecordStep{0, true};
        return std::nullopt;
    };
    return ReadRecords(p, avail, take);
}

uint32_t RowBlock::DataSize() {
    uint32_t size = 0;
    for (auto& r : m_rows)
        size += r.RecordSize();
    for (auto& c : m_cells)
        size += c.RecordSize();
    return size + m_dbCell.RecordSize();
}

size_t RowBlock::Write(Bytes& out) {
    // Rows go out first, then cells, whatever their order was when read. The closing record is
    // written even for a block that was read without one, and its offsets are taken as stored.
    size_t n = 0;
    for (auto& r : m_rows)
        n += r.Write(out);
    for (auto& c : m_cells)
        n += c.Write(out);
    return n + m_dbCell.Write(out);
}

size_t Worksheet::CellTable::Read(const uint8_t* p, size_t avail) {
    // A fixed reservation: counting the blocks ahead on every call rescans the rest of the sheet
    // each time rows resume after other records, which a crafted sheet turns into quadratic time.
    if (m_rowBlocks.capacity() < 1000)
        m_rowBlocks.reserve(1000);
    // Each pass starts a block at a row record. Blocks are appended, so when rows resume after
    // other records, a second call continues the same table. One failed block fails the whole
    // call, but the blocks added so far remain.
    size_t pos = 0;
    while (pos + 4 <= avail && Get16(p + pos) == 0x0208) {
        size_t n = m_rowBlocks.emplace_back().Read(p + pos, avail - pos);
        if (!n)
            return 0;
        pos += n;
    }
    return pos;
}

uint32_t Worksheet::CellTable::DataSize() {
    uint32_t size = 0;
    for (auto& b : m_rowBlocks)
        size += b.RecordSize();
    return size;
}

size_t Worksheet::CellTable::Write(Bytes& out) {
    size_t n = 0;
    for (auto& b : m_rowBlocks)
        n += b.Write(out);
    return n;
}

Worksheet::Worksheet() {
    m_bof.m_version = 0x0600;
    // ReadStream tells a worksheet section from the workbook section, which has 0x0005, by this
    // type.
    m_bof.m_type = 0x0010;
    m_bof.m_buildIdentifier = 0x19A0;
    m_bof.m_buildYear = 0x07CD;
    m_bof.m_fileHistoryFlags = 0xC0C9;
    m_bof.m_lowestVersion = 0x0306;
}

size_t Worksheet::Read(const uint8_t* p, size_t avail) {
    const auto take = [this](uint16_t code, const uint8_t* at, size_t left) -> std::optional<RecordStep> {
        switch (code) {
        case 0x0809:
            return RecordStep{m_bof.Read(at, left), false};
        case 0x020B:
            return RecordStep{m_index.Read(at, left), false};
        case 0x0200:
            return RecordStep{m_dimensions.Read(at, left), false};
        case 0x0208:
            // One row record here stands for a whole run: the cell table gets all the data that is
            // left, reads block after block, and returns their total length as a single step.
            // Worksheet::Read therefore does not see the cells one by one.
            return RecordStep{m_cellTable.Read(at, left), false};
        case 0x023E:
            return RecordStep{m_window2.Read(at, left), false};
        default:
            return std::nullopt;
        }
    };
    return ReadRecords(p, avail, take);
}

uint32_t Worksheet::DataSize() {
    // The cell table adds its DataSize where the others add RecordSize, because it is only a
    // sequence of complete records and has no header of its own.
    return m_bof.RecordSize() + m_index.RecordSize() + m_dimensions.RecordSize() + m_cellTable.DataSize() +
           m_window2.RecordSize() + m_eof.RecordSize();
}

size_t Worksheet::Write(Bytes& out) {
    return m_bof.Write(out) + m_index.Write(out) + m_dimensions.Write(out) + m_cellTable.Write(out) +
           m_window2.Write(out) + m_eof.Write(out);
}

} // namespace YExcel
