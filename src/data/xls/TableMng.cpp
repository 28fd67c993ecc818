/*
 * Holds one process-wide table of queue records, keyed by id and filled either from a packed
 * binary cache or from the first worksheet of a spreadsheet. The static calls forward to the
 * single instance and give null or false until CreateInstance has made it. Both loaders empty the
 * table first and then hand each finished record to Insert, which takes ownership. Saving goes the
 * other way: it builds a new workbook from the old sheet's heading rows and the records in memory,
 * then swaps it in for the old file.
 */
#include "data/xls/TableMng.h"

#include "data/xls/ByteIo.h"
#include "data/xls/XlsBook.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"

#include <cstring>
#include <new>

CTableMng* g_tableMng = nullptr;

namespace {
// Bytes in each text field, terminator included. The cache reader fills exactly this many bytes
// per text, so the record's text members must be at least this long and the cache layout depends
// on the number.
constexpr size_t TEXT_FIELD = 260;
/// Every load reads the binary cache: nothing switches the table to its spreadsheet (which
/// LoadFromSheet still reads, and RewriteSheet writes).
constexpr bool kTableUseCache = true;

// Copies a code-page text into a fixed field, cut at a character boundary so that the field
// always ends with its terminator.
void CopyText(char* field, const std::string& text) {
    // The limit is 259, so the terminator lands at index 259 at the latest. A two-byte character
    // that would take bytes 258 and 259 is left out whole, making n 258.
    const size_t n = plat::codepage::WholeCharsWithin(plat::codepage::Current(), text, TEXT_FIELD - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// Gives null for a position outside the sheet, which IntOf turns into 0 and TextOf into an empty
// string, so a sheet with fewer columns still loads.
const XlsCell* CellOf(XlsSheet& sheet, size_t row, size_t column) {
    if (row >= sheet.RowCount() || column >= sheet.ColumnCount())
        return nullptr;
    return sheet.CellAt(row, column);
}

int IntOf(const XlsCell* cell) { return cell ? cell->AsInt() : 0; }

// Number cells leave the field empty; only the two text kinds are copied, wide text being
// converted to the current code page first.
void TextOf(const XlsCell* cell, char* field) {
    field[0] = '\0';
    if (!cell)
        return;
    if (cell->Kind() == CELL_TEXT)
        CopyText(field, cell->Text());
    else if (cell->Kind() == CELL_WTEXT)
        CopyText(field, plat::codepage::FromUtf16(cell->WideText(), plat::codepage::Current()));
}

void LoadFailBox() {
    plat::MessageBox("Load Failed", "Data\\Table\\EntryQueue.xls Load Fail",
                     static_cast<unsigned>(plat::MB_OK) | plat::MB_ICONWARNING);
}
} // namespace

CTableMng::~CTableMng() { Clear(); }

// Replaces an existing instance. The result of the load is not passed on: false means only that
// allocation failed, and after a failed load the instance exists with an empty table.
bool CTableMng::CreateInstance() {
    DestroyInstance();
    g_tableMng = new (std::nothrow) CTableMng();
    if (!g_tableMng)
        return false;
    if (kTableUseCache)
        g_tableMng->LoadFromCache();
    else
        g_tableMng->LoadFromSheet();
    return true;
}

CTableMng* CTableMng::GetInstance() { return g_tableMng; }

ENTRY_QUEUE_INFO* CTableMng::FindEntry(int32_t key) { return g_tableMng ? g_tableMng->Find(key) : nullptr; }

bool CTableMng::InsertEntry(int32_t key, ENTRY_QUEUE_INFO* record) {
    return g_tableMng && g_tableMng->Insert(key, record);
}

// Pointers obtained earlier from FindEntry dangle after this call, even if it fails, because the
// table is cleared before the source is read.
bool CTableMng::Reload() {
    if (!g_tableMng)
        return false;
    return kTableUseCache ? g_tableMng->LoadFromCache() : g_tableMng->LoadFromSheet();
}

bool CTableMng::RewriteSheet() { return g_tableMng && g_tableMng->SaveEntryQueueXls(); }

void CTableMng::DestroyInstance() {
    if (g_tableMng)
        g_tableMng->Clear();
    delete g_tableMng;
    g_tableMng = nullptr;
}

void CTableMng::Clear() { m_entries.clear(); }

ENTRY_QUEUE_INFO* CTableMng::Find(int32_t key) {
    auto it = m_entries.find(static_cast<uint32_t>(key));
    return it == m_entries.end() ? nullptr : it->second.get();
}

// Takes ownership of the record only when it returns true. On a null record or a key already
// present the caller still owns it. Keys are stored unsigned, so id -1 sits under 4294967295, and
// Find applies the same cast.
bool CTableMng::Insert(int32_t key, ENTRY_QUEUE_INFO* record) {
    if (!record || m_entries.count(static_cast<uint32_t>(key)))
        return false;
    m_entries.emplace(static_cast<uint32_t>(key), std::unique_ptr<ENTRY_QUEUE_INFO>(record));
    return true;
}

bool CTableMng::LoadFromCache() {
    Clear();
    return LoadEntryQueueBex();
}

bool CTableMng::LoadFromSheet() {
    Clear();
    auto book = std::make_unique<XlsBook>();
    return LoadEntryQueueXls(*book);
}

bool CTableMng::LoadEntryQueueXls(XlsBook& workbook) {
    XlsSheet* sheet = workbook.LoadFile(SHEET_PATH) ? workbook.SheetAt(0) : nullptr;
    if (!sheet) {
        plat::DebugOutput(workbook.LastError().empty() ? std::string(SHEET_PATH) + ": no worksheet"
                                                       : workbook.LastError());
        LoadFailBox();
        return false;
    }
    const size_t rows = sheet->RowCount();
    // The first three rows are headings, which SaveEntryQueueXls carries over, so data starts at
    // row index 3.
    for (size_t row = 3; row < rows; ++row) {
        auto record = std::make_unique<ENTRY_QUEUE_INFO>();
        std::memset(record.get(), 0, sizeof(ENTRY_QUEUE_INFO));
        record->id = IntOf(CellOf(*sheet, row, 0));
        // A blank or missing id cell reads as 0, so empty rows are skipped here.
        if (record->id == 0)
            continue;
        TextOf(CellOf(*sheet, row, 1), record->name);
        TextOf(CellOf(*sheet, row, 2), record->displayName);
        record->teamSize = IntOf(CellOf(*sheet, row, 3));
        record->opponentSize = IntOf(CellOf(*sheet, row, 4));
        // The cast keeps only the low byte: a cell holding 300 is stored as 44.
        record->values[0] = static_cast<uint8_t>(IntOf(CellOf(*sheet, row, 5)));
        record->values[1] = static_cast<uint8_t>(IntOf(CellOf(*sheet, row, 6)));
        record->values[2] = static_cast<uint8_t>(IntOf(CellOf(*sheet, row, 7)));
        record->values[3] = static_cast<uint8_t>(IntOf(CellOf(*sheet, row, 8)));
        record->levelRule = static_cast<uint8_t>(IntOf(CellOf(*sheet, row, 9)));
        record->levelValue1 = IntOf(CellOf(*sheet, row, 10));
        record->levelValue2 = IntOf(CellOf(*sheet, row, 11));
        TextOf(CellOf(*sheet, row, 12), record->rewardWin);
        TextOf(CellOf(*sheet, row, 13), record->rewardDraw);
        TextOf(CellOf(*sheet, row, 14), record->rewardLose);
        TextOf(CellOf(*sheet, row, 15), record->goal);
        TextOf(CellOf(*sheet, row, 16), record->pictureFile);
        const int32_t key = record->id;
        // The first row with an id wins. A later one is reported by its one-based row number and
        // freed, and loading goes on, so the result is still true. This check also ensures that
        // the Insert below accepts the released record.
        if (Find(key)) {
            plat::MessageBox("Row [" + std::to_string(row + 1) + "]",
                             "EntryQueue Map Key is already Exist!!!", plat::MB_OK);
            LoadFailBox();
            continue;
        }
        Insert(key, record.release());
    }
    return true;
}

bool CTableMng::LoadEntryQueueBex() {
    std::vector<uint8_t> file;
    if (!plat::fs::ReadFile(CACHE_PATH, file)) {
        plat::MessageBox("Load Failed", CACHE_PATH,
                         static_cast<unsigned>(plat::MB_OK) | plat::MB_ICONWARNING);
        return false;
    }
    size_t pos = 0;
    // Fields the file does not hold stay zero.
    auto read = [&](void* field, size_t n) {
        std::memset(field, 0, n);
        // The test keeps the subtraction from wrapping, since pos moves on by the full n even past
        // the end of the file.
        if (pos < file.size())
            std::memcpy(field, file.data() + pos, std::min(n, file.size() - pos));
        pos += n;
    };
    uint32_t count = 0;
    uint8_t raw[4];
    read(raw, 4);
    count = xlsio::Get32(raw);
    // A count larger than the file can hold yields only the records the file begins.
    const size_t held = file.size() > 4 ? (file.size() - 4 + CACHE_RECORD_SIZE - 1) / CACHE_RECORD_SIZE : 0;
    // The record count is rounded up: a count field, one whole record and one more byte give 2,
    // the second record being zero after its first byte. A file of four bytes or fewer gives no
    // records and still loads.
    const size_t records = std::min<size_t>(count, held);
    auto int32 = [&](int32_t& v) {
        read(raw, 4);
        v = static_cast<int32_t>(xlsio::Get32(raw));
    };
    auto text = [&](char* field) {
        read(field, TEXT_FIELD);
        // The file's bytes may lack a terminator, so the last one is overwritten.
        field[TEXT_FIELD - 1] = '\0';
    };
    // The reads must keep this order, as the file is packed without padding: one pass consumes 4 +
    // 520 + 8 + 5 + 8 + 1300 = 1845 bytes.
    for (size_t i = 0; i < records; ++i) {
        auto record = std::make_unique<ENTRY_QUEUE_INFO>();
        std::memset(record.get(), 0, sizeof(ENTRY_QUEUE_INFO));
        int32(record->id);
        text(record->name);
        text(record->displayName);
        int32(record->teamSize);
        int32(record->opponentSize);
        read(&record->values[0], 1);
        read(&record->values[1], 1);
        read(&record->values[2], 1);
        read(&record->values[3], 1);
        read(&record->levelRule, 1);
        int32(record->levelValue1);
        int32(record->levelValue2);
        text(record->rewardWin);
        text(record->rewardDraw);
        text(record->rewardLose);
        text(record->goal);
        text(record->pictureFile);
        const int32_t key = record->id;
        // Ownership passes only on success; a duplicate id is dropped without a message and freed
        // with the unique pointer.
        if (Insert(key, record.get()))
            record.release();
    }
    return true;
}

bool CTableMng::SaveEntryQueueXls() {
    auto oldBook = std::make_unique<XlsBook>();
    if (!oldBook->LoadFile(SHEET_PATH))
        return false;
    XlsSheet* oldSheet = oldBook->SheetAt(0);
    if (!oldSheet)
        return false;
    XlsBook newBook;
    newBook.CreateNew(1);
    XlsSheet* sheet = newBook.SheetAt(0);
    // The old sheet may have fewer than three rows.
    const size_t headerRows = std::min<size_t>(3, oldSheet->RowCount());
    for (size_t row = 0; row < headerRows; ++row) {
        for (size_t col = 0; col < oldSheet->ColumnCount(); ++col) {
            const XlsCell* from = oldSheet->CellAt(row, col);
            switch (from->Kind()) {
            case CELL_TEXT:
                sheet->CellAt(row, col)->SetText(from->Text());
                break;
            case CELL_WTEXT:
                sheet->CellAt(row, col)->SetWideText(from->WideText());
                break;
            case CELL_INT:
                sheet->CellAt(row, col)->SetInt(from->AsInt());
                break;
            case CELL_DOUBLE:
                sheet->CellAt(row, col)->SetDouble(from->AsDouble());
                break;
            default:
                break;
            }
        }
    }
    const unsigned cp = plat::codepage::Current();
    // strnlen bounds the read if a field has no terminator. Empty text leaves its cell unset,
    // which TextOf reads back as empty.
    auto putText = [&](size_t row, size_t col, const char* field) {
        std::string s(field, strnlen(field, TEXT_FIELD));
        if (!s.empty())
            sheet->CellAt(row, col)->SetWideText(plat::codepage::ToUtf16(s, cp));
    };
    // Fixed at 3 even when fewer heading rows were copied, because LoadEntryQueueXls starts
    // reading there. The columns below must match that loader's as well.
    size_t row = 3;
    for (const auto& [key, e] : m_entries) {
        if (row >= XlsSheet::MAX_ROWS)
            break;
        sheet->CellAt(row, 0)->SetInt(e->id);
        putText(row, 1, e->name);
        putText(row, 2, e->displayName);
        sheet->CellAt(row, 3)->SetInt(e->teamSize);
        sheet->CellAt(row, 4)->SetInt(e->opponentSize);
        sheet->CellAt(row, 5)->SetInt(e->values[0]);
        sheet->CellAt(row, 6)->SetInt(e->values[1]);
        sheet->CellAt(row, 7)->SetInt(e->values[2]);
        sheet->CellAt(row, 8)->SetInt(e->values[3]);
        sheet->CellAt(row, 9)->SetInt(e->levelRule);
        sheet->CellAt(row, 10)->SetInt(e->levelValue1);
        sheet->CellAt(row, 11)->SetInt(e->levelValue2);
        putText(row, 12, e->rewardWin);
        putText(row, 13, e->rewardDraw);
        putText(row, 14, e->rewardLose);
        putText(row, 15, e->goal);
        putText(row, 16, e->pictureFile);
        ++row;
    }
    // Frees the old workbook before its file is replaced; oldSheet is invalid from here on.
    oldBook.reset();
    // The new file is written beside the old one and then takes its place, so a failed save
    // never leaves the table without its spreadsheet.
    if (plat::fs::IsReadOnly(SHEET_PATH))
        return false;
    const std::string temp = std::string(SHEET_PATH) + ".new";
    if (!newBook.SaveFileAs(temp)) {
        plat::DebugOutput(newBook.LastError());
        plat::fs::Remove(temp);
        return false;
    }
    if (!plat::fs::Rename(temp, SHEET_PATH)) {
        plat::fs::Remove(temp);
        return false;
    }
    return true;
}
