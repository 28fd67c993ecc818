// Skill uses from the map server through the loopback peer and the real pump: what the source
// does, the rows' steps on a small world (the player, a monster and Bryn), and the amounts that
// would overflow.
#include "ActorWire.h"
#include "SkillPacketFixture.h"
#include "SkillWire.h"
#include "SoundFiles.h"
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "actor/Projectiles.h"
#include "app/DeviceSettings.h"
#include "app/SoundMgr.h"
#include "app/XmlNode.h"
#include "data/tables/MsgString.h"
#include "effect/EffectMgr.h"
#include "mode/game/packets/SkillUseDispatch.h"
#include "platform/audio/Audio.h"
#include "platform/time/Time.h"
#include "res/Attr.h"
#include "res/ResMgr.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateData.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateSkills.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using skillwire::Casting;
using skillwire::CastingFlag;
using skillwire::SkillUse;
using skillwire::SkillUseWide;

namespace {

using SkillUsePacketsTest = SkillPacketTest;
using Bytes = std::vector<uint8_t>;

TEST(SkillUseTable, EveryRowReadsAndAliasesPlayTheirRow) {
    EXPECT_TRUE(skilluse::UnreadRows().empty()) << skilluse::UnreadRows().front();
    // The larger ids that the third block plays as a smaller id's row.
    const std::pair<int, int> aliases[] = {{8001, 28},  {8016, 173}, {8204, 249}, {8206, 359}, {8219, 257},
                                           {8220, 249}, {8222, 74},  {8238, 73},  {8239, 34},  {8240, 29}};
    for (auto [alias, id] : aliases) {
        ASSERT_NE(skilluse::FindRow(id), nullptr) << id;
        EXPECT_EQ(skilluse::FindRow(alias), skilluse::FindRow(id)) << alias;
    }
    // Ids of the second block that stand only in the first block's rows.
    for (int id : {506,  572,  573,  574,  575,  601,  689,  690,  691,  724,  727,  729,  746,
                   1008, 1017, 1018, 1019, 2016, 2043, 2051, 2222, 2223, 2224, 2229, 2267, 2304})
        EXPECT_NE(skilluse::FindRow(id), nullptr) << id;
    // Ids no block lists go to the Lua description.
    for (int id : {1, 5, 499, 2999, 5000, 9999})
        EXPECT_EQ(skilluse::FindRow(id), nullptr) << id;
    const std::vector<int> ids = skilluse::ListedIds();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "each id once";
}

TEST(SkillUseTable, NotationRefusesWhatItCannotRead) {
    std::vector<skilluse::Step> steps;
    std::string bad;
    for (const char* text : {"T", "S x", "T 5 >pos Q", "num", "motion 1 2", "NS 5 sideways", "fly 3"}) {
        steps.clear();
        EXPECT_FALSE(skilluse::ParseSteps(text, steps, &bad)) << text;
    }
    steps.clear();
    ASSERT_TRUE(skilluse::ParseSteps("S 130!; T 274 >pos T; wav a b.wav @T; quake; msgS 109 254", steps));
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_TRUE(steps[0].restart);
    EXPECT_EQ(steps[1].aim, skilluse::Step::Aim::PosTarget);
    EXPECT_EQ(steps[2].text, "a b.wav");
    EXPECT_EQ(steps[2].place, 'T');
    EXPECT_EQ(steps[4].values[0], 254);
}

TEST_F(SkillUsePacketsTest, HealEffectFollowsTheAmountAndShowsItInGreen) {
    const struct {
        int32_t amount;
        int effect;
        bool wide;
    } cases[] = {{199, 7, false},    {200, 312, false},  {1999, 312, false}, {2000, 313, false},
                 {3999, 313, false}, {4000, 325, false}, {70000, 325, true}};
    for (const auto& c : cases) {
        monster->received.clear();
        Forget(monster);
        Receive({c.wide ? SkillUseWide(28, c.amount, kMonster, kBryn)
                        : SkillUse(28, static_cast<int16_t>(c.amount), kMonster, kBryn)});
        EXPECT_EQ(Effects(monster), std::vector<int>{c.effect}) << c.amount;
        const auto numbers = Of(monster, 88);
        ASSERT_EQ(numbers.size(), 1u) << c.amount;
        EXPECT_EQ(numbers[0].p1, c.amount);
        EXPECT_EQ(static_cast<uint32_t>(numbers[0].p2), 0xFF00FF00u);
        EXPECT_EQ(numbers[0].p3, 114);
    }
}

TEST_F(SkillUsePacketsTest, AWaveAtTheTargetIsHeardFromTheTargetsSide) {
    folder.Write("data/wav/_stonecurse.wav", vel::test::PcmWave(555, 1, 22050));
    g_soundMode = 1;
    plat::audio::UseNullOutput({});
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    const auto heard = [] {
        int n = 0;
        for (const auto& v : plat::audio::Voices())
            n += v.playing && v.frames == 555 ? 1 : 0;
        return n;
    };
    Receive({SkillUse(16, 1, kMonster, g_identityState.m_accountId)});
    EXPECT_EQ(heard(), 1);
    CSoundMgr::DestroyInstance();
    InstanceCResMgr().UnloadAll();
    g_soundMode = 0;
}

TEST_F(SkillUsePacketsTest, ResultZeroCallsOutAndTurnsButPlaysNothing) {
    bryn->m_rotation = 0;
    Receive({SkillUse(28, 500, kMonster, kBryn, 0)});
    EXPECT_TRUE(Effects(monster).empty());
    EXPECT_TRUE(Of(monster, 88).empty());
    const auto callOut =
        std::find_if(modeMsgs.begin(), modeMsgs.end(), [](const ModeMsg& m) { return m.m == 86; });
    ASSERT_NE(callOut, modeMsgs.end());
    EXPECT_EQ(callOut->a, 28);
    EXPECT_EQ(callOut->b, reinterpret_cast<intptr_t>(static_cast<CGameActor*>(bryn)));
    EXPECT_EQ(callOut->c, 500);
}

// Whether the user of a skill is a monster is decided by the job it is drawn with: a monster
// keeps quiet, the same monster dressed in a player's look calls its skill out as a player does.
TEST_F(SkillUsePacketsTest, AMonsterInAPlayersLookCallsOutAsAPlayer) {
    Receive({SkillUse(28, 100, kBryn, kMonster, 1)});
    EXPECT_TRUE(Of(monster, 7).empty()) << "a monster keeps quiet";
    Receive({actorwire::ActorStateOld(kMonster, 0, 0, 0x1000, 0)});
    ASSERT_FALSE(CGameStateSkills::IsMonsterActor(monster->GetDisplayJob()));
    monster->received.clear();
    Receive({SkillUse(28, 100, kBryn, kMonster, 1)});
    EXPECT_EQ(Of(monster, 7).size(), 1u) << "called out in a player's look";
}

// A monster's skill plays the action the monster-skill document gives it, counted from 1 (number n
// is action (n - 1) * 8); a number of 0 or below, or one beyond any action, plays none: the
// monster takes the skill's begin motion as for a skill the document does not list.
TEST_F(SkillUsePacketsTest, AMonsterPlaysTheDocumentsActionNumberAndNoneOutsideItsRange) {
    g_jobState.m_jobNames.resize(kMonsterJob + 1);
    g_jobState.m_jobNames[kMonsterJob] = "Grimfang";
    const auto mirrored = [](std::string text) {
        MirrorLetters(text.data());
        return text;
    };
    // The document as the data folder holds it: every element name and text mirrored.
    const auto writeDocument = [&](const std::string& action) {
        const auto element = [&](const std::string& name, const std::string& inner) {
            return "<" + mirrored(name) + ">" + inner + "</" + mirrored(name) + ">";
        };
        folder.Write("data/MonsterSkillInfo.xml",
                     element("Monster_Action_Table",
                             element("grimfang", element("_28", element("action", mirrored(action)) +
                                                                    element("loopType", mirrored("0"))))));
        g_dataState.LoadXmlTables();
        ASSERT_NE(g_dataState.m_monsterSkillXml, nullptr);
    };
    const auto use = [&] {
        monster->SetState(0, 1);
        monster->m_curAction = 1234;
        Receive({SkillUse(28, 100, kBryn, kMonster, 1)});
        return monster->m_curAction;
    };
    writeDocument("3");
    EXPECT_EQ(use(), 16) << "action number 3";
    // The skill's begin motion, which a monster shows for a skill the document does not list.
    g_dataState.m_monsterSkillXml.reset();
    const int beginMotion = use();
    ASSERT_GE(beginMotion, 0);
    for (const char* outside : {"0", "-1", "-5", "268435456", "99999999999"}) {
        writeDocument(outside);
        EXPECT_EQ(use(), beginMotion) << "action number " << outside;
    }
}

TEST_F(SkillUsePacketsTest, CountIsTheAmountWithinOneToTen) {
    Receive({SkillUse(425, 0, kMonster, kBryn)});
    EXPECT_EQ(Effects(bryn), (std::vector<int>{461, 467})) << "amount 0 counts as 1";
    Forget(bryn);
    Receive({SkillUse(425, 25, kMonster, kBryn)});
    EXPECT_EQ(Effects(bryn), (std::vector<int>{461, 476}));
    Receive({SkillUse(9, 25, kMonster, kBryn)});
    const auto numbers = Of(monster, 88);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0].p1, 25) << "skill 9 keeps an amount above 10";
}

