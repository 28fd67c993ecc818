// White light that leaps up from a character in arcs, loops round it, flies off in flecks or
// stands as a half ring behind it.
#include "effect/skill/NewerFx.h"

#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/SkillFx.h"

namespace newer_fx {

namespace {

using skill_fx::Follow;
using skill_fx::Rand;

using skill_fx::Fl;

/// The height factor and the trail length of an arc layer.
void ArcShape(RingSlot& s, float rise, float trail) {
    s.extra[3] = rise;
    s.extra[4] = trail;
}

/// A light arc (kind 100) or looping arc (70) with every layer on and cleared, the colour variant
/// in the fade word and the start at the effect.
CEffectPrim* LaunchArcs(CVelEffect& e, int kind, int variant) {
    CEffectPrim* p = LaunchOwned(e, kind, 5);
    if (!p)
        return nullptr;
    skill_fx::Textures(*p, {"effect\\white02.bmp"});
    p->m_size = 0;
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.pointHeight[0] = 0;
        PutLayerPos(s, e.m_pos.x, e.m_pos.y, e.m_pos.z);
        for (int k = 1; k <= 20; ++k) {
            s.pointHeight[k] = 0;
            s.pointFlag[k] = 0;
        }
        s.param = static_cast<int16_t>(variant);
    }
    return p;
}

/// One step of an arc's sweep as the arc itself takes it: 6 degrees more, at most 180, and the
/// trail of the last `n` sweeps moved on.
void SweepOnce(RingSlot& s, int n) {
    s.pointHeight[0] += 6;
    if (s.pointHeight[0] > 180)
        s.pointHeight[0] = 180;
    for (int i = n; i >= 1; --i)
        s.pointHeight[i] = s.pointHeight[i - 1];
}

} // namespace

bool ProcessLightArcs(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    const int variant = call.args[0];
    const int f = e.m_frame;
    // Variant 1 launches on frames 0 and 1, variant 3 on 0 to 4. Any other variant v would launch
    // from frame v up to but not including v: no frame at all. Effect 428 passes 0 and so shows
    // nothing for its whole life; that empty window is kept as it stands.
    const int last = variant == 1 ? 1 : variant == 3 ? 4 : variant - 1;
    const int first = variant == 1 || variant == 3 ? 0 : variant;
    if (f < first || f > last)
        return true;
    CEffectPrim* p = LaunchArcs(e, 100, variant);
    if (!p)
        return true;
    for (RingSlot& s : p->m_ring) {
        if (variant == 1) {
            s.tick = -(Rand() % 11);
            s.height = 0.1f;
            s.alpha = static_cast<int16_t>(125 + Rand() % 51);
            s.radius = Fl(5 + Rand() % 5);
            s.extra[4] = 3.0f;
        } else {
            s.tick = -30 - Rand() % 41;
            s.height = 0.07f;
            s.alpha = static_cast<int16_t>(125 + Rand() % 121);
            s.radius = Fl(6 + Rand() % 6);
            s.extra[4] = 4.0f;
        }
        s.tilt = static_cast<int16_t>(Rand() % 360);
        s.extra[3] = 0.6f + Fl(Rand() % 7) * 0.1f;
        // The quick arcs start 60 degrees into their sweep.
        if (variant == 1)
            for (int n = 0; n < 10; ++n)
                SweepOnce(s, 3);
    }
    return true;
}

bool ProcessLateLightArcs(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    const int variant = call.args[0];
    if (e.m_frame < 6 || e.m_frame > 9)
        return true;
    CEffectPrim* p = LaunchArcs(e, 100, variant);
    if (!p)
        return true;
    p->AllSlotsOff();
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.tick = -(Rand() % 31);
        s.height = variant == 3 ? 0.05f : 0.1f;
        s.alpha = static_cast<int16_t>(125 + Rand() % 121);
        s.tilt = static_cast<int16_t>(Rand() % 360);
        s.radius = Fl(6 + Rand() % 6);
        const float rise = 0.8f + Fl(Rand() % 7) * 0.1f;
        ArcShape(s, rise, 4.0f);
    }
    return true;
}

