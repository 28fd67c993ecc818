/*
 * Checks how CNpc objects of different jobs and kinds choose sprites, actions, pick areas, gauges,
 * quest marks and effects. The tests spawn a recording NPC into the world, then drive it by direct
 * calls or by packet bytes given to the handler table, and read back its fields, recorded messages
 * or drawn pixels. Several results appear only after a Tick, since the packet merely stores what
 * the NPC acts on in its next frame. Job names and companion ids are global state, so the fixture
 * resets them after each test.
 */
#include "../mode/game/ActorEntryWire.h"
#include "../mode/game/ActorWire.h"
#include "../mode/game/NpcWire.h"
#include "../mode/game/ZoneWire.h"
#include "GameActorFixture.h"

#include "3dlib/Renderer.h"
#include "actor/MsgEffect.h"
#include "actor/Npc.h"
#include "actor/Projectiles.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/text/Codepage.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateJobs.h"
#include "ui/controls/UIGage.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace actor_test;

/// An NPC that keeps the messages it is sent and the pick rectangles it registers.
class SpyNpc : public CNpc {
  public:
    // The message is recorded first and then forwarded, so the real NPC behaviour still runs and
    // can be checked together with the record.
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override {
        received.push_back(message);
        CNpc::SendMsg(sender, message, p1, p2, p3, p4);
    }
    // Keeps the rectangle as the NPC computed it, before the base class registers it for picking.
    void RegisterPickArea(const CPickRect& rect, float x, float y) override {
        rects.push_back(rect);
        CNpc::RegisterPickArea(rect, x, y);
    }
    std::vector<int> received;
    std::vector<CPickRect> rects;
};

// Lowers ASCII letters only and leaves other bytes alone, so names in a multi-byte code page
// compare the same once both sides have passed through it.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

/// A message effect that keeps the messages it is sent.
class SpyMark : public CGameObject {
  public:
    explicit SpyMark(int kind) : kind(kind) {}
    // Nothing is forwarded here: the spy only records, so it does not end or change in response to
    // a message.
    void SendMsg(CGameObject*, int message, intptr_t, intptr_t, intptr_t, intptr_t) override {
        received.push_back(message);
    }
    int kind;
    std::vector<int> received;
};

// Replaces the game mode's two hooks, so that message effects become spies and the pet talk keys
// sent to the mode are collected.
class NpcTest : public GameActorTest {
  protected:
    void SetUp() override {
        GameActorTest::SetUp();
        // The fixture owns the spy and hands out a plain pointer, which the NPC keeps. Because
        // each spy sits behind a unique_ptr, growth of the vector does not move it and the NPC's
        // pointer stays valid.
        CGameMode::s_makeMsgEffect = [this](int kind, const vector3d&, int, int) {
            marks.push_back(std::make_unique<SpyMark>(kind));
            return marks.back().get();
        };
        // Message 148 carries the talk key in its first argument; other messages to the mode are
        // ignored.
        CGameMode::s_onMsg = [this](int message, intptr_t a, intptr_t, intptr_t) {
            if (message == 148)
                petTalkKeys.push_back(static_cast<int>(a));
        };
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they must be cleared before it is destroyed.
        CGameMode::s_makeMsgEffect = nullptr;
        CGameMode::s_onMsg = nullptr;
        g_jobState.m_jobNames.clear();
        // An id of -1 matches no spawned actor, so a later test does not inherit a companion.
        g_companionState.m_petActorId = -1;
        g_companionState.m_homunId = -1;
        GameActorTest::TearDown();
    }

    // Puts a ready NPC on cell (8, 10) and in both world lists. The tests pass kind 5 for
    // monsters, 7 for pets, 8 for homunculi and 9 for mercenaries; the default 4 is an ordinary
    // NPC.
    SpyNpc* SpawnNpc(int gid, int job, uint8_t kind = 4) {
        auto* npc = new SpyNpc;
        npc->SetAct("wide.act");
        npc->SetSpr("wide.spr");
        npc->m_gid = gid;
        npc->m_actorKind = kind;
        npc->SetJob(job);
        mode->CellToWorld(8, 10, &npc->m_pos.x, &npc->m_pos.z);
        world->m_objectList.push_back(npc);
        world->m_actorList.push_back(npc);
        return npc;
    }
    static int CountEffect(const CAbleToMakeEffect& owner, int id) {
        int n = 0;
        // Empty slots in the effect list are skipped; a matching effect adds one to the count.
        for (const CVelEffect* e : owner.m_effectList)
            n += e && e->m_effectId == id;
        return n;
    }
    /// A view that puts the origin 50 units in front of the camera.
    static CMatrix View() {
        CMatrix view;
        view.MakeTranslate(0, 0, 50);
        return view;
    }

