// Crackling arcs of electricity round the effect or toward its target, up to five glowing spheres
// circling a character (their number comes with the effect), and small glowing quads rising
// round a character.
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

namespace skill_fx {

namespace {

// The 72 degree spacing used below is 360 / 5, so it has to change together with this limit.
constexpr int kMostSpheres = 5;

using skill_fx::Fl;

/// Eight arms of light every 45 degrees round the effect: one primitive of four layers, launched
/// on each frame of the method's window.
void ElectricArc(CVelEffect& e, const EffectCall& call, int from, int to, bool raised) {
    Follow(e);
    // Both ends count: a window of 0 to 3 launches four primitives, one per frame.
    if (e.m_frame < from || e.m_frame > to)
        return;
    CEffectPrim* p = LaunchLayered(e, 101, {"effect\\elec1.tga"});
    if (!p)
        return;
    p->m_size = 0;
    // Has to come before the loop, which switches on just the four slots it fills.
    p->AllSlotsOff();
    const int mode = call.args[0];
    const int base = call.args[1];
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = p->m_ring[i];
        // Resets the whole slot, so fields not set below hold their defaults.
        s = RingSlot{};
        s.active = 1;
        s.tick = 0;
        s.height = 0.1f;
        s.alpha = 0;
        // A base of 10 gives 10, 55, 100 and 145.
        s.tilt = static_cast<int16_t>(base + 45 * i);
        s.radius = 0;
        s.extra[3] = 0.01f * Fl(Rand() % 11);
        // The position is copied as it stands at launch; a later move of the effect does not
        // change these numbers.
        s.extra[0] = e.m_pos.x;
        s.extra[1] = raised ? e.m_pos.y - 5 : e.m_pos.y;
        s.extra[2] = e.m_pos.z;
        s.extra[4] = 20;
        s.param = static_cast<int16_t>(mode);
        s.arc = static_cast<int16_t>(raised ? 3 : 0);
    }
}

} // namespace

// Returns true on every path, even when the launch fails, as do the other Process functions here,
// so the result does not tell whether anything appeared.
bool ProcessElectricBolt(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchLayered(e, 102, {"effect\\elec1.tga"});
    if (!p)
        return true;
    p->AllSlotsOff();
    int16_t toTarget = 0;
    // Uses x and z only; a difference in height does not alter the direction.
    VectorToAngle(e.m_param.x - e.m_pos.x, e.m_param.z - e.m_pos.z, &toTarget);
    constexpr float kSide[4] = {0, 180, 0, 180};
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = p->StartSlot(i);
        s.height = 0.1f;
        s.alpha = 0;
        s.tilt = toTarget;
        s.radius = 0;
        // Slots 0 and 2 start at 0, slots 1 and 3 at 180.
        s.pointHeight[0] = kSide[i];
        s.extra[3] = 0.2f + 0.01f * Fl(Rand() % 6);
        s.extra[0] = e.m_pos.x;
        s.extra[1] = e.m_pos.y;
        s.extra[2] = e.m_pos.z;
        s.extra[4] = 20;
        // Starts at 1 because entry 0 holds the side value set above.
        for (int j = 1; j < 21; ++j)
            s.pointHeight[j] = 0;
        // Keeps the low byte alone: 256 becomes 0 and -1 becomes 255.
        s.param = static_cast<int16_t>(static_cast<uint8_t>(call.args[0]));
    }
    return true;
}

bool ProcessElectricArcA(CVelEffect& e, const EffectCall& call) {
    ElectricArc(e, call, 0, 3, true);
    return true;
}

bool ProcessElectricArcB(CVelEffect& e, const EffectCall& call) {
    // The three windows, 0-3, 11-14 and 20-23, do not overlap; only the first one is raised.
    ElectricArc(e, call, 11, 14, false);
    return true;
}

bool ProcessElectricArcC(CVelEffect& e, const EffectCall& call) {
    ElectricArc(e, call, 20, 23, false);
    return true;
}

