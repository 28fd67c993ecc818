// Status changes through the loopback peer and the real pump: the player's status list and its
// icon ids, the chat lines of the player and of a party member, the types with actions of their
// own and the packets' edge cases.
#include "3dlib/Renderer.h"
#include "ActorWire.h"
#include "MainScript.h"
#include "SkillWire.h"
#include "ZonePacketFixture.h"
#include "actor/Pc.h"
#include "actor/Player.h"
#include "actor/PlayerStatus.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/balloons/StatusTooltip.h"
#include "mode/game/packets/StatusChange.h"
#include "platform/time/Time.h"
#include "replay/ReplayFileList.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateChat.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateParty.h"
#include "state/StateTypes.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIGage.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/shop/CooltimerMgr.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>

namespace {

using Bytes = std::vector<uint8_t>;
using skillwire::StatusChange2;
// The player's own id. Status packets naming it reach the player's list.
constexpr uint32_t kPlayer = 2000001;
// Another character, who belongs to the party just where a test adds it to the list.
constexpr uint32_t kMember = 2000077;

/// The player in the world's place, keeping the status changes it is told of (message 110).
class StatusListeningPlayer : public CPlayer {
  public:
    // Records first and then passes the message on, so the player still reacts as usual while the
    // test listens.
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override {
        if (message == 110)
            told.emplace_back(static_cast<int>(p1), static_cast<int>(p2), static_cast<int>(p3));
        CPlayer::SendMsg(sender, message, p1, p2, p3, p4);
    }
    std::vector<std::tuple<int, int, int>> told; ///< type, state, value
};

// Status records live in static and global state that outlasts a game mode, so the fixture clears
// them on both sides of a test. Tests send packets with Receive and read the outcome from the
// list, the chat or the player.
class StatusChangePacketsTest : public ZonePacketTest {
  protected:
    void SetUp() override {
        ZonePacketTest::SetUp();
        CGameMode::s_statusRecords.clear();
    }
    void TearDown() override {
        CGameMode::s_statusRecords.clear();
        g_statusChangeCount = 0;
        g_partyState.m_partyList.clear();
        g_overheat = {};
        ZonePacketTest::TearDown();
    }
    // Reduces the records to type and value, in list order. The times are left out because they
    // depend on the clock, and the tests that care read them directly.
    static std::vector<std::pair<int, int>> Records() {
        std::vector<std::pair<int, int>> out;
        for (const PlayerStatusRecord& r : CGameMode::s_statusRecords)
            out.emplace_back(r.type, r.value);
        return out;
    }
};

TEST_F(StatusChangePacketsTest, StatusListKeepsOneRecordPerValueOf895) {
    // The arguments after the id are state, total time, remaining time and first value. Both
    // packets share a type and differ in the value 3 or 5, which keeps them apart.
    Receive({StatusChange2(895, kPlayer, 1, 0, 9999, 3), StatusChange2(895, kPlayer, 1, 0, 9999, 5)});
    EXPECT_EQ(Records(), (std::vector<std::pair<int, int>>{{895, 3}, {895, 5}}));
    // Two records, yet the id is listed once.
    EXPECT_EQ(CGameMode::s_statusIds, std::vector<int>{895});
    EXPECT_EQ(CGameMode::s_statusRecords[0].endTime, 999999) << "9999 remaining never ends";
    // An end packet removes the record whose value it carries, so ending 3 leaves 5 in place.
    Receive({StatusChange2(895, kPlayer, 0, 0, 0, 3)});
    EXPECT_EQ(Records(), (std::vector<std::pair<int, int>>{{895, 5}}));
    Receive({StatusChange2(895, kPlayer, 0, 0, 0, 5)});
    EXPECT_TRUE(Records().empty());
    // The id leaves its list together with the last record of its type.
    EXPECT_TRUE(CGameMode::s_statusIds.empty());
}

// A replay starts with the player's statuses of the moment its recording began; entering its map
// brings them back before the world makes the player, whose set-up restores their effects: the
// player shows the status's effect as soon as the map is entered, before any recorded packet.
// The status icons the player shows, as the entry-queue window asks of them: ids 40 and 42 never
// count even while listed.
TEST_F(StatusChangePacketsTest, TheShownStatusIconsLeaveOut40And42) {
    // All three start in the same way with a minute left, so the different answers come from the
    // types themselves.
    Receive({StatusChange2(668, kPlayer, 1, 0, 60000, 0), StatusChange2(40, kPlayer, 1, 0, 60000, 0),
             StatusChange2(42, kPlayer, 1, 0, 60000, 0)});
    EXPECT_TRUE(CGameMode::HasStatusIcon(668));
    EXPECT_FALSE(CGameMode::HasStatusIcon(40));
    EXPECT_FALSE(CGameMode::HasStatusIcon(42));
    Receive({StatusChange2(668, kPlayer, 0, 0, 0, 0)});
    EXPECT_FALSE(CGameMode::HasStatusIcon(668));
}

// Plays back a recording whose status began before the recording did. No recorded packet can bring
// it back, so the effect must come from the saved state.
TEST_F(StatusChangePacketsTest, AReplaysStatusesAreBackBeforeItsMapMakesThePlayer) {
    Receive({StatusChange2(86, kPlayer, 1, 0, 60000, 0)});
    ASSERT_TRUE(mode->m_world->m_player->HasEffect(203)) << "the status's effect on the player";
    RecordedReplay recorded;
    ASSERT_TRUE(recorded.Start(folder, *mode));
    Frame();
    ASSERT_TRUE(recorded.Stop());
    // The callback wipes the live list, the ids and the counter before the playback's result is
    // checked, so leftovers of the first run cannot pass for restored ones.
    ASSERT_TRUE(recorded.Play(mode, [] {
        CGameMode::s_statusRecords.clear();
        CGameMode::s_statusIds.clear();
        g_statusChangeCount = 0;
    }));
    const CPlayer* player = mode->m_world->m_player;
    // Noted before End() takes the replay down, and compared afterwards. The player is looked up
    // again because the map's entry makes a new one.
    const bool restored = player && player->HasEffect(203);
    recorded.End();
    EXPECT_EQ(Records(), (std::vector<std::pair<int, int>>{{86, 0}}));
    EXPECT_TRUE(restored) << "the player made at the map's entry shows the recorded status";
}

// A use that was sent blocks another until its answer comes. Here no answer arrives, and the
// freeze followed by the thaw is what releases the block.
TEST_F(StatusChangePacketsTest, AnItemUseWaitingWhenThePlayerFrozeMayBeAskedAgainOnceThawed) {
    CItemRecord potion;
    potion.m_index = 7;
    potion.SetItemId(501);
    potion.m_type = 0;
    potion.m_count = 3;
    g_itemState.m_inventoryList.push_back(potion);
    // The expected request: opcode, inventory index 7 and the player's id. It is compared twice,
    // before the freeze and after the thaw.
    const Bytes use = nettest::Wire().U16(0x0439).U16(7).U32(kPlayer).bytes;
    mode->SendMsg(modemsg::kUseItem, 7, 0, 0);
    ASSERT_EQ(Sent(use.size()), use);
    mode->SendMsg(modemsg::kUseItem, 7, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "the first use still waits for its answer";
    // Body state 2 freezes the player and the following 0 thaws them, all without any reply to the
    // item use.
    Receive({actorwire::ActorStateOld(kPlayer, 2, 0, 0, 0)});
    Receive({actorwire::ActorStateOld(kPlayer, 0, 0, 0, 0)});
    mode->SendMsg(modemsg::kUseItem, 7, 0, 0);
    EXPECT_EQ(Sent(use.size()), use);
    g_itemState.m_inventoryList.clear();
}

TEST_F(StatusChangePacketsTest, ValueListCarriesAsManyValuesAsItsLength) {
    // 0x0a3b of 15 bytes: id, state, then three 16-bit values.
    Receive({nettest::Wire().U16(0x0a3b).U16(15).U32(kPlayer).U8(1).U16(7).U16(8).U16(9).bytes});
    // The header takes 2 + 2 + 4 + 1 = 9 bytes, which leaves 15 - 9 = 6 bytes, or three values.
    // Each is kept as a record of type 895.
    EXPECT_EQ(Records(), (std::vector<std::pair<int, int>>{{895, 7}, {895, 8}, {895, 9}}));
}

// Sends the same kind of status in four packet forms and compares the stored record field by
// field. Forms that carry no total time must leave it at 0.
TEST_F(StatusChangePacketsTest, EveryFormCarriesItsTypeIdTimesAndValue) {
    // Type 895 keeps one record per value, so each row leaves a record of its own.
    struct Row {
        Bytes packet;
        PlayerStatusRecord want; // type, end (-1: now + remaining), value, total, remaining
    } rows[] = {
        {skillwire::StatusEnter2(kPlayer, 895, 8000, 5000, 7), {895, -1, 7, 8000, 5000}},
        {skillwire::StatusEnter(kPlayer, 895, 9999, 8), {895, 999999, 8, 0, 9999}},
        {skillwire::StatusChange1(895, kPlayer, 1, 9999, 9), {895, 999999, 9, 0, 9999}},
        {StatusChange2(895, kPlayer, 1, 6000, 4000, 10), {895, -1, 10, 6000, 4000}},
    };
    for (const Row& r : rows) {
        // Leaves the list empty for each row, so record 0 is the one this packet made.
        CGameMode::s_statusRecords.clear();
        // Read on both sides of the handling, because the end time is worked out from a clock the
        // test cannot stop.
        const uint32_t before = plat::TimeMs();
        Receive({r.packet});
        const uint32_t after = plat::TimeMs();
        ASSERT_EQ(CGameMode::s_statusRecords.size(), 1u) << std::hex << int{r.packet[0]};
        const PlayerStatusRecord& got = CGameMode::s_statusRecords[0];
        EXPECT_EQ(std::make_tuple(got.type, got.value, got.totalTime, got.remaining),
                  std::make_tuple(r.want.type, r.want.value, r.want.totalTime, r.want.remaining))
            << std::hex << int{r.packet[0]};
        // A want of -1 stands for an end relative to now. The other rows have 9999 remaining,
        // which is stored as the fixed end 999999.
        if (r.want.endTime != -1) {
            EXPECT_EQ(got.endTime, r.want.endTime) << std::hex << int{r.packet[0]};
        } else {
            // The clock may move while the packet is handled: the end lies between the two reads.
            EXPECT_GE(got.endTime, static_cast<int32_t>(before + r.want.remaining));
            // For the first row, with 5000 left, the end must lie between before + 5000 and after
            // + 5000.
            EXPECT_LE(got.endTime, static_cast<int32_t>(after + r.want.remaining));
        }
    }
    // The older form ends a status too.
    Receive({skillwire::StatusChange1(895, kPlayer, 0, 0, 10)});
    // The value 10 matches the record left by the last row, so this end packet finds its target.
    EXPECT_TRUE(Records().empty());
}

// Sends the same status to the player and to a party member. The player's line stands alone, the
// member's has a prefix, and just the player's status is listed.
TEST_F(StatusChangePacketsTest, PlayerAndPartyMemberLines) {
    Receive({StatusChange2(2, kPlayer, 1, 0, 9999, 0)});
    auto chat = TakeChat();
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0], std::make_pair(Msg(463), 0xFFFF00u));
    CPartyMemberInfo member;
    member.m_accountId = static_cast<int>(kMember);
    member.m_strName = "Mira";
    g_partyState.m_partyList.push_back(member);
    // Starts and ends the member's status in one go, which gives two lines, one for each.
    Receive({StatusChange2(2, kMember, 1, 0, 9999, 0), StatusChange2(2, kMember, 0, 0, 0, 0)});
    chat = TakeChat();
    ASSERT_EQ(chat.size(), 2u);
    // Text 1275 goes in front of the same start line the player gets. The end uses 464 and another
    // colour.
    EXPECT_EQ(chat[0].first, Msg(1275) + Msg(463));
    EXPECT_EQ(chat[1], std::make_pair(Msg(1275) + Msg(464), 0x0000FFu));
    // This record is the player's own from the first packet. Neither the member's start nor the
    // member's end has touched it.
    EXPECT_EQ(Records(), (std::vector<std::pair<int, int>>{{2, 0}}))
        << "a member's status stays out of the player's list";
    g_partyState.m_partyList.back().m_bOffline = 1;
    Receive({StatusChange2(2, kMember, 1, 0, 9999, 0)});
    EXPECT_TRUE(TakeChat().empty()) << "an offline member";
}