    std::vector<std::unique_ptr<SpyMark>> marks;
    std::vector<int> petTalkKeys;
};

// The job number alone decides the folder. Homunculus and mercenary jobs leave the sprite job at
// 0, while monsters and NPCs store the job itself.
TEST_F(NpcTest, SpritesComeFromTheFolderOfTheJobGroup) {
    struct Case {
        int job;
        const char* folder;
        int sprJob;
    } cases[] = {
        {1002, "몬스터", 1002}, {6020, "인간족/몸통", 0}, {6001, "homun", 0},
        {6050, "homun", 0},     {45, "NPC", 45},          {10001, "NPC", 10001},
    };
    // The table is indexed by job number, so it needs 10002 entries for job 10001 to fit.
    g_jobState.m_jobNames.resize(10002);
    for (const Case& c : cases) {
        const std::string name = "velmor_" + std::to_string(c.job);
        g_jobState.m_jobNames[static_cast<size_t>(c.job)] = name;
        vel::test::SprFile spr;
        spr.version = 0x201;
        spr.indexed.push_back(vel::test::PatternImage(8, 12));
        // The files are written for every case before any NPC asks for its sprite, as the lookup
        // goes by name through the test folder.
        folder.Write(std::string("data/sprite/") + c.folder + "/" + name + ".spr", spr.Bytes());
        folder.Write(std::string("data/sprite/") + c.folder + "/" + name + ".act", WideAct().Bytes());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        SpyNpc* npc = SpawnNpc(100, c.job);
        npc->SetSprJob(c.job);
        EXPECT_EQ(npc->m_sprJob, c.sprJob);
        std::string folderName = c.folder;
        for (char& ch : folderName)
            if (ch == '/')
                ch = '\\';
        // Resource names use backslashes and the code page's bytes, unlike the slashes and source
        // text used to write the files. The check searches for the expected part, so a leading
        // folder in the full name does not matter.
        const std::string expected = plat::codepage::K(folderName) + "\\velmor_" + std::to_string(c.job);
        // The resource manager keeps names in lower case.
        EXPECT_NE(Lower(npc->GetSprName()).find(Lower(expected + ".spr")), std::string::npos)
            << npc->GetSprName();
        EXPECT_NE(Lower(npc->GetActName()).find(Lower(expected + ".act")), std::string::npos)
            << npc->GetActName();
    }
}

// Each side of the area is raised to at least 10: 4 becomes 10 and 20 stays. Entering the standing
// state twice must still leave a single effect 321, and a portal that is not shown launches none.
TEST_F(NpcTest, AWarpPortalWidensItsAreaAndLaunchesItsEffectOnceWhileShown) {
    SpyNpc* shown = SpawnNpc(100, NPC_JOB_WARP_PORTAL);
    shown->m_lookValues[0] = 4;
    shown->m_lookValues[1] = 20;
    shown->SetState(ACTOR_STAND, 1);
    shown->SetState(ACTOR_STAND, 1);
    EXPECT_EQ(shown->m_lookValues[0], 10);
    EXPECT_EQ(shown->m_lookValues[1], 20);
    EXPECT_EQ(CountEffect(*shown, 321), 1);

    SpyNpc* hidden = SpawnNpc(101, NPC_JOB_WARP_PORTAL);
    // The flag is cleared before SetState because that call decides whether to launch the effect.
    hidden->m_isShown = 0;
    hidden->SetState(ACTOR_STAND, 1);
    EXPECT_EQ(CountEffect(*hidden, 321), 0);
    EXPECT_EQ(hidden->m_isPortalEffectOn, 0);
}

