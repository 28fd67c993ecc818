// The battleground entry queue: the queue list from "AddEntryQueue", each packet and result through
// its handler against a recording window manager (windows, boxes, chat lines, sounds, state), and
// the request bytes, also after the selected queue is gone.
#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "MessageBoxes.h"
#include "ModalAnswer.h"
#include "MsgStrings.h"
#include "Packets.h"
#include "PakFixture.h"
#include "SoundFiles.h"
#include "StandInSpies.h"
#include "app/DeviceSettings.h"
#include "app/SoundMgr.h"
#include "app/StringHelpers.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "file/FileMgr.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "net/Connection.h"
#include "platform/audio/Audio.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"
#include "ui/windows/entryqueue/UIEntryQueueStandByWnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

/// Windows made by id are recording spies; the waiting window is the real one.
class QueueWindows : public WindowMgrSpy {
  public:
    // The waiting window has to be real because Shown reads the fields it fills; a spy would only
    // record messages.
    std::unique_ptr<UIWindow> MakeWindow(int id) override {
        if (id == kWndEntryQueueStandBy)
            return std::make_unique<UIEntryQueueStandByWnd>();
        return WindowMgrSpy::MakeWindow(id);
    }
};

/// What the waiting window shows as "name|players needed|place"; empty while it was never filled.
std::string Shown(UIWindow* w) {
    // The cast gives null both for a missing window and for one of another type, so callers can
    // pass GetWindow's result unchecked.
    auto* standBy = dynamic_cast<UIEntryQueueStandByWnd*>(w);
    if (!standBy)
        return "(no waiting window)";
    if (standBy->m_lines[0].empty())
        return "";
    return standBy->m_queueName + "|" + std::to_string(standBy->m_playersNeeded) + "|" +
           std::to_string(standBy->m_placeInLine);
}

// Wave lengths tell the sounds apart. Each plays for seconds, so a slow machine still finds it
// playing when the test looks (a wave of 50 ms had ended on a loaded one).
constexpr uint32_t kRequestFrames = 110000, kReadyFrames = 220000, kForwardFrames = 330000;

// The rows cover the edge cases of the list test: id 1 comes twice, 300 exceeds a byte, 80.9 has a
// fraction, one display name is 300 letters long, and ids 3 and 4 share a name. Five calls
// therefore leave four records.
const char* const kQueues = R"(
function ReadEntryQueueList()
  AddEntryQueue(1, 'velmor_arena', 'Velmor Arena', 5, 5, 300, 2, 3, 4, 2, 60, 0, 'win', 'draw', 'lose', 'goal', 'a.bmp')
  AddEntryQueue(2, 'ashgrove_field', 'Ashgrove Field', 10, 10, 0, 0, 0, 0, 3, 80.9, 99, 'w', 'd', 'l', 'g', 'b.bmp')
  AddEntryQueue(1, 'second_row', 'Second Row', 1, 1, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '')
  AddEntryQueue(3, 'same_name', string.rep('x', 300), 1, 2, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '')
  AddEntryQueue(4, 'same_name', 'Later', 1, 2, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '')
end
)";

// Builds a client around the queue manager: numbered messages, three sounds, a spying window
// manager and a Lua state holding the queue list. Tests call the manager's handlers directly with
// built packets and then look at windows, boxes, chat lines, voices and sent bytes.
class EntryQueue : public ::testing::Test {
  protected:
    void SetUp() override {
        vel::test::CollectMessageBoxes(errors);
        // Message n reads "m" followed by n, so expected texts show the message id directly; 2115
        // is the highest id the tests look for.
        folder.Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(2115));
        LoadMsgStringTable();
        // At 22050 frames a second, 110000 frames last about 5 seconds; the other two waves last
        // about 10 and 15.
        folder.Write("data/wav/se_btg_request.wav", vel::test::PcmWave(kRequestFrames, 1, 22050));
        folder.Write("data/wav/se_btg_ready.wav", vel::test::PcmWave(kReadyFrames, 1, 22050));
        folder.Write("data/wav/se_btg_forward.wav", vel::test::PcmWave(kForwardFrames, 1, 22050));
        g_fileMgr.RemoveAllPaks();
        g_soundMode = 1;
        g_numSampleType = 2;
        // Voices can be inspected through the null output without a sound device.
        plat::audio::UseNullOutput({});
        ASSERT_TRUE(CSoundMgr::CreateInstance());

