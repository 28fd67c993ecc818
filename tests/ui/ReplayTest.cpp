// Replay records byte for byte, and edit texts applied back from a record's payload.
#include "ReplayFiles.h"
#include "ReplayRecording.h"
#include "replay/ReplayMgr.h"
#include "ui/UIWindow.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends each value's low n bytes, lowest first, so {2222, 2} becomes AE 08. Widths must stay
// within 1 to 4, as a 32-bit value cannot be shifted further.
Bytes Le(std::initializer_list<std::pair<uint32_t, int>> fields) {
    Bytes b;
    for (auto [v, n] : fields)
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return b;
}

class Replay : public ::testing::Test {
  protected:
    void SetUp() override {
        // The replay options live in this global, so replacing it keeps the switches set by one
        // test out of the next.
        g_windowMgr = UIWindowMgr();
        ASSERT_TRUE(replay_test::StartPlainRecording("Replay\\ui.vrf"));
        // The id does two jobs: it picks the row of m_replayOptions and is written into the
        // records after the 6-byte header.
        win.m_id = 77;
    }
    void TearDown() override {
        CReplayMgr::GetInstance()->SetState(1);
        CReplayMgr::GetInstance()->Close();
        g_windowMgr = UIWindowMgr();
    }
    /// The records written so far (earlier answers stay valid).
    const std::vector<replay_test::Record>& Records() {
        // The pump's header update brings written records to the file.
        CReplayMgr::GetInstance()->UpdateFileHeader(replay::kUpdatePeriodic);
        return m_reads.emplace_back(replay_test::ReadRecords(
            replay_test::ReadAll(folder.Path() / "Replay" / "ui.vrf"), replay::kFirstBlockOffset));
    }
    replay_test::WorkingFolder folder;
    // A deque because emplace_back leaves references to its existing elements valid. Tests keep a
    // reference to one record's data while calling Records() again, which a growing vector could
    // break.
    std::deque<std::vector<replay_test::Record>> m_reads;
    UIEditCtrl* AddEdit(const char* text) {
        auto* e = new UIEditCtrl;
        e->SetText(text);
        win.AddChild(e);
        return e;
    }
    UIWindow win;
};

TEST_F(Replay, EditTextsRecordEveryChildEditInOrder) {
    AddEdit("ab");
    win.AddChild(new UIWindow); // not an edit control
    AddEdit("");
    EXPECT_EQ(win.RecordReplayEditTexts(), 0) << "option 6 is off for the window";
    g_windowMgr.m_replayOptions[77][6] = 1;
    // 14 bytes up to and including the count, then 4 + 2 for "ab" and 4 + 0 for the empty text,
    // make 24. The plain window between the edits adds nothing.
    EXPECT_EQ(win.RecordReplayEditTexts(), 24);
    ASSERT_EQ(Records().size(), 1u);
    // Marker, record type, total size, window id, number of texts, then the length of the first
    // text. The size field counts the whole record, header included.
    Bytes want = Le({{2222, 2}, {902, 2}, {24, 2}, {77, 4}, {2, 4}, {2, 4}});
    want.push_back('a');
    want.push_back('b');
    const Bytes zero = Le({{0, 4}});
    want.insert(want.end(), zero.begin(), zero.end());
    EXPECT_EQ(Records()[0].data, want);

    UIWindow bare;
    bare.m_id = 77;
    // The return value is the size of the fixed part with a count of zero, although no record
    // reaches the file. A nonzero result therefore does not prove that something was written.
    EXPECT_EQ(bare.RecordReplayEditTexts(), 14);
    EXPECT_EQ(Records().size(), 1u) << "nothing written without edit controls";
    CReplayMgr::GetInstance()->SetState(1);
    EXPECT_EQ(win.RecordReplayEditTexts(), 0);
}

TEST_F(Replay, EditTextsStayInsideTheirBlock) {
    g_windowMgr.m_replayOptions[77][6] = 1;
    for (int i = 0; i < 20; ++i) {
        UIEditCtrl* e = AddEdit("");
        e->m_maxLength = 1000;
        e->SetText(std::string(400, static_cast<char>('a' + i)).c_str());
    }
    // Each entry takes 4 + 259 = 263 bytes. Fifteen of them end at 14 + 15 * 263 = 3959, while a
    // sixteenth would reach 4222 and pass the 4096 limit, so the last five edits are left out.
    const int len = win.RecordReplayEditTexts();
    ASSERT_EQ(Records().size(), 1u);
    const Bytes& r = Records()[0].data;
    EXPECT_LE(len, 4096);
    EXPECT_EQ(static_cast<int>(r.size()), len);
    // Only the low two bytes of the 4-byte count at offset 10 are read, which is enough for 20
    // edits. The first text's length follows at offset 14.
    const uint32_t count = r[10] | r[11] << 8;
    EXPECT_EQ(count, 15u);
    EXPECT_EQ(r[14] | r[15] << 8, 259) << "each text cut to 259 bytes";
    EXPECT_EQ(static_cast<size_t>(len), 14 + count * (4 + 259));
}

