// The glowing column that rises round a character when it is healed or absorbs life: rings of
// wall bands standing on a circle, with sparkles drifting up through them.
#include "effect/skill/NewerFx.h"

#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/BandLayer.h"
#include "effect/skill/SkillFx.h"

namespace newer_fx {

namespace {

using skill_fx::BandLayer;
using skill_fx::FillBandLayer;
using skill_fx::Rand;

using skill_fx::Fl;

/// A wall ring (kind 60) at the effect with one texture and its band tint.
CEffectPrim* WallRing(CVelEffect& e, const std::string& texture, float tint) {
    // A null result means the launch failed. The callers test for it and skip the layers, but
    // their sound and later sparkles still go ahead.
    CEffectPrim* p = LaunchOwned(e, 60, 5);
    if (!p)
        return nullptr;
    skill_fx::TextureCp(*p, texture);
    p->m_size = tint;
    return p;
}

/// Sparkles spread up to 6 units round the effect, rising at `rise` and a little more.
void HealSparkles(CVelEffect& e, std::initializer_list<const char*> textures, float size, float rise,
                  uint8_t twinkle) {
    // Taken after the caller's Follow, so the burst starts where the character stands on this
    // tick.
    const vector3d at = e.m_pos;
    SparkleBurst(e, textures, [&](RingSlot& s) {
        s.radius = size + Fl(Rand() % 10) * 0.1f;
        // Whole steps from -6 to 6 on each axis, so the sparkles fill a square and a corner one
        // can start about 8.5 units out.
        const auto x = Fl(Rand() % 13 - 6);
        const auto z = Fl(Rand() % 13 - 6);
        PutLayerPos(s, at.x + x, at.y, at.z + z);
        s.pointHeight[1] = 0;
        // The extra is 0 to 0.39, which keeps sparkles of one burst from rising in a flat sheet: a
        // rise of 0.4 becomes 0.4 to 0.79.
        s.pointHeight[2] = rise + Fl(Rand() % 40) * 0.01f;
        s.pointFlag[1] = twinkle;
        s.pointFlag[2] = 11;
    });
}

} // namespace

bool ProcessHeal(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    const int variant = call.args[0];
    const int f = e.m_frame;
    // Variants 0 and 1 have sound and sparkles; any other value gets the walls alone.
    const bool sparkles = variant == 0 || variant == 1;
    if (f == 0) {
        if (CEffectPrim* p = WallRing(e, call.texts[0], variant == 2 ? 4.0f : 9.0f)) {
            const int16_t fade = variant == 0 ? 60 : 40;
            const float low = variant == 0 ? 12.0f : 18.0f;
            // Two tall walls half a turn apart, 4.6 and 5.0 out, form the column. The two low ones
            // below lean at tilts of 50 and 48 and start at random angles. Values go by position:
            // arc, height, spin, alpha, radius, tilt, fade.
            FillBandLayer(p->m_ring[0], BandLayer{360, 60.0f, 0, 0, 4.6f, 90, fade});
            FillBandLayer(p->m_ring[1], BandLayer{360, 60.0f, 180, 0, 5.0f, 90, fade});
            // Each random turn is drawn in a statement of its own, which keeps the order of the
            // draws fixed and plain to see.
            const auto spin2 = static_cast<int16_t>(Rand() % 360);
            FillBandLayer(p->m_ring[2], BandLayer{360, low, spin2, 0, 5.0f, 50, fade});
            const auto spin3 = static_cast<int16_t>(Rand() % 360);
            FillBandLayer(p->m_ring[3], BandLayer{360, low, spin3, 0, 5.2f, 48, fade});
        }
        if (sparkles)
            skill_fx::Wave(e, "_heal_effect.wav");
    }
    // The bursts fall on ticks 6, 12 and so on up to 48, eight in all. The lower bound is needed
    // because 0 % 6 is also 0 and would add one at launch.
    if (sparkles && f >= 1 && f <= 50 && f % 6 == 0)
        HealSparkles(e, {"effect\\pok1.tga", "effect\\pok3.tga"}, 2.0f, variant == 0 ? 0.4f : 0.6f, 1);
    // Only variant 1 goes on to the second column and the extra sparkles.
    if (variant != 1)
        return true;
    if (f == 1) {
        // The first primitive's four layers are all in use, so the inner column needs another one.
        // Its tall walls are higher, 90 against 60, and stand inside the first pair at 4.2 and
        // 4.3.
        if (CEffectPrim* p = WallRing(e, "effect\\alpha_down.tga", 9.0f)) {
            FillBandLayer(p->m_ring[0], BandLayer{360, 90.0f, 0, 0, 4.2f, 90, 40});
            FillBandLayer(p->m_ring[1], BandLayer{360, 90.0f, 90, 0, 4.3f, 90, 40});
            const auto spin2 = static_cast<int16_t>(Rand() % 360);
            FillBandLayer(p->m_ring[2], BandLayer{360, 10.0f, spin2, 0, 5.3f, 46, 30});
            const auto spin3 = static_cast<int16_t>(Rand() % 360);
            FillBandLayer(p->m_ring[3], BandLayer{360, 10.0f, spin3, 0, 5.4f, 44, 30});
        }
    }
    // Ticks 2, 11, 20, 29, 38 and 47. These all leave 2 when divided by 3, so they never share a
    // tick with the bursts above, which fall on multiples of 6.
    if (f <= 50 && f % 9 == 2)
        HealSparkles(e, {"effect\\pok1.tga", "effect\\pok3.tga"}, 2.4f, 0.4f, 1);
    return true;
}

bool ProcessHealLite(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    const int variant = call.args[0];
    const int f = e.m_frame;
    if (f == 0) {
        if (CEffectPrim* p = WallRing(e, call.texts[0], variant == 1 ? 5.0f : 9.0f)) {
            const auto spin0 = static_cast<int16_t>(Rand() % 360);
            const auto spin1 = static_cast<int16_t>(Rand() % 360);
            if (variant == 1) {
                // Height, from 40 to 59, and radius, from 4.5 to just under 5, are drawn once and
                // shared. The two walls thus match, with the second always 0.2 further out.
                const float height = Fl(40 + Rand() % 20);
                const float radius = 4.5f + Fl(Rand() % 100) * 0.005f;
                FillBandLayer(p->m_ring[0], BandLayer{360, height, spin0, 0, radius, 90, 30});
                FillBandLayer(p->m_ring[1], BandLayer{360, height, spin1, 0, radius + 0.2f, 90, 30});
            } else {
                FillBandLayer(p->m_ring[0], BandLayer{360, 40.0f, spin0, 0, 4.6f, 90, 60});
                FillBandLayer(p->m_ring[1], BandLayer{360, 40.0f, spin1, 0, 4.8f, 90, 60});
            }
            // Only two layers are filled here, so the other two are switched off explicitly.
            p->m_ring[2].active = 0;
            p->m_ring[3].active = 0;
        }
        skill_fx::Wave(e, "_heal_effect.wav");
        // Leaving here keeps tick 0, itself a multiple of 6, from reaching the sparkle test below.
        return true;
    }
    // Variant 1 gets four bursts, on ticks 6, 12, 18 and 24; the others get eight, the last on
    // tick 48.
    if (f % 6 != 0 || f > (variant == 1 ? 25 : 50))
        return true;
    if (variant == 1)
        HealSparkles(e, {"effect\\pok1.tga", "effect\\pok3.tga"}, 2.0f, 0.4f, 1);
    else
        HealSparkles(e, {"effect\\pok1.tga"}, 2.0f, 0.3f, 0);
    return true;
}

} // namespace newer_fx
