// Bands of light that join a character to another, short light bolts and motes thrown out of a
// character, sprays of light round it or round a target point, swirls of small coloured sparks
// and the small soul light hung over the owner. Several rows call a builder many times a tick, so
// that one tick fills many primitives.
#include "effect/skill/NewerFx.h"

#include "3dlib/Geometry.h"
#include "actor/GameActor.h"
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

namespace newer_fx {

namespace {

using skill_fx::ExactLinkId;
using skill_fx::Follow;
using skill_fx::Rand;

using skill_fx::Fl;

/// A primitive of the kind with the row's texture, size 0 and every layer off.
CEffectPrim* LaunchBare(CVelEffect& e, int kind, const std::string& texture) {
    CEffectPrim* p = skill_fx::LaunchLayeredCp(e, kind, texture);
    if (!p)
        return nullptr;
    p->m_size = 0;
    p->AllSlotsOff();
    return p;
}

/// How one link method draws its band.
struct LinkLook {
    const char* texture;
    int16_t alpha;
    float width;
    float mode;
};

bool Link(CVelEffect& e, const LinkLook& look) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = skill_fx::LaunchLayered(e, 38, {look.texture});
    if (!p)
        return true;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    s.alpha = look.alpha;
    s.radius = 0;
    s.height = look.width;
    s.pointHeight[4] = look.mode;
    s.extra[3] = e.m_pos.x;
    s.extra[4] = e.m_pos.y;
    s.extra[5] = e.m_pos.z;
    const float id = e.m_param.y;
    s.pointHeight[0] = id;
    p->m_linkId = ExactLinkId(e);
    const EffectActor* target = p->m_linkId != 0 ? FindEffectActorByExactId(p->m_linkId)
                                : id > 0         ? FindEffectActorByFloatId(id)
                                                 : nullptr;
    if (!target) {
        // Nothing to join: the band stays hidden while the effect runs its time.
        s.active = 0;
        return true;
    }
    s.extra[9] = target->m_pos.x;
    s.extra[10] = target->m_pos.y;
    s.extra[11] = target->m_pos.z;
    return true;
}

/// The tick a bolt or mote builder acts on: 35 for variant 0, 0 for variant 1, else the variant.
int ActingTick(int variant) { return variant == 0 ? 35 : variant == 1 ? 0 : variant; }

/// A mote layer: speed, size, delay and drop, its start on a circle of the radius, four phases.
void MoteLayer(RingSlot& s, float speed, float size, float radius, uint8_t style) {
    s.active = 1;
    s.height = speed;
    s.radius = size;
    s.tick = -(Rand() % 26);
    s.alpha = 0;
    s.extra[7] = -Fl(Rand() % 8);
    const int a = Rand() % 360;
    s.extra[6] = GetCos(a) * radius;
    s.extra[8] = GetSin(a) * radius;
    for (int i = 0; i < 4; ++i)
        s.pointHeight[i] = Fl(Rand() % 360);
    s.pointFlag[0] = style;
}

/// The three sparks of a spray layer all start at one point: the trio kinds keep them in the
/// layer position and in the second and third triples of the extra words (not the first).
void SparksAt(RingSlot& s, const vector3d& at) {
    for (int first : {0, 6, 9}) {
        s.extra[first] = at.x;
        s.extra[first + 1] = at.y;
        s.extra[first + 2] = at.z;
    }
}

} // namespace

bool ProcessSoulLink(CVelEffect& e, const EffectCall&) {
    return Link(e, {"effect\\alpha_center.tga", 0, 0.2f, 2.0f});
}

bool ProcessSoulLinkSlow(CVelEffect& e, const EffectCall&) {
    return Link(e, {"effect\\alpha_center.tga", 0, 0.7f, 3.0f});
}

bool ProcessCloudLink(CVelEffect& e, const EffectCall& call) {
    return Link(e, {"effect\\cloud11.tga", 45, 0.4f, call.args[0] == 2 ? 4.0f : 0.0f});
}

bool ProcessLightBolts(CVelEffect& e, const EffectCall& call) {
    const auto base = static_cast<int16_t>(call.args[0]);
    if (e.m_frame != ActingTick(call.args[1]))
        return true;
    CEffectPrim* p = LaunchBare(e, 94, call.texts[0]);
    if (!p)
        return true;
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.radius = 2.5f + Fl(Rand() % 11) * 0.2f;
        s.alpha = 0;
        int a = base + Rand() % 90;
        if (a >= 360)
            a -= 360;
        s.tick = -(Rand() % 11);
        s.tilt = static_cast<int16_t>(a);
        s.height = 0.03f;
        s.extra[6] = GetCos(WrapDegrees(a)) * 4;
        s.extra[7] = 0;
        s.extra[8] = GetSin(WrapDegrees(a)) * 4;
        s.extra[1] = -4;
        for (int i = 0; i < 4; ++i)
            s.pointHeight[i] = Fl(Rand() % 360);
    }
    return true;
}

