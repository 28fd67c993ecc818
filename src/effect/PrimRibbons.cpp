// A ribbon that winds up round its master like a helix (kinds 10 and 11): each tick adds one band
// of arc at a fixed radius, turned and lifted from the last; the trail keeps the newest bands.
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"

bool CEffectPrim::StepRibbon() {
    if (m_master)
        m_anchor = m_master->m_pos + m_anchorOffset;
    const int a = WrapDegrees(PrimInt(m_angleYaw)), b = WrapDegrees(PrimInt(m_angleYaw + m_spinSpeed));
    const float r = m_radius;
    m_corner[0] = {m_anchor.x + GetSin(a) * r, m_anchor.y, m_anchor.z - GetCos(a) * r};
    m_corner[1] = {m_anchor.x + GetSin(b) * r, m_anchor.y + m_heightSpeed, m_anchor.z - GetCos(b) * r};
    m_corner[2] = m_corner[0] + vector3d{0, -m_size, 0};
    m_corner[3] = m_corner[1] + vector3d{0, -m_size, 0};
    StepAlpha();
    StepTrail();
    m_angleYaw += m_spinSpeed;
    m_anchorOffset.y += m_heightSpeed;
    return true;
}

void CEffectPrim::RenderRibbon(const CMatrix& view) {
    int index = 0;
    for (int i = 0; i < TrailCount(); ++i) {
        const TrailRecord& r = TrailAt(i);
        const vector3d tri1[3] = {r.corner[0], r.corner[1], r.corner[2]};
        const float uv1[3][2] = {{0, 1}, {1, 1}, {0, 0}};
        const vector3d tri2[3] = {r.corner[3], r.corner[2], r.corner[1]};
        const float uv2[3][2] = {{1, 0}, {0, 0}, {1, 1}};
        SubmitTriangle(&index, tri1, uv1, view, r.argb, TextureAt(0), 1);
        SubmitTriangle(&index, tri2, uv2, view, r.argb, TextureAt(0), 1);
    }
}
