// Sheet names and storage paths in both text forms (8-bit code page and UTF-16), and the string
// and index records whose sizes the stream walk depends on.
#include "data/xls/OleFile.h"
#include "data/xls/XlsBook.h"
#include "data/xls/YExcel.h"
#include "TempDir.h"
#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

#include <functional>

using namespace YExcel;
using CellBlock = Worksheet::CellTable::RowBlock::CellBlock;

namespace {
Bytes Le(std::initializer_list<std::pair<uint32_t, int>> fields) {
    Bytes b;
    for (auto [value, width] : fields)
        for (int i = 0; i < width; ++i)
            b.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return b;
}

std::vector<std::string> NarrowNames(const XlsBook& b) {
    std::vector<std::string> names;
    for (size_t i = 0; i < b.SheetCount(); ++i) {
        std::string n;
        std::u16string w;
        if (b.SheetName(i, n))
            names.push_back(n);
        else if (b.SheetName(i, w))
            names.push_back(plat::codepage::FromUtf16(w, plat::codepage::Current()));
        else
            names.push_back("<none>");
    }
    return names;
}
} // namespace

TEST(ExtSST, ReadsItsBucketsFromTheLayoutAndWritesThemBack) {
    // Two buckets of eight strings each.
    Bytes data = Le({{8, 2}, {0x1234, 4}, {12, 2}, {0, 2}, {0x20000, 4}, {0x2001, 2}, {7, 2}});
    Bytes record = Le({{0x00FF, 2}, {static_cast<uint32_t>(data.size()), 2}});
    record.insert(record.end(), data.begin(), data.end());

    Workbook::ExtSST x;
    ASSERT_EQ(x.Read(record.data(), record.size()), record.size());
    EXPECT_EQ(x.m_stringsPerBucket, 8);
    EXPECT_EQ(x.m_positions, (std::vector<uint32_t>{0x1234, 0x20000}));
    EXPECT_EQ(x.m_offsets, (std::vector<uint16_t>{12, 0x2001}));
    EXPECT_EQ(x.m_reserved, (std::vector<uint16_t>{0, 7}));
    EXPECT_EQ(x.DataSize(), 18u);
    EXPECT_EQ(x.RecordSize(), 22u);
    Bytes out;
    EXPECT_EQ(x.Write(out), record.size());
    EXPECT_EQ(out, record);

    // No buckets: the count alone; a record cut short reads nothing.
    Workbook::ExtSST empty;
    EXPECT_EQ(empty.DataSize(), 2u);
    out.clear();
    EXPECT_EQ(empty.Write(out), 6u);
    EXPECT_EQ(out, Le({{0x00FF, 2}, {2, 2}, {0, 2}}));
    Workbook::ExtSST cut;
    EXPECT_EQ(cut.Read(record.data(), 5), 0u);
}

TEST(Strings, RichStringStreamSizeCountsRunsAndPhoneticBlock) {
    struct Case {
        const char* what;
        std::function<void(RichString&)> make;
        uint32_t streamSize;
        uint32_t writeSize;
    } cases[] = {
        {"empty narrow", [](RichString& s) { s.m_flags = 0; }, 3, 3},
        {"narrow", [](RichString& s) { s.m_flags = 0; s.m_narrow = "Ash"; }, 6, 6},
        {"wide", [](RichString& s) { s.m_flags = 1; s.m_wide = u"\xD55C\xAE00"; }, 7, 7},
        {"runs",
         [](RichString& s) {
             s.m_flags = 0x08;
             s.m_narrow = "abc";
             s.m_runCount = 2;
         },
         3 + 3 + 2 + 8, 6},
        {"phonetic block",
         [](RichString& s) {
             s.m_flags = 0x05;
             s.m_wide = u"x";
             s.m_phoneticSize = 10;
         },
         3 + 2 + 4 + 10, 5},
        {"both",
         [](RichString& s) {
             s.m_flags = 0x0C;
             s.m_narrow = "ab";
             s.m_runCount = 1;
             s.m_phoneticSize = 3;
         },
         3 + 2 + 2 + 4 + 4 + 3, 5},
    };
    for (const auto& c : cases) {
        RichString s;
        c.make(s);
        EXPECT_EQ(s.StreamSize(), c.streamSize) << c.what;
        EXPECT_EQ(s.WriteSize(), c.writeSize) << c.what;
    }
    // A string read with runs and a phonetic block consumes exactly its stream size.
    Bytes in = Le({{2, 2}, {0x0C, 1}, {1, 2}, {3, 4}});
    in.insert(in.end(), {'o', 'k', 1, 2, 3, 4, 9, 9, 9});
    RichString r;
    ASSERT_EQ(r.Read(in.data(), in.size()), in.size());
    EXPECT_EQ(r.StreamSize(), in.size());
}

