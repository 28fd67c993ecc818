// The camera-facing orb and the layered halos.
#include "PrimFixture.h"

#include "platform/time/Random.h"

using namespace effect_test;

class PrimFacingTest : public PrimTest {
  protected:
    void SetUp() override {
        PrimTest::SetUp();
        plat::SeedRandom(1);
    }
    CEffectPrim* Orb(int style, int variant = 0) {
        CEffectPrim* p = Launch(32);
        RingSlot& o = p->m_ring[0];
        o.active = 1;
        o.radius = 2.5f;
        o.pointFlag[0] = static_cast<uint8_t>(style);
        p->m_variant = variant;
        p->m_duration = 1000;
        return p;
    }
    CEffectPrim* Halo(int kind, int style, float radius = 4) {
        CEffectPrim* p = Launch(kind);
        RingSlot& s = p->m_ring[0];
        s.active = 1;
        s.radius = radius;
        s.pointFlag[4] = static_cast<uint8_t>(style);
        p->m_duration = 1000;
        return p;
    }
};

TEST_F(PrimFacingTest, TheOrbsPaceSizeAndHeightFollowItsStyleAndVariant) {
    struct Case {
        int style, variant, ticks;
        float orbit, size, height;
    } cases[] = {
        {0, 0, 10, 10, 2.5f, 0},      // a degree a tick
        {5, 0, 10, 5, 2.5f, 0},       // on even ticks
        {25, 0, 7, 7, 2.5f, 0},       // 20 and above as 0
        {15, 0, 12, 2, 6, -15},       // every 6th tick, size and height fixed
        {12, 1, 3, 15, 2.56f, -0.3f}, // 15 degrees every third tick, climbing, growing
        {12, 1, 400, 195, 10, -30},   // held at 30 up and size 10
        {12, 2, 30, 0, 2.5f, 0},      // another variant leaves the orbit alone
    };
    for (const Case& c : cases) {
        CEffectPrim* p = Orb(c.style, c.variant);
        Ticks(c.ticks);
        const RingSlot& o = p->m_ring[0];
        EXPECT_FLOAT_EQ(o.pointHeight[6], c.orbit) << c.style << "/" << c.variant;
        EXPECT_NEAR(o.radius, c.size, 1e-3) << c.style << "/" << c.variant;
        EXPECT_NEAR(o.pointHeight[7], c.height, 1e-3) << c.style << "/" << c.variant;
    }
}

TEST_F(PrimFacingTest, TheOrbFadesInOverTwoHundredTicksAndCirclesAtSevenOrFiveAndAHalf) {
    CEffectPrim* p = Orb(0);
    EXPECT_EQ(DrawCount(*p), 0) << "alpha 0 at launch";
    Pass();
    EXPECT_EQ(p->m_ring[0].alpha, 1);
    EXPECT_EQ(DrawCount(*p), 4) << "body and core";
    Ticks(299);
    EXPECT_EQ(p->m_ring[0].alpha, 200);
    // The centre lies within the jitter of the orbit circle.
    const auto offCircle = [](const RingSlot& o, float radius) {
        return std::fabs(std::hypot(o.extra[0], o.extra[2]) - radius);
    };
    EXPECT_LE(offCircle(p->m_ring[0], 7), 1.5f);
    CEffectPrim* close = Orb(0);
    close->m_ring[0].pointHeight[10] = 1.0f;
    Ticks(40);
    EXPECT_LE(offCircle(close->m_ring[0], 5.5f), 1.0f);
    EXPECT_GE(offCircle(close->m_ring[0], 7), 0.4f);
}

TEST_F(PrimFacingTest, TheOrbsLayersAndBlendsByStyle) {
    struct Case {
        int style, variant, quads;
        uint32_t bodyColour; // of the body quad, alpha 10
        uint32_t bodyDest;
    } cases[] = {
        {21, 0, 4, 0x0A2828FF, 2}, {20, 0, 3, 0x0A2828FF, 2}, {5, 0, 2, 0x0A0000FF, 2},
        {10, 0, 2, 0x0AFF3232, 1}, {10, 1, 2, 0x0AFF3232, 2}, {1, 0, 2, 0x0A442A1E, 2},
    };
    for (const Case& c : cases) {
        CEffectPrim* p = Orb(c.style, c.variant);
        Ticks(10);
        ASSERT_EQ(DrawCount(*p), 2 * c.quads) << c.style;
        const TriangleRecord& body = p->m_tris[static_cast<size_t>(2 * (c.quads - 2))];
        EXPECT_EQ(body.verts[0].diffuse, c.bodyColour) << c.style << "/" << c.variant;
        EXPECT_EQ(body.destAlphaMode, c.bodyDest) << c.style << "/" << c.variant;
    }
}

