/*
 * Tests the entry table behind CTableMng: loading it from a spreadsheet or a binary cache, looking
 * entries up, and writing the spreadsheet anew. The fixture gives each test a temporary current
 * folder, which the relative table paths resolve against, and collects message boxes in m_boxes so
 * that failures can be checked by their text. WriteSheet and WriteBex produce the two kinds of
 * input. The table is one shared instance, so it is created inside a test and destroyed in
 * TearDown.
 */
#include "data/xls/TableMng.h"
#include "TempDir.h"
#include "data/xls/XlsBook.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {
// One message box as the code under test asked for it.
struct Box {
    std::string title, text;
    unsigned flags;
};

// Runs each test in a client folder of its own and records the message boxes.
class TableMngTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The old folder has to be saved before the switch, and Data\Table must exist before a
        // test writes a sheet or cache into it. The handler captures this fixture, so TearDown has
        // to remove it again.
        m_old = plat::fs::CurrentFolder();
        std::filesystem::create_directories(m_dir.path / "Data" / "Table");
        plat::fs::SetCurrentFolder(m_dir.path.string());
        plat::SetMessageBoxHandler([this](const std::string& title, const std::string& text, unsigned flags) {
            m_boxes.push_back({title, text, flags});
            return static_cast<int>(plat::IDOK);
        });
    }
    void TearDown() override {
        // The instance goes first, while the handler and folder are still in place. Leaving the
        // temporary folder comes before m_dir is destroyed, since a current folder may not be
        // removable.
        CTableMng::DestroyInstance();
        plat::SetMessageBoxHandler(nullptr);
        plat::fs::SetCurrentFolder(m_old);
    }

    /// The instance made as start-up makes it (from the cache, none here: its box is dropped), then
    /// filled from the spreadsheet, the table's other source.
    bool CreateFromSheet() {
        if (!CTableMng::CreateInstance())
            return false;
        m_boxes.clear();
        // The result is dropped, so true here says only that the instance exists. Tests judge the
        // load by the boxes and the entries.
        g_tableMng->LoadFromSheet();
        return true;
    }

    // A sheet with three header rows and the given rows below them.
    void WriteSheet(const std::function<void(XlsSheet&)>& fill) {
        XlsBook b;
        b.CreateNew(1);
        XlsSheet& s = *b.SheetAt(0);
        // One cell in each of the three header rows is filled, so that the rewrite test can tell
        // whether headers survive.
        s.CellAt(0, 0)->SetText("KEY");
        s.CellAt(1, 1)->SetWideText(u"\xC774\xB984");
        s.CellAt(2, 16)->SetText("picture");
        fill(s);
        // This ASSERT returns from the helper only; the calling test goes on.
        ASSERT_TRUE(b.SaveFileAs(CTableMng::SHEET_PATH)) << b.LastError();
    }

    XlsTempDir m_dir;
    std::string m_old;
    std::vector<Box> m_boxes;
};

// Builds one cache record by byte offset. The name is copied without its terminator, which the
// zero fill provides. On loading, n1 becomes teamSize, flag3 values[2] and n4 levelValue2.
std::vector<uint8_t> BexRecord(int32_t key, const char* name, int32_t n1, uint8_t flag3, int32_t n4) {
    std::vector<uint8_t> r(CTableMng::CACHE_RECORD_SIZE, 0);
    std::memcpy(r.data(), &key, 4);
    std::memcpy(r.data() + 4, name, std::strlen(name));
    std::memcpy(r.data() + 524, &n1, 4);
    r[534] = flag3;
    std::memcpy(r.data() + 541, &n4, 4);
    std::memcpy(r.data() + 1585, "pic.bmp", 7);
    return r;
}

// The file is a 4-byte count and then the records. The count is given separately so that it can
// disagree with them, and cut removes bytes from the end; it must not exceed the file's size.
void WriteBex(uint32_t count, const std::vector<std::vector<uint8_t>>& records, size_t cut = 0) {
    std::vector<uint8_t> file(4);
    std::memcpy(file.data(), &count, 4);
    for (const auto& r : records)
        file.insert(file.end(), r.begin(), r.end());
    file.resize(file.size() - cut);
    plat::fs::WriteFileAtomic(CTableMng::CACHE_PATH, file.data(), file.size());
}
} // namespace

