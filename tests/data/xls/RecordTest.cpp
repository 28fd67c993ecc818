/*
 * Checks the byte-level reading and writing of spreadsheet records, from a bare record up to a
 * whole stream. Test input is built by hand from Rec, which makes one record, and Cat, which joins
 * them. Most round trips read those bytes, compare the decoded fields and then expect Write to
 * give the same bytes back. WriteOf ties three results together for a record: the bytes produced,
 * the count Write returns and what RecordSize reports. Many streams end in an extra record that
 * must stay unread, so a reader that runs too far shows up in the returned length.
 */
#include "data/xls/YExcel.h"

#include <gtest/gtest.h>

#include <functional>

using namespace YExcel;
using CellBlock = Worksheet::CellTable::RowBlock::CellBlock;
using RowBlock = Worksheet::CellTable::RowBlock;

namespace {
// Builds a header of two little-endian 16-bit words, code then payload size, followed by the
// payload. Rec(0x0293, two bytes) starts 93 02 02 00. The size is cut to 16 bits and nothing is
// split, so a payload above the record limit needs its CONTINUE records joined by hand with Cat.
Bytes Rec(uint16_t code, const Bytes& data) {
    Bytes b{static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(data.size()),
            static_cast<uint8_t>(data.size() >> 8)};
    b.insert(b.end(), data.begin(), data.end());
    return b;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
// Reads the low byte first, as Rec writes it. There is no bounds check, so off + 1 must lie inside
// the buffer.
uint16_t Le16(const Bytes& b, size_t off) { return static_cast<uint16_t>(b[off] | (b[off + 1] << 8)); }

// Write appends to its buffer, so starting from an empty one lets the returned count and
// RecordSize both be compared with out.size(). The checks are EXPECTs, so the bytes reach the
// caller even after a mismatch.
template <class R> Bytes WriteOf(R& r) {
    Bytes out;
    size_t n = r.Write(out);
    EXPECT_EQ(n, out.size());
    EXPECT_EQ(r.RecordSize(), out.size());
    return out;
}
} // namespace

TEST(Record, SplitsIntoContinueRecordsAndSizesMatch) {
    // A piece carries at most 8224 payload bytes behind its own 4-byte header. For 8225 that is 4
    // + 8224 + 4 + 1 = 8233. For 20000 the pieces are 8224, 8224 and 3552, so three headers make
    // 20012. An empty record still has its header.
    struct Case {
        uint32_t dataSize;
        size_t expected;
    } cases[] = {{0, 4}, {8224, 8228}, {8225, 8233}, {20000, 20012}};
    for (const auto& c : cases) {
        Record r;
        r.m_code = 0x1234;
        r.m_data.assign(c.dataSize, 0xAB);
        // The size is a field of its own beside the vector, so both have to be set together.
        r.m_dataSize = c.dataSize;
        Bytes out;
        EXPECT_EQ(r.Write(out), c.expected) << c.dataSize;
        EXPECT_EQ(r.RecordSize(), c.expected) << c.dataSize;
        if (c.dataSize == 8225) {
            // The first size word holds the first piece's length, not the total. The next header
            // starts at 4 + 8224 = 8228, with its size word at 8230 counting the one byte left
            // over.
            EXPECT_EQ(Le16(out, 2), 8224);
            EXPECT_EQ(Le16(out, 8228), CODE_CONTINUE);
            EXPECT_EQ(Le16(out, 8230), 1);
        }
        // Reading it back joins the pieces.
        Record back;
        EXPECT_EQ(back.Read(out.data(), out.size()), c.expected);
        EXPECT_EQ(back.m_data, r.m_data);
    }
}

TEST(Record, ContinueOffsetsSurviveReadAndWrite) {
    Bytes a(30, 1), b(100, 2), c(50, 3);
    // The differing fill values show the pieces being joined in order, and the final 0x000A record
    // gives Read something it must not absorb.
    Bytes stream = Cat({Rec(0x00FC, a), Rec(CODE_CONTINUE, b), Rec(CODE_CONTINUE, c), Rec(0x000A, {})});
    Record r;
    ASSERT_EQ(r.Read(stream.data(), stream.size()), 30u + 150 + 12);
    EXPECT_EQ(r.m_dataSize, 180u);
    // The indices are offsets into the joined payload without headers: the second piece starts at
    // 30 and the third at 30 + 100 = 130. Write cuts at these places again, although 180 bytes
    // would fit in one record.
    EXPECT_EQ(r.m_continueIndices, (std::vector<uint32_t>{30, 130}));
    Bytes out;
    r.Write(out);
    EXPECT_EQ(out, Bytes(stream.begin(), stream.end() - 4));
    // Offsets that no longer fit the data are dropped in favour of plain splitting.
    r.m_data.resize(10);
    r.m_dataSize = 10;
    out.clear();
    // The remembered offsets 30 and 130 lie beyond ten bytes, so one plain record of 4 + 10
    // remains. The buffer was cleared first because Write appends.
    EXPECT_EQ(r.Write(out), 14u);
    EXPECT_EQ(r.RecordSize(), 14u);
}

TEST(Record, RefusesRecordsThatRunPastTheStream) {
    Bytes stream = Rec(0x0031, Bytes(20, 0));
    Record r;
    // One payload byte is missing here, and in the next call not even the header is whole. Both
    // give 0, which means nothing was read.
    EXPECT_EQ(r.Read(stream.data(), stream.size() - 1), 0u);
    EXPECT_EQ(r.Read(stream.data(), 3), 0u);
    Bytes cont = Cat({Rec(0x0031, Bytes(4, 0)), Rec(CODE_CONTINUE, Bytes(10, 0))});
    // The first record is complete, but its CONTINUE has a whole header and a body two bytes
    // short. That fails the entire read instead of returning the first piece alone.
    EXPECT_EQ(r.Read(cont.data(), cont.size() - 2), 0u);
    // A CONTINUE header cut by the end of the stream is no continuation.
    EXPECT_EQ(r.Read(cont.data(), 8 + 2), 8u);
}

TEST(Strings, NameAndRichStringForms) {
    NameString n;
    // A NameString is a 16-bit count followed directly by its characters, with no flag byte: 200
    // is C8 00, and the total is 2 + 200.
    Bytes in{200, 0};
    in.insert(in.end(), 200, 'x');
    EXPECT_EQ(n.Read(in.data(), in.size()), 202u);
    EXPECT_EQ(n.Length(), 200u);
    Bytes out;
    EXPECT_EQ(n.Write(out), 202u);
    EXPECT_EQ(out, in);
    // The count still promises 200 characters while only 100 bytes are offered, so the read is
    // refused.
    EXPECT_EQ(n.Read(in.data(), 100), 0u);

    RichString r;
    // A RichString starts with a 16-bit count and a flag byte, and those three bytes are present
    // even when there are no characters.
    Bytes empty{0, 0, 0};
    EXPECT_EQ(r.Read(empty.data(), 3), 3u);
    out.clear();
    EXPECT_EQ(r.Write(out), 3u);
    // Two runs after three 8-bit characters: read past, never written.
    Bytes runs{3, 0, 0x08, 2, 0, 'a', 'b', 'c', 1, 1, 1, 1, 2, 2, 2, 2};
    // Flag 0x08 announces a 16-bit run count after the flag byte, and each run takes four bytes
    // behind the characters: 3 + 2 + 3 + 2 * 4 = 16.
    EXPECT_EQ(r.Read(runs.data(), runs.size()), runs.size());
    EXPECT_EQ(r.m_narrow, "abc");
    out.clear();
    EXPECT_EQ(r.Write(out), 6u);
    // Dropping the runs also clears flag 0x08 and leaves out the run count. If the flag stayed, a
    // reader would take 'a' and 'b' for that count.
    EXPECT_EQ(out, (Bytes{3, 0, 0, 'a', 'b', 'c'}));
    // The characters are all there, but the last run lacks a byte. Runs are discarded, yet they
    // must be present in full.
    EXPECT_EQ(r.Read(runs.data(), runs.size() - 1), 0u);
    // A narrow string whose piece holds 16-bit characters keeps narrow storage.
    RichString mixed;
    mixed.m_flags = 0;
    Bytes piece{1, 'H', 0, 'i', 0};
    // The piece opens with its own flag byte, where 1 means 16-bit characters, so two characters
    // take 1 + 2 * 2 = 5 bytes. The third argument is the number of characters still wanted.
    EXPECT_EQ(mixed.ContinueRead(piece.data(), piece.size(), 2), 5u);
    EXPECT_EQ(mixed.m_narrow, "Hi");
    EXPECT_FALSE(mixed.IsWide());
}

TEST(GlobalsRecords, DefaultEncodings) {
    Workbook::Font font;
    Bytes out = WriteOf(font);
    EXPECT_EQ(Le16(out, 0), 0x0031);
    EXPECT_EQ(Le16(out, 2), 26);
    // The font name begins at payload offset 14 with an 8-bit count, then a flag byte, then the
    // characters. Five 16-bit characters give the payload size 16 + 10 = 26.
    EXPECT_EQ(out[4 + 14], 5);
    EXPECT_EQ(out[4 + 15], 1);
    EXPECT_EQ(out[4 + 16], 'A');
    EXPECT_EQ(out[4 + 17], 0);

    Workbook::BoundSheet bs;
    out = WriteOf(bs);
    EXPECT_EQ(Le16(out, 2), 14);
    // Offset 10 skips the 4-byte header and six fixed bytes. The sheet name has an 8-bit count and
    // a flag byte, so the payload is 6 + 2 + 6 = 14.
    EXPECT_EQ(Bytes(out.begin() + 10, out.end()), (Bytes{6, 0, 'S', 'h', 'e', 'e', 't', '1'}));

    Workbook::Style style;
    out = WriteOf(style);
    EXPECT_EQ(out, (Bytes{0x93, 0x02, 4, 0, 0x00, 0x80, 0x00, 0xFF}));

    // A user style's name with runs is written back without them.
    Bytes userStyle = Rec(0x0293, {0x10, 0x00, 2, 0, 0x08, 1, 0, 'N', 'm', 9, 9, 9, 9});
    Workbook::Style s2;
    ASSERT_EQ(s2.Read(userStyle.data(), userStyle.size()), userStyle.size());
    EXPECT_EQ(s2.m_name.m_narrow, "Nm");
    out = WriteOf(s2);
    // The input payload is 13 bytes. Losing the run count (2) and the single run (4) leaves 7, and
    // the flag byte goes from 0x08 to 0.
    EXPECT_EQ(out, Rec(0x0293, {0x10, 0x00, 2, 0, 0, 'N', 'm'}));

    Worksheet::Index index;
    out = WriteOf(index);
    EXPECT_EQ(out, Rec(0x020B, Bytes(20, 0)));
    Worksheet::Window2 w2;
    out = WriteOf(w2);
    // Only the first eight payload bytes are compared here; the length of the rest is covered by
    // WriteOf.
    EXPECT_EQ(Bytes(out.begin() + 4, out.begin() + 12), (Bytes{0xB6, 0x06, 0, 0, 0, 0, 0x40, 0}));
}

// A cut inside a string costs one extra byte, because the next piece must repeat the
// character-width flag. A cut between strings costs nothing. Each case therefore totals 8 bytes
// for the table's counts, 3 per string header, the characters and one per inner cut.
TEST(SharedStrings, PlansContinueBoundaries) {
    struct Case {
        const char* what;
        // In "moves whole" the first string ends at 8 + 3 + 8205 = 8216, and the second, which
        // fits in one piece, is not split. In "after a long string" the 9000 characters exceed a
        // piece, so that string starts right where the previous one ended, at 20013. In "16-bit
        // 10000" the first piece has room for 8213 bytes, so 4106 whole characters end it at 8223
        // and one byte stays unused.
        std::vector<std::pair<size_t, bool>> strings; // length, wide
        std::vector<uint32_t> cuts;
        uint32_t dataSize;
    } cases[] = {
        {"empty", {}, {}, 8},
        {"fits", {{8213, false}}, {}, 8224},
        {"moves whole", {{8205, false}, {100, false}}, {8216}, 8319},
        {"8-bit 20000", {{20000, false}}, {8224, 16448}, 20013},
        {"16-bit 10000", {{10000, true}}, {8223, 16446}, 20013},
        {"16-bit 15000", {{15000, true}}, {8223, 16446, 24669}, 30014},
        {"8-bit fills a piece exactly", {{8205, false}, {8221, false}}, {8216}, 8216 + 8224},
        {"after a long string", {{20000, false}, {9000, false}}, {8224, 16448, 24672}, 20013 + 9003 + 1},
    };
    for (const auto& c : cases) {
        Workbook::SharedStringTable sst;
        for (auto [len, wide] : c.strings) {
            RichString s;
            // Bit 0 of the flags tells which of the two character stores is in use, so the flag
            // and the filled member have to agree.
            s.m_flags = wide ? 1 : 0;
            if (wide)
                s.m_wide.assign(len, u'\xAC00');
            else
                s.m_narrow.assign(len, 'q');
            sst.m_strings.push_back(s);
        }
        // The table's count is a separate field and has to match the strings pushed above.
        sst.m_uniqueCount = static_cast<uint32_t>(c.strings.size());
        // DataSize also works out the cuts. It is the first call on the filled table, so
        // m_continueIndices is compared only after it.
        EXPECT_EQ(sst.DataSize(), c.dataSize) << c.what;
        EXPECT_EQ(sst.m_continueIndices, c.cuts) << c.what;
        Bytes out = WriteOf(sst);
        // Each piece is within the limit, and pieces inside a 16-bit string start with 0x01.
        Workbook::SharedStringTable back;
        // Reading its own output shows that the flag bytes inserted at inner cuts are taken out
        // again and do not end up as characters.
        ASSERT_EQ(back.Read(out.data(), out.size()), out.size()) << c.what;
        ASSERT_EQ(back.m_strings.size(), c.strings.size()) << c.what;
        for (size_t i = 0; i < c.strings.size(); ++i) {
            EXPECT_EQ(back.m_strings[i].Length(), c.strings[i].first) << c.what;
            EXPECT_EQ(back.m_strings[i].IsWide(), c.strings[i].second) << c.what;
            if (c.strings[i].second)
                EXPECT_EQ(back.m_strings[i].m_wide, sst.m_strings[i].m_wide) << c.what;
            else
                EXPECT_EQ(back.m_strings[i].m_narrow, sst.m_strings[i].m_narrow) << c.what;
        }
    }
}

TEST(SharedStrings, ReadsBoundariesPlacedByAnotherWriter) {
    // "abcdef" cut after "ab" with a 16-bit continuation, then "xy" in a fresh piece.
    Bytes head = Rec(0x00FC, {3, 0, 0, 0, 2, 0, 0, 0, 6, 0, 0, 'a', 'b'});
    // The cut falls inside a string, so this piece opens with a flag byte: 1 switches the
    // remaining four characters to two bytes each.
    Bytes c1 = Rec(CODE_CONTINUE, {1, 'c', 0, 'd', 0, 'e', 0, 'f', 0});
    // Here the previous string is already complete, so the piece begins with an ordinary string
    // header: count 2, flags 0. Taking the 2 for a width flag would shift everything after it.
    Bytes c2 = Rec(CODE_CONTINUE, {2, 0, 0, 'x', 'y'});
    Bytes eof = Rec(0x000A, {});
    Bytes stream = Cat({head, c1, c2, eof});
    Workbook::SharedStringTable sst;
    ASSERT_EQ(sst.Read(stream.data(), stream.size()), stream.size() - 4);
    ASSERT_EQ(sst.m_strings.size(), 2u);
    // The first piece decides the storage: the 16-bit characters of the continuation are narrowed
    // into m_narrow.
    EXPECT_EQ(sst.m_strings[0].m_narrow, "abcdef");
    EXPECT_EQ(sst.m_strings[1].m_narrow, "xy");
    // A string whose characters run past the table fails the record.
    Bytes cut = Rec(0x00FC, {1, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 'a', 'b'});
    // The string claims nine characters, two are present and no CONTINUE follows.
    EXPECT_EQ(sst.Read(cut.data(), cut.size()), 0u);
}

TEST(CellRecords, Encodings) {
    CellBlock::Blank blank;
    blank.m_row = 3;
    blank.m_column = 2;
    blank.m_xfIndex = 15;
    // After the header come row, column and XF index, each a little-endian word. The other cell
    // records share this six-byte start or at least its row and column.
    EXPECT_EQ(WriteOf(blank), (Bytes{0x01, 0x02, 0x06, 0x00, 0x03, 0x00, 0x02, 0x00, 0x0F, 0x00}));

    CellBlock::BoolErr err;
    err.m_value = 7;
    err.m_isError = 1;
    Bytes out = WriteOf(err);
    // Value and error flag follow the 4-byte header and the six common bytes, at offsets 10 and
    // 11.
    EXPECT_EQ(out[10], 7);
    EXPECT_EQ(out[11], 1);

    CellBlock::MulRK mulrk;
    mulrk.m_firstColumn = 1;
    mulrk.m_lastColumn = 3;
    mulrk.m_entries.resize(3);
    // Row and first column take 4 bytes, each entry 6 (XF index and value) and the last column 2:
    // 4 + 3 * 6 + 2 = 24. MULBLANK entries hold only the XF index, so ten of them give 4 + 20 + 2
    // = 26.
    EXPECT_EQ(mulrk.DataSize(), 24u);
    CellBlock::MulBlank mulblank;
    mulblank.m_lastColumn = 9;
    mulblank.m_xfIndices.resize(10);
    EXPECT_EQ(mulblank.DataSize(), 26u);

    CellBlock::Number number;
    number.m_value = 1.5;
    out = WriteOf(number);
    EXPECT_EQ(Bytes(out.begin() + 10, out.end()), (Bytes{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));

    // A MULRK whose column range does not match its entries is refused.
    Bytes bad = Rec(0x00BD, {0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 9, 0});
    CellBlock::MulRK m2;
    // The payload has room for one entry, while columns 1 to 9 call for nine.
    EXPECT_EQ(m2.Read(bad.data(), bad.size()), 0u);
}

TEST(CellRecords, FormulaKeepsItsCompanions) {
    Bytes formula =
        Rec(0x0006, {1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 5, 0, 0x1E, 1, 0});
    Bytes shr = Rec(0x00BC, {1, 0, 4, 0, 2, 2, 0, 3, 3, 0, 0x1E, 1, 0});
    Bytes str = Rec(0x0207, {2, 0, 0, 'o', 'k'});
    Bytes stream = Cat({formula, shr, str, Rec(0x000A, {})});
    CellBlock holder;
    // One cell read takes in the shared formula and the string result that follow the formula. The
    // 0x000A record behind them stays unread.
    ASSERT_EQ(holder.Read(stream.data(), stream.size()), formula.size() + shr.size() + str.size());
    EXPECT_EQ(holder.m_formula->m_companionCode, 0x00BC);
    Bytes out;
    size_t written = holder.Write(out);
    EXPECT_EQ(written, out.size());
    // The companions must come back in this order, behind the formula they belong to.
    EXPECT_EQ(out, Cat({formula, shr, str}));
    EXPECT_EQ(holder.RecordSize(), out.size());

    CellBlock::Formula lone;
    // Without companions or formula bytes only the header and 18 fixed bytes remain.
    EXPECT_EQ(WriteOf(lone).size(), 22u);

    Bytes unknown = Rec(0x0202, Bytes(6, 0));
    CellBlock h2;
    EXPECT_EQ(h2.Read(unknown.data(), unknown.size()), 0u);
    // The type is set even when the read is refused, so a caller can still see which record
    // stopped it.
    EXPECT_EQ(h2.m_type, 0x0202);
}

TEST(WorksheetRecords, IndexAndDbCell) {
    Bytes idx = Rec(0x020B, {0, 0, 0, 0, 5, 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x12, 0, 0});
    Worksheet::Index index;
    ASSERT_EQ(index.Read(idx.data(), idx.size()), idx.size());
    // The number of positions follows from the row range, at 32 rows to a block: rows 5 to 40 need
    // two. The payload supplies just one, and the other stays zero.
    EXPECT_EQ(index.m_positions, (std::vector<uint32_t>{0x1234, 0}));
    // A row range that would ask for millions of positions is held to the format's limit.
    Bytes huge = Rec(0x020B, {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    ASSERT_EQ(index.Read(huge.data(), huge.size()), huge.size());
    // The limit is 65536 rows / 32 rows per block = 2048 positions, however large the stated last
    // row is.
    EXPECT_LE(index.m_positions.size(), 2048u);

    RowBlock::DBCell db;
    db.m_offsets = {1, 2, 3};
    // The header, a 4-byte back offset and three 2-byte cell offsets: 4 + 4 + 6.
    EXPECT_EQ(WriteOf(db).size(), 14u);
}

TEST(Streams, WalksSubstreamsAndSkipsUnknownRecords) {
    // Makes a 20-byte BOF record whose second payload word is the substream type: 5 for globals,
    // 0x10 for a worksheet, 0x20 for a chart.
    auto bof = [](uint16_t type) {
        return Rec(0x0809, {0, 6, static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8), 0, 0, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 0});
    };
    Bytes eof = Rec(0x000A, {});
    Bytes codepage = Rec(0x0042, {0xB5, 0x04});
    Bytes globals = Cat({bof(5), codepage, Rec(0x003C, {1, 2}), eof});
    Bytes sheet = Cat({bof(0x10), Rec(0x007D, Bytes(12, 0)), eof});
    Bytes chart = Cat({bof(0x20), eof});
    // A chart ends the walk without an error: its 20-byte BOF is counted, and the sheet behind it
    // is not reached. In "cut short" the sheet's closing record lacks two bytes, so the sheet is
    // kept in the list, but its bytes are not counted and ok is false. A stream that does not
    // begin with a BOF reads nothing and still reports ok.
    struct Case {
        const char* what;
        Bytes stream;
        size_t sheets;
        size_t walked;
        bool ok;
    } cases[] = {
        {"two sheets", Cat({globals, sheet, sheet}), 2, globals.size() + 2 * sheet.size(), true},
        {"no BOF", Cat({eof, globals}), 0, 0, true},
        {"chart between", Cat({globals, sheet, chart, sheet}), 1, globals.size() + sheet.size() + 20, true},
        {"cut short", Cat({globals, Bytes(sheet.begin(), sheet.end() - 2)}), 1, globals.size(), false},
    };
    for (const auto& c : cases) {
        Workbook book;
        std::vector<Worksheet> sheets;
        // Left without a value on purpose of the call: ReadStream has to set it for every case in
        // the table.
        bool ok;
        EXPECT_EQ(ReadStream(c.stream.data(), c.stream.size(), book, sheets, ok), c.walked) << c.what;
        EXPECT_EQ(sheets.size(), c.sheets) << c.what;
        EXPECT_EQ(ok, c.ok) << c.what;
    }
}

TEST(Streams, RowBlockWithManyCells) {
    Bytes stream = Rec(0x0208, Bytes(16, 0));
    // The column is split into two bytes because it passes 255: 2499 is stored as C3 09.
    for (int i = 0; i < 2500; ++i)
        stream =
            Cat({stream, Rec(0x0201, {0, 0, static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 0, 0})});
    stream = Cat({stream, Rec(0x00D7, {0, 0, 0, 0}), Rec(0x000A, {})});
    RowBlock block;
    // The 0x00D7 record closes the row block and is counted with it; only the final 4-byte record
    // is left.
    EXPECT_EQ(block.Read(stream.data(), stream.size()), stream.size() - 4);
    ASSERT_EQ(block.m_cells.size(), 2500u);
    EXPECT_EQ(block.m_cells[2499].Column(), 2499);
}

TEST(Streams, CellTableReservesOnceForItsRowBlocks) {
    // Rows that resume after other records enter the cell table again; each entry must cost
    // no more than the records it reads.
    Bytes segment = Cat({Rec(0x0208, Bytes(16, 0)), Rec(0x00D7, {0, 0, 0, 0})});
    Bytes stream = Cat({segment, Rec(0x0001, {})});
    Worksheet::CellTable table;
    // Record 0x0001 does not belong to a cell table, so the read stops in front of it and returns
    // the segment's length alone.
    EXPECT_EQ(table.Read(stream.data(), stream.size()), segment.size());
    EXPECT_GE(table.m_rowBlocks.capacity(), 1000u);
    // An unchanged data pointer proves that no reallocation took place. One read here and 998
    // below make 999 row blocks, which stay within the reserved 1000.
    const auto* first = table.m_rowBlocks.data();
    for (int i = 0; i < 998; ++i)
        EXPECT_EQ(table.Read(segment.data(), segment.size()), segment.size());
    EXPECT_EQ(table.m_rowBlocks.size(), 999u);
    EXPECT_EQ(table.m_rowBlocks.data(), first);
}

TEST(CellRecords, ReadFromTheirLayoutAndWriteBackUnchanged) {
    struct Case {
        const char* what;
        Bytes bytes;
        uint16_t row, column;
        std::function<void(CellBlock&)> check;
    } cases[] = {
        {"BLANK", Rec(0x0201, {3, 0, 2, 0, 0x0F, 0}), 3, 2,
         [](CellBlock& h) { EXPECT_EQ(h.m_blank.m_xfIndex, 15); }},
        {"BOOLERR true", Rec(0x0205, {1, 0, 4, 0, 0x10, 0, 1, 0}), 1, 4,
         [](CellBlock& h) {
             EXPECT_EQ(h.m_boolErr.m_xfIndex, 0x10);
             EXPECT_EQ(h.m_boolErr.m_value, 1);
             EXPECT_EQ(h.m_boolErr.m_isError, 0);
         }},
        {"BOOLERR error", Rec(0x0205, {1, 0, 5, 0, 0x10, 0, 0x07, 1}), 1, 5,
         [](CellBlock& h) {
             EXPECT_EQ(h.m_boolErr.m_value, 7);
             EXPECT_EQ(h.m_boolErr.m_isError, 1);
         }},
        {"LABELSST", Rec(0x00FD, {0x05, 0x01, 6, 0, 0x11, 0, 0x34, 0x12, 0x01, 0x80}), 0x0105, 6,
         [](CellBlock& h) {
             // The row bytes 05 01 in this case give 0x0105, so swapped bytes would be noticed.
             EXPECT_EQ(h.m_labelSst.m_xfIndex, 0x11);
             EXPECT_EQ(h.m_labelSst.m_sstIndex, 0x80011234u); // unsigned, all four bytes
         }},
        {"NUMBER", Rec(0x0203, {7, 0, 0, 0, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0xBF}), 7, 0,
         [](CellBlock& h) {
             EXPECT_EQ(h.m_number.m_value, -1.5);
             // m_bits shows the stored byte order: the last byte, 0xBF, holds the sign of -1.5.
             EXPECT_EQ(h.m_number.m_bits[7], 0xBF);
         }},
        {"RK", Rec(0x027E, {0xFF, 0xFF, 0xFF, 0, 0x0F, 0, 0x03, 0x0F, 0, 0x80}), 0xFFFF, 0xFF,
         [](CellBlock& h) { EXPECT_EQ(h.m_rk.m_value, 0x80000F03u); }},
        {"MULRK",
         Rec(0x00BD, {2, 0, 1, 0,                    // row 2, first column 1
                      0x0F, 0, 0x02, 0x0F, 0, 0,     // XF 15, 960
                      0x10, 0, 0x03, 0x0F, 0, 0,     // XF 16, 9.60
                      0x11, 0, 0x00, 0x00, 0xF0, 0x3F, // XF 17, 1.0
                      3, 0}),                         // last column 3
         2, 1,
         [](CellBlock& h) {
             const auto& m = h.m_mulRk;
             EXPECT_EQ(m.m_lastColumn, 3);
             // Inside a lambda, ASSERT leaves just the lambda. It guards the indexing below, while
             // the round trip in the loop still runs.
             ASSERT_EQ(m.m_entries.size(), 3u);
             EXPECT_EQ(m.m_entries[0].xfIndex, 15);
             // Raw values again: 0x0F02 >> 2 is 960 with the integer bit set, 0x0F03 adds the
             // divide-by-100 bit, and 0x3FF00000 is the upper half of the double 1.0.
             EXPECT_EQ(m.m_entries[0].value, 0x0F02u);
             EXPECT_EQ(m.m_entries[1].xfIndex, 16);
             EXPECT_EQ(m.m_entries[1].value, 0x0F03u);
             EXPECT_EQ(m.m_entries[2].xfIndex, 17);
             EXPECT_EQ(m.m_entries[2].value, 0x3FF00000u);
         }},
        {"MULBLANK", Rec(0x00BE, {9, 0, 4, 0, 0x0F, 0, 0x16, 0, 5, 0}), 9, 4,
         [](CellBlock& h) {
             EXPECT_EQ(h.m_mulBlank.m_lastColumn, 5);
             EXPECT_EQ(h.m_mulBlank.m_xfIndices, (std::vector<uint16_t>{15, 22}));
         }},
        {"FORMULA with ARRAY",
         Cat({Rec(0x0006, {4, 0, 1, 0, 0x0F, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0x08, 0, 0xAB, 0, 0, 0, 3, 0, 0x1E, 2, 0}),
              Rec(0x0221, {4, 0, 6, 0, 1, 2, 0x01, 0, 0xAA, 0xBB, 0xCC, 0xDD, 3, 0, 0x1E, 2, 0})}),
         4, 1,
         [](CellBlock& h) {
             auto& f = *h.m_formula;
             EXPECT_EQ(f.m_xfIndex, 15);
             EXPECT_EQ(Bytes(f.m_result, f.m_result + 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
             EXPECT_EQ(f.m_options, 0x0008);
             EXPECT_EQ(f.m_reserved, 0x00AB);
             // m_reserved takes only two bytes, so the stored formula begins with the two zero
             // bytes after AB 00, ahead of the length word 3.
             EXPECT_EQ(f.m_formula, (Bytes{0, 0, 3, 0, 0x1E, 2, 0}));
             EXPECT_EQ(f.m_companionCode, 0x0221);
             EXPECT_EQ(f.m_array.m_firstRow, 4);
             EXPECT_EQ(f.m_array.m_lastRow, 6);
             EXPECT_EQ(f.m_array.m_firstColumn, 1);
             EXPECT_EQ(f.m_array.m_lastColumn, 2);
             EXPECT_EQ(f.m_array.m_options, 1);
             // In the array record the columns are single bytes, unlike the rows, and the reserved
             // field is a full 32-bit value, low byte first.
             EXPECT_EQ(f.m_array.m_reserved, 0xDDCCBBAAu);
             EXPECT_EQ(f.m_array.m_formula, (Bytes{3, 0, 0x1E, 2, 0}));
         }},
        {"FORMULA with TABLE",
         Cat({Rec(0x0006, Bytes{2, 0, 3, 0, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
              Rec(0x0036, {2, 0, 5, 0, 3, 4, 0x04, 0, 1, 0, 2, 0, 3, 0, 4, 0})}),
         2, 3,
         [](CellBlock& h) {
             // The formula record here has just its 18 fixed bytes; the link to the table lies
             // entirely in the companion record.
             auto& t = h.m_formula->m_table;
             EXPECT_EQ(h.m_formula->m_companionCode, 0x0036);
             EXPECT_EQ(t.m_lastRow, 5);
             EXPECT_EQ(t.m_firstColumn, 3);
             EXPECT_EQ(t.m_lastColumn, 4);
             EXPECT_EQ(t.m_options, 4);
             EXPECT_EQ(t.m_rowInputRow, 1);
             EXPECT_EQ(t.m_rowInputColumn, 2);
             EXPECT_EQ(t.m_columnInputRow, 3);
             EXPECT_EQ(t.m_columnInputColumn, 4);
         }},
    };
    for (auto& c : cases) {
        Bytes stream = Cat({c.bytes, Rec(0x000A, {})});
        CellBlock h;
        ASSERT_EQ(h.Read(stream.data(), stream.size()), c.bytes.size()) << c.what;
        // With companions present, the type is still that of the first record, the formula.
        EXPECT_EQ(h.m_type, Le16(c.bytes, 0)) << c.what;
        EXPECT_EQ(h.Row(), c.row) << c.what;
        EXPECT_EQ(h.Column(), c.column) << c.what;
        c.check(h);
        Bytes out;
        EXPECT_EQ(h.Write(out), c.bytes.size()) << c.what;
        EXPECT_EQ(out, c.bytes) << c.what;
        EXPECT_EQ(h.RecordSize(), c.bytes.size()) << c.what;
    }
}

TEST(WorksheetRecords, ReadFromTheirLayoutAndWriteBackUnchanged) {
    Bytes row = Rec(0x0208, {0x21, 0, 1, 0, 9, 0, 0x2C, 0x01, 0, 0, 0, 0, 0x40, 0x01, 0x0F, 0x00});
    RowBlock::Row r;
    ASSERT_EQ(r.Read(row.data(), row.size()), 20u);
    EXPECT_EQ(r.m_rowIndex, 0x21);
    EXPECT_EQ(r.m_firstColumn, 1);
    EXPECT_EQ(r.m_lastColumnPlusOne, 9);
    EXPECT_EQ(r.m_height, 300);
    // The options are one 32-bit value: 40 01 0F 00 reads as 0x000F0140.
    EXPECT_EQ(r.m_options, 0x000F0140u);
    EXPECT_EQ(WriteOf(r), row);

    Bytes dim = Rec(0x0200, {5, 0, 0, 0, 0x00, 0x00, 0x01, 0, 2, 0, 0xFF, 0, 0, 0});
    Worksheet::Dimensions d;
    ASSERT_EQ(d.Read(dim.data(), dim.size()), 18u);
    EXPECT_EQ(d.m_firstRow, 5u);
    // Rows are 32-bit here and columns 16-bit. One past the last possible row is 0x10000, which
    // would become 0 in a 16-bit field.
    EXPECT_EQ(d.m_lastRowPlusOne, 0x10000u);
    EXPECT_EQ(d.m_firstColumn, 2);
    EXPECT_EQ(d.m_lastColumnPlusOne, 0xFF);
    EXPECT_EQ(WriteOf(d), dim);

    // Back offset, then one 16-bit cell offset per row.
    Bytes db = Rec(0x00D7, {0x10, 0x02, 0, 0, 40, 0, 20, 0, 0xFE, 0xFF});
    RowBlock::DBCell cell;
    ASSERT_EQ(cell.Read(db.data(), db.size()), 14u);
    EXPECT_EQ(cell.m_firstRowOffset, 0x0210u);
    // No count is stored: ten payload bytes less the 4-byte back offset leave three offsets.
    // 0xFFFE shows that they are unsigned.
    EXPECT_EQ(cell.m_offsets, (std::vector<uint16_t>{40, 20, 0xFFFE}));
    EXPECT_EQ(WriteOf(cell), db);

    Bytes w2 = Rec(0x023E, {0xB6, 0x04, 3, 0, 2, 0, 0x40, 0, 0, 0, 0x3C, 0, 0x64, 0, 0, 0, 0, 0});
    Worksheet::Window2 w;
    ASSERT_EQ(w.Read(w2.data(), w2.size()), 22u);
    EXPECT_EQ(w.m_options, 0x04B6);
    EXPECT_EQ(w.m_firstVisibleRow, 3);
    EXPECT_EQ(w.m_firstVisibleColumn, 2);
    EXPECT_EQ(w.m_pageBreakZoom, 60);
    EXPECT_EQ(w.m_normalZoom, 100);
    // The bytes between the first visible column and the zooms have no check of their own;
    // comparing the whole record covers them.
    EXPECT_EQ(WriteOf(w), w2);
}
