// Soft light round a character: the low glow of cloud walls that turns round one being healed,
// sparkles that rise and twinkle round it (glittering snow round a frozen one), and three pillars
// of light standing over it.
#include "effect/skill/NewerFx.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/BandLayer.h"
#include "effect/skill/SkillFx.h"

#include <algorithm>

namespace newer_fx {

namespace {

using skill_fx::BandLayer;
using skill_fx::FillBandLayer;
using skill_fx::Rand;

using skill_fx::Fl;

/// A glow layer: its opening arc, its turn, its size and the height of every segment. The
/// narrower layers stand wider and lower, so the glow thins toward its edge.
struct GlowLayer {
    int16_t arc;
    int16_t spin;
    float size;
    float segHeight;
};
constexpr GlowLayer kGlowLayers[4] = {
    {90, 0, 3.0f, 3.0f}, {70, 10, 3.2f, 2.5f}, {50, 20, 3.4f, 2.0f}, {30, 30, 3.6f, 1.5f}};

/// The sparkles' colour scheme by variant.
constexpr uint8_t kHealScheme[4] = {11, 1, 11, 18};
constexpr uint8_t kSnowScheme[4] = {11, 1, 1, 13};

/// Variants outside 0..3 come from a row's number: they take the plain look of variant 0.
int VariantOf(const EffectCall& call) {
    const int v = call.args[0];
    return v >= 0 && v <= 3 ? v : 0;
}

/// What every rising sparkle shares after its place: starting still, 6 units over the foot point,
/// twinkling in the scheme's colours.
void RisingSparkle(RingSlot& s, float y, float rise, uint8_t scheme) {
    s.extra[1] = y - 6;
    s.pointHeight[1] = 0;
    s.pointHeight[2] = rise;
    s.pointFlag[1] = 1;
    s.pointFlag[2] = scheme;
}

} // namespace

bool ProcessHealGlow(CVelEffect& e, const EffectCall&) {
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return true;
    if (CEffectPrim* p = LaunchOwned(e, 62, 5)) {
        skill_fx::Textures(*p, {"effect\\cloud11.tga"});
        p->m_size = 4.0f;
        for (int k = 0; k < 4; ++k) {
            const GlowLayer& g = kGlowLayers[k];
            RingSlot& s = p->m_ring[k];
            FillBandLayer(s, BandLayer{g.arc, 8.0f, g.spin, 0, g.size, 90, 0});
            std::fill(std::begin(s.pointHeight), std::end(s.pointHeight), g.segHeight);
        }
    }
    skill_fx::Wave(e, "_heal_effect.wav");
    return true;
}

bool ProcessHealSparkles(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    const int variant = VariantOf(call);
    const int f = e.m_frame;
    if (f == 0) {
        if (variant == 0)
            skill_fx::Wave(e, "_heal_effect.wav", -40);
        else if (variant == 1)
            skill_fx::Wave(e, "effect\\흡기.wav", -80);
    }
    if (f < 0 || f > 20 || f % 4 != 0)
        return true;
    const vector3d at = e.m_pos;
    const bool item = variant == 2;
    int k = 0;
    auto layer = [&](RingSlot& s) {
        float dx = 0, dz = 0;
        if (item) {
            // The passed item picture shows in two sparkles only, spread wider.
            if (k >= 2)
                s.active = 0;
            else
                s.radius = Fl(Rand() % 11) * 0.1f + 2;
            dx = Fl(Rand() % 19 - 9);
            dz = Fl(Rand() % 19 - 9);
        } else {
            s.radius = Fl(Rand() % 10) * 0.1f + 1.5f;
            dx = Fl(Rand() % 7 - 3);
            dz = Fl(Rand() % 7 - 3);
        }
        s.extra[0] = at.x + dx;
        s.extra[2] = at.z + dz;
        RisingSparkle(s, at.y, Fl(Rand() % 20) * 0.01f + 0.2f, kHealScheme[variant]);
        ++k;
    };
    if (!item) {
        SparkleBurst(e, {"effect\\pok1.tga", "effect\\pok3.tga"}, layer);
        return true;
    }
    if (CEffectPrim* p = SparkleBurst(e, {}, layer)) {
        skill_fx::TextureCp(*p, call.texts[0]);
        p->m_textures.push_back(p->m_textures[0]);
    }
    return true;
}

bool ProcessSnowSparkles(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    const int variant = VariantOf(call);
    const int f = e.m_frame;
    if (f < 0 || f > 100 || f % 8 != 0)
        return true;
    const vector3d at = e.m_pos;
    SparkleBurst(e, {"effect\\E9_snow03.tga", "effect\\E9_snow02.tga"}, [&](RingSlot& s) {
        s.radius = Fl(Rand() % 11) * 0.1f + 1.5f;
        // A random point within 40 units round the owner, a little above its feet.
        const int d = Rand() % 41;
        const int a = Rand() % 360;
        s.extra[0] = at.x + GetCos(a) * Fl(d);
        s.extra[2] = at.z + GetSin(a) * Fl(d);
        RisingSparkle(s, at.y - Fl(Rand() % 31), 0, kSnowScheme[variant]);
        s.pointHeight[2] = Fl(Rand() % 20) * 0.01f + 0.1f;
    });
    return true;
}

bool ProcessLightPillars(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchOwned(e, 60, 5);
    if (!p)
        return true;
    skill_fx::TextureCp(*p, call.texts[0]);
    p->m_size = 16;
    const struct { float height, size; } pillars[3] = {{74, 1.3f}, {77, 1.0f}, {80, 0.7f}};
    for (int k = 0; k < 3; ++k) {
        const auto spin = static_cast<int16_t>(Rand() % 360);
        FillBandLayer(p->m_ring[k], BandLayer{360, pillars[k].height, spin, 0, pillars[k].size, 90, 3080});
    }
    p->m_ring[3].active = 0;
    return true;
}

} // namespace newer_fx
