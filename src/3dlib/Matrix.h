#pragma once
/// The affine 4 x 3 transform of the scene (row vectors, A x B applies A first), the quaternion
/// operations used with it, and the projection and viewport records of the device.
#include "3dlib/Geometry.h"
#include "platform/gfx/Gfx.h"

/// A rotation key: frame number, then the quaternion as x, y, z, w.
struct rotKeyframe {
    int frame = 0;
    float qx = 0, qy = 0, qz = 0, qw = 1;
};

/// Quaternion w, x, y, z.
struct quaternion {
    float w = 1, x = 0, y = 0, z = 0;
};

class CMatrix {
  public:
    float m00 = 1, m01 = 0, m02 = 0;
    float m10 = 0, m11 = 1, m12 = 0;
    float m20 = 0, m21 = 0, m22 = 1;
    float t0 = 0, t1 = 0, t2 = 0;

    static const CMatrix& Identity();

    void Scale(float sx, float sy, float sz);
    void Translate(const vector3d& v);
    void RotateX(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);

    void MakeTranslate(float x, float y, float z);
    void MakeScale(float sx, float sy, float sz);
    void MakeXRotation(float a);
    void MakeYRotation(float a);
    void MakeZRotation(float a);
    void Multiply(const CMatrix& a, const CMatrix& b);
    void Invert(const CMatrix& m);
    void MakeView(const vector3d& eye, const vector3d& target, const vector3d& up);
    void MakeQuaternionRotation(const rotKeyframe& key);
    void MakeAxisRotation(const vector3d& axis, float a);
    void MakeAxisRotationAt(const vector3d& position, const vector3d& axis, float a);
    void SetRows(const vector3d& t, const vector3d& r2, const vector3d& r1, const vector3d& r0);
    void MakeViewFromAxes(const vector3d& eye, const vector3d& zAxis, const vector3d& yAxis,
                          const vector3d& xAxis);
    void MakeBasisFromDirection(const vector3d& d);
    void MakeBasisWorldUp(const vector3d& p);
    void MakeBillboard(const vector3d& from, const vector3d& to, float roll);
    void MakeViewFromPoints(const vector3d& from, const vector3d& to, float roll);
    void PreScale(float sx, float sy, float sz);
    void PreTranslate(const vector3d& v);
    void InvertOrthogonal(const CMatrix& m);
    void NormalizeColumnsByRows(const CMatrix& m);

    bool IsIdentity() const;
    void GetColumn2(vector3d* out) const;

    /// The point transformed by this matrix.
    vector3d Transform(const vector3d& p) const;
};

void QuaternionFromAngles(quaternion* q, float a, float b, float c);
void QuaternionFromAxisAngle(quaternion* q, const vector3d& axis, float angle);
void QuaternionToAxisAngle(vector3d* axis, float* angle, const quaternion& q);
float QuaternionDot(const quaternion& q1, const quaternion& q2);
void QuaternionMultiply(quaternion* q, const quaternion& q1, const quaternion& q2);
void QuaternionSlerp(quaternion* q, float t, const quaternion& q1, const quaternion& q2);
void QuaternionToMatrix(CMatrix* m, const quaternion& q);
void QuaternionFromMatrix(quaternion* q, const CMatrix& m);

/// 0, or 0x80070057 when the planes or the field of view are degenerate (m left untouched).
int MakeProjectionMatrix(plat::gfx::Matrix4* m, float fov, float aspect, float nearZ, float farZ);
void InitViewport(plat::gfx::Viewport* vp, int width, int height);