bool ProcessAimedLightArcs(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    const int variant = call.args[0];
    if (e.m_frame > 2)
        return true;
    CEffectPrim* p = LaunchArcs(e, 100, variant);
    if (!p)
        return true;
    p->m_offset = e.m_param;
    p->m_pos = e.m_pos;
    int16_t away = 0;
    VectorToAngle(e.m_pos.x - e.m_param.x, e.m_pos.z - e.m_param.z, &away);
    p->AllSlotsOff();
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        if (variant == 3) {
            s.tick = -25 - Rand() % 21;
            s.height = 0.06f;
        } else {
            s.tick = -15 - Rand() % 26;
            s.height = 0.07f;
        }
        s.alpha = static_cast<int16_t>(125 + Rand() % 121);
        int heading = away + Rand() % 121 - 60;
        if (heading < 0)
            heading += 360;
        if (heading >= 360)
            heading -= 360;
        s.tilt = static_cast<int16_t>(heading);
        s.radius = Fl(6 + Rand() % 7);
        const float rise = 0.8f + Fl(Rand() % 7) * 0.1f;
        ArcShape(s, rise, 3.0f);
    }
    return true;
}

bool ProcessLoopingLightArcs(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame > 3)
        return true;
    CEffectPrim* p = LaunchArcs(e, 70, call.args[0]);
    if (!p)
        return true;
    p->AllSlotsOff();
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.tick = -(Rand() % 26);
        s.height = 0.1f;
        s.alpha = static_cast<int16_t>(125 + Rand() % 51);
        s.tilt = static_cast<int16_t>(Rand() % 360);
        s.radius = Fl(6 + Rand() % 8);
        s.pointFlag[0] = 0;
    }
    return true;
}

bool ProcessLightFlecks(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    Follow(e);
    const int variant = call.args[0];
    CEffectPrim* p = LaunchOwned(e, 43, 5);
    if (!p)
        return true;
    skill_fx::Textures(*p, {variant == 4 ? "effect\\white03.bmp" : "effect\\white01.bmp"});
    e.m_pos.y -= 9;
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        PutLayerPos(s, e.m_param.x, e.m_param.y, e.m_param.z);
        switch (variant) {
        case 2:
            s.tick = -2 * (Rand() % 26);
            s.pointFlag[0] = 2;
            s.pointHeight[1] = 2.5f;
            break;
        case 3:
            s.tick = -70 - Rand() % 30;
            s.pointFlag[0] = static_cast<uint8_t>(3 + Rand() % 3);
            s.pointHeight[1] = 4.0f;
            break;
        case 4:
            s.tick = -30 - Rand() % 20;
            s.pointFlag[0] = static_cast<uint8_t>(3 + Rand() % 3);
            s.pointHeight[1] = 3.0f;
            break;
        default:
            s.tick = -70 - Rand() % 30;
            s.pointFlag[0] = 0;
            s.pointHeight[1] = 3.5f;
            break;
        }
        s.radius = 12.0f;
        s.pointHeight[0] = 1.5f;
        s.tilt = static_cast<int16_t>(Rand() % 360);
        s.arc = static_cast<int16_t>(Rand() % 360);
        s.startAngle = static_cast<int16_t>(Rand() % 360);
        s.pointHeight[2] = Fl(Rand() % 360);
        s.alpha = 0;
    }
    return true;
}

bool ProcessBackLight(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchOwned(e, 104, 0x201);
    if (!p)
        return true;
    skill_fx::TextureCp(*p, call.texts[0]);
    p->m_size = 0;
    for (int k = 1; k < 4; ++k)
        p->m_ring[k].active = 0;
    RingSlot& s = p->StartSlot();
    s.height = 8.0f;
    s.alpha = 0;
    s.radius = 8.0f;
    s.arc = 180;
    return true;
}

} // namespace newer_fx