TEST_F(TableMngTest, LoadsTheSpreadsheet) {
    WriteSheet([](XlsSheet& s) {
        // A fraction is cut off, so this key becomes 12, and "34abc" further down gives 34 from
        // its leading digits.
        s.CellAt(3, 0)->SetDouble(12.9);
        s.CellAt(3, 1)->SetWideText(u"\xC804\xC7A5");
        s.CellAt(3, 2)->SetInt(77); // a number in a text column leaves it empty
        s.CellAt(3, 5)->SetInt(300);
        s.CellAt(3, 10)->SetText("-5");
        s.CellAt(3, 16)->SetText("bg_12.bmp");
        s.CellAt(4, 0)->SetText("34abc");
        s.CellAt(4, 1)->SetText(std::string(400, 'n'));
        s.CellAt(5, 0)->SetText("text");
        s.CellAt(6, 0)->SetInt(0);
        s.CellAt(7, 1)->SetText("no key");
        s.CellAt(8, 0)->SetInt(-1); // stored as text, read back as -1
    });
    ASSERT_TRUE(CreateFromSheet());
    // Rows whose key is missing, zero or not a number are passed over without a message.
    EXPECT_TRUE(m_boxes.empty());
    const ENTRY_QUEUE_INFO* e = CTableMng::FindEntry(12);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(e->name), plat::codepage::K("전장"));
    EXPECT_EQ(e->displayName[0], '\0');
    // The field is one byte wide, so 300 is stored as 44.
    EXPECT_EQ(e->values[0], 300 & 0xFF);
    EXPECT_EQ(e->levelValue1, -5);
    EXPECT_STREQ(e->pictureFile, "bg_12.bmp");
    const ENTRY_QUEUE_INFO* f = CTableMng::FindEntry(34);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::strlen(f->name), 259u); // cut to the field
    ASSERT_NE(CTableMng::FindEntry(-1), nullptr);
    // Keys 12, 34 and -1 remain of the six filled rows.
    EXPECT_EQ(g_tableMng->Entries().size(), 3u);
    // Unsigned key order: -1 comes last.
    EXPECT_EQ(g_tableMng->Entries().rbegin()->second->id, -1);
}

TEST_F(TableMngTest, HeaderOnlySheetAndDuplicateKeys) {
    WriteSheet([](XlsSheet&) {});
    ASSERT_TRUE(CreateFromSheet());
    EXPECT_TRUE(g_tableMng->Entries().empty());
    EXPECT_TRUE(m_boxes.empty());

    WriteSheet([](XlsSheet& s) {
        s.CellAt(4, 0)->SetInt(5);
        s.CellAt(4, 1)->SetText("first");
        s.CellAt(9, 0)->SetInt(5);
        s.CellAt(9, 1)->SetText("second");
    });
    // A duplicate key brings up boxes, but the load still returns true and the first row with that
    // key is kept.
    EXPECT_TRUE(g_tableMng->LoadFromSheet());
    EXPECT_STREQ(CTableMng::FindEntry(5)->name, "first");
    ASSERT_EQ(m_boxes.size(), 2u);
    // The title counts rows from 1, so row index 9 appears as 10.
    EXPECT_EQ(m_boxes[0].title, "Row [10]");
    EXPECT_EQ(m_boxes[0].text, "EntryQueue Map Key is already Exist!!!");
    EXPECT_EQ(m_boxes[1].title, "Load Failed");
    EXPECT_EQ(m_boxes[1].text, "Data\\Table\\EntryQueue.xls Load Fail");
}

TEST_F(TableMngTest, DamagedOrMissingSpreadsheetShowsLoadFail) {
    ASSERT_TRUE(CreateFromSheet());
    // No sheet has been written yet, so this one box comes from the failed sheet load; the cache's
    // box was cleared before it.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].flags, static_cast<unsigned>(plat::MB_OK) | plat::MB_ICONWARNING);
    // The text starts with the eight signature bytes of a compound file, so a check of the
    // signature alone would accept it.
    const char junk[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 not really";
    plat::fs::WriteFileAtomic(CTableMng::SHEET_PATH, junk, sizeof junk);
    EXPECT_FALSE(g_tableMng->LoadFromSheet());
    EXPECT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(CTableMng::FindEntry(1), nullptr);
}

TEST_F(TableMngTest, LoadsTheCache) {
    WriteBex(
        3, {BexRecord(3, "three", 10, 7, -2), BexRecord(1, "one", 0, 0, 0), BexRecord(3, "again", 0, 0, 0)});
    ASSERT_TRUE(CTableMng::CreateInstance());
    // Key 3 occurs twice in the cache. Its first record wins here too, but without the message
    // that a spreadsheet duplicate causes.
    EXPECT_TRUE(m_boxes.empty());
    ASSERT_EQ(g_tableMng->Entries().size(), 2u);
    EXPECT_EQ(g_tableMng->Entries().begin()->first, 1u);
    const ENTRY_QUEUE_INFO* e = CTableMng::FindEntry(3);
    EXPECT_STREQ(e->name, "three");
    EXPECT_EQ(e->teamSize, 10);
    EXPECT_EQ(e->values[2], 7);
    EXPECT_EQ(e->levelValue2, -2);
    EXPECT_STREQ(e->pictureFile, "pic.bmp");

    WriteBex(0, {});
    // A count of zero is a valid cache: Reload succeeds, and the earlier entries are gone.
    ASSERT_TRUE(CTableMng::Reload());
    EXPECT_TRUE(g_tableMng->Entries().empty());

    // A count far beyond the file and a last record cut short: only what the file holds.
    WriteBex(0xFFFFFFFF, {BexRecord(8, "eight", 1, 1, 1), BexRecord(9, "nine", 2, 2, 2)}, 1500);
    ASSERT_TRUE(CTableMng::Reload());
    EXPECT_EQ(g_tableMng->Entries().size(), 2u);
    // The name lies near the start of the record and survives the cut. The picture name at offset
    // 1585 falls in the missing part and reads as empty.
    EXPECT_STREQ(CTableMng::FindEntry(9)->name, "nine");
    EXPECT_EQ(CTableMng::FindEntry(9)->pictureFile[0], '\0');

    // A name without its terminator is cut inside the field.
    auto full = BexRecord(4, "", 0, 0, 0);
    // Fills all 260 bytes of the name field, leaving no zero; the loader keeps 259 and ends the
    // string itself.
    std::memset(full.data() + 4, 'z', 260);
    WriteBex(1, {full});
    ASSERT_TRUE(CTableMng::Reload());
    EXPECT_EQ(std::strlen(CTableMng::FindEntry(4)->name), 259u);
}

TEST_F(TableMngTest, MissingCacheStillCreatesTheInstance) {
    ASSERT_TRUE(CTableMng::CreateInstance());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].title, "Load Failed");
    // For the cache the text is the bare path, without the words that follow it for the
    // spreadsheet.
    EXPECT_EQ(m_boxes[0].text, "Data\\Table\\EntryQueue.bex");
    EXPECT_EQ(CTableMng::FindEntry(0), nullptr);
    EXPECT_FALSE(CTableMng::Reload());
    CTableMng::DestroyInstance();
    EXPECT_EQ(CTableMng::GetInstance(), nullptr);
    // Once the instance is gone, the static calls report failure or null instead of using it.
    EXPECT_FALSE(CTableMng::Reload());
    EXPECT_FALSE(CTableMng::RewriteSheet());
    EXPECT_EQ(CTableMng::FindEntry(1), nullptr);
}