TEST_F(Replay, EventTextAndValueRecords) {
    win.RecordReplayEvent(1, -2, 3, 4);
    win.RecordReplayText(9, std::string(150, 'x'));
    win.RecordReplayTextEvent(5, 6, "hi");
    win.RecordReplayValues5(10, 20, 30, 40, 50);
    ASSERT_EQ(Records().size(), 4u);
    EXPECT_EQ(Records()[0].data,
              Le({{2222, 2}, {900, 2}, {26, 2}, {77, 4}, {1, 4}, {0xFFFFFFFE, 4}, {3, 4}, {4, 4}}));
    const Bytes& text = Records()[1].data;
    ASSERT_EQ(text.size(), 114u);
    EXPECT_EQ(Bytes(text.begin(), text.begin() + 14), Le({{2222, 2}, {907, 2}, {114, 2}, {77, 4}, {9, 4}}));
    EXPECT_EQ(Bytes(text.begin() + 14, text.end()), Bytes(100, 'x')) << "cut at 100 bytes";
    // Two 4-byte arguments follow the window id, so the text starts at 18. Its field is always 100
    // bytes wide here, with the 98 bytes after "hi" zeroed.
    const Bytes& te = Records()[2].data;
    ASSERT_EQ(te.size(), 118u);
    EXPECT_EQ(te[18], 'h');
    EXPECT_EQ(te[19], 'i');
    EXPECT_EQ(Bytes(te.begin() + 20, te.end()), Bytes(98, 0));
    // The first argument, 10, is stored last, after the other four. Reordering the fields to match
    // the call would change the record format.
    EXPECT_EQ(Records()[3].data,
              Le({{2222, 2}, {913, 2}, {30, 2}, {77, 4}, {20, 4}, {30, 4}, {40, 4}, {50, 4}, {10, 4}}));

    g_replayPlaying = 1;
    win.RecordReplayValues5(1, 2, 3, 4, 5);
    // TearDown does not touch this global, so it has to be cleared here or later tests would
    // record nothing.
    g_replayPlaying = 0;
    EXPECT_EQ(Records().size(), 4u) << "not while a replay plays back";
    CReplayMgr::GetInstance()->SetState(0);
    win.RecordReplayEvent(1, 2, 3, 4);
    // Either an empty list or the earlier four records will do in state 0; what matters is that no
    // fifth one shows up.
    EXPECT_TRUE(Records().empty() || Records().size() == 4u);
    EXPECT_EQ(win.RecordReplayChunk(5, {1, 2}), 0);
}

TEST_F(Replay, ChunksCarryTheirDataAfterASixByteHeader) {
    EXPECT_EQ(win.RecordReplayChunk(930, {}), 0);
    // Returns the number of data bytes, 3, whereas RecordReplayEditTexts returns the size of the
    // whole record. The size field in the record does include the header: 6 + 3 = 9.
    EXPECT_EQ(win.RecordReplayChunk(930, {7, 8, 9}), 3);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].data, (Bytes{0xAE, 0x08, 0xA2, 0x03, 9, 0, 7, 8, 9}));
}

// The using-declaration makes the inherited method public so that the test can call it directly.
struct ItemWindow : UIWindow {
    using UIWindow::RecordReplayItemEvent;
};

