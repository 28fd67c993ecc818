// Skill lists, cool-downs, skill units and skill notices through the loopback peer and the real
// pump on the small skill world.
#include "3dlib/Renderer.h"
#include "SkillPacketFixture.h"
#include "SkillWire.h"
#include "actor/PcCopies.h"
#include "actor/Player.h"
#include "actor/Skill.h"
#include "state/GameState.h"
#include "platform/time/Time.h"
#include "ui/controls/UIBalloonText.h"

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;
using SkillListPacketsTest = SkillPacketTest;
using skillwire::Cooldown;
using skillwire::SkillEntry;
using skillwire::SkillList;
using skillwire::SkillUnit2;
using skillwire::SkillUnit3;

// The ids come out in list order, so a comparison against this result checks order as well as
// membership.
std::vector<int> Ids(const std::list<CSkillInfo>& list) {
    std::vector<int> out;
    for (const CSkillInfo& s : list)
        out.push_back(s.m_nId);
    return out;
}

TEST_F(SkillListPacketsTest, AWholeListKeepsOnlyTheIdsItMayCarry) {
    // Entries read id, type, level, SP cost, range and the upgradable flag. Ids 0 and 5074 are
    // dropped while their neighbours stay, so a refused entry does not end the reading: 28, 5073
    // and 8001 remain, in packet order.
    Receive({SkillList(0x010f, {{0, 1, 1, 1, 1, 0},
                                {28, 16, 5, 25, 9, 1},
                                {5073, 1, 2, 3, 4, 0},
                                {5074, 1, 1, 1, 1, 0},
                                {8001, 1, 1, 1, 1, 0}})});
    EXPECT_EQ(Ids(g_skillState.m_skillList), (std::vector<int>{28, 5073, 8001}));
    CSkillInfo heal;
    g_skillState.GetPlayerSkillInfo(heal, 28);
    EXPECT_EQ(std::make_tuple(heal.m_nLevel, heal.m_nSpCost, heal.m_nRange, heal.m_bUpgradable),
              std::make_tuple(5, 25, 9, 1));
    // A whole list replaces what was there, so one without entries clears the three skills kept
    // above.
    Receive({SkillList(0x010f, {})});
    EXPECT_TRUE(g_skillState.m_skillList.empty());
    // An entry cut short by the packet's end is left out.
    Bytes cut = SkillList(0x010f, {{28, 16, 5, 25, 9, 1}});
    // One byte goes from the end and the length at offset 2 is lowered to match, so the packet is
    // whole by its own count and just its entry is short. Writing the low byte alone is enough
    // because the packet is far below 256 bytes. The list was emptied just before, so a skill
    // found afterwards could come from this entry alone.
    cut.resize(cut.size() - 1);
    cut[2] = static_cast<uint8_t>(cut.size());
    Receive({cut});
    EXPECT_TRUE(g_skillState.m_skillList.empty());
}

TEST_F(SkillListPacketsTest, AnUpdateOfAnUnknownSkillAppendsIt) {
    // 0x010e carries id, level, SP cost, range and the upgradable flag but no type, so the type is
    // not compared below.
    Receive({nettest::Wire().U16(0x010e).U16(29).U16(3).U16(12).U16(7).U8(1).bytes});
    CSkillInfo s;
    g_skillState.GetPlayerSkillInfo(s, 29);
    EXPECT_EQ(std::make_tuple(s.m_nId, s.m_nLevel, s.m_nSpCost, s.m_nRange, s.m_bUpgradable),
              std::make_tuple(29, 3, 12, 7, 1));
}

