// The game mode's name caches: requests per id with their 2500 ms guard, the retry schedule that
// stands in for a request, the three replies as bytes, the replay snapshot, name colours, and the
// administrators' chat log on disk.
#include "ChatFixture.h"
#include "Contents/TimeScheduler/Schedules.h"
#include "Contents/TimeScheduler/TimeScheduler.h"
#include "mode/game/chat/ChatLog.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/names/NameCaches.h"
#include "platform/fs/Fs.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateParty.h"
#include "state/GuildInfo.h"

namespace {

using nettest::Wire;
using Bytes = std::vector<uint8_t>;

// Runs the real name caches but catches the message that would go to a waiting party, so a test
// can see which names were handed on, with which value, and in what order.
class WaiterSpy : public CNameCaches {
  public:
    std::vector<std::pair<std::string, int>> arrived;

  protected:
    void SendNameWaiterMsg(const std::string& name, int value) override { arrived.emplace_back(name, value); }
};

// Each test gets its own `names`, so records, guards and waiters start out empty, but the global
// states a test changes outlive it and are put back by hand where needed.
class Names : public ChatTest {
  protected:
    WaiterSpy names;
    static Bytes Request(uint16_t id, uint32_t who) { return Wire().U16(id).U32(who).bytes; }
};

// The steps share one cache and one clock, so each builds on those before it; moving or dropping
// one changes what the later ones should send.
TEST_F(Names, OneRequestPerIdWithinTheGuard) {
    struct Step {
        const char* what;
        std::function<void(CNameCaches&)> act;
        std::vector<Bytes> sent;
    };
    const Step steps[] = {
        {"first name request", [](CNameCaches& n) { n.RequestCharName(150001); }, {Request(0x0369, 150001)}},
        {"again at once", [](CNameCaches& n) { n.RequestCharName(150001); }, {}},
        {"another id", [](CNameCaches& n) { n.RequestCharName(150002); }, {Request(0x0369, 150002)}},
        {"2499 ms on",
         [](CNameCaches& n) {
             // One millisecond short of the guard, so the request is still swallowed. A swallowed
             // request must not restart the guard, or the next step, only 1 ms later, would stay
             // silent too.
             Advance(2499);
             n.RequestCharName(150001);
         },
         {}},
        {"2500 ms on",
         [](CNameCaches& n) {
             // 2499 + 1 = 2500 ms since the first request: the guard ends at exactly 2500, not
             // after it.
             Advance(1);
             n.RequestCharName(150001);
         },
         {Request(0x0369, 150001)}},
        {"after the answer",
         [](CNameCaches& n) {
             // The clock stands still here, so only forgetting the request can let the next one
             // out.
             n.ForgetCharNameRequest(150001);
             n.RequestCharName(150001);
         },
         {Request(0x0369, 150001)}},
        {"id 0", [](CNameCaches& n) { n.RequestCharName(0); }, {}},
        {"record request", [](CNameCaches& n) { n.RequestCharInfo(2000002); }, {Request(0x0368, 2000002)}},
        {"record again", [](CNameCaches& n) { n.RequestCharInfo(2000002); }, {}},
        {"record of id 0", [](CNameCaches& n) { n.RequestCharInfo(0); }, {}},
        {"unknown name looked up", [](CNameCaches& n) { EXPECT_EQ(n.GetCharName(150009), ""); },
         {Request(0x0369, 150009)}},
        {"and again", [](CNameCaches& n) { EXPECT_EQ(n.GetCharName(150009), ""); }, {}},
    };
    for (const Step& s : steps) {
        s.act(names);
        // Taking the packets after each step empties the list, so an empty expectation means that
        // this very step sent nothing.
        EXPECT_EQ(TakeSent(), s.sent) << s.what;
    }
    // The record request leaves an empty record, so that lookups stop asking.
    ASSERT_TRUE(names.m_nameRecords.count(2000002));
    // Twice the guard's length, so the silence that follows comes from the stored empty record and
    // not from a guard still running.
    Advance(5000);
    EXPECT_EQ(names.GetCharInfo(2000002).name, "");
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(Names, ARunningRetryScheduleAsksInstead) {
    // Begins with a new scheduler, so that no schedule left by earlier code can hold a request
    // back.
    CTimeScheduler::DestroyInstance();
    ASSERT_TRUE(CTimeScheduler::CreateInstance());
    auto* retry = new CReqNameByGidSchedule(0, 5, CSchedule::REPEAT);
    // The lookup is matched against this id: 150001 stays silent, while 150002, which has no
    // schedule, still sends its own request.
    retry->characterId = 150001;
    g_timeScheduler->AddSchedule(retry);
    EXPECT_EQ(names.GetCharName(150001), "");
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(names.GetCharName(150002), "");
    EXPECT_EQ(TakeSent(), std::vector<Bytes>{Request(0x0369, 150002)});
    // Left in place, the schedule would go on holding back requests for 150001, an id later tests
    // ask for.
    CTimeScheduler::DestroyInstance();
}

TEST_F(Names, RepliesFillTheCaches) {
    // Fills a 24-byte name field to the last byte, leaving no room for a terminating zero, so a
    // reader has to stop at the field's width.
    const std::string full24 = "Velmorathenskarinellaxx!";
    ASSERT_EQ(full24.size(), 24u);
    // Both requests start their guards, which the end of the test needs in order to show that the
    // answers lift them.
    names.RequestCharInfo(2000002);
    names.RequestCharName(150001);
    TakeSent();
    // The waiter is kept under the character's id; the answer passes on its value, 77, and removes
    // the entry.
    names.m_nameWaiters[150001] = 77;
    g_partyState.m_friendList.push_back({});
    g_partyState.m_friendList.back().m_charId = 150001;

    const Bytes actor = Wire().U16(0x0095).U32(7001).Text("Mossling", 24).bytes;
    const Bytes full = Wire()
                           .U16(0x0195)
                           .U32(2000002)
                           .Text("Mira", 24)
                           .Text("Eastreach Band", 24)
                           .Text("Velmor Guard", 24)
                           .Text(full24, 24)
                           .bytes;
    const Bytes charName = Wire().U16(0x0194).U32(150001).Text(full24, 24).bytes;
    ASSERT_TRUE(names.OnActorName(actor.data(), actor.size()));
    ASSERT_TRUE(names.OnActorNameFull(full.data(), full.size()));
    ASSERT_TRUE(names.OnCharName(charName.data(), charName.size()));
    // Short packets keep nothing.
    EXPECT_FALSE(names.OnCharName(charName.data(), charName.size() - 1));
    // The full answer takes 2 + 4 + 4 * 24 = 102 bytes, so 101 is one byte short and must be
    // refused.
    EXPECT_FALSE(names.OnActorNameFull(full.data(), 101));

    EXPECT_EQ(names.GetActorName(7001), "Mossling");
    EXPECT_EQ(names.FindActorIdByName("Mossling"), 7001);
    // The search takes whole names only; a mere beginning finds nobody, which is reported as 0.
    EXPECT_EQ(names.FindActorIdByName("Moss"), 0);
    const CharInfoRecord& r = names.GetCharInfo(2000002);
    EXPECT_EQ(r.name, "Mira");
    EXPECT_EQ(r.partyName, "Eastreach Band");
    EXPECT_EQ(r.guildName, "Velmor Guard");
    EXPECT_EQ(r.guildPosition, full24);
    EXPECT_EQ(names.GetCharName(150001), full24);
    EXPECT_EQ(g_partyState.m_friendList.back().m_strName, full24);
    EXPECT_EQ(names.arrived, (std::vector<std::pair<std::string, int>>{{full24, 77}}));
    EXPECT_TRUE(names.m_nameWaiters.empty());
    // The answers end the guard: the next miss asks at once.
    names.RequestCharInfo(2000002);
    // Sent although the name is already cached: a request looks at the guard, not at the cache. No
    // time has passed since the first one.
    names.RequestCharName(150001);
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{Request(0x0368, 2000002), Request(0x0369, 150001)}));
}

