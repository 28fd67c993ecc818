// Effects made of sprite primitives: holy-water drawing, sprinkled drops, a festive sprite,
// blessing, particles spiralling toward a point, bouncing coins and a particle fountain.
#include "effect/skill/SkillFx.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "state/GameStateDisplay.h"

namespace skill_fx {

namespace {

using skill_fx::Fl;

} // namespace

bool ProcessAquaBenedicta(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\EF_Aqua.wav");
    if (CEffectPrim* p = Launch(e, 5)) {
        p->m_duration = e.m_duration;
        p->m_anchorOffset.y = -20;
        p->m_frameDelay = 2;
        p->m_loop = 0;
        Sprite(*p, "이팩트\\성수뜨기");
    }
    return true;
}

// Runs a timeline in which drops fall in the middle and the layered animation is stepped
// throughout. It returns false on the frame that equals m_duration.
bool ProcessAspersio(CVelEffect& e, const EffectCall&) {
    const int f = e.m_frame;
    if (f == 70)
        Wave(e, "effect\\priest_aspersio.wav");
    // Hits frames 65, 70 and so on to 135, which makes 15 drops, one at a time.
    if (f % 5 == 0 && f > 60 && f < 140) {
        // Stretches the effect so it outlasts the drops. This comes before the end test below, so
        // from frame 65 on the end is at frame 400; the starting duration must be at least 65 to
        // get here.
        e.m_duration = 400;
        if (CEffectPrim* p = Launch(e, 7)) {
            p->m_duration = 40;
            p->m_radius = 1.5f;
            p->m_speed2 = 0.19f;
            p->m_speed2Accel = 0.01f;
            const int yaw = Rand() % 360;
            p->m_angleYaw = Fl(yaw);
            p->m_size = 1.2f;
            // Uses the same yaw as m_angleYaw, and the offset's 1.5 equals m_radius, so the drop
            // starts on the circle it is given, 30 units up.
            p->m_dirMatrix = Yaw(yaw);
            p->m_anchorOffset = p->m_dirMatrix.Transform({0, -30, 1.5f});
            p->m_fadeOutFrame = 30;
            Sprite(*p, "이팩트\\particle1");
        }
    }
    if (f == e.m_duration)
        return false;
    e.StepStrAnimation(0, -80, 0);
    return true;
}

bool ProcessChristmas(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    if (e.m_auxPos.x <= 0)
        e.m_auxPos.x = 1;
    // The value becomes the frame delay further down, so it is raised to at least 1 first.
    if (e.m_auxPos.y < 1)
        e.m_auxPos.y = 1;
    CEffectPrim* p = Launch(e, 5);
    if (!p)
        return true;
    p->m_flags |= 0x200;
    p->m_duration = 125;
    p->m_anchorOffset.y = -10;
    p->m_frameDelay = Whole(e.m_auxPos.y);
    Sprite(*p, "이팩트\\크리스마스");
    // One draw makes two choices. r / 2 picks action 0 to 4, two values each, and r of 1, 4 or 7
    // shrinks the sprite, so the tiny ones show action 0, 2 or 3.
    const int r = Rand() % 10;
    // One in three is all but invisible.
    p->m_size = r % 3 == 1 ? 0.01f : 1.0f;
    p->SetAction(r / 2, 1, 1);
    return true;
}

// Three layers: a tinted ring on frame 0, four copies of the main sprite in the first ten frames,
// and a small particle every fourth frame for as long as the effect runs.
bool ProcessBlessing(CVelEffect& e, const EffectCall&) {
    Follow(e);
    const int f = e.m_frame;
    if (f == 0) {
        Wave(e, "effect\\EF_Blessing.wav");
        if (CEffectPrim* p = Launch(e, 12)) {
            p->m_duration = e.m_duration;
            p->m_flags |= 0x1;
            p->m_renderFlags |= 0x200;
            p->m_radius = 10;
            p->m_anglePitch = 90;
            p->m_red = 32;
            p->m_green = 176;
            p->m_blue = 232;
            p->m_alpha = 0;
            p->m_maxAlpha = 100;
            // Reaches the maximum alpha of 100 in 30 frames, matching the 30-frame fade at the
            // end.
            p->m_alphaSpeed = 100.0f / 30;
            p->m_fadeOutFrame = p->m_duration - 30;
            p->InitParticles();
            Textures(*p, {"effect\\alpha_down.tga"});
        }
    }
    if (f == 0 || f == 3 || f == 6 || f == 9)
        if (CEffectPrim* p = Launch(e, 5)) {
            p->m_duration = e.m_duration;
            p->m_frameDelay = 2;
            // The copies get fainter: 200, 182, 164 and 146.
            p->m_alpha = Fl(200 - 6 * f);
            p->m_anchorOffset = {0, -25, 0};
            Sprite(*p, "이팩트\\축복");
        }
    if (f % 4 == 0)
        if (CEffectPrim* p = Launch(e, 5)) {
            p->m_duration = 80;
            p->m_flags |= 0x80;
            // The matrix does two jobs in turn. As a random yaw it places the particle 2 to 8
            // units from the centre, then it is overwritten with the direction of travel, so the
            // offset must be computed before that.
            p->m_dirMatrix = Yaw(Rand() % 360);
            const int r = Rand() % 7 + 2;
            p->m_anchorOffset = p->m_dirMatrix.Transform({0, -25, Fl(r)});
            p->m_dirMatrix.MakeXRotation(DegToRad(-90));
            p->m_speed = Fl(Rand() % 20 + 20) / 100;
            // Half the speed is gone by the end of the life: 0.4 over 80 frames would give -0.0025
            // per frame.
            p->m_speedAccel = p->m_speed / Fl(p->m_duration) * -0.5f;
            p->m_alpha = 0;
            p->m_size = 0.5f;
            p->m_fadeOutFrame = p->m_duration - p->m_duration / 5;
            p->m_alphaSpeed = p->m_maxAlpha / 10;
            Sprite(*p, "이팩트\\particle6");
        }
    return true;
}

bool ProcessParticleArc(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    // args[0] is the number of particles, capped at eight; zero or less launches none.
    for (int i = 0; i < call.args[0] && i < 8; ++i) {
        CEffectPrim* p = Launch(e, 8);
        if (!p)
            break;
        p->m_duration = 60;
        p->m_anchorOffset = {0, -10, 0};
        p->m_radius = p->GetDistanceTo(e.m_param.x, e.m_param.z);
        // Must come before m_rotation is read on the next line, since the yaw is taken from the
        // direction set here.
        p->SetDirectionToward(e.m_param.x, e.m_param.z);
        p->m_angleYaw = -p->m_rotation;
        const auto duration = Fl(p->m_duration);
        // Twice the distance divided by the life: 30 units over 60 frames gives 1.
        p->m_speed = p->m_radius / duration * 2;
        p->m_speed2 = 2;
        // Goes evenly from 2 to -2 over the life, crossing zero at frame 30, so the two halves
        // cancel out. The pitch speed below mirrors it from -2 to 2.
        p->m_speed2Accel = p->m_speed2 / duration * -2;
        p->m_pitchSpeed = -2;
        p->m_pitchAccel = p->m_pitchSpeed / duration * -2;
        // Particles are a quarter turn apart, starting at -90, so from the fifth on they repeat
        // the rolls of the first four.
        p->m_angleRoll = Fl(90 * i - 90);
        p->m_dirMatrix = Yaw(Whole(p->m_angleYaw));
        p->m_wander = p->m_dirMatrix.Transform({0, 0, 1});
        p->m_spinAxis = p->m_wander;
        p->m_red = 250;
        p->m_green = 100;
        p->m_blue = 100;
        p->m_size = 1.7f;
        p->m_trailCount = 7;
        Sprite(*p, "이팩트\\particle1");
    }
    return true;
}

bool ProcessCoins(CVelEffect& e, const EffectCall&) {
    // Only the coin burst is skipped under the minimal effect setting; the animation below still
    // plays.
    if (e.m_frame == 20 && !g_displayState.m_isMinEffect)
        for (int i = 0; i < 5; ++i) {
            CEffectPrim* p = Launch(e, 6);
            if (!p)
                break;
            p->m_duration = Rand() % 30 + 40;
            const int yaw = (Rand() % 12) * 30;
            p->m_angleYaw = Fl(yaw);
            p->m_dirMatrix = Yaw(yaw);
            const int t = Rand() % 2 + 2;
            p->m_anchorOffset = p->m_dirMatrix.Transform({0, 0, Fl(t)}) + vector3d{0, -10, 0};
            p->m_speed = Fl(Rand() % 50 + 50) / 100;
            // Each coin loses about 29 percent of its outward speed during its life.
            p->m_speedAccel = p->m_speed / Fl(p->m_duration) / -3.5f;
            p->m_speed2 = Fl(Rand() % 100 + 50) / -25;
            // Four times the rate that would just stop the coin, so it rises for a quarter of its
            // life and then falls. A speed of -4 over 40 frames gives 0.4 per frame, reaching zero
            // at frame 10.
            p->m_speed2Accel = -(p->m_speed2 / Fl(p->m_duration) * 4);
            p->m_size = 2;
            p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
            p->m_playBounceSound = 1;
            p->m_frameDelay = 1;
            p->m_trailCount = 2;
            Sprite(*p, "이팩트\\동전");
        }
    e.StepStrAnimation(0, -80, 0);
    // Coins leave on frame 20 and live at most 69 frames, so they are done by frame 89, before
    // this ends the effect.
    return e.m_frame < 100;
}

bool ProcessParticleFountain(CVelEffect& e, const EffectCall&) {
    // Launches on frame 0 and again on frame 130; with the duration set to 200, the next multiple,
    // 260, lies past the end.
    if (e.m_frame % 130 != 0)
        return true;
    e.m_duration = 200;
    CEffectPrim* p = Launch(e, 7);
    if (!p)
        return true;
    // Longer than the effect's own 200 frames.
    p->m_duration = 300;
    p->m_radius = 0.1f;
    p->m_radiusSpeed = 0.2f;
    p->m_speed2 = 0.1f;
    p->m_speed2Accel = 0.005f;
    p->m_angleYaw = 2;
    p->m_spinSpeed = 15;
    p->m_spinAccel = -0.01f;
    p->m_size = 1.2f;
    // Same yaw as m_angleYaw, and the 0.1 below equals m_radius, so the particle starts on its own
    // circle before the radius grows.
    p->m_dirMatrix = Yaw(2);
    p->m_anchorOffset = p->m_dirMatrix.Transform({0, -30, 0.1f});
    Sprite(*p, "이팩트\\particle1");
    return true;
}

} // namespace skill_fx
