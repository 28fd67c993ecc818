// Things thrown out of a character: item pictures and coins flung about, a shield that flies out
// and back, shots and ivy that fly to the target point, fans of slashes and sonic waves, weapons
// dropped from above, lens glints, a whirling storm and bursts of ivy. Each launches on the
// frames its throw starts; the primitives fly on by themselves.
#include "effect/skill/NewerFx.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

#include <cmath>

namespace newer_fx {

namespace {

using skill_fx::Follow;
using skill_fx::Rand;

using skill_fx::Fl;

/// A whole-degree argument of a row as the 16-bit angle word it becomes.
int16_t Degrees(int v) { return static_cast<int16_t>(skill_fx::Clamped(Fl(v), -32768, 32767)); }

/// Layers 1 to 3 on and fully transparent: the trail records the flying primitives copy layer 0
/// into.
void TrailLayers(CEffectPrim& p) {
    for (int k = 1; k < 4; ++k) {
        p.m_ring[k].active = 1;
        p.m_ring[k].alpha = 0;
    }
}

/// Four flecks flung from the effect's target point after a random delay, in random directions.
bool Flecks(CVelEffect& e, const EffectCall& call, float growth, float speed, uint8_t style) {
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = skill_fx::LaunchOnFrameZero(e, 43, call);
    e.m_pos.y -= 12;
    if (!p)
        return true;
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        PutLayerPos(s, e.m_param.x, e.m_param.y, e.m_param.z);
        s.tick = -18 - Rand() % 30;
        s.radius = 12.0f;
        s.pointHeight[0] = growth;
        s.tilt = static_cast<int16_t>(Rand() % 360);
        s.arc = static_cast<int16_t>(Rand() % 360);
        s.startAngle = static_cast<int16_t>(Rand() % 360);
        s.pointHeight[2] = Fl(Rand() % 360);
        s.pointHeight[1] = speed;
        s.alpha = 0;
        s.pointFlag[0] = style;
    }
    return true;
}

/// How a shot looks: its kind, picture, launch sound, and the flying layer's own words.
struct ShotLook {
    int kind;
    /// The picture; none takes the row's.
    const char* texture;
    const char* wave;
    int32_t tick;
    /// Size = level × perLevel + base.
    float perLevel, base;
    int16_t alpha;
    uint8_t burst;
    bool clearsCounter7;
};

constexpr ShotLook kShot{42, nullptr, "effect\\cru_shield boomerang.wav", 0, 0, 7.0f, 255, 0, false};
constexpr ShotLook kIvyShot{97, "effect\\blue_ivy.bmp", nullptr, -15, 0.4f, 2.0f, 5, 1, true};
constexpr ShotLook kIvyShotLoud{
    42, "effect\\blue_ivy.bmp", "effect\\mon_탄지신통.wav", -15, 0.4f, 2.0f, 5, 1, true};

/// One shot from the owner to the effect's target point, climbing or sinking on the way so that
/// it arrives at the target's height.
bool Shot(CVelEffect& e, const EffectCall& call, const ShotLook& look) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    if (look.wave)
        skill_fx::Wave(e, look.wave);
    CEffectPrim* p = look.texture ? skill_fx::LaunchLayered(e, look.kind, {look.texture})
                                  : skill_fx::LaunchLayeredCp(e, look.kind, call.texts[0]);
    if (!p)
        return true;
    p->m_size = 0;
    p->m_offset = e.m_param;
    RingSlot& s = p->m_ring[0];
    s.active = 1;
    const float dx = e.m_param.x - e.m_pos.x, dz = e.m_param.z - e.m_pos.z;
    const float ground = SqrtF(dx * dx + dz * dz);
    const float distance = std::isfinite(ground) && ground > 0 ? ground : 0.0f;
    s.height = distance;
    s.pointHeight[8] = 0;
    PutLayerPos(s, e.m_pos.x, e.m_pos.y - 8, e.m_pos.z);
    s.startAngle = 0;
    s.pointHeight[1] = 2.0f;
    // A target straight under or over the owner (or an unusable target point) has no ground
    // distance to spread the climb over: the shot then keeps its height.
    const float climb = distance > 0 ? 2.0f / distance * (e.m_param.y - e.m_pos.y) : 0.0f;
    s.pointHeight[2] = std::isfinite(climb) ? climb : 0.0f;
    s.arc = 0;
    s.pointFlag[0] = 0;
    s.pointFlag[1] = 0;
    s.tick = look.tick;
    s.radius = Fl(e.m_level) * look.perLevel + look.base;
    s.alpha = look.alpha;
    s.pointFlag[2] = look.burst;
    if (look.clearsCounter7)
        s.pointHeight[7] = 0;
    TrailLayers(*p);
    return true;
}