TEST_F(NpcTest, PickAreasOfThePortalAndTheClickableAreaLieAroundAndAboveThePoint) {
    const CMatrix view = View();
    SpyNpc* area = SpawnNpc(100, NPC_JOB_CLICK_AREA);
    area->m_lookValues[0] = 3;
    area->m_lookValues[1] = 3;
    // Standing doubles the clickable area's sides from 3 to 6. The rectangle then reaches 3 to the
    // left and right of the point and 3 above it, with its lower edge on the point itself.
    area->SetState(ACTOR_STAND, 1);
    ASSERT_EQ(area->m_lookValues[0], 6);
    ASSERT_EQ(area->m_lookValues[1], 6);
    SpyNpc* portal = SpawnNpc(101, NPC_JOB_WARP_PORTAL);

    struct Case {
        SpyNpc* npc;
        float left, up, right, down; // in units of the factors
    } cases[] = {{area, 3, 3, 3, 0}, {portal, 50, 50, 50, 50}};
    for (const Case& c : cases) {
        c.npc->Render(view);
        ASSERT_EQ(c.npc->rects.size(), 1u);
        float x = 0, y = 0, rhw = 0;
        // The expected edges are built from the same projection: the pixel ratio at the NPC's
        // depth scales the table's units into screen pixels.
        g_renderer->ProjectPoint(c.npc->m_pos, view, &x, &y, &rhw);
        const float r = g_renderer->GetPixelRatio(rhw);
        const float fx = g_renderer->GetXFactor() * r, fy = g_renderer->GetYFactor() * r;
        const CPickRect& got = c.npc->rects[0];
        EXPECT_FLOAT_EQ(got.x0, x - c.left * fx);
        EXPECT_FLOAT_EQ(got.x1, x + c.right * fx);
        EXPECT_FLOAT_EQ(got.y0, y - c.up * fy);
        EXPECT_FLOAT_EQ(got.y1, y + c.down * fy);
    }
}

// Actions come in groups of eight directions, so 39 is the last action of the group that starts at
// 32. Up to there a hit switches to action 24; from 40 on, both the state and the running action
// are kept.
TEST_F(NpcTest, AHitChangesTheStateOnlyBelowAction40) {
    struct Case {
        int action;
        int state, baseAction;
    } cases[] = {{8, ACTOR_HIT, 24}, {39, ACTOR_HIT, 24}, {40, ACTOR_STAND, 40}, {64, ACTOR_STAND, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        SpyNpc* monster = SpawnNpc(300 + c.action, 1002, 5);
        monster->SetState(ACTOR_STAND, 1);
        // The action is set after the state, so that the state's own choice does not replace the
        // one under test.
        monster->SetAction(c.action, 0, 0);
        monster->SetState(ACTOR_HIT, 1);
        EXPECT_EQ(monster->m_stateId, c.state);
        EXPECT_EQ(monster->m_baseAction, c.baseAction);
    }
}

TEST_F(NpcTest, HomunculusAttacksPickTheirActionByTheRandomSource) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // One draw is made to learn the outcome: an even number means action 48 and an odd one 16.
        // The source is seeded again below so that SetState meets the same number.
        plat::SeedRandom(seed);
        const int expected = (plat::Random() & 1) == 0 ? 48 : 16;
        for (int job : {6001, 6052}) {
            SCOPED_TRACE(std::to_string(seed) + " " + std::to_string(job));
            // Combining seed and job keeps the ids distinct: seed 1 with job 6001 gives 16001.
            SpyNpc* homun = SpawnNpc(static_cast<int>(seed * 10000) + job, job, 8);
            plat::SeedRandom(seed);
            homun->SetState(ACTOR_ATTACK, 1);
            // Job 6052 attacks with action 16 whatever the draw, whereas 6001 follows it.
            EXPECT_EQ(homun->m_baseAction, job == 6052 ? 16 : expected);
            EXPECT_EQ(homun->m_stateId, ACTOR_ATTACK);
        }
    }
    SpyNpc* merc = SpawnNpc(9, 6020, 9);
    merc->SetState(ACTOR_ATTACK, 1);
    EXPECT_EQ(merc->m_baseAction, 80);
}

