// The replay file's bytes: banner, key block, header block, index, scrambling, and what the
// reader accepts or refuses.
#include "ReplayFixture.h"

#include <gtest/gtest.h>

namespace {
using namespace replay_test;

// Pins the file format down to its bytes, by comparing what the manager writes with blocks put
// together by the fixture and by feeding it files spoiled in one place. A file is a 100-byte
// banner, a 12-byte key of magic, date and time, an index of 25 ten-byte slots, and from offset
// 362 the blocks and records. Date and time also drive the scrambling, so they must be in the
// header before a block is written or read. A recording opens, appends its state blocks, writes
// its header, marks where records start, and then takes records until it is closed.
TEST(ReplayBanner, IsTheTextWithItsLineEndsAndZeros) {
    const auto b = MakeReplayBanner();
    const std::string line = "<< Velmeria Replay File Version 0.05 >>";
    ASSERT_EQ(line.size(), 39u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 39), line);
    EXPECT_EQ(b[39], '\r');
    EXPECT_EQ(b[40], '\n');
    EXPECT_EQ(b[41], ' ');
    EXPECT_EQ(b[42], 0xA1);
    EXPECT_EQ(b[43], 0xD8);
    EXPECT_EQ(std::string(b.begin() + 44, b.begin() + 65), " Do not modify file! ");
    // The tail is zeros but for a line end at 95 and 96, so three zeros, 97 to 99, close the
    // banner.
    for (int i = 65; i < 100; ++i)
        EXPECT_EQ(b[size_t(i)], i == 95 ? '\r' : i == 96 ? '\n' : 0) << i;
}

TEST(ReplayScramble, XorsWholeWordsWithTheKeyStream) {
    CReplayMgr m;
    m.header.date = 0x0C0C07EA; // A = date >> 5
    m.header.time = 0x0F1E0A00; // B = time >> 3
    // The shifts drop the low bits: a is 0x60603F and b is 0x1E3C140. Word i of the stream,
    // counted from 1, is (a + i) * b modulo 2^32.
    const uint32_t a = m.header.date >> 5, b = m.header.time >> 3;
    // Nine bytes make two whole words and one byte over, so the stream is checked past its first
    // word and the leftover byte is seen too.
    Bytes d = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Bytes plain = d;
    ASSERT_TRUE(m.ScrambleRecord(uint32_t(d.size()), d.data()));
    EXPECT_EQ(Le32(&d[0]), Le32(&plain[0]) ^ ((a + 1) * b));
    EXPECT_EQ(Le32(&d[4]), Le32(&plain[4]) ^ ((a + 2) * b));
    EXPECT_EQ(d[8], 9) << "the last n mod 4 bytes stay";
    // XOR undoes itself provided the stream starts again at word 1, so no position may be carried
    // from one call to the next.
    m.ScrambleRecord(uint32_t(d.size()), d.data());
    EXPECT_EQ(d, plain) << "twice restores";

    // Six bytes hold one whole word; the last two must not be touched, or a scrambler working in
    // words would run past the buffer.
    Bytes six = {1, 2, 3, 4, 5, 6};
    m.ScrambleRecord(6, six.data());
    EXPECT_NE(Bytes(six.begin(), six.begin() + 4), Bytes(plain.begin(), plain.begin() + 4));
    EXPECT_EQ(six[4], 5);
    EXPECT_EQ(six[5], 6);

    m.header.time = 0; // recorded at 00:00:00: B = 0
    Bytes midnight = plain;
    m.ScrambleRecord(uint32_t(midnight.size()), midnight.data());
    // With b at 0 each stream word is 0, so such a recording is stored unscrambled and still reads
    // back.
    EXPECT_EQ(midnight, plain);
    EXPECT_FALSE(m.ScrambleRecord(0, midnight.data()));
    EXPECT_FALSE(m.ScrambleRecord(4, nullptr));
}