TEST_F(Names, ArrivedNameReachesTheChatAndWhisperWindows) {
    // The chat window has to exist before the answer comes in, or there is no window to receive
    // the message.
    g_windowMgr.MakeWindow(1);
    const Bytes charName = Wire().U16(0x0194).U32(150001).Text("Cora", 24).bytes;
    names.OnCharName(charName.data(), charName.size());
    SpyWindow* chat = WindowMgrSpy::Window(1);
    ASSERT_TRUE(chat);
    ASSERT_EQ(chat->m_msgs.size(), 1u);
    EXPECT_EQ(chat->m_msgs[0].msg, 154);
    ASSERT_FALSE(spy.m_sent.empty());
    EXPECT_EQ(spy.m_sent.back().msg, 154);
}

TEST_F(Names, ThePetsNameAndTheGuildsNamelessMembersTakeArrivedNames) {
    g_companionState.m_petActorId = 7001;
    const Bytes pet = Wire().U16(0x0095).U32(7001).Text("Mossling", 24).bytes;
    const Bytes other = Wire().U16(0x0095).U32(7002).Text("Brindle", 24).bytes;
    names.OnActorName(pet.data(), pet.size());
    // Arrives after the pet's own answer, so a cache that ignored the actor id would overwrite the
    // name with "Brindle".
    names.OnActorName(other.data(), other.size());
    EXPECT_EQ(g_companionState.m_szPetName, "Mossling");
    g_companionState.m_petActorId = -1;

    g_guildInfo = CGuildInfo();
    g_guildInfo.m_nMasterCharId = 150001;
    const struct {
        int charId;
        const char* before;
        // An empty name and "m581" both count as nameless and are filled in; "Tamsin" is a real
        // name and stays, though the answer for 150003 says "Someone".
        const char* after;
    } members[] = {{150001, "", "Aldric"}, {150002, "m581", "Cora"}, {150003, "Tamsin", "Tamsin"}};
    for (const auto& m : members) {
        CGuildMemberInfo info;
        info.m_charId = m.charId;
        info.m_strName = m.before;
        g_guildInfo.AddMember(info);
    }
    for (const auto& [id, name] : std::vector<std::pair<uint32_t, std::string>>{
             {150001, "Aldric"}, {150002, "Cora"}, {150003, "Someone"}}) {
        const Bytes reply = Wire().U16(0x0194).U32(id).Text(name, 24).bytes;
        names.OnCharName(reply.data(), reply.size());
    }
    EXPECT_EQ(g_guildInfo.m_strMasterName, "Aldric");
    // Pairs members with the table by position, so it relies on the list keeping the order in
    // which they were added.
    auto member = g_guildInfo.m_listMember.begin();
    for (const auto& m : members)
        EXPECT_EQ((member++)->m_strName, m.after) << m.charId;
    g_guildInfo = CGuildInfo();
}