TEST(Strings, NarrowPieceOfAWideStringIsWidened) {
    // A shared string that starts wide and goes on in a CONTINUE piece of 8-bit characters.
    RichString s;
    s.m_flags = 1;
    s.m_wide = u"\xD55C";
    Bytes piece{0, 'o', 'k'};
    EXPECT_EQ(s.ContinueRead(piece.data(), piece.size(), 2), 3u);
    EXPECT_TRUE(s.IsWide());
    EXPECT_EQ(s.m_wide, u"\xD55Cok");
    EXPECT_TRUE(s.m_narrow.empty());
}

TEST(CellRecords, CellBlockSizesAreThoseOfTheRecordItHolds) {
    CellBlock rk;
    rk.m_type = 0x027E;
    EXPECT_EQ(rk.DataSize(), 10u);
    EXPECT_EQ(rk.RecordSize(), 14u);
    CellBlock number;
    number.m_type = 0x0203;
    EXPECT_EQ(number.DataSize(), 14u);
    CellBlock unknown;
    unknown.m_type = 0x1234;
    EXPECT_EQ(unknown.DataSize(), 0u);
}

TEST(XlsBook, WideSheetNamesInsertRenameAndRemove) {
    const std::u16string korean = u"\xD55C\xAE00";
    XlsBook b;
    b.CreateNew(1);
    ASSERT_NE(b.InsertSheet(korean), nullptr);
    EXPECT_EQ(b.InsertSheet(korean), nullptr); // a second sheet of that name is refused
    XlsSheet* front = b.InsertSheet(u"Items", 0);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->Index(), 0u);
    EXPECT_EQ(NarrowNames(b), (std::vector<std::string>{"Items", "Sheet1", plat::codepage::K("한글")}));

    // Each sheet answers in the form its name is stored in, and the other form is none.
    XlsSheet* wide = b.SheetAt(2);
    ASSERT_NE(wide->SheetNameW(), nullptr);
    EXPECT_EQ(std::u16string(wide->SheetNameW()), korean);
    EXPECT_EQ(wide->SheetName(), nullptr);
    std::string narrow;
    EXPECT_FALSE(wide->SheetName(narrow));
    std::u16string w;
    EXPECT_TRUE(wide->SheetName(w));
    EXPECT_EQ(w, korean);
    XlsSheet* plain = b.SheetAt(1);
    EXPECT_STREQ(plain->SheetName(), "Sheet1");
    EXPECT_EQ(plain->SheetNameW(), nullptr);
    EXPECT_FALSE(plain->SheetName(w));
    EXPECT_TRUE(plain->SheetName(narrow));
    EXPECT_EQ(narrow, "Sheet1");

    // Renaming through the sheet and through the book, both forms.
    EXPECT_FALSE(plain->Rename(u"Items")); // another sheet has it
    EXPECT_TRUE(plain->Rename(u"Drops"));
    EXPECT_TRUE(wide->Rename(std::string("Monsters")));
    EXPECT_TRUE(b.RenameSheet(u"Drops", u"Loot"));
    EXPECT_FALSE(b.RenameSheet(u"Missing", u"Other"));
    EXPECT_FALSE(b.RenameSheet(u"Loot", u"Items"));
    EXPECT_TRUE(b.RenameSheet(u"Loot", u"Loot")); // its own name again is no clash
    EXPECT_EQ(NarrowNames(b), (std::vector<std::string>{"Items", "Loot", "Monsters"}));

    // Removing by name looks in the form given: the UTF-16 "Monsters" is not the 8-bit one.
    EXPECT_FALSE(b.RemoveSheet(u"Monsters"));
    EXPECT_TRUE(b.RemoveSheet(std::string("Monsters")));
    EXPECT_FALSE(b.RemoveSheet(std::string("Monsters")));
    EXPECT_TRUE(b.RemoveSheet(u"Items"));
    ASSERT_EQ(b.SheetCount(), 1u);
    EXPECT_EQ(b.SheetAt(0)->Index(), 0u);
    EXPECT_EQ(NarrowNames(b), (std::vector<std::string>{"Loot"}));
}