// A pending reaction overrides the standing action once: values 1 to 4 play 40, 48, 56 and 64. An
// unlisted value such as 9 falls back to action 40 and sends the key 0.
TEST_F(NpcTest, APetReactionPlaysItsActionAndTellsTheModeItsTalkKey) {
    struct Case {
        int extra, talkKind, action;
    } cases[] = {{1, 7, 40}, {2, 8, 48}, {3, 9, 56}, {4, 5, 64}, {9, -1, 40}};
    g_companionState.m_petHunger = 80;
    // The talk key contains the hunger level, so it is derived from the same hunger value the pet
    // will see.
    const int h = CGameStateCompanions::GetPetHungerLevel(80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        SpyNpc* pet = SpawnNpc(700 + c.extra, 1002, 7);
        // The pet must be known as the player's own before SetState.
        g_companionState.m_petActorId = pet->m_gid;
        petTalkKeys.clear();
        pet->m_statusExtra = c.extra;
        pet->SetState(ACTOR_STAND, 1);
        EXPECT_EQ(pet->m_baseAction, c.action);
        // The reaction is consumed, so the next standing state does not repeat it.
        EXPECT_EQ(pet->m_statusExtra, 0);
        const int key = c.talkKind < 0 ? 0 : g_companionState.MakePetTalkKey(1002, c.talkKind, h);
        EXPECT_EQ(petTalkKeys, std::vector<int>{key});
    }
}

// The quest-mark packet puts its icon over the NPC it names, and takes it away with icon 9999.
TEST_F(NpcTest, QuestMarksFollowTheQuestMarkPacket) {
    // Builds the packet's bytes and calls the registered handler directly, so the parsing is
    // tested together with the NPC's reaction.
    const auto mark = [this](uint32_t npc, int16_t icon, int16_t type) {
        const std::vector<uint8_t> p = npcwire::QuestNpcMark(npc, 10, 12, icon, type);
        ZonePacketTable::Get().HandlerOf(0x0446)(*mode, p.data(), static_cast<uint16_t>(p.size()));
    };
    SpyNpc* npc = SpawnNpc(500, 50);
    mark(500, 3, 1);
    // The handler only stores the icon; the mark is made when the NPC is processed.
    Tick();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->kind, 39);
    // A new mark gets message 50, and 53 is what it gets when it is replaced or taken away.
    EXPECT_EQ(marks[0]->received, std::vector<int>{50});
    Tick();
    EXPECT_EQ(marks.size(), 1u) << "the same mark again makes nothing";

    mark(500, 7, 1);
    Tick();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1]->kind, 61);
    EXPECT_EQ(marks[0]->received, (std::vector<int>{50, 53}));

    // Icon and type together identify a mark, so changing the type alone replaces it.
    mark(500, 7, 2);
    Tick();
    ASSERT_EQ(marks.size(), 3u) << "a new second value shows a new mark";
    EXPECT_EQ(marks[1]->received, (std::vector<int>{50, 53}));

    mark(500, 9999, 0);
    Tick();
    EXPECT_EQ(marks[2]->received, (std::vector<int>{50, 53}));
    // The removal value stays stored as the current icon, and no further mark is made for it.
    EXPECT_EQ(npc->m_questMarkType, 9999);
    EXPECT_EQ(marks.size(), 3u);

    SpyNpc* monster = SpawnNpc(501, 1002, 5);
    mark(501, 3, 1);
    Tick();
    EXPECT_EQ(monster->m_questMark, nullptr) << "monsters carry no quest marks";
}

