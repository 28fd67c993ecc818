// Streaks that fly from around a character toward the target point: arrow-like volleys and dust
// streaks followed by hit sounds. Each of the first ticks launches one primitive of four streaks
// whose starts wait a while, so the streaks of a volley arrive one after another. Also the sparks
// that break out at the target point some ticks after a strike, and flecks rising round the owner.
#include "effect/skill/NewerFx.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/SkillFx.h"

#include <cmath>

namespace newer_fx {

namespace {

using skill_fx::Rand;

using skill_fx::Fl;

/// One builder's streaks: the last tick that launches, the texture and how each layer's random
/// words are drawn.
struct StreakLook {
    int lastLaunchTick;
    const char* texture;
    int (*delay)();
    float step, half;
    float (*speed)();
    float (*heightScale)();
    float (*depth)();
    /// The travel distance; the volleys add the ground distance to the target.
    float (*travel)(float dist);
    float style;
};

float RandomSpeed() { return Fl(Rand() % 100) * 0.15f; }

constexpr StreakLook kVolleyA{
    3, "effect\\alpha_center.tga", [] { return -45 - Rand() % 20; }, 0.08f, 4, RandomSpeed,
    [] { return 0.05f; }, [] { return Fl(Rand() % 100) * 0.04f + 8; },
    [](float dist) { return Fl(Rand() % 100) * 0.6f + dist; }, 2};
constexpr StreakLook kVolleyB{
    8, "effect\\alpha_center.tga", [] { return -30 - Rand() % 110; }, 0.08f, 4, RandomSpeed,
    [] { return Fl(Rand() % 11) * 0.008f + 0.02f; }, [] { return Fl(Rand() % 100) * 0.06f + 4; },
    [](float dist) { return Fl(Rand() % 100) * 0.3f + dist; }, 3};

consteval StreakLook DustLook(float step, float half, float (*speed)(), float (*travel)(float), float style) {
    return {1, "effect\\cloud11.tga", [] { return -(Rand() % 20); }, step, half, speed, [] { return 0.25f; },
            [] { return Fl(Rand() % 100) * 0.04f + 8; }, travel, style};
}

constexpr StreakLook kDustA =
    DustLook(0.06f, 3, RandomSpeed, [](float) { return Fl(Rand() % 100) * 0.2f + 20; }, 0);
constexpr StreakLook kDustB =
    DustLook(0.06f, 3, RandomSpeed, [](float) { return Fl(Rand() % 100) * 0.2f + 20; }, 4);
constexpr StreakLook kDustC =
    DustLook(0.3f, 15, [] { return 100.0f; }, [](float) { return Fl(Rand() % 100) * 0.5f + 100; }, 5);

bool Streaks(CVelEffect& e, const StreakLook& look) {
    skill_fx::Follow(e);
    if (e.m_frame < 0 || e.m_frame > look.lastLaunchTick)
        return true;
    CEffectPrim* p = LaunchOwned(e, 69, 5);
    if (!p)
        return true;
    skill_fx::Textures(*p, {look.texture});
    p->m_size = 0;
    p->m_offset = e.m_param;
    const float dx = e.m_param.x - e.m_pos.x, dz = e.m_param.z - e.m_pos.z;
    const float dist = std::sqrt(dx * dx + dz * dz);
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.tick = look.delay();
        VectorToAngle(dx, dz, &s.startAngle);
        s.alpha = 0;
        const float x = e.m_pos.x + Fl(Rand() % 100) * look.step - look.half;
        const float z = e.m_pos.z + Fl(Rand() % 100) * look.step - look.half;
        const float speed = look.speed();
        s.pointHeight[1] = speed;
        // One step behind the spawn point, so the first step lands on it.
        const int heading = WrapDegrees(s.startAngle);
        PutLayerPos(s, x - GetCos(heading) * speed, e.m_pos.y, z - GetSin(heading) * speed);
        s.extra[3] = s.extra[0];
        s.extra[4] = e.m_pos.y;
        s.extra[5] = s.extra[2];
        s.height = look.heightScale();
        s.pointHeight[0] = look.depth();
        s.radius = look.travel(dist);
        s.pointHeight[4] = look.style;
    }
    return true;
}

/// The dust streaks' hits: at ticks 10 and 20, and for the first builder once more at 30.
void DustHits(CVelEffect& e, bool thirdHit) {
    if (e.m_frame == 10 || (thirdHit && e.m_frame == 30))
        skill_fx::Wave(e, "effect\\EF_hit2.wav");
    else if (e.m_frame == 20)
        skill_fx::Wave(e, "effect\\EF_hit4.wav");
}

} // namespace

bool ProcessStreakVolleyA(CVelEffect& e, const EffectCall&) { return Streaks(e, kVolleyA); }
bool ProcessStreakVolleyB(CVelEffect& e, const EffectCall&) { return Streaks(e, kVolleyB); }

bool ProcessDustStreaksA(CVelEffect& e, const EffectCall&) {
    Streaks(e, kDustA);
    DustHits(e, true);
    return true;
}
bool ProcessDustStreaksB(CVelEffect& e, const EffectCall&) {
    Streaks(e, kDustB);
    DustHits(e, false);
    return true;
}
bool ProcessDustStreaksC(CVelEffect& e, const EffectCall&) {
    Streaks(e, kDustC);
    DustHits(e, false);
    return true;
}

} // namespace newer_fx

namespace newer_fx {

bool ProcessTargetSparks(CVelEffect& e, const EffectCall&) {
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchOwned(e, 45, 5);
    if (!p)
        return true;
    skill_fx::Textures(*p, {"effect\\thunder_center.bmp"});
    p->m_size = 0;
    p->m_offset = e.m_param;
    p->m_pos = e.m_pos;
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        // Sparks wait 31 to 40 ticks, so they break out after the strike has landed.
        s.tick = skill_fx::Rand() % 10 - 40;
        s.radius = static_cast<float>(skill_fx::Rand() % 16) * 0.05f + 0.1f;
        s.pointHeight[8] = 0;
        s.alpha = 0;
        PutLayerPos(s, e.m_param.x, e.m_param.y - 8, e.m_param.z);
        s.startAngle = 0;
        s.pointHeight[1] = static_cast<float>(skill_fx::Rand() % 50) * 0.01f + 0.75f;
        s.pointHeight[2] = static_cast<float>(skill_fx::Rand() % 200) * 0.01f - 1;
        s.arc = 0;
        s.pointFlag[0] = 0;
        s.pointFlag[1] = 0;
        s.pointFlag[2] = 2;
        s.pointHeight[7] = 0;
    }
    return true;
}

bool ProcessRisingFlecks(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    skill_fx::Follow(e);
    CEffectPrim* p = LaunchOwned(e, 44, 5);
    if (!p)
        return true;
    skill_fx::TextureCp(*p, call.texts[0]);
    // y grows downward: the flecks start 9 units above the owner's feet.
    e.m_pos.y -= 9;
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.tick = -20 - skill_fx::Rand() % 10;
        s.radius = -10;
        s.pointHeight[0] = 2.0f;
        s.tilt = static_cast<int16_t>(skill_fx::Rand() % 360);
        s.arc = static_cast<int16_t>(skill_fx::Rand() % 360);
        s.pointHeight[1] = 1.0f;
        s.alpha = 0;
        s.pointFlag[0] = static_cast<uint8_t>(call.args[0]);
        s.pointFlag[1] = 16;
    }
    return true;
}

} // namespace newer_fx
