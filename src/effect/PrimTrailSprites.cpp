// Act-sprite primitives: an animated sprite at a moving point, repeated along a trail of earlier
// points that fades and shrinks. Kind 5 (the spark, dust and orb of many effects) and kind 21 fly
// along their direction, 6 is thrown and bounces, 7 circles, 8 spirals, 51 and 46 stand, 84
// circles with a bob, 85 rises, 40 falls and 124 drifts up. They share one drawing, and the clip
// routine here also draws the copies and glows of the later sprite kinds.
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "app/SoundMgr.h"
#include "effect/PrimAngles.h"
#include "platform/time/Random.h"
#include "res/ActRes.h"
#include "res/SprRes.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Moves one animated sprite per primitive and draws it with copies at earlier points. Each Step
// method derives m_pos either from an anchor plus a running offset or from the point kept in slot
// 0 of m_ring. Alpha, trail and act frame are stepped after the move; StepRisingSprite is the
// exception, setting alpha and motion itself and then stepping just the trail. RenderTrailSprites
// later feeds the trail records to DrawSpriteClips, which turns the current act motion into screen
// quads. World y grows downward here, so rising means subtracting from y.
uint32_t Argb(int a, int r, int g, int b) {
    const auto byte = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

/// The rotation about Y by the yaw after the one about X by the pitch (whole degrees), or the
/// other way round with `yawFirst`.
CMatrix TurnMatrix(float yaw, float pitch, bool yawFirst) {
    CMatrix y, x, m;
    y.MakeYRotation(DegToRad(PrimInt(yaw)));
    x.MakeXRotation(DegToRad(PrimInt(pitch)));
    if (yawFirst)
        m.Multiply(y, x);
    else
        m.Multiply(x, y);
    return m;
}

/// The sway of kinds 40 and 124: an angle that swings between random targets.
void Sway(float& angle, float& target) {
    // The angle falls by 2 a call and climbs by 3. From 100 with target 99 it drops to 98, which
    // passes the target, so the next target is 359 minus 0..99, that is 260..359, and the angle
    // climbs. From 258 with target 260 it reaches 261 and gets a target of 0..257. The
    // whole-degree value from before the step is the modulus, hence the guard against 0.
    const int whole = PrimInt(angle);
    if (target <= angle) {
        angle = std::max(0.0f, angle - 2);
        if (angle <= target)
            target = whole > 0 ? static_cast<float>(359 - plat::Random() % whole) : 359.0f;
    } else {
        angle = std::min(359.0f, angle + 3);
        if (angle > target)
            target = whole > 0 ? static_cast<float>(plat::Random() % whole) : 0.0f;
    }
}

using prim_angles::SinOf;

} // namespace

vector3d CEffectPrim::DirectionVelocity(float speed) const {
    // This is the point (0, 0, speed) put through m_dirMatrix: its third row scaled, plus its
    // translation. Orbiting sprites pass a radius instead of a speed and get a point on their
    // circle.
    return vector3d{m_dirMatrix.m20, m_dirMatrix.m21, m_dirMatrix.m22} * speed +
           vector3d{m_dirMatrix.t0, m_dirMatrix.t1, m_dirMatrix.t2};
}

// Reads at most one key a call and moves the cursor past it. The frame must equal the key's frame
// exactly, so keys have to be in ascending order: a key whose frame has gone by holds the cursor
// until m_frame equals it again. On false, both outputs are left untouched.
bool CEffectPrim::TakeKey(float* first, float* second) {
    const auto count = static_cast<int64_t>(m_keyFrames.size());
    // After the last key the cursor equals the count, and the next call starts the table again. An
    // empty table leaves it at 0, which the test below rejects.
    if (m_keyIndex < 0 || m_keyIndex >= count)
        m_keyIndex = 0;
    const auto i = static_cast<size_t>(m_keyIndex);
    // A key table shorter than its flag claims reads nothing.
    if (m_keyIndex >= count || i >= m_keyValues.size() || i >= m_keyValues2.size() ||
        static_cast<float>(m_frame) != m_keyFrames[i])
        return false;
    *first = m_keyValues[i];
    *second = m_keyValues2[i];
    ++m_keyIndex;
    return true;
}

