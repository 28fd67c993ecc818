/*
 * Checks the workbook classes from a single cell up to whole files on disk. Some tests fill a
 * book, save it and compare the cells of a second book loaded from that file; others inspect the
 * records that BuildStream leaves in Globals() and Worksheets(). For shapes the writer does not
 * produce, records are filled by hand, turned into bytes by YExcel::WriteStream, stored as a
 * stream of an OleFile and loaded like any other workbook. The damage tests alter the bytes of a
 * saved file and accept either a usable book or a failure with a message.
 */
#include "data/xls/XlsBook.h"
#include "TempDir.h"
#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>

using CellBlock = YExcel::Worksheet::CellTable::RowBlock::CellBlock;

namespace {
std::string SheetNameOf(XlsBook& b, size_t i) {
    std::string n;
    return b.SheetName(i, n) ? n : "<none>";
}
} // namespace

TEST(XlsCell, ConversionsAndSetters) {
    XlsCell c;
    EXPECT_EQ(c.Kind(), CELL_EMPTY);
    // 500000000 is the largest value SetInt keeps as a number. One more, or a negative value such
    // as -7, is stored as its decimal text, and AsInt parses that text back.
    c.SetInt(500000000);
    EXPECT_EQ(c.Kind(), CELL_INT);
    c.SetInt(500000001);
    EXPECT_EQ(c.Kind(), CELL_TEXT);
    EXPECT_EQ(c.Text(), "500000001");
    c.SetInt(-7);
    EXPECT_EQ(c.Text(), "-7");
    EXPECT_EQ(c.AsInt(), -7);
    c.SetText("");
    EXPECT_EQ(c.Kind(), CELL_EMPTY);
    // AsInt takes the leading digits and stops at the first other character, while GetDouble
    // refuses the same cell.
    c.SetText("42abc");
    EXPECT_EQ(c.AsInt(), 42);
    double d;
    EXPECT_FALSE(c.GetDouble(d));
    c.SetText("99999999999999999999");
    EXPECT_EQ(c.AsInt(), 2147483647); // saturates instead of overflowing
    c.SetDouble(12.9);
    EXPECT_EQ(c.AsInt(), 12);
    // Out-of-range doubles clamp as well. The lowest int is written as a subtraction because
    // 2147483648 does not fit an int literal.
    c.SetDouble(-3.5e300);
    EXPECT_EQ(c.AsInt(), -2147483647 - 1);
    c.SetWideText(u"\xD55C");
    EXPECT_EQ(c.Kind(), CELL_WTEXT);
    // A UTF-16 cell is not converted for 8-bit callers: Text() is empty and CopyText fails, though
    // TextLength still counts its one unit.
    EXPECT_TRUE(c.Text().empty());
    EXPECT_EQ(c.TextLength(), 1u);
    std::string t;
    EXPECT_FALSE(c.CopyText(t));
    std::ostringstream s;
    XlsCell empty;
    s << empty;
    // An empty cell streams one NUL character, not nothing. The string is built with an explicit
    // length because a plain literal would end at the NUL.
    EXPECT_EQ(s.str(), std::string(1, '\0'));
}

TEST(XlsBook, CreateInsertRemoveAndRename) {
    XlsBook b;
    b.CreateNew(3);
    ASSERT_EQ(b.SheetCount(), 3u);
    EXPECT_EQ(SheetNameOf(b, 0), "Sheet1");
    EXPECT_EQ(SheetNameOf(b, 2), "Sheet3");
    // CreateNew replaces the sheets already there, and a count of zero still gives one sheet.
    b.CreateNew(0);
    EXPECT_EQ(b.SheetCount(), 1u);
    b.CreateNew(1);
    ASSERT_NE(b.InsertSheet("Sheet3"), nullptr);
    EXPECT_EQ(b.InsertSheet("Sheet3"), nullptr);
    // Position -1 appends with a generated name. The book holds Sheet1 and Sheet3, and the new
    // sheet is Sheet4: the gap at Sheet2 is not filled.
    XlsSheet* s = b.InsertSheet(-1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SheetNameOf(b, 2), "Sheet4");
    EXPECT_EQ(b.SheetByName(u"Sheet4"), nullptr); // names are compared in their own form
    EXPECT_EQ(b.SheetByName("Sheet4")->Index(), 2u);
    // The size_t picks the overload that takes an index; a bare 0 is also a null pointer constant
    // and could match a name overload.
    EXPECT_TRUE(b.RemoveSheet(size_t{0}));
    EXPECT_EQ(SheetNameOf(b, 0), "Sheet3");
    EXPECT_EQ(SheetNameOf(b, 1), "Sheet4");
    // Removing a sheet renumbers those after it: Sheet4 moves from index 2 to 1. The insertion at
    // 1 further down moves it back to 2.
    EXPECT_EQ(b.SheetAt(1)->Index(), 1u);
    EXPECT_FALSE(b.RemoveSheet(size_t{5}));
    EXPECT_FALSE(b.RenameSheet("Sheet3", "Sheet4"));
    EXPECT_TRUE(b.RenameSheet(size_t{0}, u"\xC2DC\xD2B8"));
    // After the rename the name exists in UTF-16 only, so the 8-bit getter returns null.
    EXPECT_EQ(b.SheetName(0), nullptr);
    EXPECT_EQ(std::u16string(b.SheetNameW(0)), u"\xC2DC\xD2B8");
    XlsSheet* mid = b.InsertSheet("Mid", 1);
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(SheetNameOf(b, 2), "Sheet4");
    EXPECT_EQ(b.SheetAt(2)->Index(), 2u);
}