TEST(ReplayHeaderBlock, Is254BytesOfTheFieldsInOrder) {
    CReplayMgr m;
    ASSERT_TRUE(m.SetRecordInfo(0, 0, "Aldric", "velmor", 3, 150, 120, 4, 0, 1, 1));
    m.header.playLength = 61000;
    m.header.recordCount = 7;
    m.header.endOffset = 9000;
    // One option differs from the other 29, so a shifted or missing option byte would show in the
    // comparison.
    m.header.options[6] = 0;
    HeaderSpec want;
    want.mapType = 3;
    want.playLength = 61000;
    want.recordCount = 7;
    want.endOffset = 9000;
    want.options[6] = 0;
    const Bytes block = m.MakeHeaderBlock();
    // Sixteen records with 6-byte heads take 96 bytes; the payloads are ten words (40), the name
    // (64), the map (20), the options (30) and the magic copy (4), 158 in all.
    EXPECT_EQ(block.size(), 254u);
    EXPECT_EQ(block, HeaderBlock(want));

    // Either name being null refuses the whole call.
    EXPECT_FALSE(m.SetRecordInfo(0, 0, nullptr, "velmor", 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(m.SetRecordInfo(0, 0, "Aldric", nullptr, 0, 0, 0, 0, 0, 0, 0));
}

TEST(ReplayHeaderBlock, ParsingSkipsUnknownIdsAndBoundsEveryField) {
    struct Case {
        const char* what;
        Bytes block;
        // ParseHeaderBlock returns the number of bytes it consumed, or -1 if the block does not
        // begin with record 950.
        int position;
        std::string charName;
        uint32_t cellX;
    };
    const Bytes longName(100, 'n');
    // The positions follow from 6 bytes of head per record plus its payload. With the unknown id
    // it is 6 + 10 + 10 + 6 = 32, so the skipped record still counts. The long name gives 6 + 106
    // + 6 = 118: all 100 bytes are passed over although 63 are kept. A length running past the end
    // stops the parse at 6, before that record.
    const Case cases[] = {
        {"empty", {}, -1, "", 0},
        {"wrong begin id", Join({Rec(951), Rec(967, U32(5))}), -1, "", 0},
        {"unknown id skipped", Join({Rec(950), Rec(955, U32(1)), Rec(967, U32(5)), Rec(951)}), 32, "", 5},
        {"no end marker", Join({Rec(950), Rec(967, U32(6))}), 16, "", 6},
        {"a name longer than its field keeps its zero", Join({Rec(950), Rec(964, longName), Rec(951)}), 118,
         std::string(63, 'n'), 0},
        {"a length past the end stops", Join({Rec(950), Bytes{0xc7, 0x03, 0xff, 0xff, 0xff, 0x7f, 1, 2}}), 6,
         "", 0},
        {"a short word sets its low bytes", Join({Rec(950), Rec(967, Bytes{7}), Rec(951)}), 19, "", 7},
    };
    for (const Case& c : cases) {
        CReplayMgr m;
        EXPECT_EQ(m.ParseHeaderBlock(c.block), c.position) << c.what;
        EXPECT_EQ(std::string(m.header.charName), c.charName) << c.what;
        EXPECT_EQ(uint32_t(m.header.cellX), c.cellX) << c.what;
    }
}

class ReplayFile : public ReplayTest {};

TEST_F(ReplayFile, AClosedRecordingHasItsKeyIndexAndFinalHeader) {
    CReplayMgr m;
    m.ResetHeader();
    // Date and time have to be set before the first block is written, because its scrambling
    // depends on them.
    m.SetRecordInfo(0x0C0C07EA, 0x0F1E0A00, "Aldric", "velmor", 0, 150, 120, 4, 0, 1, 1);
    ASSERT_TRUE(m.Open("Replay\\a.vrf", replay::kOpenRecord));
    m.SetState(2);
    const Bytes status = Join({Rec(1000), Rec(1010, U32(77)), Rec(1001)});
    // This block is appended before the header block, so it starts at 362 and pushes the header to
    // 384.
    ASSERT_TRUE(m.WriteStateBlockVector(3, status, replay::kBlockAppend));
    ASSERT_EQ(m.UpdateFileHeader(replay::kUpdateStart), 1);
    // Must follow the header update: slot 1 of the index takes the offset at which the first
    // record will go.
    m.MarkRecordsStart();
    m.StartClock();
    plat::AdvanceTime(250);
    const Bytes p1 = Packet(0x73, 11, 0x11);
    ASSERT_TRUE(m.WriteRecord(11, p1.data(), replay::kStampNow, 0));
    plat::AdvanceTime(500);
    m.SetState(1);
    // The length is the clock at the stop, 250 + 500 = 750 ms, and not the stamp of the last
    // record, 250.
    m.SetPlayLength();
    m.Close();

    const Bytes file = ReadAll(folder.Path() / "Replay" / "a.vrf");
    // The status block is 6 + 10 + 6 = 22 bytes, which puts the header at 384, the records at 638
    // and the end of the file at 659.
    const size_t blocks = 362, header = blocks + status.size(), records = header + 254;
    ASSERT_EQ(file.size(), records + 10 + 11);
    const auto banner = MakeReplayBanner();
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 100), Bytes(banner.begin(), banner.end()));
    EXPECT_EQ(Bytes(file.begin() + 100, file.begin() + 112),
              Join({U32(0x56454C05), U32(0x0C0C07EA), U32(0x0F1E0A00)}));
    Bytes index(250, 0);
    auto entry = [&](int slot, uint32_t type, uint32_t size, uint32_t offset) {
        Bytes e;
        Put(e, type, 2);
        Put(e, size, 4);
        Put(e, offset, 4);
        std::copy(e.begin(), e.end(), index.begin() + 10 * slot);
    };
    entry(1, 1, 0, uint32_t(records));
    entry(2, 2, 254, uint32_t(header));
    entry(3, 3, uint32_t(status.size()), uint32_t(blocks));
    // Slot 24 carries type 111, so a slot's number and its type need not agree.
    entry(24, 111, 0, 0);
    EXPECT_EQ(Bytes(file.begin() + 112, file.begin() + 362), index);

    // The index is stored plain, but blocks are scrambled from their own first byte, so the header
    // is cut out before it is unscrambled.
    Bytes headerBlock(file.begin() + long(header), file.begin() + long(records));
    Unscramble(headerBlock, 0x0C0C07EA, 0x0F1E0A00);
    HeaderSpec want;
    want.playLength = 750;
    want.recordCount = 1;
    want.endOffset = uint32_t(file.size());
    EXPECT_EQ(headerBlock, HeaderBlock(want));
    const auto recs = ReadRecords(file, records);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].time, 250u);
    EXPECT_EQ(recs[0].data, p1);

    CReplayMgr player;
    ASSERT_TRUE(player.Open("Replay\\a.vrf", replay::kOpenPlay));
    EXPECT_STREQ(player.header.charName, "Aldric");
    EXPECT_EQ(player.header.playLength, 750u);
    EXPECT_EQ(player.ReadStateBlock(3), status);
    // A block that was never written reads as empty, which callers have to take as absent.
    EXPECT_TRUE(player.ReadStateBlock(4).empty());
}