TEST_F(SkillListPacketsTest, CompanionUpdatesAndSkillInformationGoToTheirOwnersList) {
    using skillwire::SkillUpdate;
    // The two packets share a layout and differ in their id: 0x0239 feeds the homunculus list and
    // 0x029e the mercenary list. The player's own list must stay empty.
    Receive({SkillUpdate(0x0239, 8001, 3, 12, 1, 1), SkillUpdate(0x029e, 8201, 2, 5, 9, 0)});
    EXPECT_EQ(Ids(g_skillState.m_homunSkillList), std::vector<int>{8001});
    EXPECT_EQ(Ids(g_skillState.m_mercSkillList), std::vector<int>{8201});
    EXPECT_TRUE(g_skillState.m_skillList.empty());
    CSkillInfo s;
    g_skillState.GetHomunSkillInfo(s, 8001);
    EXPECT_EQ(std::make_tuple(s.m_nLevel, s.m_nSpCost, s.m_nRange, s.m_bUpgradable), std::make_tuple(3, 12, 1, 1));
    // An update keeps what the packet does not carry.
    g_skillState.GetMercSkillInfo(s, 8201);
    // The getter fills a local copy, so the type is changed there and stored back with
    // AddMercSkill. The update that follows has no type field; finding 4 next to the new level 5
    // and cost 6 proves the entry was altered in place and not rebuilt from the packet.
    s.m_nType = 4;
    g_skillState.AddMercSkill(s, false);
    Receive({SkillUpdate(0x029e, 8201, 5, 6, 7, 1)});
    g_skillState.GetMercSkillInfo(s, 8201);
    EXPECT_EQ(std::make_tuple(s.m_nType, s.m_nLevel, s.m_nSpCost), std::make_tuple(4, 5, 6));

    // 0x07e1 replaces the type too, and answers a pending raise.
    mode->m_isSkillUpPending = 1;
    // One packet id serves all three owners here, so the skill id alone picks the list: 28 goes to
    // the player, 8002 to the homunculus, 8202 to the mercenary. The player's list was empty until
    // now, so 28 is also added and not merely updated.
    Receive({skillwire::SkillInfoUpdate({28, 16, 6, 30, 9, 1}), skillwire::SkillInfoUpdate({8002, 1, 2, 3, 4, 0}),
             skillwire::SkillInfoUpdate({8202, 1, 2, 3, 4, 0})});
    EXPECT_EQ(mode->m_isSkillUpPending, 0);
    g_skillState.GetPlayerSkillInfo(s, 28);
    EXPECT_EQ(std::make_tuple(s.m_nId, s.m_nType, s.m_nLevel, s.m_nSpCost, s.m_nRange, s.m_bUpgradable),
              std::make_tuple(28, 16, 6, 30, 9, 1));
    // The new ids stand behind the earlier ones, and 8201 appears once although it was stored
    // again by hand and updated since.
    EXPECT_EQ(Ids(g_skillState.m_homunSkillList), (std::vector<int>{8001, 8002}));
    EXPECT_EQ(Ids(g_skillState.m_mercSkillList), (std::vector<int>{8201, 8202}));
}

TEST_F(SkillListPacketsTest, AnAddedSkillAndAnItemsSkill) {
    using skillwire::OneSkill;
    // The flag must start at 0, or the check after the packet would prove nothing.
    EXPECT_EQ(g_playerState.m_hasSkill336, 0);
    Receive({OneSkill(0x0111, {336, 4, 1, 10, 3, 1})});
    CSkillInfo s;
    g_skillState.GetPlayerSkillInfo(s, 336);
    EXPECT_EQ(std::make_tuple(s.m_nId, s.m_nLevel, s.m_nSpCost, s.m_nRange, s.m_bUpgradable),
              std::make_tuple(336, 1, 10, 3, 1));
    EXPECT_EQ(g_playerState.m_hasSkill336, 1);
    // The flag is raised by id 336 and must not be recomputed from whichever skill came last.
    Receive({OneSkill(0x0111, {28, 4, 2, 10, 3, 0})});
    EXPECT_EQ(g_playerState.m_hasSkill336, 1) << "another id leaves it";

    // A skill an item grants is kept apart and used at once at its level.
    modeMsgs.clear();
    // The messages were cleared just before, so the 113 found below stems from this packet. It
    // carries the granted level, 3, as its second value and 1 as its third.
    Receive({OneSkill(0x0147, {29, 16, 3, 0, 9, 0})});
    ASSERT_EQ(g_skillState.m_grantedSkillList.size(), 1u);
    EXPECT_EQ(g_skillState.m_grantedSkillList.front().m_nId, 29);
    EXPECT_EQ(g_skillState.m_grantedSkillList.front().m_nLevel, 3);
    const auto used = std::find_if(modeMsgs.begin(), modeMsgs.end(), [](const ModeMsg& m) { return m.m == 113; });
    ASSERT_NE(used, modeMsgs.end());
    EXPECT_EQ(std::make_pair(used->b, used->c), std::make_pair(intptr_t{3}, intptr_t{1}));
}