bool ProcessOrbitSpheres(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    const int kind = static_cast<uint8_t>(call.args[0]);
    // The count comes with the effect as a number: its whole part, at most five; NaN, 0 or less
    // give none.
    const float p = e.m_param.x;
    const int n = Clamped(p, 0, kMostSpheres);
    const bool element = kind >= 10 && kind <= 13;
    for (int i = 0; i < n; ++i) {
        const char* texture = kind == 4    ? "effect\\RL_richs_coin_B\\rcoin1.bmp"
                              : kind == 10 ? "effect\\fire-1.bmp"
                              : kind == 11 ? "effect\\lightning-1.bmp"
                              : kind == 12 ? "effect\\water-1.bmp"
                              : kind == 13 ? "effect\\stone-1.bmp"
                                           : "effect\\thunder_center.bmp";
        CEffectPrim* sphere = Launch(e, 32);
        // Ends the whole loop, not just this turn; spheres launched before it remain.
        if (!sphere)
            return true;
        sphere->m_renderFlags = 5;
        sphere->m_duration = e.m_duration;
        RingSlot& s = sphere->m_ring[0];
        s.active = 1;
        for (int k = 0; k < 6; ++k)
            s.pointHeight[k] = Fl(Rand() % 360);
        // Uses the uncapped count, so the loop can still tell how many spheres were asked for
        // beyond five.
        const float left = p - Fl(i);
        if (kind == 1) {
            s.pointHeight[6] = Fl(72 * i);
            s.pointHeight[7] = -14;
            s.radius = 1.3f;
            s.pointHeight[10] = 1;
            s.pointFlag[0] = 0;
        } else if (kind == 3 || kind == 4) {
            // Spread evenly while the count is small enough to show them all.
            s.pointHeight[6] = p <= kMostSpheres ? 360 * Fl(i) / p : Fl(72 * i);
            s.pointHeight[7] = -15;
            // A count of 7 leaves 7, 6, 5, 4, 3, so the first two spheres get radius 2 and the
            // other three 1.
            s.radius = p > kMostSpheres && left >= 6 ? 2.0f : 1.0f;
            s.pointHeight[10] = 0;
            s.pointFlag[0] = 1;
        } else {
            s.pointHeight[6] = Fl(72 * i);
            s.pointHeight[7] = -15;
            s.radius = 2;
            s.pointHeight[10] = 0;
            // Spheres past the fifth show as brighter ones among the five.
            s.pointFlag[0] = 0;
            // A count of 12 gives 21 to the first two spheres and 20 to the rest; a count of 7
            // gives 20 to the first two and 0 to the rest.
            if (p > 10)
                s.pointFlag[0] = left >= 11 ? 21 : 20;
            else if (p > kMostSpheres && left >= 6)
                s.pointFlag[0] = 20;
        }
        // Must follow the branches above, because it replaces the flag and radius set there and
        // shifts the angle by a random amount, so these spheres are not evenly spaced.
        if (element) {
            s.pointHeight[6] = Fl((PrimInt(s.pointHeight[6]) + Rand() % 360) % 360);
            s.pointFlag[0] = static_cast<uint8_t>(kind);
            s.radius = 6;
        }
        s.pointHeight[8] = Fl(Rand() % 360);
        s.alpha = 0;
        s.tick = 0;
        Textures(*sphere, {texture});
    }
    return true;
}

bool ProcessRisingGlow(CVelEffect& e, const EffectCall& call) {
    ScreenPoint(e);
    Follow(e);
    const int kind = call.args[0];
    if (e.m_frame == 0)
        Wave(e, kind == 3 ? "effect\\소울 체인지.wav" : "effect\\EF_IncAgility.wav");
    // Launches on even frames only, frame 0 included.
    if (e.m_frame % 2 != 0)
        return true;
    CEffectPrim* p = Launch(e, 16);
    if (!p)
        return true;
    p->m_duration = 50;
    // The random yaw is used only to place the quad 2 to 8 units out from the centre. The offset
    // must be taken before the matrix is overwritten with the direction of travel.
    p->m_dirMatrix = Yaw(Rand() % 360);
    p->m_anchorOffset = p->m_dirMatrix.Transform({0, 0, Fl(2 + Rand() % 7)});
    // Straight up from there.
    p->m_dirMatrix.MakeXRotation(DegToRad(90));
    const bool strong = kind >= 2;
    // Speed runs from 0.40 to 0.89 when strong and 0.20 to 0.69 otherwise; width from 4.0 to 13.9
    // against 2.0 to 11.9.
    p->m_speed = Fl((strong ? 40 : 20) + Rand() % 50) / 100;
    p->m_width = Fl((strong ? 40 : 20) + Rand() % 100) / 10;
    p->m_height = strong ? 0.1f + 0.05f * Fl(Rand() % 6) : 0.1f + 0.1f * Fl(Rand() % 4);
    p->m_alpha = 0;
    p->m_maxAlpha = 60;
    p->m_alphaSpeed = 3;
    p->m_fadeOutFrame = 30;
    Textures(*p, {"effect\\ac_center2.tga"});
    return true;
}

} // namespace skill_fx
