/*
 * Checks the 3D maths (matrices, quaternions, projection, angle tables, ray tests, 2D vectors)
 * against results worked out by hand. The cases share no fixture: each builds its own small values
 * and compares them through ExpectNear where rounding is expected, or exactly where the result
 * must not drift. Vectors are rows here, so a product applies its left factor first and the
 * translation sits in t0 to t2. The angle lookups are the one part that needs setting up first, by
 * InitAngleTables.
 */
#include "3dlib/Matrix.h"
#include "3dlib/Geometry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// The tolerance applies to each component separately, not to the distance between the vectors.
void ExpectNear(const vector3d& a, const vector3d& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// Copying the bytes reads the float's representation without breaking the aliasing rules, so a
// constant can be checked to the last bit.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
constexpr float kHalfPi = 1.5707963f;
} // namespace

TEST(Matrix, RotationsTurnAxesAsDirect3DDoes) {
    CMatrix m;
    m.MakeXRotation(kHalfPi);
    // Each quarter turn takes one axis to the next: y to z, z to x, x to y. A transposed matrix
    // would give the negative axis.
    ExpectNear(m.Transform({0, 1, 0}), {0, 0, 1});
    m.MakeYRotation(kHalfPi);
    ExpectNear(m.Transform({0, 0, 1}), {1, 0, 0});
    m.MakeZRotation(kHalfPi);
    ExpectNear(m.Transform({1, 0, 0}), {0, 1, 0});
}

TEST(Matrix, ProductsApplyTheLeftMatrixFirst) {
    CMatrix t, s, r;
    t.MakeTranslate(1, 0, 0);
    s.MakeScale(2, 2, 2);
    r.Multiply(t, s);
    // Translating first moves the origin to 1, which the scale doubles to 2. In the other order
    // the scale leaves the origin at 0 and the translation then gives 1.
    ExpectNear(r.Transform({0, 0, 0}), {2, 0, 0});
    r.Multiply(s, t);
    ExpectNear(r.Transform({0, 0, 0}), {1, 0, 0});

    CMatrix m;
    m.Translate({1, 2, 3});
    ExpectNear({m.t0, m.t1, m.t2}, {1, 2, 3});
    m.MakeTranslate(1, 1, 1);
    m.Scale(2, 3, 4);
    ExpectNear({m.t0, m.t1, m.t2}, {2, 3, 4});
    m.MakeTranslate(1, 1, 1);
    // PreScale acts before the existing translation and so leaves it at (1, 1, 1), where Scale
    // above multiplied it.
    m.PreScale(2, 3, 4);
    ExpectNear({m.t0, m.t1, m.t2}, {1, 1, 1});
    m.MakeScale(2, 2, 2);
    m.PreTranslate({1, 0, 0});
    ExpectNear({m.t0, m.t1, m.t2}, {2, 0, 0});
}

