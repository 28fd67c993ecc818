/*
 * Drives the window manager through its numbered messages, its snapshot blocks and its replay
 * event recording, and checks what comes out. The fixture registers one spy class for seven window
 * class names, so windows made by id write what they receive into the shared list g_received. Got
 * hands that list over and empties it, so a test that opens windows first calls it once to discard
 * their start-up messages. The block tests instead compare byte counts and restored fields, and
 * the recording test reads the written file back.
 */
#include "FactoryFixture.h"
#include "ReplayFiles.h"
#include "ReplayRecording.h"

#include "ui/windows/frame/StateRecord.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Text is held as a copy, because the pointer in a message need not stay valid after the call. The
// defaulted comparison covers every field, so an expected entry has to state all five.
struct Received {
    int id;
    int msg;
    intptr_t a, b;
    std::string text;
    bool operator==(const Received&) const = default;
};
// One list for all spies keeps the order of arrival across windows, which the snapshot test
// compares.
std::vector<Received> g_received;

/// A frame that keeps every message it receives, the text of message 37 and 123's bytes.
class SpyWnd : public UIFrameWnd {
  public:
    intptr_t SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        std::string text;
        // These three messages carry a terminated string in the first argument. Message 123
        // carries raw bytes there, with their count in the second, and may contain zeros.
        if ((msg == 37 || msg == 115 || msg == 15) && a)
            text = reinterpret_cast<const char*>(a);
        if (msg == 123 && a)
            text.assign(reinterpret_cast<const char*>(a), static_cast<size_t>(b));
        // The first argument is recorded as 0 where it is a pointer, since no expected entry could
        // name the address.
        g_received.push_back(
            {m_id, msg, msg == 37 || msg == 115 || msg == 15 || msg == 123 ? 0 : a, b, text});
        return 0;
    }
    std::vector<uint8_t> GetStateRecords() override { return MakeStateRecord(7, "state", 5); }
};

UIWindow* MakeSpy(int) { return new SpyWnd(); }

class MessagesTest : public FactoryTest {
  protected:
    void SetUp() override {
        FactoryTest::SetUp();
        g_received.clear();
        for (const char* cls : {"UINewChatWnd", "UILoadingWnd", "UIChatRoomWnd", "UICandidateWnd",
                                "UISayDialogWnd", "UIChooseWnd", "UIItemStoreWnd"})
            RegisterWindowClass(cls, MakeSpy);
    }
    /// What the windows received, without the layout messages the factory sends.
    static std::vector<Received> Got() {
        std::vector<Received> out;
        for (const Received& r : g_received)
            if (r.msg != 34 && r.msg != 53)
                out.push_back(r);
        g_received.clear();
        return out;
    }
};

// Passes the bare address without a copy, so the string has to outlive the SendMsg call.
intptr_t P(const char* s) { return reinterpret_cast<intptr_t>(s); }

} // namespace

// A colour of 0 for message 1 turns into 0xFFFFFF, while 0xFF passes unchanged. "No Msg" and "NO
// MSG" are dropped, but "no msg" is shown, so the comparison is not a general case-insensitive
// one. Dropped and unknown messages also return 0.
TEST_F(MessagesTest, SendMsgForwardsToTheWindowThatShowsIt) {
    ASSERT_NE(g_windowMgr.MakeWindow(1), nullptr);
    ASSERT_NE(g_windowMgr.MakeWindow(7), nullptr);
    ASSERT_NE(g_windowMgr.MakeWindow(28), nullptr);
    Got();
    struct Case {
        int msg;
        intptr_t a, b;
        std::vector<Received> expected;
    } cases[] = {
        {1, P("hello"), 0, {{1, 37, 0, 0xFFFFFF, "hello"}}},
        {1, P("tinted"), 0xFF, {{1, 37, 0, 0xFF, "tinted"}}},
        {1, P("No Msg"), 0, {}},
        {1, P("NO MSG"), 0, {}},
        {1, P("no msg"), 0, {{1, 37, 0, 0xFFFFFF, "no msg"}}},
        {19, P("system"), 0x00FF00, {{1, 115, 0, 0x00FF00, "system"}}},
        {2, P("notice"), 0, {{1, 15, 0, 0, "notice"}}},
        {4, 40, 0, {{7, 17, 40, 0, ""}}},
        {5, P("room"), 0x10, {{28, 37, 0, 0x10, "room"}}},
        {99, 0, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g_windowMgr.SendMsg(c.msg, c.a, c.b, 0, 0), 0);
        EXPECT_EQ(Got(), c.expected) << "message " << c.msg;
    }
}

TEST_F(MessagesTest, ChatLineWithoutAChatWindowIsDropped) {
    EXPECT_EQ(g_windowMgr.SendMsg(1, P("lost"), 0, 0, 0), 0);
    EXPECT_EQ(Got(), std::vector<Received>{});
    EXPECT_EQ(g_windowMgr.GetWindow(1), nullptr);
}