// Covers a type without a chat line, which is still recorded, and type 64, whose recorded type is
// worked out from its value.
TEST_F(StatusChangePacketsTest, TypesOutsideEveryListAreSilentAnd64ReadsFromItsValue) {
    Receive({StatusChange2(35, kPlayer, 1, 0, 9999, 0)});
    EXPECT_TRUE(TakeChat().empty());
    EXPECT_EQ(Records(), (std::vector<std::pair<int, int>>{{35, 0}}));
    Receive({StatusChange2(64, kPlayer, 1, 0, 9999, 3)});
    // The value is added to 897, so 3 gives 897 + 3 = 900, and the record is kept under that type
    // instead of 64.
    EXPECT_EQ(Records().back().first, 900);
    CGameMode::s_statusRecords.clear();
    // 0x7FFFFFF0 is 15 below the largest int, so adding 897 would overflow. The packet must leave
    // no record.
    Receive({StatusChange2(64, kPlayer, 1, 0, 9999, 0x7FFFFFF0)});
    EXPECT_TRUE(Records().empty()) << "val1 + 897 past int plays nothing";
}

TEST_F(StatusChangePacketsTest, HoursAndMinutesOfALongStatus) {
    // 7260000 ms are 121 minutes, that is 2 hours and 1 minute.
    Receive({StatusChange2(252, kPlayer, 1, 0, 7260000, 4)});
    const auto chat = TakeChat();
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].first, Msg(2472)) << "the demo text has no slots: it stands as written";
}