TEST(Matrix, ViewInverseAndIdentity) {
    CMatrix v;
    v.MakeView({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    CMatrix part = v;
    // The eye looks along +z with y up, so the view axes equal the world's. With the translation
    // cleared, only that rotation part is compared with identity.
    part.t0 = part.t1 = part.t2 = 0;
    EXPECT_TRUE(part.IsIdentity());
    ExpectNear({v.t0, v.t1, v.t2}, {0, 0, 10});

    CMatrix t, inv;
    t.MakeTranslate(5, 0, 0);
    inv.Invert(t);
    ExpectNear({inv.t0, inv.t1, inv.t2}, {-5, 0, 0});
    CMatrix rot, back, both;
    rot.MakeYRotation(0.7f);
    // Uneven scaling means a transpose would not undo this matrix; the full inverse is needed.
    rot.Scale(2, 3, 4);
    rot.Translate({1, 2, 3});
    back.Invert(rot);
    both.Multiply(rot, back);
    EXPECT_TRUE(both.IsIdentity());
    CMatrix singular;
    singular.MakeScale(0, 1, 1);
    // inv still holds the translation of -5 from above, so this also shows that a singular input
    // overwrites the output with identity.
    inv.Invert(singular);
    EXPECT_TRUE(inv.IsIdentity()); // no NaNs from a singular matrix

    CMatrix id;
    id.m01 = 0.000005f;
    EXPECT_TRUE(id.IsIdentity());
    id.m01 = 0.0001f;
    EXPECT_FALSE(id.IsIdentity());

    CMatrix o, oi, prod;
    o.MakeZRotation(0.3f);
    o.Translate({4, 5, 6});
    // This matrix has rotation and translation but no scale, the form this inverse is tested on.
    oi.InvertOrthogonal(o);
    prod.Multiply(o, oi);
    EXPECT_TRUE(prod.IsIdentity());
}

TEST(Matrix, QuaternionsAgreeWithMatrices) {
    quaternion q;
    QuaternionFromAxisAngle(&q, {0, 0, 1}, kHalfPi);
    CMatrix m;
    QuaternionToMatrix(&m, q);
    quaternion back;
    QuaternionFromMatrix(&back, m);
    // q and -q describe the same rotation, so comparing w and z directly also pins the sign that
    // comes back.
    EXPECT_NEAR(back.w, q.w, 1e-5f);
    EXPECT_NEAR(back.z, q.z, 1e-5f);
    // A rotation key (x, y, z, w) gives the transpose of QuaternionToMatrix.
    rotKeyframe key{0, q.x, q.y, q.z, q.w};
    CMatrix k;
    k.MakeQuaternionRotation(key);
    EXPECT_NEAR(k.m01, m.m10, 1e-6f);
    EXPECT_NEAR(k.m10, m.m01, 1e-6f);
    CMatrix axis;
    axis.MakeAxisRotation({0, 0, 1}, kHalfPi);
    ExpectNear(axis.Transform({1, 0, 0}), {0, 1, 0});

    quaternion id, half;
    // id is left as constructed and must be the identity; halfway from it to a 90 degree turn is
    // 45 degrees about the same axis.
    QuaternionSlerp(&half, 0.5f, id, q);
    vector3d ax;
    float angle;
    QuaternionToAxisAngle(&ax, &angle, half);
    EXPECT_NEAR(angle, kHalfPi / 2, 1e-4f);
    ExpectNear(ax, {0, 0, 1}, 1e-4f);
    // A zero angle has no axis to recover: the result is the zero vector, neither the x axis
    // passed in nor NaN.
    QuaternionFromAxisAngle(&q, {1, 0, 0}, 0);
    EXPECT_EQ(q.w, 1.0f);
    QuaternionToAxisAngle(&ax, &angle, q);
    ExpectNear(ax, {0, 0, 0});
}

TEST(Matrix, ProjectionRefusesDegeneratePlanesAndLeavesTheOutput) {
    plat::gfx::Matrix4 m;
    // A marker value: the refused calls below must not touch the output.
    m.m[0][0] = 42;
    EXPECT_EQ(MakeProjectionMatrix(&m, 0.5f, 0.75f, 10, 10), static_cast<int>(0x80070057u));
    EXPECT_EQ(MakeProjectionMatrix(&m, 0.0f, 0.75f, 10, 1500), static_cast<int>(0x80070057u));
    EXPECT_EQ(m.m[0][0], 42);
    EXPECT_EQ(MakeProjectionMatrix(&m, 0.26179934f, 0.75f, 10, 1500), 0);
    EXPECT_NEAR(m.m[2][3], 1.0f, 0);
    // With these two terms and w = z, depth runs from 0 to 1: z = 10 gives 10.067 - 10.067 = 0,
    // and z = 1500 gives (1510.067 - 10.067) / 1500 = 1.
    EXPECT_NEAR(m.m[2][2], 1500.0f / 1490.0f, 1e-6f);
    EXPECT_NEAR(m.m[3][2], -1500.0f / 1490.0f * 10, 1e-4f);
}

TEST(AngleTables, LookupsReduceAndWrap) {
    InitAngleTables();
    EXPECT_EQ(GetCos(0), 1.0f);
    EXPECT_NEAR(GetCos(90), 0.0f, 1e-6f);
    EXPECT_NEAR(GetSin(90), 1.0f, 1e-6f);
    EXPECT_EQ(GetSin(-90), GetSin(270));
    EXPECT_NEAR(GetSin(-90), -1.0f, 1e-6f);
    EXPECT_EQ(GetCos(-360), GetCos(0));
    EXPECT_EQ(GetCos(720), GetCos(0));
    // One step of 360 is not enough here: -370 becomes -10, then 350.
    EXPECT_EQ(GetSin(-370), GetSin(350));
    EXPECT_EQ(GetSin(725), GetSin(5));
    EXPECT_EQ(Bits(DegToRad(180)), 0x40490FD8u); // 3.141592, not pi
    // A full turn is not reduced to 0, while the negative angle below is lifted into the positive
    // range, giving 270 degrees rather than -90.
    EXPECT_EQ(DegToRad(360), 6.283184f);
    EXPECT_NEAR(DegToRad(-90), DegToRad(270), 0);
}

TEST(Geometry, RayTriangleAndSegment) {
    const vector3d a{0, 0, 0}, b{1, 0, 0}, c{0, 0, 1};
    ray3d down{{0, 1, 0}, {0, -1, 0}, 10};
    float u, v, t;
    // ASSERT stops the test on a miss, since u, v and t have no initial values to compare.
    ASSERT_TRUE(RayTriangleIntersect(down, a, b, c, &u, &v, &t));
    EXPECT_EQ(t, 1.0f);
    EXPECT_EQ(u, 0.0f);
    EXPECT_EQ(v, 0.0f);
    ray3d up{{0, 1, 0}, {0, 1, 0}, 10};
    ASSERT_TRUE(RayTriangleIntersect(up, a, b, c, &u, &v, &t));
    // The plain ray test also accepts a triangle behind the origin and reports a negative t; the
    // segment test rejects it.
    EXPECT_EQ(t, -1.0f);
    EXPECT_FALSE(RaySegmentTriangleIntersect(up, a, b, c, &u, &v, &t));
    EXPECT_TRUE(RaySegmentTriangleIntersect(down, a, b, c, &u, &v, &t));
    ray3d parallel{{0, 1, 0}, {1, 0, 0}, 10};
    EXPECT_FALSE(RayTriangleIntersect(parallel, a, b, c, &u, &v, &t));
}

TEST(Geometry, RayBoxWithinLengthAndOverlap) {
    orientedBox3d box;
    // The box spans -1 to 1 on each axis. Its centre is not set, so the distances below rely on it
    // starting at the origin.
    box.halfExtent[0] = box.halfExtent[1] = box.halfExtent[2] = 1;
    box.axis[0] = {1, 0, 0};
    box.axis[1] = {0, 1, 0};
    box.axis[2] = {0, 0, 1};
    // From inside, the exit lies 1 away.
    EXPECT_FALSE(RayBoxIntersect({{0, 0, 0}, {1, 0, 0}, 0.5f}, box));
    EXPECT_TRUE(RayBoxIntersect({{0, 0, 0}, {1, 0, 0}, 1.0f}, box));
    // From outside, the entry lies 4 away.
    EXPECT_FALSE(RayBoxIntersect({{-5, 0, 0}, {1, 0, 0}, 3.9f}, box));
    // From x = -5 to the face at x = -1 is exactly 4, and a length equal to the distance counts as
    // a hit.
    EXPECT_TRUE(RayBoxIntersect({{-5, 0, 0}, {1, 0, 0}, 4.0f}, box));
    // The overlap test ignores the ray's length: even 0 hits a box lying ahead.
    EXPECT_TRUE(RayBoxOverlap({{-5, 0, 0}, {1, 0, 0}, 0.0f}, box));
    EXPECT_FALSE(RayBoxOverlap({{-5, 3, 0}, {1, 0, 0}, 100.0f}, box)); // parallel, outside the slab
    EXPECT_FALSE(RayBoxOverlap({{5, 0, 0}, {1, 0, 0}, 100.0f}, box));  // pointing away
    // Only the offset across the ray counts, 3² + 4² = 25. The length of 1 does not clamp the
    // nearest point, which would give 4² + 3² + 4² = 41.
    EXPECT_FLOAT_EQ(DistanceSqPointToRay({{0, 0, 0}, {1, 0, 0}, 1}, {5, 3, 4}), 25.0f);
}

TEST(Geometry, Vector2) {
    CVector2 v{3, 4};
    EXPECT_EQ(v.Length(), 5.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    CVector2 z{0, 0};
    // A zero vector stays zero instead of being divided by its length.
    z.Normalize();
    EXPECT_EQ(z.x, 0.0f);
    CVector2 s, sum;
    CVector2{1, 2}.Scaled(&s, 2);
    Vector2Add(&sum, s, CVector2{1, 1});
    EXPECT_EQ(sum.x, 3.0f);
    EXPECT_EQ(sum.y, 5.0f);
    // The output is also the first operand, so the subtraction must work in place: (3, 5) - (2, 4)
    // = (1, 1).
    Vector2Subtract(&sum, sum, s);
    EXPECT_EQ(sum.y, 1.0f);
}