        // Starts from an empty window manager, so no window of an earlier test is found open; the
        // spy is installed after this because the assignment replaces the whole object.
        g_windowMgr = UIWindowMgr();
        windows.Install();

        lua.Open();
        lua.RegisterFunction("AddEntryQueue", AddEntryQueue);
        ASSERT_EQ(luaL_dostring(lua.GetState(), kQueues), 0);
        // The manager reads its list through this hook when it is created, so the function must be
        // registered, the script run and the hook set before CreateInstance.
        GetDataHooks().mainScript = [this] { return &lua; };
        CEntryQueueMgr::DestroyInstance();
        ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
        mgr = g_entryQueueMgr;
        // Answers a modal box as soon as it passes control, so that a handler which opens one
        // returns to the test.
        mode.m_onPass = [](UIWindow* box) { box->SendMsg(nullptr, 0, 0, 0, 0, 0); }; // Enter
    }
    void TearDown() override {
        CEntryQueueMgr::DestroyInstance();
        // The hook captures the fixture, so it must not outlive it.
        GetDataHooks().mainScript = nullptr;
        CSoundMgr::DestroyInstance();
        InstanceCResMgr().UnloadAll();
        g_windowMgr = UIWindowMgr();
        CVelConnection::GetInstance().Disconnect();
        ResetMsgStringTable();
        plat::SetMessageBoxHandler(nullptr);
    }
    /// A received packet: the id, then the bytes.
    static Bytes Packet(uint16_t id, Bytes body) {
        // The id goes low byte first: 0x08d8 becomes d8 08. `body` is taken by value, so the
        // caller's bytes stay as they were.
        body.insert(body.begin(), {uint8_t(id), uint8_t(id >> 8)});
        return body;
    }
    /// A 24-byte name field.
    static Bytes Name(const std::string& name) {
        Bytes b(name.begin(), name.end());
        // Shorter names are padded with zeros. A name of 24 bytes or more fills the field and
        // leaves no terminator.
        b.resize(24, 0);
        return b;
    }
    // A braced {1} among the parts is one byte of value 1, not a vector of length 1 filled with
    // zero, so results and numbers can be written in place.
    static Bytes Cat(std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    /// The frame counts of the voices playing now, in voice order.
    static std::vector<uint32_t> Sounds() {
        std::vector<uint32_t> out;
        for (const auto& v : plat::audio::Voices())
            if (v.playing)
                out.push_back(v.frames);
        return out;
    }
    static bool IsOpen(int id) {
        UIWindow* w = g_windowMgr.GetWindow(id);
        // A closed window can still be found by id until the dead list is processed, so a window
        // on that list counts as closed.
        const auto& dead = g_windowMgr.m_deadList;
        return w && std::find(dead.begin(), dead.end(), w) == dead.end();
    }
    /// Chat lines as "text|colour".
    std::vector<std::string> ChatLines() const {
        std::vector<std::string> out;
        // The text and the colour are recorded apart: the nth message 1 belongs to the nth chat
        // line, and its `b` carries the colour.
        size_t line = 0;
        for (const auto& s : windows.m_sent)
            if (s.msg == 1 && line < windows.m_chatLines.size())
                out.push_back(windows.m_chatLines[line++] + "|" + std::to_string(s.b));
        return out;
    }
    // Drops what was recorded but leaves windows and manager state alone. Messages and chat lines
    // have to go together, or ChatLines would pair texts with the wrong colours.
    void Forget() {
        windows.m_sent.clear();
        windows.m_chatLines.clear();
        mode.m_boxes.clear();
        CSoundMgr::GetInstance()->StopAllSamples();
    }
    /// Connects to a loopback peer; sends then wait in the holding queue.
    void Connect() { ASSERT_TRUE(held.Connect(peer)); }
    /// What was sent since the last call.
    Bytes Sent() { return held.Sent(); }
    nettest::HeldSends held;
    // Only the start of a recorded box, such as "m2100|" and the title; the size follows, so tests
    // compare it with StartsWith.
    std::string Box(int msgId) const {
        return "m" + std::to_string(msgId) + "|" + std::string(BoxTitle()) + "|";
    }

    vel::test::ScopedClientFolder folder;
    QueueWindows windows;
    ModalAnswerMode mode;
    CLuaScript lua;
    nettest::Peer peer;
    // Borrowed from the singleton and not refreshed: after a test destroys or recreates the
    // manager, this pointer must not be used.
    CEntryQueueMgr* mgr = nullptr;
    std::vector<std::string> errors;
};