TEST_F(StatusChangePacketsTest, MinutesOfAStatusAreShownFromTheFirstWholeMinute) {
    // Writes a string table whose two lines have slots for the numbers, since the check needs to
    // see the minutes and the value in the text.
    folder.Write("data/msgStringTable.txt",
                 vel::test::NumberedMsgStrings(kMsgStringCount - 1,
                                               {{2031, "%d min (%d)"}, {2462, "%d minutes, %d"}}));
    // The table is read again from the file just written. Without this the old texts would still
    // be in use.
    LoadMsgStringTable();
    struct Case {
        int16_t type;
        uint32_t remaining;
        std::vector<std::string> lines;
    } cases[] = {
        {250, 180000, {"3 min (7)"}}, {250, 59999, {}}, {312, 600000, {"10 minutes, 7"}}, {312, 0, {}}};
    // Milliseconds are divided by 60000 and the rest is dropped: 180000 gives 3 and 600000 gives
    // 10. 59999 gives 0, and a result of 0 prints no line.
    for (const Case& c : cases) {
        Receive({StatusChange2(c.type, kPlayer, 1, 0, c.remaining, 7)});
        std::vector<std::string> lines;
        for (const auto& [text, colour] : TakeChat())
            lines.push_back(text);
        EXPECT_EQ(lines, c.lines) << c.type << "/" << c.remaining;
    }
}

