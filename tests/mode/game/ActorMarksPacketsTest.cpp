// Marks, gauges, casts and shop signs of actors in sight, the party's and guild's member marks on
// the map, the player's progress bar and the rank of a combat map, from the loopback map server.
#include "ActorWire.h"
#include "SkillPacketFixture.h"
#include "actor/Player.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateMap.h"
#include "state/GameStatePlayer.h"
#include "state/GameStatePosition.h"
#include "state/GameStateWindows.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/Weather.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace actorwire;
using zonewire::ActorMark2;
using zonewire::ActorTimer;
using Bytes = std::vector<uint8_t>;

/// The player's actor that keeps the messages it is sent before handling them.
class ListeningPlayer : public CPlayer {
  public:
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) override {
        // Recording comes before the base call, so a message the base class sends back to this
        // object while handling one is listed after the message that caused it.
        messages.push_back(message);
        calls.push_back({message, p1, p2});
        CPlayer::SendMsg(sender, message, p1, p2, p3, p4);
    }
    std::vector<int> messages;
    // Only the message and its first two arguments are kept. A difference in the sender, p3 or p4
    // does not show in a comparison.
    std::vector<std::tuple<int, intptr_t, intptr_t>> calls;
};

class ActorMarksPacketsTest : public SkillPacketTest {
  protected:
    void SetUp() override {
        SkillPacketTest::SetUp();
        g_effectMgr->RegisterAllocator(1114, new CEffectAllocator<ProbeEffect>);
        // This pointer is also what TearDown puts back into the world after a test has called
        // Listen.
        player = mode->m_world->m_player;
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        // The world must point at its own player again before the listening one is destroyed.
        // Otherwise the base TearDown would run with a dangling m_player.
        if (listening)
            mode->m_world->m_player = player;
        listening.reset();
        SkillPacketTest::TearDown();
    }
    /// The listening player in place of the world's own for the rest of the test.
    ListeningPlayer& Listen() {
        listening = std::make_unique<ListeningPlayer>();
        // The packets in these tests name the player by account id, so the replacement has to
        // carry the same id as its gid.
        listening->m_gid = static_cast<int>(g_identityState.m_accountId);
        mode->m_world->m_player = listening.get();
        return *listening;
    }
    // Gives the first two arguments of each matching message in the order received. An empty
    // result means that none arrived since the actor's record was last cleared.
    static std::vector<std::pair<intptr_t, intptr_t>> Args(const TestActor* a, int message) {
        std::vector<std::pair<intptr_t, intptr_t>> out;
        for (const auto& r : Of(a, message))
            out.emplace_back(r.p1, r.p2);
        return out;
    }
    // Repeats are counted, so an expected 1 fails both when the effect is missing and when it was
    // launched twice.
    static int Count(const CAbleToMakeEffect* a, int effect) {
        const std::vector<int> ids = Effects(a);
        return static_cast<int>(std::count(ids.begin(), ids.end(), effect));
    }
    CPlayer* player = nullptr;
    std::unique_ptr<ListeningPlayer> listening;
};

TEST_F(ActorMarksPacketsTest, MarksAndTimersReachTheActorButNoneOfThePlayersCompanions) {
    using Pairs = std::vector<std::pair<intptr_t, intptr_t>>;
    // The wanted pairs follow from width and unit. The 32-bit 0xFFFFFFFF is read as signed and
    // arrives as -1. A timer of 7 seconds arrives as 7 * 1000 = 7000, while 0xFFFFFFFF seconds
    // would overflow an int and is held at INT_MAX.
    struct Case {
        const char* what;
        Bytes packet;
        int message;
        Pairs monster; ///< what the monster got with that message
    } cases[] = {
        {"a mark's signed 16-bit values", ActorMark(kMonster, -5, 300), 34, {{-5, 300}}},
        {"a mark of 32-bit values", ActorMark2(kMonster, 70000, 0xFFFFFFFF), 34, {{70000, -1}}},
        {"a timer in milliseconds", ActorTimer(kMonster, 7), 82, {{7000, 0}}},
        {"a timer past what an int holds stops there", ActorTimer(kMonster, 0xFFFFFFFF), 82, {{INT_MAX, 0}}},
        {"an actor not in sight", ActorMark(4242, 1, 2), 34, {}},
    };
    for (const Case& c : cases) {
        // Several cases share a message number, so what an earlier packet left behind would be
        // counted for the next one.
        monster->received.clear();
        Receive({c.packet});
        EXPECT_EQ(Args(monster, c.message), c.monster) << c.what;
    }
    // The player's homunculus keeps its own gauge: neither mark reaches it.
    g_companionState.m_homunId = static_cast<int>(kMonster);
    monster->received.clear();
    Receive({ActorMark(kMonster, 1, 2), ActorMark2(kMonster, 3, 4)});
    EXPECT_TRUE(Of(monster, 34).empty());
    g_companionState.m_homunId = -1;
    // The player itself takes the short mark: its gauge shows.
    Receive({ActorMark(g_identityState.m_accountId, 40, 50)});
    EXPECT_NE(player->m_gauge, nullptr);
}

