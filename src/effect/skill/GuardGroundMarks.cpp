// Marks on or round a character: flat magic circles that burst outward, a guard shield beside the
// owner, rising sparks, a pair of flapping wings, a ground mark facing the camera, rings that pulse
// inward and a large half disc turned to the camera.
#include "effect/skill/NewerFx.h"

#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

#include <algorithm>

namespace newer_fx {

namespace {

using skill_fx::Rand;

float MarkFloat(int v) { return static_cast<float>(v); }

/// One burst of four circle layers a quarter turn apart, turned further by the offset. A slow
/// burst widens at half the speed and starts without width.
void CircleBurst(CVelEffect& e, const char* texture, float size, float width, int offset, bool slow) {
    CEffectPrim* p = LaunchOwned(e, 75, 5);
    if (!p)
        return;
    skill_fx::Textures(*p, {texture});
    p->m_size = size;
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = p->StartSlot(i);
        s.height = width;
        s.startAngle = static_cast<int16_t>(90 * i + offset);
        s.alpha = 0;
        s.radius = 2;
        s.pointHeight[0] = 1;
        s.pointFlag[0] = slow ? 1 : 0;
    }
}

} // namespace

bool ProcessGreenCircles(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    const int offset = call.args[0];
    if (e.m_frame == 5)
        CircleBurst(e, "effect\\magic_green.tga", 9, 2, offset, false);
    // The two calls of a tick share one animation: only the unturned one steps it.
    if (offset == 0)
        return e.StepStrAnimation(0, -80, 0);
    return true;
}

bool ProcessBlueCircles(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    // The row decides the tick; every call bursts.
    CircleBurst(e, "effect\\magic_blue.tga", 4, 1.5f, call.args[0], false);
    return true;
}

bool ProcessSlowBlueCircles(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (e.m_frame == 0)
        CircleBurst(e, "effect\\magic_blue.tga", 4, 0, call.args[0], true);
    return true;
}

bool ProcessRisingSparks(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p =
        skill_fx::LaunchLayered(e, 35,
                                {"effect\\super1.bmp", "effect\\super2.bmp", "effect\\super3.bmp",
                                 "effect\\super4.bmp", "effect\\super5.bmp"});
    if (!p)
        return true;
    p->AllSlotsOff();
    // A primitive has four layers: a larger count from a row must not fill past them.
    const int count = std::clamp(call.args[0], 0, 4);
    for (int k = 0; k < count; ++k) {
        RingSlot& s = p->m_ring[k];
        s.active = 1;
        s.radius = 3.5f;
        // Each spark starts a little below the feet: its height is the y of its own position.
        for (int j = 0; j < 4; ++j)
            s.extra[1 + 3 * j] = -MarkFloat(Rand() % 10);
        for (int j = 0; j < 4; ++j) {
            s.pointHeight[4 * j] = 10;
            s.pointHeight[4 * j + 1] = MarkFloat(70 + 60 * j);
            s.pointHeight[4 * j + 2] = MarkFloat(Rand() % 5);
            s.pointHeight[4 * j + 3] = MarkFloat(Rand() % 360);
        }
        s.pointFlag[4] = static_cast<uint8_t>(call.args[1]);
    }
    return true;
}

bool ProcessGuard(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return true;
    skill_fx::Wave(e, "effect\\kyrie_guard.wav");
    CEffectPrim* p = LaunchOwned(e, 61, 5);
    if (!p)
        return true;
    skill_fx::Textures(*p, {call.texts[0].c_str(), "effect\\guardK2.tga"});
    p->m_size = 11;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    s.height = 7.8f;
    s.alpha = 0;
    s.radius = 1;
    s.pointHeight[0] = 0;
    s.pointFlag[0] = static_cast<uint8_t>(call.args[0]);
    return true;
}

bool ProcessWings(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = skill_fx::LaunchOnFrameZero(e, 76, call);
    if (!p)
        return true;
    p->m_size = 4;
    p->AllSlotsOff();
    // One wing to each side: the primitive turns layer 0 and layer 1 apart by itself.
    for (int k = 0; k < 2; ++k) {
        RingSlot& s = p->StartSlot(k);
        s.height = 10;
        s.radius = 2;
        s.pointHeight[0] = -8;
        s.startAngle = 0;
        s.arc = 0;
        s.alpha = 200;
        s.tilt = 0;
    }
    // The primitive places both wings' roots from layer 1's height setting on every tick; left at
    // 0 it would put them ten units below the feet, under the ground. 115 holds them nine units
    // up, beside the root height the layers start with.
    p->m_ring[1].param = 115;
    return true;
}

bool ProcessGroundMark(CVelEffect& e, const EffectCall& call) {
    StartOverNearTheEnd(e);
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return true;
    const int variant = call.args[0];
    CEffectPrim* p =
        skill_fx::LaunchLayered(e, 72, {variant == 0 ? "effect\\poison_f.bmp" : "effect\\white02.bmp"});
    if (!p)
        return true;
    p->m_renderFlags = 1 | 0x200;
    e.m_pos.y -= 9;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    s.radius = 30;
    s.height = 0;
    s.alpha = 0;
    s.pointFlag[10] = static_cast<uint8_t>(variant);
    return true;
}

bool ProcessPulseRings(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    const int f = e.m_frame;
    // The effect's landing word doubles as the count of rings launched so far.
    if (f == 0)
        e.m_counter = 0;
    if (f == 20)
        skill_fx::Wave(e, "permeter_attack.wav");
    if (f == 30)
        skill_fx::Wave(e, "effect\\EF_MagnumBreak.wav");
    if (f < 25 || f > 55 || f % 3 != 0 || ++e.m_counter >= 11)
        return true;
    CEffectPrim* p = LaunchOwned(e, 73, 5);
    if (!p)
        return true;
    skill_fx::TextureCp(*p, call.texts[0]);
    p->m_size = 5;
    p->AllSlotsOff();
    // Each later pair starts narrower, wider and flatter, turned a little further.
    const int t = f - 25;
    for (int i = 0; i < 2; ++i) {
        RingSlot& s = p->StartSlot(i);
        s.arc = 360;
        s.height = 20 - 0.7f * MarkFloat(t);
        s.startAngle = static_cast<int16_t>(6 * t + 9 * i);
        s.alpha = 0;
        s.radius = 5 + 0.2f * MarkFloat(t);
        s.tilt = static_cast<int16_t>(2 * (35 - 4 * i - t));
        s.param = static_cast<int16_t>(i);
    }
    return true;
}

bool ProcessFacingHalfDisc(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    skill_fx::Follow(e);
    CEffectPrim* p = LaunchOwned(e, 93, 5);
    if (!p)
        return true;
    skill_fx::TextureCp(*p, call.texts[0]);
    // Turned so that the disc faces the camera as it stood at launch.
    const int16_t a = Short(360.0f - static_cast<float>(PrimInt(EffectCameraRotation())));
    RingSlot& s = p->m_ring[0];
    s.param = a;
    p->AllSlotsOff();
    s.active = 1;
    s.tick = 0;
    s.alpha = 0;
    s.radius = 50;
    s.arc = 180;
    s.startAngle = 0;
    s.tilt = a;
    return true;
}

} // namespace newer_fx
