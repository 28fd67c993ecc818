/*
 * Builds and combines affine matrices and quaternions for row vectors: a point is multiplied from
 * the left, and t0 to t2 form the translation row. Multiply(a, b) therefore applies a first and b
 * second. Scale, Translate and the Rotate methods add a step after the existing transform, whereas
 * PreScale and PreTranslate add one before it. The world matrix builders store their axes in rows
 * and the view builders in columns, since a view is the inverse of a placement. Angles are in
 * radians.
 */
#include "3dlib/Matrix.h"

#include <algorithm>
#include <cmath>

namespace {
/// Normalised; a zero vector stays zero instead of turning into NaNs.
vector3d Normalise(const vector3d& v) {
    const float d = Vector3Dot(v, v);
    if (d == 0.0f)
        return v;
    return v * (1.0f / SqrtF(d));
}

// Expects a unit quaternion. The layout suits row vectors and agrees with MakeXRotation,
// MakeYRotation and MakeZRotation; QuaternionToMatrix below writes the transpose, so the two must
// not be swapped.
void QuatToMatrixXYZW(CMatrix& m, float x, float y, float z, float w) {
    m.m00 = 1 - 2 * (y * y + z * z);
    m.m01 = 2 * (x * y + w * z);
    m.m02 = 2 * (x * z - w * y);
    m.m10 = 2 * (x * y - w * z);
    m.m11 = 1 - 2 * (x * x + z * z);
    m.m12 = 2 * (y * z + w * x);
    m.m20 = 2 * (x * z + w * y);
    m.m21 = 2 * (y * z - w * x);
    m.m22 = 1 - 2 * (x * x + y * y);
    m.t0 = m.t1 = m.t2 = 0;
}
} // namespace

const CMatrix& CMatrix::Identity() {
    // A default-constructed CMatrix serves as the identity, so this function and the builders that
    // start from it depend on the member defaults.
    static const CMatrix identity;
    return identity;
}

// An x unit vector comes out as row 0 plus the translation; after MakeZRotation of a quarter turn,
// (1, 0, 0) becomes (0, 1, 0).
vector3d CMatrix::Transform(const vector3d& p) const {
    return {p.x * m00 + p.y * m10 + p.z * m20 + t0, p.x * m01 + p.y * m11 + p.z * m21 + t1,
            p.x * m02 + p.y * m12 + p.z * m22 + t2};
}

// Scales the translation too, because it acts after the existing transform: t0 = 10 with sx = 2
// becomes 20. PreScale leaves the translation alone.
void CMatrix::Scale(float sx, float sy, float sz) {
    CMatrix s;
    s.MakeScale(sx, sy, sz);
    CMatrix a = *this;
    Multiply(a, s);
}

void CMatrix::Translate(const vector3d& v) {
    t0 += v.x;
    t1 += v.y;
    t2 += v.z;
}

void CMatrix::RotateX(float angle) {
    CMatrix r;
    r.MakeXRotation(angle);
    CMatrix a = *this;
    Multiply(a, r);
}

void CMatrix::RotateY(float angle) {
    CMatrix r;
    r.MakeYRotation(angle);
    CMatrix a = *this;
    Multiply(a, r);
}

void CMatrix::RotateZ(float angle) {
    CMatrix r;
    r.MakeZRotation(angle);
    CMatrix a = *this;
    Multiply(a, r);
}

void CMatrix::MakeTranslate(float x, float y, float z) {
    *this = Identity();
    t0 = x;
    t1 = y;
    t2 = z;
}

void CMatrix::MakeScale(float sx, float sy, float sz) {
    *this = Identity();
    m00 = sx;
    m11 = sy;
    m22 = sz;
}

// A positive angle turns +y towards +z; MakeYRotation turns +z towards +x and MakeZRotation +x
// towards +y.
void CMatrix::MakeXRotation(float a) {
    *this = Identity();
    const float c = std::cos(a), s = std::sin(a);
    m11 = c;
    m12 = s;
    m21 = -s;
    m22 = c;
}

