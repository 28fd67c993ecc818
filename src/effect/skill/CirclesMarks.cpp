// One primitive at the first tick for each: a flat double circle, a sphere of light points that
// gather on the owner, a white light pillar, a glowing tree mark, electric rings turned to the
// owner's facing, a rising glow and a mark over the owner; and falling lightning or stone pieces
// every tenth tick.
#include "effect/skill/NewerFx.h"

#include "3dlib/Geometry.h"
#include "actor/AbleToMakeEffect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

namespace newer_fx {

namespace {

using skill_fx::Rand;

using skill_fx::Fl;

/// The owner's position copied on every call; the primitive with the row's texture at tick 0 only.
CEffectPrim* FirstTickPrim(CVelEffect& e, int kind, const std::string& texture) {
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return nullptr;
    CEffectPrim* p = LaunchOwned(e, kind, 5);
    if (p)
        skill_fx::TextureCp(*p, texture);
    return p;
}

} // namespace

bool ProcessDoubleCircle(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = FirstTickPrim(e, 161, call.texts[0]);
    if (!p)
        return true;
    const int v = call.args[0];
    p->m_size = v == 1 ? 15 : v == 2 ? 17 : v == 3 ? 18 : 4;
    p->AllSlotsOff();
    for (int k = 0; k < 2; ++k) {
        RingSlot& s = p->m_ring[k];
        s.active = 1;
        s.radius = v == 3 ? 24 : 15;
        s.tick = 0;
        s.tilt = static_cast<int16_t>(k * 180);
        s.alpha = 200;
        s.pointHeight[0] = -1;
    }
    return true;
}

bool ProcessLightSphere(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = FirstTickPrim(e, 159, call.texts[0]);
    if (!p)
        return true;
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.pointHeight[4] = 0;
        s.tick = -(Rand() % 101);
        s.radius = 4;
        s.alpha = 0;
        const int t = Rand() % 360;
        const int a = Rand() % 360;
        s.tilt = static_cast<int16_t>(t);
        s.startAngle = static_cast<int16_t>(a);
        s.pointHeight[0] = -5;
        s.pointHeight[1] = 0.5f;
        s.pointFlag[0] = 0;
        s.pointFlag[1] = 0;
        s.pointFlag[2] = static_cast<uint8_t>(call.args[0]);
        // A point on a sphere of radius 70 round the effect, centred 5 units up.
        PutLayerPos(s, GetCos(a) * GetCos(t) * 70, GetSin(a) * GetCos(t) * 70 - 5, GetSin(t) * 70);
    }
    return true;
}

bool ProcessLightPillar(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = FirstTickPrim(e, 151, call.texts[0]);
    if (!p)
        return true;
    p->m_size = 0;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    s.radius = 2.5f;
    s.pointHeight[10] = e.m_param.y;
    // The float loses ids above 2^24: the target is found by the exact id where the effect has it.
    p->m_linkId = skill_fx::ExactLinkId(e);
    s.pointHeight[13] = s.pointHeight[14] = s.pointHeight[15] = 0;
    for (int k = 0; k < 4; ++k)
        s.pointHeight[k] = Fl(Rand() % 360);
    s.extra[3] = 5;
    s.extra[6] = -30;
    s.extra[7] = -40;
    s.extra[8] = 0;
    s.pointFlag[0] = static_cast<uint8_t>(call.args[0]);
    return true;
}

bool ProcessTreeMark(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = FirstTickPrim(e, 160, call.texts[0]);
    if (!p)
        return true;
    const int v = call.args[0];
    p->m_size = 0;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    const bool tree = v == 30 || v == 31;
    s.radius = tree ? 36 : 5;
    s.extra[7] = tree ? e.m_pos.y : e.m_pos.y - 10;
    s.pointFlag[2] = v == 30 ? 19 : v == 31 ? 21 : 2;
    s.pointHeight[10] = 0;
    s.arc = 135;
    s.pointHeight[8] = 0;
    s.alpha = 0;
    s.extra[0] = e.m_pos.x;
    s.extra[2] = e.m_pos.z;
    s.startAngle = static_cast<int16_t>(Rand() % 360);
    s.pointFlag[0] = 0;
    s.pointFlag[4] = static_cast<uint8_t>(v);
    return true;
}

bool ProcessElectricRings(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = FirstTickPrim(e, 135, "effect\\elec1.tga");
    if (!p)
        return true;
    p->m_size = 0;
    p->AllSlotsOff();
    // The facing is read once: the rings keep the turn the owner had when they appeared.
    // The quarter turn comes off the owner's exact facing before the whole degree is taken.
    int facing = skill_fx::Whole((e.m_owner ? e.m_owner->m_rotation : 0.0f) - 90.0f);
    if (facing < 0)
        facing += 360;
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->m_ring[k];
        s = RingSlot{};
        s.active = 1;
        s.tick = 0;
        s.height = 0.1f;
        s.alpha = static_cast<int16_t>(k == 0 ? 250 : 140 - 30 * k);
        s.tilt = static_cast<int16_t>(facing);
        s.radius = 20;
        s.extra[3] = Fl(Rand() % 11) * 0.01f;
        PutLayerPos(s, e.m_pos.x, e.m_pos.y - 10, e.m_pos.z);
        s.extra[4] = 20;
        s.param = static_cast<int16_t>(call.args[1]);
        s.arc = 0;
    }
    return true;
}

bool ProcessRisingGlow(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = FirstTickPrim(e, 136, call.texts[0]);
    if (!p)
        return true;
    p->m_size = 0;
    p->m_pos = e.m_pos;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    s.radius = 1;
    s.pointHeight[8] = 0;
    s.alpha = 0;
    PutLayerPos(s, e.m_pos.x, e.m_pos.y, e.m_pos.z);
    s.startAngle = 0;
    s.pointHeight[1] = 0;
    s.pointHeight[2] = Fl(Rand() % 20) * 0.01f + 0.1f;
    s.arc = 45;
    s.pointFlag[0] = 0;
    s.pointFlag[1] = 1;
    s.pointFlag[2] = 1;
    s.pointHeight[7] = 0;
    return true;
}

bool ProcessOverheadMark(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = FirstTickPrim(e, 147, call.texts[0]);
    if (!p)
        return true;
    const int v = call.args[0];
    p->m_size = 0;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    s.radius = v == 1 || v == 2 ? 21 : 13;
    s.pointFlag[4] = v == 1 ? 6 : v == 2 ? 7 : 5;
    s.alpha = 0;
    s.pointFlag[0] = 0;
    for (float& h : s.pointHeight)
        h = 0;
    return true;
}

bool ProcessFallingPieces(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (e.m_frame < 0 || e.m_frame >= 1000 || e.m_frame % 10 != 0)
        return true;
    CEffectPrim* p = LaunchOwned(e, 157, 5);
    if (!p)
        return true;
    skill_fx::TextureCp(*p, call.texts[0]);
    p->m_size = 0;
    p->AllSlotsOff();
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.height = Fl(Rand() % 51) * 0.01f + 2.5f;
        s.radius = Fl(Rand() % 31) * 0.1f + 7;
        s.tick = 0;
        s.arc = static_cast<int16_t>(Rand() % 360);
        s.pointHeight[0] = Fl(Rand() % 33);
        // 60 to 80 units up: y grows downward.
        s.extra[1] = Fl(Rand() % 21 - 80);
        s.alpha = 0;
        s.pointFlag[0] = static_cast<uint8_t>(Rand() % 3);
    }
    return true;
}

} // namespace newer_fx
