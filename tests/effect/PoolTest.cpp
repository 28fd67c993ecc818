/*
 * Takes particles and primitives from their pools, changes them, gives them back and takes them
 * again, comparing addresses to see the reuse and fields to see what the reset clears. Particles
 * go through the New and Release functions, primitives through new and delete. The remaining tests
 * cover the byte packing of colours, a launch in which some allocations fail, and the texture list
 * a primitive holds.
 */
#include "EffectFixture.h"

#include "base/FailPoint.h"
#include "effect/EffectPrim.h"
#include "effect/EmitterEffect.h"
#include "effect/Particle.h"
#include "effect/StrParticle.h"
#include "res/EZeffect.h"

#include <cstdint>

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
    // The pool hands out its longest-waiting particle first, so getting a back at once also needs
    // no other released particle to be waiting.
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
    // 300 is 0x12C and keeps 0x2C; -5 is 0xFFFFFFFB and keeps 0xFB. Unmasked, its sign bits would
    // spill into green, red and alpha. Only exactly -1 means keep.
    p->SetColor(300, 128, -5);
    EXPECT_EQ(p->PackedColor(), 0xFF2C80FBu) << "a negative blue stays in the blue byte";
    ReleaseParticle(p);
}

TEST_F(PoolTest, AFailedAllocationIsSkipped) {
    nfail::Arm("particle", 3);
    CEffect* e = g_effectMgr->LaunchEffect(0, 974, 0, 0, 0, 0, -1, false);
    // Disarmed before the checks, because a failing ASSERT returns at once and would leave the
    // fail point armed for later tests.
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
    // Read only after the particle has been taken again, so the check holds whether the release or
    // the next take does the reset.
    EXPECT_EQ(res->GetLockCount(), locked - 1) << "the reset unlocked it";
    EXPECT_EQ(p->m_str, nullptr);
    ReleaseParticle(p);
}

TEST_F(PoolTest, ADeletedPrimitiveGivesItsPlaceToTheNextAndComesBackNew) {
    auto* a = new CEffectPrim;
    a->m_kind = 77;
    a->m_textures.assign(3, nullptr);
    // Kept as a number because the pointer itself may not be used after the delete. The comparison
    // below is compiled only in some builds, hence maybe_unused.
    [[maybe_unused]] const auto place = reinterpret_cast<uintptr_t>(a);
    delete a;
    auto* b = new CEffectPrim;
#if defined(__has_feature)
#if !__has_feature(address_sanitizer) // the address build takes every primitive from the heap
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b), place) << "the pool's place again";
#endif
#endif
    EXPECT_EQ(b->m_kind, 0);
    EXPECT_TRUE(b->m_textures.empty());
    delete b;
}

TEST_F(PoolTest, ATextureListKeepsItsOrderInPlaceAndOnTheHeap) {
    // Up to eight textures in place, more on the heap; cleared, it starts in place again.
    // Never drawn: any distinct addresses do.
    CTexture* textures[12];
    for (size_t i = 0; i < 12; ++i)
        textures[i] = reinterpret_cast<CTexture*>(uintptr_t{0x1000} + 64 * i);
    PrimTextureList list;
    // Three fit in place, twelve force the heap, and eight after that exactly fill the in-place
    // room again.
    for (size_t n : {size_t{3}, size_t{12}, size_t{8}}) {
        list.clear();
        for (size_t i = 0; i < n; ++i)
            list.push_back(textures[i]);
        ASSERT_EQ(list.size(), n);
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(list[i], textures[i]) << n << " " << i;
        EXPECT_EQ(list.end() - list.begin(), static_cast<std::ptrdiff_t>(n));
    }
    // Growing from 8 to 10 crosses the in-place limit: the first eight must survive the move and
    // only the two new places get the fill value.
    list.resize(10, textures[11]);
    EXPECT_EQ(list[7], textures[7]);
    EXPECT_EQ(list[8], textures[11]);
    EXPECT_EQ(list[9], textures[11]);
    list = {textures[5], textures[6]};
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], textures[6]);
    list.assign(1, nullptr);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], nullptr);
}