TEST_F(ReplayFile, TheReaderRefusesFilesItCannotTrust) {
    FileSpec good;
    good.records = {{0, Packet(0x73, 11, 1)}};
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
    };
    auto setIndex = [](Bytes& f, int slot, uint32_t type, uint32_t size, uint32_t offset) {
        Bytes e;
        Put(e, type, 2);
        Put(e, size, 4);
        Put(e, offset, 4);
        std::copy(e.begin(), e.end(), f.begin() + 112 + 10 * slot);
    };
    // The spoiled file has no blocks besides its header, which therefore starts at 362, and it is
    // 637 bytes long. The size 0xFFFFFFF0 is picked to wrap: added to 362 in 32 bits it gives 346,
    // which looks as if it lay inside the file.
    const Case cases[] = {
        {"unknown magic", [](Bytes& f) { f[100] ^= 1; }},
        {"an all-zero index (unclosed before its first update)",
         [](Bytes& f) { std::fill(f.begin() + 112, f.begin() + 362, 0); }},
        {"type 30 ends the index before the header block", [&](Bytes& f) { setIndex(f, 0, 30, 0, 0); }},
        {"a header block size past the file", [&](Bytes& f) { setIndex(f, 2, 2, 0xFFFFFFF0u, 362); }},
        {"a header block offset past the file", [&](Bytes& f) { setIndex(f, 2, 2, 254, 0x7FFFFFF0u); }},
        {"a header block without its begin record", [](Bytes& f) { f[362] ^= 0xFF; }},
        {"a file shorter than its key block", [](Bytes& f) { f.resize(104); }},
    };
    const Bytes ok = BuildFile(good);
    Store("ok.vrf", ok);
    CReplayMgr check;
    // The unspoiled file has to open first; otherwise the refusals below would prove nothing about
    // the spoiled places.
    ASSERT_TRUE(check.Open("Replay\\ok.vrf", replay::kOpenPlay));
    for (const Case& c : cases) {
        Bytes f = ok;
        c.spoil(f);
        Store("bad.vrf", f);
        CReplayMgr m;
        EXPECT_FALSE(m.Open("Replay\\bad.vrf", replay::kOpenPlay)) << c.what;
        EXPECT_FALSE(m.IsOpen()) << c.what;
        // A refused open must leave no trace of the file: the magic is 0 and the header block
        // cannot be found in the index.
        EXPECT_EQ(m.header.magic, 0u) << c.what;
        EXPECT_EQ(m.FindIndexSlot(2), -1) << c.what;
    }
}

