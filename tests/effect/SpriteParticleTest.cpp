#include "EffectFixture.h"

#include "../actor/ActorFixture.h"
#include "effect/Particle.h"
#include "res/ActRes.h"
#include "res/SprRes.h"

using namespace effect_test;

class SpriteParticleTest : public EffectTest {
  protected:
    CSpriteParticle* p = nullptr;

    void SetUp() override {
        EffectTest::SetUp();
        vel::test::ActFile act = actor_test::TestAct();
        // Action 3: a clip naming an image the sprite does not have, beside a good one.
        vel::test::ActMotionDef m;
        vel::test::ActClip bad, good;
        bad.sprIndex = 99;
        bad.width = bad.height = 8;
        good.sprIndex = 0;
        good.width = 8;
        good.height = 12;
        m.clips = {bad, good};
        act.actions.push_back({m});
        folder.Write("data/sprite/fx.act", act.Bytes());
        folder.Write("data/sprite/fx.spr", actor_test::TestSpr().Bytes());
        p = NewSpriteParticle(PlayerPos(), 5);
        p->SetAct("fx.act");
        p->SetSpr("fx.spr");
        ASSERT_TRUE(p->m_act && p->m_spr);
    }
    void TearDown() override {
        ReleaseParticle(p);
        EffectTest::TearDown();
    }
    /// Quads one draw hands the renderer (render flags 5: the own-blend list).
    size_t Drawn() {
        g_renderer->ResetLists();
        p->Draw();
        return g_renderer->m_rpOwnBlendList.size();
    }
};

TEST_F(SpriteParticleTest, MotionStepsByDelayAgeAndLoopMode) {
    struct Case {
        float delay;
        int loop, age, action, motion;
        int after; ///< motion after one draw
        bool drawn;
    } cases[] = {
        {0.5f, 0, 0, 1, 0, 1, true}, // integer part 0: every draw
        {3.0f, 0, 3, 1, 0, 1, true}, // ages 3, 6, 9 ...
        {3.0f, 0, 6, 1, 0, 1, true},  {3.0f, 0, 4, 1, 0, 0, true},
        {3.0f, 0, 2, 1, 0, 0, true},  {0.0f, 3, 0, 1, 0, 0, true}, // never advances
        {0.0f, 0, 0, 1, 3, 0, true},  // past the last motion: again from the first
        {0.0f, 1, 0, 1, 3, 4, false}, // ends: life -1, nothing drawn
        {0.0f, 2, 0, 1, 3, 3, true},  // holds the last
    };
    for (const Case& c : cases) {
        // Each case is the first draw of a particle at that age.
        p->m_motionStepped = false;
        p->m_frameDelay = c.delay;
        p->m_loopMode = c.loop;
        p->m_age = c.age;
        p->m_action = c.action;
        p->m_motion = c.motion;
        p->m_life = 0;
        const size_t quads = Drawn();
        EXPECT_EQ(p->m_motion, c.after) << c.delay << " " << c.loop << " " << c.age;
        EXPECT_EQ(quads != 0, c.drawn) << c.delay << " " << c.loop << " " << c.age;
        EXPECT_EQ(p->m_life, c.drawn ? 0.0f : -1.0f);
    }
}

TEST_F(SpriteParticleTest, MotionStepsOncePerTickAtAnyFrameRate) {
    // (delay, drawn frames per tick, ticks per drawn frame): the motions after each batch of ticks
    // are those of one draw per tick.
    const struct {
        float delay;
        int drawsPerTick, ticksPerDraw;
    } cases[] = {{0, 1, 1}, {0, 4, 1}, {0, 1, 2}, {2, 1, 1}, {2, 3, 1}, {2, 1, 3}};
    std::vector<std::vector<int>> runs;
    for (const auto& c : cases) {
        p->m_motionStepped = false;
        p->m_frameDelay = c.delay;
        p->m_loopMode = 0;
        p->m_action = 0;
        p->m_motion = 0;
        p->m_age = 0;
        p->m_life = 0;
        std::vector<int> motions;
        Drawn(); // the frame it appears in
        for (int tick = 1; tick <= 12; ++tick) {
            ++p->m_age; // the owner's logic tick
            if (tick % c.ticksPerDraw == 0)
                for (int f = 0; f < c.drawsPerTick; ++f)
                    Drawn();
            if (tick % 6 == 0)
                motions.push_back(p->m_motion);
        }
        runs.push_back(motions);
    }
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i], runs[i < 3 ? 0 : 3]) << i;
}

TEST_F(SpriteParticleTest, AMirroredLayerSwapsItsLeftAndRightU) {
    p->m_action = 2;
    p->m_motion = 1; // the next draw steps to motion 2: a mirrored clip beside a turned one
    ASSERT_EQ(Drawn(), 2u);
    const TLVertex* mirrored = g_renderer->m_rpOwnBlendList[0]->verts;
    const TLVertex* plain = g_renderer->m_rpOwnBlendList[1]->verts;
    EXPECT_GT(mirrored[0].u, mirrored[1].u);
    EXPECT_LT(plain[0].u, plain[1].u);
    EXPECT_EQ(g_renderer->m_rpOwnBlendList[0]->destAlphaMode, 2u) << "render flags 5 add";
}

TEST_F(SpriteParticleTest, AClipOutsideTheSpriteIsSkipped) {
    p->m_action = 3;
    p->m_loopMode = 3;
    EXPECT_EQ(Drawn(), 1u);
}

TEST_F(SpriteParticleTest, AReusedParticleLetsGoOfItsResources) {
    CRes* act = p->m_act;
    CRes* spr = p->m_spr;
    const int actLocks = act->GetLockCount(), sprLocks = spr->GetLockCount();
    ReleaseParticle(p);
    p = NewSpriteParticle({}, 1);
    EXPECT_EQ(p->m_act, nullptr);
    EXPECT_EQ(act->GetLockCount(), actLocks - 1);
    EXPECT_EQ(spr->GetLockCount(), sprLocks - 1);
}
