// Projectiles: fire and ice bolts falling one after the other onto the effect's place, with
// trailing sparks and a ring where one lands, and fire balls flying from the effect to its point.
#include "effect/skill/SkillFx.h"

#include "effect/EffectPrim.h"
#include "effect/OwnerEffects.h"
#include "effect/VelEffect.h"
#include "platform/text/Codepage.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace skill_fx {

namespace {

using skill_fx::Fl;

/// The ground angle from one point to another in degrees, 0 to below 360.
float GroundAngle(float x1, float z1, float x2, float z2) {
    // Angle 0 points along negative z and 90 along positive x: from (0, 0) to (1, 0) the result is
    // 90.
    float a = std::atan2(x2 - x1, -(z2 - z1)) * 180.0f / 3.141592f;
    if (a < 0)
        a += 360;
    // This is needed even after the step above: a tiny negative angle plus 360 can round to
    // exactly 360, which has to become 0.
    if (a >= 360)
        a -= 360;
    return a;
}

// The effect's own fields link the steps: a bolt leaves its angles in m_angle and m_angle2 for the
// sparks, m_param gives the place where sparks start, and a non-zero m_counter asks for a ring.
bool ArrowVolley(CVelEffect& e, bool fire) {
    Follow(e);
    const int f = e.m_frame;
    if (f == 12) {
        char wave[48];
        std::snprintf(wave, sizeof wave, fire ? "effect\\EF_FireArrow%d.wav" : "effect\\EF_IceArrow%d.wav",
                      1 + Rand() % 3);
        Wave(e, wave);
        // From here on the level counts ticks of the volley, ten for each bolt.
        e.m_level = e.m_level < 0 ? 0 : e.m_level * 10;
    }
    const int k = f - 12;
    // The level was scaled just above in the same call, so the first bolt can fall on frame 12
    // itself. Level 3 becomes 30 and gives bolts at k = 0, 10 and 20, on frames 12, 22 and 32;
    // level 0 gives none.
    if (k >= 0 && k % 10 == 0 && k < e.m_level)
        if (CEffectPrim* p = Launch(e, 16)) {
            p->m_duration = 70;
            p->m_flags = 0x14;
            p->m_anchorOffset.z = Fl(15 + Rand() % 10);
            p->m_anchorOffset.x = Fl(25 + Rand() % 10);
            p->m_anchorOffset.y = -60;
            const int u = Rand() % 4;
            const int v = Rand() % 4;
            const vector3d& o = p->m_anchorOffset;
            // The bolt aims at a random point with x and z from -2 to 1 instead of the exact
            // centre, so the hits scatter a little.
            p->m_angleYaw = -GroundAngle(o.x, o.z, Fl(v - 2), Fl(u - 2));
            // The ground helper is reused for the steepness by passing height and ground distance
            // as coordinates. For an offset of (30, -60, 20) the distance is about 36 and the
            // pitch about 59 degrees.
            p->m_anglePitch = GroundAngle(-std::fabs(o.y), std::sqrt(o.x * o.x + o.z * o.z), 0, 0);
            // The sparks below read these, so they spread round the direction of the latest bolt.
            e.m_angle = p->m_angleYaw;
            e.m_angle2 = p->m_anglePitch;
            p->m_dirMatrix = PitchYaw(Whole(p->m_anglePitch), Whole(p->m_angleYaw));
            p->m_speed = -2.75f;
            p->m_fadeOutFrame = p->m_duration - 20;
            p->m_ring[0].active = 0;
            if (fire) {
                p->m_width = 14;
                p->m_height = 3.5f;
                p->m_frameDelay = 1;
                Textures(*p, {"effect\\불화살1.tga", "effect\\불화살2.tga", "effect\\불화살3.tga",
                              "effect\\불화살4.tga", "effect\\불화살5.tga", "effect\\불화살6.tga"});
            } else {
                p->m_width = 11.5f;
                p->m_height = 3.8f;
                Textures(*p, {"effect\\icearrow.tga"});
            }
        }
    if (fire && f > 0 && f % 4 == 0)
        if (CEffectPrim* p = Launch(e, 5)) {
            p->m_duration = 6 + Rand() % 24;
            // The yaw strays from -20 to +19 degrees and the pitch from -10 to +9.
            const int yaw = Whole(e.m_angle) - 20 + Rand() % 40;
            const int pitch = Whole(e.m_angle2) - 10 + Rand() % 20;
            p->m_angleYaw = Fl(yaw);
            p->m_anglePitch = Fl(pitch);
            p->m_dirMatrix = PitchYaw(pitch, yaw);
            p->m_anchorOffset = e.m_param;
            p->m_speed = Fl(60 + Rand() % 90) / 100;
            p->m_speedAccel = p->m_speed / Fl(p->m_duration) / -1.5f;
            p->m_size = Fl(20 + Rand() % 30) / 100;
            // The size shrinks to nothing exactly at the end of the spark's life.
            p->m_sizeSpeed = -(p->m_size / Fl(p->m_duration));
            p->m_fadeOutFrame = 0;
            Sprite(*p, "이팩트\\particle4");
        }
    // The count is cleared before the launch, so a ring that cannot be launched is dropped and not
    // tried again.
    if (e.m_counter) {
        // Bolts landing on one tick make one ring.
        e.m_counter = 0;
        if (CEffectPrim* p = Launch(e, 12)) {
            p->m_duration = 30;
            p->m_anglePitch = 90;
            p->m_radiusSpeed = 1.2f;
            // The extra 40 ticks in the divisor weaken the brake to about -0.034. Over the 30
            // ticks it takes about 1.03 from 1.2, so the ring slows but does not shrink.
            p->m_radiusAccel = p->m_radiusSpeed / Fl(p->m_duration + 40) * -2;
            p->m_maxSize = 10;
            p->m_alpha = 0;
            p->m_alphaSpeed = p->m_maxAlpha / 10;
            p->m_fadeOutFrame = p->m_duration - 10;
            p->InitParticles();
            Textures(*p, {fire ? "effect\\ring_yellow.tga" : "effect\\ring_blue.tga"});
        }
    }
    return true;
}

/// A fire ball flying from the effect to its point, turned by the volley's angle step.
CEffectPrim* FireBall(CVelEffect& e, int step, float size) {
    CEffectPrim* p = Launch(e, 5);
    if (!p)
        return nullptr;
    p->m_duration = 20;
    p->m_flags |= 0x120;
    p->m_anchorOffset = {0, -15, 0};
    // This has to come before m_rotation is read below, since the angle step is added to the aimed
    // direction.
    p->SetDirectionToward(e.m_param.x, e.m_param.z);
    // Both this sum and the mirrored angle are wrapped. A rotation of 358 with step 5 becomes 3,
    // which gives a yaw of -3 and a stored rotation of 177.
    float rotation = p->m_rotation + Fl(step);
    if (rotation >= 360)
        rotation -= 360;
    if (rotation < 0)
        rotation += 360;
    p->m_angleYaw = -rotation;
    rotation = 180 - rotation;
    if (rotation < 0)
        rotation += 360;
    p->m_rotation = rotation;
    // The distance is spread over the 20 ticks of life: 40 units give a speed of -2. A ball turned
    // by a step flies equally far but ends beside the point.
    p->m_speed = -(p->GetDistanceTo(e.m_param.x, e.m_param.z) / Fl(p->m_duration));
    p->m_dirMatrix = Yaw(Whole(p->m_angleYaw));
    p->m_frameDelay = 1;
    p->m_size = size;
    Sprite(*p, "이팩트\\fireball");
    return p;
}

} // namespace

