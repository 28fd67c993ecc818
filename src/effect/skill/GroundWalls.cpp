// Flat and upright planes, rings and light shards on the effect's place: expanding rings with an
// explosion plane, a wall of four glass panels, a lock-on marker on the ground under its owner,
// stacked spinning rings, a rising fire-ivy plane, a flash with light shards, a spinning fire ring
// over the owner, and a ring of four halo marks.
#include "effect/skill/SkillFx.h"

#include "3dlib/Geometry.h"
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

namespace skill_fx {

namespace {

/// Alpha rising from 0 to `top` in `steps` ticks.
void AlphaRamp(CEffectPrim& p, float top, float steps) {
    // Alpha starts at 0 and the ceiling is stored beside the speed, so the rise has a known end.
    // For the light shards, 200 over 10 ticks gives a speed of 20 a tick. `steps` is a divisor and
    // must not be 0.
    p.m_alpha = 0;
    p.m_maxAlpha = top;
    p.m_alphaSpeed = top / steps;
}

/// The expanding ground ring of the magnum break.
void BreakRing(CVelEffect& e, int duration) {
    CEffectPrim* p = Launch(e, 12);
    if (!p)
        return;
    // The duration goes in first because the braking and the fade-out tick below are worked out
    // from it. It is a divisor, so it has to be above 0.
    p->m_duration = duration;
    p->m_renderFlags |= 0x200;
    p->m_anglePitch = 90;
    p->m_radiusSpeed = 1.75f;
    // The braking is sized so that, summed over the whole life, it takes off half the starting
    // speed: 1.75 falls to 0.875, whatever the duration. A shorter ring therefore brakes harder.
    p->m_radiusAccel = p->m_radiusSpeed / static_cast<float>(p->m_duration) * -0.5f;
    p->m_maxSize = 12;
    p->m_alpha = 0;
    // The rise to the launch default of the maximum alpha takes 15 ticks, and the fade is set to
    // begin 15 ticks before the end. With a duration of 30 both meet at tick 15, so that ring has
    // no steady stretch between them.
    p->m_alphaSpeed = p->m_maxAlpha / 15;
    p->m_fadeOutFrame = p->m_duration - 15;
    p->InitParticles();
    Textures(*p, {"effect\\ring_yellow.tga"});
}

/// A shard of light turning round the screen point of the owner (the flasher's).
void LightShard(CVelEffect& e, int duration, float heightSpeedBase, int heightSpeedRange,
                float heightSpeedDiv) {
    CEffectPrim* p = Launch(e, 3);
    if (!p)
        return;
    p->m_duration = duration;
    p->m_anchorOffset.y = -40;
    p->m_angleYaw = static_cast<float>(Rand() % 360);
    // Random whole tenths: the spin lies between 1.0 and 6.9, and the arc below between 0.5 and
    // 2.9, so no two shards need look alike.
    p->m_spinSpeed = static_cast<float>(10 + Rand() % 60) / 10;
    // Dividing by -1.5 makes the braking remove two thirds of the spin over the life. A shard
    // starting at 6.0 ends near 2.0 and never turns backwards.
    p->m_spinAccel = p->m_spinSpeed / static_cast<float>(p->m_duration) / -1.5f;
    p->m_arcAngle = static_cast<float>(5 + Rand() % 25) / 10;
    p->m_height = static_cast<float>(20 + Rand() % 40);
    // The range is the divisor of a remainder and must not be 0. With the flasher's 50, 30 and 10
    // the speed comes out between 5.0 and 7.9.
    p->m_heightSpeed = (heightSpeedBase + static_cast<float>(Rand() % heightSpeedRange)) / heightSpeedDiv;
    AlphaRamp(*p, 200, 10);
    // Integer division: 70 ticks give 70 - 23, so the fade begins at tick 47.
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
    Textures(*p, {"EFFECT\\alpha_center.tga"});
}

} // namespace

bool ProcessGlassWall(CVelEffect& e, const EffectCall&) {
    if (e.m_frame == 0) {
        Wave(e, "effect\\EF_GlassWall.wav");
        const int a = FacingAngle(e);
        // The offsets below are written for an owner facing angle 0. This matrix turns them with
        // the facing, and the panels' own yaw adds the same angle, so the wall keeps its shape in
        // every direction.
        const CMatrix m = Yaw(a);
        for (int k : {1, -1}) {
            for (int panel = 0; panel < 2; ++panel) {
                CEffectPrim* p = Launch(e, 15);
                // This leaves only the inner loop, so a failed launch on one side does not stop
                // the try for the opposite side.
                if (!p)
                    break;
                if (panel == 0) {
                    // Offsets and widths are paired: the panels 2.6 out are 3.0 wide, and those
                    // 3.0 out are 2.6 wide. Change one number and its partner in the other branch
                    // has to follow, or the corners no longer meet.
                    p->m_anchorOffset = m.Transform({0, 0, 2.6f * static_cast<float>(k)});
                    p->m_angleYaw = static_cast<float>(a + 90);
                    p->m_width = 3.0f;
                } else {
                    p->m_anchorOffset = m.Transform({3.0f * static_cast<float>(k), 0, 0});
                    p->m_angleYaw = static_cast<float>(a);
                    p->m_width = 2.6f;
                }
                p->m_duration = e.m_duration;
                p->m_flags = 0x28;
                p->m_heightFlipPeriod = 50;
                p->m_height = 40;
                p->m_heightSpeed = 0.25f;
                AlphaRamp(*p, 180, 6);
                // Six ticks of fade mirror the six ticks of rise set just above, where alpha
                // climbs by 30 a tick.
                p->m_fadeOutFrame = p->m_duration - 6;
                Textures(*p, {"effect\\ring_blue.tga"});
            }
        }
    }
    // The animation is stepped on every tick, the first included, and its result is dropped. Only
    // the tick count decides the return value, which is false just on the tick equal to the
    // duration.
    e.StepStrAnimation(0, -80, 0);
    return e.m_frame != e.m_duration;
}

bool ProcessMagnumBreak(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\EF_MagnumBreak.wav");
    // Two rings leave at the same speed: this one lasts as long as the effect, the later one 30
    // ticks. Their different braking pulls them apart. Each launch is checked on its own, so
    // losing one piece does not cost the others.
    BreakRing(e, e.m_duration);
    if (CEffectPrim* p = Launch(e, 14)) {
        p->m_duration = e.m_duration;
        p->m_radiusSpeed = 1.15f;
        p->m_radiusAccel = p->m_radiusSpeed / static_cast<float>(p->m_duration) * -0.5f;
        p->m_spinSpeed = 3.0f;
        p->m_alpha = 0;
        p->m_alphaSpeed = p->m_maxAlpha / 15;
        p->m_fadeOutFrame = p->m_duration - 15;
        Textures(*p, {"effect\\대폭발.tga"});
    }
    BreakRing(e, 30);
    return true;
}

bool ProcessFireRing(CVelEffect& e, const EffectCall&) {
    // Called ahead of the tick test so that it runs on every tick, while the ring itself is built
    // only on tick 0.
    ScreenPoint(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = Launch(e, 0);
    if (!p)
        return true;
    p->m_duration = 30;
    p->m_anchorOffset.y = -20;
    p->m_width = 10;
    p->m_height = 10;
    p->m_widthSpeed = 5.7f;
    p->m_heightSpeed = 5.7f;
    p->m_angleRoll = static_cast<float>(Rand() % 360);
    p->m_rollSpeed = -18;
    // The roll and its braking have opposite signs. -18 / 30 / -2.5 is 0.24 a tick, or 7.2 over
    // the life, so the roll slows from -18 to about -10.8.
    p->m_rollAccel = p->m_rollSpeed / static_cast<float>(p->m_duration) / -2.5f;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 2;
    Textures(*p, {"effect\\FireRing.tga"});
    p->m_ring[0].active = 0;
    return true;
}

bool ProcessLockOn(CVelEffect& e, const EffectCall&) {
    Follow(e);
    // Only the launch of the two planes belongs to tick 0; the ground height at the bottom is set
    // again on every tick.
    if (e.m_frame == 0)
        for (int yaw : {0, 45}) {
            CEffectPrim* p = Launch(e, 15);
            if (!p)
                break;
            p->m_angleYaw = static_cast<float>(yaw);
            p->m_duration = e.m_duration;
            p->m_flags |= 0x800;
            p->m_spinSpeed = 4.5f;
            p->m_angleRoll = 90;
            p->m_width = 30;
            p->m_height = 30;
            // Losing one unit a tick from 30, the mark is down to about 10 when the change at tick
            // 20 stops it. A later change tick would bring it closer to vanishing.
            p->m_widthSpeed = -1;
            p->m_heightSpeed = -1;
            // The shrinking stops on tick 20.
            p->m_changeFrame = 20;
            p->m_changeWidthSpeed = p->m_changeHeightSpeed = 0;
            p->m_changeWidthAccel = p->m_changeHeightAccel = 0;
            p->m_colorStepPeriod = 20;
            p->m_red = 250;
            p->m_green = 150;
            p->m_blue = 150;
            // Green and blue drop together, so the mark moves from pale to pure red: 150 at 15 a
            // step is used up after ten steps.
            p->m_greenSpeed = -15;
            p->m_blueSpeed = -15;
            Textures(*p, {"effect\\LockOn128.tga"});
        }
    // This has to come after Follow, because it replaces whatever height the position had with the
    // ground's. y grows downward, so subtracting 2 keeps the mark just above the surface.
    e.m_pos.y = EffectGroundHeight(e.m_pos.x, e.m_pos.z) - 2;
    return true;
}

bool ProcessFlasher(CVelEffect& e, const EffectCall&) {
    ScreenPoint(e);
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\hunter_flasher.wav");
    if (CEffectPrim* p = Launch(e, 15)) {
        p->m_duration = 70;
        p->m_flags = 0x41;
        p->m_renderFlags |= 2;
        p->m_anchorOffset.y = -10;
        p->m_width = 20;
        p->m_height = 20;
        AlphaRamp(*p, 200, 6);
        p->m_hasAlphaKeys = 1;
        p->m_keyFrames = {40, 100};
        p->m_keyValues = {120, 0};
        p->m_keyValues2 = {200, 80};
        p->m_fadeOutFrame = p->m_duration - 10;
        Textures(*p, {"effect\\thunder_center.bmp"});
    }
    // Twenty separate primitives, each with its own random angle, spin and size. They are given
    // the same 70 ticks as the central flash, so the two durations should be changed together.
    for (int i = 0; i < 20; ++i)
        LightShard(e, 70, 50, 30, 10);
    return true;
}

bool ProcessFireIvy(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\wizard_fire_ivy.wav");
    CEffectPrim* p = Launch(e, 15);
    if (!p)
        return true;
    p->m_duration = e.m_duration;
    p->m_flags = 0x140;
    p->m_renderFlags |= 2;
    p->m_width = 3.5f;
    p->m_height = 3.5f;
    // It rises 25 units over its life.
    p->m_velocity.y = -(25.0f / static_cast<float>(p->m_duration > 0 ? p->m_duration : 1));
    // y grows downward, so this starts the plane 5 units up and the negative velocity carries it
    // higher. The velocity divides by 1 when the duration is not positive, which avoids a division
    // by zero.
    p->m_anchorOffset.y = -5;
    Textures(*p, {"effect\\fire_ivy.bmp"});
    return true;
}

bool ProcessStackedRings(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    for (int i = 1; i <= 3; ++i) {
        CEffectPrim* p = Launch(e, 13);
        if (!p)
            break;
        // The ring number counted backwards makes the narrow rings tall and the wide ones low.
        // Radii 4, 5 and 6 get heights 27.5, 15.5 and 7.5; for the first, n is 3 and 3 * 4 * 2 +
        // 3.5 is 27.5.
        const int n = 4 - i;
        p->m_duration = e.m_duration;
        p->m_spinSpeed = -3;
        p->m_topRadius = static_cast<float>(i + 3);
        p->m_maxSize = static_cast<float>(i) + 1.5f;
        p->m_height = static_cast<float>(n * (n + 1) * 2) + 3.5f;
        p->m_rollSpeed = -0.5f;
        p->m_alpha = 240;
        // Zero in the row's first argument picks red; any other value gives white.
        Textures(*p, {call.args[0] == 0 ? "effect\\magic_red.tga" : "effect\\ring_white.tga"});
    }
    return true;
}

bool ProcessKingsGrace(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    for (int i = 0; i < 4; ++i) {
        CEffectPrim* p = Launch(e, 171);
        if (!p)
            break;
        p->m_renderFlags = 5;
        p->m_duration = e.m_duration;
        Textures(*p, {"effect\\lg_kings_grace.tga"});
        // Each mark is a primitive of its own and sets up only its first slot, so the four differ
        // in nothing but the angle stored below.
        RingSlot& s = p->m_ring[0];
        s.active = 1;
        s.alpha = 0;
        s.tick = 0;
        for (int j = 0; j <= 10; ++j)
            s.pointHeight[j] = 0;
        // Set after the clearing loop, which covers entries 0 to 10 and would wipe this and the
        // next value. The four marks get 0, 90, 180 and 270 degrees.
        s.pointHeight[6] = static_cast<float>(i * 90);
        s.pointHeight[7] = -8;
        s.pointFlag[0] = 1;
        s.radius = 8;
    }
    return true;
}

} // namespace skill_fx
