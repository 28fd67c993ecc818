// The lasting circles that mark a place of power or a gate: a column of light, flat rings that
// widen and fade again and again like ripples, and wreaths of cloud turning round the owner.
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

/// The ripple's height word: the wall drawing takes exactly this value for a flat band.
constexpr float kFlatBand = 6.001f;

CEffectPrim* LaunchBands(CVelEffect& e, int kind, const char* texture, float tint) {
    CEffectPrim* p = LaunchOwned(e, kind, 5);
    if (!p)
        return nullptr;
    skill_fx::Textures(*p, {texture});
    p->m_size = tint;
    return p;
}

/// Three nearly flat rings that widen from nothing, 10 (or `stagger`) ticks apart; layer 3 only
/// carries the mode in its fade word.
void Ripples(CVelEffect& e, const char* texture, float tint, int16_t fade, int stagger, int16_t mode) {
    CEffectPrim* p = LaunchBands(e, 63, texture, tint);
    if (!p)
        return;
    for (int k = 0; k < 3; ++k) {
        RingSlot& s = p->m_ring[k];
        FillBandLayer(s, BandLayer{360, kFlatBand, static_cast<int16_t>(25 * k), 0, 0.0f,
                                   static_cast<int16_t>(2 + k), fade});
        s.tick = -stagger * k;
    }
    RingSlot& modeSlot = p->m_ring[3];
    modeSlot.active = 0;
    modeSlot.tick = 0;
    modeSlot.param = mode;
}

/// The column of the power circles: three upright walls of the given heights and radii.
void PowerColumn(CVelEffect& e, bool red, float height, const float (&radius)[3], int16_t fade) {
    CEffectPrim* p =
        LaunchBands(e, 60, red ? "effect\\ring_red.tga" : "effect\\magic_violet.tga", red ? 10.0f : 4.0f);
    if (!p)
        return;
    for (int k = 0; k < 3; ++k) {
        const auto spin = static_cast<int16_t>(Rand() % 360);
        FillBandLayer(p->m_ring[k], BandLayer{360, height, spin, 0, radius[k], 90, fade});
    }
    p->m_ring[3].active = 0;
}

} // namespace

bool ProcessPowerCircle(CVelEffect& e, const EffectCall& call) {
    const bool red = call.args[0] == 3;
    switch (e.m_frame) {
    case 0:
        PowerColumn(e, red, 50.0f, {4.0f, 3.0f, 2.0f}, 1400);
        break;
    case 1:
        Follow(e);
        Ripples(e, red ? "effect\\ring_red.tga" : "effect\\ring_blue.tga", red ? 10.0f : 4.0f, 3111,
                red ? 20 : 10, static_cast<int16_t>(call.args[0]));
        break;
    case 2:
        if (CEffectPrim* p = LaunchBands(e, 62, "effect\\cloud11.tga", red ? 10.0f : 4.0f))
            for (int i = 0; i < 4; ++i)
                FillBandLayer(p->m_ring[i], BandLayer{30, 1.5f + 2.0f * Fl(i), static_cast<int16_t>(90 * i),
                                                      0, 9.0f - 1.5f * Fl(i), 90, 0});
        break;
    default:
        break;
    }
    return true;
}

bool ProcessTallPowerCircle(CVelEffect& e, const EffectCall& call) {
    const int variant = call.args[0];
    const bool red = variant == 3;
    if (e.m_frame == 0) {
        // The endless variant never fades its column.
        PowerColumn(e, red, 80.0f, {7.0f, 5.5f, 4.0f}, static_cast<int16_t>(variant == 1 ? -1 : 1400));
    } else if (e.m_frame == 2) {
        constexpr float kRadius[4] = {13.0f, 11.0f, 9.0f, 8.0f};
        if (CEffectPrim* p = LaunchBands(e, 62, "effect\\cloud11.tga", red ? 10.0f : 4.0f))
            for (int i = 0; i < 4; ++i)
                FillBandLayer(p->m_ring[i], BandLayer{30, 2.5f * Fl(i + 1), static_cast<int16_t>(90 * i), 0,
                                                      kRadius[i], 90, 3});
    }
    return true;
}

bool ProcessPortalRipples(CVelEffect& e, const EffectCall&) {
    if (e.m_frame % 14 == 0) {
        Follow(e);
        skill_fx::Wave(e, "effect\\EF_ReadyPortal.wav");
    }
    if (e.m_frame == 0)
        Ripples(e, "effect\\ring_blue.tga", 5.0f, 100, 10, 1);
    return true;
}

bool ProcessRepeatingRipples(CVelEffect& e, const EffectCall&) {
    if (e.m_frame % 100 == 0)
        Ripples(e, "effect\\ring_white.tga", 16.0f, 100, 10, 1);
    return true;
}

bool ProcessCloudWreath(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    const int variant = call.args[0];
    CEffectPrim* p = LaunchBands(e, 62, "effect\\cloud11.tga", variant == 1 ? 8.0f : 5.0f);
    if (!p)
        return true;
    const auto mode = static_cast<int16_t>(variant == 2 || variant == 3 ? 2 : 1);
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = p->m_ring[i];
        const auto tilt = static_cast<int16_t>(80 + Rand() % 21);
        BandLayer l{30, 0, static_cast<int16_t>(90 * i), 0, 0, tilt, mode};
        switch (variant) {
        case 0:
            l.height = Fl(5 + 2 * i);
            l.radius = 4.5f + Fl(Rand() % 101) * 0.03f;
            break;
        case 1:
            l.height = Fl(3 + 2 * i);
            l.radius = 2.5f + Fl(Rand() % 101) * 0.01f;
            break;
        case 2:
            l.height = Fl(48 - 5 * i);
            l.radius = Fl(14 - 2 * i);
            break;
        default:
            l.height = Fl(28 - 5 * i);
            l.radius = Fl(6 - i);
            break;
        }
        FillBandLayer(s, l);
        // The cloud band's segments all stand at full height.
        for (float& h : s.pointHeight)
            h = 1.0f;
    }
    return true;
}

} // namespace newer_fx
