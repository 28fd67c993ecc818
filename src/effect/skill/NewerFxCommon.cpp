// What the newer families share: a primitive with the effect's duration, layers off, 16-bit
// words from floats, and the sparkle burst that heals and sparkles both throw.
#include "effect/skill/NewerFx.h"

#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/SkillFx.h"

#include <cmath>

namespace newer_fx {

// The helpers here give a new primitive its common starting state, and the calling handler then
// fills in what is its own. LaunchOwned replaces the render flags instead of adding to them, and a
// null result means that nothing was launched, so callers test it before touching a layer.
CEffectPrim* LaunchOwned(CVelEffect& e, int kind, uint32_t renderFlags) {
    CEffectPrim* p = skill_fx::Launch(e, kind);
    if (!p)
        return nullptr;
    p->m_renderFlags = renderFlags;
    p->m_duration = e.m_duration;
    return p;
}

// Clamping before the cast stops wraparound: 40000 becomes 32767, where a bare cast would give
// -25536.
int16_t Short(float v) {
    const int w = skill_fx::Whole(v);
    return static_cast<int16_t>(w < -32768 ? -32768 : w > 32767 ? 32767 : w);
}

// Call this before reading m_frame, so that the same call already sees frame 0.
void StartOverNearTheEnd(CVelEffect& e) {
    constexpr int kNeverEnds = 99999999;
    if (e.m_frame >= kNeverEnds - 1) {
        e.m_frame = 0;
        e.m_duration = kNeverEnds;
    }
}

void PutLayerPos(RingSlot& s, float x, float y, float z) {
    s.extra[0] = x;
    s.extra[1] = y;
    s.extra[2] = z;
}

CEffectPrim* SparkleBurst(CVelEffect& e, std::initializer_list<const char*> textures,
                          const std::function<void(RingSlot&)>& layer) {
    CEffectPrim* p = LaunchOwned(e, 59, 5);
    if (!p)
        return nullptr;
    skill_fx::Textures(*p, textures);
    p->m_size = 0;
    p->m_pos = e.m_pos;
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.tick = 0;
        s.startAngle = 0;
        s.arc = 0;
        s.alpha = 0;
        s.pointHeight[7] = 0;
        s.pointHeight[8] = 0;
        s.pointFlag[0] = 0;
        // Runs last, so the callback may override any of the defaults above.
        layer(s);
    }
    return p;
}

} // namespace newer_fx