// A quest mark that plays once (an icon past the mark table, or a negative one) ends by itself:
// the NPC forgets it and makes no other until the server changes the mark, and what the server
// sends next (its removal, the same icon again, another icon) reaches only marks that are there.
TEST_F(NpcTest, AQuestMarkThatEndsByItselfIsForgotten) {
    // With the hook gone, real effects enter the world and can run to their end, which the spies
    // never do.
    CGameMode::s_makeMsgEffect = nullptr; // the game mode's own marks
    vel::test::ActFile act;
    vel::test::ActMotionDef motion;
    motion.clips.push_back({});
    // One action with a single motion keeps a pass short, so the mark ends within a few ticks.
    act.actions.assign(1, {motion});
    vel::test::SprFile spr;
    spr.indexed.push_back(vel::test::PatternImage(8, 12));
    for (const char* name : {"msg", "mvp", "emotion"}) {
        folder.Write(std::string("data/sprite/이팩트/") + name + ".spr", spr.Bytes());
        folder.Write(std::string("data/sprite/이팩트/") + name + ".act", act.Bytes());
    }
    const auto mark = [this](uint32_t npc, int16_t icon, int16_t type) {
        const std::vector<uint8_t> p = npcwire::QuestNpcMark(npc, 10, 12, icon, type);
        ZonePacketTable::Get().HandlerOf(0x0446)(*mode, p.data(), static_cast<uint16_t>(p.size()));
    };
    // The cast gives null both when the NPC has no mark and when the mark is of another type.
    const auto shown = [](const CNpc* npc) { return dynamic_cast<const CMsgEffect*>(npc->m_questMark); };
    // The limit of 100 ticks turns a mark that never ends into a failed check and not an endless
    // loop. The pointer is only handed to InWorld, since the object may be gone already.
    const auto untilGone = [this](const CGameObject* o) {
        for (int i = 0; i < 100 && InWorld(o); ++i)
            Tick();
        return !InWorld(o);
    };
    struct Case {
        int16_t icon;
        int kind;
    } cases[] = {{11, 0}, {-36, 2}};
    uint32_t id = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        SpyNpc* npc = SpawnNpc(static_cast<int>(id), 50);
        mark(id, c.icon, 1);
        Tick();
        const CMsgEffect* first = shown(npc);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->m_kind, c.kind);
        ASSERT_TRUE(untilGone(first)) << "one pass and it is gone";
        ASSERT_EQ(npc->m_questMark, nullptr) << "the NPC forgot it";
        // The icon stays stored after the effect has ended; this is how the NPC knows the mark was
        // already shown and does not make it again.
        EXPECT_EQ(npc->m_questMarkType, c.icon);
        const size_t objects = world->m_objectList.size();
        Tick();
        Tick();
        EXPECT_EQ(npc->m_questMark, nullptr) << "the same mark is not made again";
        EXPECT_EQ(world->m_objectList.size(), objects);

        // The removal arrives when no mark is left to tell. It also changes the stored icon, so
        // the same icon sent next counts as new.
        mark(id, 9999, 0);
        Tick();
        EXPECT_EQ(npc->m_questMarkType, 9999);
        EXPECT_EQ(npc->m_questMark, nullptr);

        mark(id, c.icon, 1);
        Tick();
        const CMsgEffect* again = shown(npc);
        ASSERT_NE(again, nullptr) << "the mark sent again shows again";
        ASSERT_TRUE(untilGone(again));
        mark(id, 3, 1);
        Tick();
        ASSERT_NE(shown(npc), nullptr) << "another icon after the mark ended";
        // Here 29 is the effect's own m_kind. The 39 seen for the same icon in the previous test
        // is the number given to s_makeMsgEffect, so the two are not comparable.
        EXPECT_EQ(shown(npc)->m_kind, 29);
        EXPECT_EQ(npc->m_questMarkType, 3);
        ++id;
    }
}

TEST_F(NpcTest, TheHpGaugeIsACompanionGaugeForThePlayersOwnCompanions) {
    SpyNpc* monster = SpawnNpc(600, 1002, 5);
    // Message 34 carries the current and the maximum HP in its first two arguments, and the gauge
    // is made on demand.
    monster->SendMsg(nullptr, 34, 70, 200, 0, 0);
    ASSERT_NE(monster->m_npcHpGauge, nullptr);
    EXPECT_EQ(monster->m_npcHpGauge->m_hp, 70);
    EXPECT_EQ(monster->m_npcHpGauge->m_maxHp, 200);
    EXPECT_EQ(monster->m_companionGauge, nullptr);

    SpyNpc* homun = SpawnNpc(601, 6001, 8);
    g_companionState.m_homunId = 601;
    // The values are zero because a companion gauge does not take them from the message: it points
    // at the companion state.
    homun->SendMsg(nullptr, 34, 0, 0, 0, 0);
    ASSERT_NE(homun->m_companionGauge, nullptr);
    EXPECT_EQ(homun->m_npcHpGauge, nullptr);
    EXPECT_EQ(homun->m_companionGauge->m_w, 60);
    EXPECT_EQ(homun->m_companionGauge->m_h, 13);
    EXPECT_EQ(homun->m_companionGauge->m_mode, 8);
    // The gauge holds the address of the global HP, so a later change there is visible to it
    // without another message.
    EXPECT_EQ(homun->m_companionGauge->m_hp, &g_companionState.m_homunStatus.hp);
}

