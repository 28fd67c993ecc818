/*
 * Checks three effects through their own classes: planes that wait for a deadline, an angel placed
 * by the camera distance, and a lift that moves its owner. Each test sets up an effect, steps it
 * by ticks or Process calls, and reads back particles, the player's height or whether it is alive.
 * Ticks drive the motion and blinking, while the deadline follows the manual clock, which the
 * tests advance separately.
 */
#include "ClassFixture.h"

#include "effect/StrParticle.h"
#include "effect/classes/PlaneEffects.h"
#include "mode/game/GameCamera.h"
#include "platform/time/Time.h"
#include "res/Attr.h"
#include "state/GameStateIdentity.h"

using namespace effect_test;

using PlaneEffectsTest = ClassTest;

TEST_F(PlaneEffectsTest, PlanesShowNothingUntilADeadlineThenBlinkInStepAndEndAtIt) {
    auto* e = Make<CWarningPlaneEffect>(1114);
    ASSERT_NE(e, nullptr);
    Ticks(e, 3);
    EXPECT_TRUE(e->IsAlive()) << "no deadline: as long as the owner";
    EXPECT_EQ(DrawnQuads(e), 0u);
    const vector3d at = PlayerPos();
    for (int i = 0; i < 3; ++i)
        e->AddPlane(at.x + 5.0f * static_cast<float>(i), at.y, at.z);
    ASSERT_EQ(e->planes.size(), 3u);
    EXPECT_EQ(DrawnQuads(e), 0u) << "planes wait for the deadline";
    e->deadline = plat::TimeMs() + 3000;
    EXPECT_EQ(DrawnQuads(e), 3u);
    // Alpha starts at 150 and moves by 2 a tick, turning at 50 and 250: 150 - 2 * 50 = 50, then 50
    // + 2 * 100 = 250. The ticks are totals, so the loop runs only the difference from the last
    // step.
    struct Step {
        int ticks, alpha;
    } steps[] = {{1, 148}, {50, 50}, {51, 52}, {150, 250}, {151, 248}};
    int run = 0;
    for (const Step& s : steps) {
        Ticks(e, s.ticks - run);
        run = s.ticks;
        for (const CParticle* p : e->planes)
            EXPECT_EQ(p->m_alpha, s.alpha) << "tick " << s.ticks;
    }
    // The 151 ticks must leave the clock alone, or this would already pass the deadline.
    plat::AdvanceTime(3000);
    EXPECT_TRUE(e->IsAlive()) << "at the deadline";
    plat::AdvanceTime(1);
    EXPECT_FALSE(e->IsAlive()) << "past it";
}

TEST_F(PlaneEffectsTest, ADeadlineAcrossTheClockWrapIsStillAhead) {
    plat::SetManualClock(true, 0xFFFFFF00u);
    auto* e = Make<CWarningPlaneEffect>(1114);
    ASSERT_NE(e, nullptr);
    // The sum wraps to 0x100, below the current time, so a plain "now > deadline" would end the
    // effect at once.
    e->deadline = plat::TimeMs() + 0x200u;
    EXPECT_TRUE(e->IsAlive());
    plat::AdvanceTime(0x200u);
    EXPECT_TRUE(e->IsAlive());
    plat::AdvanceTime(1);
    EXPECT_FALSE(e->IsAlive());
}

TEST_F(PlaneEffectsTest, TheAngelStandsByTheCameraDistanceAndDriftsOnlyAwayFromItsAnchor) {
    CFallenAngelEffect e;
    e.SetEffectId(1140);
    e.m_pos = PlayerPos();
    e.Init();
    ASSERT_NE(e.particle, nullptr);
    const vector3d start = e.particle->m_pos;
    e.Process();
    e.Process();
    EXPECT_EQ(e.particle->m_pos.x, start.x) << "the owner on its anchor gives no direction";
    EXPECT_EQ(e.particle->m_pos.z, start.z);
    EXPECT_TRUE(e.IsAlive());

    const float distance = g_viewDistance;
    // MoveTo reads the distance during the call, so the global can be put back right after it.
    g_viewDistance = 390;
    e.MoveTo(start.x + 10, 4, start.z);
    g_viewDistance = distance;
    // The camera part is 160 * 0.0625 = 10, which gives a height of 24.
    EXPECT_FLOAT_EQ(e.m_pos.y, 4 + 10 + (390 - 230) * 0.0625f) << "230: the least camera distance";
    EXPECT_FLOAT_EQ(e.particle->m_pos.y, e.m_pos.y);
    e.Process();
    EXPECT_NEAR(e.particle->m_pos.x, start.x + 10 - 0.09f, 1e-4f) << "drifts toward the anchor";
    e.Init();
    EXPECT_EQ(e.anchor.x, e.m_pos.x) << "a new Init anchors at the new place";
    e.ReleaseParts();
}

TEST_F(PlaneEffectsTest, TheControlledOwnerRisesTwentyAndLandsOnRelease) {
    CPlayer* player = world->m_player;
    const int self = static_cast<int>(g_identityState.m_accountId);
    auto* e = Make<CQuorvixControlEffect>(1201, self);
    ASSERT_NE(e, nullptr);
    const float ground = world->m_attr->GetHeight(player->m_pos.x, player->m_pos.z);
    // The lift is 0.5 a tick, negative because y grows downward, and it stops at 20 after 40
    // ticks.
    struct Step {
        int ticks;
        float lift;
    } steps[] = {{1, -0.5f}, {20, -10}, {40, -20}, {60, -20}};
    int run = 0;
    for (const Step& s : steps) {
        Ticks(e, s.ticks - run);
        run = s.ticks;
        EXPECT_FLOAT_EQ(player->m_pos.y, ground + s.lift) << s.ticks;
    }
    g_effectMgr->DeleteEffect(self, 1201);
    g_effectMgr->FlushDeleted();
    EXPECT_FLOAT_EQ(player->m_pos.y, ground);

    // Without its owner it lifts nothing and lands nothing.
    CQuorvixControlEffect stray;
    stray.SetEffectId(1201);
    stray.SetOwner(987654);
    // No actor is expected under this id, so Process and ReleaseParts must cope with an owner that
    // is not found.
    stray.Init();
    const float y = player->m_pos.y;
    stray.Process();
    stray.ReleaseParts();
    EXPECT_EQ(player->m_pos.y, y);
    EXPECT_EQ(stray.particle, nullptr);
}
