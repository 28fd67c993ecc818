// Buff and healing effects on an actor: glowing rings and image planes at the actor, particles
// that rise round it, light shards, and one drifting particle.
#include "effect/skill/SkillFx.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "state/GameStateDisplay.h"

namespace skill_fx {

namespace {

using skill_fx::Fl;

/// A particle standing `r` out from the centre in its own direction, moved up or down by its
/// second speed.
CEffectPrim* RisingParticle(CVelEffect& e, float r, int yaw) {
    // A failed launch is passed on as null, so a caller must test the result before it sets
    // further fields.
    CEffectPrim* p = Launch(e, 7);
    if (!p)
        return nullptr;
    p->m_radius = r;
    p->m_angleYaw = Fl(yaw);
    p->m_dirMatrix = Yaw(yaw);
    // The anchor is the particle's own forward axis at length r, turned by the yaw matrix of the
    // line before. Radius, yaw, matrix and anchor thus describe one point; a change to one has to
    // be made to the others.
    p->m_anchorOffset = p->m_dirMatrix.Transform({0, 0, r});
    return p;
}

/// The rising particles of the heals: `duration` ticks, the sprite given.
void HealParticle(CVelEffect& e, int duration, const char* sprite) {
    CEffectPrim* p = RisingParticle(e, 3.0f, Rand() % 360);
    if (!p)
        return;
    p->m_duration = duration;
    p->m_speed2 = -1.2f;
    // The opposite sign makes the acceleration a brake. Summed over the duration it takes back two
    // thirds of the speed: with 50 ticks it is 0.016, and -1.2 slows to about -0.4 without turning
    // round.
    p->m_speed2Accel = p->m_speed2 / Fl(p->m_duration) / -1.5f;
    p->m_size = 0.55f;
    // The last third of the life is the fade: 50 ticks give frame 34, 30 ticks give frame 20.
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
    Sprite(*p, sprite);
}

/// The agility image plane over the owner and the glows rising round it.
bool AgilityUp(CVelEffect& e, const char* picture, uint8_t activeByte) {
    // Both calls stand before the frame tests because they are needed on odd frames too, when
    // nothing is launched.
    ScreenPoint(e);
    Follow(e);
    if (e.m_frame == 0) {
        Wave(e, e.m_effectId == 43 ? "effect\\EF_IncAgiDex.wav" : "effect\\EF_IncAgility.wav");
        if (CEffectPrim* p = Launch(e, 0)) {
            // The plane lives as long as the effect, whose duration is not set here. It has to be
            // set before frame 0, must not be zero because the next lines divide by it, and should
            // exceed the 15 ticks of the fade.
            p->m_duration = e.m_duration;
            p->m_angleYaw = 0;
            p->m_speed = 1.5f;
            // The factor 1.2 takes back more than the whole speed. Summed over the duration, 1.5
            // falls to -0.3, passing zero after about five sixths of the time.
            p->m_speedAccel = p->m_speed / Fl(p->m_duration) * -1.2f;
            p->m_width = 40;
            p->m_height = 20;
            p->m_alpha = 0;
            p->m_maxAlpha = 200;
            // Full alpha is reached in 15 ticks, the same span that the fade-out frame leaves at
            // the end.
            p->m_alphaSpeed = 200.0f / 15;
            p->m_fadeOutFrame = p->m_duration - 15;
            Textures(*p, {picture});
            p->m_ring[0].active = activeByte;
        }
    }
    // Frame 0 is even, so the first glow is launched in the same call as the picture.
    if (e.m_frame % 2 != 0)
        return true;
    CEffectPrim* p = Launch(e, 16);
    if (!p)
        return true;
    p->m_duration = 50;
    const int yaw = Rand() % 360;
    const int d = 2 + Rand() % 7;
    // The glow starts 2 to 8 units from the centre on a random bearing; the yaw only places it and
    // does not steer it.
    p->m_anchorOffset = Yaw(yaw).Transform({0, 0, Fl(d)});
    // The glow moves straight up.
    p->m_dirMatrix.MakeXRotation(DegToRad(90));
    p->m_speed = Fl(20 + Rand() % 50) / 100;
    p->m_width = Fl(30 + Rand() % 60) / 10;
    p->m_height = 0.18f;
    p->m_alpha = 0;
    p->m_maxAlpha = 200;
    // 20 ticks to rise and 20 to fade leave the glow at its full 200 for about 10 of its 50 ticks.
    p->m_alphaSpeed = 200.0f / 20;
    p->m_fadeOutFrame = p->m_duration - 20;
    Textures(*p, {"effect\\ac_center2.tga"});
    p->m_ring[0].active = activeByte;
    return true;
}

} // namespace

// The effect's length is fixed on frame 0 and overrides any duration it had. The light is launched
// once, while particles keep coming on later frames.
bool ProcessHealLight(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame == 0) {
        e.m_duration = 100;
        if (CEffectPrim* p = Launch(e, 13)) {
            p->m_duration = 100;
            p->m_topRadius = 4.5f;
            p->m_maxSize = 4.5f;
            p->m_height = 35;
            p->m_alpha = 0;
            p->m_maxAlpha = 90;
            p->m_alphaSpeed = 90.0f / 30;
            p->m_fadeOutFrame = p->m_duration - 20;
            Textures(*p, {"effect\\alpha_down.tga"});
        }
        Wave(e, "_heal_effect.wav");
    }
    // The minimal effect setting drops just the particles; light and sound stay. Otherwise one is
    // launched on frames 0, 9, 18 and so on.
    if (!g_displayState.m_isMinEffect && e.m_frame % 9 == 0)
        HealParticle(e, 50, "이팩트\\particle1");
    return true;
}

