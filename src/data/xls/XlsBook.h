#pragma once
/// The spreadsheet API: a workbook that opens and saves .xls files (BIFF8 in a compound file),
/// its sheets as grids of cells, and cell values with their conversions. Only cell values survive
/// a load and save; formulas, blank cells and cell formats do not.
#include "data/xls/OleFile.h"
#include "data/xls/YExcel.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

enum XlsCellKind : int { CELL_EMPTY = 0, CELL_INT = 1, CELL_DOUBLE = 2, CELL_TEXT = 3, CELL_WTEXT = 4 };

/// One cell value: empty, integer, double, code-page text or UTF-16 text.
class XlsCell {
  public:
    /// Integers up to this value stay integers; others are stored as their decimal text.
    static constexpr uint32_t MAX_INT = 500000000;

    int Kind() const { return m_kind; }
    bool GetInt(int& out) const;
    bool GetDouble(double& out) const;
    int AsInt() const;
    double AsDouble() const;
    bool CopyText(std::string& out) const;
    bool CopyWideText(std::u16string& out) const;
    const std::string& Text() const { return m_text; }
    const std::u16string& WideText() const { return m_wideText; }
    size_t TextLength() const { return m_kind == CELL_TEXT ? m_text.size() : m_wideText.size(); }

    void SetInt(int value);
    void SetDouble(double value);
    void SetText(const std::string& text);
    void SetWideText(const std::u16string& text);
    void Clear();

    friend std::ostream& operator<<(std::ostream& out, const XlsCell& cell);

  private:
    int m_kind = CELL_EMPTY;
    int32_t m_int = 0;
    double m_double = 0;
    std::string m_text;
    std::u16string m_wideText;
};

class XlsBook;

/// One worksheet as a grid; every row is as long as the column count.
class XlsSheet {
  public:
    static constexpr size_t MAX_ROWS = 65536;
    static constexpr size_t MAX_COLUMNS = 256;
    /// The grids (rows x columns) of a loaded book's sheets are held to this many cells in all.
    static constexpr size_t MAX_GRID_CELLS = size_t{1} << 20;

    XlsSheet(XlsBook* book, size_t index) : m_book(book), m_index(index) {}

    size_t RowCount() const { return m_rowCount; }
    size_t ColumnCount() const { return m_columnCount; }
    /// The cell, growing the grid to reach it; null beyond row 65535 or column 255.
    XlsCell* CellAt(size_t row, size_t column);
    bool ClearCell(size_t row, size_t column);
    bool Rename(const std::string& name);
    bool Rename(const std::u16string& name);
    const char* SheetName() const;
    const char16_t* SheetNameW() const;
    bool SheetName(std::string& out) const;
    bool SheetName(std::u16string& out) const;
    size_t Index() const { return m_index; }
    void Print(std::ostream& out, char delimiter, char qualifier) const;

  private:
    friend class XlsBook;
    /// False when the grid would take more than `budget` cells; the cells taken are subtracted.
    bool LoadCells(YExcel::Worksheet& sheet, const YExcel::Workbook& globals, size_t& budget);
    void PlaceRk(size_t row, size_t column, uint32_t rk);

    XlsBook* m_book;
    size_t m_index;
    size_t m_rowCount = 0;
    size_t m_columnCount = 0;
    std::vector<std::vector<XlsCell>> m_cells;
};

/// A workbook: the workbook globals, one record set and one sheet object per worksheet, and the
/// compound file it was loaded from or saved to.
class XlsBook {
  public:
    /// A "Workbook" stream with more cell records than this is refused when loading.
    static constexpr size_t MAX_CELL_RECORDS = size_t{1} << 18;

    XlsBook() = default;
    explicit XlsBook(const std::string& name) { LoadFile(name); }
    ~XlsBook() { m_file.Close(); }
    XlsBook(const XlsBook&) = delete;
    XlsBook& operator=(const XlsBook&) = delete;

    bool LoadFile(const std::string& name);
    /// Reads a workbook from a file's bytes (an archive entry): the same reader as LoadFile, but
    /// read only, so saving it fails.
    bool LoadBytes(const std::string& name, const uint8_t* data, size_t size);
    bool SaveFile();
    bool SaveFileAs(const std::string& name);
    void CreateNew(int count);
    /// Why the last load or save failed.
    const std::string& LastError() const { return m_error; }

    size_t SheetCount() const { return m_sheets.size(); }
    XlsSheet* SheetAt(size_t index);
    XlsSheet* SheetByName(const std::string& name);
    XlsSheet* SheetByName(const std::u16string& name);
    XlsSheet* InsertSheet(int index = -1);
    XlsSheet* InsertSheet(const std::string& name, int index = -1);
    XlsSheet* InsertSheet(const std::u16string& name, int index = -1);
    bool RemoveSheet(size_t index);
    bool RemoveSheet(const std::string& name);
    bool RemoveSheet(const std::u16string& name);
    bool RenameSheet(size_t index, const std::string& name);
    bool RenameSheet(size_t index, const std::u16string& name);
    bool RenameSheet(const std::string& oldName, const std::string& newName);
    bool RenameSheet(const std::u16string& oldName, const std::u16string& newName);
    const char* SheetName(size_t index) const;
    const char16_t* SheetNameW(size_t index) const;
    bool SheetName(size_t index, std::string& out) const;
    bool SheetName(size_t index, std::u16string& out) const;

    // The records behind the sheets (tools and tests).
    const YExcel::Workbook& Globals() const { return m_workbook; }
    const std::vector<YExcel::Worksheet>& Worksheets() const { return m_worksheets; }
    /// Rebuilds the records from the cells and returns the "Workbook" stream (what SaveFile writes).
    bool BuildStream(YExcel::Bytes& out);

  private:
    friend class XlsSheet;
    bool LoadOpened(const std::string& name);
    int FindName(const std::string& name) const;
    int FindName(const std::u16string& name) const;
    XlsSheet* Insert(const YExcel::NameString& name, int index);
    bool RebuildSheets();
    void CellsToRecords();
    void FillSheetPositions();
    void FillIndexPositions();
    void MatchSheetDirectory();
    bool Fail(std::string why);

    OleFile m_file;
    YExcel::Workbook m_workbook;
    std::vector<YExcel::Worksheet> m_worksheets;
    std::vector<XlsSheet> m_sheets;
    std::string m_error;
};