TEST(XlsBook, WideNamesAndWideTextSurviveSaveAndLoad) {
    XlsTempDir t;
    const std::string name = t.File("wide.xls");
    const std::u16string text = u"\xC0AC\xACFC \xD55C \xAC1C";
    {
        XlsBook b;
        b.CreateNew(1);
        XlsSheet* s = b.InsertSheet(u"\xBAA9\xB85D");
        ASSERT_NE(s, nullptr);
        s->CellAt(1, 1)->SetWideText(text);
        s->CellAt(1, 2)->SetText("plain");
        ASSERT_TRUE(b.SaveFileAs(name)) << b.LastError();
    }
    XlsBook back(name);
    ASSERT_EQ(back.SheetCount(), 2u);
    XlsSheet* s = back.SheetByName(u"\xBAA9\xB85D");
    ASSERT_NE(s, nullptr);
    std::u16string got;
    ASSERT_TRUE(s->CellAt(1, 1)->CopyWideText(got));
    EXPECT_EQ(got, text);
    EXPECT_FALSE(s->CellAt(1, 2)->CopyWideText(got)); // 8-bit text is not copied as UTF-16
    EXPECT_EQ(got, text);                               // and leaves the output as it was
    XlsCell empty;
    EXPECT_FALSE(empty.CopyWideText(got));
}

