/*
 * Launches emitter effects beside the player, steps them through the effect manager one tick at a
 * time and reads their particles directly. A test that needs exact numbers sets both bounds of a
 * range to one value and calls ApplyEmitterParams before the first Process, which leaves nothing
 * to chance. A tick counts as a sixtieth of a second, so a rate of 60 starts one particle a tick
 * and a life of 2 ends after 120.
 */
#include "EffectFixture.h"

#include "3dlib/Texture.h"
#include "effect/EmitterEffect.h"
#include "effect/Particle.h"

using namespace effect_test;

class EmitterTest : public EffectTest {
  protected:
    CEmitterEffect* Emitter(int id = 974, float distance = 0) {
        vector3d at = PlayerPos();
        at.x += distance;
        return dynamic_cast<CEmitterEffect*>(
            g_effectMgr->LaunchEffect(0, id, at.x, at.y, at.z, 0, -1, false));
    }
};

TEST_F(EmitterTest, ATickStartsAtMostTwoParticlesInCreationOrder) {
    // The pool hands the particles out in falling address order; the emitter still starts them
    // in the order it took them.
    std::vector<CParticle*> taken;
    for (int i = 0; i < 40; ++i)
        taken.push_back(NewParticle({}, 0));
    std::sort(taken.begin(), taken.end(), std::greater<>());
    for (CParticle* p : taken)
        ReleaseParticle(p);
    CEmitterEffect* e = Emitter();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->Particles().size(), 40u);
    int started = 0, previous = 0, ticks = 0;
    // Even the slowest rate, 20 a second, starts a particle every third tick, so ten ticks are
    // ample; the bound keeps an emitter that starts nothing from looping forever.
    while (e->LiveCount() == 0 && ticks < 10) {
        g_effectMgr->Process();
        ++ticks;
    }
    ASSERT_GT(e->LiveCount(), 0);
    EXPECT_TRUE(e->IsLive(0)) << "the first particle taken starts first";
    previous = e->LiveCount();
    // Thirty ticks are half a second: 20 a second gives the 10 starts asserted below, and 100 a
    // second is 1.67 a tick, which never needs more than 2.
    for (int t = 0; t < 30; ++t) {
        g_effectMgr->Process();
        const int now = e->LiveCount();
        EXPECT_GE(now - previous, 0);
        EXPECT_LE(now - previous, 2);
        started += now - previous;
        previous = now;
    }
    EXPECT_GE(started, 10) << "20 to 100 a second";
    for (int i = 0; i < e->LiveCount(); ++i)
        EXPECT_TRUE(e->IsLive(static_cast<size_t>(i))) << "live particles are the first ones";
}

TEST_F(EmitterTest, AlphaRisesByFourAndFallsByFiveInTheLastSecond) {
    struct Case {
        float life;
        std::vector<int> alphas; ///< of the first particle, its first ticks after starting
    } cases[] = {{10.0f, {4, 8, 12, 16}}, {0.5f, {0, 0, 0, 0}}, {0.0f, {0, 0, 0, 0}}};
    // A life of 0.5 lies wholly inside the last second, so the fall holds alpha at 0 from the
    // start; a life of 0 fades alike but has no end.
    for (const Case& c : cases) {
        CEmitterEffect* e = Emitter();
        e->m_lifeMin = e->m_lifeMax = c.life;
        e->m_rateMin = e->m_rateMax = 60.0f; // one a tick
        e->ApplyEmitterParams();
        std::vector<int> alphas;
        for (size_t t = 0; t < c.alphas.size(); ++t) {
            g_effectMgr->Process();
            alphas.push_back(e->Particles()[0]->m_alpha);
        }
        EXPECT_EQ(alphas, c.alphas) << "life " << c.life;
        EXPECT_TRUE(e->IsLive(0)) << "a particle of life 0 never ends";
        g_effectMgr->ClearAll();
    }
}