TEST_F(Replay, ItemEventsCarryTheDragInfoAtFixedOffsets) {
    ItemWindow w;
    w.m_id = 40;
    CDragInfo d;
    // Listed in record order: the values 100 to 107 are expected as consecutive 4-byte fields from
    // offset 18.
    int32_t* leading[8] = {&d.m_kind,   &d.m_index, &d.m_location, &d.m_location2,
                           &d.m_amount, &d.m_extra, &d.m_itemType, &d.m_refine};
    for (int i = 0; i < 8; ++i)
        *leading[i] = 100 + i;
    d.m_identified = 0xAB;
    d.m_iconName = "Healing Draught";
    d.m_skillName = std::string(120, 'z');
    d.m_skillLevel = -1;
    d.m_cards[0] = 0x55667788;
    d.m_cards[1] = 0x11223344;
    d.m_cards[2] = 5;
    d.m_isSkill = 9;
    d.m_optionCount = 0x01020304;
    d.m_options[4][4] = 0xEE;
    g_windowMgr.m_replayOptions[40][5] = 0;
    w.RecordReplayItemEvent(1, 2, d, -1);
    EXPECT_TRUE(Records().empty()) << "option 5 is off";
    g_windowMgr.m_replayOptions[40][5] = 1;
    w.RecordReplayItemEvent(1, 2, d, -1);
    // The last argument picks the id in the record: -1 stands for the window's own 40, any
    // explicit id such as 12 replaces it.
    w.RecordReplayItemEvent(1, 2, d, 12);
    ASSERT_EQ(Records().size(), 2u);
    const Bytes& r = Records()[0].data;
    ASSERT_EQ(r.size(), 401u);
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 22),
              Le({{2222, 2}, {901, 2}, {401, 2}, {40, 4}, {1, 4}, {2, 4}, {100, 4}}));
    // The eighth leading value, 107, sits 7 * 4 = 28 bytes into the block.
    EXPECT_EQ(r[18 + 28], 107);
    EXPECT_EQ(r[50], 0xAB);
    EXPECT_EQ(std::string(r.begin() + 51, r.begin() + 66), "Healing Draught");
    EXPECT_EQ(r[66], 0);
    EXPECT_EQ(r[151], 0);
    // The 120-byte name fills its 100-byte field completely, so no terminating zero is left and
    // the skill level follows directly at 351.
    EXPECT_EQ(std::string(r.begin() + 251, r.begin() + 351), std::string(100, 'z'));
    EXPECT_EQ(Bytes(r.begin() + 351, r.begin() + 355), Le({{0xFFFFFFFF, 4}}));
    EXPECT_EQ(r[355], 0x88);
    EXPECT_EQ(r[362], 0x11);
    EXPECT_EQ(r[363], 5);
    EXPECT_EQ(r[371], 9);
    EXPECT_EQ(Bytes(r.begin() + 372, r.begin() + 376), Le({{0x01020304, 4}}));
    // Five options of five bytes start at 376, so m_options[4][4] is the record's final byte, 376
    // + 24 = 400.
    EXPECT_EQ(r[400], 0xEE);
    EXPECT_EQ(Records()[1].data[6], 12) << "an explicit window id";
}

TEST_F(Replay, AppliedEditTextsAreCheckedAgainstThePayload) {
    UIEditCtrl* a = AddEdit("old");
    UIEditCtrl* b = AddEdit("keep");
    a->m_maxLength = 1000;
    Bytes p = Le({{2, 4}, {3, 4}});
    p.insert(p.end(), {'n', 'e', 'w'});
    const Bytes zero = Le({{0, 4}});
    p.insert(p.end(), zero.begin(), zero.end());
    // The result is the number of bytes consumed: the count, a length with "new", and a zero
    // length.
    EXPECT_EQ(win.ApplyReplayEditTexts(p.data(), p.size()), 4 + 7 + 4);
    EXPECT_STREQ(a->GetText(), "new");
    EXPECT_STREQ(b->GetText(), "keep") << "length 0 leaves the text";

    EXPECT_EQ(win.ApplyReplayEditTexts(Le({{0, 4}}).data(), 4), 0);
    // Three bytes cannot hold the 4-byte count, so nothing is consumed.
    EXPECT_EQ(win.ApplyReplayEditTexts(p.data(), 3), 0);

    Bytes lying = Le({{2, 4}, {1000, 4}, {'x', 1}});
    // The entry claims 1000 bytes but one is left. Only the count is consumed, and the edit keeps
    // its text.
    EXPECT_EQ(win.ApplyReplayEditTexts(lying.data(), lying.size()), 4) << "a length past the payload stops";
    EXPECT_STREQ(a->GetText(), "new");

    Bytes huge = Le({{1, 4}, {300, 4}});
    huge.resize(huge.size() + 300, 'q');
    // The text is cut to 259 bytes, yet all 300 are consumed (4 + 4 + 300), so a following entry
    // would still be read from the right place.
    EXPECT_EQ(win.ApplyReplayEditTexts(huge.data(), huge.size()), 308);
    EXPECT_EQ(std::strlen(a->GetText()), 259u);

    Bytes many = Le({{0x7FFFFFFF, 4}, {1, 4}, {'m', 1}, {1, 4}, {'n', 1}});
    // The two edit controls bound the loop, not the count: 4 + 5 + 5 = 14 bytes.
    EXPECT_EQ(win.ApplyReplayEditTexts(many.data(), many.size()), 14) << "a count beyond the controls";
    EXPECT_STREQ(b->GetText(), "n");
}

} // namespace
