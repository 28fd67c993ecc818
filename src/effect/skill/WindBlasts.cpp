// Gusts of wind and bursts of energy sent from a character toward its target point: four wind
// bands that start one tick after another, and open rings thrown between two points. Each
// primitive takes the target point as its offset, so it travels or points toward it.
#include "effect/skill/NewerFx.h"

#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/BandLayer.h"
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

#include <array>

namespace newer_fx {

namespace {

using skill_fx::Follow;
using skill_fx::Rand;

using skill_fx::Fl;

/// A blast primitive of the kind aimed at the target point: size 0, placed at the effect; then
/// each layer in turn is switched on with alpha 0 and its start point 10 units above the effect
/// (raised by a random 0..4 when `jitter`), and `layer(slot, k)` fills the rest of it before the
/// next layer starts, so the random words come in layer order.
template <class Layer> void Blast(CVelEffect& e, CEffectPrim* p, bool jitter, Layer layer) {
    if (!p)
        return;
    p->m_size = 0;
    p->m_offset = e.m_param;
    // The homing kinds find their actor by this id; the float in the offset keeps it only roughly.
    p->m_linkId = skill_fx::ExactLinkId(e);
    p->m_pos = e.m_pos;
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->m_ring[k];
        s.active = 1;
        s.alpha = 0;
        PutLayerPos(s, e.m_pos.x, e.m_pos.y - 10 + (jitter ? Fl(Rand() % 5) : 0.0f), e.m_pos.z);
        layer(s, k);
    }
}

/// The kick wind's variants: band length and the style bytes `m_segDone[0..4]`.
struct KickLook {
    float length;
    std::array<uint8_t, 5> styles;
};

constexpr KickLook kKicks[] = {
    {25.0f, {0, 0, 0, 0, 0}}, {25.0f, {0, 0, 1, 0, 0}}, {6.0f, {0, 0, 0, 2, 1}},
    {6.0f, {0, 0, 1, 2, 1}},  {25.0f, {0, 0, 0, 3, 0}}, {25.0f, {0, 0, 1, 3, 0}},
};

/// Three open rings thrown from the target point toward the second one, fading at the end with
/// `fadeTick` 99.
void ThrownRings(CVelEffect& e, const std::string& texture, int16_t fadeTick) {
    if (e.m_frame != 0)
        return;
    CEffectPrim* p = skill_fx::LaunchLayeredCp(e, 121, texture);
    if (!p)
        return;
    p->m_size = 4.0f;
    p->m_offset = e.m_param;
    p->m_anchorOffset = e.m_point;
    // Rings thrown toward a point on the ground open a little wider.
    const float base = e.m_point.y == 0 ? 3.4f : 2.4f;
    for (int k = 0; k < 3; ++k)
        skill_fx::FillBandLayer(p->m_ring[k],
                                skill_fx::BandLayer{315, 13.0f - 2.0f * Fl(k), static_cast<int16_t>(90 * k),
                                                    0, base + 0.2f * Fl(k),
                                                    static_cast<int16_t>(5 * (11 - k)), fadeTick});
    p->m_ring[3].active = 0;
}

} // namespace

bool ProcessWindBand(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    Blast(e, skill_fx::LaunchLayeredCp(e, 119, call.texts[0]), true, [](RingSlot& s, int k) {
        s.tick = k - 3;
        s.radius = 20.0f;
        s.startAngle = 0;
        s.tilt = static_cast<int16_t>(k);
        s.pointHeight[1] = 0.8f;
        s.pointFlag[0] = 0;
        s.pointFlag[3] = 0;
    });
    return true;
}

bool ProcessWindFan(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame < 0 || e.m_frame > 4)
        return true;
    // The five launches start on a cross round the owner.
    static constexpr float kShift[5][2] = {{0, 0}, {5, 0}, {-5, 0}, {0, 5}, {0, -5}};
    const auto& shift = kShift[e.m_frame];
    Blast(e, skill_fx::LaunchLayeredCp(e, 126, call.texts[0]), true, [&](RingSlot& s, int k) {
        s.extra[0] += shift[0];
        s.extra[2] += shift[1];
        s.tick = k - 3;
        s.radius = 20.0f;
        s.startAngle = static_cast<int16_t>(Rand() % 360);
        s.tilt = static_cast<int16_t>(k);
        s.pointHeight[1] = 1.5f;
        s.pointFlag[0] = 0;
        s.pointFlag[3] = 1;
    });
    return true;
}

bool ProcessWindSpiral(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    const auto style = static_cast<uint8_t>(call.args[0]);
    Blast(e, skill_fx::LaunchLayeredCp(e, 125, call.texts[0]), false, [&](RingSlot& s, int k) {
        s.tick = 0;
        s.radius = 10.0f + Fl(Rand() % 11) * 0.5f;
        s.startAngle = 0;
        s.tilt = static_cast<int16_t>(k);
        s.pointHeight[1] = 1.0f + Fl(Rand() % 21) * 0.1f;
        s.pointFlag[0] = 0;
        s.pointFlag[1] = 0;
        s.pointFlag[2] = style;
        s.pointFlag[3] = 1;
    });
    return true;
}

bool ProcessEnergyRelease(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    // Drawn by its style alone: no texture, and the render flags the kind was made with.
    CEffectPrim* p = skill_fx::Launch(e, 120);
    if (!p)
        return true;
    p->m_duration = e.m_duration;
    p->m_textures.clear();
    const auto style = static_cast<uint8_t>(call.args[0]);
    Blast(e, p, true, [&](RingSlot& s, int k) {
        s.tick = k - 3;
        s.startAngle = 0;
        s.pointHeight[1] = 0.8f;
        s.pointFlag[0] = style;
    });
    return true;
}

bool ProcessKickWind(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    const int variant = call.args[0];
    if (e.m_frame != 0 || variant < 0 || variant >= static_cast<int>(std::size(kKicks)))
        return true;
    const KickLook& look = kKicks[variant];
    Blast(e, skill_fx::LaunchLayeredCp(e, 122, call.texts[0]), false, [&](RingSlot& s, int k) {
        s.tick = 0;
        s.radius = look.length;
        s.startAngle = 0;
        s.tilt = static_cast<int16_t>(k);
        s.pointHeight[1] = 2.0f;
        for (size_t i = 0; i < look.styles.size(); ++i)
            s.pointFlag[i] = look.styles[i];
    });
    return true;
}

bool ProcessThrownRings(CVelEffect& e, const EffectCall& call) {
    ThrownRings(e, call.texts[0], 0);
    return true;
}

bool ProcessThrownRingsFading(CVelEffect& e, const EffectCall&) {
    ThrownRings(e, "effect\\ring_blue.tga", 99);
    return true;
}

} // namespace newer_fx
