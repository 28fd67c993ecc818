/*
 * Supplies the small vector, ray and box types that the matrix code and the ray tests pass around
 * by value or reference. Call InitAngleTables once before GetCos, GetSin or DegToRad. The sine and
 * cosine helpers ending in F take radians and need no set-up.
 */
#pragma once
/// Whole-degree angle tables, single-precision maths and the ray tests used for picking.
#include <cmath>

struct vector3d {
    float x = 0, y = 0, z = 0;
};

inline vector3d operator+(const vector3d& a, const vector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline vector3d operator-(const vector3d& a, const vector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline vector3d operator*(const vector3d& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
// The order of the arguments sets the sign: x cross y gives z, y cross x gives -z.
inline vector3d Cross(const vector3d& a, const vector3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Vector3Dot(const vector3d& a, const vector3d& b);

/// Origin, direction and length.
struct ray3d {
    vector3d origin;
    vector3d dir;
    // Read by RaySegmentTriangleIntersect and RayBoxIntersect; the other ray functions ignore it.
    // It is measured in multiples of dir, hence a true distance for a unit direction.
    float length = 0;
};

/// Half extents, centre and three unit axes.
struct orientedBox3d {
    // Entry i is the half size along axis[i], so the two arrays must be reordered together.
    float halfExtent[3] = {};
    vector3d centre;
    vector3d axis[3];
};

void InitAngleTables();
float GetCos(int angle);
float GetSin(int angle);
float DegToRad(int angle);

float CosF(float x);
float SinF(float x);
float SqrtF(float x);

bool RayTriangleIntersect(const ray3d& ray, const vector3d& a, const vector3d& b, const vector3d& c, float* u,
                          float* v, float* t);
bool RaySegmentTriangleIntersect(const ray3d& ray, const vector3d& a, const vector3d& b, const vector3d& c,
                                 float* u, float* v, float* t);
bool RayBoxIntersect(const ray3d& ray, const orientedBox3d& box);
bool RayBoxOverlap(const ray3d& ray, const orientedBox3d& box);
float DistanceSqPointToRay(const ray3d& ray, const vector3d& point);

class CVector2 {
  public:
    float x = 0, y = 0;
    float Length() const;
    /// A zero vector stays zero.
    void Normalize();
    void Scaled(CVector2* out, float s) const;
};
void Vector2Add(CVector2* out, const CVector2& a, const CVector2& b);
void Vector2Subtract(CVector2* out, const CVector2& a, const CVector2& b);
