// Water pictures played as frame-numbered texture series, each launched once at the first tick:
// rings of bubbles, a bubble spiral turned away from the target, the large water sheet, water,
// torch and dust columns and a column of two images.
#include "effect/skill/NewerFx.h"

#include "3dlib/Texture.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

#include <cstdint>

namespace newer_fx {

// Named rather than unnamed: the skill files are compiled in batches, where unnamed helpers of
// two files would meet.
namespace water_fx {

using skill_fx::Rand;

constexpr const char* kBubbles = "effect\\W_bubble";
constexpr int kBubbleFrames = 27;
constexpr int16_t kRingSpins[4] = {180, 270, 0, 90};

/// The owner's position into the effect's on every call; on tick 0 only, the effect's life raised
/// to at least `leastDuration`, then a primitive of the kind with render flags 5 and that life.
CEffectPrim* FirstTickPrim(CVelEffect& e, int kind, int leastDuration = 0) {
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return nullptr;
    if (e.m_duration < leastDuration)
        e.m_duration = leastDuration;
    return LaunchOwned(e, kind, 5);
}

void ClearSegments(RingSlot& s) {
    for (float& h : s.pointHeight)
        h = 0;
    for (uint8_t& d : s.pointFlag)
        d = 0;
}

/// The bubble rings' four layers: one texture cycle, faded in from the alpha base `b`, layer by
/// layer 45 dimmer.
void BubbleLayers(CEffectPrim& p, int b, int v, float layerSize) {
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p.StartSlot(k);
        s.arc = 360;
        s.height = static_cast<float>(30 - k);
        s.startAngle = kRingSpins[k];
        s.alpha = Short(static_cast<float>(b) + static_cast<float>(45 * (3 - k)));
        s.radius = layerSize;
        s.tilt = 80;
        s.param = static_cast<int16_t>(v);
        s.extra[1] = 0;
        ClearSegments(s);
    }
}

/// A message-46 size when it reaches `least`, else the fallback; NaN takes the fallback.
float SizeOr(float v, float least, float fallback) { return v >= least ? v : fallback; }

/// A message-46 angle below 360 in whole degrees (held to the layer word), else the fallback;
/// NaN takes the fallback.
int16_t AngleBelow360Or(float v, int16_t fallback) {
    return v < 360 ? static_cast<int16_t>(skill_fx::Clamped(v, -32768, 359)) : fallback;
}

/// Layer 0 alone, on from its first tick.
RingSlot& ColumnLayer(CEffectPrim& p) {
    p.AllSlotsOff();
    return p.StartSlot();
}

/// What the columns share last: turned at random about their axis, standing from the ground.
void ColumnTail(RingSlot& s) {
    s.tilt = static_cast<int16_t>(Rand() % 360);
    s.pointHeight[0] = -2;
    s.pointHeight[1] = 0;
}

/// The size and angle that message 46 gives a sized column: 20 below 5, 45 outside 0..359.
void SizedColumn(const CVelEffect& e, RingSlot& s) {
    s.radius = SizeOr(e.m_auxPos.x, 5, 20);
    s.startAngle = e.m_auxPos.y >= 0 ? AngleBelow360Or(e.m_auxPos.y, 45) : int16_t{45};
}

} // namespace water_fx

bool LaunchBubbleRing(CVelEffect& e, const EffectCall& call) {
    // The bubbles need 100 ticks to rise and fade.
    CEffectPrim* p = water_fx::FirstTickPrim(e, 158, 100);
    if (!p)
        return true;
    const int b = call.args[0], v = call.args[1];
    skill_fx::TextureSeries(*p, water_fx::kBubbles, water_fx::kBubbleFrames, ".tga");
    p->m_size = v == 1 ? 4.0f : 0.0f;
    water_fx::BubbleLayers(*p, b, v, 3.5f);
    return true;
}

bool LaunchBubbleRingB(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = water_fx::FirstTickPrim(e, 144, 100);
    if (!p)
        return true;
    const int b = call.args[0], v = call.args[1];
    if (v == 2 || v == 3)
        skill_fx::TextureSeries(*p, "effect\\W_A_top", 29, ".tga");
    else
        skill_fx::TextureSeries(*p, water_fx::kBubbles, water_fx::kBubbleFrames, ".tga");
    p->m_size = v == 1 || v == 3 ? 4.0f : 0.0f;
    water_fx::BubbleLayers(*p, b, v, 4.1f);
    return true;
}