// Puts a listening actor in the player's place and checks the first message it gets for three
// types. Messages that follow are left open.
TEST_F(StatusChangePacketsTest, SomeStatusesTellThePlayersActorToDropOrPauseAnEffect) {
    /// Keeps the messages the player's actor is sent.
    struct Listening : CPlayer {
        void SendMsg(CGameObject* s, int m, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
            got.emplace_back(m, a);
            CPlayer::SendMsg(s, m, a, b, c, d);
        }
        std::vector<std::pair<int, intptr_t>> got;
    } listening;
    // The actor needs the player's id, as the packets name their target by it.
    listening.m_gid = static_cast<int>(kPlayer);
    // The real player is remembered and put back at the end, because the listening one is a local
    // of this test.
    CPlayer* player = mode->m_world->m_player;
    mode->m_world->m_player = &listening;
    struct Case {
        int16_t type;
        uint8_t state;
        std::pair<int, intptr_t> first; ///< the first message the actor got
    } cases[] = {{433, 1, {109, 453}}, {435, 1, {69, 0}}, {434, 1, {109, 879}}};
    for (const Case& c : cases) {
        listening.got.clear();
        Receive({StatusChange2(c.type, kPlayer, c.state, 0, 9999, 0)});
        ASSERT_FALSE(listening.got.empty()) << c.type;
        // Compares the message and its first argument: 433 and 434 give message 109 with different
        // arguments, while 435 gives message 69.
        EXPECT_EQ(listening.got.front(), c.first) << c.type;
    }
    // Another actor's status moves nothing of the player's.
    listening.got.clear();
    Receive({StatusChange2(433, kMember, 1, 0, 9999, 0)});
    EXPECT_TRUE(listening.got.empty());
    mode->m_world->m_player = player;
}

