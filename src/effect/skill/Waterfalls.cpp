// Things that stand for as long as their effect lives: waterfalls with their cloud of spray, the
// lasting aura round a character (a glowing ground band, two turning walls and a particle every
// ten ticks), and white beams of light.
#include "effect/skill/NewerFx.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"
#include "effect/skill/SprayDrops.h"

#include <algorithm>
#include <utility>

namespace newer_fx {

namespace {

using skill_fx::Rand;

using skill_fx::Fl;

/// A row's small number (orientation, size, colour set, variant) as the byte the kinds read.
uint8_t Byte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

constexpr int kForever = skill_fx::kEndless;

/// The two turning walls of the aura, one per tick after the band: their turns, sizes and tilts.
struct AuraWall {
    float size[2]; // variant 0, variant 1
    int16_t spin[4];
    float layerSize[4];
    int16_t tilt[4];
};
constexpr AuraWall kAuraWalls[2] = {
    {{11, 18}, {270, 0, 90, 180}, {2.5f, 5, 7.5f, 10}, {53, 60, 55, 50}},
    {{4, 18}, {271, 1, 91, 181}, {2.7f, 5.2f, 7.7f, 10.2f}, {52, 59, 54, 49}},
};

/// The glowing band lying flat round the aura's foot: fades in over ten ticks and stays.
void AuraBand(CVelEffect& e) {
    CEffectPrim* p = skill_fx::Launch(e, 12);
    if (!p)
        return;
    p->m_duration = kForever;
    p->m_flags |= 0x1;
    p->m_radius = 15;
    p->m_anchorOffset.y -= 1.5f;
    p->m_anglePitch = 90;
    p->m_alpha = 0;
    p->m_maxAlpha = 128;
    p->m_alphaSpeed = p->m_maxAlpha / 10;
    p->m_fadeOutFrame = p->m_duration - 10;
    p->InitParticles();
    skill_fx::Textures(*p, {"effect\\alpha_down.tga"});
}

void AuraWallOf(CVelEffect& e, const EffectCall& call, const AuraWall& w, int variant) {
    skill_fx::Follow(e);
    CEffectPrim* p = skill_fx::LaunchLayeredCp(e, 65, call.texts[0]);
    if (!p)
        return;
    p->m_size = w.size[variant];
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->StartSlot(k);
        s.arc = 360;
        s.startAngle = w.spin[k];
        s.alpha = 0;
        s.radius = s.height = w.layerSize[k];
        s.tilt = w.tilt[k];
        s.extra[1] = 0;
        std::fill(std::begin(s.pointHeight), std::end(s.pointHeight), 0.0f);
        std::fill(std::begin(s.pointFlag), std::end(s.pointFlag), uint8_t{0});
    }
}

/// A particle circling the aura one way or the other for 70 ticks, drifting up as it goes.
void AuraParticle(CVelEffect& e) {
    CEffectPrim* p = skill_fx::Launch(e, 7);
    if (!p)
        return;
    p->m_radius = Fl(Rand() % 200 / 100) * 0.75f + 4.5f;
    p->m_radiusSpeed = 0.0005f;
    p->m_duration = 70;
    p->m_angleYaw = Fl(Rand() % 360);
    if (Rand() % 2 != 0)
        p->m_spinSpeed = Fl(Rand() % 11) * 0.1f - 2.5f;
    else
        p->m_spinSpeed = 2.5f - Fl(Rand() % 11) * 0.1f;
    p->m_speed2 = -0.3f;
    p->m_speed2Accel = p->m_speed2 / Fl(p->m_duration) / -1.5f;
    p->m_dirMatrix = skill_fx::Yaw(skill_fx::Whole(p->m_angleYaw));
    p->m_anchorOffset = p->m_dirMatrix.Transform({0, 0, p->m_radius});
    p->m_size = 0.7f;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
    skill_fx::Sprite(*p, "이팩트\\particle1");
}

} // namespace

CEffectPrim* LaunchSprayCloud(CVelEffect& e, int kind, bool* big) {
    CEffectPrim* p = skill_fx::LaunchLayered(e, kind, {});
    if (!p)
        return nullptr;
    *big = Rand() % 10 == 0;
    skill_fx::Textures(*p, {*big ? "effect\\waterp1.tga" : "effect\\freeze_a_small.bmp"});
    p->m_size = 4;
    return p;
}