TEST_F(SkillUsePacketsTest, EffectValuesCountThreeUsesFromTheFirstRotation) {
    // Without a target actor Bryn does not turn: the rotation stays as set.
    bryn->m_rotation = 1.5f;
    for (int i = 1; i <= 3; ++i) {
        Receive({SkillUse(2036, 1, 999, kBryn)});
        EXPECT_EQ(bryn->GetEffectValue(1), i);
        bryn->m_rotation = 2.5f;
    }
    EXPECT_EQ(bryn->GetEffectValue(0), 1500);
}

TEST_F(SkillUsePacketsTest, ThePlayersHomunculusRestForgetsItsOrdersAndItsPresence) {
    const uint32_t player = g_identityState.GetAccountId();
    // Bryn's use leaves the player's homunculus as it is; the player's own use puts it away.
    for (const uint32_t source : {kBryn, player}) {
        g_companionState.m_isHomunPresent = 1;
        g_companionState.m_homunOrders.attackOrder = 1;
        Receive({SkillUse(244, 1, 0, source)});
        const bool mine = source == player;
        EXPECT_EQ(g_companionState.m_isHomunPresent, mine ? 0 : 1) << source;
        EXPECT_EQ(g_companionState.m_homunOrders.attackOrder, mine ? 0 : 1) << source;
    }
}

