// Closed surfaces built from angle steps of `m_arcAngle` degrees: a flat ring in space that
// leaves a trail of earlier rings (kind 12), a tube or cut cone between a foot and a top ring
// (13) and a sphere (14). A segment is two triangles; u runs a quarter of the texture per segment.
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"

#include <algorithm>
#include <cmath>

namespace {

/// The translucent blend the records of these kinds take (they name none of their own).
constexpr uint32_t kSrcAlpha = 5;

CMatrix PitchThenYaw(float pitch, float yaw) {
    CMatrix x, y, m;
    x.MakeXRotation(DegToRad(PrimInt(pitch)));
    y.MakeYRotation(DegToRad(PrimInt(yaw)));
    m.Multiply(x, y);
    return m;
}

/// The angle step of a ring, kept fractional so that steps like 22.5 close the ring: 0 (nothing
/// drawn) for a step below one degree or above a full turn, which would loop for ever.
float ArcStep(float arcAngle) { return arcAngle >= 1.0f && arcAngle <= 360.0f ? arcAngle : 0.0f; }

void NextU(float& u) {
    u += 0.25f;
    if (u >= 1.0f)
        u = 0;
}

} // namespace

bool CEffectPrim::SubmitTriangle(int* index, const vector3d p[3], const float uv[3][2], const CMatrix& view,
                                 uint32_t colour, CTexture* texture, uint32_t flags, uint32_t destBlend) {
    if (!g_renderer || *index < 0 || *index >= kTriangleMax)
        return false;
    TLVertex projected[3];
    for (int k = 0; k < 3; ++k)
        g_renderer->ProjectVertex(p[k], view, &projected[k]);
    const TLVertex* corners[3] = {&projected[0], &projected[1], &projected[2]};
    return SubmitProjected(index, corners, uv, colour, texture, flags, destBlend);
}

bool CEffectPrim::SubmitProjected(int* index, const TLVertex* const corner[3], const float uv[3][2],
                                  uint32_t colour, CTexture* texture, uint32_t flags, uint32_t destBlend) {
    if (!g_renderer || *index < 0 || *index >= kTriangleMax)
        return false;
    TriangleRecord& t = m_tris[static_cast<size_t>(*index)];
    for (int k = 0; k < 3; ++k) {
        t.verts[k] = *corner[k];
        t.verts[k].diffuse = colour;
        t.verts[k].u = uv[k][0];
        t.verts[k].v = uv[k][1];
    }
    t.tex = texture;
    t.srcAlphaMode = kSrcAlpha;
    t.destAlphaMode = destBlend;
    g_renderer->AddVerticesRP(&t, flags);
    ++*index;
    return true;
}

bool CEffectPrim::StepRing3d() {
    if (m_master)
        m_anchor = m_master->m_pos + m_anchorOffset;
    if (m_frame == m_changeFrame) {
        m_radiusSpeed = m_changeSpeed;
        m_radiusAccel = m_changeSpeedAccel;
    }
    m_spinSpeed += m_spinAccel;
    m_radiusSpeed += m_radiusAccel;
    m_maxSizeSpeed += m_maxSizeAccel;
    m_speed += m_speedAccel;
    m_angleYaw += m_spinSpeed;
    m_radius += m_radiusSpeed;
    m_maxSize += m_maxSizeSpeed;
    m_dirMatrix = PitchThenYaw(m_anglePitch, m_angleYaw);
    m_velocity = DirectionVelocity(m_speed);
    m_offset = m_offset + m_velocity;
    m_pos = m_anchor + m_offset;
    m_size = (m_flags & 0x1) || m_radius < m_maxSize ? m_radius : m_maxSize;
    StepAlpha();
    StepTrail();
    return true;
}