// Searching backwards from position 0 can match only at the start.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

TEST_F(EntryQueue, TheListComesFromAddEntryQueue) {
    ASSERT_EQ(g_entryQueueList.size(), 4u);
    const EntryQueueInfo& a = *g_entryQueueList.at(1);
    EXPECT_STREQ(a.name, "velmor_arena") << "the first row of an id stays";
    EXPECT_STREQ(a.displayName, "Velmor Arena");
    EXPECT_EQ(a.teamSize, 5);
    EXPECT_EQ(a.opponentSize, 5);
    // 300 is 0x12C; the byte keeps 0x2C, which is 44.
    EXPECT_EQ(a.values[0], 300 & 0xFF);
    EXPECT_EQ(a.values[3], 4);
    EXPECT_EQ(a.levelRule, 2);
    EXPECT_EQ(a.levelValue1, 60);
    EXPECT_STREQ(a.rewardWin, "win");
    EXPECT_STREQ(a.rewardDraw, "draw");
    EXPECT_STREQ(a.rewardLose, "lose");
    EXPECT_STREQ(a.goal, "goal");
    EXPECT_STREQ(a.pictureFile, "a.bmp");
    EXPECT_EQ(g_entryQueueList.at(2)->levelValue1, 80) << "truncated";
    EXPECT_EQ(g_entryQueueList.at(2)->levelValue2, 99);
    // Of 300 letters 259 stay, and the terminator follows them.
    EXPECT_EQ(std::string(g_entryQueueList.at(3)->displayName), std::string(259, 'x')) << "cut to its field";
    EXPECT_EQ(CEntryQueueMgr::FindQueueByName("same_name")->id, 3) << "the first in id order";
    // One letter short of "same_name": the lookup takes whole names, not prefixes.
    EXPECT_EQ(CEntryQueueMgr::FindQueueByName("same_nam"), nullptr);
    EXPECT_EQ(mgr->selectedQueue, nullptr);
    EXPECT_FALSE(mgr->isApplied);
    EXPECT_TRUE(errors.empty());
    CEntryQueueMgr::DestroyInstance();
    EXPECT_TRUE(g_entryQueueList.empty()) << "the manager frees the records";
}

// A wrong argument stops the list function where it is; the rows before it stay.
TEST_F(EntryQueue, AWrongArgumentStopsTheListAndKeepsTheRowsBefore) {
    // In order: a table where the name belongs, text where the team size belongs, 16 arguments
    // instead of 17, and none at all.
    const char* rows[] = {
        "AddEntryQueue(7, {}, 'x', 1, 1, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '')",
        "AddEntryQueue(7, 'n', 'x', 'many', 1, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '')",
        "AddEntryQueue(7, 'n', 'x', 1, 1, 0, 0, 0, 0, 0, 0, 0, '', '', '', '')",
        "AddEntryQueue()",
    };
    for (const char* row : rows) {
        // The list is read at creation, so the manager from SetUp has to go before the new script
        // can take effect.
        CEntryQueueMgr::DestroyInstance();
        const std::string script =
            std::string(
                "function ReadEntryQueueList()\n"
                "  AddEntryQueue(6, 'n6', 'Six', 1, 1, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '')\n  ") +
            row + "\n  AddEntryQueue(8, 'n8', 'Eight', 1, 1, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '')\nend";
        // Running the chunk replaces the global ReadEntryQueueList that SetUp defined.
        ASSERT_EQ(luaL_dostring(lua.GetState(), script.c_str()), 0);
        errors.clear();
        ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
        std::vector<int32_t> ids;
        for (const auto& [id, q] : g_entryQueueList)
            ids.push_back(id);
        // Row 6 was added before the error and stays. Row 8 is valid, but its absence shows that
        // the function did not go on after the bad call.
        EXPECT_EQ(ids, std::vector<int32_t>{6}) << row;
        ASSERT_EQ(errors.size(), 1u) << row;
        EXPECT_NE(errors[0].find("bad argument"), std::string::npos) << errors[0];
    }
}

