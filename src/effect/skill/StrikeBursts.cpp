// Hand-built strikes and bursts: a melee strike flash with light shards, a fireball sphere, a
// cart whirl with rings and explosion spheres, ice shards bursting on the screen, and a falcon
// strike with green streaks and tubes.
#include "effect/skill/SkillFx.h"

#include "3dlib/Geometry.h"
#include "actor/AbleToMakeEffect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "state/GameStateDisplay.h"

namespace skill_fx {

namespace {

using skill_fx::Fl;

} // namespace

// Launches one flash of kind 4 and up to twenty shards of kind 3 on frame 0. The reduced effects
// setting is tested first, so it drops the sound along with the picture.
bool ProcessBash(CVelEffect& e, const EffectCall&) {
    if (g_displayState.m_isMinEffect)
        return true;
    // Stands before the frame test so that it runs on every tick, not just on the one that
    // launches.
    ScreenPoint(e);
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\EF_Bash.wav");
    if (CEffectPrim* p = Launch(e, 4)) {
        p->m_duration = 40;
        p->m_flags |= 0x1;
        p->m_anchorOffset.y = -40;
        p->m_radius = 100;
        p->m_alpha = 0;
        p->m_maxAlpha = 170;
        // Six steps of about 28.3 make up m_maxAlpha. The fade from frame 30 then has the last 10
        // of the 40 ticks.
        p->m_alphaSpeed = 170.0f / 6;
        p->m_fadeOutFrame = 30;
        Textures(*p, {"effect\\alpha_down.tga"});
    }
    for (int i = 0; i < 20; ++i) {
        CEffectPrim* p = Launch(e, 3);
        // A failed launch ends the loop; the shards already launched stay and the rest are not
        // tried.
        if (!p)
            break;
        p->m_duration = 40;
        p->m_anchorOffset.y = -40;
        p->m_angleYaw = Fl(Rand() % 360);
        // Gives 1.0 to 6.9. The cast to float comes before the division, which keeps the tenths.
        p->m_spinSpeed = Fl(Rand() % 60 + 10) / 10;
        // Negative, so the spin slows. Over the whole duration it takes off two thirds of the
        // speed: a start of 3 gives 3 / 40 / -1.5 = -0.05 a tick, 2 in 40 ticks, leaving 1.
        p->m_spinAccel = p->m_spinSpeed / Fl(p->m_duration) / -1.5f;
        p->m_arcAngle = Fl(Rand() % 25 + 5) / 10;
        p->m_height = Fl(Rand() % 40 + 20);
        p->m_heightSpeed = Fl(Rand() % 30 + 20) / 10;
        p->m_alpha = 0;
        p->m_maxAlpha = 200;
        p->m_alphaSpeed = 200.0f / 10;
        // Whole-number division: 40 / 3 is 13, so the fade starts at frame 27.
        p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
        Textures(*p, {"EFFECT\\alpha_center.tga"});
    }
    return true;
}

// One sphere of kind 14 with a fixed radius and alpha, launched on frame 0. ProcessCartRevolution
// uses the same kind and picture, but gives it a radius speed and a spin.
bool ProcessBigExplosion(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    if (CEffectPrim* p = Launch(e, 14)) {
        p->m_duration = 250;
        p->m_radius = 13.5f;
        p->m_anchorOffset.y = -10;
        p->m_angleYaw = 2;
        p->m_alpha = 100;
        Textures(*p, {"effect\\대폭발.tga"});
    }
    return true;
}

// Runs two things side by side: the animation, stepped on every frame up to 299, and a ring with a
// sphere launched on frame 7 and again on frame 20.
bool ProcessCartRevolution(CVelEffect& e, const EffectCall&) {
    const int f = e.m_frame;
    if (f == 7 || f == 20) {
        Wave(e, "effect\\EF_MagnumBreak.wav");
        if (CEffectPrim* p = Launch(e, 12)) {
            p->m_duration = 20;
            p->m_renderFlags |= 0x200;
            p->m_maxAlpha = 180;
            p->m_anglePitch = 90;
            p->m_radiusSpeed = 1.75f;
            // Takes off half the speed over the duration: 1.75 / 20 * -0.5 is about -0.044 a tick,
            // or 0.875 in 20 ticks. It reads m_duration and m_radiusSpeed, so both must be set
            // first. The sphere below follows the same pattern.
            p->m_radiusAccel = p->m_radiusSpeed / Fl(p->m_duration) * -0.5f;
            p->m_maxSize = 5;
            p->m_alpha = 0;
            // Derived from m_maxAlpha, which therefore has to be set earlier: 180 / 15 is 12 a
            // step.
            p->m_alphaSpeed = p->m_maxAlpha / 15;
            p->m_fadeOutFrame = p->m_duration - 15;
            p->InitParticles();
            Textures(*p, {"effect\\ring_yellow.tga"});
        }
        if (CEffectPrim* p = Launch(e, 14)) {
            p->m_duration = 20;
            p->m_radiusSpeed = 1.35f;
            p->m_radiusAccel = p->m_radiusSpeed / Fl(p->m_duration) * -0.5f;
            p->m_spinSpeed = 3;
            p->m_alpha = 0;
            p->m_maxAlpha = 240;
            p->m_alphaSpeed = p->m_maxAlpha / 7;
            p->m_fadeOutFrame = p->m_duration - 15;
            Textures(*p, {"effect\\대폭발.tga"});
        }
    }
    // The whirl lasts 300 frames whatever the length of its animation.
    if (f > 299)
        return false;
    // The result is dropped on purpose, since the frame test above decides the end.
    // ProcessEffect89 does the opposite and returns it.
    e.StepStrAnimation(0, -80, 0);
    return true;
}

// Nine shards go out on frame 0 and a puff of smoke on frames 0 and 7. The shards are launched
// before ScreenPoint runs in that tick and the smoke after it, so moving the call changes what the
// shards start from.
bool ProcessColdBolt(CVelEffect& e, const EffectCall&) {
    const int f = e.m_frame;
    if (f == 0)
        for (int i = 0; i < 9; ++i) {
            CEffectPrim* p = Launch(e, 2);
            if (!p)
                break;
            const int a = 40 * i;
            p->m_duration = 15;
            // Shards sit 40 degrees apart, nine to the full circle, and each strays from 15 below
            // to 44 above its own angle. Shard 2, at 80, lands between 65 and 124.
            p->m_angleYaw = p->m_angleRoll = Fl(a - 15 + Rand() % 60);
            // Shards 0, 3 and 6 are the long, fast ones, which spaces them 120 degrees apart.
            if (i % 3 == 0) {
                p->m_height = Fl(Rand() % 10 + 100);
                p->m_width = 10;
                // The division is done in whole numbers, so it adds 0 to 4 in whole steps: the
                // speed is 12.8, 13.8 and so on to 16.8.
                p->m_speed = 12.8f + Fl((Rand() % 45) / 10);
            } else {
                p->m_height = Fl(Rand() % 5 + 45);
                p->m_width = 4;
                p->m_speed = 4.8f + Fl((Rand() % 45) / 10);
            }
            // Slows the shard by two thirds over its life: 12.8 loses about 0.57 a tick, 8.5 in 15
            // ticks, and ends near 4.3.
            p->m_speedAccel = -(p->m_speed / Fl(p->m_duration)) / 1.5f;
            const int t = Rand() % 5;
            // Moves the shard 0 to 4 units out from the centre along its unstrayed angle a, with
            // the centre itself raised by 20.
            p->m_anchorOffset.x = GetSin(a) * Fl(t);
            p->m_anchorOffset.y = -(GetCos(a) * Fl(t)) - 20;
            // Built from m_angleYaw, so it has to follow the line that draws that angle; m_matrix2
            // then starts as a copy.
            p->m_dirMatrix = PitchYaw(Whole(p->m_anglePitch), Whole(p->m_angleYaw));
            p->m_matrix2 = p->m_dirMatrix;
            p->m_period = 20;
            p->m_alpha = 200;
            p->m_fadeOutFrame = p->m_duration - 10;
            Textures(*p, {"effect\\ice.tga"});
        }
    ScreenPoint(e);
    if (f == 0 || f == 7)
        if (CEffectPrim* p = Launch(e, 0)) {
            p->m_duration = 25;
            p->m_speed = 0.85f;
            p->m_angleYaw = Fl(Rand() % 40 - 20);
            p->m_width = 1;
            p->m_height = 1;
            p->m_changeWidthSpeed = 0.5f;
            p->m_changeHeightSpeed = 0.5f;
            p->m_heightSpeed = 6;
            p->m_widthSpeed = 6;
            p->m_changeFrame = 10;
            p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
            Textures(*p, {"effect\\smoke.tga"});
            p->m_ring[0].active = 0;
        }
    return true;
}

// Works to a timetable: ten streaks on frame 0, sounds on frames 5 and 30, then tubes from frame
// 36, one every third frame until there is one for each level.
bool ProcessBlitzBeat(CVelEffect& e, const EffectCall&) {
    const int f = e.m_frame;
    if (f == 5)
        Wave(e, "effect\\hunter_blitzbeat_1st.wav");
    if (f == 30)
        Wave(e, "effect\\hunter_blitzbeat.wav");
    Follow(e);
    if (f == 0) {
        // Each strike counts its own tubes: a second strike does not reset the first's.
        e.m_counter = 0;
        for (int i = 0; i < 10; ++i) {
            CEffectPrim* p = Launch(e, 16);
            if (!p)
                break;
            p->m_duration = 20;
            p->m_renderFlags |= 0x200;
            // Without an owner the streaks head along angle 0.
            p->m_angleYaw = e.m_owner ? e.m_owner->m_rotation : 0;
            p->m_dirMatrix = Yaw(Whole(p->m_angleYaw));
            p->m_velocity = p->m_dirMatrix.Transform({0, 0, 15});
            // Starts the streak one full step of 15 along its heading, so the velocity has to be
            // worked out first.
            p->m_offset = p->m_offset + p->m_velocity;
            const int b = Rand() % 360;
            // Spreads the streaks at random round a circle of radius 3.5, 7 units up.
            p->m_anchorOffset = {3.5f * GetSin(b), -7, -3.5f * GetCos(b)};
            p->m_speed = -1.2f;
            p->m_speedAccel = -0.1f;
            p->m_width = Fl(Rand() % 40 + 20) / 10;
            p->m_height = 0.2f;
            p->m_widthSpeed = 0.1f;
            p->m_widthAccel = -0.01f;
            p->m_alpha = 0;
            p->m_maxAlpha = 250;
            p->m_changeFrame = 10;
            p->m_changeSpeed = -0.3f;
            p->m_changeSpeedAccel = 0.001f;
            // Half the maximum a step, so the streak reaches 250 in two steps.
            p->m_alphaSpeed = p->m_maxAlpha * 0.5f;
            p->m_fadeOutFrame = p->m_duration - 2;
            Textures(*p, {"effect\\ac_center2.tga"});
            p->m_ring[0].active = 0;
        }
    }
    // At level 3 the tubes come on frames 36, 39 and 42. A level of 0 or less gives none.
    if (f >= 36 && f % 3 == 0 && e.m_counter < e.m_level) {
        const int c = Rand() % 10 + 1;
        const int d = Rand() % 20;
        // The value is not used, but the draw moves the random sequence on; removing it would
        // change the numbers that follow.
        Rand();
        if (CEffectPrim* p = Launch(e, 13)) {
            p->m_duration = 12;
            p->m_angleYaw = Fl(OwnerRotation(e));
            p->m_anglePitch = -90;
            p->m_dirMatrix = PitchYaw(-90, OwnerRotation(e));
            p->m_velocity = p->m_dirMatrix.Transform({0, -2, 1});
            p->m_offset = p->m_offset + p->m_velocity;
            // Whole-number divisions: c / 5 gives 0 for 1 to 4, 1 for 5 to 9 and 2 for 10, and the
            // height runs from -12 to -2 in whole units.
            p->m_anchorOffset = {Fl(c / 5), Fl((d + 1) / 2 - 12), 0};
            p->m_speed = 0.4f;
            p->m_speedAccel = p->m_speed / Fl(p->m_duration) * -0.5f;
            p->m_topRadius = 1.5f;
            p->m_maxSize = 0.5f;
            p->m_height = 3.5f;
            p->m_fadeOutFrame = p->m_duration - p->m_duration / 2;
            Textures(*p, {"effect\\magic_green.tga"});
        }
        // Counts the attempt, not the tube: a failed launch uses up its turn and is not tried
        // again.
        ++e.m_counter;
    }
    return true;
}

} // namespace skill_fx