void CEffectPrim::RenderRing3d(const CMatrix& view) {
    const float step = ArcStep(m_arcAngle);
    if (step == 0)
        return;
    // Each angle is taken in whole degrees; the walk itself keeps the fraction.
    const auto point = [this](const TrailRecord& r, float a, float radius) {
        const int w = WrapDegrees(PrimInt(a));
        return m_dirMatrix.Transform(vector3d{GetCos(w) * radius, GetSin(w) * radius, 0}) + r.pos;
    };
    int index = 0;
    float u = 0;
    for (int i = 0; i < TrailCount(); ++i) {
        const TrailRecord& r = TrailAt(i);
        const float outer = r.radius, inner = r.radius - m_size;
        for (float a = 0; a <= 360 - step; a += step) {
            const vector3d tri1[3] = {point(r, a, inner), point(r, a + step, inner), point(r, a, outer)};
            const float uv1[3][2] = {{u, 1}, {u + 0.25f, 1}, {u, 0}};
            const vector3d tri2[3] = {point(r, a + step, outer), point(r, a, outer),
                                      point(r, a + step, inner)};
            const float uv2[3][2] = {{u + 0.25f, 0}, {u, 0}, {u + 0.25f, 1}};
            // The records are few: a long trail of fine rings stops at the last.
            if (!SubmitTriangle(&index, tri1, uv1, view, r.argb, TextureAt(0), m_renderFlags) ||
                !SubmitTriangle(&index, tri2, uv2, view, r.argb, TextureAt(0), m_renderFlags))
                return;
            NextU(u);
        }
    }
}

bool CEffectPrim::StepTube() {
    if (m_master)
        m_anchor = m_master->m_pos + m_anchorOffset;
    m_speed += m_speedAccel;
    m_pitchSpeed += m_pitchAccel;
    m_anglePitch += m_pitchSpeed;
    m_heightSpeed += m_heightAccel;
    m_topRadiusSpeed += m_topRadiusAccel;
    m_maxSizeSpeed += m_maxSizeAccel;
    m_spinSpeed += m_spinAccel;
    m_angleYaw += m_spinSpeed;
    m_dirMatrix = PitchThenYaw(m_anglePitch, m_angleYaw);
    m_velocity = m_dirMatrix.Transform(vector3d{0, -m_speed, 0});
    m_offset = m_offset + m_velocity;
    m_pos = m_anchor + m_offset;
    m_angleYaw += m_spinSpeed;
    m_topRadius += m_topRadiusSpeed;
    m_maxSize += m_maxSizeSpeed;
    m_height = std::min(m_height + m_heightSpeed, m_maxHeight);
    if ((m_flags & 0x1) && m_frame == m_fadeOutFrame) {
        const int64_t left = static_cast<int64_t>(m_duration) - m_frame + 1;
        m_topRadiusSpeed = left > 0 ? -(m_topRadius / static_cast<float>(left)) : -m_topRadius;
    }
    StepAlpha();
    StepTextureFrame();
    return true;
}

void CEffectPrim::RenderTube(const CMatrix& view) {
    const float step = ArcStep(m_arcAngle);
    if (step == 0)
        return;
    const auto point = [this](float a, float radius, float y) {
        const int w = WrapDegrees(PrimInt(a));
        return m_dirMatrix.Transform(vector3d{GetCos(w) * radius, y, GetSin(w) * radius}) + m_pos;
    };
    // A list that does not loop holds its last texture once the frames ran past it.
    const int last = static_cast<int>(m_textures.size()) - 1;
    CTexture* texture = TextureAt(last >= 0 ? std::clamp(m_curMotion, 0, last) : 0);
    const float foot = m_maxSize, top = m_topRadius, h = -m_height;
    int index = 0;
    float u = 0;
    for (float a = 0; a <= 360 - step; a += step) {
        const vector3d tri1[3] = {point(a, foot, 0), point(a, top, h), point(a + step, foot, 0)};
        const float uv1[3][2] = {{u, 1}, {u, 0}, {u + 0.25f, 1}};
        const vector3d tri2[3] = {point(a + step, foot, 0), point(a, top, h), point(a + step, top, h)};
        const float uv2[3][2] = {{u + 0.25f, 1}, {u, 0}, {u + 0.25f, 0}};
        if (!SubmitTriangle(&index, tri1, uv1, view, m_argb, texture, 1) ||
            !SubmitTriangle(&index, tri2, uv2, view, m_argb, texture, 1))
            return;
        NextU(u);
    }
}

bool CEffectPrim::StepSphere() {
    if (m_master)
        m_anchor = m_master->m_pos + m_anchorOffset;
    m_pos = m_anchor;
    m_radiusSpeed += m_radiusAccel;
    m_radius += m_radiusSpeed;
    m_angleYaw += m_spinSpeed;
    StepAlpha();
    return true;
}