void CMatrix::MakeYRotation(float a) {
    *this = Identity();
    const float c = std::cos(a), s = std::sin(a);
    m00 = c;
    m02 = -s;
    m20 = s;
    m22 = c;
}

void CMatrix::MakeZRotation(float a) {
    *this = Identity();
    const float c = std::cos(a), s = std::sin(a);
    m00 = c;
    m01 = s;
    m10 = -s;
    m11 = c;
}

// The product is gathered in r and assigned last, so a or b may be this matrix itself.
void CMatrix::Multiply(const CMatrix& a, const CMatrix& b) {
    CMatrix r;
    r.m00 = a.m00 * b.m00 + a.m01 * b.m10 + a.m02 * b.m20;
    r.m01 = a.m00 * b.m01 + a.m01 * b.m11 + a.m02 * b.m21;
    r.m02 = a.m00 * b.m02 + a.m01 * b.m12 + a.m02 * b.m22;
    r.m10 = a.m10 * b.m00 + a.m11 * b.m10 + a.m12 * b.m20;
    r.m11 = a.m10 * b.m01 + a.m11 * b.m11 + a.m12 * b.m21;
    r.m12 = a.m10 * b.m02 + a.m11 * b.m12 + a.m12 * b.m22;
    r.m20 = a.m20 * b.m00 + a.m21 * b.m10 + a.m22 * b.m20;
    r.m21 = a.m20 * b.m01 + a.m21 * b.m11 + a.m22 * b.m21;
    r.m22 = a.m20 * b.m02 + a.m21 * b.m12 + a.m22 * b.m22;
    r.t0 = a.t0 * b.m00 + a.t1 * b.m10 + a.t2 * b.m20 + b.t0;
    r.t1 = a.t0 * b.m01 + a.t1 * b.m11 + a.t2 * b.m21 + b.t1;
    r.t2 = a.t0 * b.m02 + a.t1 * b.m12 + a.t2 * b.m22 + b.t2;
    *this = r;
}

// Divides the cofactors of the 3 x 3 part by its determinant, then sends the negated translation
// through that inverse, so the r.m values have to be ready before r.t0. A uniform scale of 2 with
// t0 = 6 gives m00 = 0.5 and t0 = -3. Passing this matrix as m is fine, as the result is built in
// r.
void CMatrix::Invert(const CMatrix& m) {
    const float det = m.m00 * (m.m11 * m.m22 - m.m12 * m.m21) - m.m01 * (m.m10 * m.m22 - m.m12 * m.m20) +
                      m.m02 * (m.m10 * m.m21 - m.m11 * m.m20);
    if (det == 0.0f) {
        // A singular matrix has no inverse; identity keeps callers away from NaNs.
        *this = Identity();
        return;
    }
    const float k = 1.0f / det;
    CMatrix r;
    r.m00 = (m.m11 * m.m22 - m.m12 * m.m21) * k;
    r.m01 = (m.m02 * m.m21 - m.m01 * m.m22) * k;
    r.m02 = (m.m01 * m.m12 - m.m02 * m.m11) * k;
    r.m10 = (m.m12 * m.m20 - m.m10 * m.m22) * k;
    r.m11 = (m.m00 * m.m22 - m.m02 * m.m20) * k;
    r.m12 = (m.m02 * m.m10 - m.m00 * m.m12) * k;
    r.m20 = (m.m10 * m.m21 - m.m11 * m.m20) * k;
    r.m21 = (m.m01 * m.m20 - m.m00 * m.m21) * k;
    r.m22 = (m.m00 * m.m11 - m.m01 * m.m10) * k;
    r.t0 = -(m.t0 * r.m00 + m.t1 * r.m10 + m.t2 * r.m20);
    r.t1 = -(m.t0 * r.m01 + m.t1 * r.m11 + m.t2 * r.m21);
    r.t2 = -(m.t0 * r.m02 + m.t1 * r.m12 + m.t2 * r.m22);
    *this = r;
}

