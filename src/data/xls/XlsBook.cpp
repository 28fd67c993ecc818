/*
 * Reads an Excel BIFF8 workbook from its OLE file into editable cell grids and writes the grids
 * back as records. Loading goes from the stream to parsed records and then to one grid per
 * worksheet. Saving rebuilds the worksheet records and the shared strings from the grids, fills in
 * byte positions, and only then writes. Sheet names, worksheet records and sheets are parallel
 * lists joined by index, so inserting and removing change all three and renumber the sheets
 * behind. Between load and save the grids are what counts: a change made only to the worksheet
 * records is lost at the next save.
 */
#include "data/xls/XlsBook.h"

#include "base/Numbers.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unordered_map>

using namespace YExcel;
using CellBlock = Worksheet::CellTable::RowBlock::CellBlock;

// ---------------------------------------------------------------------------------------------
// XlsCell

namespace {
// atoi without its undefined overflow: leading blanks, a sign, digits; saturates.
int ParseInt(const std::string& s) {
    // Without digits the value stays 0, so "" and "abc" give 0, while "12abc" gives 12.
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        neg = s[i++] == '-';
    // The 64-bit sum may pass the int range before the loop stops, so "99999999999" ends early and
    // is clamped below. The limit is one past the int maximum so that "-2147483648" comes out
    // exact; the same digits without the sign clamp to 2147483647.
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > static_cast<int64_t>(std::numeric_limits<int>::max()) + 1)
            break;
    }
    if (neg)
        v = -v;
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string FormatDouble(double d) {
    char buf[64];
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}
} // namespace

// On false `out` is left as it was. Narrow text is parsed and succeeds even when it holds no
// digits, while wide text and empty cells are refused.
bool XlsCell::GetInt(int& out) const {
    switch (m_kind) {
    case CELL_INT:
        out = m_int;
        return true;
    case CELL_DOUBLE:
        out = FloatToInt(m_double);
        return true;
    case CELL_TEXT:
        out = ParseInt(m_text);
        return true;
    default:
        return false;
    }
}

// Unlike GetInt this does not parse text, so a number that SetInt had to keep as text is refused
// here.
bool XlsCell::GetDouble(double& out) const {
    switch (m_kind) {
    case CELL_DOUBLE:
        out = m_double;
        return true;
    case CELL_INT:
        out = m_int;
        return true;
    default:
        return false;
    }
}

// 0 stands both for a stored zero and for a cell that gives no integer; use GetInt where the two
// must be told apart.
int XlsCell::AsInt() const {
    int v = 0;
    return GetInt(v) ? v : 0;
}

double XlsCell::AsDouble() const {
    double v = 0;
    return GetDouble(v) ? v : 0;
}

// Narrow and wide text are not converted into each other: a cell filled by SetWideText fails here
// and leaves `out` unchanged.
bool XlsCell::CopyText(std::string& out) const {
    if (m_kind != CELL_TEXT)
        return false;
    out = m_text;
    return true;
}

bool XlsCell::CopyWideText(std::u16string& out) const {
    if (m_kind != CELL_WTEXT)
        return false;
    out = m_wideText;
    return true;
}

void XlsCell::SetInt(int value) {
    // The cast turns a negative value into a huge unsigned one, so a single comparison sends both
    // negatives and values above MAX_INT to text. SetInt(-5) stores "-5", which GetInt parses back
    // to -5. Negative integers that PlaceRk decodes take the same way.
    if (static_cast<uint32_t>(value) <= MAX_INT) {
        m_kind = CELL_INT;
        m_int = value;
        return;
    }
    SetText(std::to_string(value));
}

void XlsCell::SetDouble(double value) {
    m_kind = CELL_DOUBLE;
    m_double = value;
}

void XlsCell::SetText(const std::string& text) {
    m_wideText.clear();
    m_text = text;
    // An empty string makes the cell empty rather than a text cell of length zero, so
    // CellsToRecords writes no record and no shared string for it.
    m_kind = text.empty() ? CELL_EMPTY : CELL_TEXT;
}

void XlsCell::SetWideText(const std::u16string& text) {
    m_text.clear();
    m_wideText = text;
    m_kind = text.empty() ? CELL_EMPTY : CELL_WTEXT;
}

void XlsCell::Clear() {
    m_kind = CELL_EMPTY;
    m_text.clear();
    m_wideText.clear();
}

