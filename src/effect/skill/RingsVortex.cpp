// Rings of textured wall segments round the owner or the target point: coloured ground rings that
// turn and widen, rings rising at random phases, flash rings that stretch a short effect, a ring
// pulse every 100 ticks, and the tetra vortex that opens over the target at tick 80.
#include "effect/skill/NewerFx.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

#include <iterator>

namespace newer_fx {

// Named rather than unnamed: the skill files are compiled in batches, where unnamed helpers of
// two files would meet.
namespace ring_fx {

using skill_fx::Rand;

/// The ground rings' words by variant; variants outside the table take the first row's.
struct GroundRingLook {
    float size;
    float heightScale;
    int16_t tilt;
};
constexpr GroundRingLook kGroundRingLooks[] = {
    {0, 25, 80},  // 0: the plain ring
    {0, 25, 80},  // 1: fades in slowly
    {0, 15, 70},  // 2: low and flatter
    {17, 25, 80}, // 3: the tinted owner's ring
    {0, 25, 80},  // 4: fades fast
};
/// The slow rings turn by 3 and widen by 0.1 a tick where the others turn by 5 and widen by 0.3:
/// the kind reads an acceleration of 99 as that mark.
constexpr GroundRingLook kSlowGroundRing{0, 25, 80};
constexpr float kSlowRingMark = 99;

/// How a rising ring's variant sets its primitive and layers. The size is `sizes[rand() %
/// sizeChoices]` (one choice: no draw; none: the primitive keeps its own); each layer starts at
/// tick rand() % tickRange + tickFrom, `distFrom` plus (rand() % distRange) x `distStep` from the
/// ring's centre (no draw without a range).
struct RisingRingLook {
    int variant;
    /// The aimed rings know this variant too; the others fall to the default row.
    bool aimed;
    int sizeChoices;
    float sizes[5];
    int16_t alpha;
    float height, heightStep;
    int tickRange, tickFrom;
    int distRange;
    double distStep, distFrom;
};
constexpr RisingRingLook kRisingRingLooks[] = {
    {0, true, 1, {4}, 150, 120, 0, 40, 60, 0, 0, 5},
    {1, true, 1, {4}, 150, 120, 0, 40, 60, 0, 0, 5},
    {2, true, 1, {7}, 150, 120, 0, 40, 60, 0, 0, 5},
    {3, true, 1, {6}, 150, 120, 0, 40, 60, 0, 0, 5},
    {10, true, 5, {4, 5, 6, 7, 8}, 150, 120, 0, 100, 0, 41, 1, 0},
    {11, true, 1, {5}, 50, 60, 20, 40, 60, 31, 0.1, 6},
    {12, false, 3, {4, 40, 41}, 130, 30, 30, 50, 50, 17, 1, 0},
};
constexpr RisingRingLook kOtherRisingRing{-1, true, 0, {}, 150, 120, 0, 40, 60, 0, 0, 5};

const RisingRingLook& RisingLookOf(int variant, bool aimed) {
    for (const RisingRingLook& r : kRisingRingLooks)
        if (r.variant == variant && (r.aimed || !aimed))
            return r;
    return kOtherRisingRing;
}

/// The flash rings' tallest layer by variant (each further layer one lower).
int FlashRingHeight(int variant) { return variant == 2 ? 25 : variant == 22 ? 15 : 20; }

/// The ring pulse's size by variant.
float PulseSize(int variant) { return variant == 1 ? 8.0f : variant == 2 ? 6.0f : 4.0f; }

/// The vortex's colour scheme by effect id; an id without one (804) leaves the word unset, 0.
struct VortexScheme {
    int effectId;
    uint8_t scheme;
};
constexpr VortexScheme kVortexSchemes[] = {{970, 20}, {971, 18}, {972, 17}, {973, 19}};

uint8_t VortexSchemeOf(int effectId) {
    for (const VortexScheme& v : kVortexSchemes)
        if (v.effectId == effectId)
            return v.scheme;
    return 0;
}

/// Every segment height of the layer 0 and every segment flag `done`.
void ClearSegments(RingSlot& s, uint8_t done = 0) {
    for (float& h : s.pointHeight)
        h = 0;
    for (uint8_t& d : s.pointFlag)
        d = done;
}

void GroundRings(CVelEffect& e, const EffectCall& call, const GroundRingLook& look, bool slow) {
    CEffectPrim* p = skill_fx::LaunchOnFrameZero(e, 31, call);
    if (!p)
        return;
    p->m_size = look.size;
    if (slow)
        p->m_speedAccel = kSlowRingMark;
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->StartSlot(k);
        s.arc = 360;
        s.height = look.heightScale;
        s.tilt = look.tilt;
        s.startAngle = static_cast<int16_t>(90 * k);
        s.alpha = 0;
        s.radius = static_cast<float>(k + 1);
        // The kind reads the variant as its fade style.
        s.param = static_cast<int16_t>(call.args[0]);
        s.extra[1] = 0;
        ClearSegments(s);
    }
}

void RisingRings(CVelEffect& e, const EffectCall& call, bool aimed) {
    if (e.m_frame != 0)
        return;
    skill_fx::Follow(e);
    CEffectPrim* p = LaunchOwned(e, 137, 5);
    if (!p)
        return;
    skill_fx::TextureCp(*p, call.texts[0]);
    const RisingRingLook& look = RisingLookOf(call.args[0], aimed);
    if (look.sizeChoices == 1)
        p->m_size = look.sizes[0];
    else if (look.sizeChoices > 1)
        p->m_size = look.sizes[Rand() % look.sizeChoices];
    p->AllSlotsOff();
    const vector3d toTarget = e.m_param - e.m_pos;
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->m_ring[k];
        s.active = 1;
        s.arc = 360;
        s.startAngle = static_cast<int16_t>(90 * k);
        s.alpha = look.alpha;
        s.height = look.height + look.heightStep * static_cast<float>(k);
        s.extra[1] = 0;
        // Rings of one call start at different points of their rise.
        s.tick = Rand() % look.tickRange + look.tickFrom;
        const double d =
            look.distRange > 0 ? (Rand() % look.distRange) * look.distStep + look.distFrom : look.distFrom;
        const int a = Rand() % 360;
        s.extra[0] = GetCos(a) * static_cast<float>(d);
        s.extra[2] = GetSin(a) * static_cast<float>(d);
        s.radius = static_cast<float>((Rand() % 11) * 0.015 + 0.15);
        s.param = 0;
        s.tilt = 90;
        ClearSegments(s);
        s.extra[9] = aimed ? toTarget.x : 0;
        s.extra[10] = aimed ? toTarget.y : 0;
        s.extra[11] = aimed ? toTarget.z : 0;
    }
}

} // namespace ring_fx