TEST_F(ReplayFile, OpeningForRecordingFailsWhereNoFileCanBeMade) {
    CReplayMgr m;
    EXPECT_FALSE(m.Open("NoSuchFolder\\x.vrf", replay::kOpenRecord));
    EXPECT_FALSE(m.Open(nullptr, replay::kOpenRecord));
    EXPECT_FALSE(m.Open("Replay\\x.vrf", 33));
    // The three failures leave the manager usable, and the same one can still open a file.
    EXPECT_TRUE(m.Open("Replay\\x.vrf", replay::kOpenRecord));
}

TEST_F(ReplayFile, StateBlocksAreIndexedAndRewrittenOnlyAtTheirSize) {
    CReplayMgr m;
    ASSERT_TRUE(m.Open("Replay\\b.vrf", replay::kOpenRecord));
    const Bytes block = {1, 2, 3, 4, 5, 6, 7, 8};
    // Block types run from 1 to 24; 0, 25 and an empty block are turned away before anything is
    // written.
    EXPECT_FALSE(m.WriteStateBlockVector(0, block, replay::kBlockAppend));
    EXPECT_FALSE(m.WriteStateBlockVector(25, block, replay::kBlockAppend));
    EXPECT_FALSE(m.WriteStateBlockVector(5, {}, replay::kBlockAppend));
    EXPECT_FALSE(m.WriteStateBlockVector(5, block, replay::kBlockRewrite)) << "never appended";
    ASSERT_TRUE(m.WriteStateBlockVector(5, block, replay::kBlockAppend));
    EXPECT_EQ(m.index[5].offset, 362u);
    EXPECT_EQ(m.index[5].size, 8u);
    EXPECT_EQ(m.fileOffset, 370u);
    // A rewrite goes over the old bytes, so the size must match the indexed one: 2 bytes cannot
    // replace 8.
    EXPECT_FALSE(m.WriteStateBlockVector(5, {1, 2}, replay::kBlockRewrite)) << "a smaller block";
    EXPECT_TRUE(m.WriteStateBlockVector(5, block, replay::kBlockRewrite));
    // Rewriting leaves the append position at 362 + 8 = 370, so the next block does not land on
    // this one.
    EXPECT_EQ(m.fileOffset, 370u);
    EXPECT_EQ(m.FindIndexSlot(5), 5);
    // Unused slots are stored as zeros, so a search for type 0 must not match one of them.
    EXPECT_EQ(m.FindIndexSlot(0), -1);
    m.index[7] = {9, 1, 1};
    EXPECT_EQ(m.FindIndexSlot(9), 7) << "found in another slot";
}

} // namespace