TEST_F(SkillUsePacketsTest, JackFrostPutsOneEffectInEachSector) {
    Receive({SkillUse(720, 1, kMonster, kBryn)});
    std::vector<int> sectors;
    for (const CVelEffect* e : bryn->m_effectList) {
        ASSERT_EQ(e->m_effectId, 801);
        const float dx = e->m_param.x - bryn->m_pos.x, dz = e->m_param.z - bryn->m_pos.z;
        EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 80.0f, 0.5f);
        double deg = std::atan2(dz, dx) * 180 / std::numbers::pi;
        if (deg < 0)
            deg += 360;
        sectors.push_back(static_cast<int>(deg / 36));
    }
    EXPECT_EQ(sectors, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(SkillUsePacketsTest, ShadowFormAimsOnlyWithBothIds) {
    Receive({SkillUse(2287, 1, 0, kBryn)});
    EXPECT_EQ(Effects(bryn), std::vector<int>{826});
    Forget(bryn);
    Receive({SkillUse(2287, 1, kMonster, kBryn)});
    EXPECT_EQ(Effects(bryn), (std::vector<int>{826, 819}));
    EXPECT_EQ(bryn->m_effectList[1]->m_param.x, static_cast<float>(kBryn));
    EXPECT_EQ(bryn->m_effectList[1]->m_param.y, static_cast<float>(kMonster));
}

// A sphere a status gave the caster (status 363, value 2: effect 737) is what skill 2219 spends:
// its effect ends and the slots are free, so the same status brings the sphere back.
TEST_F(SkillUsePacketsTest, ASphereSkillSpendsTheCastersSphereAndFreesItsSlots) {
    const auto removed = [this] {
        std::vector<intptr_t> ids;
        for (const auto& r : monster->received)
            if (r.message == 109)
                ids.push_back(r.p1);
        return ids;
    };
    Receive({skillwire::StatusChange1(363, kMonster, 1, 0, 2)});
    ASSERT_EQ(Effects(monster), std::vector<int>{737});
    Receive({skillwire::StatusChange1(363, kMonster, 1, 0, 2)});
    EXPECT_EQ(Effects(monster), std::vector<int>{737}) << "the slot holds it: no second sphere";
    monster->received.clear();
    Receive({SkillUse(2219, 1, kBryn, kMonster)});
    EXPECT_EQ(Effects(bryn), std::vector<int>{971});
    EXPECT_EQ(removed(), std::vector<intptr_t>{737});
    Forget(monster);
    Receive({skillwire::StatusChange1(363, kMonster, 1, 0, 2)});
    EXPECT_EQ(Effects(monster), std::vector<int>{737}) << "the slot was freed";
}

TEST_F(SkillUsePacketsTest, RowsPlayOnlyWhatTheirActorsAllow) {
    // A target-only row without a target, a both-actor row without its source.
    Receive({SkillUse(6, 1, 999, kBryn), SkillUse(364, 1, kMonster, 999)});
    EXPECT_TRUE(Effects(bryn).empty());
    EXPECT_TRUE(Effects(monster).empty());
    // The duple light plays once while the target runs it.
    Receive({SkillUse(2054, 1, kMonster, kBryn), SkillUse(2054, 1, kMonster, kBryn)});
    EXPECT_EQ(Effects(monster), std::vector<int>{833});
    // Each launch of a restart row ends the running effect first.
    Receive({SkillUse(60, 1, kMonster, kBryn)});
    bryn->received.clear();
    Receive({SkillUse(60, 1, kMonster, kBryn)});
    const auto ends = Of(bryn, 109);
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends[0].p1, 130);
}