bool LaunchGroundRings(CVelEffect& e, const EffectCall& call) {
    const int v = call.args[0];
    const bool known = v >= 0 && v < static_cast<int>(std::size(ring_fx::kGroundRingLooks));
    ring_fx::GroundRings(e, call, ring_fx::kGroundRingLooks[known ? v : 0], false);
    return true;
}

bool LaunchSlowGroundRings(CVelEffect& e, const EffectCall& call) {
    ring_fx::GroundRings(e, call, ring_fx::kSlowGroundRing, true);
    return true;
}

bool LaunchRisingRings(CVelEffect& e, const EffectCall& call) {
    ring_fx::RisingRings(e, call, false);
    return true;
}

bool LaunchAimedRisingRings(CVelEffect& e, const EffectCall& call) {
    ring_fx::RisingRings(e, call, true);
    return true;
}

bool LaunchFlashRings(CVelEffect& e, const EffectCall& call) {
    // A flash shorter than its rings' fade would cut them off.
    if (e.m_frame == 0 && e.m_duration < 56)
        e.m_duration = 56;
    CEffectPrim* p = skill_fx::LaunchOnFrameZero(e, 139, call);
    if (!p)
        return true;
    p->m_size = 4.0f;
    const int base = call.args[0], v = call.args[1];
    constexpr int16_t kSpins[4] = {180, 270, 0, 90};
    // A short flash starts its layers dark, one after another.
    const bool staggered = e.m_duration <= 60;
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->m_ring[k];
        s.active = 1;
        s.tick = staggered ? -5 * k : 0;
        s.arc = 360;
        s.height = static_cast<float>(ring_fx::FlashRingHeight(v) - k);
        s.startAngle = kSpins[k];
        s.alpha = staggered ? int16_t{0} : Short(static_cast<float>(base + 45 * (3 - k)));
        s.radius = 4.1f;
        s.tilt = 80;
        s.param = static_cast<int16_t>(v);
        s.extra[1] = 0;
        ring_fx::ClearSegments(s);
    }
    return true;
}

