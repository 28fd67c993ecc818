// The matrix builders from points and axes, the quaternion products and the viewport: each checked
// by what it does to points (a view puts its eye at the origin looking down +z, a billboard carries
// its +z to the target) rather than element by element.
#include "3dlib/Geometry.h"
#include "3dlib/Matrix.h"
#include "platform/gfx/Gfx.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kQuarterTurn = 1.5707963f;

void ExpectPointNear(const vector3d& a, const vector3d& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

vector3d Row(const CMatrix& m, int r) {
    return r == 0 ? vector3d{m.m00, m.m01, m.m02} : r == 1 ? vector3d{m.m10, m.m11, m.m12} : vector3d{m.m20, m.m21, m.m22};
}
vector3d Column(const CMatrix& m, int c) {
    return c == 0 ? vector3d{m.m00, m.m10, m.m20} : c == 1 ? vector3d{m.m01, m.m11, m.m21} : vector3d{m.m02, m.m12, m.m22};
}
float Length(const vector3d& v) { return std::sqrt(Vector3Dot(v, v)); }

/// Three unit vectors, each at right angles to the others.
void ExpectOrthonormal(const vector3d& a, const vector3d& b, const vector3d& c, const char* what) {
    EXPECT_NEAR(Length(a), 1, 1e-5f) << what;
    EXPECT_NEAR(Length(b), 1, 1e-5f) << what;
    EXPECT_NEAR(Length(c), 1, 1e-5f) << what;
    EXPECT_NEAR(Vector3Dot(a, b), 0, 1e-5f) << what;
    EXPECT_NEAR(Vector3Dot(a, c), 0, 1e-5f) << what;
    EXPECT_NEAR(Vector3Dot(b, c), 0, 1e-5f) << what;
}

} // namespace