// Looks along +z in view space: with eye (0, 0, -5) and target at the origin, t2 is 5, so the
// target lies at depth 5. The up vector need not be perpendicular, since u is recomputed, but it
// must not be parallel to the view direction, or r and u collapse to zero.
void CMatrix::MakeView(const vector3d& eye, const vector3d& target, const vector3d& up) {
    *this = Identity();
    const vector3d f = Normalise(target - eye);
    const vector3d r = Normalise(Cross(up, f));
    const vector3d u = Normalise(Cross(f, r));
    m00 = r.x, m10 = r.y, m20 = r.z;
    m01 = u.x, m11 = u.y, m21 = u.z;
    m02 = f.x, m12 = f.y, m22 = f.z;
    t0 = -Vector3Dot(eye, r);
    t1 = -Vector3Dot(eye, u);
    t2 = -Vector3Dot(eye, f);
}

void CMatrix::MakeQuaternionRotation(const rotKeyframe& key) {
    QuatToMatrixXYZW(*this, key.qx, key.qy, key.qz, key.qw);
}

// Uses the half angle, as quaternions do, and needs a unit axis. Half a turn about z gives s = 1
// and w = 0, hence m00 = m11 = -1.
void CMatrix::MakeAxisRotation(const vector3d& axis, float a) {
    const float s = std::sin(a / 2);
    QuatToMatrixXYZW(*this, axis.x * s, axis.y * s, axis.z * s, std::cos(a / 2));
}

void CMatrix::MakeAxisRotationAt(const vector3d& position, const vector3d& axis, float a) {
    MakeAxisRotation(axis, a);
    t0 = position.x;
    t1 = position.y;
    t2 = position.z;
}

// Mind the argument order: translation first, then the rows from 2 down to 0.
void CMatrix::SetRows(const vector3d& t, const vector3d& r2, const vector3d& r1, const vector3d& r0) {
    m00 = r0.x, m01 = r0.y, m02 = r0.z;
    m10 = r1.x, m11 = r1.y, m12 = r1.z;
    m20 = r2.x, m21 = r2.y, m22 = r2.z;
    t0 = t.x, t1 = t.y, t2 = t.z;
}

// The axes go into columns, the transpose of SetRows, and the eye is projected on each of them.
// This inverts the matching placement only if the axes are unit length and perpendicular.
void CMatrix::MakeViewFromAxes(const vector3d& eye, const vector3d& zAxis, const vector3d& yAxis,
                               const vector3d& xAxis) {
    m00 = xAxis.x, m10 = xAxis.y, m20 = xAxis.z;
    m01 = yAxis.x, m11 = yAxis.y, m21 = yAxis.z;
    m02 = zAxis.x, m12 = zAxis.y, m22 = zAxis.z;
    t0 = -Vector3Dot(eye, xAxis);
    t1 = -Vector3Dot(eye, yAxis);
    t2 = -Vector3Dot(eye, zAxis);
}

// The direction becomes row 1, the local y axis: d = (0, 1, 0) yields the identity. d must not run
// along z, where the cross product is zero and rows 0 and 2 vanish.
void CMatrix::MakeBasisFromDirection(const vector3d& d) {
    const vector3d r1 = Normalise(d);
    const vector3d r0 = Normalise(Cross(r1, vector3d{0, 0, 1}));
    const vector3d r2 = Normalise(Cross(r0, r1));
    SetRows(vector3d{}, r2, r1, r0);
}

void CMatrix::MakeBasisWorldUp(const vector3d& p) {
    // For a vertical p the usual up vector would be parallel to it and the cross product zero, so
    // x stands in. p goes into column 2 without being normalised, so the caller passes a unit
    // vector.
    const vector3d up = (p.x == 0.0f && p.z == 0.0f) ? vector3d{1, 0, 0} : vector3d{0, 1, 0};
    const vector3d c0 = Normalise(Cross(up, p));
    const vector3d c1 = Normalise(Cross(p, c0));
    m00 = c0.x, m10 = c0.y, m20 = c0.z;
    m01 = c1.x, m11 = c1.y, m21 = c1.z;
    m02 = p.x, m12 = p.y, m22 = p.z;
    t0 = t1 = t2 = 0;
}