DropPlace SprayDrop(RingSlot& s, const DropSlot& d, int spread) {
    DropPlace at{};
    at.x = Fl(Rand() % spread - spread / 2);
    at.y = Fl(Rand() % 30);
    at.z = Fl(Rand() % 11 - 5);
    for (int i = 0; i < 4; ++i)
        s.pointHeight[d.angles + i] = Fl(Rand() % 360);
    return at;
}

void PutDrop(RingSlot& s, const DropSlot& d, const DropPlace& at) {
    s.extra[d.pos] = at.x;
    s.extra[d.pos + 1] = at.y;
    s.extra[d.pos + 2] = at.z;
}

bool LaunchWaterfall(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return true;
    const bool small = call.args[1] == 1, second = call.args[2] == 1;
    CEffectPrim* p =
        second
            ? skill_fx::LaunchLayered(
                  e, 79, {"effect\\waterfall31.tga", "effect\\waterfall32.tga", "effect\\waterfall33.tga"})
            : skill_fx::LaunchLayered(
                  e, 79, {"effect\\waterfall11.tga", "effect\\waterfall12.tga", "effect\\waterfall13.tga"});
    if (!p)
        return true;
    // The drop style comes from message 46: a byte however large, odd or missing the value is.
    const uint8_t style = static_cast<uint8_t>(skill_fx::Clamped(e.m_auxPos.x, 0, 255));
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->StartSlot(k);
        s.alpha = 80;
        s.pointFlag[0] = Byte(call.args[0]);
        s.radius = Fl(k + (small ? 18 : 36));
        s.pointFlag[2] = style;
        for (int i = 0; i < 20; ++i)
            s.pointHeight[i] = Fl(40 * i);
        s.extra[2] = Fl(k - 1);
        s.height = Fl(80 - 13 * k);
        s.pointFlag[1] = 0;
    }
    return true;
}

bool LaunchWaterSpray(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return true;
    bool big = false;
    CEffectPrim* p = LaunchSprayCloud(e, 80, &big);
    if (!p)
        return true;
    const bool turned = call.args[0] == 1;
    const int spread = call.args[1] == 1 ? 23 : 45;
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.height = 0.05f;
        s.pointFlag[11] = Byte(call.args[0]);
        s.pointFlag[12] = Byte(call.args[1]);
        s.radius = SprayDropSize(big);
        for (const DropSlot& d : kFourDrops) {
            DropPlace at = SprayDrop(s, d, spread);
            // Turned a quarter: sideways and depth change places.
            if (turned)
                std::swap(at.x, at.z);
            PutDrop(s, d, at);
        }
    }
    return true;
}

bool RunLastingAura(CVelEffect& e, const EffectCall& call) {
    // The aura never ends: its count starts over before the effect's life runs out.
    if (e.m_frame >= kForever - 1)
        e.m_frame = 0;
    const int variant = call.args[0] == 1 ? 1 : 0;
    const int f = e.m_frame;
    if (f == 0)
        AuraBand(e);
    else if (f == 1 || f == 2)
        AuraWallOf(e, call, kAuraWalls[f - 1], variant);
    if (f % 10 == 0)
        AuraParticle(e);
    return true;
}

bool LaunchWhiteLightBeams(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    StartOverNearTheEnd(e);
    if (e.m_frame != 0)
        return true;
    const int v = std::clamp(call.args[0], 0, 2);
    CEffectPrim* p = skill_fx::LaunchLayered(e, 130, {"effect\\whitelight.tga"});
    if (!p)
        return true;
    p->m_size = 0;
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->m_ring[k];
        // The second variant is a single beam standing at the centre, with its layer's three
        // others round it.
        s.active = v == 1 && k > 0 ? 0 : 1;
        s.height = 0.15f;
        s.radius = 2.4f;
        for (int m = 0; m < 4; ++m) {
            const DropSlot& d = kFourDrops[m];
            DropPlace at{};
            at.x = Fl(Rand() % 41 - 20);
            at.z = Fl(Rand() % 41 - 20);
            for (int i = 0; i < 4; ++i)
                s.pointHeight[d.angles + i] = Fl(Rand() % 360);
            s.pointFlag[11 + m] = 0;
            s.pointFlag[7 + m] = 0;
            if (v == 1 && m == 0)
                at.x = at.z = 0;
            PutDrop(s, d, at);
        }
        for (const DropSlot& d : kFourDrops)
            s.extra[d.pos + 1] = 0;
        s.pointFlag[0] = static_cast<uint8_t>(v);
        for (int i = 1; i <= 4; ++i)
            s.pointFlag[i] = 0;
        s.pointFlag[5] = v == 2 ? 10 : 8;
    }
    return true;
}

} // namespace newer_fx
