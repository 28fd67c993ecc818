// The packets that bring actors into sight, in every layout, from the loopback map server: the
// record a known actor receives, the actor a new one becomes, and the rules of names, pets,
// marks, the name mark and the guild of a non-player's accessories.
#include "ActorEntryWire.h"
#include "ZoneWire.h"
#include "TestActor.h"
#include "ZonePacketFixture.h"
#include "actor/Npc.h"
#include "actor/Pc.h"
#include "app/DataTableHooks.h"
#include "data/tables/ChampionMonsterMgr.h"
#include "data/tables/TableHooks.h"
#include "effect/Effect.h"
#include "effect/EffectMemoryMgr.h"
#include "effect/EffectMgr.h"
#include "mode/game/chat/ModeChat.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateCompanions.h"
#include "world/World.h"

#include <array>
#include <cstring>

namespace {

using namespace entrywire;
using Record = std::array<int32_t, 31>;

/// Keeps a copy of every appearance record it receives.
class RecordingActor : public vel::test::TestActor {
  public:
    struct Got {
        int message;
        intptr_t second;
        Record record;
    };
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override {
        if ((message == 3 || message == 4 || (message >= 121 && message <= 124)) && p1) {
            Got g{message, p2, {}};
            std::memcpy(g.record.data(), reinterpret_cast<const ACTOR_APPEAR_INFO*>(p1)->raw,
                        sizeof g.record);
            got.push_back(g);
        }
        TestActor::SendMsg(sender, message, p1, p2, p3, p4);
    }
    std::vector<Got> got;
};

class ActorEntryPacketsTest : public ZonePacketTest {
  protected:
    RecordingActor* Place(uint32_t id, int job) { return PutActor<RecordingActor>(id, job); }
    static bool Has(const Layout& l, Field f) {
        return std::find(l.fields.begin(), l.fields.end(), f) != l.fields.end();
    }
    static const Layout& Of(uint16_t id) {
        for (const auto* list : {&AppearanceLayouts(), &EntryLayouts()})
            for (const Layout& l : *list)
                if (l.id == id)
                    return l;
        throw std::runtime_error("no layout");
    }
};

/// The record the actor classes read, by the layouts' fields (absent ones 0).
Record Expected(const Layout& l, const Values& v, bool entryFamily) {
    const auto has = [&](Field f) {
        return std::find(l.fields.begin(), l.fields.end(), f) != l.fields.end();
    };
    const int32_t weapon = has(Weapon16) ? static_cast<int16_t>(v.weapon) : static_cast<int32_t>(v.weapon);
    const int32_t option = has(Option16) ? static_cast<int16_t>(v.option) : static_cast<int32_t>(v.option);
    const int32_t effect = has(Effect16) ? static_cast<int16_t>(v.effect) : static_cast<int32_t>(v.effect);
    const int32_t charId = has(CharId) ? static_cast<int32_t>(v.charId) : 0;
    const int32_t robe = has(Robe) ? v.robe : 0;
    const int32_t costume = has(Costume) ? v.costume : 0;
    if (has(Path)) {
        return {static_cast<int32_t>(v.gameId),
                v.job,
                v.sex,
                static_cast<int32_t>(v.moveStart),
                v.sx,
                v.sy,
                v.subX,
                v.subY,
                v.dx,
                v.dy,
                v.speed,
                v.head,
                weapon,
                v.acc1,
                v.body,
                v.health,
                option,
                v.flag,
                static_cast<int32_t>(static_cast<uint32_t>(weapon) >> 16),
                v.acc2,
                v.acc3,
                v.headPal,
                v.bodyPal,
                v.headDir,
                static_cast<int32_t>(v.guild),
                v.emblem,
                v.status,
                effect,
                robe,
                charId,
                costume};
    }
    // The standing form of the entry packets says nothing of a state; the older standing
    // layouts and every new-entry layout with a state byte hand it on.
    const bool standingEntry = entryFamily && !has(State);
    const int32_t state = has(State) && !standingEntry ? v.state : 0;
    const int32_t kind = has(Kind) ? v.kind : 0;
    return {static_cast<int32_t>(v.gameId),
            v.job,
            v.sex,
            v.x,
            v.y,
            v.dir,
            v.speed,
            has(XSize) ? v.xSize : 0,
            has(YSize) ? v.ySize : 0,
            v.head,
            weapon,
            v.acc1,
            state,
            v.body,
            v.health,
            option,
            v.flag,
            kind != 0 ? v.emblem : 0,
            v.acc2,
            v.acc3,
            v.headPal,
            v.bodyPal,
            v.headDir,
            static_cast<int32_t>(v.guild),
            v.emblem,
            v.status,
            effect,
            robe,
            charId,
            costume,
            0};
}

TEST_F(ActorEntryPacketsTest, EveryLayoutHandsAKnownActorItsRecord) {
    const Values v;
    for (const auto* list : {&AppearanceLayouts(), &EntryLayouts()}) {
        const bool entryFamily = list == &EntryLayouts();
        for (const Layout& l : *list) {
            RecordingActor* a = Place(v.gameId, v.job);
            Receive({Image(l, v)});
            ASSERT_EQ(a->got.size(), 1u) << std::hex << l.id;
            const bool moving = Has(l, Path);
            EXPECT_EQ(a->got[0].message, moving ? 123 : 3) << std::hex << l.id;
            EXPECT_EQ(a->got[0].second, 0) << std::hex << l.id;
            EXPECT_EQ(a->got[0].record, Expected(l, v, entryFamily)) << std::hex << l.id;
            EXPECT_EQ(a->m_level, v.level) << std::hex << l.id;
            EXPECT_TRUE(mode->m_world->RemoveActor(static_cast<int>(v.gameId)));
        }
    }
}

TEST_F(ActorEntryPacketsTest, TheKindByteChoosesTheActorAndItsFirstMessage) {
    struct Case {
        uint16_t id;
        uint8_t kind;
        int16_t job;
        bool pc, characterNpc;
        int sex; ///< what the actor keeps of sex 1
    } cases[] = {
        {0x09FF, 0, 4008, true, false, 1}, {0x09FF, 5, 1002, false, false, 0},
        {0x09FF, 6, 1, false, true, 1}, // kind 6 with a player job keeps its sex in the newer layouts
        {0x0915, 6, 1, false, true, 0}, // but not in the base layout
        {0x09FD, 1, 4008, false, true, 1},
    };
    uint32_t id = 110100;
    for (const Case& c : cases) {
        Values v;
        v.gameId = ++id;
        v.kind = c.kind;
        v.job = c.job;
        v.effect = 0;
        Receive({Image(Of(c.id), v)});
        CGameActor* a = Find(v.gameId);
        ASSERT_NE(a, nullptr) << std::hex << c.id;
        EXPECT_EQ(dynamic_cast<CPc*>(a) != nullptr, c.pc) << std::hex << c.id;
        EXPECT_EQ(dynamic_cast<CCharacterNpc*>(a) != nullptr, c.characterNpc) << std::hex << c.id;
        EXPECT_EQ(a->m_actorKind, c.kind);
        EXPECT_EQ(a->m_isPc, c.pc ? 1 : 0) << "what effects and chat ask of a player, " << std::hex << c.id;
        EXPECT_EQ(a->m_sex, c.sex) << std::hex << c.id;
        // The same packet again updates the actor, never makes a second.
        const size_t n = mode->m_world->m_actorList.size();
        Receive({Image(Of(c.id), v)});
        EXPECT_EQ(mode->m_world->m_actorList.size(), n);
        EXPECT_EQ(Find(v.gameId), a);
    }
}

// The player's homunculus coming into sight marks the companion present: only then does the world
// keep the ids the player marks for it, and a new map forgets it until its entry comes again.
TEST_F(ActorEntryPacketsTest, ThePlayersHomunculusInSightLetsTheWorldKeepMarkedIds) {
    Values v;
    v.gameId = 110300;
    v.kind = 8;
    v.effect = 0;
    g_companionState.m_homunId = static_cast<int>(v.gameId);
    mode->m_world->AddToIdList(4242);
    EXPECT_FALSE(mode->m_world->IsInIdList(4242)) << "no homunculus in sight yet";
    Receive({Image(Of(0x09FF), v)});
    mode->m_world->AddToIdList(4242);
    EXPECT_TRUE(mode->m_world->IsInIdList(4242));
    CGameActor* homunculus = Find(v.gameId);
    ASSERT_NE(homunculus, nullptr);
    EXPECT_NE(homunculus->m_hpGauge, nullptr);
    // The map change takes every window of the old map, the homunculus's gauge among them: the
    // actor must not keep it.
    mode->ApplyMapSettings();
    EXPECT_EQ(g_companionState.m_isHomunPresent, 0);
    EXPECT_EQ(homunculus->m_hpGauge, nullptr);
    mode->m_world->AddToIdList(4243);
    EXPECT_FALSE(mode->m_world->IsInIdList(4243)) << "until the homunculus comes again";
    Receive({Image(Of(0x09FF), v)});
    mode->m_world->AddToIdList(4243);
    EXPECT_TRUE(mode->m_world->IsInIdList(4243));
    g_companionState.m_homunId = -1;
}

// Another player or a monster the player marked for its homunculus wears the marker while the
// homunculus is in sight, and loses it once the homunculus is gone with the old map.
TEST_F(ActorEntryPacketsTest, APlayerMarkedForTheHomunculusShowsTheMarkerWhileItIsOut) {
    Values homun;
    homun.gameId = 110310;
    homun.kind = 8;
    homun.effect = 0;
    g_companionState.m_homunId = static_cast<int>(homun.gameId);
    Values other;
    other.gameId = 2000050;
    other.kind = 0;
    other.job = 1;
    other.effect = 0;
    other.option = 0;
    Values monster;
    monster.gameId = 110320;
    monster.kind = 5;
    monster.job = 1002;
    monster.effect = 0;
    Receive({Image(Of(0x09FF), homun), Image(Of(0x09FF), other), Image(Of(0x09FF), monster)});
    auto* pc = dynamic_cast<CPc*>(Find(other.gameId));
    CGameActor* npc = Find(monster.gameId);
    ASSERT_NE(pc, nullptr);
    ASSERT_NE(npc, nullptr);
    for (uint32_t id : {other.gameId, monster.gameId}) {
        mode->m_world->AddToIdList(static_cast<int>(id));
        ASSERT_TRUE(mode->m_world->IsInIdList(static_cast<int>(id)));
    }
    pc->OnProcess();
    npc->OnProcess();
    EXPECT_NE(pc->m_kindSprites[8], nullptr) << "the kind-31 marker";
    EXPECT_NE(npc->m_kindSprites[8], nullptr) << "the kind-31 marker";
    mode->ApplyMapSettings();
    pc->OnProcess();
    npc->OnProcess();
    EXPECT_EQ(pc->m_kindSprites[8], nullptr);
    EXPECT_EQ(npc->m_kindSprites[8], nullptr);
    g_companionState.m_homunId = -1;
}

// A marked id lasts while its actor is in sight: each frame forgets the ids of those that left.
TEST_F(ActorEntryPacketsTest, MarkedIdsOfActorsThatLeftAreForgottenOnTheNextFrame) {
    Values v;
    v.gameId = 110300;
    v.kind = 8;
    v.effect = 0;
    g_companionState.m_homunId = static_cast<int>(v.gameId);
    Receive({Image(Of(0x09FF), v)});
    Place(110401, 1002);
    Place(110402, 1002);
    mode->m_world->AddToIdList(110401);
    mode->m_world->AddToIdList(110402);
    Frame();
    EXPECT_TRUE(mode->m_world->IsInIdList(110401));
    Receive({nettest::Wire().U16(0x0080).U32(110401).U8(0).bytes});
    Frame();
    EXPECT_FALSE(mode->m_world->IsInIdList(110401)) << "out of sight";
    EXPECT_TRUE(mode->m_world->IsInIdList(110402));
    // The player rests the homunculus (skill 244): without it the list empties.
    Receive({nettest::Wire().U16(0x011a).U16(244).U16(1).U32(2000001).U32(2000001).U8(1).bytes});
    ASSERT_EQ(g_companionState.m_isHomunPresent, 0);
    Frame();
    EXPECT_TRUE(mode->m_world->m_markedIds.empty());
    g_companionState.m_homunId = -1;
}

TEST_F(ActorEntryPacketsTest, NamesAMoveKeepsAStandReplacesAndPlaybackDropsAnEmptyOne) {
    Values v;
    v.kind = 0;
    v.job = 4008;
    v.name = "Aldric";
    Receive({Image(Of(0x09FE), v)});
    EXPECT_EQ(mode->m_actorNames[static_cast<int>(v.gameId)], "Aldric");
    EXPECT_EQ(mode->m_charNames[static_cast<int>(v.charId)], "Aldric");
    v.name = "Tova";
    Receive({Image(Of(0x09FD), v)});
    EXPECT_EQ(mode->m_actorNames[static_cast<int>(v.gameId)], "Aldric") << "a walk never renames";
    Receive({Image(Of(0x09FF), v)});
    EXPECT_EQ(mode->m_actorNames[static_cast<int>(v.gameId)], "Tova") << "a stand does";
    // Bounded by the packet and kept as the name maps' 24 bytes.
    v.name = std::string(40, 'n');
    Receive({Image(Of(0x09FF), v)});
    EXPECT_EQ(mode->m_actorNames[static_cast<int>(v.gameId)], std::string(24, 'n'));

    // While a replay plays, a walk without a name is no packet at all.
    Values other;
    other.gameId = 110777;
    other.name = "";
    g_replayPlaying = 1;
    Receive({Image(Of(0x09FD), other)});
    g_replayPlaying = 0;
    EXPECT_EQ(Find(other.gameId), nullptr);
    Receive({Image(Of(0x09FD), other)});
    EXPECT_NE(Find(other.gameId), nullptr);
}

TEST_F(ActorEntryPacketsTest, TheNameMarkIsTakenOnceAndTheGaugeSaysSoOnce) {
    RecordingActor* a = Place(110050, 1002);
    a->m_actorKind = 5;
    Values v;
    Receive({Image(Of(0x09FF), v)});
    v.nameMark = 4;
    Receive({Image(Of(0x09FF), v)});
    EXPECT_EQ(a->m_nameMark, 2);
    std::vector<intptr_t> flags;
    for (const auto& r : a->received)
        if (r.message == 145) {
            EXPECT_EQ(r.p1, 800);
            EXPECT_EQ(r.p2, 900);
            flags.push_back(r.p3);
        }
    EXPECT_EQ(flags, (std::vector<intptr_t>{1, 0}));
}

// The name mark of a monster's entry is the boss flag its name balloon shows; the balloon follows
// the monster while it stays pointed at, and goes on the first pass nobody points at it.
TEST_F(ActorEntryPacketsTest, AMonstersNameBalloonShowsItsBossMarkAndFollowsIt) {
    RecordingActor* a = Place(110050, 1002);
    a->m_actorKind = 5;
    Values v; // a monster's job, name mark 2
    v.option = 0;
    Receive({Image(Of(0x09FF), v)});
    Receive({nettest::Wire()
                 .U16(0x0195)
                 .U32(v.gameId)
                 .Text("Brann", 24)
                 .Text("", 24)
                 .Text("", 24)
                 .Text("", 24)
                 .bytes});
    // Where the last drawing of the monster put it on the screen.
    a->RegisterPickArea(CPickRect{50, 20, 70, 40, 0.5f}, 60, 40);
    CActorBalloons& balloons = mode->Chat().balloons;
    balloons.ShowNameBalloon(static_cast<int>(v.gameId));
    UINameBalloonText* b = balloons.m_hoverBalloon.Get();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_monsterKind, v.nameMark) << "the boss flag";
    const int x0 = b->m_x, y0 = b->m_y;
    // It walks; the pass that keeps the balloon places it over the monster again.
    a->RegisterPickArea(CPickRect{80, 40, 100, 60, 0.5f}, 90, 60);
    mode->UpdateBalloons();
    ASSERT_EQ(balloons.m_hoverBalloon.Get(), b);
    EXPECT_EQ(b->m_x - x0, 30);
    EXPECT_EQ(b->m_y - y0, 20);
    mode->UpdateBalloons();
    g_windowMgr.ProcessInput();
    EXPECT_EQ(balloons.m_hoverBalloon.Get(), nullptr) << "nobody pointed at it since";
}