// Type 373 feeds the overheat counter from its first value. The optional last argument is the
// second value, and a non-zero one resets the counter even though the first is still 3.
TEST_F(StatusChangePacketsTest, OverheatCounterTakesValueOne) {
    Receive({StatusChange2(373, kPlayer, 1, 0, 9999, 3)});
    EXPECT_EQ(g_overheat.counter, 3);
    Receive({StatusChange2(373, kPlayer, 1, 0, 9999, 3, 1)});
    EXPECT_EQ(g_overheat.counter, 0) << "val2 set: the counter falls to 0";
    // State 1 would normally start the status, but a first value of 0 takes the existing records
    // away instead.
    Receive({StatusChange2(373, kPlayer, 1, 0, 9999, 0)});
    EXPECT_TRUE(Records().empty()) << "val1 0 clears the records of 373";
}

TEST_F(StatusChangePacketsTest, OverheatShowsItsCounterUntilItIsTenSecondsOld) {
    folder.Write("data/msgStringTable.txt",
                 vel::test::NumberedMsgStrings(kMsgStringCount - 1, {{3026, "Overheat %d"}}));
    LoadMsgStringTable();
    // Read before the packet, so the counter's time stamp can be shown to be no older than the
    // packet.
    const uint32_t now = plat::TimeMs();
    Receive({StatusChange2(373, kPlayer, 1, 0, 9999, 3)});
    std::string text;
    uint32_t colour = 0;
    // Asks with a made-up current time instead of waiting. At exactly 10000 ms the tooltip is
    // still given, and one millisecond later it is refused.
    ASSERT_TRUE(GetOverheatTooltip(373, g_overheat.time + 10000, &text, &colour));
    EXPECT_EQ(text, "Overheat 3");
    EXPECT_GE(g_overheat.time, now);
    EXPECT_FALSE(GetOverheatTooltip(373, g_overheat.time + 10001, &text, &colour));
}

TEST_F(StatusChangePacketsTest, AStatusWithATextShowsItWhenItStarts) {
    Receive({StatusChange2(253, kPlayer, 1, 0, 9999, 0)});
    const auto chat = TakeChat();
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].first, Msg(1252));
}

// The short form carries a type, an id and a state but no times or value. Its records therefore
// have the value 0 and no end, and some types behave differently from the longer form.
TEST_F(StatusChangePacketsTest, TheShortFormKeepsEndlessRecordsAndItsOwnTexts) {
    using skillwire::StatusShort;
    Receive({StatusShort(252, kPlayer, 1)});
    auto chat = TakeChat();
    ASSERT_EQ(chat.size(), 1u);
    // The short form has a text of its own for 252, unlike the 2472 used for the form with a
    // remaining time.
    EXPECT_EQ(chat[0].first, Msg(1251));
    ASSERT_EQ(Records(), (std::vector<std::pair<int, int>>{{252, 0}}));
    EXPECT_EQ(CGameMode::s_statusRecords[0].endTime, 999999);
    // Type 64 is a type of its own here; its end takes the types 897 to 906 with it.
    Receive({StatusChange2(64, kPlayer, 1, 0, 9999, 3), StatusShort(64, kPlayer, 1)});
    // The long form turned 64 with value 3 into 897 + 3 = 900, while the short form kept 64 as it
    // is, so both are listed.
    EXPECT_EQ(Records(), (std::vector<std::pair<int, int>>{{252, 0}, {900, 0}, {64, 0}}));
    EXPECT_TRUE(TakeChat().empty()) << "on 64 is silent";
    Receive({StatusShort(64, kPlayer, 0)});
    // One end packet removed 64 and also 900, which lies between 897 and 906. Type 252 is outside
    // that range and stays.
    EXPECT_EQ(Records(), (std::vector<std::pair<int, int>>{{252, 0}}));
    chat = TakeChat();
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0], std::make_pair(Msg(471), 0x0000FFu));
    // Types 40 and 42 pile up; others replace their record.
    Receive({StatusShort(40, kPlayer, 1), StatusShort(40, kPlayer, 1), StatusShort(2, kPlayer, 1),
             StatusShort(2, kPlayer, 1)});
    // The second 40 is added beside the first, while the second 2 leaves a single record of its
    // type.
    EXPECT_EQ(Records(), (std::vector<std::pair<int, int>>{{252, 0}, {40, 0}, {40, 0}, {2, 0}}));
}