namespace {

/// Steps 2 to 7 of the flying sprites (kinds 5, 21 and 167): scheduled changes, movement and the
/// random turns. The position is the caller's.
void MoveSprite(CEffectPrim& p) {
    const int f = p.m_frame;
    if (f == p.m_changeFrame) {
        // The new velocity and acceleration matter under flag 0x400; otherwise a moving sprite's
        // velocity is rebuilt from its direction and speed below.
        p.m_velocity = p.m_changeVelocity;
        p.m_accel = p.m_changeAccel;
    }
    // Both speeds build up even while the sprite waits for m_moveStartFrame, so a delayed sprite
    // sets off with the speed gathered during the wait.
    p.m_speed += p.m_speedAccel;
    p.m_sizeSpeed += p.m_sizeAccel;
    bool moved = false;
    if (p.m_flags & 0x400) {
        p.m_velocity = p.m_velocity + p.m_accel;
        moved = true;
    } else if ((p.m_flags & 0x1) || f > p.m_moveStartFrame) {
        p.m_velocity = p.DirectionVelocity(p.m_speed);
        moved = true;
    }
    if (moved) {
        p.m_offset = p.m_offset + p.m_velocity;
        p.m_angleRoll += p.m_rollSpeed;
        p.m_size += p.m_sizeSpeed;
    }
    // A period of 0 would divide by zero: the random changes then wait for a new period.
    const bool due = p.m_period > 0 && f % p.m_period == 0;
    if (p.m_flags & 0x2) {
        if (due) {
            p.m_period = 12 + plat::Random() % 8;
            // A sideways drift of 0.05 to 0.09 a frame with a random sign. It is kept in m_wander
            // and applied on every frame until the next draw.
            p.m_wander.x = static_cast<float>(5 + plat::Random() % 5) / 100.0f;
            if (plat::Random() % 2 == 0)
                p.m_wander.x = -p.m_wander.x;
        }
        p.m_offset.x += p.m_wander.x;
    }
    // The period is tested again instead of reusing `due`, because the wander block may just have
    // replaced it. At frame 24 with period 12 a new period of 13 leaves 24 % 13 = 11, so no turn
    // follows on that frame.
    if ((p.m_flags & 0x4) && p.m_period > 0 && f % p.m_period == 0) {
        p.m_speed = static_cast<float>(15 + plat::Random() % 35) / 100.0f;
        p.m_angleYaw += static_cast<float>(plat::Random() % 80 - 40);
        p.m_anglePitch += static_cast<float>(plat::Random() % 80 - 40);
        p.m_dirMatrix = TurnMatrix(p.m_angleYaw, p.m_anglePitch, true);
        p.m_period = 5 + plat::Random() % 10;
    }
    if ((p.m_flags & 0x8) && p.m_period > 0 && f % p.m_period == 0) {
        // A gentler turn than under flag 0x4: -5 to 4 degrees on each axis instead of -40 to 39,
        // with the speed left alone and the two rotations combined in the other order.
        p.m_angleYaw += static_cast<float>(plat::Random() % 10 - 5);
        p.m_anglePitch += static_cast<float>(plat::Random() % 10 - 5);
        p.m_dirMatrix = TurnMatrix(p.m_angleYaw, p.m_anglePitch, false);
        p.m_period = 5 + plat::Random() % 15;
    }
}

/// Flag 0x20: the sprite turns with the camera.
void FaceCamera(CEffectPrim& p) {
    // This replaces the roll outright, so whatever m_rollSpeed added in MoveSprite is lost under
    // this flag. It therefore has to run after the movement.
    if (p.m_flags & 0x20)
        p.m_angleRoll = p.m_rotation - EffectCameraRotation();
}

/// The three calls every sprite step ends with; the act frame step's result.
bool FinishSpriteStep(CEffectPrim& p) {
    p.StepAlpha();
    p.StepTrail();
    return p.StepActFrame();
}

} // namespace

bool CEffectPrim::StepMovingSprite() {
    // While a master exists the anchor is refreshed every step, so the whole flight path travels
    // with it. Without one the last anchor stays in use.
    if (m_master)
        m_anchor = m_master->m_pos + m_anchorOffset;
    MoveSprite(*this);
    m_pos = m_anchor + m_offset;
    // A homing sprite ends within 3 units of the master's target point on the ground plane, before
    // its alpha, trail and frame are stepped again.
    if ((m_flags & 0x100) && m_master && GetDistanceTo(m_master->m_param.x, m_master->m_param.z) <= 3.0f)
        return false;
    FaceCamera(*this);
    return FinishSpriteStep(*this);
}

bool CEffectPrim::StepFixedSprite() {
    MoveSprite(*this);
    // The anchor is not refreshed from a master here, so the offset from the anchor is added
    // separately instead of being part of it.
    m_pos = m_anchor + m_anchorOffset + m_offset;
    FaceCamera(*this);
    return FinishSpriteStep(*this);
}