TEST_F(MessagesTest, CandidateMessagesMakeAndCloseTheCandidateWindow) {
    g_windowMgr.SendMsg(8, 3, 1, 0, 0);
    ASSERT_NE(g_windowMgr.GetWindow(51), nullptr);
    EXPECT_EQ(Got(), (std::vector<Received>{{51, 65, 3, 1, ""}}));
    g_windowMgr.SendMsg(10, 0, 0, 0, 0);
    // The window is looked up only after an input pass, by which a requested close must have taken
    // effect.
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(51), nullptr);
}

// Each new window moves 17 pixels right and down from the saved place: the third stands at 100 + 2
// * 17 = 134 and 50 + 2 * 17 = 84. The result is 1 for a new window and 0 when the partner already
// has one.
TEST_F(MessagesTest, WhisperWindowsCascadeFromTheSavedPlace) {
    g_windowMgr.m_rects[UIRectInfo::WHISPER] = UIRectInfo{100, 50, 280, 120};
    const char* names[] = {"Aldric", "Brenna", "Corwin"};
    for (const char* name : names)
        EXPECT_EQ(g_windowMgr.SendMsg(14, P(name), 0, 0, 0), 1);
    EXPECT_EQ(g_windowMgr.SendMsg(14, P("Brenna"), 0, 0, 0), 0) << "one window per partner";
    // Ends the test on a wrong count, because looking up a missing name with the subscript below
    // would insert a null entry and then use it.
    ASSERT_EQ(g_windowMgr.m_whisperWnds.size(), 3u);
    UIWindow* third = g_windowMgr.m_whisperWnds["Corwin"];
    EXPECT_EQ(third->m_x, 134);
    EXPECT_EQ(third->m_y, 84);
    // A name field of 24 bytes without its terminator is cut at 24.
    char field[32];
    std::memset(field, 'Z', sizeof field);
    EXPECT_EQ(g_windowMgr.SendMsg(14, P(field), 0, 0, 0), 1);
    EXPECT_EQ(g_windowMgr.m_whisperWnds.count(std::string(24, 'Z')), 1u);
}

// One step from the saved place would be 767, 617, and with the saved width of 280 the right edge
// would reach 1047. Both coordinates then become 17, although the height alone would end at 737.
TEST_F(MessagesTest, CascadeLeavingTheScreenFallsBack) {
    g_windowMgr.m_rects[UIRectInfo::WHISPER] = UIRectInfo{750, 600, 280, 120};
    g_windowMgr.SendMsg(14, P("Aldric"), 0, 0, 0);
    g_windowMgr.SendMsg(14, P("Brenna"), 0, 0, 0);
    UIWindow* second = g_windowMgr.m_whisperWnds["Brenna"];
    EXPECT_EQ(second->m_x, 17);
    EXPECT_EQ(second->m_y, 17);
}

TEST_F(MessagesTest, SnapshotReopensTheRecordedWindowsWithTheirStates) {
    g_windowMgr.InitReplayOptions();
    g_windowMgr.MakeWindow(16); // option 7
    g_windowMgr.MakeWindow(17); // option 7
    g_windowMgr.MakeWindow(7);  // not in the snapshot
    std::vector<uint8_t> snapshot;
    g_windowMgr.BuildSnapshot(snapshot);
    g_windowMgr = UIWindowMgr();
    // The replaced manager gets its replay options again before it restores, just as the first one
    // did before the snapshot was built.
    g_windowMgr.InitReplayOptions();
    g_received.clear();
    EXPECT_EQ(g_windowMgr.RestoreSnapshot(snapshot), static_cast<int>(snapshot.size()));
    // The 11 bytes are a six-byte record header and the five bytes of "state". The temporary
    // vector lives until the end of the statement, long enough for the string to copy it.
    const std::string state(reinterpret_cast<const char*>(MakeStateRecord(7, "state", 5).data()), 11);
    EXPECT_EQ(Got(), (std::vector<Received>{{16, 123, 0, 11, state}, {17, 123, 0, 11, state}}));
    EXPECT_EQ(g_windowMgr.GetWindow(7), nullptr);
}