TEST_F(ActorMarksPacketsTest, PartyAndGuildMemberMarksAreKeptByMemberAndForgottenElsewhere) {
    const uint32_t me = g_identityState.m_accountId;
    // Both party packets fill the same map, and a coordinate of -1 is stored as it came. The
    // player's own entry is dropped from the party's marks and from the guild's.
    Receive({PartyMemberMark(2000007, 33, 44), PartyMemberMark(me, 1, 1), PartyMemberPos(2000008, -1, 60),
             GuildMemberPos(2000009, 70, 80), GuildMemberPos(me, 2, 2)});
    // The size is checked before the lookups below because operator[] inserts an empty entry for a
    // missing member, which would change the count.
    ASSERT_EQ(mode->m_partyMarks.size(), 2u) << "the player's own mark is not kept";
    EXPECT_EQ(std::make_pair(mode->m_partyMarks[2000007].x, mode->m_partyMarks[2000007].y), std::make_pair(33, 44));
    EXPECT_EQ(std::make_pair(mode->m_partyMarks[2000008].x, mode->m_partyMarks[2000008].y), std::make_pair(-1, 60));
    ASSERT_EQ(mode->m_guildMarks.size(), 1u);
    EXPECT_EQ(std::make_pair(mode->m_guildMarks[2000009].x, mode->m_guildMarks[2000009].y), std::make_pair(70, 80));

    // A member on this map is shown as one of the player's; one elsewhere loses mark and relation.
    g_mapState.m_curMapName = "velmor";
    // Cleared first, so that the 1 expected below can only come from the packet. The packet's map
    // name carries the .gat ending and the current map's name does not, yet the two must match.
    bryn->m_relationFlag = 0;
    Receive({MemberMapInfo(kBryn, "velmor.gat")});
    EXPECT_EQ(bryn->m_relationFlag, 1);
    // The guild mark is sent first so that the map change has something to remove. Member 2000009,
    // who did not move, keeps its mark, which leaves a size of 1.
    Receive({GuildMemberPos(kBryn, 5, 6), MemberMapInfo(kBryn, "eastreach.gat")});
    EXPECT_EQ(bryn->m_relationFlag, 0);
    EXPECT_EQ(mode->m_guildMarks.count(static_cast<int>(kBryn)), 0u);
    EXPECT_EQ(mode->m_guildMarks.size(), 1u);
}

TEST_F(ActorMarksPacketsTest, ACancelledCastEndsTheCastingAndItsEffect) {
    const auto owner = static_cast<int32_t>(kBryn);
    ASSERT_NE(g_effectMgr->LaunchEffect(owner, 1114, 0, 0, 0, 0, -1, false), nullptr);
    Receive({CastCancel(kBryn)});
    // The whole list is compared, so the order counts and one message more would fail the test.
    EXPECT_EQ(bryn->Messages(), (std::vector<int>{84, 87, 83}));
    EXPECT_EQ(g_effectMgr->FindEffect(owner, 1114), nullptr);
    // The player's cast: the same messages, and the end of a progress bar the server started is sent.
    const auto me = static_cast<int32_t>(g_identityState.m_accountId);
    ASSERT_NE(g_effectMgr->LaunchEffect(me, 1114, 0, 0, 0, 0, -1, false), nullptr);
    ListeningPlayer& p = Listen();
    g_windowState.m_progressBarOn = 1;
    // The cancel for 4242, who is not in sight, must add neither a message nor a second reply.
    Receive({CastCancel(g_identityState.m_accountId), CastCancel(4242)});
    EXPECT_EQ(p.messages, (std::vector<int>{84, 87, 83}));
    EXPECT_EQ(g_windowState.m_progressBarOn, 0);
    // The reply is the bare packet number 0x02f1, low byte first, with nothing after it.
    EXPECT_EQ(Sent(), (Bytes{0xf1, 0x02}));
    EXPECT_NE(g_effectMgr->FindEffect(me, 1114), nullptr) << "the player's own effect stays";
}

