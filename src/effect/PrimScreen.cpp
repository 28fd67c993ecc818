// Screen-space kinds 0 to 4: sprite quads, an orbiting quad, a kite, a wedge and a ring drawn flat
// in front of the scene at the master's screen point; kind 0 in its "b" state also shows the
// seconds left of one of the player's timed statuses and that status's cool-down wipe.
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"
#include "mode/game/GameMode.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "ui/windows/shop/CooltimerMgr.h"
#include "world/Weather.h"

namespace {

// Stored in m_ring[0].active, this value switches kind 0 to its status display: StepScreenSprite
// then puts the seconds left into the slot's tick, and RenderScreenQuad adds the cool-down wipe.
// The slot's startAngle holds the status type to look for.
constexpr uint8_t kStatusState = 0x62; // "b"

/// The replay clock (milliseconds) while a replay plays back, else none.
bool ReplayClock(uint32_t* now) {
    if (!g_replayPlaying)
        return false;
    // Without a replay object the time is 0, yet the result is still true, so callers stay on
    // replay time and do not fall back to the platform clock.
    const CReplayMgr* replay = CReplayMgr::GetInstance();
    *now = replay ? replay->clock : 0;
    return true;
}

// An end time of 999999 or 0 counts as not running, so such a status gets no wipe. Other end times
// are compared with the replay clock during playback and with the platform clock otherwise.
bool IsRunning(const PlayerStatusRecord& r) {
    const auto expiry = static_cast<uint32_t>(r.endTime);
    if (expiry == 999999 || expiry == 0)
        return false;
    uint32_t replayNow = 0;
    return ReplayClock(&replayNow) ? expiry > replayNow : expiry > plat::TimeMs();
}

} // namespace

// Without a master the origin is zero, which turns the anchor offsets into plain screen
// coordinates.
vector3d CEffectPrim::ScreenOrigin() const { return m_master ? m_master->m_strPos : vector3d{}; }

// Finishes and queues one triangle whose x, y, texture coordinates and colour the caller has
// already written into m_tris. The constant depth puts it in front of the scene. The renderer is
// given the address of the member record, so each triangle of a drawing uses its own index.
void CEffectPrim::SubmitScreenTriangle(int index, CTexture* texture) {
    if (!g_renderer || index < 0 || index >= kTriangleMax)
        return;
    TriangleRecord& t = m_tris[static_cast<size_t>(index)];
    for (TLVertex& v : t.verts) {
        v.z = 0.000001f;
        v.rhw = 0.999999f;
    }
    t.tex = texture;
    g_renderer->AddVerticesRP(&t, 1);
}