TEST(MatrixBuilders, ViewsFromPointsAndFromAxesPutTheEyeAtTheOriginLookingDownZ) {
    struct Case {
        vector3d from, to;
    } cases[] = {
        {{0, 0, -10}, {0, 0, 0}},   // straight ahead
        {{3, 4, 5}, {-2, 1, 9}},    // any slant
        {{1, 10, 1}, {1, -5, 1}},   // straight down: the world's up cannot serve, x does
    };
    for (const Case& c : cases) {
        CMatrix v;
        v.MakeViewFromPoints(c.from, c.to, 0);
        const float distance = Length(c.to - c.from);
        ExpectPointNear(v.Transform(c.from), {0, 0, 0}, 1e-4f);
        ExpectPointNear(v.Transform(c.to), {0, 0, distance}, 1e-4f);
        ExpectOrthonormal(Column(v, 0), Column(v, 1), Column(v, 2), "view columns");

        // The same view from its three axes.
        CMatrix axes;
        axes.MakeViewFromAxes(c.from, Column(v, 2), Column(v, 1), Column(v, 0));
        ExpectPointNear(axes.Transform(c.to), {0, 0, distance}, 1e-4f);
        ExpectPointNear({axes.t0, axes.t1, axes.t2}, {v.t0, v.t1, v.t2}, 1e-4f);
    }
    // The straight view agrees with the eye-target-up view.
    CMatrix look, fromPoints;
    look.MakeView({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    fromPoints.MakeViewFromPoints({0, 0, -10}, {0, 0, 0}, 0);
    ExpectPointNear(fromPoints.Transform({2, 3, 4}), look.Transform({2, 3, 4}), 1e-4f);
    // A roll turns the picture about the line of sight: the target stays ahead.
    CMatrix rolled;
    rolled.MakeViewFromPoints({0, 0, -10}, {0, 0, 0}, kQuarterTurn);
    ExpectPointNear(rolled.Transform({0, 0, 0}), {0, 0, 10}, 1e-4f);
    const vector3d side = rolled.Transform({1, 0, 0});
    EXPECT_NEAR(side.z, 10, 1e-4f);
    EXPECT_NEAR(side.x, 0, 1e-4f) << "a quarter roll takes the side point off the picture's x axis";
    EXPECT_NEAR(std::fabs(side.y), 1, 1e-4f);
}

TEST(MatrixBuilders, ABillboardCarriesItsForwardAxisToTheTargetFromItsPlace) {
    struct Case {
        vector3d from, to;
        float roll;
    } cases[] = {{{0, 0, 0}, {0, 0, 5}, 0}, {{1, 2, 3}, {4, 6, 3}, 0}, {{0, 5, 0}, {0, -5, 0}, 0}, {{1, 2, 3}, {4, 6, 3}, 1}};
    for (const Case& c : cases) {
        CMatrix b;
        b.MakeBillboard(c.from, c.to, c.roll);
        const vector3d forward = (c.to - c.from) * (1.0f / Length(c.to - c.from));
        if (c.roll == 0) { // a roll turns the whole placed frame about z, its place included
            ExpectPointNear(b.Transform({0, 0, 0}), c.from, 1e-4f);
            ExpectPointNear(b.Transform({0, 0, 1}), c.from + forward, 1e-4f);
        }
        ExpectOrthonormal(Row(b, 0), Row(b, 1), Row(b, 2), "billboard rows");
    }
}

TEST(MatrixBuilders, BasesFromADirection) {
    // From a direction: the direction is the second row; the first lies in the ground plane z = 0.
    for (const vector3d d : {vector3d{0, 3, 0}, vector3d{1, 1, 1}, vector3d{-2, 0.5f, 4}}) {
        CMatrix m;
        m.MakeBasisFromDirection(d);
        ExpectPointNear(Row(m, 1), d * (1.0f / Length(d)));
        EXPECT_NEAR(Row(m, 0).z, 0, 1e-6f);
        ExpectOrthonormal(Row(m, 0), Row(m, 1), Row(m, 2), "direction basis");
        ExpectPointNear({m.t0, m.t1, m.t2}, {0, 0, 0});
    }
    // With the world's up: the point stays the third column as it is; straight up takes x instead.
    for (const vector3d p : {vector3d{0, 0, 1}, vector3d{3, 4, 0}, vector3d{0, 2, 0}}) {
        CMatrix m;
        m.t0 = 9;
        m.MakeBasisWorldUp(p);
        ExpectPointNear(Column(m, 2), p);
        ExpectOrthonormal(Column(m, 0), Column(m, 1), p * (1.0f / Length(p)), "world-up basis");
        ExpectPointNear({m.t0, m.t1, m.t2}, {0, 0, 0});
    }
}

TEST(MatrixBuilders, RowsAxisRotationAtAPlaceAndTheThirdColumn) {
    CMatrix rows;
    rows.SetRows({7, 8, 9}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
    ExpectPointNear(rows.Transform({1, 2, 3}), {8, 10, 12});
    rows.SetRows({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    ExpectPointNear(rows.Transform({1, 2, 3}), {3, 1, 2});
    vector3d third;
    rows.GetColumn2(&third);
    EXPECT_EQ(third.x, rows.m02);
    EXPECT_EQ(third.y, rows.m12);
    EXPECT_EQ(third.z, rows.m22);

    CMatrix at;
    at.MakeAxisRotationAt({10, 20, 30}, {0, 0, 1}, kQuarterTurn);
    ExpectPointNear(at.Transform({1, 0, 0}), {10, 21, 30});
    ExpectPointNear(at.Transform({0, 0, 5}), {10, 20, 35});
}

TEST(MatrixBuilders, NormalisingByRowsUndoesAScaleOnEveryColumnAndTheTranslation) {
    CMatrix m;
    m.MakeZRotation(0.4f);
    m.PreScale(2, 3, 4); // rows 0, 1 and 2 now 2, 3 and 4 long
    m.t0 = 8, m.t1 = 9, m.t2 = 12;
    CMatrix n;
    n.NormalizeColumnsByRows(m);
    EXPECT_NEAR(n.m00, m.m00 / 2, 1e-6f);
    EXPECT_NEAR(n.m10, m.m10 / 2, 1e-6f);
    EXPECT_NEAR(n.m01, m.m01 / 3, 1e-6f);
    EXPECT_NEAR(n.m22, m.m22 / 4, 1e-6f);
    ExpectPointNear({n.t0, n.t1, n.t2}, {4, 3, 3});
    // An empty row divides nothing (no infinities).
    CMatrix flat;
    flat.MakeScale(0, 1, 1);
    flat.t0 = 5;
    n.NormalizeColumnsByRows(flat);
    EXPECT_EQ(n.t0, 5);
    EXPECT_TRUE(std::isfinite(n.m00));
}

TEST(MatrixBuilders, QuaternionProductsAndAnglesAgreeWithMatrices) {
    // The product of two quarter turns about z is a half turn.
    quaternion a, b, ab;
    QuaternionFromAxisAngle(&a, {0, 0, 1}, kQuarterTurn);
    QuaternionFromAxisAngle(&b, {1, 0, 0}, kQuarterTurn);
    QuaternionMultiply(&ab, a, a);
    CMatrix half;
    QuaternionToMatrix(&half, ab);
    ExpectPointNear(half.Transform({1, 0, 0}), {-1, 0, 0}, 1e-5f);
    // The product of different turns is the matrix product, in one order or the other.
    QuaternionMultiply(&ab, a, b);
    CMatrix ma, mb, qm, m1, m2;
    QuaternionToMatrix(&ma, a);
    QuaternionToMatrix(&mb, b);
    QuaternionToMatrix(&qm, ab);
    m1.Multiply(ma, mb);
    m2.Multiply(mb, ma);
    const vector3d p{1, 2, 3};
    const vector3d got = qm.Transform(p);
    const bool either = Length(got - m1.Transform(p)) < 1e-4f || Length(got - m2.Transform(p)) < 1e-4f;
    EXPECT_TRUE(either);
    // The identity leaves a quaternion as it was.
    quaternion id, same;
    QuaternionMultiply(&same, id, b);
    EXPECT_NEAR(same.w, b.w, 1e-6f);
    EXPECT_NEAR(same.x, b.x, 1e-6f);

    // One angle alone is a turn about one axis: (a, 0, 0) about z, (0, b, 0) about y, (0, 0, c) about x.
    struct Case {
        float a, b, c;
        vector3d axis;
    } cases[] = {{0.6f, 0, 0, {0, 0, 1}}, {0, 0.6f, 0, {0, 1, 0}}, {0, 0, 0.6f, {1, 0, 0}}};
    for (const Case& c : cases) {
        quaternion q, want;
        QuaternionFromAngles(&q, c.a, c.b, c.c);
        QuaternionFromAxisAngle(&want, c.axis, 0.6f);
        EXPECT_NEAR(std::fabs(QuaternionDot(q, want)), 1, 1e-5f) << c.axis.x << c.axis.y << c.axis.z;
    }
    quaternion none;
    QuaternionFromAngles(&none, 0, 0, 0);
    EXPECT_EQ(none.w, 1);
    EXPECT_EQ(none.x, 0);
}

TEST(MatrixBuilders, TheViewportCoversTheWholeTargetWithTheFullDepthRange) {
    plat::gfx::Viewport vp{5, 6, 7, 8, 0.5f, 0.5f};
    InitViewport(&vp, 640, 480);
    EXPECT_EQ(vp.x, 0);
    EXPECT_EQ(vp.y, 0);
    EXPECT_EQ(vp.width, 640);
    EXPECT_EQ(vp.height, 480);
    EXPECT_EQ(vp.minZ, 0.0f);
    EXPECT_EQ(vp.maxZ, 1.0f);
}