TEST_F(ActorEntryPacketsTest, ANonPlayersSecondAndThirdAccessoriesNameItsGuild) {
    struct Case {
        int16_t acc2, acc3;
        int guild;
    } cases[] = {{0, 0, 0}, {1, static_cast<int16_t>(0x8001), 0x18001}};
    uint32_t id = 110200;
    for (const Case& c : cases) {
        Values v;
        v.gameId = ++id;
        v.job = 46;
        v.kind = 6;
        v.guild = 0;
        v.acc2 = c.acc2;
        v.acc3 = c.acc3;
        Receive({Image(Of(0x09FE), v)});
        ASSERT_NE(Find(v.gameId), nullptr);
        EXPECT_EQ(Find(v.gameId)->m_guildId, c.guild);
    }
}

TEST_F(ActorEntryPacketsTest, PetsDressByTheirAccessoryAndTheOwnPetsIsRemembered) {
    g_companionState.m_petActorId = 110300;
    struct Case {
        uint16_t id;
        uint32_t gameId;
        uint8_t kind;
        int16_t head;
        int remembered;
    } cases[] = {
        {0x09FF, 110300, 7, 1, 208},  // the own pet by its kind
        {0x01D8, 110300, 0, 30, 208}, // the older layouts know a pet by head style 30
        {0x09FF, 110301, 7, 1, 0},    // another player's pet
    };
    for (const Case& c : cases) {
        g_companionState.m_petAccessory = 0;
        Values v;
        v.gameId = c.gameId;
        v.kind = c.kind;
        v.head = c.head;
        v.guild = 0;
        Receive({Image(Of(c.id), v)});
        EXPECT_EQ(g_companionState.m_petAccessory, c.remembered) << std::hex << c.id;
        mode->m_world->RemoveActor(static_cast<int>(c.gameId));
    }
}

