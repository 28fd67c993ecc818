// Kinds with little work of their own: an empty primitive that only lives its duration (17), an
// invisible mover whose position the owning effect reads (18) and a falling rain streak (20).
// Kind 19 is the screen wedge of kind 3 under another number.
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"

bool CEffectPrim::StepInvisibleMover() {
    if (m_master)
        m_anchor = m_master->m_pos + m_anchorOffset;
    m_speed += m_speedAccel;
    m_topRadiusSpeed += m_topRadiusAccel;
    m_maxSizeSpeed += m_maxSizeAccel;
    m_heightSpeed += m_heightAccel;
    CMatrix pitch, yaw;
    pitch.MakeXRotation(DegToRad(PrimInt(m_anglePitch)));
    yaw.MakeYRotation(DegToRad(PrimInt(m_angleYaw)));
    m_dirMatrix.Multiply(pitch, yaw);
    m_velocity = vector3d{m_dirMatrix.m10, m_dirMatrix.m11, m_dirMatrix.m12} * -m_speed +
                 vector3d{m_dirMatrix.t0, m_dirMatrix.t1, m_dirMatrix.t2};
    m_offset = m_offset + m_velocity;
    m_pos = m_anchor + m_offset;
    m_topRadius += m_topRadiusSpeed;
    m_angleYaw += m_spinSpeed;
    m_maxSize += m_maxSizeSpeed;
    m_height += m_heightSpeed;
    if (m_height > m_maxHeight)
        m_height = m_maxHeight;
    if ((m_flags & 0x1) && m_frame == m_fadeOutFrame) {
        const int64_t left = static_cast<int64_t>(m_duration) - m_frame + 1;
        m_topRadiusSpeed = left > 0 ? -(m_topRadius / static_cast<float>(left)) : -m_topRadius;
    }
    StepAlpha();
    return StepTextureFrame();
}

bool CEffectPrim::StepRainStreak() {
    m_pos.y += 5.0f;
    return true;
}

void CEffectPrim::RenderRainStreak(const CMatrix& view) {
    if (!g_renderer)
        return;
    TriangleRecord& t = m_tris[0];
    TLVertex low, high;
    g_renderer->ProjectVertex(m_pos, view, &low);
    g_renderer->ProjectVertex(m_pos + vector3d{0, -10, 0}, view, &high);
    t.verts[0] = low;
    t.verts[1] = low;
    t.verts[1].x += 1;
    t.verts[2] = high;
    for (TLVertex& v : t.verts) {
        v.rhw = 0.999999f;
        v.u = v.v = 0;
        v.diffuse = 0x9BFFFFFFu;
    }
    t.verts[0].diffuse = 0x9CFFFFFFu;
    t.tex = nullptr;
    // The streak names no blend of its own: it is laid over the scene by its alpha.
    t.srcAlphaMode = 5;
    t.destAlphaMode = 6;
    g_renderer->AddVerticesRP(&t, 5);
}