TEST_F(MessagesTest, BlockReadersRefuseOtherBlocksAndStopAtTruncation) {
    std::vector<uint8_t> snapshot, manager, empty;
    g_windowMgr.BuildSnapshot(snapshot);
    // Four different bytes, so a wrong byte order or a cut value would show after the round trip.
    g_windowMgr.m_shopDropOption = 0x01020304;
    g_windowMgr.BuildManagerBlock(manager);
    g_windowMgr.BuildEmptyBlock(empty);
    EXPECT_EQ(g_windowMgr.RestoreSnapshot(manager), -1);
    EXPECT_EQ(g_windowMgr.RestoreSnapshot({}), -1);
    EXPECT_EQ(g_windowMgr.ReadManagerBlock(empty), -1);
    EXPECT_EQ(g_windowMgr.SkipEmptyBlock(snapshot), -1);
    g_windowMgr.m_shopDropOption = 0;
    EXPECT_EQ(g_windowMgr.ReadManagerBlock(manager), static_cast<int>(manager.size()));
    EXPECT_EQ(g_windowMgr.m_shopDropOption, 0x01020304);
    EXPECT_EQ(g_windowMgr.SkipEmptyBlock(empty), 12);

    // A window record whose length runs past the end ends the block there.
    std::vector<uint8_t> cut = MakeStateRecord(20000, nullptr, 0);
    AppendStateRecord(cut, MakeStateRecord(20100 + 16, "abcdef", 6));
    // Leaves three of the six data bytes, while the header still announces six. The reader must
    // count the rest as consumed and not open window 16.
    cut.resize(cut.size() - 3);
    EXPECT_EQ(g_windowMgr.RestoreSnapshot(cut), static_cast<int>(cut.size()));
    EXPECT_EQ(g_windowMgr.GetWindow(16), nullptr);

    // An option record under four bytes is no option.
    std::vector<uint8_t> shortOption = MakeStateRecord(25000, nullptr, 0);
    // The length is given separately because the two bytes include a zero. The short record is
    // skipped, the 9 set below stays, and the reader still gets to the end of the block.
    AppendStateRecord(shortOption, MakeStateRecord(25010, "\x07\x00", 2));
    AppendStateRecord(shortOption, MakeStateRecord(25001, nullptr, 0));
    g_windowMgr.m_shopDropOption = 9;
    EXPECT_EQ(g_windowMgr.ReadManagerBlock(shortOption), static_cast<int>(shortOption.size()));
    EXPECT_EQ(g_windowMgr.m_shopDropOption, 9);
}

TEST_F(MessagesTest, WindowEventsAreRecordedOnlyWhileRecording) {
    replay_test::WorkingFolder folder;
    CReplayMgr* replay = CReplayMgr::GetInstance();
    g_windowMgr.RecordWindowOpen(8); // nothing is being recorded
    ASSERT_TRUE(replay_test::StartPlainRecording("Replay\\events.vrf"));
    for (int i : {11, 12, 13})
        replay->header.options[i] = 1;
    g_windowMgr.RecordWindowOpen(316);
    g_windowMgr.RecordWindowClose(316);
    g_windowMgr.RecordWindowClose(321);
    replay->header.options[12] = 0; // one interface-recording option off: nothing more
    g_windowMgr.RecordWindowOpen(8);
    replay->UpdateFileHeader(replay::kUpdatePeriodic);
    const std::vector<replay_test::Record> records = replay_test::ReadRecords(
        replay_test::ReadAll(folder.Path() / "Replay" / "events.vrf"), replay::kFirstBlockOffset);
    // Recording is stopped before the assertion, which could otherwise end the test with the
    // shared replay manager still recording.
    replay->SetState(1);
    replay->Close();
    // Three calls were made with all options on, yet two records are expected: the opening of 316,
    // which is 0x013C, and the closing of 321, which is 0x0141. Closing 316 writes nothing.
    ASSERT_EQ(records.size(), 2u);
    // The value 10 in the fifth and sixth bytes equals the size of the whole record, and the last
    // four bytes are the window id in little-endian order.
    const std::vector<uint8_t> open = {0xAE, 0x08, 0x8D, 0x03, 10, 0, 0x3C, 0x01, 0, 0};
    const std::vector<uint8_t> close = {0xAE, 0x08, 0x92, 0x03, 10, 0, 0x41, 0x01, 0, 0};
    EXPECT_EQ(records[0].data, open);
    EXPECT_EQ(records[1].data, close);
}

// The answer depends on playback as well as on the window: option 3 is 1 for window 500 outside
// playback and 0 during it, while window 2 keeps option 3 during playback but has no option 7.
TEST_F(MessagesTest, ReplayOptionsByWindow) {
    g_windowMgr.InitReplayOptions();
    struct Case {
        int option, id, playing, value;
    } cases[] = {
        {3, 500, 0, 1}, {3, 500, 1, 0}, {9, 8, 0, 0},  {3, 90, 1, 0}, {3, 90, 0, 1},
        {7, 16, 1, 1},  {5, 8, 1, 1},   {6, 28, 1, 1}, {3, 2, 1, 1},  {7, 2, 1, 0},
    };
    for (const Case& c : cases) {
        g_replayPlaying = c.playing;
        EXPECT_EQ(g_windowMgr.GetReplayOption(c.option, c.id), c.value) << c.option << " " << c.id;
    }
    g_replayPlaying = 0;
}