// Runs both packet forms with the pose held and not held. Only the short form's end respects the
// hold, leaving state 47; in the other three cases the player returns to 0.
TEST_F(StatusChangePacketsTest, AHeldPoseOutlastsTheShortFormsEndOfThePose) {
    using skillwire::StatusShort;
    CPlayer* player = mode->m_world->m_player;
    ASSERT_NE(player, nullptr);
    const struct {
        bool shortForm;
        uint8_t poseHeld;
        int stateAfterOff;
    } cases[] = {{true, 0, 0}, {true, 1, 47}, {false, 0, 0}, {false, 1, 0}};
    for (const auto& c : cases) {
        // Cleared before the start packet, so a hold set by the previous row has no influence on
        // this one.
        player->m_isPoseHeld = 0;
        Receive({c.shortForm ? StatusShort(893, kPlayer, 1) : StatusChange2(893, kPlayer, 1, 0, 9999, 0)});
        ASSERT_EQ(player->m_stateId, 47);
        // Set between start and end, so it is the end packet alone that meets a held pose.
        player->m_isPoseHeld = c.poseHeld;
        Receive({c.shortForm ? StatusShort(893, kPlayer, 0) : StatusChange2(893, kPlayer, 0, 0, 0, 0)});
        EXPECT_EQ(player->m_stateId, c.stateAfterOff) << c.shortForm << " " << int(c.poseHeld);
    }
    player->m_isPoseHeld = 0;
}

} // namespace

// The HP bar under another player: its own status turns it off, the interface hidden by its key
// keeps it hidden frame after frame until the key shows the interface again, and at death the
// drawn bar is empty.
TEST_F(StatusChangePacketsTest, TheHpBarFollowsItsStatusTheHiddenInterfaceAndDeath) {
    constexpr uint32_t kOther = 2000050;
    constexpr int kF11 = 122;
    // The hot key script answers 116 for key 122 without modifiers and -1 for anything else, so in
    // this test F11 alone has a behaviour.
    vel::test::MainScript("function GetBehaviorOfHotKey(key, mod)\n"
                          "  if key == 122 and mod == 0 then return 116 end\n"
                          "  return -1\n"
                          "end\n");
    PutActor<CPc>(kOther, 1);
    // Gives the other player 80 of 100 hit points, which is what creates the bar under the actor.
    Receive({nettest::Wire().U16(0x0977).U32(kOther).U32(80).U32(100).bytes});
    CGameActor* other = Find(kOther);
    ASSERT_NE(other, nullptr);
    auto* gauge = dynamic_cast<UIMonsterGage*>(other->m_hpGauge);
    ASSERT_NE(gauge, nullptr);
    Frame();
    EXPECT_EQ(gauge->m_show, 1);

    // The start of status 360 hides the bar and its end shows it again. The id is the other
    // player's, so the bar follows the status of its owner.
    Receive({StatusChange2(360, kOther, 1, 0, 9999, 0)});
    Frame();
    EXPECT_EQ(gauge->m_show, 0) << "switched off by the status";
    Receive({StatusChange2(360, kOther, 0, 0, 0, 0)});
    Frame();
    EXPECT_EQ(gauge->m_show, 1);

    const auto pressF11 = [] {
        // The key press is taken in first and acted on by ProcessInput, so both calls are needed
        // for one press.
        g_windowMgr.OnKeyDown(kF11, 0x570001, 1);
        g_windowMgr.ProcessInput();
    };
    // The state moves on with each press. The limit of 4 ends the loop even if state 2 is not
    // reached, and the assertion after it reports that.
    for (int press = 0; press < 4 && g_windowMgr.m_hideState != 2; ++press)
        pressF11();
    ASSERT_EQ(g_windowMgr.m_hideState, 2);
    // Several frames are drawn because a bar updated per frame could come back after the first
    // one.
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_EQ(gauge->m_show, 0) << "frame " << frame;
    }
    pressF11();
    EXPECT_EQ(g_windowMgr.m_hideState, 1);
    Frame();
    EXPECT_EQ(gauge->m_show, 1);

    Receive({actorwire::Vanish(kOther, 1)});
    Frame();
    // A dead actor stays in the world for now. This also confirms that the two pointers taken
    // earlier still refer to the same actor and bar.
    ASSERT_EQ(Find(kOther), other);
    ASSERT_EQ(other->m_hpGauge, gauge);
    // The hit points drop to 0 but the maximum stays 100, so the bar is drawn empty and not
    // removed.
    EXPECT_EQ(gauge->m_hp, 0) << "the drawn bar is empty at death";
    EXPECT_EQ(gauge->m_maxHp, 100);
}

