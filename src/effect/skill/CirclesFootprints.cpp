// Shapes laid on or round the ground on the first frame: a magic circle sized by a level, fans of
// light spokes, layered rings of light columns, a cross of light walls with its twin columns, a
// ring of tilted rings and the single footprints of a walking character's trail.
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

/// The start of every method here: the owner's place, and nothing but on frame 0.
bool FirstFrame(CVelEffect& e) {
    Follow(e);
    return e.m_frame == 0;
}

} // namespace

bool ProcessLevelCircle(CVelEffect& e, const EffectCall& call) {
    if (!FirstFrame(e))
        return true;
    CEffectPrim* p = LaunchOwned(e, 71, 1 | 0x200);
    if (!p)
        return true;
    skill_fx::Textures(*p, {"effect\\fullb.tga", "effect\\white02.bmp"});
    e.m_pos.y -= 9;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    const int level = call.args[0];
    if (level <= 0) {
        s.radius = 65;
        s.pointFlag[0] = 0;
    } else {
        // The circle narrows as the level rises.
        s.radius = Fl(140 - 10 * level);
        s.pointFlag[0] = 1;
    }
    s.alpha = 0;
    return true;
}

bool ProcessLightSpokes(CVelEffect& e, const EffectCall& call) {
    if (!FirstFrame(e))
        return true;
    CEffectPrim* p = LaunchOwned(e, 89, 5);
    if (!p)
        return true;
    skill_fx::TextureCp(*p, call.texts[0]);
    const int index = call.args[0];
    const int kind = call.args[1];
    // Most spokes start 24 frames late; successive launches turn by 22 degrees (kind 3: 7).
    const bool prompt = kind == 2 || kind == 3 || kind == 6;
    const int turn = kind == 3 ? 7 : 22;
    for (int f = 0; f < 4; ++f) {
        RingSlot& s = p->m_ring[f];
        s.active = 1;
        s.pointHeight[4] = Fl(kind);
        s.tick = prompt ? 0 : -24;
        s.radius = 2;
        s.tilt = static_cast<int16_t>(90 * f + turn * index);
        s.startAngle = static_cast<int16_t>(Rand() % 360);
        s.alpha = 0;
        s.pointHeight[0] = -12;
    }
    return true;
}

bool ProcessColumnRings(CVelEffect& e, const EffectCall& call) {
    if (!FirstFrame(e))
        return true;
    CEffectPrim* p = LaunchOwned(e, 90, 5);
    if (!p)
        return true;
    skill_fx::TextureCp(*p, call.texts[0]);
    p->AllSlotsOff();
    const int kind = call.args[0];
    const bool inner = kind % 2 == 1;
    const int group = kind / 10;
    // Kinds 10 to 19 fade 90 frames before their effect ends; an endless effect's from 30000.
    const int late = e.m_duration > 30000 ? 30000 : e.m_duration - 90;
    int16_t fadeNear = 2415, fadeFar = 2415;
    if (group == 0) {
        fadeNear = inner ? 2385 : 2415;
    } else if (group == 1) {
        fadeNear = fadeFar = static_cast<int16_t>(late);
    } else {
        fadeNear = inner ? 2140 : 2170;
        fadeFar = 2170;
    }
    const bool wide = group == 0;
    const float nearTop = wide ? (inner ? 14.0f : 12.5f) : (inner ? 8.5f : 7.0f);
    const float farStep = wide ? 53.2f : 30.2f;
    const float farTop = wide ? (inner ? 14.8f : 13.3f) : (inner ? 9.3f : 7.8f);
    const float farPeak = wide ? 26.6f : 18.6f;
    const int baseHeight = inner ? 20 : 30;
    for (int i = 0; i < 2; ++i) {
        RingSlot& s = p->m_ring[i];
        BandLayer l;
        l.arc = 0;
        l.tilt = 0;
        l.height = Fl(baseHeight + i);
        l.alpha = static_cast<int16_t>(inner ? 32 : 65);
        l.fadeTick = fadeNear;
        FillBandLayer(s, l);
        s.pointHeight[0] = s.pointHeight[1] = 0.4f * Fl(i) + nearTop;
        s.pointHeight[4] = Fl(kind);
    }
    for (int j = 0; j < 2; ++j) {
        RingSlot& s = p->m_ring[2 + j];
        BandLayer l;
        l.arc = 0;
        l.tilt = 0;
        l.height = Fl(baseHeight + 2 + j);
        l.radius = inner ? farStep * Fl(j) + farStep / 2 : farStep * Fl(j);
        l.alpha = 15;
        l.fadeTick = fadeFar;
        FillBandLayer(s, l);
        s.pointHeight[0] = s.pointHeight[1] = farTop;
        s.pointHeight[3] = farPeak;
        s.pointHeight[4] = Fl(kind);
    }
    return true;
}