// Places the object at from with its local z axis pointing to to. As in MakeViewFromPoints, a
// vertical direction switches the up vector to x so that the cross product does not vanish.
void CMatrix::MakeBillboard(const vector3d& from, const vector3d& to, float roll) {
    const vector3d f = Normalise(to - from);
    const vector3d up = (f.x == 0.0f && f.z == 0.0f) ? vector3d{1, 0, 0} : vector3d{0, 1, 0};
    const vector3d r0 = Normalise(Cross(up, f));
    const vector3d r1 = Normalise(Cross(f, r0));
    SetRows(from, f, r1, r0);
    RotateZ(roll);
}

void CMatrix::MakeViewFromPoints(const vector3d& from, const vector3d& to, float roll) {
    const vector3d f = Normalise(to - from);
    const vector3d up = (f.x == 0.0f && f.z == 0.0f) ? vector3d{1, 0, 0} : vector3d{0, 1, 0};
    const vector3d c0 = Normalise(Cross(up, f));
    const vector3d c1 = Normalise(Cross(f, c0));
    MakeViewFromAxes(from, f, c1, c0);
    // Applied after the view transform, so the roll turns the picture about the viewing axis.
    RotateZ(roll);
}

void CMatrix::PreScale(float sx, float sy, float sz) {
    m00 *= sx, m01 *= sx, m02 *= sx;
    m10 *= sy, m11 *= sy, m12 *= sy;
    m20 *= sz, m21 *= sz, m22 *= sz;
}

void CMatrix::PreTranslate(const vector3d& v) {
    const float n0 = v.x * m00 + v.y * m10 + v.z * m20 + t0;
    const float n1 = v.x * m01 + v.y * m11 + v.z * m21 + t1;
    const float n2 = v.x * m02 + v.y * m12 + v.z * m22 + t2;
    t0 = n0, t1 = n1, t2 = n2;
}

// Cheaper inverse for matrices whose rows are perpendicular but may be scaled: each row divided by
// its squared length becomes a column. Row (2, 0, 0) with t0 = 6 gives m00 = 2 / 4 = 0.5 and t0 =
// -12 / 4 = -3. Skewed matrices need Invert.
void CMatrix::InvertOrthogonal(const CMatrix& m) {
    const vector3d r0{m.m00, m.m01, m.m02}, r1{m.m10, m.m11, m.m12}, r2{m.m20, m.m21, m.m22},
        t{m.t0, m.t1, m.t2};
    const vector3d rows[3] = {r0, r1, r2};
    CMatrix out;
    float* cols[3][4] = {{&out.m00, &out.m10, &out.m20, &out.t0},
                         {&out.m01, &out.m11, &out.m21, &out.t1},
                         {&out.m02, &out.m12, &out.m22, &out.t2}};
    for (int j = 0; j < 3; ++j) {
        float len2 = Vector3Dot(rows[j], rows[j]);
        // A zero row stays zero instead of producing NaNs.
        if (len2 == 0.0f)
            len2 = 1.0f;
        *cols[j][0] = rows[j].x / len2;
        *cols[j][1] = rows[j].y / len2;
        *cols[j][2] = rows[j].z / len2;
        *cols[j][3] = -Vector3Dot(rows[j], t) / len2;
    }
    *this = out;
}