TEST(OleFile, CodePagePathsNameTheSameEntriesAsUtf16Paths) {
    XlsTempDir t;
    // A disk file of Korean name, given in UTF-16: on disk it has its UTF-8 name.
    const std::u16string diskName =
        plat::codepage::ToUtf16(t.File(plat::codepage::K("자료.xls")), plat::codepage::Current());
    const std::string storage = plat::codepage::K("보관");
    const std::string stream = storage + "\\" + plat::codepage::K("목록");
    const std::vector<uint8_t> small(100, 0x5A);
    std::vector<uint8_t> big(5000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 13);
    {
        OleFile f;
        ASSERT_TRUE(f.Create(diskName));
        EXPECT_EQ(f.AddStorage(storage), OLE_SUCCESS);
        EXPECT_EQ(f.AddStorage(storage), OLE_NAME_EXISTS);
        EXPECT_EQ(f.AddStream(stream), OLE_SUCCESS);
        EXPECT_EQ(f.AddStream(std::string("Workbook")), OLE_SUCCESS);
        EXPECT_EQ(f.WriteStream(stream, small.data(), static_cast<uint32_t>(small.size())), OLE_SUCCESS);
        EXPECT_EQ(f.WriteStream(std::string("Workbook"), big.data(), static_cast<uint32_t>(big.size())),
                  OLE_SUCCESS);
    }
    EXPECT_TRUE(std::filesystem::exists(t.path / "자료.xls"));
    OleFile f;
    ASSERT_TRUE(f.Open(diskName));
    std::vector<std::u16string> names;
    ASSERT_EQ(f.ListStorage(names, std::string("\\")), OLE_SUCCESS);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"\xBCF4\xAD00", u"Workbook"}));
    EXPECT_EQ(f.ListStorage(names, std::string("Nowhere")), OLE_STORAGE_NOT_FOUND);
    ASSERT_EQ(f.ListStorage(names, storage), OLE_SUCCESS);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"\xBAA9\xB85D"}));

    uint32_t size = 0;
    EXPECT_EQ(f.StreamSize(stream, size), OLE_SUCCESS);
    EXPECT_EQ(size, small.size());
    EXPECT_EQ(f.StreamSize(std::string("Workbook"), size), OLE_SUCCESS);
    EXPECT_EQ(size, big.size());
    EXPECT_EQ(f.StreamSize(storage, size), OLE_STREAM_NOT_FOUND); // a storage has no stream size
    EXPECT_EQ(f.StreamSize(std::string("\\"), size), OLE_SUCCESS);
    EXPECT_EQ(size, 128u); // the mini stream: two 64-byte blocks hold the 100 bytes

    // Reading into a caller's buffer: it must hold the whole stream.
    std::vector<uint8_t> buffer(big.size());
    EXPECT_EQ(f.ReadStream(u"Workbook", buffer.data(), buffer.size()), OLE_SUCCESS);
    EXPECT_EQ(buffer, big);
    EXPECT_EQ(f.ReadStream(u"Workbook", buffer.data(), buffer.size() - 1), OLE_STREAM_NOT_FOUND);
    EXPECT_EQ(f.ReadStream(u"Missing", buffer.data(), buffer.size()), OLE_STREAM_NOT_FOUND);

    // The tree can be searched for the node of any entry index.
    for (size_t i = 0; i < f.EntryCount(); ++i) {
        const OlePropertyNode* n = f.FindNode(static_cast<int32_t>(i));
        ASSERT_NE(n, nullptr) << i;
        EXPECT_EQ(n->property, &f.Entry(i));
    }
    EXPECT_EQ(f.FindNode(99), nullptr);

    // Entering and dropping by code-page path.
    ASSERT_EQ(f.EnterStorage(storage), OLE_SUCCESS);
    EXPECT_EQ(f.StoragePath(), u"\\\xBCF4\xAD00");
    EXPECT_EQ(f.EnterStorage(std::string("Missing")), OLE_STORAGE_NOT_FOUND);
    EXPECT_EQ(f.StoragePath(), u"\\\xBCF4\xAD00");
    EXPECT_EQ(f.EnterStorage(std::string("\\")), OLE_SUCCESS);
    EXPECT_EQ(f.DropStorage(storage), OLE_STORAGE_NOT_EMPTY);
    EXPECT_EQ(f.DropStream(storage), OLE_STREAM_NOT_FOUND);
    EXPECT_EQ(f.DropStream(stream), OLE_SUCCESS);
    EXPECT_EQ(f.StreamSize(stream, size), OLE_STREAM_NOT_FOUND);
    EXPECT_EQ(f.DropStorage(storage), OLE_SUCCESS);
    EXPECT_EQ(f.DropStorage(storage), OLE_STORAGE_NOT_FOUND);
    EXPECT_EQ(f.AddStream(std::string("A\\B\\C")), OLE_SUCCESS);
    EXPECT_EQ(f.DropTree(std::string("A")), OLE_SUCCESS);
    EXPECT_EQ(f.DropTree(std::string("A")), OLE_STORAGE_NOT_FOUND);
    ASSERT_EQ(f.ListStorage(names, std::string("\\")), OLE_SUCCESS);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Workbook"}));
    std::vector<uint8_t> back;
    ASSERT_EQ(f.ReadStream(std::string("Workbook"), back), OLE_SUCCESS);
    EXPECT_EQ(back, big);
}
