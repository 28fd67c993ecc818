// Small glowing motes scattered round a character on every other tick: pale motes that rise, and
// blue or red tinted motes that sink.
#include "effect/skill/NewerFx.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/SkillFx.h"

namespace newer_fx {

namespace {

using skill_fx::Rand;

using skill_fx::Fl;

/// A mote near the owner, lifted by `lift`, moving along the vertical with the acceleration; the
/// colour is left to the caller. None on odd ticks.
CEffectPrim* Mote(CVelEffect& e, float lift, float accel) {
    // The screen point follows the owner on every tick, also those that launch nothing.
    skill_fx::ScreenPoint(e);
    skill_fx::Follow(e);
    if (e.m_frame % 2 != 0)
        return nullptr;
    CEffectPrim* p = skill_fx::Launch(e, 16);
    if (!p)
        return nullptr;
    p->m_duration = 50;
    const int a = Rand() % 360;
    const int d = Rand() % 7 + 3;
    p->m_anchorOffset = skill_fx::Yaw(a).Transform({0, 0, Fl(d)});
    p->m_anchorOffset.y -= lift;
    // Straight up, as every other rising effect turns it: y grows downward here, so a quarter turn
    // the other way would send the rising motes down and the sinking ones up.
    p->m_dirMatrix.MakeXRotation(DegToRad(90));
    p->m_speedAccel = accel;
    p->m_width = Fl(Rand() % 60 + 30) / 10;
    p->m_height = 0.18f;
    p->m_alpha = 0;
    p->m_maxAlpha = 200;
    p->m_alphaSpeed = p->m_maxAlpha / 20;
    p->m_fadeOutFrame = p->m_duration - 20;
    skill_fx::Textures(*p, {"effect\\ac_center2.tga"});
    p->m_ring[0].active = 0;
    return p;
}

} // namespace

bool ProcessRisingMotes(CVelEffect& e, const EffectCall&) {
    CEffectPrim* p = Mote(e, 20, 0.015f);
    if (!p)
        return true;
    // Mostly pale grey-white; a channel at full strength now and then tints a mote.
    for (int32_t* channel : {&p->m_red, &p->m_green, &p->m_blue})
        *channel = Rand() % 3 == 0 ? 255 : 140;
    return true;
}

bool ProcessSinkingMotes(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = Mote(e, 5, -0.015f);
    if (!p)
        return true;
    const int shade = Rand() % 256;
    if (call.args[0] == 2) {
        p->m_red = p->m_green = shade;
        p->m_blue = 255;
    } else {
        p->m_red = 255;
        p->m_green = p->m_blue = shade;
    }
    return true;
}

} // namespace newer_fx