bool ProcessHeal(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame == 0) {
        e.m_duration = 100;
        // Rows run from the narrow, low, faint ring to the wide, tall, bright one.
        const struct {
            float radius, height, maxAlpha;
        } rings[3] = {{2.5f, 15, 16}, {3.5f, 25, 32}, {4.5f, 35, 64}};
        // A failed launch ends the loop, but the sound after it still plays and the particles
        // still follow.
        for (int i = 0; i < 3; ++i) {
            CEffectPrim* p = Launch(e, 13);
            if (!p)
                break;
            p->m_duration = i == 0 ? 100 : e.m_duration;
            p->m_spinSpeed = 5;
            p->m_red = 32;
            p->m_green = 176;
            p->m_blue = 232;
            p->m_topRadius = p->m_maxSize = rings[i].radius;
            p->m_height = rings[i].height;
            p->m_maxAlpha = rings[i].maxAlpha;
            p->m_alpha = 0;
            // This needs the row's maximum alpha set first. Dividing by 30 brings the three rings
            // to their different peaks on the same tick.
            p->m_alphaSpeed = p->m_maxAlpha / 30;
            p->m_fadeOutFrame = p->m_duration - 20;
            Textures(*p, {"effect\\alpha_down.tga"});
        }
        Wave(e, "_heal_effect.wav");
    }
    if (e.m_frame % 2 == 0)
        HealParticle(e, 30, "이팩트\\particle2");
    return true;
}

// The picture and the active byte come from here, but AgilityUp picks the sound by the effect id.
// A new id that shares this method gets the sound for ids other than 43.
bool ProcessIncAgility(CVelEffect& e, const EffectCall&) { return AgilityUp(e, "effect\\agi_up.bmp", 99); }

bool ProcessIncAgiDex(CVelEffect& e, const EffectCall&) { return AgilityUp(e, "effect\\dex_agi_up.bmp", 0); }