TEST_F(EntryQueue, ApplicationResults) {
    // Result 1: the waiting window toggles, the name is kept, sound, chat line, applied.
    mgr->selectedQueue = g_entryQueueList.at(1).get();
    // The packet carries the internal name, which is kept in queueName; the chat line shows the
    // display name of the selected queue.
    mgr->OnApplyResult(Packet(0x08d8, Cat({{1}, Name("velmor_arena")})));
    EXPECT_TRUE(IsOpen(209));
    EXPECT_STREQ(mgr->queueName, "velmor_arena");
    EXPECT_TRUE(mgr->isApplied);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{kRequestFrames});
    EXPECT_EQ(ChatLines(), std::vector<std::string>{"[Velmor Arena]m2099|" + std::to_string(0x4763FF)});
    Forget();
    mgr->isApplied = false;
    // Without a selection there is no display name, so the brackets in the chat line stay empty,
    // although the packet names a listed queue.
    mgr->selectedQueue = nullptr;
    mgr->OnApplyResult(Packet(0x08d8, Cat({{1}, Name("ashgrove_field")})));
    EXPECT_FALSE(IsOpen(209)) << "open: closed by the toggle";
    EXPECT_TRUE(mgr->isApplied);
    EXPECT_STREQ(mgr->queueName, "ashgrove_field");
    EXPECT_EQ(ChatLines(), std::vector<std::string>{"[]m2099|" + std::to_string(0x4763FF)});

    // Other results: a box, nothing else.
    const struct {
        // The message ids do not follow the results throughout: 9 gives 2108 and 10 gives 2107,
        // and 15 gives 2109 while 11 to 14 give nothing.
        uint8_t result;
        int msgId; // 0: nothing
    } cases[] = {{2, 2100}, {3, 2101}, {4, 2102},  {5, 2103},  {6, 2104}, {7, 2105},
                 {8, 2106}, {9, 2108}, {10, 2107}, {15, 2109}, {0, 0},    {11, 0},
                 {12, 0},   {13, 0},   {14, 0},    {16, 0},    {255, 0}};
    for (const auto& c : cases) {
        Forget();
        // Cleared each time so that a result which wrongly set it would show. The waiting window
        // is already closed here, so IsOpen below tells whether a result opened it.
        mgr->isApplied = false;
        mgr->OnApplyResult(Packet(0x08d8, Cat({{c.result}, Name("velmor_arena")})));
        if (c.msgId) {
            ASSERT_EQ(mode.m_boxes.size(), 1u) << int(c.result);
            EXPECT_TRUE(StartsWith(mode.m_boxes[0], Box(c.msgId))) << mode.m_boxes[0];
            // The last field of the recorded box is its size.
            EXPECT_TRUE(StartsWith(mode.m_boxes[0].substr(mode.m_boxes[0].rfind('|')), "|280x120"));
        } else {
            EXPECT_TRUE(mode.m_boxes.empty()) << int(c.result);
        }
        EXPECT_FALSE(mgr->isApplied) << int(c.result);
        EXPECT_TRUE(ChatLines().empty()) << int(c.result);
        EXPECT_TRUE(Sounds().empty()) << int(c.result);
        EXPECT_FALSE(IsOpen(209)) << int(c.result);
    }
}

