// Textured quads: markers on the ground under a character, balls of lightning thrown at a target,
// flashes and plasma, a water spout, and the ice shards of the storm gust.
#include "effect/skill/SkillFx.h"

#include "3dlib/Geometry.h"
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "state/GameStateDisplay.h"

#include <algorithm>

namespace skill_fx {

namespace {

using skill_fx::Fl;

/// A quad thrown at the effect's point, a little above the ground.
void ThrowQuad(CVelEffect& e, CEffectPrim& p) {
    // ThrowToPoint goes first, so the height set next stands whatever that call does to the
    // anchor.
    ThrowToPoint(e, p);
    p.m_anchorOffset.y = -5;
}

/// The marker under the owner, just above the ground; it is laid again when the effect starts
/// over.
bool GroundMarker(CVelEffect& e, bool spinning) {
    // Falls through to the launch in the same call, because the frame is now 0. The marker lasts
    // 9999 ticks and is laid again after 9998, so there is no gap; the two numbers must be changed
    // together.
    if (e.m_frame >= 9998)
        e.m_frame = 0;
    Follow(e);
    // Worked out again each tick from the x and z that Follow has just brought up to date, so the
    // marker keeps to uneven ground. y grows downward, so the 2 lifts it.
    e.m_pos.y = EffectGroundHeight(e.m_pos.x, e.m_pos.z) - 2;
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = Launch(e, 15);
    if (!p)
        return true;
    p->m_duration = 9999;
    p->m_angleYaw = 0;
    p->m_angleRoll = 90;
    p->m_width = 4;
    p->m_height = 4;
    if (spinning) {
        p->m_spinSpeed = 4.5f;
        // Level 11 is tested before the shade is worked out and turns the marker green; in the
        // formula it would only give the same red as level 10.
        if (e.m_level == 11) {
            p->m_red = 0, p->m_green = 250, p->m_blue = 0;
        } else {
            // Higher ranks go from pink to red; past level 10 the shade stays at its end.
            const int shade = std::clamp(250 - 25 * e.m_level, 0, 255);
            p->m_red = 250, p->m_green = shade, p->m_blue = shade;
        }
        Textures(*p, {"effect\\LockOn128.tga"});
    } else {
        p->m_red = 50, p->m_green = 50, p->m_blue = 253;
        Textures(*p, {"effect\\party.tga"});
    }
    return true;
}

} // namespace

bool ProcessEffect159(CVelEffect& e, const EffectCall&) { return GroundMarker(e, true); }

bool ProcessEffect160(CVelEffect& e, const EffectCall&) { return GroundMarker(e, false); }

// Throws two quads on frame 0: a still centre, and a slightly larger ball that loops through six
// pictures. They share duration and flags, so change those in both places if the two are to stay
// together.
bool ProcessEffect93(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\hunter_shockwavetrap.wav");
    if (CEffectPrim* p = Launch(e, 15)) {
        p->m_duration = 20;
        // Plain assignment, so flags set by the launch are replaced, not added to. m_renderFlags
        // on the next line keeps what it had.
        p->m_flags = 0x40 | 0x400;
        p->m_renderFlags |= 2;
        p->m_width = 3.5f;
        p->m_height = 3.5f;
        ThrowQuad(e, *p);
        p->m_alpha = 170;
        Textures(*p, {"effect\\thunder_center.bmp"});
    }
    if (CEffectPrim* p = Launch(e, 15)) {
        p->m_duration = 20;
        p->m_flags = 0x40 | 0x400;
        p->m_renderFlags |= 2;
        p->m_loop = 1;
        p->m_width = 4.5f;
        p->m_height = 4.5f;
        ThrowQuad(e, *p);
        p->m_frameDelay = 1;
        Textures(*p,
                 {"effect\\thunder_ball_a.bmp", "effect\\thunder_ball_b.bmp", "effect\\thunder_ball_c.bmp",
                  "effect\\thunder_ball_d.bmp", "effect\\thunder_ball_e.bmp", "effect\\thunder_ball_f.bmp"});
    }
    return true;
}

// Two layers: a short flash every 20 frames for as long as the effect runs, and one looping ball
// launched on frame 10. The first argument only swaps the pictures of both; timing and sizes stay
// the same.
bool ProcessEffect94(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    const bool crackers = call.args[0] != 0;
    // Fires on frames 0, 20, 40 and so on. Each flash lasts 10 ticks, which leaves 10 without one
    // before the next.
    if (e.m_frame % 20 == 0)
        if (CEffectPrim* p = Launch(e, 15)) {
            p->m_duration = 10;
            p->m_flags = 0x40;
            p->m_renderFlags |= 2 | 0x200;
            p->m_anchorOffset.y = -5;
            p->m_widthSpeed = 2.5f;
            p->m_heightSpeed = 2.5f;
            p->m_changeFrame = 10;
            p->m_changeWidthSpeed = p->m_changeHeightSpeed = 0;
            p->m_changeWidthAccel = p->m_changeHeightAccel = 0;
            // The fade begins almost at once, so the flash grows and fades together.
            p->m_fadeOutFrame = 1;
            Textures(*p, {crackers ? "effect\\pokjuk_d.bmp" : "effect\\thunder_pang.bmp"});
        }
    if (e.m_frame == 10)
        if (CEffectPrim* p = Launch(e, 15)) {
            p->m_duration = 300;
            p->m_flags = 0x40;
            p->m_renderFlags |= 0x200 | 2;
            p->m_anchorOffset.y = -5;
            p->m_loop = 1;
            p->m_width = 7.5f;
            p->m_height = 7.5f;
            p->m_frameDelay = 1;
            if (crackers)
                Textures(*p,
                         {"effect\\twirl_soft.bmp", "effect\\thunder_ball_b.bmp", "effect\\twirl_soft.bmp",
                          "effect\\thunder_ball_c.bmp", "effect\\twirl_soft.bmp"});
            else
                Textures(*p, {"effect\\thunder_plazma_blast_a.bmp", "effect\\thunder_plazma_blast_b.bmp",
                              "effect\\thunder_ball_d.bmp", "effect\\thunder_ball_e.bmp",
                              "effect\\thunder_ball_f.bmp"});
        }
    return true;
}

// One looping quad, launched on frame 0, that lives as long as the effect itself because it takes
// over e.m_duration.
bool ProcessEffect116(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\wizard_waterball_chulung.wav");
    CEffectPrim* p = Launch(e, 15);
    if (!p)
        return true;
    p->m_duration = e.m_duration;
    p->m_flags = 0x40 | 0x100;
    p->m_renderFlags |= 2;
    p->m_loop = 1;
    p->m_width = 3.5f;
    p->m_height = 3.5f;
    // It rises 25 units over its life.
    p->m_velocity.y = -25.0f / Fl(std::max(p->m_duration, 1));
    p->m_anchorOffset.y = -5;
    p->m_frameDelay = 5;
    Textures(*p, {"effect\\water_out_a.bmp", "effect\\water_out_b.bmp", "effect\\water_out_c.bmp"});
    return true;
}

// The sound and the animation run under either setting; only the ice shards are left out with
// reduced effects.
bool ProcessEffect89(CVelEffect& e, const EffectCall&) {
    const int f = e.m_frame;
    if (f == 0)
        Wave(e, "effect\\wizard_stormgust.wav");
    // True on frames 58, 87, 116 and 145; frame 29 is shut out by f > 30. Two shards each time
    // make eight at most.
    if (!g_displayState.m_isMinEffect && f % 29 == 0 && f > 30 && f <= 150)
        for (int i = 0; i < 2; ++i) {
            CEffectPrim* p = Launch(e, 9);
            if (!p)
                break;
            // Shorter for later shards, so that all end at frame 215: the first pair lasts 157
            // ticks, the last 70.
            p->m_duration = 215 - f;
            p->m_flags |= 0x1;
            const int d = 3 + Rand() % 25;
            const int yaw = Rand() % 360;
            const int b = Rand() % 360;
            // A random point 3 to 27 units from the centre. y grows downward, so 20 starts the
            // shard below the effect's point.
            p->m_anchorOffset = {Fl(d) * GetSin(b), 20, -Fl(d) * GetCos(b)};
            p->m_size = Fl(400 + Rand() % 100) / 100;
            p->m_height = 20;
            p->m_angleYaw = Fl(yaw);
            p->m_anglePitch = 100;
            p->m_dirMatrix = PitchYaw(100, yaw);
            p->m_matrix2 = p->m_dirMatrix;
            p->m_speed = 1.5f;
            p->m_speedAccel = 0;
            p->m_alpha = 250;
            p->m_period = 3;
            p->m_fadeOutFrame = p->m_duration - 10;
            Textures(*p, {"effect\\ice.tga"});
        }
    // The animation's own result decides when the effect ends, unlike in ProcessCartRevolution,
    // which counts frames.
    return e.StepStrAnimation(0, -80, 0);
}

} // namespace skill_fx