bool ProcessParticleDrift(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    e.m_duration = 140;
    CEffectPrim* p = Launch(e, 5);
    if (!p)
        return true;
    p->m_flags |= 0x4 | 0x80;
    p->m_duration = 140;
    p->m_speed = Fl(15 + Rand() % 35) / 100;
    const int yaw = Rand() % 360;
    const int pitch = Rand() % 360;
    p->m_angleYaw = Fl(yaw);
    p->m_anglePitch = Fl(pitch);
    // The matrix is built from the same whole degrees as the two stored angles, so the drift runs
    // outward along the line on which the particle is placed.
    p->m_dirMatrix = YawPitch(yaw, pitch);
    const int d = 2 + Rand() % 13;
    p->m_anchorOffset = p->m_dirMatrix.Transform({0, 0, Fl(d)});
    // The shift comes after the rotation, so it moves the centre of the whole cloud of possible
    // starts by 10 and is not turned with the direction.
    p->m_anchorOffset.y -= 10;
    p->m_period = 5 + Rand() % 25;
    p->m_size = Fl(30 + Rand() % 70) / 100;
    p->m_alpha = 0;
    p->m_maxAlpha = 80;
    // 80 / 1.5 is about 53 a tick, so the particle is fully there on its second step.
    p->m_alphaSpeed = p->m_maxAlpha / 1.5f;
    p->m_hasAlphaKeys = 1;
    p->m_keyIndex = 0;
    p->m_keyFrames = {40, 100};
    p->m_keyValues = {120, 0};
    p->m_keyValues2 = {200, 80};
    Sprite(*p, "이팩트\\particle1");
    return true;
}

bool ProcessAdrenalineRush(CVelEffect& e, const EffectCall&) {
    if (e.m_frame == 0) {
        e.m_duration = 300;
        Wave(e, "effect\\black_adrenalinerush_a.wav");
    }
    // This test has to stay above the return for frames other than 0, or the second sound would
    // never play.
    if (e.m_frame == 30)
        Wave(e, "effect\\black_adrenalinerush_b.wav");
    ScreenPoint(e);
    if (e.m_frame != 0)
        return true;
    for (int i = 0; i < 20; ++i) {
        CEffectPrim* p = Launch(e, 3);
        if (!p)
            break;
        p->m_duration = 80;
        p->m_anchorOffset.y = -40;
        p->m_angleYaw = Fl(Rand() % 360);
        p->m_spinSpeed = Fl(10 + Rand() % 60) / 10;
        p->m_spinAccel = p->m_spinSpeed / Fl(p->m_duration) / -1.5f;
        p->m_arcAngle = Fl(5 + Rand() % 25) / 10;
        p->m_height = 0;
        // The growth is about 3.8 to 5.3 a tick, so a band is roughly 150 to 210 high when it
        // stops on tick 40.
        p->m_heightSpeed = Fl(50 + Rand() % 20) / 13;
        // On tick 40 the spin becomes constant and the growth stops.
        p->m_changeFrame = 40;
        p->m_changeSpeed = Fl(15 + Rand() % 10) / 10;
        p->m_changeSpeedAccel = 0;
        p->m_changeHeightSpeed = 0;
        Textures(*p, {"EFFECT\\alpha_center.tga"});
    }
    // The four particles stand a quarter turn apart at radius 7.
    for (int yaw : {0, 90, 180, 270}) {
        CEffectPrim* p = RisingParticle(e, 7, yaw);
        if (!p)
            break;
        p->m_duration = 100;
        p->m_speed2 = -0.1f;
        // Here the acceleration has the sign of the speed, so the particle gains pace instead of
        // braking like those of the heals: -0.1 becomes about -0.3 over 100 ticks.
        p->m_speed2Accel = -0.002f;
        p->m_spinAccel = 0.2f;
        // The launch happens on frame 0 only, so the first term is 0 and the spin starts at 0.3.
        p->m_spinSpeed = Fl(e.m_frame) * 0.2f + 0.3f;
        p->m_size = 1.2f;
        p->m_fadeOutFrame = p->m_duration - p->m_duration / 10;
        Sprite(*p, "이팩트\\particle1");
    }
    return true;
}

} // namespace skill_fx