TEST_F(EntryQueue, PlaceInLine) {
    // Opens the queue window first, so that the notice has something to close.
    SpyWindow* queues = static_cast<SpyWindow*>(g_windowMgr.MakeWindow(157));
    ASSERT_NE(queues, nullptr);
    mgr->OnPlaceInLine(Packet(0x08d9, Cat({Name("ashgrove_field"), {7, 0, 0, 0}})));
    EXPECT_TRUE(mgr->isApplied);
    ASSERT_TRUE(IsOpen(209));
    EXPECT_EQ(mgr->selectedQueue, g_entryQueueList.at(2).get());
    UIWindow* standBy = g_windowMgr.GetWindow(209);
    // 20 is both teams of Ashgrove Field, 10 + 10; the place comes from the bytes 7, 0, 0, 0, low
    // byte first.
    EXPECT_EQ(Shown(standBy), "ashgrove_field|20|7");
    EXPECT_FALSE(IsOpen(157)) << "the queue window closes";

    // Open already and a queue selected: the selection stays, the window is filled again.
    mgr->OnPlaceInLine(Packet(0x08d9, Cat({Name("velmor_arena"), {0xFF, 0xFF, 0xFF, 0xFF}})));
    EXPECT_EQ(mgr->selectedQueue, g_entryQueueList.at(2).get());
    // The name is the packet's, but the 20 still comes from the selected Ashgrove Field; Velmor
    // Arena would give 5 + 5 = 10. The place is read as signed, so four 0xFF bytes are -1.
    EXPECT_EQ(Shown(standBy), "velmor_arena|20|-1");
    // The same pointer shows that the open window was filled again, not replaced or toggled shut.
    EXPECT_EQ(g_windowMgr.GetWindow(209), standBy);
}

TEST_F(EntryQueue, PlaceInLineForAQueueTheListDoesNotHold) {
    mgr->OnPlaceInLine(Packet(0x08d9, Cat({Name("sunken_keep"), {3, 0, 0, 0}})));
    // The server's notice counts as an application even when the queue is not in the list.
    EXPECT_TRUE(mgr->isApplied);
    ASSERT_TRUE(IsOpen(209));
    EXPECT_EQ(mgr->selectedQueue, nullptr);
    EXPECT_EQ(Shown(g_windowMgr.GetWindow(209)), "") << "opened, not filled";
    // A name filling its whole field is read within it.
    mgr->OnPlaceInLine(Packet(0x08d9, Cat({Bytes(24, 'q'), {1, 0, 0, 0}})));
    EXPECT_EQ(mgr->selectedQueue, nullptr);
    EXPECT_EQ(Shown(g_windowMgr.GetWindow(209)), "");
    // A packet cut short reads zeros past its end.
    mgr->OnPlaceInLine(Packet(0x08d9, Name("velmor_arena")));
    // Only the name arrived, so the place reads as 0. The queue is known this time: 5 + 5 gives
    // the 10, and the window left empty so far is filled.
    EXPECT_EQ(Shown(g_windowMgr.GetWindow(209)), "velmor_arena|10|0");
}

TEST_F(EntryQueue, CancellationResults) {
    const struct {
        uint8_t result;
        int msgId;
        bool closes; // the waiting window closes and the application ends
    } cases[] = {{1, 2110, true},  {3, 2111, false}, {11, 2112, false},
                 {14, 2113, true}, {0, 0, false},    {2, 0, false}};
    for (const auto& c : cases) {
        // Removes the window that the case before may have closed, so that MakeWindow starts each
        // case with an open one.
        g_windowMgr.ProcessDeadWindows();
        g_windowMgr.MakeWindow(209);
        Forget();
        mgr->isApplied = true;
        mgr->selectedQueue = g_entryQueueList.at(1).get();
        mgr->OnCancelResult(Packet(0x08db, Cat({{c.result}, Bytes(24, 0)})));
        if (c.msgId) {
            ASSERT_EQ(mode.m_boxes.size(), 1u) << int(c.result);
            EXPECT_TRUE(StartsWith(mode.m_boxes[0], Box(c.msgId))) << mode.m_boxes[0];
        } else {
            EXPECT_TRUE(mode.m_boxes.empty()) << int(c.result);
        }
        EXPECT_EQ(mgr->isApplied, !c.closes) << int(c.result);
        EXPECT_EQ(IsOpen(209), !c.closes) << int(c.result);
        // Each of these results writes the chat line, also those without a box. It needs the
        // display name, so the handler has to build it before it clears the selection.
        EXPECT_EQ(ChatLines(), std::vector<std::string>{"[Velmor Arena]m2114|255"}) << int(c.result);
        EXPECT_EQ(mgr->selectedQueue, nullptr) << int(c.result);
    }
}

