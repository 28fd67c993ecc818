// Flying pictures: a flat quad turned by its angles or toward the camera (kind 15), two quads
// crossing along the direction of flight like a bolt (16) and a rectangle flat on the screen at
// the projected point (22). One flight step moves, grows, turns, homes, lands and colours them.
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "world/World.h"

#include <algorithm>

namespace {

// Marks a change field as unset and is compared exactly. Zero is therefore a real change, one that
// stops a speed.
constexpr float kNoChange = 0.0001f;

// Puts the marker back after use, so a change is applied once even if its frame comes up again.
void TakeChange(float& live, float& change) {
    if (change != kNoChange)
        live = change;
    change = kNoChange;
}

// Angles go through `PrimInt` and `WrapDegrees` before the matrix is built. An axis other than 'x'
// or 'y' means z.
CMatrix Rotation(char axis, float degrees) {
    CMatrix m;
    const float a = DegToRad(WrapDegrees(PrimInt(degrees)));
    if (axis == 'x')
        m.MakeXRotation(a);
    else if (axis == 'y')
        m.MakeYRotation(a);
    else
        m.MakeZRotation(a);
    return m;
}

// Applies `a` first, then `b`, as the renderers here multiply row vectors from the left.
CMatrix Then(const CMatrix& a, const CMatrix& b) {
    CMatrix m;
    m.Multiply(a, b);
    return m;
}

/// The colour channels: added each tick, or with flag 0x800 paused while one sits at 254 until
/// the period has passed; red wraps, green and blue stop at their ends (all wrap with 0x800).
void StepColours(CEffectPrim& p) {
    const bool wrapMode = (p.m_flags & 0x800) != 0;
    bool add = true;
    // One channel at 254 holds all three. With period 3, two ticks only count and the third adds
    // and restarts the count. Period 0 leaves the counter alone, so a counter of 0 adds on every
    // tick.
    if (wrapMode && (p.m_red == 254 || p.m_green == 254 || p.m_blue == 254)) {
        if (p.m_colorStepPeriod != 0)
            ++p.m_colorStepCounter;
        add = p.m_colorStepCounter == p.m_colorStepPeriod;
        if (add)
            p.m_colorStepCounter = 0;
    }
    if (add) {
        p.m_red += p.m_redSpeed;
        p.m_green += p.m_greenSpeed;
        p.m_blue += p.m_blueSpeed;
    }
    if (wrapMode) {
        // 254 is the highest value kept: 250 + 10 becomes 0, and a channel falling below 0 lands
        // on 254, where the pause begins.
        for (int32_t* c : {&p.m_red, &p.m_green, &p.m_blue}) {
            if (*c >= 255)
                *c = 0;
            else if (*c < 0)
                *c = 254;
        }
        return;
    }
    if (p.m_red > 255)
        p.m_red = 0;
    else if (p.m_red < 0)
        p.m_red = 255;
    p.m_green = std::clamp(p.m_green, 0, 255);
    p.m_blue = std::clamp(p.m_blue, 0, 255);
}

} // namespace