TEST_F(ActorEntryPacketsTest, AMarkedMemberWalkingMovesItsMarksToTheEndOfTheWalk) {
    Values v;
    v.kind = 0;
    v.job = 4008;
    mode->m_partyMarks[static_cast<int>(v.gameId)] = {1, 1, 0};
    Receive({Image(Of(0x09FF), v)});
    ASSERT_NE(Find(v.gameId), nullptr);
    EXPECT_EQ(Find(v.gameId)->m_relationFlag, 1);
    Receive({Image(Of(0x09FD), v)});
    EXPECT_EQ(mode->m_partyMarks[static_cast<int>(v.gameId)].x, v.dx);
    EXPECT_EQ(mode->m_partyMarks[static_cast<int>(v.gameId)].y, v.dy);
}

TEST_F(ActorEntryPacketsTest, The67ByteLayoutReadsItsLevelAsZero) {
    Values v;
    v.level = 0x7777;
    nettest::Wire w;
    // 0x02EC is read with 0x07F7's offsets: its level would lie at 67, past its end.
    const Bytes image = Image(Of(0x07F7), v);
    w.Raw(Bytes(image.begin(), image.begin() + 67));
    w.bytes[0] = 0xEC;
    w.bytes[1] = 0x02;
    RecordingActor* a = Place(v.gameId, v.job);
    Receive({w.bytes});
    ASSERT_EQ(a->got.size(), 1u);
    EXPECT_EQ(a->m_level, 0);
    EXPECT_EQ(a->got[0].record[10], v.speed);
}