TEST_F(Names, SnapshotOfTheRecords) {
    Bytes out = {9, 9};
    // Without records the count is 0 and the buffer keeps its old bytes; with one record, below,
    // those bytes are replaced rather than added to.
    EXPECT_EQ(names.WriteCharInfoSnapshot(out), 0);
    EXPECT_EQ(out, (Bytes{9, 9}));
    const Bytes full =
        Wire().U16(0x0195).U32(5).Text("Ana", 24).Text("P", 24).Text("", 24).Text("Chief", 24).bytes;
    names.OnActorNameFull(full.data(), full.size());
    EXPECT_EQ(names.WriteCharInfoSnapshot(out), 1);
    // The record count, then per record its id and four strings, each a 32-bit length and its
    // characters without a terminator. An empty string is just a length of 0. Here that makes 4 +
    // 4 + 7 + 5 + 4 + 9 = 33 bytes.
    const Bytes expected = Wire()
                               .U32(1)
                               .U32(5)
                               .U32(3)
                               .Raw(Bytes{'A', 'n', 'a'})
                               .U32(1)
                               .Raw(Bytes{'P'})
                               .U32(0)
                               .U32(5)
                               .Raw(Bytes{'C', 'h', 'i', 'e', 'f'})
                               .bytes;
    EXPECT_EQ(out, expected);
}

