/*
 * Checks the level 150 vortex and its companion flashes over many ticks: how ribbons and flashes
 * fade and start over, how ribbon points join, and how id, colour and blend calls reach the parts.
 * Make gives a ready effect, Ticks moves it on, and the parts are then read directly, with the
 * vortex_slot constants naming their work slots. The expected numbers depend on the exact count of
 * ticks since Make, so an added or removed tick shifts every later value.
 */
#include "ClassFixture.h"

#include "effect/classes/VortexEffects.h"

using namespace effect_test;
using namespace vortex_slot;

using VortexTest = ClassTest;

namespace {
// Leaves out the alpha byte, which changes as the parts fade, so colours can be compared at any
// tick.
uint32_t Rgb(const CParticle* p) { return p->PackedColor() & 0xFFFFFF; }
} // namespace

TEST_F(VortexTest, RibbonsFadeFromFullSizeAndRestartSmallWithTheirTiltSetBack) {
    auto* e = Make<CLevel150Effect>(978);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_ribbons.size(), 176u);
    ASSERT_EQ(e->m_rings.size(), 4u);
    // Rows of the first call start at 180, 135, 90, 45; of the second at 160, 115, 70, 25.
    const int first[] = {180, 135, 90, 45, 160, 115, 70, 25};
    // The ribbons lie row by row, 22 points each, so the first point of each row stands for its
    // row.
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(e->m_ribbons[static_cast<size_t>(row) * 22]->m_alpha, first[row]) << row;
    // A point of row 0, which starts at 180 and loses 3 a tick: 59 ticks leave 180 - 177 = 3, and
    // the next one brings 0 and the restart.
    CParticle* p = e->m_ribbons[3];
    Ticks(e, 59);
    EXPECT_EQ(p->m_alpha, 3);
    EXPECT_EQ(p->WorkInt(kTilt), 21);
    Ticks(e, 1);
    EXPECT_EQ(p->m_alpha, 0);
    EXPECT_NEAR(p->m_size, 2.87f, 1e-5);
    EXPECT_EQ(p->WorkInt(kTilt), 74);
    Ticks(e, 1);
    EXPECT_EQ(p->m_alpha, 10) << "brightens while it widens back";
}

// A point's corners 0 and 2 repeat corners 1 and 3 of the point before it. Point 0 has none before
// it and is not drawn, so a row gives 21 quads.
TEST_F(VortexTest, RibbonPointsJoinAndTheFirstOfARowIsNeverDrawn) {
    auto* e = Make<CLevel150Effect>(978);
    ASSERT_NE(e, nullptr);
    for (size_t i = 1; i < 22; ++i) {
        const CParticle* a = e->m_ribbons[i - 1];
        const CParticle* b = e->m_ribbons[i];
        EXPECT_EQ(b->m_corner[0].x, a->m_corner[1].x) << i;
        EXPECT_EQ(b->m_corner[2].z, a->m_corner[3].z) << i;
        EXPECT_EQ(b->m_corner[3].y, 5.0f) << "the inner circle lies 5 below the anchor";
    }
    Ticks(e, 1);
    EXPECT_EQ(DrawnQuads(e), 8u * 21u + 4u);
    const CParticle* last = e->m_ribbons[21];
    // Point i spans i / 21 to (i + 1) / 21 of the texture. As point 0 is left out, the drawn part
    // runs from 1 / 21 to 22 / 21, which is still one full width.
    EXPECT_FLOAT_EQ(last->m_corner[0].u, 21.0f / 21.0f);
    EXPECT_FLOAT_EQ(last->m_corner[1].u, 22.0f / 21.0f);
}

