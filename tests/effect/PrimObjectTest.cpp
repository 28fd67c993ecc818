// The primitive object: the kind table, its life by ticks and messages, the drawing rules, and the
// one clock whatever the frame rate.
#include "PrimFixture.h"

#include "Packets.h"
#include "actor/Pc.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"

#include <set>

using namespace effect_test;

namespace {

/// The table of kinds as the object's description gives it, with the five kinds whose own
/// descriptions end them when a non-looping texture list runs out.
const std::set<int> kTakesMasterPos = {23,  28,  29,  30,  32,  35,  60,  68,  99,  104,
                                       105, 106, 108, 109, 111, 130, 131, 132, 138, 139,
                                       144, 145, 146, 147, 149, 151, 158, 161, 171};
const std::set<int> kStepEnds = {0,  1,  2,  5, 6, 7, 21, 22, 32, 138, 145, 167, 171, /* changed: */ 15,
                                 16, 18, 26, 28};

} // namespace

TEST(PrimKindTable, RowsFollowTheKindTable) {
    for (int k = 0; k < CEffectPrim::kKindCount; ++k) {
        SCOPED_TRACE(k);
        const PrimKindRow& row = PrimKind(k);
        EXPECT_EQ(row.takesMasterPos, kTakesMasterPos.count(k) == 1);
        EXPECT_EQ(row.stepEnds, kStepEnds.count(k) == 1);
        EXPECT_EQ(row.state == PrimKindState::Illegal, k == 83);
    }
    for (int k : {-1, 172, 100000})
        EXPECT_EQ(PrimKind(k).state, PrimKindState::Illegal) << k;
    for (int k : {17, 18})
        EXPECT_EQ(PrimKind(k).draw, nullptr) << "kind " << k << " draws nothing";
}

TEST_F(PrimTest, ADurationOfZeroRunsOneTick) {
    CEffectPrim* p = Launch(17);
    p->m_duration = 0;
    Pass();
    EXPECT_FALSE(InWorld(p));
}

TEST_F(PrimTest, AFrameWithoutATickOnlyFollowsTheMaster) {
    CVelEffect* master = nullptr;
    CEffectPrim* wall = Launch(23, "cast", &master);
    CEffectPrim* plain = master->LaunchEffectPrim(41, 0, 0, 0);
    world->m_player->m_pos.x += 10;
    Pass(0);
    EXPECT_EQ(wall->m_frame, 0);
    EXPECT_EQ(wall->m_ring[0].tick, 0);
    EXPECT_FLOAT_EQ(wall->m_pos.x, world->m_player->m_pos.x) << "kind 23 takes the master's position";
    EXPECT_NE(plain->m_pos.x, world->m_player->m_pos.x) << "kind 41 follows on ticks only";
    Pass();
    EXPECT_EQ(wall->m_frame, 1);
    EXPECT_EQ(wall->m_ring[0].tick, 1);
}

TEST_F(PrimTest, AFalseStepEndsOnlyTheKindsThatSaySo) {
    // A non-looping texture list of one entry runs out on the first tick.
    for (int kind : {0, 18, 3}) {
        SCOPED_TRACE(kind);
        CEffectPrim* p = Launch(kind);
        p->m_loop = 0;
        p->m_frameDelay = 1;
        Pass();
        EXPECT_EQ(InWorld(p), !PrimKind(kind).stepEnds);
    }
}

TEST_F(PrimTest, MessageTwentyFourThenATickEndsWithoutMessageTwentyFive) {
    VelEffectMsgSpy spy;
    CVelEffect* master = nullptr;
    CEffectPrim* p = Launch(23, "cast", &master);
    CEffectPrim* other = master->LaunchEffectPrim(23, 0, 0, 0);
    p->HandleMsg(master, 24, 0, 0, 0);
    EXPECT_EQ(DrawCount(*p), 0) << "no master: nothing drawn";
    Pass();
    EXPECT_FALSE(InWorld(p));
    EXPECT_NE(spy.Last(master).msg, 25);
    EXPECT_EQ(master->m_primList.size(), 2u) << "the master was not told";

    // A primitive that ends by itself leaves its master's list.
    master->m_primList = {other};
    other->m_duration = 0;
    Pass();
    EXPECT_TRUE(master->m_primList.empty());
    EXPECT_EQ(spy.Last(master).msg, 25);
}

TEST_F(PrimTest, AnEndingEffectTellsItsPrimitivesAndTheyEndAtTheirNextProcessing) {
    CVelEffect* master = nullptr;
    CEffectPrim* p = Launch(60, "modes", &master);
    master->m_duration = 1;
    // The primitive comes after its effect in the world's list: it ends in the same pass.
    Pass();
    EXPECT_FALSE(InWorld(master));
    EXPECT_FALSE(InWorld(p));
}

TEST_F(PrimTest, MessageTwentyFiveWithAValueDropsEveryPrimitive) {
    CVelEffect* master = nullptr;
    CEffectPrim* a = Launch(23, "cast", &master);
    CEffectPrim* b = master->LaunchEffectPrim(4, 0, 0, 0);
    master->HandleMsg(nullptr, 25, 1, 0);
    EXPECT_TRUE(master->m_primList.empty());
    EXPECT_EQ(a->m_master, nullptr);
    EXPECT_EQ(b->m_master, nullptr);
}