TEST_F(EmitterTest, AParticleEndsAfterItsLifeAndFadesOut) {
    CEmitterEffect* e = Emitter();
    e->m_lifeMin = e->m_lifeMax = 2.0f;
    e->m_rateMin = e->m_rateMax = 60.0f;
    e->ApplyEmitterParams();
    g_effectMgr->Process();
    // Set without ApplyEmitterParams: the final count of 0 shows that the emitter reads its rates
    // as it runs.
    e->m_rateMin = e->m_rateMax = 0.0f; // nothing more starts
    CParticle* first = e->Particles()[0];
    ASSERT_TRUE(e->IsLive(0));
    int peak = 0;
    // Ages 0 to 60 are 61 rises, 61 * 4 = 244; falling by 5 then needs 49 ticks to reach 0, well
    // before the end at 120.
    for (int t = 1; t < 130; ++t) {
        g_effectMgr->Process();
        peak = std::max(peak, first->m_alpha);
    }
    EXPECT_EQ(peak, 244) << "rises by 4 for ages 0 to 60, then falls in its last second";
    EXPECT_FALSE(e->IsLive(0)) << "ended at 120 ticks";
    EXPECT_EQ(first->m_alpha, 0) << "faded out in its last second";
    EXPECT_EQ(e->LiveCount(), 0);
}

TEST_F(EmitterTest, ADistantEmitterStartsNothingAndIsCulledOnceEmpty) {
    CEmitterEffect* e = Emitter(974, 130.0f);
    g_effectMgr->Process();
    EXPECT_TRUE(e->m_bOutOfRange);
    EXPECT_TRUE(e->m_bCulled) << "no particle is live";
    EXPECT_EQ(e->LiveCount(), 0);
    EXPECT_EQ(e->m_frame, 0);
    CEmitterEffect* near = Emitter(974, 129.0f);
    g_effectMgr->Process();
    EXPECT_FALSE(near->m_bCulled);
}

TEST_F(EmitterTest, ParticleCountRebuildsOnlyOnChangeWithinItsLimits) {
    CEmitterEffect* e = Emitter();
    const std::vector<CParticle*> before = e->Particles();
    e->SetParticleCount(40);
    EXPECT_EQ(e->Particles(), before) << "the present count changes nothing";
    struct Case {
        int count;
        size_t held;
    } cases[] = {{10, 10}, {5000, 2000}, {-3, 0}, {0, 0}};
    for (const Case& c : cases) {
        e->SetParticleCount(c.count);
        EXPECT_EQ(e->Particles().size(), c.held) << c.count;
        EXPECT_EQ(e->LiveCount(), 0);
    }
}

TEST_F(EmitterTest, LifeTicksEndTheEffect) {
    CEmitterEffect* e = Emitter();
    e->m_lifeTicks = 3;
    // The frame is compared before it is counted: after four ticks it stands at 4, and only the
    // fifth tick finds it past 3 and queues the effect.
    for (int t = 0; t < 4; ++t)
        g_effectMgr->Process();
    EXPECT_EQ(g_effectMgr->QueuedCount(), 0u) << "frame 4 is not past 3 until it was counted";
    g_effectMgr->Process();
    EXPECT_EQ(g_effectMgr->QueuedCount(), 1u);
}

TEST_F(EmitterTest, AnimatedParticlesChangeImageEveryEightTicks) {
    CEmitterEffect* e = Emitter(1073);
    ASSERT_NE(dynamic_cast<CAnimatedEmitterEffect*>(e), nullptr);
    ASSERT_EQ(e->Particles().size(), 4u);
    CParticle* p = e->Particles()[0];
    const char* names[2][5] = {{"EFFECT\\shockwave_a.bmp", "EFFECT\\shockwave_b.bmp",
                                "EFFECT\\shockwave_c.bmp", "EFFECT\\shockwave_d.bmp",
                                "EFFECT\\shockwave_e.bmp"},
                               {"EFFECT\\plazma_a.bmp", "EFFECT\\plazma_b.bmp", "EFFECT\\plazma_c.bmp",
                                "EFFECT\\plazma_a.bmp", "EFFECT\\plazma_b.bmp"}};
    // Five images of eight ticks take 40, so 48 ticks also cover the return to the first: age 40
    // gives (40 / 8) % 5 = 0.
    for (int tick = 0; tick < 48; ++tick) {
        g_effectMgr->Process();
        // A particle started this tick took a new set; the image is chosen by the age it had.
        const int set = static_cast<int>(p->WorkFloat(3));
        ASSERT_TRUE(set == 0 || set == 1);
        // The age was counted on after the image was chosen: an m_age of 9 means age 8 and so
        // image 1.
        const int age = p->m_age - 1;
        EXPECT_EQ(p->m_texture, g_texMgr.GetTexture(names[set][(age / 8) % 5], false)) << "age " << age;
    }
}