TEST_F(EntryQueue, AnswerEnterAndResetResults) {
    const struct {
        // Results 1 and 0 bring no box; 3 and 11 use the same messages as a refused cancellation.
        uint8_t result;
        int msgId;
    } answers[] = {{3, 2111}, {11, 2112}, {1, 0}, {0, 0}};
    for (const auto& c : answers) {
        Forget();
        mgr->OnAnswerResult(Packet(0x08de, Cat({{c.result}, Bytes(24, 0)})));
        EXPECT_EQ(mode.m_boxes.size(), c.msgId ? 1u : 0u) << int(c.result);
        if (c.msgId) {
            EXPECT_TRUE(StartsWith(mode.m_boxes[0], Box(c.msgId)));
        }
    }
    Forget();
    // Result 2 comes first, while no voice plays, so that the silence check cannot be confused by
    // the sound of result 1.
    mgr->OnEnterResult(Packet(0x08e1, Cat({{2}, Bytes(48, 0)})));
    EXPECT_TRUE(Sounds().empty());
    mgr->OnEnterResult(Packet(0x08e1, Cat({{1}, Bytes(48, 0)})));
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{kForwardFrames});

    mgr->isApplied = true;
    mgr->selectedQueue = g_entryQueueList.at(1).get();
    EXPECT_TRUE(mgr->HandlePacket(Packet(0x08dc, Bytes(24, 0))));
    EXPECT_TRUE(mgr->isApplied) << "0x08dc does nothing";
    // This packet is only its id; it ends the application and clears the selection without further
    // data.
    EXPECT_TRUE(mgr->HandlePacket(Packet(0x090e, {})));
    EXPECT_FALSE(mgr->isApplied);
    EXPECT_EQ(mgr->selectedQueue, nullptr);
    // 0x08da is the id that CancelApplication sends, so HandlePacket returns false for it.
    EXPECT_FALSE(mgr->HandlePacket(Packet(0x08da, Bytes(24, 0)))) << "a request is no handler's";
    // One byte is too short to hold an id.
    EXPECT_FALSE(mgr->HandlePacket(Bytes{0xd8}));
}

TEST_F(EntryQueue, TheCallToEnter) {
    mgr->selectedQueue = g_entryQueueList.at(2).get();
    // Two 24-byte names follow the id: the queue first, then the name for the notice.
    mgr->OnEnterRequest(Packet(0x08df, Cat({Name("ashgrove_field"), Name("Cora's Team")})));
    EXPECT_STREQ(mgr->queueName, "ashgrove_field");
    EXPECT_STREQ(mgr->noticeName, "Cora's Team");
    EXPECT_TRUE(IsOpen(210));
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{kReadyFrames});
    EXPECT_EQ(ChatLines(), std::vector<std::string>{"[Ashgrove Field]m2115|" + std::to_string(0x4763FF)});
    // A second call while the window is open only closes it.
    Forget();
    mgr->OnEnterRequest(Packet(0x08df, Cat({Bytes(24, 'z'), Name("Other")})));
    EXPECT_FALSE(IsOpen(210));
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(ChatLines().empty());
    // The field came with 24 letters and no zero, so 23 are kept. Both stored names change even
    // though this call only closes the window.
    EXPECT_EQ(std::string(mgr->queueName), std::string(23, 'z')) << "the name keeps its terminator";
    EXPECT_STREQ(mgr->noticeName, "Other");
}

TEST_F(EntryQueue, RequestBytes) {
    Connect();
    mgr->Apply(CEntryQueueMgr::APPLY_PARTY, "a_queue_name_of_thirty_bytes__");
    // The id d7 08 is followed by 2, 0 for APPLY_PARTY and then by the 24-byte name field: 23
    // letters and a zero.
    Bytes want = {0xd7, 0x08, 2, 0};
    Bytes name = Name("a_queue_name_of_thirty_");
    want.insert(want.end(), name.begin(), name.end());
    EXPECT_EQ(Sent(), want) << "the name is cut to 23 bytes";

    mgr->selectedQueue = g_entryQueueList.at(1).get();
    // Five bytes take the terminator along.
    std::memcpy(mgr->noticeName, "Cora", 5);
    mgr->CancelApplication();
    // queueName is still empty at this point, so the name in the request must come from the
    // selected queue.
    EXPECT_EQ(Sent(), Cat({{0xda, 0x08}, Name("velmor_arena")}));
    mgr->RequestAppliedQueueInfo();
    EXPECT_EQ(Sent(), Cat({{0x0a, 0x09}, Name("velmor_arena")}));
    mgr->isApplied = true;
    // Answer 1 accepts and keeps the application; answer 2 declines and ends it. Both send the
    // same two names after the answer byte.
    mgr->AnswerEnterRequest(1);
    EXPECT_EQ(Sent(), Cat({{0xe0, 0x08, 1}, Name("velmor_arena"), Name("Cora")}));
    EXPECT_TRUE(mgr->isApplied);
    mgr->AnswerEnterRequest(2);
    EXPECT_EQ(Sent(), Cat({{0xe0, 0x08, 2}, Name("velmor_arena"), Name("Cora")}));
    EXPECT_FALSE(mgr->isApplied);
}