/// Four slashes at the effect, 10 units up with a little random height each, starting one tick
/// apart after a delay of about 28 ticks.
void Slashes(CEffectPrim& p, const CVelEffect& e, int firstTick, int16_t direction, uint8_t style) {
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p.m_ring[k];
        s.active = 1;
        s.tick = firstTick + k;
        s.radius = 20.0f;
        s.alpha = 0;
        PutLayerPos(s, e.m_pos.x, e.m_pos.y - 10 + Fl(Rand() % 5), e.m_pos.z);
        s.startAngle = direction;
        s.pointHeight[1] = 0.8f;
        s.pointFlag[0] = 0;
        s.pointFlag[1] = style;
    }
}

/// A weapon or bottle dropped from above: its size, drop height and the kind's modes.
struct DropLook {
    float size;
    float height;
    /// A random part taken off the drop height (none when 0).
    int heightSpread;
    uint8_t mode2, mode3;
};

DropLook DropOf(int variant) {
    switch (variant) {
    case 0:
        return {12.0f, -115, 0, 7, 0};
    case 4:
        return {14.0f, -115, 56, 7, 0};
    case 1:
        return {8.0f, -80, 0, 9, 1};
    case 2:
        return {8.0f, -80, 0, 9, 3};
    case 3:
        return {8.0f, -80, 0, 9, 4};
    default:
        return {8.0f, -80, 0, 7, 0};
    }
}

/// The storm's column: height, size, the two layer speeds, its look and how it fades.
struct StormLook {
    float height, size, seg0, seg1;
    uint8_t look, fade;
};

StormLook StormOf(int variant) {
    switch (variant) {
    case 10:
        return {14.0f, 0, 70.0f, 5.0f, 14, 1};
    case 2:
        return {40.0f, 2.0f, 50.0f, 5.0f, 10, 10};
    default:
        return {40.0f, 2.0f, 50.0f, 5.0f, 10, 0};
    }
}

/// Four ivy strands 45 degrees apart from the base heading, with their own speeds, turns and
/// widths; `delayed` strands wait a random few ticks.
bool Ivy(CVelEffect& e, const EffectCall& call, int kind, float size, bool delayed, float speed, float length,
         float sweep, int16_t alpha) {
    CEffectPrim* p = skill_fx::LaunchOnFrameZero(e, kind, call);
    if (!p)
        return true;
    p->m_size = size;
    p->AllSlotsOff();
    const int base = call.args[0];
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = p->m_ring[i];
        s.active = 1;
        s.tick = delayed ? -(Rand() % 20) : 0;
        s.height = speed + Fl(Rand() % 11) * 0.2f;
        s.radius = length;
        s.pointHeight[0] = sweep;
        s.startAngle = static_cast<int16_t>(Rand() % 360);
        s.tilt = Degrees(45 * i + base);
        s.alpha = alpha;
        s.arc = static_cast<int16_t>(180 + Rand() % 91);
        s.pointHeight[1] = Fl(3 + Rand() % 4);
    }
    return true;
}

} // namespace

bool ProcessFlungItems(CVelEffect& e, const EffectCall& call) {
    const auto style = static_cast<uint8_t>(call.args[0]);
    return Flecks(e, call, 1.0f, call.reals[0], style == 1 ? 6 : style == 7 ? 7 : 2);
}

bool ProcessFlungCoins(CVelEffect& e, const EffectCall& call) { return Flecks(e, call, 1.5f, 3.5f, 1); }

bool ProcessBoomerang(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame == 0)
        skill_fx::Wave(e, "effect\\cru_shield boomerang.wav");
    // Five throws, one every third frame.
    if (e.m_frame < 0 || e.m_frame > 12 || e.m_frame % 3 != 0)
        return true;
    CEffectPrim* p = skill_fx::LaunchLayeredCp(e, 116, call.texts[0]);
    if (!p)
        return true;
    p->m_size = 0;
    RingSlot& s = p->StartSlot();
    PutLayerPos(s, e.m_pos.x, e.m_pos.y - 8, e.m_pos.z);
    s.radius = 5.0f;
    s.pointHeight[8] = 0;
    s.alpha = 25;
    s.startAngle = static_cast<int16_t>(Rand() % 360);
    s.pointHeight[1] = 2.5f;
    // The throw starts behind the owner so that it passes through it on the way out.
    s.extra[0] -= 2.5f * 15 * GetCos(s.startAngle);
    s.extra[2] -= 2.5f * 15 * GetSin(s.startAngle);
    s.arc = 0;
    s.pointFlag[0] = 0;
    s.pointFlag[2] = 0;
    TrailLayers(*p);
    return true;
}