// Works in a fixed order: status seconds, the one-time speed change, position, accelerations into
// speeds, then speeds into size, angle and offset. The position is rebuilt from the anchor each
// tick, so lasting travel has to be collected in m_offset.
bool CEffectPrim::StepScreenSprite() {
    const int f = m_frame;
    RingSlot& status = m_ring[0];
    if (status.active == kStatusState) {
        // 999 stands when no record matches or, in live play, when the matching one has run out.
        status.tick = 999;
        for (const PlayerStatusRecord& r : CGameMode::s_statusRecords) {
            if (r.type != status.startAngle)
                continue;
            const auto expiry = static_cast<uint32_t>(r.endTime);
            const uint32_t now = plat::TimeMs();
            uint32_t replayNow = 0;
            const bool playback = ReplayClock(&replayNow);
            if (expiry > now || playback) {
                // Live play subtracts whole seconds, playback divides the difference. With an end
                // at 12100 and a clock at 10900, live play gives 12 - 10 = 2, playback gives 1.
                if (expiry == 999999 || expiry == 0)
                    status.tick = 999;
                else if (!playback)
                    status.tick = static_cast<int32_t>(expiry / 1000 - now / 1000);
                else
                    status.tick = static_cast<int32_t>((expiry - replayNow) / 1000);
            }
            break;
        }
    }
    if (f == m_changeFrame) {
        // A new value of exactly 0.0001 means that the running value is kept.
        const auto change = [](float value, float& live) {
            if (value != 0.0001f)
                live = value;
        };
        change(m_changeWidthSpeed, m_widthSpeed);
        change(m_changeHeightSpeed, m_heightSpeed);
        change(m_changeSpeed, m_speed);
        change(m_changeWidthAccel, m_widthAccel);
        change(m_changeHeightAccel, m_heightAccel);
        change(m_changeSpeedAccel, m_speedAccel);
    }
    const vector3d origin = ScreenOrigin();
    // With flag 0x4 the anchor offset is itself the screen position, and the sprite does not move
    // with the master.
    if (m_flags & 0x4) {
        m_pos.x = m_anchorOffset.x;
        m_pos.y = m_anchorOffset.y;
    } else {
        m_pos.x = origin.x + m_anchorOffset.x;
        m_pos.y = origin.y + m_anchorOffset.y;
    }
    m_rollSpeed += m_rollAccel;
    m_speed += m_speedAccel;
    m_widthSpeed += m_widthAccel;
    m_heightSpeed += m_heightAccel;
    // Placed after the accelerations are added, so that this tick's increase is cancelled too and
    // the size stands still from frame m_period on.
    if ((m_flags & 0x2) && f >= m_period) {
        m_widthSpeed = m_heightSpeed = m_widthAccel = m_heightAccel = 0;
    }
    // Flag 0x80 makes alpha swing between its limits. The direction is reversed before StepAlpha
    // is called.
    if (m_flags & 0x80) {
        if ((m_alphaSpeed < 0 && m_alpha <= m_minAlpha) || (m_alphaSpeed >= 0 && m_alpha >= m_maxAlpha))
            m_alphaSpeed *= -1;
    }
    m_width += m_widthSpeed;
    m_angleRoll += m_rollSpeed;
    m_height += m_heightSpeed;
    const int yaw = PrimInt(m_angleYaw);
    // Screen y grows downward, so yaw 0 moves the sprite up and yaw 90 moves it to the right.
    m_offset.x += GetSin(yaw) * m_speed;
    m_offset.y -= GetCos(yaw) * m_speed;
    m_red += m_redSpeed;
    m_green += m_greenSpeed;
    m_blue += m_blueSpeed;
    m_pos.x += m_offset.x;
    m_pos.y += m_offset.y;
    // Red wraps round to the other end of its range, while green and blue stop at theirs.
    if (m_red > 255)
        m_red = 0;
    else if (m_red < 0)
        m_red = 255;
    m_green = m_green < 0 ? 0 : m_green > 255 ? 255 : m_green;
    m_blue = m_blue < 0 ? 0 : m_blue > 255 ? 255 : m_blue;
    // Random wandering: the heading changes by -8 to 7 degrees and a new period of 10 to 19 is
    // drawn. The test is for multiples of the period, so a period of 12 drawn at frame 20 fires
    // next at frame 24. A period of 0 is read as 1 to avoid dividing by zero.
    if ((m_flags & 0x8) && f % (m_period == 0 ? 1 : m_period) == 0) {
        const int turn = plat::Random() % 16 - 8;
        m_angleYaw += static_cast<float>(turn);
        m_period = 10 + plat::Random() % 10;
    }
    StepAlpha();
    return StepTextureFrame();
}

// Speeds take their accelerations first, then angle, radius and size take the speeds. The position
// is derived afresh from the anchor: yaw 0 lies straight above it, and yaw 90 with radius 50 lies
// 50 to the right.
bool CEffectPrim::StepScreenOrbit() {
    m_spinSpeed += m_spinAccel;
    m_radiusSpeed += m_radiusAccel;
    m_widthSpeed += m_widthAccel;
    m_heightSpeed += m_heightAccel;
    m_rollSpeed += m_rollAccel;
    const vector3d origin = ScreenOrigin();
    m_anchor.x = origin.x + m_anchorOffset.x;
    m_anchor.y = origin.y + m_anchorOffset.y;
    m_angleYaw += m_spinSpeed;
    m_radius += m_radiusSpeed;
    m_width += m_widthSpeed;
    m_angleRoll += m_rollSpeed;
    m_height += m_heightSpeed;
    const int yaw = PrimInt(m_angleYaw);
    m_pos.x = m_anchor.x + GetSin(yaw) * m_radius;
    m_pos.y = m_anchor.y - GetCos(yaw) * m_radius;
    StepAlpha();
    return StepTextureFrame();
}

