// The concentration aura: cylinders of light rising around the owner, the rising streaks of the
// berserk variants, and their owner tint from the first frame to frame 151.
#include "3dlib/Geometry.h"
#include "actor/AbleToMakeEffect.h"
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/OwnerEffects.h"
#include "effect/OwnerHandlerList.h"
#include "effect/VelEffect.h"
#include "platform/time/Random.h"

// Runs a family of owner auras: each handler puts the effect at its owner's position when there is
// one, launches primitives on set frames and steps the STR animation. The cylinder launcher is
// shared by all of them; it stores its primitive in m_prim, and if none could be made it returns
// with the effect unchanged. BerserkAura adds streaks, a camera shake and an owner tint, sent as
// message 127 on frame 0 and closed by message 128 once the frame count reaches the tint's end.
void LaunchConcentrationCylinder(CVelEffect& e, float heightSpeed, int duration) {
    CEffectPrim* p = e.LaunchEffectPrim(13, 0, 0, 0);
    if (!p)
        return;
    e.m_prim = p;
    p->m_duration = duration;
    p->m_maxSize = p->m_topRadius = 4.5f;
    p->m_height = 10;
    p->m_heightSpeed = heightSpeed;
    p->m_heightAccel = 0.01f;
    p->m_alpha = 0;
    p->m_maxAlpha = 90;
    p->m_alphaSpeed = 90.0f / 20.0f;
    p->m_fadeOutFrame = duration - 10;
    SetPrimTexture(*p, "effect\\alpha_down.tga");
}

namespace owner_fx {
namespace {

constexpr const char* kWave = "effect\\ac_concentration.wav";
constexpr int kTintEnd = 151;

struct Berserk {
    int tint[3];
    int streak[3];
    bool sound;
};

void LaunchStreak(CVelEffect& e, const int (&rgb)[3]) {
    CEffectPrim* p = e.LaunchEffectPrim(16, 0, 0, 0);
    if (!p)
        return;
    e.m_prim = p;
    p->m_duration = 40;
    p->m_dirMatrix.MakeYRotation(DegToRad(plat::Random() % 360));
    // The offset is taken through the Y rotation, so it must be computed before the matrix gets
    // its 90 degree X rotation. For a non-negative draw its length is a whole number from 2 to 8.
    p->m_anchorOffset = p->m_dirMatrix.Transform({0, 0, static_cast<float>(2 + plat::Random() % 7)});
    p->m_dirMatrix.MakeXRotation(DegToRad(90));
    p->m_speed = static_cast<float>(20 + plat::Random() % 50) / 60.0f;
    p->m_width = static_cast<float>(30 + plat::Random() % 60) / 10.0f;
    p->m_height = 0.2f;
    p->m_red = rgb[0];
    p->m_green = rgb[1];
    p->m_blue = rgb[2];
    p->m_alpha = 0;
    p->m_maxAlpha = 180;
    // 180 / 20 is 9 alpha a step, so 20 steps span the range; the fade frame, 40 - 20, falls at
    // the same point, half way through the life.
    p->m_alphaSpeed = 180.0f / 20.0f;
    p->m_fadeOutFrame = p->m_duration - 20;
    SetPrimTexture(*p, "effect\\ac_center2.tga");
    p->m_ring[0].active = 0;
}

bool BerserkAura(CVelEffect& e, const Berserk& b) {
    if (!e.m_owner)
        return false;
    if (e.m_frame >= kTintEnd) {
        e.m_owner->SendMsg(nullptr, 128, 0, 0, 0, 0);
        return false;
    }
    e.m_pos = e.m_owner->m_pos;
    if (e.m_frame == 0) {
        e.m_owner->SendMsg(nullptr, 127, b.tint[0], b.tint[1], b.tint[2], 0);
        LaunchConcentrationCylinder(e, 1, 50);
    }
    // The multiples of four inside these bounds run from 16 to 108, which gives 24 streaks.
    if (e.m_frame > 12 && e.m_frame < 110 && e.m_frame % 4 == 0)
        LaunchStreak(e, b.streak);
    if (e.m_frame == 18) {
        EffectCameraShake(1);
        if (b.sound)
            PlayListenerWave(e, kWave);
    }
    // The STR result is dropped on purpose of the flow below: the aura goes on until its owner is
    // gone or the tint's end is reached.
    e.StepStrAnimation(0, -80, 0);
    return true;
}

} // namespace

bool ProcessEffect218(CVelEffect& e, const EffectCall&) {
    if (e.m_owner)
        e.m_pos = e.m_owner->m_pos;
    if (e.m_frame == 0) {
        PlayListenerWave(e, kWave);
        LaunchConcentrationCylinder(e, 2, 50);
    }
    return e.StepStrAnimation(0, -80, 0);
}

bool ProcessEffect219(CVelEffect& e, const EffectCall&) {
    if (e.m_owner)
        e.m_pos = e.m_owner->m_pos;
    if (e.m_frame == 30) {
        PlayListenerWave(e, kWave);
        LaunchConcentrationCylinder(e, 1.9f, 30);
    }
    return e.StepStrAnimation(0, -80, 0);
}

bool ProcessEffect221(CVelEffect& e, const EffectCall& call) {
    if (e.m_owner)
        e.m_pos = e.m_owner->m_pos;
    // There is no frame test here, so every run launches another cylinder; the call's own frame
    // setting has to limit it.
    LaunchConcentrationCylinder(e, static_cast<float>(call.args[0]), call.args[1]);
    return true;
}

bool ProcessEffect220(CVelEffect& e, const EffectCall&) {
    return BerserkAura(e, {{250, 120, 120}, {240, 0, 0}, true});
}

bool ProcessEffect756(CVelEffect& e, const EffectCall&) {
    return BerserkAura(e, {{250, 250, 200}, {240, 240, 120}, false});
}

} // namespace owner_fx