TEST_F(SkillUsePacketsTest, AnAmountTooLargeForTheSpiritSpheresPlaysNothing) {
    Receive({SkillUseWide(61, 3, kMonster, kBryn)});
    auto spheres = Of(bryn, 82);
    ASSERT_EQ(spheres.size(), 1u);
    EXPECT_EQ(spheres[0].p1, 1200);
    bryn->received.clear();
    Receive({SkillUseWide(61, 6000000, kMonster, kBryn)});
    EXPECT_TRUE(Of(bryn, 82).empty()) << "6,000,000 x 400 leaves 32 bits";
}

TEST_F(SkillUsePacketsTest, ThePlayersSpiritSpheresHoldItsPoseAndGaugeForTheirTime) {
    plat::SetManualClock(true, 50000);
    CPlayer* player = mode->m_world->m_player;
    Receive({SkillUseWide(61, 5, kMonster, 2000001)});
    EXPECT_EQ(player->m_stateId, ACTOR_TIMED_POSE);
    // 5 x 400 ms: the pose and the gauge stay to the end, then the player stands.
    for (int i = 0; i < 6; ++i)
        Frame(300);
    EXPECT_EQ(player->m_stateId, ACTOR_TIMED_POSE);
    EXPECT_NE(player->m_overheadWnds[3], nullptr);
    Frame(300);
    Frame(16);
    EXPECT_EQ(player->m_stateId, 0);
    EXPECT_EQ(player->m_overheadWnds[3], nullptr);
    plat::SetManualClock(false);
}

TEST_F(SkillUsePacketsTest, HealRingsAreNewerEffectsOnBothActors) {
    Receive({SkillUse(747, 2500, kMonster, kBryn)});
    EXPECT_NE(g_effectMgr->FindEffect(static_cast<int32_t>(kMonster), 1113), nullptr);
    EXPECT_NE(g_effectMgr->FindEffect(static_cast<int32_t>(kBryn), 1113), nullptr);
}

TEST_F(SkillUsePacketsTest, ClusterOfNineSpacedByTheCellSizeAndTheAmount) {
    C3dAttr* attr = mode->m_world->m_attr;
    ASSERT_NE(attr, nullptr);
    attr->m_zoom = 10;
    const auto placed = [&] {
        std::vector<std::pair<int, int>> at;
        const auto& owners = g_effectMgr->OwnerEffects();
        if (const auto it = owners.find(0); it != owners.end())
            for (const CEffect* e : it->second)
                if (e->m_effectId == 1059)
                    at.emplace_back(std::lround(e->m_pos.x - bryn->m_pos.x),
                                    std::lround(e->m_pos.z - bryn->m_pos.z));
        return at;
    };
    // Amount 1 and cells of 10: a 30-unit grid, the far row first.
    Receive({SkillUse(5007, 1, 0, kBryn)});
    EXPECT_EQ(placed(),
              (std::vector<std::pair<int, int>>{
                  {-30, 30}, {0, 30}, {30, 30}, {-30, 0}, {0, 0}, {30, 0}, {-30, -30}, {0, -30}, {30, -30}}));
    // A spacing past int places nothing.
    Receive({SkillUseWide(5007, 0x7FFFFFFF, 0, kBryn)});
    EXPECT_EQ(placed().size(), 9u);
}