TEST_F(SkillListPacketsTest, AServersLevelReportFinishesOrKeepsTheLevelUpAskedFor) {
    using skillwire::OneSkill;
    using skillwire::SkillInfoUpdate;
    using skillwire::SkillUpdate;
    // The skill tree as the job's script lays it out; then the list, and the skill raised to 5.
    for (int id : {28, 29})
        g_skillState.AddSkillTreeEntry(0, id, id == 28 ? "AL_HEAL" : "AL_INCAGI", 1, 1, 0);
    // The list sets the starting levels, 28 at 3 and 29 at 1. The two 0x0111 packets then raise
    // them to 5 and 4, which opens a level-up for each that remembers the level it began from.
    Receive({SkillList(0x010f, {{28, 16, 3, 10, 9, 1}, {29, 16, 1, 10, 9, 1}}),
             OneSkill(0x0111, {28, 16, 5, 10, 9, 1}), OneSkill(0x0111, {29, 16, 4, 10, 9, 1})});
    // The count is asserted before the lookup because operator[] would insert a missing key and
    // hide the failure.
    ASSERT_EQ(g_skillState.m_skillLevelUps.count(28), 1u);
    EXPECT_EQ(g_skillState.m_skillLevelUps[28].oldLevel, 3);

    // A report between the two levels keeps the level asked for on show.
    Receive({SkillUpdate(0x010e, 28, 4, 10, 9, 1)});
    CSkillInfo s;
    g_skillState.GetPlayerSkillInfo(s, 28);
    EXPECT_EQ(s.m_nLevel, 5);
    ASSERT_EQ(g_skillState.m_skillLevelUps.count(28), 1u);
    EXPECT_EQ(std::make_pair(g_skillState.m_skillLevelUps[28].oldLevel, g_skillState.m_skillLevelUps[28].newLevel),
              std::make_pair(4, 5));

    // The level granted, by an update and by a whole list, ends the level-up and its pending mark.
    Receive({SkillInfoUpdate({28, 16, 5, 10, 9, 1})});
    EXPECT_EQ(g_skillState.m_skillLevelUps.count(28), 0u);
    EXPECT_EQ(g_skillState.m_skillLevelUpPending.count(28), 0u);
    // Skill 28 was already settled by the update above. Skill 29 still waits for level 4, so this
    // list is what ends its level-up and leaves both maps empty.
    Receive({SkillList(0x010f, {{28, 16, 5, 10, 9, 1}, {29, 16, 4, 10, 9, 1}})});
    EXPECT_TRUE(g_skillState.m_skillLevelUps.empty());
    EXPECT_TRUE(g_skillState.m_skillLevelUpPending.empty());
    // The skill state is global, so the tree entries added at the start are taken out again for
    // the tests that follow.
    for (auto& tab : g_skillState.m_skillTreeTabs)
        tab.clear();
}

TEST_F(SkillListPacketsTest, ACooldownListAddsToTheRunningOnes) {
    RunningCooldown running;
    running.skillId = 27;
    // One cool-down is already running. It must remain at the front, with 28 and 29 added behind
    // it in packet order.
    g_shortcutState.m_cooldowns = {running};
    Receive({skillwire::CooldownList({{28, 1500}, {29, 60000}})});
    ASSERT_EQ(g_shortcutState.m_cooldowns.size(), 3u) << "the list is not emptied first";
    EXPECT_EQ(g_shortcutState.m_cooldowns.front().skillId, 27);
    const RunningCooldown& last = g_shortcutState.m_cooldowns.back();
    EXPECT_EQ(std::make_pair(last.skillId, last.total), std::make_pair(29, 60000u));
    EXPECT_EQ(last.endTime, plat::TimeMs() + 60000);
}

