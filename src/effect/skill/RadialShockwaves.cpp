// Waves sent out from a character in evenly spaced directions: each of the first ticks launches
// one primitive (two for the double wave) of four waves, so that the ticks together close the
// circle.
#include "effect/skill/NewerFx.h"

#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/SkillFx.h"

#include <optional>

namespace newer_fx {

namespace {

/// One primitive's waves: its kind, the four layers' words and the degrees between directions.
struct WaveLook {
    int kind;
    float size;
    std::optional<float> heightScale;
    int16_t alpha;
    int step;
    bool clearSeg1;
    bool clearSeg10;
    /// Segments 9, 2 and 3 of the double wave, which sets a small and a large ring apart.
    std::optional<float> seg2, seg3;
};

constexpr WaveLook kWaveA{163, 50, std::nullopt, 255, 30, true, false, std::nullopt, std::nullopt};
constexpr WaveLook kWaveB{164, 100, 15.0f, 255, 30, true, false, std::nullopt, std::nullopt};
constexpr WaveLook kWaveC{165, 0, 15.0f, 0, 30, true, true, std::nullopt, std::nullopt};
constexpr WaveLook kWaveD{162, 100, std::nullopt, 255, 30, false, false, std::nullopt, std::nullopt};
constexpr WaveLook kSmallDouble{166, 6, std::nullopt, 205, 45, true, false, 0.01f, 0.0f};
constexpr WaveLook kLargeDouble{166, 10.5f, std::nullopt, 255, 45, true, false, 0.015f, 1.0f};

void LaunchWaves(CVelEffect& e, const EffectCall& call, const WaveLook& look) {
    CEffectPrim* p = LaunchOwned(e, look.kind, 5);
    if (!p)
        return;
    skill_fx::TextureCp(*p, call.texts[0]);
    p->AllSlotsOff();
    const int t = e.m_frame;
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->StartSlot(k);
        s.radius = look.size;
        if (look.heightScale)
            s.height = *look.heightScale;
        s.alpha = look.alpha;
        s.tilt = static_cast<int16_t>((4 * t + k) * look.step);
        s.startAngle = 0;
        s.pointHeight[0] = -5;
        if (look.clearSeg1)
            s.pointHeight[1] = 0;
        if (look.clearSeg10)
            s.pointHeight[10] = 0;
        if (look.seg2) {
            s.pointHeight[9] = 0;
            s.pointHeight[2] = *look.seg2;
            s.pointHeight[3] = *look.seg3;
        }
    }
}

/// The single waves launch on ticks 0 to 2 and close the circle in twelve directions.
bool SingleWaves(CVelEffect& e, const EffectCall& call, const WaveLook& look) {
    skill_fx::Follow(e);
    if (e.m_frame >= 0 && e.m_frame <= 2)
        LaunchWaves(e, call, look);
    return true;
}

} // namespace

bool ProcessShockwaveA(CVelEffect& e, const EffectCall& call) { return SingleWaves(e, call, kWaveA); }
bool ProcessShockwaveB(CVelEffect& e, const EffectCall& call) { return SingleWaves(e, call, kWaveB); }
bool ProcessShockwaveC(CVelEffect& e, const EffectCall& call) { return SingleWaves(e, call, kWaveC); }
bool ProcessShockwaveD(CVelEffect& e, const EffectCall& call) { return SingleWaves(e, call, kWaveD); }

bool ProcessDoubleShockwave(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    // Two ticks of eight directions each, every direction once small and once large.
    if (e.m_frame >= 0 && e.m_frame <= 1) {
        LaunchWaves(e, call, kSmallDouble);
        LaunchWaves(e, call, kLargeDouble);
    }
    return true;
}

} // namespace newer_fx