// After a cancel result or a notice for an unknown queue no queue is selected: the requests name
// the queue the server last named, and without one nothing is sent.
TEST_F(EntryQueue, RequestsWithoutASelectedQueue) {
    Connect();
    mgr->selectedQueue = g_entryQueueList.at(1).get();
    // Result 3 leaves the application standing but clears the selection, which gives the state
    // this test needs.
    mgr->OnCancelResult(Packet(0x08db, Cat({{3}, Bytes(24, 0)})));
    ASSERT_EQ(mgr->selectedQueue, nullptr);
    mgr->CancelApplication();
    mgr->RequestAppliedQueueInfo();
    mgr->isApplied = true;
    mgr->AnswerEnterRequest(2);
    EXPECT_TRUE(Sent().empty()) << "no name known";
    EXPECT_FALSE(mgr->isApplied) << "a decline still ends the application";

    mgr->OnPlaceInLine(Packet(0x08d9, Cat({Name("sunken_keep"), {3, 0, 0, 0}})));
    // The apply result stores the queue's name, while the selection stays null because the list
    // has no such queue.
    mgr->OnApplyResult(Packet(0x08d8, Cat({{1}, Name("sunken_keep")})));
    ASSERT_EQ(mgr->selectedQueue, nullptr);
    mgr->CancelApplication();
    EXPECT_EQ(Sent(), Cat({{0xda, 0x08}, Name("sunken_keep")}));
    mgr->AnswerEnterRequest(1);
    // No call to enter came before, so the notice name goes out as 24 zeros.
    EXPECT_EQ(Sent(), Cat({{0xe0, 0x08, 1}, Name("sunken_keep"), Bytes(24, 0)}));
    mgr->RequestAppliedQueueInfo();
    EXPECT_EQ(Sent(), Cat({{0x0a, 0x09}, Name("sunken_keep")}));
}

// The map server's queue packets reach the manager, and through it the windows, from the game
// mode's packet table.
TEST_F(EntryQueue, TheMapServersPacketsComeThroughThePumpTable) {
    const ZonePacketTable& table = ZonePacketTable::Get();
    // These are the ids the server sends; the requests, such as 0x08da, are not looked up here.
    for (int id : {0x08d8, 0x08d9, 0x08db, 0x08dc, 0x08de, 0x08df, 0x08e1, 0x090e})
        EXPECT_NE(table.HandlerOf(id), nullptr) << std::hex << id;
    CGameMode game;
    const Bytes notice = Packet(0x08d9, Cat({Name("ashgrove_field"), {4, 0, 0, 0}}));
    // The handler gets the whole packet with its id in front, and the length counts those two
    // bytes: 2 + 24 + 4 = 30.
    table.HandlerOf(0x08d9)(game, notice.data(), static_cast<uint16_t>(notice.size()));
    EXPECT_TRUE(mgr->isApplied);
    // The waiting window is filled through the table just as by a direct call: 10 + 10 players and
    // place 4.
    EXPECT_EQ(Shown(g_windowMgr.GetWindow(209)), "ashgrove_field|20|4");
    const Bytes reset = Packet(0x090e, {});
    table.HandlerOf(0x090e)(game, reset.data(), static_cast<uint16_t>(reset.size()));
    EXPECT_FALSE(mgr->isApplied);
    EXPECT_EQ(mgr->selectedQueue, nullptr);
}