// Advances one tick in a fixed order: pending changes, accelerations, offset, position, size and
// angles, matrix, then colours. `m_offset` is the path flown from the anchor. With `launchAnchor`
// the anchor stays where it was; otherwise it follows the master, or keeps its last value without
// one. False on reaching the target, else the result of `StepTextureFrame`.
bool CEffectPrim::StepFlight(bool launchAnchor) {
    if (!launchAnchor && m_master)
        m_anchor = m_master->m_pos + m_anchorOffset;
    if (m_changeFrame == m_frame) {
        if (launchAnchor) {
            // The screen rectangle takes every change value as it stands, the acceleration too.
            const auto keep = [](float& live, float change) {
                if (change != kNoChange)
                    live = change;
            };
            keep(m_widthSpeed, m_changeWidthSpeed);
            keep(m_heightSpeed, m_changeHeightSpeed);
            keep(m_speed, m_changeSpeed);
            keep(m_widthAccel, m_changeWidthAccel);
            keep(m_heightAccel, m_changeHeightAccel);
            keep(m_speedAccel, m_changeSpeedAccel);
            keep(m_velocity.x, m_changeVelocity.x);
            keep(m_velocity.y, m_changeVelocity.y);
            keep(m_velocity.z, m_changeVelocity.z);
            keep(m_accel.x, m_changeAccel.x);
            keep(m_accel.y, m_changeAccel.y);
            keep(m_accel.z, m_changeAccel.z);
        } else {
            m_changeApplied = 1;
            TakeChange(m_widthSpeed, m_changeWidthSpeed);
            TakeChange(m_heightSpeed, m_changeHeightSpeed);
            TakeChange(m_speed, m_changeSpeed);
            TakeChange(m_widthAccel, m_changeWidthAccel);
            TakeChange(m_heightAccel, m_changeHeightAccel);
            TakeChange(m_speedAccel, m_changeSpeedAccel);
            TakeChange(m_velocity.x, m_changeVelocity.x);
            TakeChange(m_velocity.y, m_changeVelocity.y);
            TakeChange(m_velocity.z, m_changeVelocity.z);
        }
    }
    // Accelerations count before the speeds are used: a width speed of 2 with acceleration 0.5
    // already widens the picture by 2.5 this tick.
    m_velocity = m_velocity + m_accel;
    m_speed += m_speedAccel;
    m_widthSpeed += m_widthAccel;
    m_heightSpeed += m_heightAccel;
    m_spinSpeed += m_spinAccel;
    m_pitchSpeed += m_pitchAccel;
    // Here the velocity is rebuilt from `m_speed`, discarding the sum above. `m_accel` thus
    // matters only with 0x100 set and 0x400 clear.
    if ((m_flags & 0x400) || !(m_flags & 0x100))
        m_velocity = DirectionVelocity(m_speed);
    m_offset = m_offset + m_velocity;
    if (m_flags & 0x400) {
        // Within 3 units on the ground the homing flight ends at once, leaving position, size,
        // matrix and colours as the previous tick set them.
        if (m_master && GetDistanceTo(m_master->m_param.x, m_master->m_param.z) <= 3.0f) {
            m_reachedTarget = 1;
            return false;
        }
        m_angleYaw = m_rotation;
    }
    // A following anchor already contains `m_anchorOffset`; a launch anchor does not, so it is
    // added here.
    m_pos = launchAnchor ? m_anchor + m_anchorOffset + m_offset : m_anchor + m_offset;
    m_width += m_widthSpeed;
    m_height += m_heightSpeed;
    m_angleYaw += m_spinSpeed;
    m_anglePitch += m_pitchSpeed;
    // Stops further growth without cutting the height back: 9.5 growing by 1 against a limit of 10
    // stays at 10.5.
    if (m_height > m_maxHeight)
        m_heightSpeed = m_heightAccel = 0;
    float yaw = m_angleYaw;
    // Flag 0x200 wins over 0x40 and uses the camera's tilt with the fixed `m_rotation`, ignoring
    // pitch and roll. Flag 0x40 faces the camera and overwrites yaw and roll, so spin has no
    // lasting effect. Without either, the picture's own angles apply.
    if (m_flags & 0x200) {
        m_matrix2 = Rotation('z', EffectCameraLatitude());
        yaw = m_rotation;
    } else if (m_flags & 0x40) {
        // The quad lies in the local y-z plane, hence the extra quarter turn: a camera at 30 gives
        // a yaw of 120.
        m_angleYaw = EffectCameraRotation() + 90;
        m_angleRoll = EffectCameraLatitude();
        yaw = m_angleYaw;
        m_matrix2 = Then(Rotation('x', m_anglePitch), Rotation('z', m_angleRoll));
    } else {
        m_matrix2 = Then(Rotation('z', m_angleRoll), Rotation('x', m_anglePitch));
    }
    m_matrix2 = Then(m_matrix2, Rotation('y', yaw));
    // Scrolls the texture by a tenth per tick: `m_period` runs from 0 to 9, so the top edge goes
    // from 0.0 to 0.9 and starts again.
    if (m_flags & 0x2) {
        m_texV0 = static_cast<float>(m_period) / 10.0f;
        m_texV1 = m_texV0 + 1.0f;
        m_period = m_period >= 9 ? 0 : m_period + 1;
    }
    if ((m_flags & 0x10) && m_master)
        m_master->m_param = m_offset + m_anchorOffset;
    if (m_flags & 0x4) {
        CWorld* world = EffectWorld();
        // Y grows downward, so a y above the ground height means the picture is below the surface.
        // Clearing the flag makes the landing happen once, and the frame jumps to 25 before
        // `m_duration`.
        if (world && world->m_attr && EffectGroundHeight(m_pos.x, m_pos.z) < m_pos.y) {
            m_flags &= ~0x4u;
            m_frame = m_duration - 25;
            m_speed = 0;
            if (m_master)
                m_master->m_counter = 1;
        }
    }
    // Makes the height pulse: with period 5 the growth reverses at frames 5, 10 and so on. The
    // zero test guards the remainder. The new sign first affects the height on the next tick.
    if ((m_flags & 0x20) && m_heightFlipPeriod != 0 && m_frame % m_heightFlipPeriod == 0)
        m_heightSpeed = -m_heightSpeed;
    StepColours(*this);
    StepAlpha();
    return StepTextureFrame();
}

bool CEffectPrim::StepBillboard() { return StepFlight(false); }

bool CEffectPrim::StepScreenRectMover() { return StepFlight(true); }