TEST(XlsSheet, GridGrowsToTheCellsTouched) {
    XlsBook b;
    b.CreateNew(1);
    XlsSheet* s = b.SheetAt(0);
    EXPECT_EQ(s->RowCount(), 0u);
    // Asking a sheet for a cell creates it: row 10, column 3 makes a grid of 11 rows by 4 columns.
    // Code that only wants to look must check the counts first.
    ASSERT_NE(s->CellAt(10, 3), nullptr);
    EXPECT_EQ(s->RowCount(), 11u);
    EXPECT_EQ(s->ColumnCount(), 4u);
    // Rows run from 0 to 65535 and columns from 0 to 255; beyond that CellAt returns null and does
    // not grow the grid.
    EXPECT_EQ(s->CellAt(65536, 0), nullptr);
    EXPECT_EQ(s->CellAt(0, 256), nullptr);
    // ClearCell does not grow the grid, so row 11 of 11 rows is refused. A cell inside the grid
    // can be cleared even when it is already empty.
    EXPECT_FALSE(s->ClearCell(11, 0));
    EXPECT_TRUE(s->ClearCell(10, 3));
}

TEST(XlsSheet, PrintsDelimitedText) {
    XlsBook b;
    b.CreateNew(1);
    XlsSheet* s = b.SheetAt(0);
    s->CellAt(0, 0)->SetInt(5);
    s->CellAt(0, 1)->SetText("say \"hi\"");
    s->CellAt(0, 2)->SetDouble(0.1);
    s->CellAt(1, 1)->SetWideText(u"w");
    std::ostringstream out;
    s->Print(out, ',', '"');
    // A quote inside text is doubled. The second row is padded to the full three columns, and its
    // UTF-16 cell prints as nothing, leaving two bare delimiters.
    EXPECT_EQ(out.str(), "5,\"say \"\"hi\"\"\",0.1\n,,\n");
    std::ostringstream raw;
    // A quote character of 0 turns quoting off, so the text goes out unchanged.
    s->Print(raw, '\t', 0);
    EXPECT_EQ(raw.str(), "5\tsay \"hi\"\t0.1\n\t\t\n");
}

TEST(XlsBook, SavesCellRecordsAsDocumented) {
    XlsBook b;
    b.CreateNew(2);
    XlsSheet* s = b.SheetAt(0);
    for (int c = 0; c < 3; ++c)
        s->CellAt(0, c)->SetInt(c + 1);
    s->CellAt(0, 3)->SetText("same");
    s->CellAt(0, 4)->SetInt(9);
    s->CellAt(1, 0)->SetText("same");
    s->CellAt(1, 1)->SetWideText(u"same");
    for (int r = 0; r < 3; ++r)
        b.SheetAt(1)->CellAt(r, 2)->SetText("same");
    YExcel::Bytes stream;
    // Must run before the checks below, since it fills the records that Worksheets() and Globals()
    // return.
    ASSERT_TRUE(b.BuildStream(stream));
    const auto& ws = b.Worksheets();
    ASSERT_EQ(ws.size(), 2u);
    const auto& cells = ws[0].m_cellTable.m_rowBlocks[0].m_cells;
    // Seven cells make five records: the integers in columns 0 to 2 share one MULRK, the lone 9 in
    // column 4 is an RK, and the three texts are one LABELSST each.
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0].m_type, 0x00BD);
    EXPECT_EQ(cells[0].m_mulRk.m_lastColumn, 2);
    // An RK integer sits in the upper 30 bits, with bit 1 marking it as an integer: 3 becomes 12 |
    // 2 = 14.
    EXPECT_EQ(cells[0].m_mulRk.m_entries[2].value, (3u << 2) | 2);
    EXPECT_EQ(cells[1].m_type, 0x00FD);
    EXPECT_EQ(cells[2].m_type, 0x027E);
    EXPECT_EQ(cells[4].m_labelSst.m_sstIndex, 1u); // the 16-bit "same" is its own string
    const auto& sst = b.Globals().m_sst;
    // The total counts every use, three on each sheet; the unique count is the 8-bit "same" plus
    // the UTF-16 one.
    EXPECT_EQ(sst.m_totalCount, 6u);
    EXPECT_EQ(sst.m_uniqueCount, 2u);
    EXPECT_EQ(ws[1].m_window2.m_options & 0x0200, 0);
    EXPECT_NE(ws[0].m_window2.m_options & 0x0200, 0);
    // BOUNDSHEET and INDEX positions point at the records they name.
    const auto& bs = b.Globals().m_boundSheets;
    for (size_t i = 0; i < 2; ++i) {
        uint32_t p = bs[i].m_bofPosition;
        ASSERT_LT(p + 4, stream.size());
        // Record codes are little-endian. Each BOUNDSHEET position must lead to a BOF record, and
        // each INDEX position to the DBCELL that closes a row block.
        EXPECT_EQ(stream[p] | (stream[p + 1] << 8), 0x0809);
        for (uint32_t pos : ws[i].m_index.m_positions)
            EXPECT_EQ(stream[pos] | (stream[pos + 1] << 8), 0x00D7);
    }
    auto globals = b.Globals();
    // The first worksheet follows the globals directly, so its BOF position equals their size.
    EXPECT_EQ(bs[0].m_bofPosition, globals.DataSize());
}