// Divides column j, translation included, by the length of row j of the source: if row 0 has
// length 2, then m00, m10, m20 and t0 are halved. A zero length leaves its column as it is.
void CMatrix::NormalizeColumnsByRows(const CMatrix& m) {
    const float len[3] = {SqrtF(m.m00 * m.m00 + m.m01 * m.m01 + m.m02 * m.m02),
                          SqrtF(m.m10 * m.m10 + m.m11 * m.m11 + m.m12 * m.m12),
                          SqrtF(m.m20 * m.m20 + m.m21 * m.m21 + m.m22 * m.m22)};
    auto div = [](float v, float l) { return l == 0.0f ? v : v / l; };
    CMatrix r = m;
    r.m00 = div(m.m00, len[0]), r.m10 = div(m.m10, len[0]), r.m20 = div(m.m20, len[0]),
    r.t0 = div(m.t0, len[0]);
    r.m01 = div(m.m01, len[1]), r.m11 = div(m.m11, len[1]), r.m21 = div(m.m21, len[1]),
    r.t1 = div(m.t1, len[1]);
    r.m02 = div(m.m02, len[2]), r.m12 = div(m.m12, len[2]), r.m22 = div(m.m22, len[2]),
    r.t2 = div(m.t2, len[2]);
    *this = r;
}

bool CMatrix::IsIdentity() const {
    auto near = [](float v, float want) { return std::fabs(v - want) <= 1e-5f; };
    return near(m00, 1) && near(m11, 1) && near(m22, 1) && near(m01, 0) && near(m02, 0) && near(m10, 0) &&
           near(m12, 0) && near(m20, 0) && near(m21, 0) && near(t0, 0) && near(t1, 0) && near(t2, 0);
}

// For a matrix from MakeView this is the viewing direction in world space.
void CMatrix::GetColumn2(vector3d* out) const { *out = {m02, m12, m22}; }

// The angles turn about z, y and x in that order of arguments: with b = c = 0 only w and z are
// non-zero. The result equals QuaternionMultiply of the z, y and x rotations, in that order from
// left to right.
void QuaternionFromAngles(quaternion* q, float a, float b, float c) {
    const float ca = std::cos(a / 2), sa = std::sin(a / 2);
    const float cb = std::cos(b / 2), sb = std::sin(b / 2);
    const float cc = std::cos(c / 2), sc = std::sin(c / 2);
    q->w = sc * sb * sa + cc * cb * ca;
    q->x = cb * sc * ca - cc * sb * sa;
    q->y = cc * sb * ca + cb * sc * sa;
    q->z = cc * cb * sa - sc * sb * ca;
}

// The axis must have unit length, or the quaternion will not.
void QuaternionFromAxisAngle(quaternion* q, const vector3d& axis, float angle) {
    if (angle == 0.0f) {
        *q = quaternion{};
        return;
    }
    const float s = std::sin(angle / 2);
    *q = {std::cos(angle / 2), axis.x * s, axis.y * s, axis.z * s};
}

// The clamp keeps acos from returning NaN when rounding has pushed w slightly past 1.
void QuaternionToAxisAngle(vector3d* axis, float* angle, const quaternion& q) {
    *angle = 2 * std::acos(std::clamp(q.w, -1.0f, 1.0f));
    const float s = std::sin(*angle / 2);
    // Without a rotation there is no axis, and dividing by s would give infinities or NaNs; a zero
    // axis is returned.
    if (*angle == 0.0f || s == 0.0f)
        *axis = {0, 0, 0};
    else
        *axis = {q.x / s, q.y / s, q.z / s};
}

float QuaternionDot(const quaternion& a, const quaternion& b) {
    return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

void QuaternionMultiply(quaternion* q, const quaternion& a, const quaternion& b) {
    // Built apart from the output, so q may point to a or b.
    quaternion r;
    r.w = a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z);
    r.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
    r.y = a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z;
    r.z = a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x;
    *q = r;
}

void QuaternionSlerp(quaternion* q, float t, const quaternion& q1, const quaternion& q2in) {
    quaternion q2 = q2in;
    float c = QuaternionDot(q2, q1);
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter way round.
    if (c < 0) {
        c = -c;
        q2 = {-q2.w, -q2.x, -q2.y, -q2.z};
    }
    float k1, k2;
    // For nearly equal inputs sin(th) approaches zero, so plain linear weights replace the
    // division. Otherwise, at th = 60 degrees and t = 0.5, both weights are 0.5 / 0.866 = 0.577.
    if (1 - c > 1e-5f) {
        const float th = std::acos(c);
        k1 = std::sin((1 - t) * th) / std::sin(th);
        k2 = std::sin(t * th) / std::sin(th);
    } else {
        k1 = 1 - t;
        k2 = t;
    }
    *q = {k1 * q1.w + k2 * q2.w, k1 * q1.x + k2 * q2.x, k1 * q1.y + k2 * q2.y, k1 * q1.z + k2 * q2.z};
}