bool CEffectPrim::StepBouncingSprite() {
    if (m_master)
        m_anchor = m_master->m_pos + m_anchorOffset;
    // Braking stops the ground speed at 0; a negative value would send the sprite back the way it
    // came. The vertical speed is kept apart in m_speed2, and the y part of the direction is not
    // used.
    m_speed = std::max(0.0f, m_speed + m_speedAccel);
    m_speed2 += m_speed2Accel;
    m_velocity = DirectionVelocity(m_speed);
    m_offset.x += m_velocity.x;
    m_offset.z += m_velocity.z;
    m_offset.y += m_speed2;
    m_pos = m_anchor + m_offset;
    m_size += m_sizeSpeed;
    // Without a world there is no ground to bounce on.
    CWorld* world = EffectWorld();
    // The sprite must be moving down as well as lie below the ground. Without the first condition
    // a sprite still under the surface on the step after a bounce would be turned down again.
    if (m_speed2 > 0 && world && world->m_attr && m_pos.y > EffectGroundHeight(m_pos.x, m_pos.z)) {
        // Each bounce reverses the fall and keeps two thirds of it: 3 becomes -2.
        m_speed2 /= -1.5f;
        if (m_playBounceSound == 1)
            if (CSoundMgr* sound = CSoundMgr::GetInstance()) {
                char name[64];
                std::snprintf(name, sizeof name, "effect\\EF_Coin%d.wav", 1 + plat::Random() % 3);
                const vector3d player = GetPlayerPosition();
                // The sound's place is given relative to the player, on the ground plane.
                sound->PlayWave(name, m_pos.x - player.x, 0, m_pos.z - player.z, 250, 40, 1.0f);
            }
    }
    return FinishSpriteStep(*this);
}

bool CEffectPrim::StepOrbitSprite() {
    if (m_master)
        m_anchor = m_master->m_pos;
    m_radiusSpeed += m_radiusAccel;
    m_spinSpeed += m_spinAccel;
    m_speed2 += m_speed2Accel;
    m_radius += m_radiusSpeed;
    m_angleYaw += m_spinSpeed;
    // The vertical drift gathers in the anchor offset, as m_offset is rebuilt from yaw and radius
    // on every step.
    m_anchorOffset.y += m_speed2;
    m_anchor = m_anchor + m_anchorOffset;
    m_angleRoll += m_rollSpeed;
    // The scheduled change comes after this step's movement, so the new vertical speed first shows
    // on the next step. The radius keys below work the same way.
    if (m_frame == m_changeFrame) {
        m_speed2 = m_changeSpeed;
        m_speed2Accel = m_changeSpeedAccel;
    }
    float first = 0, second = 0;
    if (m_hasRadiusKeys && TakeKey(&first, &second)) {
        m_radiusSpeed = first;
        m_radiusAccel = second;
    }
    m_dirMatrix.MakeYRotation(DegToRad(PrimInt(m_angleYaw)));
    m_offset = DirectionVelocity(m_radius);
    m_pos = m_anchor + m_offset;
    m_size += m_sizeSpeed;
    m_anglePitch += m_pitchSpeed;
    return FinishSpriteStep(*this);
}

bool CEffectPrim::StepSpiralSprite() {
    if (m_master)
        m_anchor = m_master->m_pos + m_anchorOffset;
    m_speed += m_speedAccel;
    m_anglePitch += m_pitchSpeed;
    m_pitchSpeed += m_pitchAccel;
    m_speed2 += m_speed2Accel;
    // m_speed2 works against the forward speed. The result is subtracted from m_offset further
    // down, so a positive difference moves the sprite against its direction.
    m_velocity = DirectionVelocity(m_speed - m_speed2);
    m_matrix2.MakeAxisRotation(m_spinAxis, DegToRad(PrimInt(m_angleRoll)));
    // m_anglePitch serves as a length here: it is the arm from the anchor, laid along the second
    // row of the rotation about m_spinAxis. The arm is computed afresh each step, not accumulated,
    // while m_offset carries the travel.
    m_wander = vector3d{m_matrix2.m10, m_matrix2.m11, m_matrix2.m12} * m_anglePitch +
               vector3d{m_matrix2.t0, m_matrix2.t1, m_matrix2.t2};
    m_size += m_sizeSpeed;
    m_offset = m_offset - m_velocity;
    m_pos = m_wander + m_anchor + m_offset;
    // The act frame result is dropped, so the end of the animation does not end this sprite.
    FinishSpriteStep(*this);
    return true;
}