TEST_F(StatusChangePacketsTest, TheScreenNoiseOfStatus264IsDrawnOnlyWithTheEffectsOption) {
    // The command table is filled once if nothing has done so yet, as "/effect" could not be
    // parsed without it.
    if (g_chatState.m_chatCommandTable.empty())
        g_chatState.InitClientCommands();
    // "/effect" typed in the chat window: parsed there and run by the mode.
    const auto toggleEffects = [this] {
        int code = 0;
        std::array<std::string, 3> texts;
        g_chatState.ParseChatCommand("/effect", &code, texts);
        // The texts are passed as a plain address inside an integer, so the array must live until
        // SendMsg returns.
        mode->SendMsg(modemsg::kRunChatCommand, code, reinterpret_cast<intptr_t>(texts.data()), 0);
    };
    // One pass of noise takes eight frames; it is used up only where it is drawn.
    const auto passesAfterEightFrames = [this] {
        for (int i = 0; i < 8; ++i)
            Frame();
        return g_screenEffectValue;
    };
    Receive({StatusChange2(264, kPlayer, 1, 0, 9999, 0)});
    // The status asks for one pass of noise. Whether this value is still 1 or has fallen to 0
    // shows below if the pass was drawn.
    ASSERT_EQ(g_screenEffectValue, 1);
    EXPECT_EQ(passesAfterEightFrames(), 0) << "drawn with the option on";

    toggleEffects();
    // Confirms that the option was on before the toggle. Were it off, the two halves of the test
    // would be swapped.
    ASSERT_EQ(g_displayState.m_isEffectOn, 0);
    Receive({StatusChange2(264, kPlayer, 1, 0, 9999, 0)});
    ASSERT_EQ(g_screenEffectValue, 1);
    EXPECT_EQ(passesAfterEightFrames(), 1) << "not drawn with the option off";

    toggleEffects();
    // No new packet is sent: the pass left over from the time with the option off is used up now.
    EXPECT_EQ(passesAfterEightFrames(), 0) << "drawn again once the option is back on";
    // Both values are global, so they are set back for the tests that follow.
    g_screenEffectValue = 0;
    g_screenEffectMode = 0;
}

TEST_F(StatusChangePacketsTest, TheEquipmentBoxOptionFollowsItsStatusAndRefreshesTheWindow) {
    using skillwire::StatusShort;
    g_windowMgr.MakeWindow(kWndEquip);
    // Counts message 60, the refresh, over everything the window has received. The total keeps
    // growing, which is why the expected counts run 1, 1, 2.
    auto refreshes = [] {
        const auto msgs = MsgsOf(kWndEquip);
        return std::count_if(msgs.begin(), msgs.end(), [](const auto& m) { return std::get<0>(m) == 60; });
    };
    Receive({StatusChange2(673, kPlayer, 1, 0, 9999, 1)});
    EXPECT_EQ(g_equipState.m_equipWndFlag, 1);
    EXPECT_EQ(refreshes(), 1);
    // The same status on another character must change neither the flag nor the count.
    Receive({StatusChange2(673, kMember, 1, 0, 9999, 1)});
    EXPECT_EQ(refreshes(), 1) << "another character's status leaves the player's window alone";
    // The end comes in the short form this time, so both forms are shown to reach the option and
    // the window.
    Receive({StatusShort(673, kPlayer, 0)});
    EXPECT_EQ(g_equipState.m_equipWndFlag, 0);
    EXPECT_EQ(refreshes(), 2);
}