bool LaunchRingPulse(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame < 0 || e.m_frame % 100 != 0)
        return true;
    CEffectPrim* p = LaunchOwned(e, 63, 5);
    if (!p)
        return true;
    skill_fx::Textures(*p, {"effect\\ring_white.tga"});
    p->m_size = ring_fx::PulseSize(call.args[0]);
    for (int k = 0; k < 3; ++k) {
        RingSlot& s = p->m_ring[k];
        s.active = 1;
        s.tick = -10 * k;
        s.arc = 360;
        s.height = 6.001f;
        s.startAngle = static_cast<int16_t>(25 * k);
        s.alpha = 0;
        s.radius = 0;
        s.tilt = static_cast<int16_t>(2 + k);
        s.param = 100;
        s.extra[1] = 0;
        ring_fx::ClearSegments(s, 1);
    }
    RingSlot& last = p->m_ring[3];
    last.active = 0;
    last.tick = 0;
    last.param = 4;
    return true;
}

bool LaunchTetraVortex(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    const int t = e.m_frame;
    if (t == 0) {
        skill_fx::Wave(e, "effect\\wizard_meteo.wav");
        skill_fx::Wave(e, "effect\\hunter_blastmine.wav");
    }
    if (t == 10 || t == 20 || t == 50 || t == 80)
        skill_fx::Wave(e, "effect\\wl_tetravortex.wav");
    if (t != 80)
        return true;
    CEffectPrim* p = LaunchOwned(e, 140, 5);
    if (!p)
        return true;
    const int v = call.args[0];
    if (v == 4)
        skill_fx::Textures(*p,
                           {"effect\\tv-1.bmp", "effect\\tv-2.bmp", "effect\\tv-3.bmp", "effect\\tv-4.bmp",
                            "effect\\tv-5.bmp", "effect\\tv-6.bmp", "effect\\tv-7.bmp", "effect\\tv-8.bmp"});
    p->m_size = 0;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    // Message 46 may leave the size unset (0) or give nonsense; NaN fails the test too.
    s.radius = e.m_auxPos.x > 0 ? e.m_auxPos.x : 30.0f;
    s.extra[7] = e.m_pos.y - 10;
    if (v == 4) {
        s.pointFlag[2] = ring_fx::VortexSchemeOf(e.m_effectId);
        s.arc = 120;
        s.pointHeight[10] = 1.0f;
    } else {
        s.pointFlag[2] = 17;
        s.arc = 135;
        s.pointHeight[10] = 0;
    }
    s.pointHeight[8] = 0;
    s.alpha = 200;
    PutLayerPos(s, e.m_param.x, e.m_param.y - 35, e.m_param.z);
    s.startAngle = static_cast<int16_t>(skill_fx::Rand() % 360);
    s.pointFlag[0] = 0;
    s.pointFlag[4] = static_cast<uint8_t>(v);
    return true;
}

} // namespace newer_fx