void CEffectPrim::RenderBillboard(const CMatrix& view) {
    // Negative y is up. For height 10 the quad spans -10 to 10 around the position, -20 to 0 with
    // 0x80, or -10 to 0 with 0x8; the last two stand on the position, and 0x80 takes precedence.
    float top = -m_height, bottom = m_height;
    if (m_flags & 0x80) {
        top = -2 * m_height;
        bottom = 0;
    } else if (m_flags & 0x8) {
        bottom = 0;
    }
    const float w = m_width;
    // Only the local y and z axes are needed, because the quad has no extent along local x.
    const vector3d row1{m_matrix2.m10, m_matrix2.m11, m_matrix2.m12};
    const vector3d row2{m_matrix2.m20, m_matrix2.m21, m_matrix2.m22};
    const vector3d origin = vector3d{m_matrix2.t0, m_matrix2.t1, m_matrix2.t2} + m_pos;
    const auto at = [&](float y, float x) { return row1 * y + row2 * x + origin; };
    const vector3d a = at(top, -w), b = at(bottom, w), c = at(bottom, -w), d = at(top, w);
    CTexture* texture = TextureAt(m_curMotion);
    int index = 0;
    // The two triangles share the edge from `a` to `b`. A corner in both must keep the same
    // texture coordinates, or the picture would tear along the diagonal.
    const vector3d tri1[3] = {d, a, b};
    const float uv1[3][2] = {{0, m_texV0}, {1, m_texV0}, {0, m_texV1}};
    const vector3d tri2[3] = {c, b, a};
    const float uv2[3][2] = {{1, m_texV1}, {0, m_texV1}, {1, m_texV0}};
    SubmitTriangle(&index, tri1, uv1, view, m_argb, texture, m_renderFlags);
    SubmitTriangle(&index, tri2, uv2, view, m_argb, texture, m_renderFlags);
}

// Both quads run from -w to w along the local z axis of `m_dirMatrix`, one spread by h along x and
// the other along y, so they cross on that axis. They are submitted with flag 1, not
// `m_renderFlags`.
void CEffectPrim::RenderCrossQuads(const CMatrix& view) {
    const float w = m_width, h = m_height;
    const auto at = [this](float a, float b, float c) { return m_dirMatrix.Transform({a, b, c}) + m_pos; };
    const vector3d quads[2][4] = {{at(-h, 0, w), at(-h, 0, -w), at(h, 0, w), at(h, 0, -w)},
                                  {at(0, -h, w), at(0, -h, -w), at(0, h, w), at(0, h, -w)}};
    CTexture* texture = TextureAt(m_curMotion);
    int index = 0;
    for (const auto& c : quads) {
        const vector3d tri1[3] = {c[0], c[1], c[2]};
        const float uv1[3][2] = {{0, 1}, {1, 1}, {0, 0}};
        const vector3d tri2[3] = {c[3], c[2], c[1]};
        const float uv2[3][2] = {{1, 0}, {0, 0}, {1, 1}};
        SubmitTriangle(&index, tri1, uv1, view, m_argb, texture, 1);
        SubmitTriangle(&index, tri2, uv2, view, m_argb, texture, 1);
    }
}

// The projected point is a corner, not the centre: at (100, 200) with scaled size 32 by 16 the
// rectangle covers x 100 to 132 and y 184 to 200. The texture's v = 0 edge lies at the point's
// height and v = 1 at the upper edge.
void CEffectPrim::RenderScreenRect(const CMatrix& view) {
    if (!g_renderer)
        return;
    float x = 0, y = 0, rhw = 0;
    g_renderer->ProjectPoint(m_pos, view, &x, &y, &rhw);
    const float s = g_renderer->GetPixelRatio(rhw);
    const float w = m_width * s, h = m_height * s;
    struct Corner {
        float x, y, u, v;
    };
    const Corner tris[2][3] = {{{x, y, 0, 0}, {x + w, y, 1, 0}, {x, y - h, 0, 1}},
                               {{x + w, y, 1, 0}, {x, y - h, 0, 1}, {x + w, y - h, 1, 1}}};
    CTexture* texture = TextureAt(m_curMotion);
    for (int i = 0; i < 2; ++i) {
        TriangleRecord& t = m_tris[static_cast<size_t>(i)];
        for (int k = 0; k < 3; ++k) {
            TLVertex& v = t.verts[k];
            v.x = tris[i][k].x;
            v.y = tris[i][k].y;
            // The vertices are already in screen space, so a constant rhw avoids perspective in
            // the texture, and the fixed z gives every such rectangle the same depth however far
            // its point is.
            v.z = 0.8f;
            v.rhw = 1.0f;
            v.u = tris[i][k].u;
            v.v = tris[i][k].v;
            v.diffuse = m_argb;
            v.specular = 0xFF000000u;
        }
        t.tex = texture;
        t.srcAlphaMode = 5;
        t.destAlphaMode = 6;
        g_renderer->AddVerticesRP(&t, m_renderFlags);
    }
}
