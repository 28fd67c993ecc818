// The short bursts where a blow lands: a flash ring or lens flashes, small sparks flying off, lens
// streaks on the screen, and the animated explosion puffs of the napalm beat.
#include "effect/skill/SkillFx.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "state/GameStateDisplay.h"

#include <string>

namespace skill_fx {

namespace {

using skill_fx::Fl;

/// How the sparks of a hit differ.
struct SparkStyle {
    // Speeds are in hundredths of a unit: 60 and 90 give 0.60 to 1.49. The range is the divisor of
    // a remainder, so it must be above 0. The initializers below go by position, so keep the order
    // of the fields.
    int speedBase, speedRange;
    bool shrink;   ///< the size falls to nothing over the life
    bool dark;     ///< drawn dark grey
    bool bouncing; ///< kind 6, thrown back and up
};

/// A spark flying off the hit point, its direction round the facing angle.
void Spark(CVelEffect& e, int a, const SparkStyle& style) {
    CEffectPrim* p = Launch(e, style.bouncing ? 6 : 5);
    if (!p)
        return;
    // A bouncing spark leaves 140 to 219 degrees from the facing angle, roughly the opposite way.
    // The others stay from 40 degrees on one side to 39 on the other.
    const int yaw = style.bouncing ? a + 140 + Rand() % 80 : a - 40 + Rand() % 80;
    const int pitch = -50 + Rand() % 100;
    p->m_angleYaw = Fl(yaw);
    p->m_anglePitch = Fl(pitch);
    p->m_dirMatrix = YawPitch(yaw, pitch);
    const int d = 4 + Rand() % 4;
    // The spark starts 4 to 7 units out along its own direction instead of at the centre. The
    // offset below also lifts it by 10, as y grows downward.
    const vector3d v = p->m_dirMatrix.Transform({0, 0, Fl(d)});
    p->m_wander = v;
    p->m_anchorOffset = {v.x, v.y - 10, v.z};
    if (style.bouncing) {
        // The pitched matrix was needed for the starting offset above. From here a bouncing spark
        // keeps only the yaw, so its forward motion is level and the second speed alone gives the
        // rise. Moving this line up would flatten the start positions.
        p->m_dirMatrix = Yaw(yaw);
        // At least 6 ticks, so the divisions by the duration are sound. It must be set before both
        // accelerations are worked out.
        p->m_duration = 6 + Rand() % 24;
        p->m_speed = Fl(style.speedBase + Rand() % style.speedRange) / 100;
        p->m_speedAccel = p->m_speed / Fl(p->m_duration) * -0.5f;
        p->m_speed2 = Fl(30 + Rand() % 90) / -100;
        // Twice the speed over the life, with the sign turned, reverses it by the end. A speed of
        // -0.6 over 12 ticks gets 0.1 a tick: it is 0 at tick 6 and 0.6 at tick 12, so the spark
        // goes up and comes down again.
        p->m_speed2Accel = -(p->m_speed2 / Fl(p->m_duration) * 2);
    } else {
        p->m_speed = Fl(style.speedBase + Rand() % style.speedRange) / 100;
        p->m_duration = 6 + Rand() % 24;
        p->m_speedAccel = p->m_speed / Fl(p->m_duration) * -0.5f;
    }
    p->m_size = Fl(60 + Rand() % 100) / 100;
    // Reaches zero just as the life ends: size 1.2 over 24 ticks loses 0.05 a tick.
    if (style.shrink)
        p->m_sizeSpeed = -(p->m_size / Fl(p->m_duration));
    p->m_fadeOutFrame = 0;
    if (style.dark)
        p->m_red = p->m_green = p->m_blue = 20;
    p->m_trailCount = 3;
    Sprite(*p, "이팩트\\particle1");
}

/// A flat ring facing the hit's direction that widens ever slower: the hits' rings and lens flashes.
CEffectPrim* FacingRing(CVelEffect& e, int a, int duration) {
    CEffectPrim* p = Launch(e, 13);
    if (!p)
        return nullptr;
    p->m_duration = duration;
    p->m_angleYaw = Fl(a);
    p->m_anglePitch = -90;
    // Built from the same two angles as the fields above. A change to one has to be made in the
    // other, or the ring's facing and its movement disagree.
    p->m_dirMatrix = PitchYaw(-90, a);
    p->m_anchorOffset = {0, -10, 0};
    p->m_speed = 0.7f;
    // Takes off half of the 0.7 over the life, whatever the duration, so the ring is still moving
    // at 0.35 when it ends.
    p->m_speedAccel = p->m_speed / Fl(p->m_duration) * -0.5f;
    // Radius, height, fade and texture are left to the caller, which must test for null first.
    return p;
}

/// The blue flash ring of the plain hits.
void HitRing(CVelEffect& e, int a) {
    CEffectPrim* p = FacingRing(e, a, 10);
    if (!p)
        return;
    p->m_topRadius = 10;
    p->m_maxSize = 5;
    p->m_height = 3.5f;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 2;
    Textures(*p, {"effect\\ring_blue.tga"});
}

/// A lens flash of the heavier hits.
void LensFlash(CVelEffect& e, int a, float topRadius, float maxSize, float heightSpeed, float heightAccel) {
    CEffectPrim* p = FacingRing(e, a, 15);
    if (!p)
        return;
    p->m_heightAccel = heightAccel;
    // Integer division: with 15 ticks the fade begins at tick 10.
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
    p->m_topRadius = topRadius;
    p->m_maxSize = maxSize;
    p->m_heightSpeed = heightSpeed;
    Textures(*p, {"effect\\lens2.tga"});
}

bool PlainHit(CVelEffect& e, bool dark) {
    if (e.m_frame != 0)
        return true;
    const int a = FacingAngle(e);
    HitRing(e, a);
    // The reduced-effects setting drops the sparks of the plain hit but not its ring, which is
    // already launched. The dark hit ignores the setting.
    if (!dark && g_displayState.m_isMinEffect)
        return true;
    const SparkStyle forward{60, 90, false, dark, false}, back{60, 90, false, dark, true};
    for (int i = 0; i < 2; ++i)
        Spark(e, a, forward);
    for (int i = 0; i < 2; ++i)
        Spark(e, a, back);
    return true;
}

/// The two crossed lens streaks of the fifth and sixth hits.
bool CrossedStreaks(CVelEffect& e, const char* wave, int widthBase, int widthRange, int heightBase,
                    int heightRange, float heightSpeed) {
    ScreenPoint(e);
    if (e.m_frame != 0)
        return true;
    Wave(e, wave);
    // Drawn once, outside the loop, so the two streaks stand at right angles however the pair is
    // turned.
    const int r = Rand() % 360;
    for (int roll : {r, r + 90}) {
        CEffectPrim* p = Launch(e, 0);
        if (!p)
            break;
        p->m_angleRoll = Fl(roll);
        p->m_duration = 17;
        p->m_anchorOffset = {0, -20, 0};
        p->m_rollSpeed = -5;
        // -5 / 17 / -1.5 is about 0.2 a tick, which takes two thirds off the roll by the end
        // without reversing it.
        p->m_rollAccel = p->m_rollSpeed / Fl(p->m_duration) / -1.5f;
        p->m_width = Fl(widthBase + Rand() % widthRange);
        p->m_height = Fl(heightBase + Rand() % heightRange);
        p->m_heightSpeed = heightSpeed;
        // The width runs out exactly at the end of the life while the height keeps growing ever
        // faster, so each streak is drawn out into a thin line.
        p->m_widthSpeed = -(p->m_width / Fl(p->m_duration));
        p->m_heightAccel = 0.5f;
        p->m_fadeOutFrame = p->m_duration - p->m_duration / 2;
        p->m_ring[0].active = 0;
        Textures(*p, {"effect\\lens2.tga"});
    }
    return true;
}

} // namespace

bool ProcessHit1(CVelEffect& e, const EffectCall&) { return PlainHit(e, false); }

bool ProcessHitDark(CVelEffect& e, const EffectCall&) { return PlainHit(e, true); }

bool ProcessHit2(CVelEffect& e, const EffectCall& call) {
    ScreenPoint(e);
    if (e.m_frame != 0)
        return true;
    // Only the low byte counts, so an argument of 256 would be read as untinted.
    const bool tinted = static_cast<uint8_t>(call.args[0]) != 0;
    Wave(e, "effect\\EF_hit2.wav");
    for (int j = 0; j < 8; ++j) {
        CEffectPrim* p = Launch(e, 0);
        if (!p)
            break;
        const int theta = 45 * j;
        p->m_flags = 1;
        p->m_duration = 10 + Rand() % 20;
        // Eight spokes 45 degrees apart, each shifted by -15 to 14. Neighbours stay at least 16
        // degrees apart, so the spokes never swap places or overlap in angle.
        p->m_angleRoll = p->m_angleYaw = Fl(theta - 15 + Rand() % 30);
        p->m_speed = Fl(5 + Rand() % 45) / 10;
        p->m_speedAccel = p->m_speed / Fl(p->m_duration) * -0.5f;
        p->m_width = Fl(5 + Rand() % 15);
        p->m_height = Fl(20 + Rand() % 20);
        p->m_widthSpeed = -(p->m_width / Fl(p->m_duration));
        p->m_heightSpeed = 1.5f;
        p->m_heightAccel = 0.25f;
        const int r = Rand() % 5;
        // The start point uses the spoke's angle without the shift. Angle 0 points up the screen,
        // hence the minus on y, and 20 more lifts the centre: spoke 90 with r = 3 starts at x 3, y
        // -20.
        p->m_anchorOffset.x = GetSin(theta) * Fl(r);
        p->m_anchorOffset.y = -(GetCos(theta) * Fl(r)) - 20;
        if (tinted)
            p->m_red = p->m_green = 120;
        p->m_alpha = 0;
        // One eighth a tick reaches full alpha after 8 ticks, still within the shortest life of
        // 10.
        p->m_alphaSpeed = p->m_maxAlpha * 0.125f;
        p->m_ring[0].active = 0;
        Textures(*p, {j % 2 == 0 ? "effect\\lens1.tga" : "effect\\lens2.tga"});
    }
    return true;
}

bool ProcessHit3(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\EF_hit3.wav");
    const int a = FacingAngle(e);
    // Two flashes on the same spot, a small one and a wider one. The small one grows in height
    // twice as fast at first.
    LensFlash(e, a, 1.5f, 1.5f, 0.5f, 0.2f);
    LensFlash(e, a, 4, 1.5f, 0.25f, 0.2f);
    // All eight fly forward, shrink to nothing and start at 0.80 to 1.99, faster than the plain
    // hit's.
    for (int i = 0; i < 8; ++i)
        Spark(e, a, {80, 120, true, false, false});
    return true;
}

bool ProcessHit4(CVelEffect& e, const EffectCall&) {
    ScreenPoint(e);
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\EF_hit4.wav");
    const int a = FacingAngle(e);
    LensFlash(e, a, 4, 0.5f, 0.25f, 0.15f);
    for (int i = 0; i < 5; ++i)
        Spark(e, a, {60, 90, true, false, false});
    return true;
}

bool ProcessHit5(CVelEffect& e, const EffectCall&) {
    // Widths of 20 to 24 and heights of 30 to 39; the sixth hit uses about half of each and grows
    // more slowly.
    return CrossedStreaks(e, "effect\\EF_hit5.wav", 20, 5, 30, 10, 2.5f);
}

bool ProcessHit6(CVelEffect& e, const EffectCall&) {
    return CrossedStreaks(e, "effect\\EF_hit6.wav", 10, 5, 15, 5, 1.7f);
}

bool ProcessNapalmBeat(CVelEffect& e, const EffectCall&) {
    ScreenPoint(e);
    if (e.m_frame == 0)
        Wave(e, "effect\\EF_NapalmBeat.wav");
    // One puff a tick on ticks 0 to 14, fifteen in all. Each lasts 30 ticks, so the effect has to
    // outlive its last launch for the puffs to play out.
    if (e.m_frame > 14)
        return true;
    CEffectPrim* p = Launch(e, 0);
    if (!p)
        return true;
    p->m_duration = 30;
    // The distance is 10 to 59, which leaves the very centre free. The angle is drawn apart from
    // it, so the puffs crowd towards the middle.
    const int r = 10 + Rand() % 50;
    const int b = Rand() % 360;
    p->m_anchorOffset.x = GetSin(b) * Fl(r);
    p->m_anchorOffset.y = -(GetCos(b) * Fl(r)) - 20;
    p->m_width = p->m_height = Fl(20 + Rand() % 40);
    p->m_alpha = 0;
    p->m_alphaSpeed = p->m_maxAlpha / 10;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
    // Eight images at a delay of 2 take 16 of the 30 ticks, and with the loop off the sequence is
    // not started over in the rest.
    p->m_loop = 0;
    p->m_frameDelay = 2;
    Textures(*p, {"effect\\폭발1.TGA", "effect\\폭발2.TGA", "effect\\폭발3.TGA", "effect\\폭발4.TGA",
                  "effect\\폭발5.TGA", "effect\\폭발6.TGA", "effect\\폭발7.TGA", "effect\\폭발8.TGA"});
    p->m_ring[0].active = 0;
    return true;
}

} // namespace skill_fx