bool CEffectPrim::StepAttachedSprite() {
    if (m_master)
        m_pos = m_master->m_pos;
    RingSlot& s = m_ring[0];
    if (s.active == 1) {
        ++s.tick;
        // An active slot's own point takes precedence over the master's position unless flag 4 is
        // 1.
        if (s.pointFlag[4] != 1)
            m_pos = {s.extra[6], s.extra[7], s.extra[8]};
    }
    FaceCamera(*this);
    FinishSpriteStep(*this);
    return true;
}

bool CEffectPrim::StepPlacedSprite() {
    const RingSlot& s = m_ring[0];
    // The slot's point is copied to m_offset, so the sprite keeps its last place once the slot is
    // no longer active.
    if (s.active == 1)
        m_offset = {s.extra[6], s.extra[7], s.extra[8]};
    m_pos = m_offset;
    FaceCamera(*this);
    FinishSpriteStep(*this);
    return true;
}

bool CEffectPrim::StepCirclingSprite() {
    RingSlot& s = m_ring[0];
    if (s.active != 1) {
        m_pos = m_offset;
        return true;
    }
    ++s.tick;
    // Fades in by 1 a tick during the first 250 ticks, up to the limit kept in pointHeight[1].
    if (s.tick < 251 && m_alpha < s.pointHeight[1])
        m_alpha += 1;
    const int mode = s.pointFlag[2];
    // The late phase: the circle speeds up and widens in modes below 2 while the sprite fades. A
    // step of 4 degrees is raised every 360 / 4 = 90 ticks, and the resulting 5 every 72, so the
    // gain itself quickens.
    if (s.tick > 2599) {
        // A step of 0 would divide by zero: it never grows then.
        if (mode < 2 && s.pointFlag[0] != 0 && s.tick % (360 / s.pointFlag[0]) == 0)
            ++s.pointFlag[0];
        if (mode < 2)
            s.radius *= 1.002f;
        if (s.tick % 15 == 0)
            m_alpha = std::max(0.0f, m_alpha - (mode == 2 ? 5.0f : 1.0f));
    }
    // The tilt drives just the vertical bob; at 3 degrees a tick one bob takes 120 ticks, whatever
    // the circling speed.
    s.tilt = static_cast<int16_t>(s.tilt + 3);
    if (s.tilt >= 360)
        s.tilt = static_cast<int16_t>(s.tilt - 360);
    s.startAngle = static_cast<int16_t>(s.startAngle + s.pointFlag[0]);
    if (s.startAngle > 359)
        s.startAngle = static_cast<int16_t>(s.startAngle - 360);
    int zAngle = s.startAngle;
    // Doubling the z angle turns the circle into a figure of eight: at 45 degrees x is about 0.71
    // of the radius while z is already at its full value.
    if (mode == 2) {
        zAngle *= 2;
        if (zAngle >= 360)
            zAngle -= 360;
    }
    const vector3d point{s.extra[0] + GetCos(WrapDegrees(s.startAngle)) * s.radius,
                         s.extra[1] + GetSin(WrapDegrees(s.tilt)) * s.height,
                         s.extra[2] + GetSin(WrapDegrees(zAngle)) * s.radius};
    s.extra[6] = point.x;
    s.extra[7] = point.y;
    s.extra[8] = point.z;
    m_offset = point;
    // Mode 0 picks the action from the place on the circle as the camera sees it: one for each
    // half turn.
    const int facing = WrapDegrees(PrimInt(EffectCameraRotation()) + s.startAngle);
    if (mode == 0) {
        m_curAction = facing >= 180 ? 6 : 0;
    } else if (plat::Random() % 999 == 1) {
        m_curAction = 1;
        if (plat::Random() % 1001 == 0)
            m_curAction = 0;
    }
    m_pos = m_offset;
    FinishSpriteStep(*this);
    return true;
}