TEST(XlsBook, SparseRowsMakeEmptyRowBlocks) {
    XlsBook b;
    b.CreateNew(1);
    XlsSheet* s = b.SheetAt(0);
    // Touching the last row first grows the grid to 40 rows; rows 0 to 34 stay empty.
    s->CellAt(39, 0);
    for (int r = 35; r < 40; ++r)
        s->CellAt(r, 0)->SetInt(r);
    YExcel::Bytes stream;
    ASSERT_TRUE(b.BuildStream(stream));
    const auto& ws = b.Worksheets()[0];
    // A row block covers 32 rows. Rows 0 to 31 form an empty first block, which still has its
    // entry in the INDEX, and rows 35 to 39 fall into the second.
    ASSERT_EQ(ws.m_cellTable.m_rowBlocks.size(), 2u);
    EXPECT_TRUE(ws.m_cellTable.m_rowBlocks[0].m_rows.empty());
    EXPECT_EQ(ws.m_index.m_firstRow, 35u);
    EXPECT_EQ(ws.m_index.m_positions.size(), 2u);
    const auto& db = ws.m_cellTable.m_rowBlocks[1].m_dbCell;
    ASSERT_EQ(db.m_offsets.size(), 5u);
    // A ROW record takes 20 bytes and an RK 14. The first offset runs from the end of the first
    // ROW to the first cell, 100 - 20 = 80; each later one is the distance from the previous row's
    // first cell, here one RK.
    EXPECT_EQ(db.m_offsets[0], 5 * 20 - 20);
    EXPECT_EQ(db.m_offsets[1], 14);
    // Distance from the DBCELL back to the block's first ROW: five ROW records and five RK
    // records, 100 + 70 = 170 bytes.
    EXPECT_EQ(db.m_firstRowOffset, 5u * 20 + 5 * 14);
}

TEST(XlsBook, WritesAndReadsBackEveryKindOfCell) {
    XlsTempDir t;
    std::string name = t.File("book.xls");
    XlsBook b;
    b.CreateNew(2);
    b.RenameSheet(size_t{1}, u"\xD55C\xAE00");
    XlsSheet* s = b.SheetAt(0);
    // The seed is fixed and the mt19937 sequence is defined by the standard, so each run gets the
    // same cells.
    std::mt19937 rng(7);
    // These two are longer than one BIFF8 record can hold (20000 bytes, and 9000 units or 18000
    // bytes), so the shared strings must be split on saving and joined on loading.
    std::string longText(20000, 'L');
    std::u16string longWide(9000, u'\xAC00');
    s->CellAt(0, 0)->SetText(longText);
    s->CellAt(0, 1)->SetWideText(longWide);
    s->CellAt(0, 2)->SetDouble(0.1);     // needs a NUMBER record
    s->CellAt(0, 3)->SetDouble(2.5);     // fits an RK
    s->CellAt(0, 4)->SetDouble(-1e-300); // tiny
    s->CellAt(0, 5)->SetInt(0);
    s->CellAt(0, 6)->SetInt(500000000);
    s->CellAt(0, 7)->SetText(plat::codepage::K("가나다"));
    for (int r = 1; r < 300; ++r)
        for (int c = 0; c < 20; ++c) {
            int v = static_cast<int>(rng() % 1000);
            if (v % 7 == 0)
                continue;
            // Some doubles are whole: v = 24 gives 3.0. They must still load as CELL_DOUBLE, so
            // the writer cannot use the plain integer RK form, which loads as CELL_INT.
            if (v % 5 == 0)
                s->CellAt(r, c)->SetText("t" + std::to_string(v));
            else if (v % 3 == 0)
                s->CellAt(r, c)->SetDouble(v / 8.0);
            else
                s->CellAt(r, c)->SetInt(v);
        }
    b.SheetAt(1)->CellAt(2, 2)->SetInt(1);
    ASSERT_TRUE(b.SaveFileAs(name)) << b.LastError();

    XlsBook back;
    ASSERT_TRUE(back.LoadFile(name)) << back.LastError();
    ASSERT_EQ(back.SheetCount(), 2u);
    EXPECT_EQ(std::u16string(back.SheetNameW(1)), u"\xD55C\xAE00");
    XlsSheet* r = back.SheetAt(0);
    // The sizes are compared before any cell, because CellAt in the loop would grow a grid that
    // came back too small and hide the loss.
    ASSERT_EQ(r->RowCount(), s->RowCount());
    ASSERT_EQ(r->ColumnCount(), s->ColumnCount());
    for (size_t row = 0; row < s->RowCount(); ++row)
        for (size_t col = 0; col < s->ColumnCount(); ++col) {
            const XlsCell* a = s->CellAt(row, col);
            const XlsCell* c = r->CellAt(row, col);
            ASSERT_EQ(a->Kind(), c->Kind()) << row << "," << col;
            EXPECT_EQ(a->Text(), c->Text());
            EXPECT_EQ(a->WideText(), c->WideText());
            // Compared exactly, with no tolerance: a double must survive the file bit for bit in
            // value.
            EXPECT_EQ(a->AsDouble(), c->AsDouble()) << row << "," << col;
        }
    // Saving the loaded book in place and loading again gives the same cells.
    r->CellAt(5, 5)->SetText("changed");
    // SaveFile writes to the path given to LoadFile, so the third book reads the same file.
    ASSERT_TRUE(back.SaveFile()) << back.LastError();
    XlsBook third(name);
    ASSERT_EQ(third.SheetCount(), 2u);
    EXPECT_EQ(third.SheetAt(0)->CellAt(5, 5)->Text(), "changed");
    EXPECT_EQ(third.SheetAt(0)->CellAt(0, 0)->Text(), longText);
    EXPECT_EQ(third.SheetAt(1)->CellAt(2, 2)->AsInt(), 1);
}