// The pet's gauge measures its hunger, and the homunculus's third bar its fullness, out of 100:
// half fed fills about half of the bar.
TEST_F(NpcTest, ACompanionsHungerBarIsMeasuredOutOfAHundred) {
    // The packet id is the first two bytes, low byte first, and selects the handler.
    const auto receive = [this](const std::vector<uint8_t>& p) {
        ZonePacketTable::Get().HandlerOf(p[0] | p[1] << 8)(*mode, p.data(), static_cast<uint16_t>(p.size()));
    };
    SpyNpc* pet = SpawnNpc(700, 1002, 7);
    g_companionState.m_petActorId = 700;
    receive(zonewire::PetInfo("Pip", 5, 50, 250, 1002));
    SpyNpc* homun = SpawnNpc(701, 6001, 8);
    g_companionState.m_homunId = 701;
    receive(zonewire::HomunInfo("Lif", 50, 1));
    struct Case {
        SpyNpc* npc;
        // For the homunculus, integer division makes 13 / 3 equal 4, so the row is 4 + 6 = 10.
        int barY; ///< a row of the hunger bar
    } cases[] = {{pet, 2}, {homun, 13 / 3 + 6}};
    for (const Case& c : cases) {
        c.npc->SendMsg(nullptr, 34, 0, 0, 0, 0);
        UIWindow* gauge = c.npc->m_companionGauge;
        ASSERT_NE(gauge, nullptr) << c.npc->m_gid;
        gauge->OnDraw();
        // 60 × 50 / 100 - 2 = 28 pixels of bar from x = 1; the rest is the bar's background.
        EXPECT_NE(gauge->m_dc->GetPixel(20, c.barY), gauge->m_dc->GetPixel(40, c.barY)) << c.npc->m_gid;
        // Pixel 30 lies just past the 28 filled ones, so a bar scaled to any smaller maximum than
        // 100 would reach it and fail.
        EXPECT_EQ(gauge->m_dc->GetPixel(30, c.barY), gauge->m_dc->GetPixel(40, c.barY)) << c.npc->m_gid;
    }
    g_companionState.m_petActorId = -1;
    g_companionState.m_homunId = -1;
}

// The gauge over the player's own companion repaints when the server changes the value it shows,
// at the next frame's drawing of the windows.
TEST_F(NpcTest, ACompanionsGaugeFollowsTheValuesTheServerSends) {
    const auto receive = [this](const std::vector<uint8_t>& p) {
        ZonePacketTable::Get().HandlerOf(p[0] | p[1] << 8)(*mode, p.data(), static_cast<uint16_t>(p.size()));
    };
    // Goes through the window manager's background pass before drawing the gauge, as a frame does,
    // so a changed value is noticed before the gauge draws.
    const auto frame = [](UIWindow* gauge) {
        g_windowMgr.DrawBackground();
        gauge->DrawTree(false);
    };
    SpyNpc* homun = SpawnNpc(701, 6001, 8);
    g_companionState.m_homunId = 701;
    receive(zonewire::HomunInfo("Lif", 80, 1)); // HP 80 of 100
    SpyNpc* pet = SpawnNpc(700, 1002, 7);
    g_companionState.m_petActorId = 700;
    receive(zonewire::PetInfo("Pip", 5, 80, 250, 1002));
    struct Case {
        SpyNpc* npc;
        std::vector<uint8_t> start; ///< puts the value back at 80 first, when not empty
        std::vector<uint8_t> change;
        int barY; ///< a row of the bar that changes
    } cases[] = {
        {homun, {}, zonewire::CompanionValue(0x07db, 5, 20), 2},
        {pet, {}, actorwire::PetValue(2, 700, 20), 2},
        {pet, zonewire::PetInfo("Pip", 5, 80, 250, 1002), zonewire::PetInfo("Pip", 5, 20, 250, 1002), 2},
    };
    for (const Case& c : cases) {
        // The third case uses the same pet as the second, whose hunger has already dropped to 20,
        // so it is put back to 80 first.
        if (!c.start.empty())
            receive(c.start);
        c.npc->SendMsg(nullptr, 34, 0, 0, 0, 0);
        UIWindow* gauge = c.npc->m_companionGauge;
        ASSERT_NE(gauge, nullptr) << c.npc->m_gid;
        frame(gauge);
        // At 80 of 100 the bar is 60 × 80 / 100 - 2 = 46 pixels, so x = 30 is filled and x = 58 is
        // background. At 20 it is 10 pixels, leaving x = 30 empty and x = 5 filled.
        const uint32_t full = gauge->m_dc->GetPixel(30, c.barY), empty = gauge->m_dc->GetPixel(58, c.barY);
        ASSERT_NE(full, empty) << "80 of 100 reaches past the middle";
        receive(c.change);
        frame(gauge);
        EXPECT_EQ(gauge->m_dc->GetPixel(30, c.barY), empty)
            << c.npc->m_gid << ": 20 of 100 stops short of it";
        EXPECT_NE(gauge->m_dc->GetPixel(5, c.barY), full) << c.npc->m_gid << ": in the low colour";
    }
}