TEST_F(ActorMarksPacketsTest, TheProgressBarStopTakesThePlayersGaugeAway) {
    Receive({Wire().U16(0x02f0).U32(0).U32(4).bytes});
    // Without this check the null expected after the stop would also pass if the bar had never
    // been shown.
    ASSERT_NE(player->m_overheadWnds[3], nullptr);
    Receive({ProgressBarStop()});
    EXPECT_EQ(player->m_overheadWnds[3], nullptr);
    EXPECT_EQ(Sent(), (Bytes{0xf1, 0x02}));
    // And the achievement window's toggle of 0x0ab8 reaches the player.
    ListeningPlayer& p = Listen();
    Receive({PlayerMessage149()});
    EXPECT_EQ(p.messages, std::vector<int>{149});
}

TEST_F(ActorMarksPacketsTest, ATargetOutOfRangeSendsThePlayerTowardsIt) {
    ListeningPlayer& p = Listen();
    // The packet carries two cells and a range. The target's cell (12, 10) goes to the monster,
    // the player's cell (4, 12) to the player, and 3 becomes the attack range.
    Receive({TargetOutOfRange(kMonster, 12, 10, 4, 12, 3)});
    EXPECT_EQ(g_positionState.m_attackRange, 3);
    EXPECT_EQ(Args(monster, 61), (std::vector<std::pair<intptr_t, intptr_t>>{{12, 10}}));
    // The order matters: the player first gets its own cell with 61, then the target's id with 60.
    EXPECT_EQ(p.calls, (std::vector<std::tuple<int, intptr_t, intptr_t>>{{61, 4, 12}, {60, kMonster, 0}}));
}

TEST_F(ActorMarksPacketsTest, ShopSignsCloseAndTheMvpSparkleShows) {
    // The text travels as a pointer inside an integer argument. A string literal lives for the
    // whole program, so the pointer stays valid.
    bryn->SendMsg(nullptr, 55, reinterpret_cast<intptr_t>("Draughts"), 0, 0, 0);
    bryn->SendMsg(nullptr, 141, reinterpret_cast<intptr_t>("Buying"), 0, 0, 0);
    ASSERT_NE(bryn->m_overheadWnds[2], nullptr);
    ASSERT_NE(bryn->m_overheadWnds[4], nullptr);
    Receive({VendingShopClosed(kBryn)});
    // The two signs sit in separate overhead slots, 2 and 4, and each closing packet clears just
    // its own.
    EXPECT_EQ(bryn->m_overheadWnds[2], nullptr);
    EXPECT_NE(bryn->m_overheadWnds[4], nullptr);
    Receive({ActorNotice142(kBryn), VendingShopClosed(4242)});
    EXPECT_EQ(bryn->m_overheadWnds[4], nullptr);

    g_displayState.m_isEffectOn = 1;
    Receive({MvpEffect(kMonster), MvpEffect(g_identityState.m_accountId), MvpEffect(4242)});
    EXPECT_EQ(Count(monster, 68), 1);
    EXPECT_EQ(Count(player, 68), 1);
}

TEST_F(ActorMarksPacketsTest, AGuildEmblemNeedsAGuildAndAVersion) {
    struct Case {
        uint32_t guild;
        int16_t version;
        int wantGuild, wantVersion;
    } cases[] = {{0, 3, 0, 0}, {77, 0, 77, 0}, {77, 3, 77, 3}, {78, -1, 78, 3}};
    // The cases build on each other, as Bryn keeps guild and version between them. Guild 0 changes
    // nothing, version 0 sets the guild alone, and version -1 moves Bryn to guild 78 while the 3
    // from the case before stays.
    for (const Case& c : cases) {
        Receive({GuildEmblemChange(kBryn, c.guild, c.version), GuildEmblemChange(4242, c.guild, c.version)});
        EXPECT_EQ(bryn->m_guildId, c.wantGuild) << c.guild << "/" << c.version;
        EXPECT_EQ(bryn->m_emblemVersion, c.wantVersion) << c.guild << "/" << c.version;
    }
}

TEST_F(ActorMarksPacketsTest, TheOlderStateAndCellPacketsReachTheActor) {
    // 0x0119: the effect state is a signed 16-bit value widened.
    Receive({ActorStateOld(kMonster, 1, 2, -2, 0)});
    ASSERT_EQ(Of(monster, 43).size(), 1u);
    Receive({ActorStateOld(g_identityState.m_accountId, 3, 4, 0x20, 0)});
    EXPECT_EQ(g_playerState.m_bodyStates, (std::array<int, 3>{3, 4, 0x20}));

    // 0x01ff: the actor stands on the cell at once.
    Receive({SetCell(kBryn, 7, 9)});
    float x = 0, z = 0;
    mode->CellToWorld(7, 9, &x, &z);
    EXPECT_EQ(std::make_pair(bryn->m_pos.x, bryn->m_pos.z), std::make_pair(x, z));
    // The slide target has to move along with the position, or the actor would still hold the old
    // cell as its goal.
    EXPECT_EQ(std::make_pair(bryn->m_slideTargetX, bryn->m_slideTargetZ), std::make_pair(x, z));
}

