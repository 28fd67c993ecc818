// The map server's accept of a map entry, the character-name results, the boss information and
// the map marks.
#include "Contents/TimeScheduler/Schedules.h"
#include "Contents/TimeScheduler/TimeScheduler.h"
#include "PetWindowSpies.h"
#include "ZonePacketFixture.h"
#include "app/ModeMgr.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStateClock.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateLogin.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "state/GameStatePosition.h"

#include <algorithm>

namespace {

using namespace zonewire;
using Chat = std::vector<std::pair<std::string, uint32_t>>;

// Feeds server packets to a game mode and checks what they leave in the mode, the global state
// objects, the chat and the mode manager. The retry for an unnamed character lives as a schedule
// keyed by the character's id, so the time scheduler must exist from before the first packet until
// after the last frame. It is created after the base set-up and destroyed before the base
// tear-down. Several tests run a table of packets through one mode, so a row's expected values may
// rest on what the rows before it left behind.
class MapArrivalPacketsTest : public ZonePacketTest {
  protected:
    void SetUp() override {
        ZonePacketTest::SetUp();
        ASSERT_TRUE(CTimeScheduler::CreateInstance());
    }
    void TearDown() override {
        CTimeScheduler::DestroyInstance();
        ZonePacketTest::TearDown();
    }
    // A schedule that is found but no longer active counts as stopped, so the tests hold whether a
    // finished retry is removed or only switched off.
    static bool Retrying(uint32_t id) {
        const CSchedule* s = g_timeScheduler->FindSchedule(CReqNameByGidSchedule::kTypeTag, id);
        return s && s->active;
    }
};

TEST_F(MapArrivalPacketsTest, CharacterNameResultsNameRetryOrForget) {
    // The friend carries the same character id as the packets below, so an empty friend list
    // afterwards means that the reply removed this entry.
    CPartyMemberInfo friendEntry;
    friendEntry.m_charId = 150077;
    friendEntry.m_accountId = 2000077;
    friendEntry.m_strName = "Bryn";
    g_partyState.m_friendList.push_back(friendEntry);
    const std::string unknown = Msg(581);
    struct Case {
        const char* what;
        int16_t result;
        std::string name;
        std::string cached; // the name cache after it ("-": none)
        bool retrying, isFriend;
    } cases[] = {
        {"unknown: the stand-in name, a retry", 2, "", unknown.substr(0, 23), true, true},
        {"known: the name, the retry stops", 3, "Brann", "Brann", false, true},
        {"0 only stops a retry", 0, "Mira", "Brann", false, true},
        {"4 forgets the friend", 4, "Bryn", "Brann", false, false},
    };
    // The order of the rows matters. Result 0 carries "Mira", yet the cache must still hold
    // "Brann" from the row before, which shows that this reply's name is ignored; result 4
    // likewise leaves the cache alone and touches only the friend list.
    for (const Case& c : cases) {
        Receive({CharNameResult(c.result, 150077, c.name)});
        EXPECT_EQ(mode->m_charNames[150077], c.cached) << c.what;
        EXPECT_EQ(Retrying(150077), c.retrying) << c.what;
        EXPECT_EQ(!g_partyState.m_friendList.empty(), c.isFriend) << c.what;
    }
}

// A name the server does not know yet is asked for again from the game mode's own frames, six
// seconds of the wall clock apart, until a reply names the character.
TEST_F(MapArrivalPacketsTest, AnUnknownNameIsAskedForAgainUntilAReplyNamesIt) {
    constexpr std::time_t kStart = 1767225600;
    plat::SetManualWallClock(kStart);
    const std::vector<uint8_t> request = nettest::Wire().U16(0x0369).U32(150077).bytes;
    // Sent() has to hand over only the bytes since the last call: if it kept them, the request of
    // second 6 would be found again at second 7 and the list {6, 12} could not come out.
    const auto asked = [&] {
        const std::vector<uint8_t> sent = Sent();
        return std::search(sent.begin(), sent.end(), request.begin(), request.end()) != sent.end();
    };
    Receive({CharNameResult(2, 150077, "")});
    std::vector<int> askedAt;
    // Fourteen frames cover two full waits and one second more, so the list also shows that second
    // 13 does not ask again. The clock moves before each frame, since the frame compares it with
    // the time of the last request.
    for (int second = 0; second <= 13; ++second) {
        plat::SetManualWallClock(kStart + second);
        Frame(1000);
        if (asked())
            askedAt.push_back(second);
    }
    EXPECT_EQ(askedAt, (std::vector<int>{6, 12}));
    Receive({CharNameResult(3, 150077, "Brann")});
    // Were the retry still alive, it would ask again at second 18 and second 24, both inside this
    // stretch.
    for (int second = 14; second <= 26; ++second) {
        plat::SetManualWallClock(kStart + second);
        Frame(1000);
        EXPECT_FALSE(asked()) << second;
    }
    EXPECT_EQ(mode->m_charNames[150077], "Brann");
    plat::SetManualWallClock(0);
}

// Both name replies that can name the player's pet put the name into the pet window's field.
TEST_F(MapArrivalPacketsTest, ThePetsNameReachesThePetWindowByEitherReply) {
    vel::test::MakePetWindows(windowMgr);
    vel::test::PetNameWnd* pet = vel::test::OpenPetWindow(7001);
    ASSERT_NE(pet, nullptr);
    struct Case {
        const char* what;
        Bytes packet;
        std::string shown;
    } cases[] = {
        {"0x0095", ActorName(7001, "Mossling"), "Mossling"},
        {"0x0adf", ActorNameTitle(7001, 3, "Brindle", "Keeper"), "Brindle"},
        {"another actor's name", ActorNameTitle(7002, 3, "Tamsin", ""), "Brindle"},
    };
    // The last packet names actor 7002 while the pet is 7001, so the window and the state must
    // keep "Brindle" from the row before.
    for (const Case& c : cases) {
        Receive({c.packet});
        EXPECT_EQ(pet->ShownName(), c.shown) << c.what;
        EXPECT_EQ(g_companionState.m_szPetName, c.shown) << c.what;
    }
    // The companion state is global and outlives the mode, so the pet's id must not stay set for
    // later tests.
    g_companionState.m_petActorId = -1;
}

TEST_F(MapArrivalPacketsTest, TheUnknownNameTextIsCutToTheFieldAtACharacterBoundary) {
    const std::string hangul = plat::codepage::K("가");
    // Twenty-two single-byte letters leave one byte of the 23 that the cached name may take, and
    // the Hangul character that follows needs more than one. The cut must therefore fall back to
    // 22 bytes.
    std::map<int, std::string> texts{{581, std::string(22, 'x') + "가나"}};
    folder.Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(kMsgStringCount - 1, texts));
    LoadMsgStringTable();
    Receive({CharNameResult(2, 150078, "")});
    EXPECT_EQ(mode->m_charNames[150078], std::string(22, 'x')) << "23 bytes would split a character";
}