// Here m_height is the wedge's length and m_widthSpeed opens its arc. Length bounces at 0: a
// length of -1 with speed -3 becomes 0 with speed 3. Flag 0x1 clears the speed and acceleration
// first, so the wedge rests at 0 until a change frame gives it a new speed.
bool CEffectPrim::StepScreenWedge() {
    const vector3d origin = ScreenOrigin();
    m_pos.x = origin.x + m_anchorOffset.x;
    m_pos.y = origin.y + m_anchorOffset.y;
    if ((m_flags & 0x1) && m_height <= 0)
        m_heightSpeed = m_heightAccel = 0;
    if (m_frame == m_changeFrame) {
        m_heightSpeed = m_changeHeightSpeed;
        m_spinSpeed = m_changeSpeed;
        m_spinAccel = m_changeSpeedAccel;
    }
    if (m_height < 0) {
        m_heightSpeed = -m_heightSpeed;
        m_height = 0;
    }
    m_spinSpeed += m_spinAccel;
    m_angleYaw += m_spinSpeed;
    m_heightSpeed += m_heightAccel;
    m_height += m_heightSpeed;
    m_arcAngle += m_widthSpeed;
    StepAlpha();
    return true;
}

// The band is as wide as the radius, which makes a full disc, until m_maxSize caps it. With a cap
// of 20, radius 15 is still a disc and radius 50 leaves a hole of radius 30. Flag 0x1 lifts the
// cap.
bool CEffectPrim::StepScreenRing() {
    const vector3d origin = ScreenOrigin();
    m_pos.x = origin.x + m_anchorOffset.x;
    m_pos.y = origin.y + m_anchorOffset.y;
    m_radiusSpeed += m_radiusAccel;
    m_radius += m_radiusSpeed;
    m_size = m_radius;
    if (!(m_flags & 0x1) && m_size > m_maxSize)
        m_size = m_maxSize;
    StepAlpha();
    return true;
}

void CEffectPrim::RenderScreenQuad(const CMatrix&) {
    const bool status = m_ring[0].active == kStatusState;
    if (status)
        m_curMotion = 0;
    const int roll = PrimInt(m_angleRoll);
    const float s = GetSin(roll), c = GetCos(roll);
    const float w = m_width;
    float top = -m_height, bottom = m_height;
    // Flag 0x1 stands the quad on its position, so that it grows upward and rolls about its bottom
    // edge. Otherwise the position is the centre; both forms are 2 * m_height tall.
    if (m_flags & 0x1) {
        top = -2 * m_height;
        bottom = 0;
    }
    struct Corner {
        float x, y, u, v;
    };
    const Corner bl{-w, bottom, 0, 1}, tl{-w, top, 0, 0}, br{w, bottom, 1, 1}, tr{w, top, 1, 0};
    const Corner tris[2][3] = {{bl, tl, br}, {br, tl, tr}};
    CTexture* texture = TextureAt(m_curMotion);
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 3; ++k) {
            TLVertex& v = m_tris[static_cast<size_t>(t)].verts[k];
            const Corner& p = tris[t][k];
            // The corner is rolled about the position first. The half-pixel shift is the usual way
            // to line texels up with pixels for vertices given in screen space.
            v.x = m_pos.x + p.x * c - p.y * s - 0.5f;
            v.y = m_pos.y + p.x * s + p.y * c - 0.5f;
            v.u = p.u;
            v.v = p.v;
            v.diffuse = m_argb;
        }
        SubmitScreenTriangle(t, texture);
    }
    if (!status || !g_cooltimerMgr)
        return;
    for (const PlayerStatusRecord& r : CGameMode::s_statusRecords) {
        if (r.type != m_ring[0].startAngle || !IsRunning(r))
            continue;
        // A status without a timer is skipped. The timer is moved to the sprite's position before
        // its wipe is built, so the wipe follows the sprite.
        if (CCooltimer* timer = g_cooltimerMgr->FindTimer(static_cast<uint32_t>(r.type))) {
            timer->m_x = PrimInt(m_pos.x);
            timer->m_y = PrimInt(m_pos.y);
            g_cooltimerMgr->BuildWipe(0, 0, 16, 16, timer, 0, 0, 0);
        }
    }
    // While the player is blind the status wipes are dropped, not drawn.
    if (g_playerBlindShown == 1)
        g_cooltimerMgr->DiscardStatusWipes();
    else
        g_cooltimerMgr->FlushStatusWipes();
}