void QuaternionToMatrix(CMatrix* m, const quaternion& q) {
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    m->m00 = 1 - 2 * (y * y + z * z);
    m->m01 = 2 * (x * y - w * z);
    m->m02 = 2 * (x * z + w * y);
    m->m10 = 2 * (x * y + w * z);
    m->m11 = 1 - 2 * (x * x + z * z);
    m->m12 = 2 * (y * z - w * x);
    m->m20 = 2 * (x * z - w * y);
    m->m21 = 2 * (y * z + w * x);
    m->m22 = 1 - 2 * (x * x + y * y);
    m->t0 = m->t1 = m->t2 = 0;
}

// Reverses QuaternionToMatrix, not MakeQuaternionRotation, whose layout is transposed. For a
// rotation matrix X, Y, Z and W are four times the squared components.
void QuaternionFromMatrix(quaternion* q, const CMatrix& m) {
    const float X = m.m00 - m.m11 - m.m22 + 1, Y = m.m11 - m.m00 - m.m22 + 1, Z = m.m22 - (m.m11 + m.m00) + 1,
                W = m.m00 + m.m11 + m.m22 + 1;
    // Dividing by the largest component keeps h well away from zero. For the identity W = 4 wins,
    // h is 4 and k, the component itself, is 1.
    const float F = std::max(std::max(X, Y), std::max(Z, W));
    const float h = 2 * std::sqrt(F), k = F / h;
    if (X == F)
        *q = {(m.m21 - m.m12) / h, k, (m.m10 + m.m01) / h, (m.m20 + m.m02) / h};
    else if (Y == F)
        *q = {(m.m02 - m.m20) / h, (m.m10 + m.m01) / h, k, (m.m21 + m.m12) / h};
    else if (Z == F)
        *q = {(m.m10 - m.m01) / h, (m.m20 + m.m02) / h, (m.m21 + m.m12) / h, k};
    else
        *q = {k, (m.m21 - m.m12) / h, (m.m02 - m.m20) / h, (m.m10 - m.m01) / h};
    // Of the two quaternions for one rotation, the one with w not negative is returned.
    if (q->w < 0)
        *q = {-q->w, -q->x, -q->y, -q->z};
}

// Left-handed perspective with depth 0 at nearZ and 1 at farZ: for 1 and 101, Q is 1.01, and a
// point at z = 101 gives (102.01 - 1.01) / 101 = 1. aspect multiplies the horizontal scale, so it
// is height over width, 0.75 for a 4:3 picture. Planes too close together or a field of view near
// zero return E_INVALIDARG and leave m unchanged.
int MakeProjectionMatrix(plat::gfx::Matrix4* m, float fov, float aspect, float nearZ, float farZ) {
    if (std::fabs(farZ - nearZ) < 0.01f || std::fabs(std::sin(fov / 2)) < 0.01f)
        return static_cast<int>(0x80070057u);
    const float w = aspect * (std::cos(fov / 2) / std::sin(fov / 2));
    const float h = std::cos(fov / 2) / std::sin(fov / 2);
    const float Q = farZ / (farZ - nearZ);
    *m = plat::gfx::Matrix4{};
    m->m[0][0] = w;
    m->m[1][1] = h;
    m->m[2][2] = Q;
    // Copies view z into w, which the perspective division then uses.
    m->m[2][3] = 1;
    m->m[3][2] = -Q * nearZ;
    return 0;
}

// The depth range 0 to 1 matches what MakeProjectionMatrix produces.
void InitViewport(plat::gfx::Viewport* vp, int width, int height) { *vp = {0, 0, width, height, 0.0f, 1.0f}; }
