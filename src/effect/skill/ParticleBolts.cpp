// Bursts of small particle sprites that fly, bounce, orbit or spiral, and the soul-strike bolts
// that spiral from the caster to the target.
#include "effect/skill/SkillFx.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

namespace skill_fx {

namespace {

using skill_fx::Fl;

/// A spark thrown from the owner, forward (kind 5) or back and up (kind 6), round the heading.
void ConeSpark(CVelEffect& e, int h, bool back) {
    CEffectPrim* p = Launch(e, back ? 6 : 5);
    if (!p)
        return;
    // Forward sparks spread from 40 degrees left of the heading to 39 right of it; backward ones
    // cover the same width round the opposite direction, heading plus 140 to 219.
    const int yaw = back ? h + Rand() % 80 + 140 : h + Rand() % 80 - 40;
    const int pitch = Rand() % 100 - 50;
    p->m_angleYaw = Fl(yaw);
    p->m_anglePitch = Fl(pitch);
    p->m_dirMatrix = YawPitch(yaw, pitch);
    // The start point lies 4 to 7 units out along the pitched direction, then 10 units up, as y
    // decreases upward.
    const vector3d at = p->m_dirMatrix.Transform({0, 0, Fl(4 + Rand() % 4)});
    p->m_anchorOffset = {at.x, at.y - 10, at.z};
    if (back) {
        // The pitch has already shaped the start point; from here the flight direction is level
        // and m_speed2 alone carries the rise. Replacing the matrix before the Transform above
        // would flatten the start points too.
        p->m_dirMatrix = Yaw(yaw);
        p->m_speed2 = -Fl(30 + Rand() % 90) / 100;
    }
    p->m_duration = 6 + Rand() % 24;
    const float d = Fl(p->m_duration);
    if (back)
        p->m_speed2Accel = -(p->m_speed2 / d * 2);
    p->m_speed = Fl(60 + Rand() % 90) / 100;
    // Loses half the speed over the lifetime, while the size below shrinks to zero exactly at its
    // end.
    p->m_speedAccel = -p->m_speed / d * 0.5f;
    p->m_size = Fl(60 + Rand() % 100) / 100;
    p->m_sizeSpeed = -p->m_size / d;
    p->m_fadeOutFrame = 0;
    p->m_trailCount = 3;
    Sprite(*p, "이팩트\\particle1");
}

} // namespace

bool ProcessEffect81(CVelEffect& e, const EffectCall&) {
    const int f = e.m_frame;
    // Fires every 20 frames, m_repeatCount times: a count of 3 gives frames 0, 20 and 40.
    if (f % 20 != 0 || f >= 20 * e.m_repeatCount)
        return true;
    const int h = FacingAngle(e);
    if (CEffectPrim* p = Launch(e, 13)) {
        p->m_duration = 15;
        p->m_angleYaw = Fl(h);
        p->m_anglePitch = -90;
        p->m_dirMatrix = PitchYaw(-90, h);
        p->m_anchorOffset = {0, -10, 0};
        p->m_speed = 0.7f;
        p->m_speedAccel = -0.7f / 15 * 0.5f;
        // Later rings are larger: the radius is 11 at frame 0 and 15 at frame 40.
        p->m_topRadius = Fl(f) * 0.1f + 11;
        p->m_maxSize = Fl(f) * 0.1f + 6;
        p->m_height = 2.5f;
        p->m_fadeOutFrame = 8;
        Textures(*p, {"effect\\ring_yellow.tga"});
    }
    // The first ring comes alone; each later one brings four sparks forward and four back.
    if (f >= 1) {
        for (int i = 0; i < 4; ++i)
            ConeSpark(e, h, false);
        for (int i = 0; i < 4; ++i)
            ConeSpark(e, h, true);
    }
    return true;
}

bool ProcessEffect100(CVelEffect& e, const EffectCall&) {
    const int f = e.m_frame;
    if (f == 0)
        Wave(e, "effect\\hunter_removetrap.wav");
    // Two bursts of twelve, so 24 particles in all.
    if (f != 0 && f != 7)
        return true;
    for (int i = 0; i < 12; ++i) {
        CEffectPrim* p = Launch(e, 7);
        if (!p)
            break;
        p->m_duration = 50;
        p->m_radiusSpeed = 0.2f;
        p->m_speed2 = -2;
        // At 0.080 to 0.089 a frame, the starting -2 is used up after 23 to 25 frames, about half
        // of the 50-frame life, and the particle then comes down.
        p->m_speed2Accel = Fl(Rand() % 10) / 1000 + 0.08f;
        const int yaw = Rand() % 360;
        p->m_angleYaw = Fl(yaw);
        p->m_size = 0.8f;
        p->m_dirMatrix = Yaw(yaw);
        p->m_fadeOutFrame = 35;
        Sprite(*p, "이팩트\\particle1");
    }
    return true;
}

bool ProcessEffect18(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\EF_Steal.wav");
    for (int i = 0; i < 10; ++i) {
        CEffectPrim* p = Launch(e, 6);
        if (!p)
            break;
        const int yaw = Rand() % 360;
        const int pitch = Rand() % 100 - 50;
        p->m_angleYaw = Fl(yaw);
        p->m_anglePitch = Fl(pitch);
        const vector3d at = YawPitch(yaw, pitch).Transform({0, 0, Fl(4 + Rand() % 4)});
        p->m_anchorOffset = {at.x, at.y - 10, at.z};
        // Level direction for the flight; the pitch only served to place the start point.
        p->m_dirMatrix = Yaw(yaw);
        p->m_duration = e.m_duration;
        // Keeps the divisions below defined when the effect has no positive duration.
        const float d = Fl(p->m_duration > 0 ? p->m_duration : 1);
        p->m_speed = Fl(50 + Rand() % 50) / 100;
        p->m_speedAccel = -p->m_speed / d * 0.5f;
        p->m_speed2 = -Fl(60 + Rand() % 90) / 100;
        p->m_speed2Accel = p->m_speed2 / d * -2;
        p->m_size = Fl(100 + Rand() % 100) / 100;
        p->m_sizeSpeed = -p->m_size / d;
        // Fading covers the last third: a duration of 30 starts it at frame 20.
        p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
        Sprite(*p, "이팩트\\particle7");
    }
    return true;
}

bool ProcessEffect72(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame % 10 != 0)
        return true;
    // Each launch moves the effect's own end: it ends 500 frames after it started.
    e.m_duration = 500 - e.m_frame;
    CEffectPrim* p = Launch(e, 7);
    if (!p)
        return true;
    p->m_duration = 300;
    p->m_radius = 0.1f;
    p->m_radiusSpeed = 0.15f;
    p->m_speed2 = 0.15f;
    // The starting angle is fixed, so the sprites launched every 10 frames follow one another
    // along the same path.
    p->m_angleYaw = 2;
    p->m_spinSpeed = 8;
    p->m_spinAccel = -0.01f;
    p->m_size = 1.2f;
    p->m_dirMatrix = Yaw(2);
    // Needs m_radius and m_dirMatrix set first, because it starts the sprite on its own small
    // circle, 30 units up.
    p->m_anchorOffset = vector3d{0, -30, 0} + p->m_dirMatrix.Transform({0, 0, p->m_radius});
    // At its frame 95 the ring of sparkles draws in.
    p->m_hasRadiusKeys = 1;
    p->m_keyIndex = 0;
    p->m_keyFrames = {95};
    p->m_keyValues = {-0.15f};
    // Repeats the current acceleration, so the key changes only the radius speed.
    p->m_keyValues2 = {p->m_radiusAccel};
    Sprite(*p, "이팩트\\particle1");
    return true;
}