bool ProcessLightMotes(CVelEffect& e, const EffectCall& call) {
    const int variant = call.args[0];
    if (e.m_frame != ActingTick(variant))
        return true;
    CEffectPrim* p = LaunchBare(e, 96, call.texts[0]);
    if (!p)
        return true;
    if (variant == 0) {
        RingSlot& s = p->m_ring[0];
        const float speed = 0.1f + Fl(Rand() % 16) * 0.01f;
        MoteLayer(s, speed, 3.0f + Fl(Rand() % 11) * 0.1f, 2.5f, 1);
    } else if (variant == 1) {
        for (RingSlot& s : p->m_ring) {
            const float speed = 0.08f + Fl(Rand() % 11) * 0.005f;
            MoteLayer(s, speed, 2.0f + Fl(Rand() % 11) * 0.05f, 3.5f, 2);
        }
    }
    return true;
}

bool ProcessLightSpray(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 30)
        return true;
    CEffectPrim* p = LaunchBare(e, 115, call.texts[0]);
    if (!p)
        return true;
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.height = 1.0f;
        s.radius = 2.5f + Fl(Rand() % 6) * 0.1f;
        s.tick = 0;
        SparksAt(s, {});
        for (int i : {0, 4, 8})
            s.pointHeight[i] = Fl(Rand() % 360);
        for (int i : {2, 6, 10})
            s.pointHeight[i] = Fl(Rand() % 180);
        for (int i : {12, 13, 14})
            s.pointHeight[i] = 230.0f;
        s.pointHeight[15] = Fl(1 + Rand() % 3);
    }
    return true;
}

bool ProcessTargetSpray(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchBare(e, 111, call.texts[0]);
    if (!p)
        return true;
    const int variant = call.args[0];
    for (int k = 0; k < 2; ++k) {
        RingSlot& s = p->m_ring[k];
        s.active = 1;
        s.height = 0.07f;
        s.radius = 1.0f + Fl(Rand() % 11) * 0.1f;
        s.tick = 0;
        SparksAt(s, e.m_param);
        for (int i = 0; i < 12; ++i)
            s.pointHeight[i] = Fl(Rand() % 360);
        for (int i : {12, 13, 14})
            s.pointHeight[i] = 0;
        s.pointHeight[15] = variant == 2 ? 4.0f : variant == 3 ? Fl(1 + Rand() % 3) : 0.0f;
    }
    return true;
}

bool ProcessSwirlSparks(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = skill_fx::LaunchLayeredCp(e, 81, call.texts[0]);
    if (!p)
        return true;
    // Two texture slots of which the kind draws only the first.
    p->m_textures.push_back(nullptr);
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.tick = 0;
        s.alpha = 40;
        s.radius = 1.0f;
        s.pointHeight[3] = 10.0f;
        s.tilt = static_cast<int16_t>(Rand() % 360);
        s.startAngle = static_cast<int16_t>(Rand() % 360);
        s.arc = static_cast<int16_t>(Rand() % 360);
        s.height = Fl(1 + Rand() % 2);
        const bool pale = Rand() % 2 == 0;
        s.pointHeight[0] = pale ? 105.0f : 55.0f;
        s.pointHeight[1] = pale ? 105.0f : 55.0f;
        s.pointHeight[2] = pale ? 255.0f : 225.0f;
    }
    return true;
}

bool ProcessSoulLight(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchBare(e, 109, call.texts[0]);
    if (!p)
        return true;
    RingSlot& s = p->StartSlot();
    s.radius = 2.5f;
    s.pointHeight[10] = e.m_param.y;
    p->m_linkId = ExactLinkId(e);
    for (int i : {13, 14, 15})
        s.pointHeight[i] = 0;
    for (int i = 0; i < 4; ++i)
        s.pointHeight[i] = Fl(Rand() % 360);
    s.extra[3] = 0;
    s.extra[6] = -30.0f;
    s.extra[7] = -40.0f;
    s.extra[8] = 0;
    return true;
}

} // namespace newer_fx
