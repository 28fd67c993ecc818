// Almost transparent ring walls that stand round a character for a long time, one of them rising
// in stages from a low slanted crown, and four chunks of stone and ice thrown up with a shake.
#include "effect/skill/BandLayer.h"
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"

namespace skill_fx {

namespace {

using skill_fx::Fl;

/// One stage of a wall: height, foot radius and slant of its three layers.
struct WallLayer {
    float height;
    float radius;
    int16_t tilt;
    int16_t fadeTick;
};

/// A wall ring of three layers (the fourth stays off), each turned at random.
void LaunchWall(CVelEffect& e, const std::string& texture, float tint, const WallLayer (&layers)[3]) {
    CEffectPrim* p = LaunchLayeredCp(e, 60, texture);
    if (!p)
        return;
    p->m_size = tint;
    for (int k = 0; k < 3; ++k) {
        const WallLayer& w = layers[k];
        BandLayer l{
            .height = w.height, .alpha = 0, .radius = w.radius, .tilt = w.tilt, .fadeTick = w.fadeTick};
        l.spin = static_cast<int16_t>(Rand() % 360);
        FillBandLayer(p->m_ring[k], l);
    }
    p->m_ring[3].active = 0;
}


} // namespace

// The older glass wall of two panels keeps the name `ProcessGlassWall` in the family above; this
// one is the ring wall of the same name.
namespace glass {

bool ProcessGlassWall(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame == 0) {
        Wave(e, "effect\\EF_GlassWall.wav");
        LaunchWall(e, call.texts[0], 10, {{34, 3.6f, 90, 5500}, {37, 3.3f, 90, 3080}, {40, 3.0f, 90, 3080}});
    }
    e.StepStrAnimation(0, -80, 0);
    return e.m_frame != e.m_duration;
}

bool ProcessRisingGlassWall(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    const int variant = call.args[0];
    const std::string& texture = call.texts[0];
    constexpr int16_t kFade = 3080;
    switch (e.m_frame) {
    case 0:
        LaunchWall(e, texture, 16, {{13, 3.6f, 25, kFade}, {14, 3.3f, 25, kFade}, {15, 3.0f, 25, kFade}});
        break;
    case 30:
        Wave(e, "effect\\EF_GlassWall.wav");
        if (variant == 1)
            LaunchWall(e, texture, 16, {{24, 3.6f, 90, kFade}, {27, 3.3f, 90, kFade}, {30, 3.0f, 90, kFade}});
        else
            LaunchWall(e, texture, 16, {{34, 3.6f, 90, kFade}, {37, 3.3f, 90, kFade}, {40, 3.0f, 90, kFade}});
        break;
    case 60:
        // The higher wall of variant 0 gets a thin tall column inside it.
        if (variant == 0)
            LaunchWall(e, texture, 16, {{74, 1.3f, 90, kFade}, {77, 1.0f, 90, kFade}, {80, 0.7f, 90, kFade}});
        break;
    default:
        break;
    }
    return e.m_frame != e.m_duration;
}

bool ProcessStoneIceShards(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    EffectShortShake();
    for (int i = 0; i < 4; ++i) {
        CEffectPrim* p = Launch(e, 117);
        if (!p)
            return true;
        p->m_duration = e.m_duration;
        p->m_flags = 1;
        p->m_anchorOffset = {0, 10, 0};
        p->m_size = Fl(300 + Rand() % 50) / 100;
        p->m_height = 18;
        p->m_angleYaw = Fl(Rand() % 360);
        p->m_anglePitch = Fl(60 + Rand() % 40);
        p->m_dirMatrix = PitchYaw(Whole(p->m_anglePitch), Whole(p->m_angleYaw));
        p->m_matrix2 = p->m_dirMatrix;
        p->m_speed = 1.0f;
        p->m_speedAccel = 0.01f;
        p->m_alpha = 20;
        p->m_period = 15;
        // Up and outward for 12 frames, then back down.
        p->m_changeFrame = 12;
        p->m_changeSpeed = -1.2f;
        p->m_changeSpeedAccel = 0;
        p->m_fadeOutFrame = p->m_duration - 10;
        Textures(*p, {i < 2 ? "effect\\stone.bmp" : "effect\\ice.tga"});
    }
    return true;
}

} // namespace glass

} // namespace skill_fx