// A ranged monster or mercenary that comes into sight and attacks shoots at its target, the arrow
// landing at the strike of its attack motion; a plain monster shoots nothing.
TEST_F(NpcTest, ARangedMonsterThatAttacksShootsAnArrowAtItsTarget) {
    // Packets of variable length carry their size in bytes 2 and 3, low byte first. When both are
    // zero the size is filled in here, which is why the packet is taken by value.
    const auto receive = [this](std::vector<uint8_t> p) {
        if (p.size() >= 4 && p[2] == 0 && p[3] == 0) {
            p[2] = static_cast<uint8_t>(p.size());
            p[3] = static_cast<uint8_t>(p.size() >> 8);
        }
        const uint16_t id = static_cast<uint16_t>(p[0] | (p[1] << 8));
        ZonePacketTable::Get().HandlerOf(id)(*mode, p.data(), static_cast<uint16_t>(p.size()));
    };
    // Counts by target id, and each case has its own target, so arrows from earlier cases are not
    // mixed in.
    const auto arrowsAt = [this](int target) {
        std::vector<const CArrowEffect*> out;
        for (CGameObject* o : world->m_objectList)
            if (const auto* a = dynamic_cast<const CArrowEffect*>(o); a && a->m_targetId == target)
                out.push_back(a);
        return out;
    };
    const auto& layouts = entrywire::EntryLayouts();
    const auto standing = std::find_if(layouts.begin(), layouts.end(),
                                       [](const entrywire::Layout& l) { return l.id == 0x09FF; });
    ASSERT_NE(standing, layouts.end());
    struct Case {
        uint32_t id;
        int16_t job;
        uint8_t kind;
        uint32_t target;
        size_t arrows;
    } cases[] = {
        {110401, 1016, 5, 2000101, 1}, // an archer monster
        {110402, 6017, 9, 2000102, 1}, // an archer mercenary
        {110403, 1002, 5, 2000103, 0}, // a monster that strikes by hand
    };
    for (const Case& c : cases) {
        entrywire::Values v;
        v.gameId = c.id;
        v.job = c.job;
        v.kind = c.kind;
        v.effect = 0;
        v.option = 0;
        v.body = v.health = 0;
        v.x = 8;
        v.y = 10;
        receive(entrywire::Image(*standing, v));
        // The spawn packet creates this actor, not the test, so it has to be looked up by its id.
        CGameActor* shooter = world->FindActor(static_cast<int>(c.id));
        ASSERT_NE(dynamic_cast<CNpc*>(shooter), nullptr) << c.job;
        receive(actorwire::Action008A(c.id, c.target, 0, 0, 12, 0));
        // The shot may need some frames to appear, so the loop ticks until the expected arrows are
        // there, 20 times at most.
        for (int i = 0; i < 20 && arrowsAt(static_cast<int>(c.target)).size() < c.arrows; ++i)
            Tick();
        const auto shot = arrowsAt(static_cast<int>(c.target));
        ASSERT_EQ(shot.size(), c.arrows) << c.job;
        if (!c.arrows)
            continue;
        EXPECT_EQ(shooter->m_stateId, ACTOR_ATTACK) << c.job;
        // The strike moment is the attack motion's index times the time per motion, and the arrow
        // must carry exactly that as its delay.
        EXPECT_FLOAT_EQ(shot.front()->m_delay, shooter->m_attackMotion * shooter->m_motionDelay) << c.job;
    }
}