bool CEffectPrim::StepRisingSprite() {
    RingSlot& s = m_ring[0];
    if (s.active != 1) {
        m_pos = m_offset;
        return true;
    }
    // The flags are read as signed bytes, so a stored 255 counts as -1. Negative variants fade in
    // like variant 0, but their motion does not advance.
    const int v = static_cast<int8_t>(s.pointFlag[0]);
    const int w = static_cast<int8_t>(s.pointFlag[1]);
    ++s.tick;
    s.extra[1] -= 0.1f;
    s.extra[6] = s.extra[0];
    s.extra[7] = s.extra[1];
    s.extra[8] = s.extra[2];
    m_offset = {s.extra[0], s.extra[1], s.extra[2]};
    const int c = s.tick;
    // The limits are tested before the step is added, so alpha can pass one slightly: 199 becomes
    // 204 in variant 1. Variant 10 alone is clamped, and variant 11 is held at 0 through tick 49.
    if (c < 50) {
        if (w != 0) {
            if (m_alpha < static_cast<float>(40 - w))
                m_alpha += 1;
        } else if (v == 1) {
            if (m_alpha < 200)
                m_alpha += 5;
        } else if (v == 10) {
            if (m_alpha < 255)
                m_alpha = std::min(255.0f, m_alpha + 10);
        } else if (v == 11) {
            m_alpha = 0;
        } else if (v < 2) {
            if (m_alpha < 245)
                m_alpha += 5;
        } else if (c <= 29 && m_alpha < 150) {
            m_alpha += 5;
        }
    }
    // The motion is advanced by hand, as StepActFrame is not called for this kind. It stops at
    // motion 29, or at 15 for variants 10 and 11; the first advance falls on tick 33 or 32.
    if (c > 30 && v >= 0) {
        const bool slow = v == 10 || v == 11;
        if (c % (slow ? 4 : 3) == 0 && m_curMotion < (slow ? 15 : 29))
            ++m_curMotion;
    }
    // Variants with a branch of their own fade from their own tick; the others start at tick 76,
    // and a nonzero second flag halves their rate.
    float fade = 0;
    if (v == 0)
        fade = c >= 101 ? 4.0f : 0.0f;
    else if (v == 2)
        fade = c > 30 ? 3.0f : 0.0f;
    else if (v == 3)
        fade = c > 60 ? 3.0f : 0.0f;
    else if (v == 4)
        fade = c > 70 ? 3.0f : 0.0f;
    else if (v == 10)
        fade = c > 100 ? 6.0f : 0.0f;
    else if (c > 75)
        fade = w != 0 ? 3.0f : 6.0f;
    m_alpha = std::max(0.0f, m_alpha - fade);
    m_pos = m_offset;
    StepTrail();
    return true;
}

namespace {

/// Kinds 40 (falling, respawning above the master) and 124 (rising and fading).
void SwaySprite(CEffectPrim& p, bool rising) {
    RingSlot& s = p.m_ring[0];
    if (s.active != 1) {
        p.m_pos = p.m_offset;
        return;
    }
    // Each axis has its own pair of angle and target: entries 0 and 1 for x, 2 and 3 for z. The
    // two swings therefore drift out of step.
    Sway(s.pointHeight[0], s.pointHeight[1]);
    Sway(s.pointHeight[2], s.pointHeight[3]);
    float fx = 0.24f, fz = 0.3f;
    if (rising) {
        s.extra[7] -= s.height;
        fx = fz = 0.15f;
        p.m_alpha = p.m_alpha < 3 ? 0.0f : p.m_alpha - 3;
    } else {
        s.extra[7] += s.height;
        if (s.pointFlag[0] != 0)
            fx = 0.12f, fz = 0.15f;
    }
    s.extra[6] += SinOf(s.pointHeight[0]) * fx;
    s.extra[8] += SinOf(s.pointHeight[2]) * fz;
    // Once below the master's height the sprite starts again 200 above it, at a random place from
    // -150 to 149 on each ground axis. Without a master it goes on falling.
    if (!rising && p.m_master && s.extra[7] > p.m_master->m_pos.y) {
        const vector3d m = p.m_master->m_pos;
        s.extra[6] = m.x + static_cast<float>(plat::Random() % 300 - 150);
        s.extra[7] = m.y - 200;
        s.extra[8] = m.z + static_cast<float>(plat::Random() % 300 - 150);
    }
    p.m_offset = {s.extra[6], s.extra[7], s.extra[8]};
    p.m_pos = p.m_offset;
    FaceCamera(p);
    FinishSpriteStep(p);
}

} // namespace

bool CEffectPrim::StepFallingSprite() {
    SwaySprite(*this, false);
    return true;
}

bool CEffectPrim::StepDriftingSprite() {
    SwaySprite(*this, true);
    return true;
}