TEST_F(SkillListPacketsTest, TheOlderAndTheNewestUnitPacketsMakeUnitsAndGraffiti) {
    using skillwire::SkillUnit4;
    using skillwire::SkillUnitEx;
    CWorld& world = *mode->m_world;
    Receive({SkillUnitEx(3000040, kBryn, 12, 12, 30, ""), SkillUnit4(3000041, kBryn, 12, 12, 30, 1, 0)});
    EXPECT_EQ(world.FindSkill(3000040), nullptr) << "type 30 makes no unit";
    EXPECT_EQ(world.FindSkill(3000041), nullptr);
    // The same unit ids that type 30 left unmade now make units, so the refusal hung on the type
    // and not on the id. The range of -2 must arrive with its sign.
    Receive({SkillUnitEx(3000040, kBryn, 12, 12, 126, ""), SkillUnit4(3000041, kMonster, 11, 12, 126, -2, 7)});
    CSkill* older = world.FindSkill(3000040);
    CSkill* newest = world.FindSkill(3000041);
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(older->m_ownerId, static_cast<int32_t>(kBryn));
    EXPECT_EQ(newest->m_ownerId, static_cast<int32_t>(kMonster));
    EXPECT_EQ(newest->m_range, -2);

    // The result follows the order of the world's skill list and skips ordinary units, so the two
    // units of type 126 made above must not show up in it.
    const auto texts = [&] {
        std::vector<std::string> out;
        for (CSkill* s : world.m_skillList)
            if (auto* g = dynamic_cast<CGraffiSkill*>(s))
                out.emplace_back(g->m_text);
        return out;
    };
    // Without a text this packet ends too early for a painting. It is sent ahead of a full one
    // with the same id, so "Aldric" shows that the short one was passed over without harming the
    // next.
    Bytes shortPainting = SkillUnit4(3000042, kBryn, 12, 12, 176, 0, 0);
    Receive({SkillUnitEx(3000043, kBryn, 12, 12, 0, "Velmor"), shortPainting,
             SkillUnit4(3000042, kBryn, 12, 12, 176, 0, 0, "Aldric")});
    EXPECT_EQ(texts(), (std::vector<std::string>{"Velmor", "Aldric"})) << "23 bytes are too few";
}

TEST_F(SkillListPacketsTest, CooldownTimersGoToTheSlotsThatShowTheSkill) {
    auto& gs = g_gameState;
    // Each entry begins with the skill id and its slot index: skill 28 is shown in slots 0 and 5,
    // skill 29 in slot 6.
    gs.m_shortcutCooldownSlots = {{28, 0, 10, 10}, {28, 5, 60, 10}, {29, 6, 70, 10}};
    gs.m_quickCooldownSlots = {{28, 1, 200, 10}};
    // The cool-down arrives twice on purpose: the second must renew the entry of 28 and not add
    // another entry or a second pair of timers.
    Receive({Cooldown(28, 3000), Cooldown(28, 3000)});
    ASSERT_EQ(gs.m_cooldowns.size(), 1u);
    const RunningCooldown& c = gs.m_cooldowns.front();
    EXPECT_EQ(c.total, 3000u);
    EXPECT_LE(c.endTime, plat::TimeMs() + 3000);
    ASSERT_EQ(c.shortcutTimers.size(), 2u) << "one per slot, none twice";
    EXPECT_EQ(c.shortcutTimers.front().m_slotIndex, 0);
    EXPECT_EQ(c.shortcutTimers.back().m_slotIndex, 5);
    EXPECT_TRUE(c.quickTimers.empty()) << "the quick-slot window adds its own once the entry exists";
    // A skill only a quick slot shows: one entry with that slot's timer.
    gs.m_quickCooldownSlots = {{30, 2, 220, 10}};
    // Skill 31 has no slot, so just 30 joins 28 and the count goes from one to two.
    Receive({Cooldown(30, 1000), Cooldown(31, 1000)});
    ASSERT_EQ(gs.m_cooldowns.size(), 2u) << "a skill no slot shows leaves the list alone";
    EXPECT_EQ(gs.m_cooldowns.back().quickTimers.size(), 1u);
    // The list form starts afresh; an entry with no slot is kept too.
    Receive({nettest::Wire().U16(0x0985).U16(24).U16(28).U32(5000).U32(2000).U16(77).U32(100).U32(50).bytes});
    ASSERT_EQ(gs.m_cooldowns.size(), 2u);
    EXPECT_EQ(gs.m_cooldowns.front().shortcutTimers.front().m_elapsedOffset, 3000u);
    EXPECT_TRUE(gs.m_cooldowns.back().shortcutTimers.empty());
    // These lists are global too; slots or cool-downs left in them would reach later tests.
    gs.m_shortcutCooldownSlots.clear();
    gs.m_quickCooldownSlots.clear();
    gs.m_cooldowns.clear();
}