bool LaunchBubbleBurstRing(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = water_fx::FirstTickPrim(e, 149, 120);
    if (e.m_frame == 0)
        skill_fx::Wave(e, "effect\\EF_BeginSpell.wav", -100);
    if (!p)
        return true;
    const int v = call.args[1];
    if (v == 10)
        skill_fx::TextureSeries(*p, "effect\\YBfire_", 4, ".bmp");
    else
        skill_fx::TextureSeries(*p, water_fx::kBubbles, water_fx::kBubbleFrames, ".tga");
    p->m_size = 0;
    constexpr int16_t kTilts[4] = {75, 63, 52, 40};
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->StartSlot(k);
        s.arc = 360;
        s.height = 23;
        s.startAngle = water_fx::kRingSpins[k];
        s.alpha = 0;
        s.radius = 4.3f;
        s.tilt = kTilts[k];
        s.param = static_cast<int16_t>(v);
        s.extra[1] = 0;
        water_fx::ClearSegments(s);
    }
    return true;
}

bool LaunchBubbleSpiral(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = water_fx::FirstTickPrim(e, 146);
    if (!p)
        return true;
    skill_fx::TextureSeries(*p, water_fx::kBubbles, 13, ".tga", 2, 2);
    int16_t heading = 0;
    VectorToAngle(e.m_param.x - e.m_pos.x, e.m_param.z - e.m_pos.z, &heading);
    // The spiral opens away from the target.
    int spin = heading + 195;
    if (spin >= 360)
        spin -= 360;
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->m_ring[k];
        s.active = 1;
        s.tick = -8 * k;
        s.height = 30;
        s.startAngle = static_cast<int16_t>(spin);
        s.arc = 315;
        s.alpha = 0;
        s.radius = 3.0f - 0.1f * static_cast<float>(k);
        s.tilt = static_cast<int16_t>(70 - 5 * k);
        s.extra[1] = 0;
        s.extra[3] = 0;
        s.extra[5] = 0;
        s.extra[9] = call.args[0] == 1 ? 7.0f : 0.0f;
    }
    return true;
}

bool LaunchWaterSheet(CVelEffect& e, const EffectCall&) {
    CEffectPrim* p = water_fx::FirstTickPrim(e, 142);
    if (!p)
        return true;
    // Four series in one list: the kind plays them one after another.
    skill_fx::TextureSeries(*p, "effect\\W_C_water_", 30, ".tga", 0);
    skill_fx::AddTextureSeries(*p, "effect\\W_B_water_", 30, ".tga", 0);
    skill_fx::AddTextureSeries(*p, water_fx::kBubbles, water_fx::kBubbleFrames, ".tga");
    skill_fx::AddTextureSeries(*p, "effect\\W_A_water_", 30, ".tga", 0);
    RingSlot& s = water_fx::ColumnLayer(*p);
    s.alpha = 230;
    s.extra[2] = 0;
    s.radius = water_fx::SizeOr(e.m_auxPos.x, 20, 40);
    s.startAngle = water_fx::AngleBelow360Or(e.m_auxPos.y, 0);
    return true;
}

bool LaunchWaterColumn(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = water_fx::FirstTickPrim(e, 143);
    if (!p)
        return true;
    const int v = call.args[0];
    if (v == 1)
        skill_fx::TextureSeries(*p, "effect\\torch_red", 13, ".bmp");
    else if (v == 2)
        skill_fx::TextureSeries(*p, "effect\\W_c_", 51, ".tga", 0);
    else
        skill_fx::TextureSeries(*p, "effect\\dust", 9, ".bmp");
    RingSlot& s = water_fx::ColumnLayer(*p);
    if (v == 2) {
        water_fx::SizedColumn(e, s);
        s.pointHeight[2] = 1.0f;
    } else {
        s.radius = 18;
        s.startAngle =
            static_cast<int16_t>(skill_fx::Clamped(static_cast<float>(call.args[1]), -32768, 32767));
        s.pointHeight[2] = 0;
    }
    s.alpha = 200;
    water_fx::ColumnTail(s);
    return true;
}

bool LaunchTwoImageColumn(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = water_fx::FirstTickPrim(e, 148);
    if (!p)
        return true;
    p->m_textures = {g_texMgr.GetTexture(call.texts[0].c_str(), false),
                     g_texMgr.GetTexture(call.texts[1].c_str(), false)};
    RingSlot& s = water_fx::ColumnLayer(*p);
    water_fx::SizedColumn(e, s);
    water_fx::ColumnTail(s);
    return true;
}

} // namespace newer_fx