TEST_F(NpcTest, AnEffectSpotRepeatsItsEffectByItsPeriod) {
    SpyNpc* spot = SpawnNpc(800, NPC_JOB_EFFECT_SPOT);
    // For this job the first look value is the period in seconds and the move speed field holds
    // the effect id. After 1000 ms nothing has started; at 2001 ms the two seconds have passed and
    // effect 300 appears once.
    spot->m_lookValues[0] = 2;
    spot->m_moveSpeed = 300;
    Tick(1000);
    ASSERT_TRUE(InWorld(spot));
    EXPECT_EQ(CountEffect(*spot, 300), 0);
    Tick(1001);
    EXPECT_EQ(CountEffect(*spot, 300), 1);
    Tick(16);
    EXPECT_EQ(CountEffect(*spot, 300), 1);
}

TEST_F(NpcTest, AHallucinationFadesOutAfterItsEffect) {
    TestActor* source = Spawn(900, 1002, 8, 8);
    source->m_curMotion = 3;
    // The copy takes over the source's current motion but not its id: it has id 0 and cannot be
    // picked.
    auto* copy = new CHalluNPC(source);
    world->m_objectList.push_back(copy);
    EXPECT_EQ(copy->m_gid, 0);
    EXPECT_EQ(copy->m_noPick, 1);
    EXPECT_EQ(copy->m_curMotion, 3);

    int removedAt = 0;
    for (int tick = 1; tick <= 200 && !removedAt; ++tick) {
        // OnProcess is called directly so that ticks can be counted exactly; false means the
        // object asks to be removed.
        if (!copy->OnProcess()) {
            removedAt = tick;
            break;
        }
        // The alpha falls by 0x10 every fourth tick from 108 on, so the first step gives 0xEF. The
        // effect 793 starts on tick 110, while the copy is still nearly opaque.
        if (tick == 107) {
            EXPECT_EQ(copy->m_argb, 0xFFFFFFFFu);
        } else if (tick == 108) {
            EXPECT_EQ(copy->m_argb, 0xEFFFFFFFu);
        } else if (tick == 109) {
            EXPECT_EQ(CountEffect(*copy, 793), 0);
        } else if (tick == 110) {
            EXPECT_EQ(CountEffect(*copy, 793), 1);
        }
    }
    // Fifteen steps (ticks 108 to 164) bring the alpha to 0x0F, below the step.
    EXPECT_EQ(removedAt, 165);
}

TEST_F(NpcTest, AHallucinationTakesItsFadeFromMessages) {
    TestActor* source = Spawn(900, 1002, 8, 8);
    // This copy lives on the stack and is not added to the world, as only its reaction to messages
    // matters.
    CHalluNPC copy(source);
    // Message 0 sets the colour from its three arguments: 10, 20 and 30 become 0A, 14 and 1E under
    // a starting alpha of 0xB4.
    copy.SendMsg(nullptr, 0, 10, 20, 30, 0);
    EXPECT_EQ(copy.m_argb, 0xB40A141Eu);
    EXPECT_EQ(copy.m_fadeStep, 0x08000000u);
    // Message 1 changes only the alpha and the step, so the colour stays. The step 2 is stored in
    // the alpha byte as 0x02000000, in the same position as the alpha it reduces.
    copy.SendMsg(nullptr, 1, 0x30, 2, 0, 0);
    EXPECT_EQ(copy.m_argb, 0x300A141Eu);
    EXPECT_EQ(copy.m_fadeStep, 0x02000000u);
}

} // namespace