TEST_F(SkillListPacketsTest, UnitsAreMadeOnlyForTheirTypesButAnyTypeUpdatesOne) {
    CWorld& world = *mode->m_world;
    Receive({nettest::Wire().U16(0x011f).U32(3000010).U32(kBryn).U16(12).U16(12).U8(30).U8(0).bytes});
    EXPECT_EQ(world.FindSkill(3000010), nullptr);
    Receive({nettest::Wire().U16(0x011f).U32(3000010).U32(kBryn).U16(12).U16(12).U8(45).U8(0).bytes});
    CSkill* unit = world.FindSkill(3000010);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->m_ownerId, static_cast<int32_t>(kBryn));
    // A second packet for a known id must change the unit in place: the pointer stays the same
    // while the owner passes from Bryn to the monster.
    Receive({SkillUnit3(3000010, kMonster, 12, 12, 5)});
    EXPECT_EQ(world.FindSkill(3000010), unit);
    EXPECT_EQ(unit->m_ownerId, static_cast<int32_t>(kMonster));
    EXPECT_EQ(unit->m_range, 2);
}

// A unit of type 209 copies its owner, white and translucent, where the unit stands: the player
// for the player's unit, an actor in sight for another's, nobody for an owner out of sight.
TEST_F(SkillListPacketsTest, AUnitOfType209CopiesItsOwnerWhereItStands) {
    CWorld& world = *mode->m_world;
    // The object list is searched afresh at each call, since every packet below may add a copy.
    const auto phantoms = [&world] {
        std::vector<const CHalluPC*> out;
        for (const CGameObject* o : world.m_objectList)
            if (const auto* copy = dynamic_cast<const CHalluPC*>(o))
                out.push_back(copy);
        return out;
    };
    Receive({SkillUnit3(3000060, 2000999, 12, 12, 209)});
    EXPECT_TRUE(phantoms().empty()) << "the owner is not in sight";
    Receive({SkillUnit3(3000061, kBryn, 11, 12, 209)});
    const CSkill* unit = world.FindSkill(3000061);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(phantoms().size(), 1u);
    // The copy must stand at the unit's position, not at its owner's.
    EXPECT_FLOAT_EQ(phantoms()[0]->m_pos.x, unit->m_pos.x);
    EXPECT_FLOAT_EQ(phantoms()[0]->m_pos.z, unit->m_pos.z);
    // The top byte is the opacity, 0xB4 or 180 of 255, about 71 percent, over plain white.
    EXPECT_EQ(phantoms()[0]->m_argb, 0xB4FFFFFFu);
    Receive({SkillUnit3(3000062, 2000001, 10, 12, 209)});
    EXPECT_EQ(phantoms().size(), 2u) << "the player's own unit copies the player";
}

TEST_F(SkillListPacketsTest, GraffitiAreNewEachTimeAndNeedTheirLength) {
    CWorld& world = *mode->m_world;
    const auto paintings = [&] {
        size_t n = 0;
        for (CSkill* s : world.m_skillList)
            n += dynamic_cast<CGraffiSkill*>(s) ? 1 : 0;
        return n;
    };
    Receive({SkillUnit2(3000020, 12, 12, 176, "Velmor", 19)});
    EXPECT_EQ(paintings(), 0u) << "19 bytes are too few";
    // Both packets carry the same id, yet two paintings result, unlike ordinary units, where a
    // known id is updated. The newer one stands at the back of the list.
    Receive({SkillUnit2(3000020, 12, 12, 176, "Velmor", 26), SkillUnit2(3000020, 12, 12, 176, "Aldric", 26)});
    EXPECT_EQ(paintings(), 2u);
    auto* last = dynamic_cast<CGraffiSkill*>(world.m_skillList.back());
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->m_text, "Aldric");
}