TEST_F(PrimFacingTest, HaloLayersRiseToTheirCeilingsAndFadeFromTheOutside) {
    struct Case {
        int kind, style, ticks;
        float outer, inner, radius;
    } cases[] = {
        {68, 2, 19, 33, 240, 4},                   // style 2's ceilings
        {68, 1, 19, 70, 247, 4 - 1.9f},            // soft ceilings, 19 x 13
        {68, 1, 30, 15, 247, 4 - 3.0f},            // ticks 20..30 take 5 a tick
        {68, 4, 26, 35, 242, 4 * 1.01f},           // the inner layer fades after tick 25, no shrink
        {68, 2, 101, 0, 235, 4 * 1.005f * 1.005f}, // both inner layers fade after tick 100
        {147, 7, 19, 70, 190, 4 - 3.8f},           // 10 a tick, shrink 0.2
        {131, 1, 1, 13, 13, 4 * 1.01f},            // grows every tick
    };
    for (const Case& c : cases) {
        CEffectPrim* p = Halo(c.kind, c.style);
        Ticks(c.ticks);
        const RingSlot& s = p->m_ring[0];
        SCOPED_TRACE(testing::Message() << c.kind << " style " << c.style << " tick " << c.ticks);
        EXPECT_FLOAT_EQ(s.pointHeight[1], c.outer);
        EXPECT_FLOAT_EQ(s.pointHeight[10], c.inner);
        EXPECT_NEAR(s.radius, c.radius, 1e-4);
    }
}

TEST_F(PrimFacingTest, HaloStylesPickTheirQuads) {
    struct Case {
        int kind, style, quads;
        uint32_t firstColour, firstDest;
    } cases[] = {
        {68, 0, 10, 0x1A000000, 6},  // dark under alpha blending
        {68, 3, 11, 0x0D0A0A0A, 6},  // the innermost layer twice, first at half alpha
        {68, 1, 10, 0x1AFFFFFF, 6},  //
        {68, 5, 20, 0x1AFFFFFF, 6},  // a blue rim per layer
        {147, 7, 20, 0x14FFFFFF, 2}, // additive, red rim
        {131, 1, 10, 0x1A3737FF, 2}, // blue
    };
    for (const Case& c : cases) {
        CEffectPrim* p = Halo(c.kind, c.style);
        Pass();
        Pass();
        SCOPED_TRACE(testing::Message() << c.kind << " style " << c.style);
        ASSERT_EQ(DrawCount(*p), 2 * c.quads);
        EXPECT_EQ(p->m_tris[0].verts[0].diffuse, c.firstColour);
        EXPECT_EQ(p->m_tris[0].destAlphaMode, c.firstDest);
    }
    CEffectPrim* p = Halo(68, 1);
    for (int i = 1; i <= 10; ++i)
        p->m_ring[0].pointHeight[i] = 0.5f;
    EXPECT_EQ(DrawCount(*p), 0) << "a layer alpha of 0.5 truncates to 0";
}

TEST_F(PrimFacingTest, TheHaloHangsAboveThePrimitiveAndFacesTheCamera) {
    CEffectPrim* p = Halo(68, 1, 10);
    Ticks(5);
    ASSERT_GT(DrawCount(*p), 0);
    // Whatever the camera, the innermost layer's corners lie at its radius from a centre 30 up.
    vector3d c[4];
    const int square[4] = {45, 135, 225, 315};
    p->FacingCorners(c, p->m_ring[0].radius, square);
    for (const vector3d& q : c)
        EXPECT_NEAR(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z), p->m_ring[0].radius, 1e-3);
    EXPECT_EQ(p->m_ring[0].param, static_cast<int16_t>(360 - PrimInt(EffectCameraRotation())));
}
