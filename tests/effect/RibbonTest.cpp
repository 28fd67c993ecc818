/*
 * Checks the ribbon geometry in three stages: the edge computed for one angle of a ring, the
 * joining of successive edges into quads, and the texture share drawn for each point. A band
 * remembers the last edge it was given, so the order of the Join calls decides which corners a
 * particle receives. Index 0 starts a strip and has no quad of its own in a drawn ribbon. The
 * drawing test reads the resulting vertices back from the renderer's list.
 */
#include "EffectFixture.h"

#include "effect/classes/Ribbon.h"

#include <cmath>

using namespace effect_test;

namespace {
// The tolerance absorbs float rounding from the angle and edge arithmetic.
void ExpectPoint(const TLVertex& v, vector3d p, const char* what) {
    EXPECT_NEAR(v.x, p.x, 1e-4) << what;
    EXPECT_NEAR(v.y, p.y, 1e-4) << what;
    EXPECT_NEAR(v.z, p.z, 1e-4) << what;
}
void ExpectVec(const vector3d& v, vector3d p, const char* what) {
    EXPECT_NEAR(v.x, p.x, 1e-4) << what;
    EXPECT_NEAR(v.y, p.y, 1e-4) << what;
    EXPECT_NEAR(v.z, p.z, 1e-4) << what;
}
} // namespace

// The inner point lies on the circle at height y, and the outer one is width away from it, split
// by the tilt into an outward and an upward part, with up being negative y. For {180, 4, 60, 2,
// -5} the inner point is (-4, -5, 0); the outward part is 2 * cos 60 = 1 and the rise 2 * sin 60 =
// 1.732, giving (-5, -6.732, 0).
TEST(RibbonEdge, InnerOnTheCircleOuterAlongTheTilt) {
    // This test runs without the fixture, so it sets up the angle tables itself.
    InitAngleTables();
    const float r3 = std::sqrt(3.0f), r2 = std::sqrt(2.0f);
    struct Case {
        int angle;
        float radius;
        int tilt;
        float width, y;
        vector3d inner, outer;
    } cases[] = {
        {0, 2, 90, 10, 0, {2, 0, 0}, {2, -10, 0}},          // upright wall
        {90, 2, 0, 3, 0, {0, 0, 2}, {0, 0, 5}},             // flat, pushed outwards
        {180, 4, 60, 2, -5, {-4, -5, 0}, {-5, -5 - r3, 0}}, // lifted, leaning out
        {270, 1, 45, 2, 0, {0, 0, -1}, {0, -r2, -1 - r2}},  //
        {450, 1, 90, 1, 0, {0, 0, 1}, {0, -1, 1}},          // whole turns fold back
    };
    for (const Case& c : cases) {
        const RibbonEdge e = RingEdge(c.angle, c.radius, c.tilt, c.width, c.y);
        ExpectVec(e.inner, c.inner, "inner");
        ExpectVec(e.outer, c.outer, "outer");
    }
}

class RibbonTest : public EffectTest {
  protected:
    std::vector<CParticle*> points;
    // The particles go back before the base class takes the fixture down.
    void TearDown() override {
        for (CParticle* p : points)
            ReleaseParticle(p);
        EffectTest::TearDown();
    }
    // Makes a particle with the given ribbon index and keeps it in points, which is both the
    // release list and the strip handed to DrawRibbon.
    CParticle* Point(int index) {
        CParticle* p = NewParticle(PlayerPos(), 5);
        p->m_index = index;
        points.push_back(p);
        return p;
    }
};

