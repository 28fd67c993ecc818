// Song and dance: notes that fly off toward the target on wavy paths, a note mark floating over
// the singer, a line pointing at the target and bursts of thrown lines.
#include "effect/skill/NewerFx.h"

#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

namespace newer_fx {

namespace {

using skill_fx::Rand;

using skill_fx::Fl;

/// A row's number as a layer byte, held within the byte's range.
uint8_t Byte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

/// The ground direction from the effect to its target, whole degrees.
int16_t HeadingToTarget(const CVelEffect& e) {
    int16_t heading = 0;
    VectorToAngle(e.m_param.x - e.m_pos.x, e.m_param.z - e.m_pos.z, &heading);
    return heading;
}

/// An angle brought into 0..359 from one turn either side.
float Normalised(float a) {
    if (a < 0)
        a += 360;
    if (a >= 360)
        a -= 360;
    return a;
}

/// A note primitive: the kind at the effect with the texture, all its layers off until filled.
CEffectPrim* NotePrim(CVelEffect& e, int kind, const std::string& texture) {
    CEffectPrim* p = LaunchOwned(e, kind, 5);
    if (!p)
        return nullptr;
    skill_fx::TextureCp(*p, texture);
    p->m_size = 0;
    p->AllSlotsOff();
    return p;
}

/// A note's path: its turn and two wobbles each way from the heading, held in 0..359. `pick`
/// draws an offset from the heading: one for each point when `eachApart`, else one per pair.
template <class Pick> void NotePath(RingSlot& s, int16_t heading, uint8_t flag, bool eachApart, Pick pick) {
    const float h = heading;
    s.tick = 0;
    s.tilt = heading;
    // Both orbs start 5 units up: the first flies from extra[6..8], the second from the layer
    // position.
    s.extra[6] = 0;
    s.extra[7] = -5;
    s.extra[8] = 0;
    PutLayerPos(s, 0, -5, 0);
    s.pointHeight[0] = h;
    // One draw per statement, in the points' order.
    s.pointHeight[1] = h + Fl(pick());
    s.pointHeight[2] = eachApart ? h + Fl(pick()) : s.pointHeight[1];
    s.pointHeight[3] = 180;
    s.pointHeight[4] = 180;
    s.pointHeight[5] = h;
    s.pointHeight[6] = h + Fl(pick());
    s.pointHeight[7] = eachApart ? h + Fl(pick()) : s.pointHeight[6];
    s.pointHeight[8] = 180;
    s.pointHeight[9] = 180;
    s.pointHeight[12] = 0;
    for (int i = 0; i < 10; ++i)
        s.pointHeight[i] = Normalised(s.pointHeight[i]);
    s.pointHeight[13] = 0;
    s.pointFlag[0] = flag;
}

bool NoteTick(int f) { return f >= 0 && f < 30 && f % 10 == 0; }

/// The line kinds' spread: below the line for style 0, above it for style 1.
void LineSpread(RingSlot& s, int style) {
    s.active = 1;
    s.tick = 0;
    s.radius = 100;
    if (style == 0)
        s.pointHeight[0] = Fl(-15 - Rand() % 11);
    else if (style == 1)
        s.pointHeight[0] = Fl(Rand() % 11 + 15);
    s.pointHeight[1] = Fl(Rand() % 200);
}

} // namespace

bool ProcessNoteFlight(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (!NoteTick(e.m_frame))
        return true;
    const int16_t heading = HeadingToTarget(e);
    CEffectPrim* p = NotePrim(e, 170, call.texts[0]);
    if (!p)
        return true;
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.height = Fl(Rand() % 21) * 0.001f + 0.4f;
        s.radius = Fl(Rand() % 21) * 0.1f + 3;
        NotePath(s, heading, Byte(call.args[0]), true, [] { return Rand() % 360; });
    }
    return true;
}

bool ProcessNoteFan(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (!NoteTick(e.m_frame))
        return true;
    const int16_t heading = HeadingToTarget(e);
    CEffectPrim* p = NotePrim(e, 155, call.texts[0]);
    if (!p)
        return true;
    RingSlot& s = p->m_ring[0];
    s.active = 1;
    s.height = Fl(Rand() % 21) * 0.01f + 0.8f;
    s.radius = Fl(Rand() % 21) * 0.1f + 3;
    // Within 45 degrees of the line to the target.
    NotePath(s, heading, Byte(call.args[0]), false, [] { return Rand() % 91 - 45; });
    return true;
}

bool ProcessNoteMark(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = NotePrim(e, 156, call.texts[0]);
    if (!p)
        return true;
    RingSlot& s = p->m_ring[0];
    skill_fx::FloatingMark(e, s, 6, 120);
    s.pointFlag[1] = call.args[0] == 1 ? 1 : 0;
    return true;
}

bool ProcessPointingLine(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = NotePrim(e, 154, call.texts[0]);
    if (!p)
        return true;
    RingSlot& s = p->StartSlot();
    s.radius = 100;
    s.pointHeight[0] = 50;
    s.height = 5;
    s.pointHeight[2] = 80;
    s.tilt = HeadingToTarget(e);
    s.alpha = 0;
    s.pointFlag[0] = Byte(call.args[0]);
    return true;
}

bool ProcessLineBurst(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return true;
    const int b = call.args[0];
    const int16_t heading = HeadingToTarget(e);
    CEffectPrim* p = NotePrim(e, 56, b > 9 ? "effect\\line3y.tga" : "effect\\line3.tga");
    if (!p)
        return true;
    for (RingSlot& s : p->m_ring) {
        LineSpread(s, b % 10);
        if (b <= 9) {
            s.height = Fl(Rand() % 4) * 0.1f + 0.3f;
            s.pointHeight[2] = Fl(Rand() % 31 + 20);
            s.pointFlag[0] = Byte(Rand() % 3 + 30);
            s.pointHeight[3] = Fl(Rand() % 21) * 0.1f + 1.5f;
        }
        s.tilt = heading;
        s.alpha = 0;
    }
    return true;
}

bool ProcessThrownLines(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return true;
    const int16_t heading = HeadingToTarget(e);
    CEffectPrim* p = LaunchOwned(e, 56, 0x201);
    if (!p)
        return true;
    skill_fx::TextureCp(*p, call.texts[0]);
    p->AllSlotsOff();
    for (RingSlot& s : p->m_ring) {
        LineSpread(s, call.args[0] % 10);
        s.height = Fl(Rand() % 6) * 0.1f + 0.5f;
        s.pointHeight[2] = Fl(Rand() % 31 + 40);
        s.pointFlag[0] = Byte(Rand() % 3 + 10);
        s.pointHeight[3] = Fl(Rand() % 11) * 0.1f + 1;
        s.tilt = heading;
        s.alpha = 0;
    }
    return true;
}

} // namespace newer_fx