void CEffectPrim::DrawSpriteClips(const CMatrix& view, const vector3d& at, float size,
                                  const SpriteClipStyle& style) {
    const CActRes* act = GetAct();
    const CSprRes* spr = GetSpr();
    // Without its act or its sprite a primitive has nothing to draw.
    if (!g_renderer || !act || !spr)
        return;
    float sx = 0, sy = 0, rhw = 0;
    g_renderer->ProjectPoint(at, view, &sx, &sy, &rhw);
    // View-space depth of the anchor point, kept apart from the projection because the quad depths
    // below are built from it.
    const float depth = view.m02 * at.x + view.m12 * at.y + view.m22 * at.z + view.t2;
    const float ratio = g_renderer->GetPixelRatio(rhw);
    const float width = static_cast<float>(g_renderer->GetWidth());
    const float height = static_cast<float>(g_renderer->GetHeight());
    const CMotion& motion = act->GetMotion(m_curAction, m_curMotion);
    for (const CSprClip& clip : motion.m_sprClips) {
        if (clip.sprIndex == -1)
            continue;
        // A clip naming an image its table does not hold draws nothing.
        const CSprImage* image = spr->GetImage(clip.clipType, clip.sprIndex);
        if (!image)
            continue;
        // Clip offsets and image sizes are in image pixels; these factors turn them into screen
        // pixels at the sprite's distance.
        const float kx = size * clip.zoomx * ratio, ky = size * clip.zoomy * ratio;
        const float cx = static_cast<float>(clip.x), cy = static_cast<float>(clip.y);
        CSprQuad edges;
        edges.top = sy + cy * ky;
        edges.bottom = sy + (cy + static_cast<float>(image->FullHeight())) * ky;
        edges.left = sx + cx * kx;
        edges.right = sx + (cx + static_cast<float>(image->FullWidth())) * kx;
        // A mirrored clip has left greater than right from here on, which is why the screen test
        // takes the minimum and maximum of the two.
        if (clip.flags & 1)
            std::swap(edges.left, edges.right);
        if (edges.top >= height || edges.bottom <= 0 || std::min(edges.left, edges.right) >= width ||
            std::max(edges.left, edges.right) <= 0)
            continue;
        // The style chain is walked inside each clip, so all the copies of one clip are submitted
        // before the next clip. The chain is only read and must outlive the call.
        for (const SpriteClipStyle* s = &style; s; s = s->then) {
            CSprQuad q = edges;
            // Depth varies with the height above or below the anchor point when the slope is
            // nonzero; with slope 0 both ends get 1 / depth plus the bias. It is taken before the
            // shift and growth, which therefore do not alter it.
            q.bottomDepth = 1.0f / ((q.bottom - sy) * s->slope + depth) + s->depthBias;
            q.topDepth = 1.0f / ((q.top - sy) * s->slope + depth) + s->depthBias;
            const float g = s->grow;
            q.top += s->offsetY - g;
            q.bottom += s->offsetY + g;
            // The growth follows the mirroring. With left 110, right 90 and a growth of 2 the
            // edges become 112 and 88; a fixed sign would shrink the mirrored clip.
            const float outward = q.left <= q.right ? g : -g;
            q.left += s->offsetX - outward;
            q.right += s->offsetX + outward;
            if (s->clipColour) {
                uint8_t r = clip.r, gr = clip.g, b = clip.b;
                if (s->masterTint)
                    GetOverrideColor(&r, &gr, &b);
                // A value of -1 means that the style does not fix this channel: alpha then comes
                // from the clip, scaled, and a colour from the clip or the master's tint.
                const int a = s->alpha != -1 ? s->alpha : PrimInt(static_cast<float>(clip.a) * s->alphaScale);
                q.colour = Argb(a, s->red != -1 ? s->red : r, s->green != -1 ? s->green : gr,
                                s->blue != -1 ? s->blue : b);
            } else {
                q.colour = s->colour;
            }
            q.angle = static_cast<float>(clip.angle) + m_angleRoll;
            q.image = image;
            AddSpriteQuad(q, spr->m_pal, s->renderFlags, 0, 0);
        }
    }
}

void CEffectPrim::RenderTrailSprites(const CMatrix& view) {
    SpriteClipStyle style;
    style.renderFlags = m_renderFlags;
    style.clipColour = (m_flags & 0x200) != 0;
    for (int i = 0; i < TrailCount(); ++i) {
        // A record supplies position, size and colour, while action, motion and roll are the
        // primitive's current ones, so all copies show the same picture. Under flag 0x200 the
        // clips' own colours are used and the record's colour has no effect.
        const TrailRecord& r = TrailAt(i);
        style.colour = r.argb;
        DrawSpriteClips(view, r.pos, r.size, style);
    }
}