TEST_F(MapArrivalPacketsTest, BossInformationMovesTheMarkAndTellsTheChat) {
    struct Case {
        const char* what;
        uint8_t kind;
        uint16_t hours, minutes;
        int32_t x, y;
        Chat chat;
    } cases[] = {
        {"kind 1 only moves the mark", 1, 0, 0, 30, 40, {}},
        {"kind 0 clears it and says so", 0, 0, 0, -1, -1, {{Msg(1223), 0xFFFFFF}}},
        {"kind 2 shows it", 2, 0, 0, 30, 40, {{"m1225", 0xFFFFFF}}},
        {"kind 3 in hours", 3, 2, 5, -1, -1, {{"m1224", 0xFFFFFF}}},
        {"kind 3 in a minute", 3, 0, 1, -1, -1, {{"m1261", 0xFFFFFF}}},
        {"kind 4 is no kind", 4, 0, 0, -1, -1, {}},
    };
    for (const Case& c : cases) {
        // Each packet carries 30, 40, so a row that expects -1, -1 shows that the kind decides and
        // not the coordinates. The kind 2 row sets the mark just before kind 3, so the -1 there is
        // a real clearing and no leftover. Kind 3 picks its line by the time: 2 hours 5 minutes
        // gives m1224, 0 hours 1 minute gives m1261.
        Receive({BossInfo(c.kind, 30, 40, c.hours, c.minutes, "Brann")});
        EXPECT_EQ(mode->m_bossPos[0], c.x) << c.what;
        EXPECT_EQ(mode->m_bossPos[1], c.y) << c.what;
        EXPECT_EQ(TakeChat(), c.chat) << c.what;
    }
}

