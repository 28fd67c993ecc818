// Ground rings, cylinders and discs, some with orbiting sparkles: warp portals, teleport columns,
// a water pond, a blade thrust and spinning light columns.
#include "effect/skill/SkillFx.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/OwnerEffects.h"
#include "effect/VelEffect.h"

namespace skill_fx {

namespace {

using skill_fx::Fl;

// Turns degrees into radians for the pond's angles, which fall on half degrees.
constexpr float kPi = 3.141592f;

/// Growth that slows to half its start speed over the life.
float Shrinking(float speed, int duration) { return -speed / Fl(duration > 0 ? duration : 1) * 0.5f; }

// The step is `to / steps` whatever `from` is, so `steps` additions span the range exactly when
// `from` is 0, as both callers pass: 128 over 6 steps adds about 21.3 each. `steps` must not be 0.
void AlphaRamp(CEffectPrim& p, float from, float to, float steps) {
    p.m_alpha = from;
    p.m_maxAlpha = to;
    p.m_alphaSpeed = to / steps;
}

/// The blue ground ring of the portals.
void PortalRing(CVelEffect& e) {
    CEffectPrim* p = Launch(e, 12);
    if (!p)
        return;
    p->m_duration = 30;
    p->m_anchorOffset.y = -1;
    p->m_maxSize = 8;
    p->m_anglePitch = 90;
    p->m_radiusSpeed = 1;
    // -1 / 30 * 0.5 is about -0.0167 a tick, so the speed falls from 1 to 0.5 over the 30 ticks.
    p->m_radiusAccel = Shrinking(1, 30);
    p->m_fadeOutFrame = 15;
    // Each launch of kind 12 in these effects calls this after its sizes, angles and speeds are
    // set and before its texture; keep that order when adding one.
    p->InitParticles();
    Textures(*p, {"effect\\ring_blue.tga"});
}

/// A sparkle orbiting the centre at `radius`, drifting up or down.
CEffectPrim* Orbiter(CVelEffect& e, float radius, int duration, int yaw) {
    // The caller gets null when the launch fails and must test for it before setting spin, speed
    // or sprite.
    CEffectPrim* p = Launch(e, 7);
    if (!p)
        return nullptr;
    p->m_radius = radius;
    p->m_duration = duration;
    p->m_angleYaw = Fl(yaw);
    p->m_dirMatrix = Yaw(yaw);
    // Needs the matrix from the line above: the point `radius` along z is turned by the yaw, which
    // puts the start on the circle.
    p->m_anchorOffset = p->m_dirMatrix.Transform({0, 0, radius});
    return p;
}

// Takes fractional degrees: 22.5 becomes about 0.3927 radians.
CMatrix YawByFloat(float degrees) {
    CMatrix m;
    m.MakeYRotation(degrees / 180.0f * kPi);
    return m;
}

} // namespace

bool ProcessEffect36(CVelEffect& e, const EffectCall&) {
    if (e.m_frame == 0) {
        const struct { float radius, spin, height; } columns[2] = {{3.5f, 4, 40}, {4.0f, 5, 50}};
        for (const auto& c : columns) {
            CEffectPrim* p = Launch(e, 13);
            // Leaves only the column loop, so the ground ring below still gets its turn on this
            // tick.
            if (!p)
                break;
            p->m_duration = e.m_duration;
            p->m_maxSize = p->m_topRadius = c.radius;
            p->m_spinSpeed = c.spin;
            p->m_height = c.height;
            p->m_arcAngle = 36;
            AlphaRamp(*p, 0, 128, 6);
            // The last 6 ticks mirror the 6 steps of the alpha ramp above.
            p->m_fadeOutFrame = p->m_duration - 6;
            Textures(*p, {"effect\\ring_blue.tga"});
        }
    }
    // Tick 0 counts too, so the first ring comes with the columns. A ring lasts 30 ticks, so rings
    // started 14 apart overlap.
    if (e.m_frame % 14 == 0)
        PortalRing(e);
    return true;
}

bool ProcessEffect35(CVelEffect& e, const EffectCall&) {
    if (e.m_frame % 14 == 0) {
        Wave(e, "effect\\EF_ReadyPortal.wav");
        PortalRing(e);
    }
    return true;
}

bool ProcessEffect34(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    // Played before the launch, so the sound is heard even if no primitive can be had.
    Wave(e, "effect\\EF_Teleportation.wav");
    CEffectPrim* p = Launch(e, 13);
    if (!p)
        return true;
    p->m_duration = 60;
    p->m_flags = 0x1;
    p->m_maxSize = p->m_topRadius = 4;
    p->m_heightSpeed = 5;
    p->m_heightAccel = 0.25f;
    p->m_spinSpeed = 2;
    p->m_fadeOutFrame = 0;
    Textures(*p, {"effect\\ring_blue.tga"});
    return true;
}

// The cylinder of tick 0 stays for the whole effect; every 25 ticks after that a shorter-lived one
// of 60 ticks joins it and contracts.
bool ProcessEffect140(CVelEffect& e, const EffectCall&) {
    const int f = e.m_frame;
    if (f % 25 != 0)
        return true;
    CEffectPrim* p = Launch(e, 13);
    if (!p)
        return true;
    p->m_spinSpeed = 1.5f;
    p->m_spinAccel = 0.03f;
    p->m_maxSize = 7.5f;
    p->m_height = 7.5f;
    p->m_alpha = 240;
    if (f == 0) {
        p->m_duration = e.m_duration;
        p->m_topRadius = 11;
        // Fades over the last tenth, in whole ticks: a duration of 200 starts fading at 180.
        p->m_fadeOutFrame = p->m_duration - p->m_duration / 10;
    } else {
        p->m_duration = 60;
        p->m_topRadius = 10.5f;
        // Both radii change alike, which keeps the slant. The acceleration uses up the speed after
        // 0.12 / 0.003 = 40 ticks, so the cylinder narrows until then and widens a little before
        // it ends.
        p->m_topRadiusSpeed = p->m_maxSizeSpeed = -0.12f;
        p->m_topRadiusAccel = p->m_maxSizeAccel = 0.003f;
        p->m_fadeOutFrame = 30;
    }
    Textures(*p, {"effect\\ring_yellow.tga"});
    return true;
}

bool ProcessEffect122(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\assasin_sonicblow.wav");
    const int h = FacingAngle(e);
    CEffectPrim* p = Launch(e, 13);
    if (!p)
        return true;
    p->m_duration = 12;
    p->m_angleYaw = Fl(h);
    p->m_anglePitch = -90;
    // Set before the offset below, which is turned by this matrix.
    p->m_dirMatrix = PitchYaw(-90, h);
    p->m_offset = p->m_offset + p->m_dirMatrix.Transform({0, -2, 0});
    // Whole-number division leaves few positions: x is 0 to 2, and y below is -11 to -1.
    const int x = (1 + Rand() % 10) / 4;
    const int y = (1 + Rand() % 20) / 2 - 11;
    p->m_anchorOffset = {Fl(x), Fl(y), 0};
    p->m_speed = 0.4f;
    // The same slowing as `Shrinking(0.4f, 12)`: the speed ends at 0.2.
    p->m_speedAccel = -0.4f / 12 * 0.5f;
    p->m_topRadius = 7;
    p->m_maxSize = 4;
    p->m_height = 3.5f;
    p->m_fadeOutFrame = 6;
    Textures(*p, {"effect\\magic_red.tga"});
    return true;
}

bool ProcessEffect942(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    PlayListenerWave(e, "effect\\wizard_waterball_chulung.wav");
    // The 0 is no duration but marks the place of the kind 14 primitive, launched between the two
    // rings. A failed launch drops those still to come.
    for (int duration : {30, 0, 20}) {
        if (duration == 0) {
            CEffectPrim* p = Launch(e, 14);
            if (!p)
                return true;
            p->m_duration = 30;
            p->m_radiusSpeed = 1.15f;
            p->m_radiusAccel = Shrinking(1.15f, 30);
            p->m_spinSpeed = 3;
            p->m_alpha = 0;
            p->m_alphaSpeed = p->m_maxAlpha / 15;
            p->m_fadeOutFrame = 10;
            Textures(*p, {"effect\\ice.tga"});
            continue;
        }
        CEffectPrim* p = Launch(e, 12);
        if (!p)
            return true;
        p->m_duration = duration;
        p->m_renderFlags |= 0x200;
        p->m_anglePitch = 90;
        p->m_radiusSpeed = 1.75f;
        // Scaled by each ring's own duration, so the 30-tick and the 20-tick ring both end at half
        // speed, 0.875.
        p->m_radiusAccel = Shrinking(1.75f, duration);
        p->m_maxSize = 12;
        p->m_alpha = 0;
        p->m_alphaSpeed = p->m_maxAlpha / 15;
        p->m_fadeOutFrame = 10;
        p->InitParticles();
        Textures(*p, {"effect\\ring_blue.tga"});
    }
    return true;
}

bool ProcessEffect48(CVelEffect& e, const EffectCall&) {
    const int f = e.m_frame;
    // The test of `f` inside the condition limits these eight walls to tick 0. They stand at 22.5,
    // 67.5 and so on to 337.5 degrees.
    for (int k = 0; k < 8 && f == 0; ++k) {
        const float a = 22.5f + 45.0f * Fl(k);
        CEffectPrim* p = Launch(e, 15);
        if (!p)
            return true;
        p->m_flags = 0x2;
        p->m_duration = 130;
        p->m_dirMatrix = YawByFloat(a);
        p->m_anchorOffset = p->m_dirMatrix.Transform({0, 0, 12.2f});
        p->m_anchorOffset.y -= 2;
        // The wall stands along the circle.
        p->m_matrix2 = YawByFloat(a + 90);
        p->m_alpha = 120;
        p->m_width = 5;
        p->m_height = 2.7f;
        Textures(*p, {"effect\\pond_water.bmp"});
    }
    // Each strip lasts 30 ticks and eight more come every 10, so about three sets show at once,
    // just outside the walls (13.8 against 12.2).
    if (f % 10 == 0)
        for (int k = 0; k < 8; ++k) {
            const float a = 22.5f + 45.0f * Fl(k);
            CEffectPrim* p = Launch(e, 15);
            if (!p)
                return true;
            p->m_duration = 30;
            p->m_anchorOffset = YawByFloat(a).Transform({0, 0, 13.8f});
            CMatrix m;
            // Tipped about z first, then turned along the circle; the two rotations can't be
            // swapped without changing the result.
            m.MakeZRotation(DegToRad(90));
            m.RotateY((a + 90) / 180.0f * kPi);
            p->m_matrix2 = m;
            p->m_alpha = 100;
            p->m_fadeOutFrame = 0;
            p->m_width = 5.5f;
            p->m_height = 1;
            Textures(*p, {"effect\\alpha_down.tga"});
        }
    if (f % 20 == 0)
        if (CEffectPrim* p = Launch(e, 12)) {
            p->m_duration = 25;
            p->m_radius = 13;
            p->m_arcAngle = 10;
            p->m_size = 1.25f;
            p->m_anglePitch = 90;
            p->m_radiusSpeed = 0.25f;
            // Takes away the full speed over the 25 ticks, where `Shrinking` would leave half.
            p->m_radiusAccel = -0.25f / 25;
            p->m_alpha = 100;
            p->m_fadeOutFrame = 0;
            p->InitParticles();
            Textures(*p, {"effect\\alpha_center.tga"});
        }
    return true;
}

bool ProcessEffect8(CVelEffect& e, const EffectCall&) {
    const int f = e.m_frame;
    if (f % 20 == 0)
        if (CEffectPrim* p = Launch(e, 12)) {
            // Each ring gets the effect's full duration, whichever tick it starts on.
            p->m_duration = e.m_duration;
            p->m_renderFlags |= 0x200;
            p->m_radius = 2;
            p->m_arcAngle = 22.5f;
            p->m_maxSize = 10;
            p->m_anglePitch = 90;
            p->m_radiusSpeed = 1.25f;
            p->m_radiusAccel = Shrinking(1.25f, p->m_duration);
            p->m_alpha = 200;
            // Fading covers the second half; an odd duration rounds the start up, 25 giving 13.
            p->m_fadeOutFrame = p->m_duration - p->m_duration / 2;
            p->InitParticles();
            Textures(*p, {"EFFECT\\RING_YELLOW.TGA"});
        }
    if (f % 2 != 0)
        return true;
    // Whole-number division makes this 0 or 1, so the radius is 1 or 1.7 and the spin below 3 or
    // 6. The outer sparkles turn faster.
    const int d = (Rand() % 200) / 100;
    const float radius = Fl(d) * 0.7f + 1;
    const int yaw = Rand() % 360;
    CEffectPrim* p = Orbiter(e, radius, 40, yaw);
    if (!p)
        return true;
    p->m_spinSpeed = Fl(d) * 3 + 3;
    // Ranges from 0.60 down to -1.79, so sparkles drift either way, more often with a negative
    // speed.
    p->m_speed2 = Fl(60 - Rand() % 240) / 100;
    // Opposite in sign to the speed, so either drift slows to half over the 40 ticks.
    p->m_speed2Accel = p->m_speed2 / 40 * -0.5f;
    p->m_size = 0.2f;
    p->m_fadeOutFrame = 27;
    Sprite(*p, "이팩트\\particle1");
    return true;
}

bool ProcessEffect61(CVelEffect& e, const EffectCall&) {
    // The effect repeats its first 145 frames for as long as its owner lives.
    if (e.m_frame >= 145)
        e.m_frame = 0;
    const int f = e.m_frame;
    if (f == 0)
        if (CEffectPrim* p = Launch(e, 12)) {
            // Outlasts the 145-tick cycle by 13 ticks, so the next cycle's ring fades in while
            // this one fades out from 148.
            p->m_duration = 158;
            p->m_flags = 0x1;
            p->m_radius = 15;
            p->m_anchorOffset.y = -1;
            p->m_anglePitch = 90;
            AlphaRamp(*p, 0, 128, 10);
            p->m_fadeOutFrame = 148;
            p->InitParticles();
            Textures(*p, {"effect\\alpha_down.tga"});
        }
    // Starts rings at 0, 28, 56, 84 and 112. The limit leaves out 140, which would come only 5
    // ticks before the restart.
    if (f % 28 == 0 && f <= 112)
        if (CEffectPrim* p = Launch(e, 12)) {
            p->m_duration = 80;
            p->m_maxSize = 4;
            p->m_anglePitch = 90;
            p->m_anchorOffset.y = -1;
            p->m_radius = 14;
            // Negative, so the ring closes in: 14 - 0.15 * 80 leaves a radius of 2 at the end.
            p->m_radiusSpeed = -0.15f;
            p->m_alpha = 5;
            p->m_maxAlpha = 200;
            p->m_alphaSpeed = 10;
            p->m_fadeOutFrame = 80 - 80 / 5;
            p->InitParticles();
            Textures(*p, {"effect\\ring_blue.tga"});
        }
    if (f % 10 == 0) {
        // The draw divides to 0 or 1, so the radius is 5 or 5.75.
        const float radius = Fl((Rand() % 200) / 100) * 0.75f + 5;
        const int yaw = Rand() % 360;
        if (CEffectPrim* p = Orbiter(e, radius, 130, yaw)) {
            p->m_radiusSpeed = 0.0005f;
            p->m_spinSpeed = 2;
            p->m_speed2 = -0.2f;
            // Two negatives give a positive value, about 0.001, against the negative speed: over
            // 130 ticks it slows from -0.2 to about -0.067, a third.
            p->m_speed2Accel = -0.2f / 130 / -1.5f;
            p->m_size = 0.7f;
            p->m_fadeOutFrame = 130 - 130 / 3;
            Sprite(*p, "이팩트\\particle1");
        }
    }
    return true;
}

} // namespace skill_fx