// One sprite every 5 frames, each living 10, so launches overlap in pairs.
bool ProcessEffect171(CVelEffect& e, const EffectCall&) {
    if (e.m_frame % 5 != 0)
        return true;
    CEffectPrim* p = Launch(e, 5);
    if (!p)
        return true;
    p->m_duration = 10;
    p->m_dirMatrix.MakeXRotation(DegToRad(90));
    p->m_speed = Fl(20 + Rand() % 20) / 80;
    p->m_speedAccel = -p->m_speed / 10 * 0.5f;
    p->m_size = 0.8f;
    p->m_rollSpeed = 3;
    p->m_alpha = 70;
    // Rises by a tenth of the maximum each frame, starting from 70.
    p->m_alphaSpeed = p->m_maxAlpha / 10;
    p->m_fadeOutFrame = 8;
    Sprite(*p, "이팩트\\particle3");
    return true;
}

bool ProcessEffect15(CVelEffect& e, const EffectCall& call) {
    // Bolts and the phase step between them by level; other levels throw none.
    static constexpr int kSteps[6] = {0, 1, 180, 90, 60, 45};
    const int level = e.m_level;
    // Also keeps the index into kSteps within the table.
    if (level < 1 || level > 5)
        return true;
    const int f = e.m_frame;
    if ((f + 5) % 11 != 0)
        return true;
    // Bolt k leaves at frame 11k - 5, so at 6, 17, 28 and so on, until k passes the level.
    const int k = (f + 5) / 11;
    if (k > level)
        return true;
    Wave(e, "effect\\EF_SoulStrike.wav");
    // Level 3 steps by 90 from -90, giving phases 0, 90 and 180; level 1 throws its single bolt at
    // phase 1.
    SpiralToPoint(e, Fl(k * kSteps[level] + (level == 1 ? 0 : -90)), 2.75f,
                  call.args[0] == 0 ? "이팩트\\particle1" : "이팩트\\particle5");
    return true;
}

} // namespace skill_fx
