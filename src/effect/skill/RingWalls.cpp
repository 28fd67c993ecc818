// Walls of light raised round a point: open rings of slanted segments, tall walls that rise late
// and small twisted columns set round a caster.
#include "effect/skill/NewerFx.h"

#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/BandLayer.h"
#include "effect/skill/SkillFx.h"

namespace newer_fx {

namespace {

using skill_fx::BandLayer;
using skill_fx::FillBandLayer;
using skill_fx::Follow;
using skill_fx::Rand;

using skill_fx::Fl;

CEffectPrim* LaunchWall(CVelEffect& e, int kind, const std::string& texture, float tint) {
    CEffectPrim* p = LaunchOwned(e, kind, 5);
    if (!p)
        return nullptr;
    skill_fx::TextureCp(*p, texture);
    p->m_size = tint;
    return p;
}

/// The open ring's three slanted walls, each a little wider and lower than the one before, with
/// a gap of 45 degrees.
void OpenRingLayers(CEffectPrim& p, int16_t alpha, int16_t fade, const float (&radius)[3]) {
    for (int k = 0; k < 3; ++k)
        FillBandLayer(p.m_ring[k], BandLayer{315, 15.0f - 2.0f * Fl(k), static_cast<int16_t>(90 * k), alpha,
                                             radius[k], static_cast<int16_t>(55 - 5 * k), fade});
    p.m_ring[3].active = 0;
}

} // namespace

bool ProcessOpenRings(CVelEffect& e, const EffectCall& call) {
    StartOverNearTheEnd(e);
    Follow(e);
    if (e.m_frame != 0)
        return true;
    if (CEffectPrim* p = LaunchWall(e, 23, call.texts[0], call.args[0] == 1 ? 7.0f : 4.0f))
        OpenRingLayers(*p, 120, 0, {3.9f, 4.1f, 4.3f});
    return true;
}

bool ProcessWideOpenRings(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    if (CEffectPrim* p = LaunchWall(e, 23, call.texts[0], 0.0f))
        OpenRingLayers(*p, 50, 1, {12.9f, 13.1f, 13.3f});
    return true;
}

bool ProcessRisingWalls(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    Follow(e);
    const int variant = call.args[0];
    CEffectPrim* p = LaunchWall(e, 41, call.texts[0], variant == 2 ? 7.0f : variant == 3 ? 6.0f : 4.0f);
    if (!p)
        return true;
    const bool wide = variant == 1;
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = p->m_ring[i];
        FillBandLayer(s, BandLayer{360, 120.0f, static_cast<int16_t>(90 * i),
                                   static_cast<int16_t>(wide ? 70 : 50), (wide ? 11.0f : 2.0f) + 0.5f * Fl(i),
                                   89, 0});
        // The walls rise from tick 200: the later layers start earlier and rise first.
        s.tick = 30 * i;
    }
    return true;
}

bool ProcessRaisedWalls(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchWall(e, 41, call.texts[0], 5.0f);
    if (!p || call.args[0] != 0)
        return true;
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = p->m_ring[i];
        FillBandLayer(s, BandLayer{360, 120.0f, static_cast<int16_t>(90 * i), 40, 6.0f + 0.5f * Fl(i),
                                   static_cast<int16_t>(83 - i), 1});
        // Already at the tick the walls rise from.
        s.tick = 200;
    }
    return true;
}

bool ProcessSpellColumn(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchWall(e, 110, call.texts[0], 10.0f);
    if (!p)
        return true;
    const auto fade = static_cast<int16_t>(e.m_duration - 25);
    const float x = call.reals[0], z = call.reals[1];
    const auto spin0 = static_cast<int16_t>(Rand() % 360);
    FillBandLayer(p->m_ring[0], BandLayer{360, 12.0f, spin0, 0, 2.3f, 86, fade});
    const auto spin1 = static_cast<int16_t>(Rand() % 360);
    FillBandLayer(p->m_ring[1], BandLayer{360, 25.0f, spin1, 0, 2.0f, 90, fade});
    // The y word marks the x and z words as the column's offset from the effect.
    for (int k = 0; k < 2; ++k)
        PutLayerPos(p->m_ring[k], x, 1234.5f, z);
    p->m_ring[2].active = 0;
    p->m_ring[3].active = 0;
    return true;
}

} // namespace newer_fx