void CEffectPrim::RenderSphere(const CMatrix& view) {
    // The step keeps its fraction, as the rings' does, so that steps like 22.5 reach the poles and
    // close the sphere; each angle is taken in whole degrees. A step below one degree would loop
    // for ever (or divide by zero); one above a half turn has no latitude band.
    const float s = m_arcAngle;
    if (!(s >= 1.0f && s <= 180.0f) || !g_renderer)
        return;
    const float du = 1.0f / (360.0f / s), dv = 1.0f / (180.0f / s);
    // (0, 0, R) turned about X by the latitude, then about Y by the longitude: the latitude gives
    // the height and the ring radius, the longitude the turn of the ring's point. Each angle's
    // sine and cosine is taken once a frame, not once a corner.
    const auto sinCos = [](int degrees, float* sn, float* cs) {
        const float a = DegToRad(WrapDegrees(degrees));
        *sn = std::sin(a);
        *cs = std::cos(a);
    };
    // The bands' edges as the walk meets them: a band's second edge is the next band's first.
    constexpr int kMaxBands = 180, kMaxColumns = 360;
    float latY[kMaxBands + 2], latR[kMaxBands + 2];
    int bands = 0;
    for (float b = -90.0f; b <= 90.0f - s && bands < kMaxBands; b += s)
        ++bands;
    {
        float b = -90.0f;
        for (int i = 0; i <= bands; ++i, b += s) {
            float sn = 0, cs = 0;
            sinCos(PrimInt(b), &sn, &cs);
            latY[i] = -m_radius * sn;
            latR[i] = m_radius * cs;
        }
    }
    float lonS[2][kMaxColumns + 1], lonC[2][kMaxColumns + 1];
    int lonAngle[2][kMaxColumns + 1];
    int columns = 0;
    for (float l = 0; l <= 360.0f - s && columns < kMaxColumns; l += s, ++columns) {
        lonAngle[0][columns] = PrimInt(l + m_angleYaw);
        // The cell's second edge is taken a quarter degree further before truncation.
        lonAngle[1][columns] = PrimInt(l + s + 0.25f + m_angleYaw);
        for (int e = 0; e < 2; ++e)
            sinCos(lonAngle[e][columns], &lonS[e][columns], &lonC[e][columns]);
    }
    // One latitude's corners projected once: a band shares its rows with its neighbours, and a
    // cell's second edge is its neighbour's first unless the quarter degree moved it.
    TLVertex rows[2][2][kMaxColumns + 1];
    const auto projectRow = [&](int i, TLVertex(*out)[kMaxColumns + 1]) {
        for (int j = 0; j < columns; ++j)
            for (int e = 0; e < 2; ++e) {
                if (e == 0 && j > 0 && lonAngle[0][j] == lonAngle[1][j - 1]) {
                    out[0][j] = out[1][j - 1];
                    continue;
                }
                const vector3d p{latR[i] * lonS[e][j], latY[i], latR[i] * lonC[e][j]};
                g_renderer->ProjectVertex(p + m_pos, view, &out[e][j]);
            }
    };
    CTexture* texture = TextureAt(0);
    int index = 0;
    float v = 0;
    projectRow(0, rows[0]);
    for (int i = 0; i < bands; ++i) {
        const TLVertex(*low)[kMaxColumns + 1] = rows[i % 2];
        TLVertex(*high)[kMaxColumns + 1] = rows[(i + 1) % 2];
        projectRow(i + 1, high);
        float u = 0;
        for (int j = 0; j < columns; ++j) {
            if (index + 2 > kTriangleMax)
                return;
            const TLVertex* tri1[3] = {&low[0][j], &high[0][j], &low[1][j]};
            const float uv1[3][2] = {{u, v}, {u, v + dv}, {u + du, v}};
            const TLVertex* tri2[3] = {&high[1][j], &low[1][j], &high[0][j]};
            const float uv2[3][2] = {{u + du, v + dv}, {u + du, v}, {u, v + dv}};
            SubmitProjected(&index, tri1, uv1, m_argb, texture, 1);
            SubmitProjected(&index, tri2, uv2, m_argb, texture, 1);
            u += du;
        }
        v += dv;
    }
}
