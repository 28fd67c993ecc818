// The ground ring round a caster's feet (three slanted open bands and a tall pillar) and the
// small per-effect methods that put a pair of cast circles down on frame 0.
#include "effect/skill/SkillFx.h"

#include "actor/AbleToMakeEffect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "platform/text/Codepage.h"

namespace {

struct RingLayer {
    int16_t arc;
    float heightScale;
    int16_t spin;
    int16_t alpha;
    int16_t tilt;
    float size;
};

// Three open bands whose gaps start a quarter turn apart, and the closed, almost upright pillar.
constexpr RingLayer kRingLayers[4] = {
    {315, 25, 0, 180, 70, 4.5f},
    {315, 22, 90, 180, 57, 5.0f},
    {315, 19, 180, 180, 45, 5.5f},
    {360, 250, 0, 70, 89, 4.0f},
};

constexpr char kPulsingPillar = '!';

} // namespace

void CVelEffect::LaunchRingEffect(const char* texture, char kind) {
    if (m_duration < 70)
        m_duration = 70;
    if (m_owner)
        m_pos = m_owner->m_pos;
    CEffectPrim* p = skill_fx::Launch(*this, kind == kPulsingPillar ? 25 : 23);
    if (!p)
        return;
    p->m_renderFlags = 5;
    p->m_duration = m_duration;
    skill_fx::TextureCp(*p, texture ? texture : "");
    p->m_size = kind == kPulsingPillar ? 0.0f : static_cast<float>(static_cast<signed char>(kind));
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->m_ring[k];
        const RingLayer& l = kRingLayers[k];
        s = RingSlot{};
        s.active = 1;
        s.arc = l.arc;
        s.height = l.heightScale;
        s.startAngle = l.spin;
        s.alpha = l.alpha;
        s.tilt = l.tilt;
        s.radius = l.size;
        s.tick = 0;
        s.param = 0;
    }
}

namespace skill_fx {

namespace {

/// The two circles of a pair on frame 0: the brighter first. The wave, when there is one, plays
/// before them.
void CirclePair(CVelEffect& e, const char* first, const char* second, int variant, const char* wave,
                float waveHeight) {
    Follow(e);
    if (e.m_frame != 0)
        return;
    if (wave)
        Wave(e, wave, waveHeight);
    e.LaunchCastCircle(45, first, variant);
    e.LaunchCastCircle(25, second, variant);
}

} // namespace

bool ProcessCircleWhiteYellow(CVelEffect& e, const EffectCall&) {
    CirclePair(e, "effect\\ring_white.tga", "effect\\ring_yellow.tga", 22, nullptr, 0);
    return true;
}

bool ProcessCircleBlue(CVelEffect& e, const EffectCall&) {
    CirclePair(e, "effect\\ring_blue.tga", "effect\\ring_blue.tga", 5, "effect\\EF_BeginSpell.wav", -100);
    return true;
}

bool ProcessCircleTextured(CVelEffect& e, const EffectCall& call) {
    const char* texture = call.texts[0].c_str();
    CirclePair(e, texture, texture, 3, "effect\\EF_BeginSpell.wav", 0);
    return true;
}

bool ProcessCircleBlack(CVelEffect& e, const EffectCall& call) {
    const bool silent = static_cast<signed char>(call.args[0]) != 0;
    CirclePair(e, "effect\\ring_black.tga", "effect\\ring_black.tga", 6,
               silent ? nullptr : "effect\\EF_BeginSpell.wav", 0);
    return true;
}

} // namespace skill_fx