TEST_F(VortexTest, RingPhasesWrapAndColoursFollowTheId) {
    auto* e = Make<CLevel150Effect>(1022);
    ASSERT_NE(e, nullptr);
    struct Case {
        int before, after;
    } cases[] = {{357, 0}, {180, 183}, {359, 2}};
    for (const Case& c : cases) {
        // The phase grows by 3 a call and has 360 taken off at the top rather than being set to 0:
        // 359 + 3 = 362 gives 2.
        e->m_rings[0]->SetWorkInt(kRingPhase, c.before);
        e->Process();
        EXPECT_EQ(e->m_rings[0]->WorkInt(kRingPhase), c.after) << c.before;
    }
    EXPECT_EQ(Rgb(e->m_ribbons[0]), 0xFFFF64u);
    EXPECT_EQ(Rgb(e->m_rings[0]), 0xFFFF69u) << "the shock ring";
    EXPECT_EQ(Rgb(e->m_rings[2]), 0xFFFF23u) << "the wide ring";
    auto* red = Make<CLevel150Effect>(1226, 31337);
    EXPECT_EQ(Rgb(red->m_ribbons[0]), 0xFF9B9Bu);
    EXPECT_EQ(Rgb(red->m_rings[0]), 0xFF9B9Bu);
    EXPECT_EQ(Rgb(red->m_rings[2]), 0xFF3737u);
}

TEST_F(VortexTest, ColourAndBlendReachEveryPart) {
    auto* e = Make<CLevel150Effect>(1022);
    auto* sub = Make<CLevel150SubEffect>(1023);
    ASSERT_TRUE(e && sub);
    for (CEffect* x : {static_cast<CEffect*>(e), static_cast<CEffect*>(sub)}) {
        // -1 comes out as a full 255 in a colour part, and as an emitter value it gives
        // destination blend 2.
        x->SetColor(-1, -1, 0);
        x->SetEmitterValue(-1);
    }
    for (const CParticle* p : e->m_ribbons) {
        EXPECT_EQ(Rgb(p), 0xFFFF00u);
        EXPECT_EQ(p->m_destBlend, 2);
    }
    // Two flashes make a row, so index 2 belongs to row 1.
    EXPECT_EQ(Rgb(sub->m_flashes[2]), 0xFFFF00u) << "row 1 was (255, 255, 5)";
    e->SetEmitterValue(6);
    sub->SetEmitterValue(6);
    for (const auto* parts : {&e->m_ribbons, &e->m_rings, &sub->m_flashes})
        for (const CParticle* p : *parts)
            EXPECT_EQ(p->m_destBlend, 6);
}

TEST_F(VortexTest, FlashesWaitByRowGrowFadeAndComeBackAtANewHeading) {
    auto* e = Make<CLevel150SubEffect>(979);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_flashes.size(), 8u);
    const uint32_t rows[] = {0x6969FF, 0x0505FF, 0x3737FF, 0x9B9BFF};
    for (const CParticle* p : e->m_flashes) {
        EXPECT_EQ(p->m_age, -20 * p->m_serial);
        EXPECT_EQ(Rgb(p), rows[p->m_serial]);
    }
    EXPECT_EQ(DrawnQuads(e), 8u) << "waiting flashes show as small quads";
    CParticle* p = e->m_flashes[0];
    // The first tick only ages it; then 2 % a tick, fading by 3 once past 20.
    Ticks(e, 36);
    EXPECT_EQ(p->m_alpha, 200);
    Ticks(e, 1);
    EXPECT_EQ(p->m_alpha, 197);
    // 65 more steps leave 197 - 195 = 2. The next one would go below zero, so the flash starts
    // over at size 10.
    Ticks(e, 65);
    EXPECT_EQ(p->m_alpha, 2);
    Ticks(e, 1);
    EXPECT_EQ(p->m_alpha, 200);
    EXPECT_EQ(p->WorkFloat(kFlashSize), 10.0f);
    // Of the 103 ticks so far row 3 spent 60 waiting. The other 43 are 36 at full alpha and 7 of
    // fading.
    EXPECT_EQ(e->m_flashes[6]->m_alpha, 200 - 7 * 3) << "row 3 waited 60 ticks before growing";
}

TEST_F(VortexTest, AVortexEndsWithItsOwner) {
    auto* e = Make<CLevel150Effect>(978, 31337);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->IsAlive());
    auto* own = Make<CLevel150Effect>(1226);
    EXPECT_TRUE(own->IsAlive());
}