namespace {

/// The player's status icon column's icons: (status id, seconds shown).
std::vector<std::pair<int, int>> ColumnIcons(CPlayer& player) {
    std::vector<std::pair<int, int>> out;
    // Reads the icons back from the column's primitives. One counts when its first ring is marked
    // 'b', and that ring keeps the status id in startAngle and the seconds in tick. A player
    // without a column gives an empty list.
    if (CVelEffect* column = player.m_statusIconEffect)
        for (const CEffectPrim* p : column->m_primList)
            if (p && p->m_ring[0].active == 'b')
                out.emplace_back(p->m_ring[0].startAngle, p->m_ring[0].tick);
    return out;
}

// The types whose start the player acts on itself tell it the state the packet carries, in both
// forms, as every other type does.
TEST_F(StatusChangePacketsTest, ThePlayerIsToldThePacketsStateForTypesWithActionsOfTheirOwn) {
    StatusListeningPlayer listener;
    listener.m_gid = static_cast<int>(kPlayer);
    CPlayer* const own = mode->m_world->m_player;
    mode->m_world->m_player = &listener;
    using Told = std::vector<std::tuple<int, int, int>>;
    struct Case {
        int16_t type;
        // Types 676 and 710 are told twice with the same arguments, which is why the expected list
        // is built from a count and one entry.
        size_t times; ///< the types with a chat line are told again at the end
    } cases[] = {{621, 1}, {651, 1}, {665, 1}, {675, 1}, {676, 2}, {710, 2}};
    for (const Case& c : cases) {
        // State 2 is used because a handler that passed on a fixed 1 instead of the packet's state
        // would go unnoticed with an ordinary start.
        for (const Bytes& on : {StatusChange2(c.type, kPlayer, 2, 0, 60000, 7),
                                skillwire::StatusChange1(c.type, kPlayer, 2, 60000, 7)}) {
            listener.told.clear();
            Receive({on});
            EXPECT_EQ(listener.told, Told(c.times, {c.type, 2, 7}))
                << c.type << " from " << std::hex << (on[0] | on[1] << 8);
            // Ends the status so the other form starts from the same position. What the player is
            // told here is dropped by the clear of the next round.
            Receive({StatusChange2(c.type, kPlayer, 0, 0, 0, 7)});
        }
    }
    mode->m_world->m_player = own;
}

} // namespace

TEST_F(StatusChangePacketsTest, APlayersStatusGetsAnIconOnTheColumnWithItsSecondsAndItsWipe) {
    // Made before the status packet, because the packet is what starts the timer that is looked up
    // later.
    ASSERT_TRUE(CCooltimerMgr::CreateInstance());
    CPlayer* player = mode->m_world->m_player;
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->m_statusIconEffect, nullptr) << "map entry gives the player its column";
    Frame();
    EXPECT_TRUE(ColumnIcons(*player).empty());

    // Status 8 has an icon; 30 seconds in all, 12.5 of them left.
    Receive({StatusChange2(8, kPlayer, 1, 30000, 12500, 0)});
    // The column is given two frames to take up the change before its icons are read. The same is
    // done after the end packet below.
    Frame();
    Frame();
    ASSERT_EQ(ColumnIcons(*player).size(), 1u);
    EXPECT_EQ(ColumnIcons(*player)[0].first, 8);
    // 12500 ms are 12 whole seconds, and one second of tolerance covers the time that passes while
    // the frames run.
    EXPECT_NEAR(ColumnIcons(*player)[0].second, 12, 1) << "whole seconds left";
    // Drawing the icon puts the status's wipe over it.
    CEffectPrim* icon = player->m_statusIconEffect->m_primList.front();
    // The lists are emptied so that what is counted after Render comes from this icon alone.
    g_renderer->ResetLists();
    icon->Render(mode->m_view->GetViewMatrix());
    CCooltimer* timer = g_cooltimerMgr->FindTimer(8);
    ASSERT_NE(timer, nullptr) << "the packet started the status's timer";
    // The timer takes its place from the icon as it is drawn, cut to whole pixels, so the wipe
    // sits on the icon.
    EXPECT_EQ(timer->m_x, static_cast<int>(icon->m_pos.x));
    EXPECT_EQ(timer->m_y, static_cast<int>(icon->m_pos.y));
    EXPECT_GT(g_renderer->m_rpAlphaList.size() + g_renderer->m_rpOverlayList.size(), 2u) << "icon and wipe";
    g_renderer->ResetLists();

    // Another actor's status leaves the column; the player's end takes the icon away.
    Receive({StatusChange2(32, kMember, 1, 30000, 12500, 0)});
    Frame();
    EXPECT_EQ(ColumnIcons(*player).size(), 1u);
    Receive({StatusChange2(8, kPlayer, 0, 0, 0, 0)});
    Frame();
    Frame();
    EXPECT_TRUE(ColumnIcons(*player).empty());
    // The manager was created for this test, so it is destroyed here and not left to the next.
    CCooltimerMgr::DestroyInstance();
}