// Corners 1 and 3 take the outer and inner point of the particle's own edge, corners 0 and 2 those
// of the edge before it. So p1 spans from a0 to a1: corner 0 is (1, -5, 0) and corner 1 is (0, -5,
// 1).
TEST_F(RibbonTest, EachQuadStartsWhereTheLastEndedAndPointZeroOnlySeeds) {
    CRibbonBand band;
    const RibbonEdge a0{{1, 0, 0}, {1, -5, 0}}, a1{{0, 0, 1}, {0, -5, 1}}, a2{{-1, 0, 0}, {-1, -5, 0}};
    const RibbonEdge b0{{3, 0, 0}, {3, -2, 0}}, b1{{0, 0, 3}, {0, -2, 3}};
    CParticle* p0 = Point(0);
    CParticle* p1 = Point(1);
    band.Join(p0, 0, a0);
    band.Join(p1, 1, a1);
    band.Join(nullptr, 2, a2); // the pool gave nothing: skipped, the edge stays that of a1
    CParticle* p2 = Point(2);
    band.Join(p2, 2, a2);
    CParticle* q0 = Point(0);
    CParticle* q1 = Point(1);
    band.Join(q0, 0, b0); // a new strip: its first point never joins the last strip
    band.Join(q1, 1, b1);

    ExpectPoint(p0->m_corner[0], {-1, 1, 1}, "p0 keeps its default corner 0");
    ExpectPoint(p0->m_corner[2], {-1, -1, 1}, "p0 keeps its default corner 2");
    ExpectPoint(p0->m_corner[1], a0.outer, "p0 corner 1");
    ExpectPoint(p0->m_corner[3], a0.inner, "p0 corner 3");
    ExpectPoint(p1->m_corner[0], a0.outer, "p1 corner 0");
    ExpectPoint(p1->m_corner[2], a0.inner, "p1 corner 2");
    ExpectPoint(p1->m_corner[1], a1.outer, "p1 corner 1");
    ExpectPoint(p2->m_corner[0], a1.outer, "p2 joins p1");
    ExpectPoint(p2->m_corner[2], a1.inner, "p2 joins p1");
    ExpectPoint(q0->m_corner[0], {-1, 1, 1}, "q0 keeps its default corner 0");
    ExpectPoint(q0->m_corner[1], b0.outer, "q0 corner 1");
    ExpectPoint(q1->m_corner[0], b0.outer, "q1 joins q0");
    ExpectPoint(q1->m_corner[2], b0.inner, "q1 joins q0");
    // The band ends holding the edge of the latest join, ready for the next quad.
    ExpectVec(band.m_lastOuter, b1.outer, "last outer");
    ExpectVec(band.m_lastInner, b1.inner, "last inner");
}

// Point i covers u from (i - 1) / 21 to i / 21, so point 1 starts at 0 and point 21 ends at 1.
TEST_F(RibbonTest, TheBandStretchesOneTextureOverItsQuadsAndSkipsPointZero) {
    CRibbonBand band;
    for (int i : {0, 1, 2, 21})
        band.Join(Point(i), i, RingEdge(i * 18, 5, 90, 10));
    // Empties the lists first, so the count below covers just this ribbon.
    g_renderer->ResetLists();
    DrawRibbon(points);
    // Four points give three quads, as point 0 is left out.
    ASSERT_EQ(g_renderer->m_rpOwnBlendList.size(), 3u);
    const float expected[3][2] = {{0, 1 / 21.0f}, {1 / 21.0f, 2 / 21.0f}, {20 / 21.0f, 1}};
    for (size_t q = 0; q < 3; ++q) {
        const TLVertex* v = g_renderer->m_rpOwnBlendList[q]->verts;
        EXPECT_NEAR(v[0].u, expected[q][0], 1e-6) << q;
        EXPECT_NEAR(v[2].u, expected[q][0], 1e-6) << q;
        EXPECT_NEAR(v[1].u, expected[q][1], 1e-6) << q;
        EXPECT_NEAR(v[3].u, expected[q][1], 1e-6) << q;
        EXPECT_EQ(v[0].v, 0.0f);
        EXPECT_EQ(v[3].v, 1.0f);
    }
    g_renderer->ResetLists();
    DrawRibbonPoint(points[0]); // drawn one by one, point 0 shows the share before the band
    ASSERT_EQ(g_renderer->m_rpOwnBlendList.size(), 1u);
    EXPECT_NEAR(g_renderer->m_rpOwnBlendList[0]->verts[0].u, -1 / 21.0f, 1e-6);
    g_renderer->ResetLists();
}