TEST(XlsBook, DecodesRkValues) {
    // Bit 1 of an RK marks an integer in the upper 30 bits; without it those bits are the top of a
    // double. Bit 0 divides the result by 100. So 0x0F02 is 960, 0x0F03 is 9.6, 0x3FF00000 is 1.0
    // and 0x3FF00001 is 0.01. The integer -3 becomes text, as it does in SetInt.
    struct Case {
        uint32_t rk;
        int kind;
        double value;
        const char* text;
    } cases[] = {
        {0x0F02, CELL_INT, 960, ""},
        {0x0F03, CELL_DOUBLE, 9.6, ""},
        {(150u << 2) | 3, CELL_DOUBLE, 1.5, ""},
        {(static_cast<uint32_t>(-3) << 2) | 2, CELL_TEXT, -3, "-3"},
        {0x3FF00000, CELL_DOUBLE, 1.0, ""},
        {0x3FF00001, CELL_DOUBLE, 0.01, ""},
    };
    for (const auto& c : cases) {
        XlsBook b;
        b.CreateNew(1);
        // Build a worksheet record with one RK cell and load it the way a file would.
        YExcel::Worksheet ws;
        // DIMENSIONS holds the last row and column plus one, so 1 and 1 describe the single cell
        // at 0,0.
        ws.m_dimensions.m_lastRowPlusOne = 1;
        ws.m_dimensions.m_lastColumnPlusOne = 1;
        auto& block = ws.m_cellTable.m_rowBlocks.emplace_back();
        block.m_rows.emplace_back();
        block.m_dbCell.m_offsets.push_back(0);
        CellBlock h;
        h.m_type = 0x027E;
        h.m_rk.m_value = c.rk;
        block.m_cells.push_back(h);
        YExcel::Bytes stream;
        YExcel::Workbook globals;
        // One BOUNDSHEET for the one worksheet; the loader finds the sheet through it.
        globals.m_boundSheets.resize(1);
        std::vector<YExcel::Worksheet> sheets{ws};
        YExcel::WriteStream(stream, globals, sheets);
        XlsTempDir t;
        OleFile f;
        ASSERT_TRUE(f.Create(t.File("rk.xls")));
        ASSERT_EQ(f.AddStream(u"Workbook"), OLE_SUCCESS);
        ASSERT_EQ(f.WriteStream(u"Workbook", stream.data(), static_cast<uint32_t>(stream.size())),
                  OLE_SUCCESS);
        // The container is closed before LoadFile opens the same path.
        f.Close();
        ASSERT_TRUE(b.LoadFile(t.File("rk.xls"))) << b.LastError();
        const XlsCell* cell = b.SheetAt(0)->CellAt(0, 0);
        EXPECT_EQ(cell->Kind(), c.kind) << std::hex << c.rk;
        if (c.kind == CELL_TEXT)
            EXPECT_EQ(cell->Text(), c.text);
        else
            EXPECT_DOUBLE_EQ(cell->AsDouble(), c.value) << std::hex << c.rk;
    }
}