TEST_F(TableMngTest, RewritesTheSpreadsheetFromTheTable) {
    WriteSheet([](XlsSheet& s) {
        s.CellAt(3, 0)->SetInt(99); // not in the table: dropped by the rewrite
    });
    // An empty but present cache lets the instance start with no entries and no message box.
    WriteBex(0, {});
    ASSERT_TRUE(CTableMng::CreateInstance());
    auto add = [](int32_t key, const std::string& name, int32_t n1) {
        auto* e = new ENTRY_QUEUE_INFO();
        // Clears the whole struct, so text fields not set below are empty strings.
        std::memset(e, 0, sizeof *e);
        e->id = key;
        std::strcpy(e->name, name.c_str());
        e->teamSize = n1;
        e->levelRule = 255;
        ASSERT_TRUE(CTableMng::InsertEntry(key, e));
    };
    add(7, plat::codepage::K("칠"), 600000000);
    add(2, "two", -1);
    auto* dup = new ENTRY_QUEUE_INFO();
    EXPECT_FALSE(CTableMng::InsertEntry(2, dup));
    // A refused entry stays with the caller, who has to delete it. The accepted ones are left to
    // the table.
    delete dup;
    ASSERT_TRUE(CTableMng::RewriteSheet());

    XlsBook b(CTableMng::SHEET_PATH);
    ASSERT_EQ(b.SheetCount(), 1u);
    XlsSheet* s = b.SheetAt(0);
    // Three header rows and two entries; the row with key 99 is gone.
    EXPECT_EQ(s->RowCount(), 5u);
    EXPECT_EQ(s->CellAt(0, 0)->Text(), "KEY");
    EXPECT_EQ(s->CellAt(1, 1)->WideText(), u"\xC774\xB984");
    // Rows follow key order, not insertion order: 2 was added after 7 but comes first.
    EXPECT_EQ(s->CellAt(3, 0)->AsInt(), 2);
    EXPECT_EQ(s->CellAt(4, 0)->AsInt(), 7);
    EXPECT_EQ(s->CellAt(4, 1)->WideText(), u"\xCE60");
    EXPECT_EQ(s->CellAt(3, 3)->Kind(), CELL_TEXT);
    // Both -1 and 600000000 are stored as text, whereas the small value in column 9 stays an
    // integer cell.
    EXPECT_EQ(s->CellAt(3, 3)->Text(), "-1");
    EXPECT_EQ(s->CellAt(4, 3)->Text(), "600000000");
    EXPECT_EQ(s->CellAt(4, 9)->Kind(), CELL_INT);
    EXPECT_EQ(s->CellAt(4, 2)->Kind(), CELL_EMPTY);
    // The rewrite must leave no file with the added suffix behind.
    EXPECT_FALSE(plat::fs::Exists(std::string(CTableMng::SHEET_PATH) + ".new"));

    // Loading the rewritten sheet gives the table back.
    ASSERT_TRUE(g_tableMng->LoadFromSheet());
    // The number written as text is parsed back to the same value, so the text form loses nothing.
    EXPECT_EQ(CTableMng::FindEntry(7)->teamSize, 600000000);
    EXPECT_EQ(std::string(CTableMng::FindEntry(7)->name), plat::codepage::K("칠"));
    EXPECT_EQ(CTableMng::FindEntry(2)->levelRule, 255);
    EXPECT_EQ(CTableMng::FindEntry(99), nullptr);
}