bool ProcessFireArrow(CVelEffect& e, const EffectCall&) { return ArrowVolley(e, true); }

bool ProcessIceArrow(CVelEffect& e, const EffectCall&) { return ArrowVolley(e, false); }

bool ProcessFireBall(CVelEffect& e, const EffectCall&) {
    const int f = e.m_frame;
    if (f != 20 && f != 24 && f != 28 && f != 32)
        return true;
    Wave(e, "effect\\EF_FireBall.wav");
    CEffectPrim* p = FireBall(e, 0, 1.3f);
    // The ball of frame 20 keeps its launch colour. Those of frames 24, 28 and 32 are tinted and
    // fainter, with alpha 180, 130 and 80, like an afterimage.
    if (p && f > 20) {
        p->m_red = 246;
        p->m_green = 199;
        p->m_blue = 76;
        p->m_alpha = f == 24 ? 180 : f == 28 ? 130 : 80;
    }
    return true;
}

// A renderFlags of 0 means that the balls keep the flags they were launched with, so 0 cannot be
// used to clear them.
void FireBallVolley(CVelEffect& e, const BallColour (&colours)[3], uint32_t renderFlags) {
    const int f = e.m_frame;
    if (f == 5)
        PlayListenerWave(e, "effect\\EF_FireBall.wav");
    // The three groups cover frames 0 to 3, 6 to 9 and 12 to 15. They do not overlap, so at most
    // one ball is launched per frame, straight on first, then 5 degrees to either side.
    const struct { int first, step; } volleys[3] = {{0, 0}, {6, -5}, {12, 5}};
    for (int b = 0; b < 3; ++b) {
        const int first = volleys[b].first;
        if (f >= first && f < first + 4)
            if (CEffectPrim* p = FireBall(e, volleys[b].step, 1.0f)) {
                if (renderFlags != 0)
                    p->m_renderFlags = renderFlags;
                p->m_red = colours[b].red;
                p->m_green = colours[b].green;
                p->m_blue = colours[b].blue;
                // Within a group the alpha falls from 200 through 160 and 120 to 80.
                p->m_alpha = Fl((first + 5 - f) * 40);
                // The trail starts in the ball's own colour and fading.
                p->InitParticles();
            }
    }
}

bool ProcessFireBallVolley(CVelEffect& e, const EffectCall&) {
    FireBallVolley(e, {{155, 155, 255}, {155, 255, 155}, {255, 155, 155}}, 0);
    return true;
}

} // namespace skill_fx