bool ProcessCrossWalls(CVelEffect& e, const EffectCall& call) {
    if (!FirstFrame(e))
        return true;
    skill_fx::Wave(e, "effect\\cru_grand cross.wav");
    CEffectPrim* p = LaunchOwned(e, 34, 5);
    if (!p)
        return true;
    const bool black = call.args[1] != 0;
    skill_fx::Textures(*p, {black ? "effect\\ring_black.tga" : "effect\\ring_white.tga"});
    p->m_size = black ? 12.0f : 1.0f;
    // Each wall leans toward its own arm of the cross.
    constexpr int16_t kSpin[4] = {180, 90, 0, 270};
    constexpr uint8_t kEnds[4][2] = {{23, 23}, {23, 233}, {233, 233}, {233, 23}};
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->m_ring[k];
        FillBandLayer(s, BandLayer{90, 120.0f, kSpin[k], static_cast<int16_t>(call.args[0]), 19.9f, 90, 0});
        s.pointFlag[4] = black ? 1 : 0;
        s.pointFlag[0] = kEnds[k][0];
        s.pointFlag[1] = kEnds[k][1];
    }
    return true;
}

bool ProcessTwinColumns(CVelEffect& e, const EffectCall& call) {
    if (!FirstFrame(e))
        return true;
    CEffectPrim* p = LaunchOwned(e, 37, 5);
    if (!p)
        return true;
    skill_fx::Textures(*p, {call.args[0] != 0 ? "effect\\ring_black.tga" : "effect\\ring_yellow.tga"});
    p->m_size = 1;
    for (int i = 0; i < 2; ++i) {
        RingSlot& s = p->StartSlot(i);
        s.height = 60;
        s.startAngle = static_cast<int16_t>(90 * i);
        s.alpha = 0;
        s.pointHeight[0] = 24;
        s.pointHeight[1] = 3.2f;
        s.pointHeight[2] = 0;
    }
    p->m_ring[2].active = 0;
    p->m_ring[3].active = 0;
    return true;
}

bool ProcessTiltedRings(CVelEffect& e, const EffectCall& call) {
    if (!FirstFrame(e))
        return true;
    CEffectPrim* p = LaunchOwned(e, 105, 0x201);
    if (!p)
        return true;
    skill_fx::TextureCp(*p, call.texts[0]);
    p->m_size = 100;
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->StartSlot(k);
        s.height = 8;
        s.alpha = 0;
        s.radius = 8;
        s.arc = 360;
        s.pointHeight[0] = 20;
        s.tilt = static_cast<int16_t>(45 * k);
    }
    return true;
}

bool ProcessFootprint(CVelEffect& e, const EffectCall& call) {
    if (!FirstFrame(e))
        return true;
    CEffectPrim* p = LaunchOwned(e, 67, 1);
    if (!p)
        return true;
    skill_fx::TextureCp(*p, call.texts[0]);
    const bool large = call.args[0] == 1;
    p->m_size = large ? 100.0f : 0.0f;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    s.radius = large ? 6.0f : 5.0f;
    s.tilt = 0;
    // The step's heading comes as a float in the launch point; a heading that is no number turns
    // the print nowhere rather than anywhere.
    s.startAngle = Short(e.m_param.x);
    s.alpha = 150;
    s.pointHeight[0] = -0.2f;
    return true;
}

} // namespace newer_fx
