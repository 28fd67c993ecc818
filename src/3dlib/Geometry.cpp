/*
 * Answers sine, cosine and radian lookups from tables and tests rays against triangles, oriented
 * boxes and points. InitAngleTables has to run first; until then the tables hold zeros and GetCos,
 * GetSin and DegToRad return 0. The public triangle tests share RayTriangle and the box tests
 * share Slabs, and each pair differs in whether the ray's length limits the hit.
 */
#include "3dlib/Geometry.h"

#include <algorithm>

namespace {
float g_radTable[361];
float g_sinTable[361];
float g_cosTable[361];

// Brings an angle into -360 to 360: 725 becomes 5 and -400 becomes -40, which the callers shift to
// 320. Both 0 and 360 are valid, which is why the tables have 361 entries.
int Reduce(int angle) {
    if (angle > 360 || angle < -360)
        angle %= 360; // C++ keeps the sign of the dividend
    return angle;
}

// Solves origin + t * dir = a + u * (b - a) + v * (c - a). Hits from either side count, and t may
// be negative, behind the origin. On a miss u and v may already be overwritten while t is
// untouched.
bool RayTriangle(const ray3d& ray, const vector3d& a, const vector3d& b, const vector3d& c, float* u,
                 float* v, float* t) {
    const vector3d e1 = b - a, e2 = c - a;
    const vector3d p = Cross(ray.dir, e2);
    const float det = Vector3Dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle, and dividing by it
    // would blow up.
    if (det > -1e-5f && det < 1e-5f)
        return false;
    const vector3d s = ray.origin - a;
    *u = Vector3Dot(s, p) / det;
    if (*u < 0.0f || *u > 1.0f)
        return false;
    const vector3d q = Cross(s, e1);
    *v = Vector3Dot(ray.dir, q) / det;
    if (*v < 0.0f || *u + *v > 1.0f)
        return false;
    *t = Vector3Dot(e2, q) / det;
    return true;
}

/// The slab test; false as soon as the ray misses, else the entry and exit distances.
bool Slabs(const ray3d& ray, const orientedBox3d& box, float& low, float& high) {
    low = -999999.0f;
    high = 999999.0f;
    const vector3d d = box.centre - ray.origin;
    for (int i = 0; i < 3; ++i) {
        const float e = box.halfExtent[i];
        const float f = Vector3Dot(ray.dir, box.axis[i]);
        const float g = Vector3Dot(box.axis[i], d);
        if (std::fabs(f) > 1e-5f) {
            // Distances to the two faces across this axis. With g = 5, e = 1 and f = 1 they are 6
            // and 4, so the ray is between these faces from 4 to 6; the box is hit where the three
            // intervals overlap.
            const float t1 = (g + e) / f, t2 = (g - e) / f;
            low = std::max(low, std::min(t1, t2));
            high = std::min(high, std::max(t1, t2));
            if (high < low || high < 0.0f)
                return false;
        } else if (-g - e > 0.0f || e - g < 0.0f) {
            // A ray parallel to these faces can hit only if its origin lies between them: with e =
            // 1, g = 3 is a miss.
            return false;
        }
    }
    return true;
}
} // namespace

float Vector3Dot(const vector3d& a, const vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void InitAngleTables() {
    for (int i = 0; i <= 360; ++i) {
        const float rad = static_cast<float>(i) / 180.0f * 3.141592f;
        g_radTable[i] = rad;
        g_sinTable[i] = static_cast<float>(std::sin(static_cast<double>(rad)));
        g_cosTable[i] = static_cast<float>(std::cos(static_cast<double>(rad)));
    }
}

float GetCos(int angle) {
    angle = Reduce(angle);
    return g_cosTable[angle < 0 ? angle + 360 : angle];
}

float GetSin(int angle) {
    angle = Reduce(angle);
    return g_sinTable[angle < 0 ? angle + 360 : angle];
}

float DegToRad(int angle) {
    // Negative angles give the equivalent value in 0..2π, which rotations treat alike.
    angle = Reduce(angle);
    return g_radTable[angle < 0 ? angle + 360 : angle];
}

float CosF(float x) { return static_cast<float>(std::cos(static_cast<long double>(x))); }
float SinF(float x) { return static_cast<float>(std::sin(static_cast<long double>(x))); }
float SqrtF(float x) { return static_cast<float>(std::sqrt(static_cast<long double>(x))); }

bool RayTriangleIntersect(const ray3d& ray, const vector3d& a, const vector3d& b, const vector3d& c, float* u,
                          float* v, float* t) {
    return RayTriangle(ray, a, b, c, u, v, t);
}

bool RaySegmentTriangleIntersect(const ray3d& ray, const vector3d& a, const vector3d& b, const vector3d& c,
                                 float* u, float* v, float* t) {
    // The order matters: t is written only on a hit, so it must not be read before RayTriangle
    // succeeds.
    return RayTriangle(ray, a, b, c, u, v, t) && *t >= 0.0f && *t <= ray.length;
}

bool RayBoxIntersect(const ray3d& ray, const orientedBox3d& box) {
    float low, high;
    if (!Slabs(ray, box, low, high))
        return false;
    // A positive low means the origin is outside and the entry distance counts. Otherwise the exit
    // distance is compared: exit 3 with length 2 gives false.
    if (low > 0.0f)
        return ray.length >= low;
    return ray.length >= high;
}

bool RayBoxOverlap(const ray3d& ray, const orientedBox3d& box) {
    float low, high;
    return Slabs(ray, box, low, high);
}

// Removes the part of w along the ray and squares the rest, which needs a unit direction. For
// direction (1, 0, 0) from the origin and point (3, 4, 0), k is 3 and the result 16. k is not
// clamped, so the ray counts as an endless line.
float DistanceSqPointToRay(const ray3d& ray, const vector3d& point) {
    const vector3d w = point - ray.origin;
    const float k = Vector3Dot(ray.dir, w);
    const vector3d d = w - ray.dir * k;
    return Vector3Dot(d, d);
}

float CVector2::Length() const { return SqrtF(x * x + y * y); }

void CVector2::Normalize() {
    const float len = Length();
    if (len == 0.0f)
        return;
    const float k = 1.0f / len;
    x *= k;
    y *= k;
}

void CVector2::Scaled(CVector2* out, float s) const {
    out->x = x * s;
    out->y = y * s;
}

void Vector2Add(CVector2* out, const CVector2& a, const CVector2& b) {
    out->x = a.x + b.x;
    out->y = a.y + b.y;
}

void Vector2Subtract(CVector2* out, const CVector2& a, const CVector2& b) {
    out->x = a.x - b.x;
    out->y = a.y - b.y;
}