// Two triangles share the upright edge from b to t. The bottom corner keeps opaque white whatever
// m_argb holds, so the colour blends from white towards the other three corners.
void CEffectPrim::RenderScreenKite(const CMatrix&) {
    const int roll = PrimInt(m_angleRoll);
    const float s = GetSin(roll), c = GetCos(roll);
    const float hw = m_width / 2, hh = m_height / 2;
    struct Point {
        float x, y, u, v;
        uint32_t colour;
    };
    const Point l{-hw, hh / 1.2f - hh, 0, 0.5f, m_argb}, r{hw, hh - hh / 1.2f, 1, 0.5f, m_argb};
    const Point b{0, hh, 0.5f, 1, 0xFFFFFFFFu}, t{0, -hh, 0.5f, 0, m_argb};
    const Point tris[2][3] = {{l, b, t}, {r, b, t}};
    CTexture* texture = TextureAt(m_curMotion);
    for (int n = 0; n < 2; ++n) {
        for (int k = 0; k < 3; ++k) {
            TLVertex& v = m_tris[static_cast<size_t>(n)].verts[k];
            const Point& p = tris[n][k];
            v.x = p.x * c - p.y * s + m_pos.x;
            v.y = p.y * c + p.x * s + m_pos.y;
            v.u = p.u;
            v.v = p.v;
            v.diffuse = p.colour;
        }
        SubmitScreenTriangle(n, texture);
    }
}

// The arc angle counts to either side of the yaw: yaw 90 with arc 15 spans 75 to 105 degrees,
// pointing up. The rim angles are wrapped because yaw - arc can be negative.
void CEffectPrim::RenderScreenWedge(const CMatrix&) {
    const int yaw = PrimInt(m_angleYaw), arc = PrimInt(m_arcAngle);
    const float r = m_height;
    const auto rim = [&](int a, float u, TLVertex& v) {
        v.x = m_pos.x + r * GetCos(WrapDegrees(a));
        v.y = m_pos.y - r * GetSin(WrapDegrees(a));
        v.u = u;
        v.v = 1;
        v.diffuse = m_argb;
    };
    TriangleRecord& t = m_tris[0];
    t.verts[0].x = m_pos.x;
    t.verts[0].y = m_pos.y;
    t.verts[0].u = 0.5f;
    t.verts[0].v = 0;
    t.verts[0].diffuse = m_argb;
    rim(yaw - arc, 1, t.verts[1]);
    rim(yaw + arc, 0, t.verts[2]);
    SubmitScreenTriangle(0, TextureAt(0));
}

void CEffectPrim::RenderScreenRing(const CMatrix&) {
    const float step = m_arcAngle;
    // A step of 0 or less would never end; a ring finer than the records allow ends at the last.
    if (!(step > 0) || step > 360)
        return;
    const float inner = m_radius - m_size, outer = m_radius;
    const auto point = [&](float a, float r, float u, float v, TLVertex& out) {
        const int d = WrapDegrees(PrimInt(a));
        out.x = m_pos.x + r * GetCos(d);
        out.y = m_pos.y - r * GetSin(d);
        out.u = u;
        out.v = v;
        out.diffuse = m_argb;
    };
    CTexture* texture = TextureAt(0);
    float u = 0;
    int index = 0;
    // Each segment takes two records, hence the test for index + 2. A step of 30 gives twelve
    // segments and 24 triangles; a step of 50 gives seven and ends at 350 degrees.
    for (float a = 0; a <= 360 - step && index + 2 <= kTriangleMax; a += step) {
        TriangleRecord& t1 = m_tris[static_cast<size_t>(index)];
        point(a, inner, u, 1, t1.verts[0]);
        point(a + step, outer, u + 0.25f, 0, t1.verts[1]);
        point(a, outer, u, 0, t1.verts[2]);
        SubmitScreenTriangle(index++, texture);
        TriangleRecord& t2 = m_tris[static_cast<size_t>(index)];
        point(a, inner, u, 1, t2.verts[0]);
        point(a + step, inner, u + 0.25f, 1, t2.verts[1]);
        point(a + step, outer, u + 0.25f, 0, t2.verts[2]);
        SubmitScreenTriangle(index++, texture);
        // A segment covers a quarter of the texture, so the image repeats every four segments.
        u += 0.25f;
        if (u >= 1.0f)
            u = 0;
    }
}
