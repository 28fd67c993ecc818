#include "EffectFixture.h"

#include "base/FailPoint.h"
#include "effect/EmitterEffect.h"
#include "effect/Particle.h"
#include "effect/StrParticle.h"
#include "res/EZeffect.h"

using namespace effect_test;

using PoolTest = EffectTest;

TEST_F(PoolTest, AReleasedParticleComesBackResetWithItsVelocityAndWork) {
    CParticle* a = NewParticle({1, 2, 3}, 7);
    ASSERT_NE(a, nullptr);
    a->m_velocity = {4, 5, 6};
    a->m_size = 9;
    a->m_alpha = 3;
    a->SetColor(1, 2, 3);
    a->SetWorkFloat(3, 1.5f);
    a->SetWorkInt(29, -4);
    ReleaseParticle(a);
    CParticle* b = NewParticle({7, 8, 9}, 1);
    EXPECT_EQ(b, a) << "the same object again";
    EXPECT_EQ(b->m_pos.x, 7);
    EXPECT_EQ(b->m_renderFlags, 1);
    EXPECT_EQ(b->m_velocity.y, 5) << "velocity is kept";
    EXPECT_EQ(b->WorkFloat(3), 1.5f);
    EXPECT_EQ(b->WorkInt(29), -4);
    EXPECT_EQ(b->WorkInt(30), 0) << "past the slots";
    EXPECT_EQ(b->m_size, 1.0f);
    EXPECT_EQ(b->m_alpha, 255);
    EXPECT_EQ(b->PackedColor(), 0xFFFFFFFFu) << "white again";
    ReleaseParticle(b);
}

TEST_F(PoolTest, ParticlesComeBackFirstInFirstOutToTheirOwnPool) {
    CParticle* a = NewParticle({}, 0);
    CParticle* b = NewParticle({}, 0);
    CSpriteParticle* s = NewSpriteParticle({}, 0);
    ASSERT_TRUE(a && b && s);
    EXPECT_EQ(s->m_poolType, 1);
    ReleaseParticle(a);
    ReleaseParticle(b);
    ReleaseParticle(s);
    EXPECT_EQ(NewParticle({}, 0), a);
    EXPECT_EQ(NewParticle({}, 0), b);
    EXPECT_EQ(NewSpriteParticle({}, 0), s) << "the sprite particle went back to pool 1";
    for (CParticle* p : {a, b, static_cast<CParticle*>(s)})
        ReleaseParticle(p);
}

TEST_F(PoolTest, ColoursAreCutToTheirOwnByte) {
    CParticle* p = NewParticle({}, 0);
    p->SetColor(-1, 128, -1);
    EXPECT_EQ(p->PackedColor(), 0xFFFF80FFu) << "-1 keeps a component";
    p->SetColor(300, 128, -5);
    EXPECT_EQ(p->PackedColor(), 0xFF2C80FBu) << "a negative blue stays in the blue byte";
    ReleaseParticle(p);
}

TEST_F(PoolTest, AFailedAllocationIsSkipped) {
    nfail::Arm("particle", 3);
    CEffect* e = g_effectMgr->LaunchEffect(0, 974, 0, 0, 0, 0, -1, false);
    nfail::Arm("particle", 0);
    auto* emitter = dynamic_cast<CEmitterEffect*>(e);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->Particles().size(), 37u) << "40 asked, three not given";
}

TEST_F(PoolTest, ResetLetsGoOfTheSpriteAndAnimationItHeld) {
    folder.Write("data/texture/effect/held.str", maps::StrFile{}.Build());
    CEZ2STRParticle* p = NewSTRParticle({}, 1);
    ASSERT_NE(p, nullptr);
    p->Load("held.str");
    ASSERT_TRUE(p->HasAnimation());
    CRes* res = p->m_str;
    const int locked = res->GetLockCount();
    EXPECT_GE(locked, 1);
    p->Restart();
    p->Restart();
    EXPECT_EQ(res->GetLockCount(), locked) << "restarting does not stack locks";
    ReleaseParticle(p);
    EXPECT_EQ(NewSTRParticle({}, 1), p);
    EXPECT_EQ(res->GetLockCount(), locked - 1) << "the reset unlocked it";
    EXPECT_EQ(p->m_str, nullptr);
    ReleaseParticle(p);
}