TEST_F(SkillUsePacketsTest, CastingGaugeAndFacingWithoutTheNoticeWhenAsked) {
    const uint32_t player = g_identityState.GetAccountId();
    Receive({CastingFlag(player, kMonster, 28, 2000, 1)});
    EXPECT_TRUE(TakeChat().empty()) << "the no-notice flag";
    Receive({CastingFlag(player, kMonster, 28, 2000, 0)});
    const auto chat = TakeChat();
    ASSERT_EQ(chat.size(), 1u) << "the player's own cast on a target";
    EXPECT_EQ(chat[0].second, 0xFFFFu);
    Receive({CastingFlag(kBryn, kMonster, 5036, 2000, 0)});
    EXPECT_TRUE(TakeChat().empty()) << "Bryn is no party member";
    const auto gauge = Of(bryn, 82);
    ASSERT_EQ(gauge.size(), 1u);
    EXPECT_EQ(gauge[0].p1, 2000);
    const auto marked = Of(monster, 86);
    ASSERT_FALSE(marked.empty());
    EXPECT_EQ(marked.back().p1, 60);
    EXPECT_EQ(marked.back().p2, 2000 / 16);
}

TEST_F(SkillUsePacketsTest, CastersMarkTheirTargetUnlessACompanionTakesATargetSetSkill) {
    // Skill 28 stands in the target set, 5036 does not; kind 9 is a mercenary standing in for its
    // master, 5 a monster; job 6020 is a mercenary job.
    const struct {
        uint8_t kind;
        int job;
        uint16_t skill;
        int32_t guildWarMap;
        bool marked;
    } cases[] = {
        {9, kMonsterJob, 28, 0, false},  {5, kMonsterJob, 28, 0, true}, {4, 6020, 28, 0, false},
        {9, kMonsterJob, 5036, 0, true}, {9, kMonsterJob, 28, 1, true},
    };
    for (const auto& c : cases) {
        monster->m_actorKind = c.kind;
        monster->SetJob(c.job);
        mode->m_world->m_isGuildWarMap = c.guildWarMap;
        bryn->received.clear();
        Receive({CastingFlag(kBryn, kMonster, c.skill, 1000, 1)});
        const auto marks = Of(bryn, 81);
        ASSERT_EQ(marks.size(), c.marked ? 1u : 0u) << int(c.kind) << " " << c.job << " " << c.skill;
        if (c.marked) {
            EXPECT_EQ(marks[0].p1, static_cast<intptr_t>(kMonster));
        }
    }
    mode->m_world->m_isGuildWarMap = 0;
}

TEST_F(SkillUsePacketsTest, SpiritSpheresCastShowNoGaugeNorCallOut) {
    Receive({Casting(kBryn, kMonster, 0, 0, 57, 1500)});
    EXPECT_TRUE(Of(bryn, 82).empty());
    EXPECT_TRUE(Of(bryn, 85).empty());
    EXPECT_TRUE(std::none_of(modeMsgs.begin(), modeMsgs.end(), [](const ModeMsg& m) { return m.m == 86; }));
}

TEST_F(SkillUsePacketsTest, GroundCastMarksTheCellAsSigned) {
    Receive({Casting(kBryn, 0, 0xFFFF, 7, 12, 1000)});
    CGroundScope* scope = nullptr;
    for (CGameObject* o : mode->m_world->m_objectList)
        if (auto* s = dynamic_cast<CGroundScope*>(o))
            scope = s;
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->m_cellX, -1);
    EXPECT_EQ(scope->m_cellY, 7);
}

TEST_F(SkillUsePacketsTest, NoSourceNoCasting) {
    Receive({CastingFlag(4242, kMonster, 28, 2000, 0)});
    EXPECT_TRUE(TakeChat().empty());
    EXPECT_TRUE(Of(monster, 86).empty());
}

} // namespace