TEST(XlsBook, DamagedFilesFailWithAMessage) {
    XlsTempDir t;
    std::string name = t.File("good.xls");
    {
        XlsBook b;
        b.CreateNew(2);
        // Rows alternate between the two sheets. With fewer than ten columns, r * 10 + c never
        // repeats, so the file holds 300 different strings.
        for (int r = 0; r < 50; ++r)
            for (int c = 0; c < 6; ++c)
                b.SheetAt(r % 2)->CellAt(r, c)->SetText("cell" + std::to_string(r * 10 + c));
        ASSERT_TRUE(b.SaveFileAs(name));
    }
    std::ifstream in(name, std::ios::binary);
    // The empty braces are a default istreambuf_iterator, which stands for the end of the stream.
    const std::vector<uint8_t> good{std::istreambuf_iterator<char>(in), {}};
    XlsBook probe;
    EXPECT_FALSE(probe.LoadFile(t.File("missing.xls")));
    // A failed load names the file in its message and leaves the book without sheets.
    EXPECT_NE(probe.LastError().find("missing.xls"), std::string::npos);
    EXPECT_EQ(probe.SheetCount(), 0u);
    // Flip bytes all over the file: every load either succeeds or fails with a message.
    std::mt19937 rng(1234);
    std::string bad = t.File("bad.xls");
    int failed = 0;
    for (int round = 0; round < 300; ++round) {
        // Each round starts from the good bytes, so damage does not add up, and a failing round
        // can be repeated from the fixed seed.
        auto bytes = good;
        int flips = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < flips; ++k)
            bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
        // Every tenth round also cuts the file to a random length, possibly zero.
        if (round % 10 == 0)
            bytes.resize(rng() % bytes.size());
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the load.
        std::ofstream(bad, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        XlsBook b;
        if (!b.LoadFile(bad)) {
            ++failed;
            EXPECT_FALSE(b.LastError().empty());
            EXPECT_EQ(b.SheetCount(), 0u);
        } else {
            // Damaged row numbers must not push the grid past the sheet's limit.
            for (size_t i = 0; i < b.SheetCount(); ++i)
                EXPECT_LE(b.SheetAt(i)->RowCount(), XlsSheet::MAX_ROWS);
            // A book that loads saves to a file that loads again, or its save fails and leaves
            // the file as it was.
            if (b.SheetCount() > 0)
                b.SheetAt(0)->CellAt(0, 0)->SetText("saved");
            if (b.SaveFile()) {
                XlsBook again;
                EXPECT_TRUE(again.LoadFile(bad)) << "round " << round << ": " << again.LastError();
            } else {
                std::ifstream back(bad, std::ios::binary);
                // The comparison sits inside EXPECT_TRUE so that a mismatch does not print both
                // files byte by byte.
                EXPECT_TRUE(std::vector<uint8_t>(std::istreambuf_iterator<char>(back), {}) == bytes)
                    << "round " << round;
            }
        }
    }
    // Without a single failed load, the checks on the message and the empty book would never have
    // run.
    EXPECT_GT(failed, 0);
}