TEST_F(ActorMarksPacketsTest, ThePlayersBlindnessRaisesTheFlagTheWorldAndTheStatusWipesRead) {
    // This local id hides the fixture's pointer of the same name for the rest of the test.
    const uint32_t player = g_identityState.m_accountId;
    struct Case {
        uint32_t id;
        int16_t health;
        int blind;
    } cases[] = {{player, 0x10, 1}, {player, 0, 0}, {kMonster, 0x10, 0}, {player, 0x10 | 0x01, 1},
                 {kMonster, 0, 1}, {player, 0x01, 0}};
    // The order matters because the flag carries over. Bit 0x10 in the player's health raises it,
    // even beside 0x01, and a player's packet without that bit lowers it. The monster's packets
    // leave it as it was, at 0 in the third case and at 1 in the fifth.
    for (const Case& c : cases) {
        Receive({ActorStateOld(c.id, 0, c.health, 0, 0)});
        EXPECT_EQ(g_playerBlindShown, c.blind) << c.id << " health " << c.health;
    }
}

/// Keeps the status value it is given.
class StatusValueActor : public TestActor {
  public:
    void SetStatusValue(int v) override { value = v; }
    // Starts at -1, so a value that was never set differs from the 5 the test expects.
    int value = -1;
};

TEST_F(ActorMarksPacketsTest, AnActorsValueReachesOnlyAnActorInSight) {
    auto* a = Spawn<StatusValueActor>(110777, 1002, 9, 9);
    mode->SetActorValue(110777, 5);
    mode->SetActorValue(4242, 6);
    EXPECT_EQ(a->value, 5);
}

TEST_F(ActorMarksPacketsTest, RankChangesOnACombatMapOnlyAndTheirLines) {
    folder.Write("data/msgStringTable.txt",
                 vel::test::NumberedMsgStrings(kMsgStringCount - 1, {{582, "%s up to %d"}, {583, "%s down to %d"}}));
    LoadMsgStringTable();
    g_characterState.m_charName = "Bryn";
    // The lines depend on the rank held before, so the first case below starts from 15.
    g_positionState.m_pkRank[0] = 15;
    Receive({Wire().U16(0x01d6).U16(0).bytes, RankChange(kBryn, 3, 40)});
    EXPECT_TRUE(Of(bryn, 114).empty()) << "no rank outside a combat map";
    // A map type that sets the zone option but not flag A is a combat map too.
    Receive({Wire().U16(0x01d6).U16(8).bytes});
    // Proves that the rank shown next comes through the zone option and not through the PvP flag.
    ASSERT_EQ(mode->m_world->m_isPvpMap, 0);
    Receive({RankChange(kBryn, 2, 30)});
    // The message carries the packet's last value first and the rank second, so rank 2 with 30
    // becomes {30, 2}.
    EXPECT_EQ(Args(bryn, 114), (std::vector<std::pair<intptr_t, intptr_t>>{{30, 2}}));
    Receive({Wire().U16(0x01d6).U16(5).bytes}); // flag A
    struct Case {
        int rank;
        std::vector<std::string> lines;
    } cases[] = {
        {12, {}}, {10, {"Bryn up to 10"}}, {1, {}}, {1, {}}, {11, {"Bryn down to 11"}},
    };
    // Each rank is compared with the one before it, and a line comes only when the tenth place is
    // crossed. From 15 to 12 is silent, 12 to 10 goes up, 10 to 1 and 1 to 1 stay inside, and 1 to
    // 11 goes down.
    for (const Case& c : cases) {
        Receive({RankChange(g_identityState.m_accountId, c.rank, 100 + c.rank)});
        std::vector<std::string> lines;
        for (const auto& [text, colour] : TakeChat())
            lines.push_back(text);
        EXPECT_EQ(lines, c.lines) << c.rank;
        EXPECT_EQ(g_positionState.m_pkRank[0], c.rank);
        EXPECT_EQ(g_positionState.m_pkRank[1], 100 + c.rank);
    }
    Receive({RankChange(kBryn, 3, 40)});
    EXPECT_EQ(Args(bryn, 114), (std::vector<std::pair<intptr_t, intptr_t>>{{30, 2}, {40, 3}}));
    // A hidden actor shows no rank.
    bryn->m_option = 0x02;
    Receive({RankChange(kBryn, 4, 41)});
    // The record was not cleared, so 2 means the two earlier ranks and nothing for the hidden
    // actor.
    EXPECT_EQ(Of(bryn, 114).size(), 2u);
}

} // namespace