TEST_F(MapArrivalPacketsTest, AMapMarkLastsItsDrawsAndANewOneStartsThemAgain) {
    Receive({MapMark(7, 20, 30)});
    ASSERT_EQ(g_mapState.m_mapMarks.count(7), 1u);
    EXPECT_EQ(g_mapState.m_mapMarks[7].remaining, 120);
    for (int i = 0; i < 100; ++i)
        mode->DrawMapMarks(nullptr);
    // After 100 draws the mark has 20 left. The second packet for id 7 replaces the position and
    // sets the count back to 120, so 119 more draws leave one and the draw after them removes the
    // entry. Without the restart it would be gone after 20.
    Receive({MapMark(7, 21, 31)});
    EXPECT_EQ(g_mapState.m_mapMarks[7].remaining, 120);
    EXPECT_EQ(g_mapState.m_mapMarks[7].x, 21);
    for (int i = 0; i < 119; ++i)
        mode->DrawMapMarks(nullptr);
    EXPECT_EQ(g_mapState.m_mapMarks.count(7), 1u);
    mode->DrawMapMarks(nullptr);
    EXPECT_EQ(g_mapState.m_mapMarks.count(7), 0u);
}

TEST_F(MapArrivalPacketsTest, TheAcceptStartsTheMapsModeAndLogsOnlyWhenAsked) {
    g_mapState.m_curMapName = "demo2";
    // The pass without logging must come first: it expects no PingLog.txt, and the second pass
    // creates that file.
    for (int logging : {0, 1}) {
        g_loginState.m_account.pingLogOn = logging;
        // Two send times go in before each accept; they are dropped when logging starts and stay
        // when it is off.
        g_clockState.m_pingSendTimes = {5, 6};
        // Blocked anew in each pass, so the unblocked state checked below is the work of this
        // accept.
        CVelConnection::GetInstance().SetBlock(true);
        Receive({AcceptEnter(5000, 20, 21, 4)});
        EXPECT_EQ(g_modeMgr.m_nextWorldName, "demo2.rsw");
        EXPECT_EQ(g_modeMgr.m_nextModeType, CModeMgr::MODE_GAME);
        EXPECT_FALSE(CVelConnection::GetInstance().IsBlocked());
        EXPECT_EQ(plat::fs::Exists("PingLog.txt"), logging == 1);
        EXPECT_EQ(g_clockState.m_pingSendTimes.size(), logging ? 0u : 2u);
    }
}

TEST_F(MapArrivalPacketsTest, TheNewerAcceptAlsoTakesThePlayersBalloonStyle) {
    g_mapState.m_curMapName = "demo2";
    CVelConnection::GetInstance().SetBlock(true);
    Receive({AcceptEnter2(5000, 20, 21, 4, 3)});
    EXPECT_EQ(g_loginState.m_account.playerDisplayValue, 3);
    EXPECT_EQ(g_modeMgr.m_nextWorldName, "demo2.rsw");
    EXPECT_EQ(g_modeMgr.m_nextModeType, CModeMgr::MODE_GAME);
    EXPECT_EQ(std::make_pair(g_positionState.m_playerPosX, g_positionState.m_playerPosY),
              std::make_pair(20, 21));
    EXPECT_FALSE(CVelConnection::GetInstance().IsBlocked());
}

TEST_F(MapArrivalPacketsTest, TheStatusDumpIsFiveLines) {
    // The twelve bytes are six pairs, one for each attribute. The first chat line takes the first
    // of each pair (9, 8, 7, 6, 5, 4) and the second line the other one (1 to 6), so mixed-up
    // fields would show at once. The zeros fill the rest of the packet.
    Receive({Wire()
                 .U16(0x0214)
                 .U8(9)
                 .U8(1)
                 .U8(8)
                 .U8(2)
                 .U8(7)
                 .U8(3)
                 .U8(6)
                 .U8(4)
                 .U8(5)
                 .U8(5)
                 .U8(4)
                 .U8(6)
                 .U16(100)
                 .Zeros(26)
                 .bytes});
    const Chat chat = TakeChat();
    ASSERT_EQ(chat.size(), 5u);
    EXPECT_EQ(chat[0].first,
              "             STR=  9      AGI=  8      VIT=  7      INT=  6      DEX=  5      LUK=4");
    EXPECT_EQ(chat[1].first,
              "standard STR=  1      AGI=  2      VIT=  3      INT=  4      DEX=  5      LUK= 6");
    // Only the first 17 characters are compared, which end just after the 100 sent above.
    EXPECT_EQ(chat[2].first.substr(0, 17), "    attPower=100 ");
}

} // namespace