bool ProcessShot(CVelEffect& e, const EffectCall& call) { return Shot(e, call, kShot); }
bool ProcessIvyShot(CVelEffect& e, const EffectCall& call) { return Shot(e, call, kIvyShot); }
bool ProcessIvyShotLoud(CVelEffect& e, const EffectCall& call) { return Shot(e, call, kIvyShotLoud); }

namespace thrown {

bool ProcessSlashFan(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = skill_fx::LaunchLayered(e, 92, {"effect\\purpleslash.tga"});
    if (!p)
        return true;
    p->m_size = 0;
    const int r = Rand() % 6;
    Slashes(*p, e, -28 - r, Degrees(call.args[0]), 0);
    return true;
}

} // namespace thrown

bool ProcessSonicWave(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    const int variant = call.args[0];
    CEffectPrim* p = variant == 1
                         ? skill_fx::LaunchLayered(e, 86,
                                                   {"effect\\sonic_wave1.tga", "effect\\sonic_wave2.tga",
                                                    "effect\\sonic_wave3.tga", "effect\\sonic_wave4.tga"})
                         : skill_fx::LaunchLayered(e, 86, {"effect\\purpleslash.tga"});
    if (!p)
        return true;
    p->m_size = 0;
    p->m_offset = e.m_param;
    p->m_pos = e.m_pos;
    Slashes(*p, e, -28, 0, static_cast<uint8_t>(variant));
    return true;
}

bool ProcessFallingItem(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = skill_fx::LaunchOnFrameZero(e, 87, call);
    if (!p)
        return true;
    const int variant = call.args[0];
    const DropLook look = DropOf(variant);
    p->m_size = 0;
    RingSlot& s = p->StartSlot();
    s.radius = look.size;
    s.alpha = 0;
    // The drop starts straight above the effect (the kind's start offset, x, y and z).
    s.extra[6] = 0;
    s.extra[8] = 0;
    s.extra[7] = look.heightSpread > 0 ? look.height - Fl(Rand() % look.heightSpread) : look.height;
    s.startAngle = 0;
    s.pointHeight[1] = 3.0f;
    s.arc = static_cast<int16_t>(Rand() % 360);
    s.pointFlag[0] = 0;
    s.pointFlag[2] = look.mode2;
    if (look.mode3)
        s.pointFlag[3] = look.mode3;
    s.pointFlag[4] = static_cast<uint8_t>(variant);
    TrailLayers(*p);
    return true;
}

bool ProcessGlints(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = skill_fx::LaunchOnFrameZero(e, 44, call);
    if (!p)
        return true;
    e.m_pos.y -= 9;
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.tick = -10 - Rand() % 25;
        s.radius = -10.0f;
        s.pointHeight[0] = 3.0f;
        s.tilt = static_cast<int16_t>(Rand() % 360);
        s.arc = static_cast<int16_t>(Rand() % 360);
        s.pointHeight[1] = 0.7f;
        s.alpha = 0;
        s.pointFlag[0] = static_cast<uint8_t>(call.args[0]);
        s.pointFlag[1] = 24;
    }
    return true;
}

bool ProcessStorm(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = skill_fx::LaunchOnFrameZero(e, 103, call);
    if (!p)
        return true;
    const int variant = call.args[0];
    const StormLook look = StormOf(variant);
    p->m_size = 0;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    s.alpha = 0;
    s.startAngle = static_cast<int16_t>(Rand() % 360);
    s.pointFlag[4] = static_cast<uint8_t>(variant);
    s.height = look.height;
    s.radius = look.size;
    s.pointHeight[0] = look.seg0;
    s.pointHeight[1] = look.seg1;
    s.pointFlag[0] = look.look;
    s.pointFlag[5] = look.fade;
    return true;
}

bool ProcessIvyBurst(CVelEffect& e, const EffectCall& call) {
    return Ivy(e, call, 91, 10.0f, true, 2.0f, 5.0f, -10.0f, 0);
}

bool ProcessIvyRing(CVelEffect& e, const EffectCall& call) {
    return Ivy(e, call, 77, call.args[1] == 1 ? 10.0f : 4.0f, false, 4.0f, 14.0f, -14.0f, 100);
}

} // namespace newer_fx