std::ostream& operator<<(std::ostream& out, const XlsCell& cell) {
    switch (cell.m_kind) {
    case CELL_INT:
        out << cell.m_int;
        break;
    case CELL_DOUBLE:
        out << cell.m_double;
        break;
    case CELL_TEXT:
        out << cell.m_text;
        break;
    case CELL_WTEXT:
        out << plat::codepage::FromUtf16(cell.m_wideText, plat::codepage::Current());
        break;
    default:
        // An empty cell puts one NUL byte into the stream, where XlsSheet::Print puts nothing.
        out << '\0';
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// XlsSheet

XlsCell* XlsSheet::CellAt(size_t row, size_t column) {
    // Asking for a cell creates it: the grid grows to take in a position inside the limits, and a
    // position outside them gives null. On a grid of 2 rows by 3 columns, CellAt(4, 5) leaves 5
    // rows by 6 columns. Growth can move the cells, so a pointer from an earlier call must not be
    // used after it.
    if (row >= MAX_ROWS || column >= MAX_COLUMNS)
        return nullptr;
    // Existing rows are widened before new ones are added at the new width. Each row thus holds
    // exactly m_columnCount cells, which CellsToRecords relies on when it indexes a row.
    if (column >= m_columnCount) {
        m_columnCount = column + 1;
        for (auto& r : m_cells)
            r.resize(m_columnCount);
    }
    if (row >= m_rowCount) {
        m_rowCount = row + 1;
        m_cells.resize(m_rowCount, std::vector<XlsCell>(m_columnCount));
    }
    return &m_cells[row][column];
}

// Neither grows nor shrinks the grid: a position outside gives false, and a last row that becomes
// blank still counts in the size.
bool XlsSheet::ClearCell(size_t row, size_t column) {
    if (row >= m_rowCount || column >= m_columnCount)
        return false;
    m_cells[row][column].Clear();
    return true;
}

// The name lives in the book's sheet directory and is found through m_index, so these calls reach
// the right entry only while that index equals the sheet's place in the book.
bool XlsSheet::Rename(const std::string& name) { return m_book->RenameSheet(m_index, name); }
bool XlsSheet::Rename(const std::u16string& name) { return m_book->RenameSheet(m_index, name); }
const char* XlsSheet::SheetName() const { return m_book->SheetName(m_index); }
const char16_t* XlsSheet::SheetNameW() const { return m_book->SheetNameW(m_index); }
bool XlsSheet::SheetName(std::string& out) const { return m_book->SheetName(m_index, out); }
bool XlsSheet::SheetName(std::u16string& out) const { return m_book->SheetName(m_index, out); }

void XlsSheet::Print(std::ostream& out, char delimiter, char qualifier) const {
    for (const auto& row : m_cells) {
        for (size_t c = 0; c < row.size(); ++c) {
            const XlsCell& cell = row[c];
            switch (cell.Kind()) {
            case CELL_INT:
                out << cell.AsInt();
                break;
            case CELL_DOUBLE:
                out << FormatDouble(cell.AsDouble());
                break;
            case CELL_TEXT:
                // A qualifier of 0 writes the text raw. Otherwise the text is enclosed in it and
                // each qualifier inside is doubled, so with a double quote a"b becomes "a""b".
                if (qualifier == 0) {
                    out << cell.Text();
                } else {
                    out << qualifier;
                    for (char ch : cell.Text()) {
                        if (ch == qualifier)
                            out << qualifier;
                        out << ch;
                    }
                    out << qualifier;
                }
                break;
            // Empty and wide-text cells leave their field blank; the delimiter still follows,
            // which keeps the columns aligned.
            default:
                break;
            }
            if (c + 1 < row.size())
                out << delimiter;
        }
        out << '\n';
    }
}

void XlsSheet::PlaceRk(size_t row, size_t column, uint32_t rk) {
    XlsCell* cell = CellAt(row, column);
    if (!cell)
        return;
    // Bit 1 marks a signed 30-bit integer above the two flag bits, and bit 0 asks for a division
    // by 100. Shifting the signed value keeps its sign. 22 is 5 * 4 + 2 and gives the integer 5;
    // 49383 is 12345 * 4 + 3 and gives the double 123.45.
    if (rk & 2) {
        const int32_t v = static_cast<int32_t>(rk) >> 2;
        if (rk & 1)
            cell->SetDouble(v / 100.0);
        else
            cell->SetInt(v);
        return;
    }
    // Without bit 1 the upper 30 bits are the top of a double whose other 34 bits are zero:
    // 0x3FF80000 gives 1.5, and 0x3FF80001 gives 0.015.
    uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
    double d;
    std::memcpy(&d, &bits, 8);
    if (rk & 1)
        d /= 100;
    cell->SetDouble(d);
}

// Goes over the records twice: the first pass only measures the grid they need and charges it to
// `budget`, the second places the cells. False means that the budget, which the sheets of a book
// share, does not cover this one; the grid is then untouched. Both passes have to skip the same
// records, or the measured size no longer bounds the real one.
bool XlsSheet::LoadCells(Worksheet& sheet, const Workbook& globals, size_t& budget) {
    // The grid follows DIMENSIONS, but a DIMENSIONS far larger than the cells the sheet holds
    // is not trusted: it would cost memory for nothing.
    size_t rows = std::min<size_t>(sheet.m_dimensions.m_lastRowPlusOne, MAX_ROWS);
    size_t cols = std::min<size_t>(sheet.m_dimensions.m_lastColumnPlusOne, MAX_COLUMNS);
    size_t records = 0;
    for (auto& block : sheet.m_cellTable.m_rowBlocks)
        records += block.m_cells.size();
    // The declared size is dropped when it exceeds both 65536 cells and 64 per record. 1000 rows
    // by 200 columns with 500 records is 200000 against 65536, so the grid starts at nothing and
    // grows cell by cell.
    if (rows * cols > std::max<size_t>(1u << 16, 64 * records))
        rows = cols = 0;
    const auto& strings = globals.m_sst.m_strings;
    // Cells outside DIMENSIONS widen the grid as reading them would.
    size_t needRows = rows, needCols = cols;
    for (auto& block : sheet.m_cellTable.m_rowBlocks) {
        for (auto& holder : block.m_cells) {
            // The rightmost column the record fills: a multiple RK at column 3 with 4 entries ends
            // at column 6.
            size_t last = holder.Column();
            switch (holder.m_type) {
            case 0x00BD:
                last += holder.m_mulRk.m_entries.empty() ? 0 : holder.m_mulRk.m_entries.size() - 1;
                break;
            case 0x027E:
            case 0x0203:
                break;
            case 0x00FD:
                if (holder.m_labelSst.m_sstIndex >= strings.size())
                    continue;
                break;
            case 0x0205:
                if (holder.m_boolErr.m_isError)
                    continue;
                break;
            default:
                continue;
            }
            if (holder.Column() >= MAX_COLUMNS)
                continue;
            needRows = std::max<size_t>(needRows, holder.Row() + 1u);
            // Columns past the limit are not charged, because CellAt refuses them when the cells
            // are placed.
            needCols = std::max<size_t>(needCols, std::min(last, MAX_COLUMNS - 1) + 1);
        }
    }
    // Tested before anything is allocated, so an oversized sheet costs no memory for its grid.
    if (needRows * needCols > budget)
        return false;
    budget -= needRows * needCols;
    m_cells.clear();
    // The grid starts at the size taken from DIMENSIONS, not at the measured one; CellAt widens it
    // as cells beyond that arrive.
    m_rowCount = rows;
    m_columnCount = cols;
    m_cells.assign(rows, std::vector<XlsCell>(cols));
    for (auto& block : sheet.m_cellTable.m_rowBlocks) {
        for (auto& holder : block.m_cells) {
            const size_t row = holder.Row();
            const size_t col = holder.Column();
            switch (holder.m_type) {
            case 0x00BD:
                for (size_t k = 0; k < holder.m_mulRk.m_entries.size(); ++k)
                    PlaceRk(row, col + k, holder.m_mulRk.m_entries[k].value);
                break;
            case 0x027E:
                PlaceRk(row, col, holder.m_rk.m_value);
                break;
            case 0x0203:
                if (XlsCell* cell = CellAt(row, col))
                    cell->SetDouble(holder.m_number.m_value);
                break;
            case 0x00FD: {
                const uint32_t index = holder.m_labelSst.m_sstIndex;
                if (index >= strings.size())
                    break; // a string the table does not hold leaves the cell empty
                if (XlsCell* cell = CellAt(row, col)) {
                    if (strings[index].IsWide())
                        cell->SetWideText(strings[index].m_wide);
                    else
                        cell->SetText(strings[index].m_narrow);
                }
                break;
            }
            // A boolean becomes the integer 1 or 0, and an error value leaves the cell empty.
            case 0x0205:
                if (!holder.m_boolErr.m_isError)
                    if (XlsCell* cell = CellAt(row, col))
                        cell->SetInt(holder.m_boolErr.m_value ? 1 : 0);
                break;
            // Record types without a case here, formulas among them, put no value in the grid, and
            // since saving starts from the grid they are not written back.
            default:
                break;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// XlsBook: files

bool XlsBook::Fail(std::string why) {
    // Returning false lets a caller store the reason and leave in one statement.
    m_error = std::move(why);
    return false;
}

// The old contents go first, so a failed load leaves the book empty instead of holding the
// previous workbook, and sheet pointers taken earlier are dead either way. The file is opened for
// writing too because SaveFile writes back into it.
bool XlsBook::LoadFile(const std::string& name) {
    m_error.clear();
    m_file.Close();
    m_workbook = Workbook();
    m_worksheets.clear();
    m_sheets.clear();
    if (!m_file.Open(name, OleBlockFile::READ | OleBlockFile::WRITE))
        return Fail(name + ": " + m_file.LastError());
    return LoadOpened(name);
}

bool XlsBook::LoadBytes(const std::string& name, const uint8_t* data, size_t size) {
    m_error.clear();
    m_file.Close();
    m_workbook = Workbook();
    m_worksheets.clear();
    m_sheets.clear();
    if (!m_file.OpenImage(name, data, size))
        return Fail(name + ": " + m_file.LastError());
    return LoadOpened(name);
}

bool XlsBook::LoadOpened(const std::string& name) {
    std::vector<uint8_t> stream;
    // Parsing may stop halfway, so each failure drops the partial records and closes the file; a
    // half-read book can then not be saved over its source.
    auto failLoad = [&](const std::string& why) {
        m_file.Close();
        m_workbook = Workbook();
        m_worksheets.clear();
        m_sheets.clear();
        return Fail(name + ": " + why);
    };
    if (m_file.ReadStream(u"Workbook", stream) != OLE_SUCCESS)
        return failLoad(m_file.LastError().empty() ? "no Workbook stream" : m_file.LastError());
    // Each cell record costs far more in memory than in the file: count them before reading.
    size_t cellRecords = 0;
    // Each record starts with a little-endian code and length of two bytes each. The bytes 03 02
    // 0E 00 are code 0x0203 with 14 bytes of data, so the next header lies 18 bytes on.
    for (size_t pos = 0; pos + 4 <= stream.size(); pos += 4 + (stream[pos + 2] | (stream[pos + 3] << 8)))
        if (CellBlock::IsCellCode(static_cast<uint16_t>(stream[pos] | (stream[pos + 1] << 8))))
            ++cellRecords;
    if (cellRecords > MAX_CELL_RECORDS)
        return failLoad("more than " + std::to_string(MAX_CELL_RECORDS) + " cell records");
    bool ok = false;
    size_t walked = YExcel::ReadStream(stream.data(), stream.size(), m_workbook, m_worksheets, ok);
    if (!ok)
        return failLoad("the Workbook stream is damaged at byte " + std::to_string(walked));
    // A walk of 0 bytes has parsed nothing, and the version would then be just the default of a
    // new Workbook, so both are tested.
    if (walked == 0 || m_workbook.m_bof.m_version != 0x0600)
        return failLoad("not a BIFF8 workbook");
    MatchSheetDirectory();
    if (!RebuildSheets())
        return failLoad("the sheets are larger than " + std::to_string(XlsSheet::MAX_GRID_CELLS) + " cells");
    return true;
}

void XlsBook::MatchSheetDirectory() {
    // Sheet names come from BOUNDSHEET by position: keep the worksheets' entries (charts and
    // macro sheets are not read) and give every worksheet one.
    auto& bs = m_workbook.m_boundSheets;
    // With equal counts the entries are taken to match one to one, whatever their types. With two
    // worksheets and three entries, one of them a chart, the chart's entry is dropped and the rest
    // line up again.
    if (bs.size() != m_worksheets.size())
        bs.erase(std::remove_if(bs.begin(), bs.end(), [](const auto& b) { return b.m_sheetType != 0; }),
                 bs.end());
    if (bs.size() > m_worksheets.size())
        bs.resize(m_worksheets.size());
    // Missing entries get the first free numbered name. With one entry called "Sheet2" and two
    // worksheets, n starts at 2, finds that name taken, and the second worksheet becomes "Sheet3".
    for (int n = static_cast<int>(bs.size()) + 1; bs.size() < m_worksheets.size(); ++n) {
        std::string candidate = "Sheet" + std::to_string(n);
        if (FindName(candidate) >= 0)
            continue;
        bs.emplace_back().m_name.SetNarrow(candidate);
    }
}

bool XlsBook::RebuildSheets() {
    m_sheets.clear();
    // One budget runs through all the sheets, so it bounds the whole book rather than each sheet.
    size_t budget = XlsSheet::MAX_GRID_CELLS;
    for (size_t i = 0; i < m_worksheets.size(); ++i) {
        m_sheets.emplace_back(this, i);
        if (!m_sheets.back().LoadCells(m_worksheets[i], m_workbook, budget))
            return false;
    }
    return true;
}

bool XlsBook::BuildStream(Bytes& out) {
    // The order matters: positions are sums of record sizes, so the records must exist first.
    // CellsToRecords already puts in zeros for the index positions and row offsets, and the two
    // fill steps only overwrite them, which leaves the sizes unchanged.
    CellsToRecords();
    FillSheetPositions();
    FillIndexPositions();
    size_t expected = m_workbook.DataSize();
    for (auto& w : m_worksheets)
        expected += w.DataSize();
    out.clear();
    out.reserve(expected);
    size_t written = YExcel::WriteStream(out, m_workbook, m_worksheets);
    // The positions were computed from the sizes, so a record that writes more or fewer bytes than
    // it reported would make them point wrong. Failing here keeps such a stream out of the file.
    if (written != expected || out.size() != expected)
        return Fail("the records did not write as sized");
    return true;
}

bool XlsBook::SaveFile() {
    m_error.clear();
    // Needs a file left open by LoadFile, LoadBytes or SaveFileAs; CreateNew opens none, so a new
    // book is first saved with SaveFileAs.
    if (!m_file.IsOpen())
        return Fail("no file is open");
    Bytes stream;
    if (!BuildStream(stream))
        return false;
    // The stream size is passed on as 32 bits, and a larger one would be cut silently by the cast.
    if (stream.size() > UINT32_MAX)
        return Fail("the workbook is too large");
    int r = m_file.WriteStream(u"Workbook", stream.data(), static_cast<uint32_t>(stream.size()));
    if (r != OLE_SUCCESS)
        return Fail("cannot write the Workbook stream: " + m_file.LastError());
    return true;
}

bool XlsBook::SaveFileAs(const std::string& name) {
    // The current file is closed even if the new one cannot be created. After success the new file
    // stays open, and later SaveFile calls go to it.
    m_file.Close();
    if (!m_file.Create(name))
        return Fail(name + ": " + m_file.LastError());
    // A newly created file has no Workbook stream yet, and SaveFile only writes to an existing
    // one.
    if (m_file.AddStream(u"Workbook") != OLE_SUCCESS)
        return Fail(name + ": cannot add the Workbook stream");
    return SaveFile();
}

void XlsBook::CreateNew(int count) {
    m_workbook = Workbook();
    m_worksheets.clear();
    m_workbook.m_fonts.resize(4);
    m_workbook.m_xfs.resize(21);
    m_workbook.m_styles.resize(6);
    m_workbook.m_boundSheets.resize(1);
    m_worksheets.resize(1);
    RebuildSheets();
    // One sheet is there already, so a count of 3 adds two and a count of 0 or less still leaves
    // one. Index -1 appends.
    for (int i = 1; i < count; ++i)
        InsertSheet(-1);
}

// ---------------------------------------------------------------------------------------------
// XlsBook: records from cells

namespace {
// A double an RK number holds exactly: its lower 34 bits are zero.
bool RkExact(double d, uint32_t& rk) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    // The mask covers the 34 bits an RK cannot carry. 1.5 is 0x3FF8000000000000 and passes as
    // 0x3FF80000; 0.1 has bits set down to the end and fails. The two flag bits stay zero, which
    // PlaceRk reads as a double without division.
    if (bits & 0x3FFFFFFFFull)
        return false;
    rk = static_cast<uint32_t>(bits >> 32) & 0xFFFFFFFCu;
    return true;
}
} // namespace

void XlsBook::CellsToRecords() {
    // The worksheets start from defaults, so whatever a loaded one held besides its cells is not
    // carried over.
    m_worksheets.assign(m_sheets.size(), Worksheet());
    auto& sst = m_workbook.m_sst;
    sst.m_totalCount = 0;
    sst.m_uniqueCount = 0;
    sst.m_strings.clear();
    std::unordered_map<std::string, uint32_t> narrowIndex;
    std::unordered_map<std::u16string, uint32_t> wideIndex;

    for (size_t i = 0; i < m_sheets.size(); ++i) {
        XlsSheet& sheet = m_sheets[i];
        Worksheet& ws = m_worksheets[i];
        const size_t R = sheet.m_rowCount, C = sheet.m_columnCount;
        // The first row and column start above any real index, so the first filled cell replaces
        // them; a sheet without filled cells sets them to 0 at the end.
        ws.m_index.m_firstRow = 100000;
        ws.m_index.m_lastRowPlusOne = static_cast<uint32_t>(R);
        ws.m_dimensions.m_firstRow = 100000;
        ws.m_dimensions.m_lastRowPlusOne = static_cast<uint32_t>(R);
        ws.m_dimensions.m_firstColumn = 1000;
        ws.m_dimensions.m_lastColumnPlusOne = static_cast<uint16_t>(C);
        // Only the first sheet keeps this option bit.
        if (i > 0)
            ws.m_window2.m_options &= ~0x0200;
        auto& blocks = ws.m_cellTable.m_rowBlocks;
        // Rows are grouped in blocks of 32, rounded up: 33 rows make two blocks, and no rows make
        // none.
        blocks.resize((R + 31) / 32);
        bool any = false;
        for (size_t r = 0; r < R; ++r) {
            auto& row = sheet.m_cells[r];
            auto& block = blocks[r / 32];
            bool rowStarted = false;
            size_t c = 0;
            while (c < C) {
                const XlsCell& cell = row[c];
                if (cell.Kind() == CELL_EMPTY) {
                    ++c;
                    continue;
                }
                if (!any) {
                    ws.m_index.m_firstRow = ws.m_dimensions.m_firstRow = static_cast<uint32_t>(r);
                    any = true;
                }
                ws.m_dimensions.m_firstColumn =
                    std::min<uint16_t>(ws.m_dimensions.m_firstColumn, static_cast<uint16_t>(c));
                // A row gets its record at its first filled cell, so blank rows have none. Each
                // row record is paired with one offset, which FillIndexPositions fills by the same
                // position.
                if (!rowStarted) {
                    auto& rec = block.m_rows.emplace_back();
                    rec.m_rowIndex = static_cast<uint16_t>(r);
                    rec.m_lastColumnPlusOne = static_cast<uint16_t>(C);
                    block.m_dbCell.m_offsets.push_back(0);
                    rowStarted = true;
                }
                CellBlock holder;
                switch (cell.Kind()) {
                case CELL_INT:
                case CELL_DOUBLE: {
                    // A run of integers, or of doubles an RK holds exactly; other doubles are
                    // written whole as NUMBER.
                    std::vector<uint32_t> values;
                    size_t j = c;
                    for (; j < C && row[j].Kind() == cell.Kind(); ++j) {
                        uint32_t rk;
                        // The inverse of PlaceRk's integer case: 5 becomes 5 * 4 + 2 = 22.
                        if (cell.Kind() == CELL_INT)
                            rk = (static_cast<uint32_t>(row[j].AsInt()) << 2) | 2;
                        else if (!RkExact(row[j].AsDouble(), rk))
                            break;
                        values.push_back(rk);
                    }
                    // No value was taken, so the first cell is a double that no RK holds. The
                    // doubles 1.5, 0.1, 2.5 thus become an RK, a NUMBER and an RK.
                    if (values.empty()) {
                        holder.m_type = 0x0203;
                        holder.m_number.m_row = static_cast<uint16_t>(r);
                        holder.m_number.m_column = static_cast<uint16_t>(c);
                        holder.m_number.m_value = cell.AsDouble();
                        // The scan stopped on this very cell; without the step past it, c would
                        // never advance.
                        j = c + 1;
                    } else if (values.size() == 1) {
                        holder.m_type = 0x027E;
                        holder.m_rk.m_row = static_cast<uint16_t>(r);
                        holder.m_rk.m_column = static_cast<uint16_t>(c);
                        holder.m_rk.m_value = values[0];
                    } else {
                        holder.m_type = 0x00BD;
                        holder.m_mulRk.m_row = static_cast<uint16_t>(r);
                        holder.m_mulRk.m_firstColumn = static_cast<uint16_t>(c);
                        // The last column is inclusive, while j is one past the run.
                        holder.m_mulRk.m_lastColumn = static_cast<uint16_t>(j - 1);
                        for (uint32_t v : values)
                            holder.m_mulRk.m_entries.push_back({0, v});
                    }
                    c = j;
                    break;
                }
                case CELL_TEXT:
                case CELL_WTEXT: {
                    uint32_t index;
                    bool fresh;
                    if (cell.Kind() == CELL_TEXT) {
                        // The count before it is raised is the place the new string will take in
                        // the table. The cells "a", "b", "a" get indexes 0, 1, 0, with a unique
                        // count of 2 and a total of 3. Both maps number from the same count, so a
                        // text present as narrow and as wide is stored twice.
                        auto [it, inserted] = narrowIndex.try_emplace(cell.Text(), sst.m_uniqueCount);
                        index = it->second;
                        fresh = inserted;
                    } else {
                        auto [it, inserted] = wideIndex.try_emplace(cell.WideText(), sst.m_uniqueCount);
                        index = it->second;
                        fresh = inserted;
                    }
                    if (fresh) {
                        RichString s;
                        if (cell.Kind() == CELL_TEXT) {
                            s.m_flags = 0;
                            s.m_narrow = cell.Text();
                        } else {
                            s.m_flags = 1;
                            s.m_wide = cell.WideText();
                        }
                        sst.m_strings.push_back(std::move(s));
                        ++sst.m_uniqueCount;
                    }
                    ++sst.m_totalCount;
                    holder.m_type = 0x00FD;
                    holder.m_labelSst.m_row = static_cast<uint16_t>(r);
                    holder.m_labelSst.m_column = static_cast<uint16_t>(c);
                    holder.m_labelSst.m_sstIndex = index;
                    ++c;
                    break;
                }
                default:
                    ++c;
                    continue;
                }
                block.m_cells.push_back(std::move(holder));
            }
        }
        if (!any) {
            ws.m_index.m_firstRow = ws.m_dimensions.m_firstRow = 0;
            ws.m_dimensions.m_firstColumn = 0;
        }
        // One position for each block, zero until FillIndexPositions knows the sizes.
        ws.m_index.m_positions.assign(blocks.size(), 0);
    }
}

// The worksheets follow the global records one after the other in list order. With 1000 bytes of
// globals and a first sheet of 300, the sheets begin at 1000 and 1300.
void XlsBook::FillSheetPositions() {
    uint32_t pos = m_workbook.DataSize();
    auto& bs = m_workbook.m_boundSheets;
    for (size_t i = 0; i < bs.size() && i < m_worksheets.size(); ++i) {
        bs[i].m_bofPosition = pos;
        pos += m_worksheets[i].DataSize();
    }
}

void XlsBook::FillIndexPositions() {
    uint32_t start = m_workbook.DataSize();
    for (auto& ws : m_worksheets) {
        // The first row block comes right after these three records, so a record written between
        // them and the cells has to be added here too.
        uint32_t p = start + ws.m_bof.RecordSize() + ws.m_index.RecordSize() + ws.m_dimensions.RecordSize();
        auto& blocks = ws.m_cellTable.m_rowBlocks;
        for (size_t j = 0; j < blocks.size(); ++j) {
            auto& b = blocks[j];
            uint32_t R = 0, C = 0;
            for (auto& r : b.m_rows)
                R += r.RecordSize();
            for (auto& c : b.m_cells)
                C += c.RecordSize();
            // A block is written as its rows, then its cells, then its DBCELL; p now stands on the
            // DBCELL, which is what the index stores.
            p += R + C;
            if (j < ws.m_index.m_positions.size())
                ws.m_index.m_positions[j] = p;
            p += b.m_dbCell.RecordSize();
            // Counted backwards, from the DBCELL to the block's first row record.
            b.m_dbCell.m_firstRowOffset = R + C;
            size_t k = 0;
            // The first offset runs from the end of the first row record, 20 bytes long, to the
            // first cell. The later ones run from one row's first cell to the next row's. With two
            // rows, the first holding three cells of 14 bytes, R is 40 and the offsets are 20 and
            // 42.
            uint32_t a = R >= 20 ? R - 20 : 0;
            for (size_t m = 0; m < b.m_rows.size() && m < b.m_dbCell.m_offsets.size(); ++m) {
                // Works because CellsToRecords adds rows and cells in rising row order, so k never
                // has to go back.
                while (k < b.m_cells.size() && b.m_cells[k].Row() < b.m_rows[m].m_rowIndex)
                    a += b.m_cells[k++].RecordSize();
                b.m_dbCell.m_offsets[m] = static_cast<uint16_t>(a);
                a = 0;
            }
        }
        start += ws.DataSize();
    }
}

// ---------------------------------------------------------------------------------------------
// XlsBook: sheets

XlsSheet* XlsBook::SheetAt(size_t index) { return index < m_sheets.size() ? &m_sheets[index] : nullptr; }

// The match is exact, and a narrow name is never compared with a wide one. The result serves as a
// sheet index as well, because the directory and the sheets run in parallel.
int XlsBook::FindName(const std::string& name) const {
    const auto& bs = m_workbook.m_boundSheets;
    for (size_t i = 0; i < bs.size(); ++i)
        if (!bs[i].m_name.IsWide() && bs[i].m_name.m_narrow == name)
            return static_cast<int>(i);
    return -1;
}

int XlsBook::FindName(const std::u16string& name) const {
    const auto& bs = m_workbook.m_boundSheets;
    for (size_t i = 0; i < bs.size(); ++i)
        if (bs[i].m_name.IsWide() && bs[i].m_name.m_wide == name)
            return static_cast<int>(i);
    return -1;
}

XlsSheet* XlsBook::SheetByName(const std::string& name) {
    int i = FindName(name);
    return i >= 0 ? SheetAt(static_cast<size_t>(i)) : nullptr;
}

XlsSheet* XlsBook::SheetByName(const std::u16string& name) {
    int i = FindName(name);
    return i >= 0 ? SheetAt(static_cast<size_t>(i)) : nullptr;
}

XlsSheet* XlsBook::Insert(const NameString& name, int index) {
    // An index that is negative or past the end means append.
    if (index < 0 || static_cast<size_t>(index) > m_sheets.size())
        index = static_cast<int>(m_sheets.size());
    Workbook::BoundSheet bs;
    bs.m_name = name;
    Worksheet ws;
    ws.m_window2.m_options &= ~0x0200;
    // The same index goes into all three lists, so they must be equally long beforehand;
    // MatchSheetDirectory sees to that after a load.
    m_workbook.m_boundSheets.insert(m_workbook.m_boundSheets.begin() + index, bs);
    m_worksheets.insert(m_worksheets.begin() + index, ws);
    m_sheets.insert(m_sheets.begin() + index, XlsSheet(this, static_cast<size_t>(index)));
    // Sheets behind the new one moved up by one and would otherwise read and change their
    // neighbour's name.
    for (size_t i = static_cast<size_t>(index); i < m_sheets.size(); ++i)
        m_sheets[i].m_index = i;
    return &m_sheets[static_cast<size_t>(index)];
}

XlsSheet* XlsBook::InsertSheet(const std::string& name, int index) {
    // A name already in use gives null, and nothing changes.
    if (FindName(name) >= 0)
        return nullptr;
    NameString n;
    n.SetNarrow(name);
    return Insert(n, index);
}

XlsSheet* XlsBook::InsertSheet(const std::u16string& name, int index) {
    if (FindName(name) >= 0)
        return nullptr;
    NameString n;
    n.SetWide(name);
    return Insert(n, index);
}

XlsSheet* XlsBook::InsertSheet(int index) {
    // Starts one past the sheet count and goes on until a name is free: with three sheets, one of
    // them called "Sheet4", the new one is "Sheet5".
    for (size_t n = m_sheets.size() + 1;; ++n)
        if (XlsSheet* s = InsertSheet("Sheet" + std::to_string(n), index))
            return s;
}

bool XlsBook::RemoveSheet(size_t index) {
    if (index >= m_sheets.size())
        return false;
    if (index < m_workbook.m_boundSheets.size())
        m_workbook.m_boundSheets.erase(m_workbook.m_boundSheets.begin() + static_cast<ptrdiff_t>(index));
    if (index < m_worksheets.size())
        m_worksheets.erase(m_worksheets.begin() + static_cast<ptrdiff_t>(index));
    m_sheets.erase(m_sheets.begin() + static_cast<ptrdiff_t>(index));
    // The sheets behind the gap moved down by one, so their stored index has to follow.
    for (size_t i = index; i < m_sheets.size(); ++i)
        m_sheets[i].m_index = i;
    return true;
}

bool XlsBook::RemoveSheet(const std::string& name) {
    int i = FindName(name);
    return i >= 0 && RemoveSheet(static_cast<size_t>(i));
}

bool XlsBook::RemoveSheet(const std::u16string& name) {
    int i = FindName(name);
    return i >= 0 && RemoveSheet(static_cast<size_t>(i));
}

bool XlsBook::RenameSheet(size_t index, const std::string& name) {
    if (index >= m_sheets.size() || index >= m_workbook.m_boundSheets.size())
        return false;
    int other = FindName(name);
    // Finding the name on the sheet itself is no conflict, so renaming a sheet to its present name
    // succeeds.
    if (other >= 0 && static_cast<size_t>(other) != index)
        return false;
    m_workbook.m_boundSheets[index].m_name.SetNarrow(name);
    return true;
}

bool XlsBook::RenameSheet(size_t index, const std::u16string& name) {
    if (index >= m_sheets.size() || index >= m_workbook.m_boundSheets.size())
        return false;
    int other = FindName(name);
    if (other >= 0 && static_cast<size_t>(other) != index)
        return false;
    m_workbook.m_boundSheets[index].m_name.SetWide(name);
    return true;
}

bool XlsBook::RenameSheet(const std::string& oldName, const std::string& newName) {
    int i = FindName(oldName);
    return i >= 0 && RenameSheet(static_cast<size_t>(i), newName);
}

bool XlsBook::RenameSheet(const std::u16string& oldName, const std::u16string& newName) {
    int i = FindName(oldName);
    return i >= 0 && RenameSheet(static_cast<size_t>(i), newName);
}

const char* XlsBook::SheetName(size_t index) const {
    // Null means either no such sheet or a wide name, which SheetNameW returns instead. The
    // pointer leads into the stored name, so copy it before the sheet is renamed or removed.
    if (index >= m_workbook.m_boundSheets.size() || m_workbook.m_boundSheets[index].m_name.IsWide())
        return nullptr;
    return m_workbook.m_boundSheets[index].m_name.m_narrow.c_str();
}

const char16_t* XlsBook::SheetNameW(size_t index) const {
    if (index >= m_workbook.m_boundSheets.size() || !m_workbook.m_boundSheets[index].m_name.IsWide())
        return nullptr;
    return m_workbook.m_boundSheets[index].m_name.m_wide.c_str();
}

// Copies the name, so the result outlasts later changes to the book; on false `out` keeps its old
// value.
bool XlsBook::SheetName(size_t index, std::string& out) const {
    const char* n = SheetName(index);
    if (!n)
        return false;
    out = n;
    return true;
}

bool XlsBook::SheetName(size_t index, std::u16string& out) const {
    const char16_t* n = SheetNameW(index);
    if (!n)
        return false;
    out = n;
    return true;
}