// An entry that ends before its name field keeps the name the mode knows: the balloon and the
// character's menu read it. One that carries the name still replaces it.
TEST_F(ActorEntryPacketsTest, AnEntryWithoutNameBytesKeepsTheKnownName) {
    Values v;
    Place(v.gameId, v.job);
    Receive({zonewire::ActorName(v.gameId, "Mira")});
    ASSERT_EQ(mode->GetActorName(static_cast<int>(v.gameId)), "Mira");
    nettest::Wire w;
    const Bytes image = Image(Of(0x07F7), v);
    w.Raw(Bytes(image.begin(), image.begin() + 67));
    w.bytes[0] = 0xEC;
    w.bytes[1] = 0x02;
    Receive({w.bytes});
    EXPECT_EQ(mode->GetActorName(static_cast<int>(v.gameId)), "Mira");
    Receive({Image(Of(0x09FF), v)});
    EXPECT_EQ(mode->GetActorName(static_cast<int>(v.gameId)), v.name);
}

// A champion of a listed class shows its effects as it comes into sight, standing or walking,
// through the hooks and the table the client's start-up makes: an effect the effect manager has
// is the manager's, kept by the actor's id; any other is launched on the actor itself.
TEST_F(ActorEntryPacketsTest, AChampionComingIntoSightShowsItsListedEffects) {
    folder.Write("System/monster_size_effect_new.lub", "function main()\n"
                                                       " AddItem(1002, 1.5)\n"
                                                       " AddEffect(1002, 974)\n"
                                                       " AddEffect(1002, 12)\n"
                                                       " return true, 'good'\nend\n");
    const TableHooks saved = GetTableHooks();
    InstallDataTableHooks();
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    struct ProbeEffect : CEffect {
        ProbeEffect() : CEffect(0) {}
    };
    g_effectMgr->RegisterAllocator(974, new CEffectAllocator<ProbeEffect>);
    ASSERT_TRUE(CChampionMonsterMgr::CreateInstance());
    ASSERT_TRUE(CChampionMonsterMgr::Load());

    const struct {
        uint16_t layout;
        int16_t job;
        bool champion;
    } cases[] = {{0x09FF, 1002, true}, {0x09FD, 1002, true}, {0x09FF, 1003, false}};
    uint32_t id = 110400;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.layout << std::dec << " job " << c.job);
        Values v;
        v.gameId = ++id;
        v.job = c.job;
        v.effect = 0;
        Receive({Image(Of(c.layout), v)});
        CGameActor* a = Find(v.gameId);
        ASSERT_NE(a, nullptr);
        const auto& owners = g_effectMgr->OwnerEffects();
        const auto mine = owners.find(static_cast<int32_t>(v.gameId));
        const bool managerHas =
            mine != owners.end() && std::any_of(mine->second.begin(), mine->second.end(),
                                                [](const CEffect* e) { return e->m_effectId == 974; });
        EXPECT_EQ(managerHas, c.champion);
        EXPECT_EQ(a->HasEffect(12), c.champion);
        EXPECT_FALSE(a->HasEffect(974)) << "the manager launched it";
    }
    CChampionMonsterMgr::DestroyInstance();
    CEffectMgr::DestroyInstance();
    CEffectMemoryMgr::DestroyInstance();
    GetTableHooks() = saved;
}

} // namespace