TEST_F(PrimTest, IllegalKindsShowOneBoxAndStillCountTheirTicks) {
    boxes.clear();
    std::vector<CEffectPrim*> prims;
    for (int kind : {83, 172, -5})
        prims.push_back(Launch(kind));
    for (int i = 0; i < 3; ++i)
        Pass();
    for (CEffectPrim* p : prims)
        EXPECT_EQ(p->m_frame, 3);
    const std::vector<std::string> expected = {
        "Illegal Effect PrimitiveId 83", "Illegal Effect PrimitiveId 172", "Illegal Effect PrimitiveId -5"};
    EXPECT_EQ(boxes, expected) << "one box per kind";
    for (CEffectPrim* p : prims)
        EXPECT_EQ(DrawCount(*p), 0);
}

TEST_F(PrimTest, NotBuiltKindsLiveTheirDurationAndDrawNothing) {
    CEffectPrim* p = Launch(5);
    p->m_duration = 3;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(InWorld(p));
        EXPECT_EQ(DrawCount(*p), 0);
        Pass();
    }
    EXPECT_FALSE(InWorld(p));
}

namespace {

/// A primitive of kind 23 ("cast") on an effect the owner launched as the client launches any
/// (asking the data whether it is drawn with effects off); the id lies outside the table, so it
/// lives as long as the fixture's masters do.
CEffectPrim* CastOn(CAbleToMakeEffect* owner, int id) {
    CVelEffect* e = owner->LaunchEffect(id, 0, 0, 0, 0);
    if (!e)
        return nullptr;
    e->m_duration = 1 << 30;
    CEffectPrim* p = e->LaunchEffectPrim(23, 0, 0, 0);
    if (p)
        if (const prim_presets::Preset* pre = prim_presets::Find(23, "cast"))
            prim_presets::Apply(*pre, *p);
    return p;
}

/// The server's state of an actor (0x0229: id, body state, health state, effect state, flag).
void ActorOption(CGameMode& mode, uint32_t id, uint32_t option) {
    const auto state = nettest::Wire().U16(0x0229).U32(id).U16(0).U16(0).U32(option).U8(0).bytes;
    ZonePacketTable::Get().HandlerOf(0x0229)(mode, state.data(), static_cast<uint16_t>(state.size()));
}

} // namespace

TEST_F(PrimTest, TheEffectOptionAndTheOwnerRule) {
    // The data names the effects drawn whatever the option says.
    RunLua("function IsForceRenderEffect(id) return id == 1301 end");
    CEffectPrim* p = CastOn(world->m_player, 1300);
    CEffectPrim* forced = CastOn(world->m_player, 1301);
    ASSERT_TRUE(p && forced);
    for (int i = 0; i < 30; ++i)
        Pass();
    ASSERT_GT(DrawCount(*p), 0);
    g_displayState.m_isEffectOn = 0;
    EXPECT_EQ(DrawCount(*p), 0) << "option off";
    EXPECT_GT(DrawCount(*forced), 0) << "forced";
    g_displayState.m_isEffectOn = 1;

    // The same effect on the local player in the hidden state is drawn; on another player not.
    const uint32_t self = g_identityState.m_accountId;
    ASSERT_EQ(static_cast<uint32_t>(world->m_player->m_gid), self);
    ActorOption(*mode, self, 0x2);
    ASSERT_EQ(world->m_player->m_isShown, 0);
    EXPECT_GT(DrawCount(*p), 0) << "the local player";
    ActorOption(*mode, self, 0);
    auto* other = new CPc;
    other->m_gid = 77;
    other->m_pos = PlayerPos();
    world->m_actorList.push_back(other);
    world->m_objectList.push_back(other);
    CEffectPrim* q = CastOn(other, 1300);
    ASSERT_NE(q, nullptr);
    for (int i = 0; i < 30; ++i)
        Pass();
    ASSERT_GT(DrawCount(*q), 0);
    ActorOption(*mode, 77, 0x2);
    EXPECT_EQ(DrawCount(*q), 0) << "another player that is not shown";
    ActorOption(*mode, 77, 0);
    EXPECT_GT(DrawCount(*q), 0);
}

TEST_F(PrimTest, SixtyAndTwoHundredFortyFramesASecondGiveTheSameState) {
    struct State {
        int frame, tick, startAngle, alpha;
        float height;
        bool operator==(const State&) const = default;
    };
    const auto run = [&](int frameMs, int frames) {
        CEffectPrim* p = Launch(23, "cast");
        SetFrameRate(60);
        ResetFrameTicks();
        for (int f = 0; f < frames; ++f) {
            plat::AdvanceTime(static_cast<uint32_t>(frameMs));
            const int ticks = FrameTicks();
            for (int t = 0; t < std::max(ticks, 1); ++t)
                Pass(ticks);
        }
        const State s{p->m_frame, p->m_ring[1].tick, p->m_ring[1].startAngle, p->m_ring[1].alpha,
                      p->m_ring[1].pointHeight[10]};
        p->m_master->m_duration = 0;
        Pass();
        Pass();
        return s;
    };
    const State at60 = run(16, 60);
    const State at240 = run(4, 240);
    EXPECT_EQ(at60.frame, 60);
    EXPECT_TRUE(at60 == at240) << at60.frame << " " << at240.frame;
}