// A container whose mini FAT run reaches over a sector of the mini stream loads (the stream's
// own blocks read), but writing the stream there would come back as other bytes after its first
// sector: the save is refused and the book on disk stays as it was.
TEST(XlsBook, SaveIntoADamagedContainerFailsAndKeepsTheBook) {
    XlsTempDir t;
    std::string name = t.File("damaged.xls");
    {
        XlsBook b;
        b.CreateNew(1);
        for (int r = 0; r < 40; ++r)
            b.SheetAt(0)->CellAt(r, 0)->SetText("row text " + std::to_string(r));
        ASSERT_TRUE(b.SaveFileAs(name)) << b.LastError();
    }
    std::vector<uint8_t> bytes;
    {
        OleFile f;
        ASSERT_TRUE(f.Open(name, OleBlockFile::READ));
        uint32_t size = 0;
        ASSERT_EQ(f.StreamSize(u"Workbook", size), OLE_SUCCESS);
        // Only a stream below this limit is kept in the mini stream, which the damage depends on;
        // forty short texts stay under it.
        ASSERT_LT(size, ole::BIG_STREAM_LIMIT);
        std::vector<int32_t> root;
        // Entry 0 is the root, and its chain lists the sectors that make up the mini stream.
        ASSERT_TRUE(f.CollectChain(f.Entry(0).start, root));
        ASSERT_EQ(f.Header().miniFatSectorCount, 1u);
        // The damage works only if the sector right after the single mini FAT sector belongs to
        // the mini stream. If the writer's layout changes, the test stops here and does not pass
        // for the wrong reason.
        ASSERT_NE(std::find(root.begin(), root.end(), f.Header().firstMiniFatSector + 1), root.end());
        std::ifstream in(name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Offset 64 of the compound file header is the low byte of the mini FAT sector count, known to
    // be 1 from the check above.
    bytes[64] = 2; // two mini FAT sectors: the second is the mini stream's
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    XlsBook b;
    ASSERT_TRUE(b.LoadFile(name)) << b.LastError();
    b.SheetAt(0)->CellAt(0, 0)->SetText("changed");
    EXPECT_FALSE(b.SaveFile());
    EXPECT_NE(b.LastError().find("Workbook"), std::string::npos);
    std::ifstream back(name, std::ios::binary);
    // The refused save must leave each byte on disk alone, including the damaged count.
    EXPECT_TRUE(std::vector<uint8_t>(std::istreambuf_iterator<char>(back), {}) == bytes);
    XlsBook again;
    ASSERT_TRUE(again.LoadFile(name)) << again.LastError();
    std::string text;
    ASSERT_TRUE(again.SheetAt(0)->CellAt(39, 0)->CopyText(text));
    EXPECT_EQ(text, "row text 39");
}

namespace {
// A workbook file made directly from records, for shapes our own writer never produces.
struct Shape {
    const char* what;
    // Alters a valid one-cell workbook before it is written; a shape changes only what it is
    // about.
    std::function<void(YExcel::Workbook&, std::vector<YExcel::Worksheet>&)> edit;
    bool loads;
    // Runs only when the file is expected to load, so it is null for the shapes that must be
    // refused.
    std::function<void(XlsBook&)> check;
};

// DIMENSIONS stays at one row and one column whatever the arguments are, so a cell at 20,5 lies
// outside it.
YExcel::Worksheet OneCellSheet(uint16_t row, uint16_t col, uint32_t rk) {
    YExcel::Worksheet ws;
    ws.m_dimensions.m_lastRowPlusOne = 1;
    ws.m_dimensions.m_lastColumnPlusOne = 1;
    auto& block = ws.m_cellTable.m_rowBlocks.emplace_back();
    block.m_rows.emplace_back().m_rowIndex = row;
    block.m_dbCell.m_offsets.push_back(0);
    CellBlock h;
    h.m_type = 0x027E;
    h.m_rk.m_row = row;
    h.m_rk.m_column = col;
    h.m_rk.m_value = rk;
    block.m_cells.push_back(h);
    return ws;
}

// Returns void because the ASSERT macros return from the function they stand in. A failure here is
// recorded but does not stop the calling test.
void WriteShape(const std::string& path, YExcel::Workbook& g, std::vector<YExcel::Worksheet>& sheets,
                const char16_t* stream = u"Workbook") {
    YExcel::Bytes bytes;
    YExcel::WriteStream(bytes, g, sheets);
    OleFile f;
    ASSERT_TRUE(f.Create(path));
    ASSERT_EQ(f.AddStream(stream), OLE_SUCCESS);
    ASSERT_EQ(f.WriteStream(stream, bytes.data(), static_cast<uint32_t>(bytes.size())), OLE_SUCCESS);
}
} // namespace

TEST(XlsBook, UnusualStructures) {
    const Shape shapes[] = {
        {"label beyond the shared strings",
         [](auto&, auto& s) {
             auto& h = s[0].m_cellTable.m_rowBlocks[0].m_cells[0];
             h.m_type = 0x00FD;
             // The workbook has no shared strings, so any index is out of range. The cell is left
             // empty and the load still succeeds.
             h.m_labelSst.m_sstIndex = 7;
         },
         true, [](XlsBook& b) { EXPECT_EQ(b.SheetAt(0)->CellAt(0, 0)->Kind(), CELL_EMPTY); }},
        {"DIMENSIONS far beyond the cells",
         [](auto&, auto& s) {
             // The full range would be 65536 x 256, or 16777216 cells. The grid must follow the
             // cells found, at most one here, and not the claimed size.
             s[0].m_dimensions.m_lastRowPlusOne = 65536;
             s[0].m_dimensions.m_lastColumnPlusOne = 256;
         },
         true, [](XlsBook& b) { EXPECT_LE(b.SheetAt(0)->RowCount() * b.SheetAt(0)->ColumnCount(), 1u); }},
        {"a cell outside DIMENSIONS", [](auto&, auto& s) { s[0] = OneCellSheet(20, 5, (9u << 2) | 2); }, true,
         [](XlsBook& b) {
             // The grid grows past DIMENSIONS to take in the cell: row 20 makes 21 rows.
             EXPECT_EQ(b.SheetAt(0)->RowCount(), 21u);
             EXPECT_EQ(b.SheetAt(0)->CellAt(20, 5)->AsInt(), 9);
         }},
        {"a cell in the far corner", [](auto&, auto& s) { s[0] = OneCellSheet(65535, 255, 6); }, false,
         nullptr},
        {"a BIFF5 workbook", [](auto& g, auto&) { g.m_bof.m_version = 0x0500; }, false, nullptr},
        {"a chart sheet's BOUNDSHEET before the worksheet",
         [](auto& g, auto&) {
             // There are now two BOUNDSHEETs but one worksheet. The loader has to skip the entry
             // by its type, or the data would appear under the name "Chart1".
             YExcel::Workbook::BoundSheet chart;
             chart.m_sheetType = 2;
             chart.m_name.SetNarrow("Chart1");
             g.m_boundSheets.insert(g.m_boundSheets.begin(), chart);
         },
         true,
         [](XlsBook& b) {
             ASSERT_EQ(b.SheetCount(), 1u);
             EXPECT_STREQ(b.SheetName(0), "Data");
         }},
        {"a row block without its DBCELL",
         [](auto&, auto& s) {
             // Written without DBCELL: the block ends at the worksheet's EOF.
             s[0].m_cellTable.m_rowBlocks[0].m_dbCell.m_code = 0x0000;
         },
         true, [](XlsBook& b) { EXPECT_EQ(b.SheetAt(0)->CellAt(0, 0)->AsInt(), 3); }},
    };
    XlsTempDir t;
    for (const auto& shape : shapes) {
        // Built anew for each shape, so one edit does not carry over to the next; the file is
        // overwritten each time.
        YExcel::Workbook g;
        g.m_boundSheets.resize(1);
        g.m_boundSheets[0].m_name.SetNarrow("Data");
        std::vector<YExcel::Worksheet> sheets{OneCellSheet(0, 0, (3u << 2) | 2)};
        shape.edit(g, sheets);
        std::string path = t.File("shape.xls");
        WriteShape(path, g, sheets);
        XlsBook b;
        EXPECT_EQ(b.LoadFile(path), shape.loads) << shape.what << ": " << b.LastError();
        if (shape.loads && shape.check) {
            shape.check(b);
        }
        if (!shape.loads) {
            EXPECT_FALSE(b.LastError().empty()) << shape.what;
        }
    }
    // A compound file without a "Workbook" stream.
    YExcel::Workbook g;
    std::vector<YExcel::Worksheet> sheets;
    // The same bytes under another stream name: the message must name the stream that was looked
    // for.
    WriteShape(t.File("other.xls"), g, sheets, u"Book");
    XlsBook b;
    EXPECT_FALSE(b.LoadFile(t.File("other.xls")));
    EXPECT_NE(b.LastError().find("Workbook"), std::string::npos);
}

TEST(XlsBook, LoadsFromBytesAsFromDiskAndStaysReadOnly) {
    XlsTempDir t;
    const std::string name = t.File("book.xls");
    {
        XlsBook b;
        b.CreateNew(1);
        b.SheetAt(0)->CellAt(1, 2)->SetText("Healing Draught");
        b.SheetAt(0)->CellAt(3, 0)->SetDouble(0.1);
        ASSERT_TRUE(b.SaveFileAs(name)) << b.LastError();
    }
    std::ifstream in(name, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    XlsBook b;
    // The name is only a label here, and turns up in LastError when the load fails.
    ASSERT_TRUE(b.LoadBytes("book.xls", bytes.data(), bytes.size())) << b.LastError();
    // The workbook holds its own copy: the caller's bytes may go.
    std::fill(bytes.begin(), bytes.end(), 0);
    ASSERT_EQ(b.SheetCount(), 1u);
    EXPECT_EQ(b.SheetAt(0)->CellAt(1, 2)->Text(), "Healing Draught");
    EXPECT_EQ(b.SheetAt(0)->CellAt(3, 0)->AsDouble(), 0.1);
    // A book loaded from memory has no file behind it, so saving in place is refused.
    EXPECT_FALSE(b.SaveFile());

    XlsBook cut;
    // 300 bytes are fewer than the 512-byte header of a compound file.
    EXPECT_FALSE(cut.LoadBytes("cut.xls", bytes.data(), 300));
    EXPECT_NE(cut.LastError().find("cut.xls"), std::string::npos);
}

TEST(XlsBook, LoadsEachCellRecordKindAsItsCell) {
    YExcel::Workbook g;
    g.m_boundSheets.resize(1);
    YExcel::RichString narrow, wide;
    narrow.m_flags = 0;
    narrow.m_narrow = "Ash Staff";
    wide.m_flags = 1;
    wide.m_wide = u"\xAC00\xAC01";
    // The order fixes the indices that the labels in row 2 use: 0 is the 8-bit string, 1 the
    // UTF-16 one.
    g.m_sst.m_strings = {narrow, wide};
    g.m_sst.m_uniqueCount = g.m_sst.m_totalCount = 2;

    YExcel::Worksheet ws;
    ws.m_dimensions.m_lastRowPlusOne = 3;
    ws.m_dimensions.m_lastColumnPlusOne = 8;
    auto& block = ws.m_cellTable.m_rowBlocks.emplace_back();
    for (uint16_t r = 0; r < 3; ++r) {
        // Each row needs its ROW record and one entry in the DBCELL.
        block.m_rows.emplace_back().m_rowIndex = r;
        block.m_dbCell.m_offsets.push_back(0);
    }
    // Appends one record. m_type says which member of the block counts, so fill sets only that
    // one; a row or column it leaves out stays 0.
    auto add = [&](uint16_t type, const std::function<void(CellBlock&)>& fill) {
        CellBlock& h = block.m_cells.emplace_back();
        h.m_type = type;
        fill(h);
    };
    // Row 0: a MULRK over columns 1 to 4 with every RK form, then a NUMBER.
    add(0x00BD, [](CellBlock& h) {
        // Columns 1 to 4 need exactly four entries. They decode to 42, 150 / 100 = 1.5, -3, and
        // 2.5 from the top bits of a double.
        h.m_mulRk.m_firstColumn = 1;
        h.m_mulRk.m_lastColumn = 4;
        for (uint32_t v :
             {(42u << 2) | 2, (150u << 2) | 3, (static_cast<uint32_t>(-3) << 2) | 2, 0x40040000u})
            h.m_mulRk.m_entries.push_back({15, v});
    });
    add(0x0203, [](CellBlock& h) {
        h.m_number.m_column = 5;
        h.m_number.m_value = 0.1;
    });
    // Row 1: Booleans, an error, a blank, blanks, a formula: only the Booleans become cells.
    const uint8_t boolErrs[][2] = {{1, 0}, {0, 0}, {0x07, 1}}; // TRUE, FALSE, an error code
    for (uint16_t c = 0; c < 3; ++c)
        add(0x0205, [&](CellBlock& h) {
            h.m_boolErr.m_row = 1;
            h.m_boolErr.m_column = c;
            h.m_boolErr.m_value = boolErrs[c][0];
            h.m_boolErr.m_isError = boolErrs[c][1];
        });
    add(0x0201, [](CellBlock& h) {
        h.m_blank.m_row = 1;
        h.m_blank.m_column = 3;
    });
    add(0x00BE, [](CellBlock& h) {
        h.m_mulBlank.m_row = 1;
        h.m_mulBlank.m_firstColumn = 4;
        h.m_mulBlank.m_lastColumn = 5;
        h.m_mulBlank.m_xfIndices = {15, 15};
    });
    // A formula record is read past: no cell is made from it, not even from a stored result.
    add(0x0006, [](CellBlock& h) {
        h.m_formula->m_row = 1;
        h.m_formula->m_column = 6;
        h.m_formula->m_formula = {3, 0, 0x1E, 7, 0};
    });
    // Row 2: a label of each string form.
    add(0x00FD, [](CellBlock& h) {
        h.m_labelSst.m_row = 2;
        h.m_labelSst.m_sstIndex = 1;
    });
    add(0x00FD, [](CellBlock& h) {
        h.m_labelSst.m_row = 2;
        // Column 7 is the last one used and gives the sheet its eight columns.
        h.m_labelSst.m_column = 7;
        h.m_labelSst.m_sstIndex = 0;
    });
    std::vector<YExcel::Worksheet> sheets{ws};
    XlsTempDir t;
    WriteShape(t.File("kinds.xls"), g, sheets);
    XlsBook b;
    ASSERT_TRUE(b.LoadFile(t.File("kinds.xls"))) << b.LastError();
    XlsSheet* s = b.SheetAt(0);
    ASSERT_EQ(s->RowCount(), 3u);
    ASSERT_EQ(s->ColumnCount(), 8u);
    struct Expect {
        size_t row, column;
        int kind;
        double value;
        std::string text;
        std::u16string wide;
    } expected[] = {
        {0, 0, CELL_EMPTY, 0, "", u""},         {0, 1, CELL_INT, 42, "", u""},
        {0, 2, CELL_DOUBLE, 1.5, "", u""},      {0, 3, CELL_TEXT, 0, "-3", u""},
        {0, 4, CELL_DOUBLE, 2.5, "", u""},      {0, 5, CELL_DOUBLE, 0.1, "", u""},
        {1, 0, CELL_INT, 1, "", u""},           {1, 1, CELL_INT, 0, "", u""},
        {1, 2, CELL_EMPTY, 0, "", u""},         {1, 3, CELL_EMPTY, 0, "", u""},
        {1, 4, CELL_EMPTY, 0, "", u""},         {1, 5, CELL_EMPTY, 0, "", u""},
        {1, 6, CELL_EMPTY, 0, "", u""},         {2, 0, CELL_WTEXT, 0, "", u"\xAC00\xAC01"},
        {2, 7, CELL_TEXT, 0, "Ash Staff", u""},
    };
    for (const auto& e : expected) {
        const XlsCell* c = s->CellAt(e.row, e.column);
        ASSERT_EQ(c->Kind(), e.kind) << e.row << "," << e.column;
        // AsDouble does not parse text: the cell holding "-3" gives 0 here, although AsInt would
        // read the number from such text.
        EXPECT_EQ(c->AsDouble(), e.value) << e.row << "," << e.column;
        EXPECT_EQ(c->Text(), e.text) << e.row << "," << e.column;
        EXPECT_EQ(c->WideText(), e.wide) << e.row << "," << e.column;
    }
}