TEST_F(Names, NameColours) {
    // The listed account outranks the job: job 1002 gives 0x0000FFFF for this account but
    // 0x00C3C3FF for another. The neighbours 3998 and 3999, and 31999 and 32000, pin the upper
    // ends of two job ranges.
    g_yellowAids = {2000009};
    const struct {
        int job, account;
        uint32_t colour;
    } cases[] = {
        {0, 2000009, 0x0000FFFF},     {1002, 2000009, 0x0000FFFF}, {1002, 2000003, 0x00C3C3FF},
        {3998, 2000003, 0x00C3C3FF},  {3999, 2000003, 0x00FFFFFF}, {20021, 2000003, 0x00C3C3FF},
        {31999, 2000003, 0x00C3C3FF}, {32000, 2000003, 0x00FFFFFF}, {45, 2000003, 0x00F7B895},
        {0, 2000003, 0x00FFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetNameColor(c.job, c.account), c.colour) << c.job << " " << c.account;
    g_yellowAids.clear();
}

class ChatLogFile : public ChatTest {
  protected:
    void SetUp() override {
        ChatTest::SetUp();
        g_adminAids = {2000001};
        // Forgets the path and line count of an earlier log, which would otherwise carry over into
        // the next test.
        g_chatLog = ChatLogState();
        g_cmdSwitches.chatAutoSave = 1; // "/autosavechat" is on while a log is kept
    }
    void TearDown() override {
        g_adminAids.clear();
        g_chatLog = ChatLogState();
        g_cmdSwitches.chatAutoSave = 0;
        ChatTest::TearDown();
    }
    // Reads raw bytes, because the log holds a zero after each line that a comparison as C text
    // would stop at.
    static Bytes Read(const std::string& path) {
        Bytes b;
        plat::fs::ReadFile(path, b);
        return b;
    }
};

// "abc" takes 3 + 3 = 6 bytes and "de" 2 + 3 = 5, so the second line starts at byte 6 and the file
// ends at 11.
TEST_F(ChatLogFile, LinesAreAppendedWithTheirTerminator) {
    ASSERT_TRUE(OpenChatLog());
    AppendChatLog("abc");
    EXPECT_EQ(Read(g_chatLog.path), (Bytes{'a', 'b', 'c', 0, '\r', '\n'}));
    AppendChatLog("de");
    EXPECT_EQ(Read(g_chatLog.path), (Bytes{'a', 'b', 'c', 0, '\r', '\n', 'd', 'e', 0, '\r', '\n'}));
    EXPECT_EQ(g_chatLog.lines, 2);
}

// Numbering starts at 000, so three logs use up 000 to 002 and the fourth is 003. Opening it also
// sets the line count back to 0, though the log before it had one line.
TEST_F(ChatLogFile, TheFirstFreeNameAfterThreeLogs) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(OpenChatLog());
        AppendChatLog("x");
    }
    ASSERT_TRUE(OpenChatLog());
    EXPECT_TRUE(plat::fs::NameEquals(g_chatLog.path, "Chat\\Chat003.txt")) << g_chatLog.path;
    EXPECT_EQ(g_chatLog.lines, 0);
}

// The autosave switch stays on from the set-up, so the empty administrator list alone causes the
// refusal. A line appended after it must not even create the folder.
TEST_F(ChatLogFile, OnlyAdministratorsKeepALog) {
    g_adminAids.clear();
    EXPECT_FALSE(OpenChatLog());
    AppendChatLog("abc");
    EXPECT_FALSE(plat::fs::Exists("Chat"));
}

} // namespace