TEST_F(SkillListPacketsTest, TalkieTextIsACopyEndingWithinItsField) {
    // The unit is entered by hand in both world lists and given its gid, so that the packet's id
    // can find it.
    auto* unit = new CSkill(3000030);
    mode->m_world->m_objectList.push_back(unit);
    mode->m_world->m_skillList.push_back(unit);
    unit->m_gid = 3000030;
    // Eighty characters fill the whole field and leave no room for a closing zero, so a reader
    // that trusts the text to end itself would run on past it.
    Receive({nettest::Wire().U16(0x0191).U32(3000030).Text(std::string(80, 'x'), 80).bytes});
    SUCCEED() << "no read past the 80 bytes (the sanitized build holds it)";
}

TEST_F(SkillListPacketsTest, NoticesOfBlessingsAndRefusals) {
    Receive({nettest::Wire().U16(0x0215).U32(26).bytes, nettest::Wire().U16(0x0215).U32(40).bytes});
    auto chat = TakeChat();
    ASSERT_EQ(chat.size(), 1u) << "code 26 shows nothing";
    EXPECT_EQ(chat[0], std::make_pair(Msg(915), 0x9B9BFFu));
    // The mark is set by hand so that the refusal has something to clear.
    mode->m_isItemUseReplyPending = 1;
    Receive({nettest::Wire().U16(0x0189).U16(3).bytes});
    EXPECT_EQ(mode->m_isItemUseReplyPending, 0);
    chat = TakeChat();
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].first, Msg(1335));
}

TEST_F(SkillListPacketsTest, MissionNoticesOfSomeTypesSparkleOnThePlayer) {
    // The display state is global, so the effect switch is set here and not taken as another test
    // left it.
    g_displayState.m_isEffectOn = 1;
    CPlayer* player = mode->m_world->m_player;
    struct Case {
        uint8_t type;
        int effect; ///< launched on the player, 0: none
    } cases[] = {{0, 0}, {1, 543}, {10, 0}, {11, 543}, {20, 543}, {21, 543}, {30, 432}, {40, 0}};
    for (const Case& c : cases) {
        // Effects of the previous case are dropped first, since the comparison below expects
        // exactly this case's effect or none.
        Forget(player);
        Receive({nettest::Wire().U16(0x020e).Text("Bryn", 24).U32(1002).U8(1).U8(c.type).bytes});
        EXPECT_EQ(Effects(player), c.effect ? std::vector<int>{c.effect} : std::vector<int>{}) << int(c.type);
    }
}

TEST_F(SkillListPacketsTest, DesignationBalloonNamesTheJobAndCentresOnTheScreen) {
    // The table is indexed by job id, so it needs 1003 places for 1002 to be a valid index.
    g_jobState.m_jobNames.resize(1003);
    g_jobState.m_jobNames[1002] = "Velmor Slime";
    // The global renderer points at a local screen during the packet, and that screen dies at the
    // end of each pass. The old pointer is put back before the first ASSERT, because a failing one
    // leaves the test at once and would otherwise leave the global dangling.
    CRenderer* kept = g_renderer;
    for (int width : {800, 1024}) {
        CRenderer screen;
        screen.SetSize(width, 600);
        g_renderer = &screen;
        Receive({nettest::Wire().U16(0x020e).Zeros(24).U32(1002).U8(1).U8(10).bytes});
        g_renderer = kept;
        auto* balloon = dynamic_cast<UITransBalloonText*>(mode->m_noticeBalloon.Get());
        ASSERT_NE(balloon, nullptr);
        ASSERT_FALSE(balloon->m_lines.empty());
        EXPECT_EQ(balloon->m_lines[0], Msg(844)) << "the demo text has no slots: it stands as written";
        // The balloon is centred within a 640-wide area that is itself centred on the screen. At
        // width 800 the area starts at 80 and its middle is 400; at 1024 it starts at 192 and its
        // middle is 512. Half the balloon's own width is then taken off.
        EXPECT_EQ(balloon->m_x, (width - 640) / 2 - balloon->m_w / 2 + 320) << width;
        EXPECT_EQ(balloon->m_y, 51);
        EXPECT_EQ(balloon->m_textColor, 0xFFC8C8u);
    }
}

} // namespace
