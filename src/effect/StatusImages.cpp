// Status images over the owner: the curse mark, the slow-down image with falling sparks, the
// detecting flash in its colour variants, and the endure image with a ring of rising streaks.
#include "3dlib/Geometry.h"
#include "actor/AbleToMakeEffect.h"
#include "effect/EffectPrim.h"
#include "effect/OwnerEffects.h"
#include "effect/OwnerHandlerList.h"
#include "effect/VelEffect.h"
#include "platform/time/Random.h"

namespace owner_fx {

// Only frame 0 launches anything, so one primitive with a duration of 9999 stands for the whole
// curse. If that launch fails, later frames do not try again.
bool ProcessCurse(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = e.LaunchEffectPrim(15, 0, 0, 0);
    if (!p)
        return true;
    e.m_prim = p;
    p->m_duration = 9999;
    p->m_angleYaw = 0;
    p->m_spinSpeed = 4.5f;
    // Subtracted from whatever the launch left in the anchor, not written over it, unlike the
    // assigned y in ProcessDetecting.
    p->m_anchorOffset.y -= 30;
    p->m_width = 4;
    p->m_height = 4;
    SetPrimTexture(*p, "effect\\curse.bmp");
    return true;
}

// Two parts share this handler: frame 0 launches the slow image, which lasts as long as the
// effect, and each even frame, 0 included, adds a short spark. m_prim refers to the latest
// successful launch, so it does not stay on the slow image.
bool ProcessDecAgility(CVelEffect& e, const EffectCall&) {
    PutOwnerScreenPoint(e);
    // Taken again on each call so the effect follows a moving owner; without an owner the last
    // position stays.
    if (e.m_owner)
        e.m_pos = e.m_owner->m_pos;
    if (e.m_frame == 0) {
        e.PlayEffectWave("effect\\EF_DecAgility.wav");
        CEffectPrim* p = e.LaunchEffectPrim(0, 0, 0, 0);
        if (!p)
            return true;
        e.m_prim = p;
        p->m_duration = e.m_duration;
        p->m_anchorOffset.y -= 80;
        p->m_angleYaw = 180;
        p->m_speed = 1.0f;
        // Cancels the starting speed over the full duration: with 100 frames it is -0.01 a frame,
        // which takes 1.0 down to 0.
        p->m_speedAccel = -(p->m_speed / static_cast<float>(p->m_duration));
        p->m_width = 40;
        p->m_height = 10;
        p->m_alpha = 0;
        p->m_maxAlpha = 200;
        // 200 / 15 is about 13.3 a step, so the image is fully in after 15 steps, as long as the
        // stretch kept for the fade-out below.
        p->m_alphaSpeed = p->m_maxAlpha / 15.0f;
        p->m_fadeOutFrame = p->m_duration - 15;
        SetPrimTexture(*p, "effect\\slow.bmp");
        p->m_ring[0].active = 0;
    }
    if (e.m_frame % 2 != 0)
        return true;
    CEffectPrim* p = e.LaunchEffectPrim(16, 0, 0, 0);
    if (!p)
        return true;
    e.m_prim = p;
    p->m_duration = 50;
    // The matrix serves twice and the order matters: a random turn about Y first places the spark
    // 2 to 8 units from the centre, then the -90 degree turn about X overwrites it and stays as
    // the primitive's direction.
    p->m_dirMatrix.MakeYRotation(DegToRad(plat::Random() % 360));
    p->m_anchorOffset = p->m_dirMatrix.Transform({0, 0, static_cast<float>(plat::Random() % 7 + 2)});
    p->m_anchorOffset.y -= 20;
    p->m_dirMatrix.MakeXRotation(DegToRad(-90));
    p->m_speedAccel = 0.015f;
    p->m_width = static_cast<float>(plat::Random() % 60 + 30) / 10.0f;
    p->m_height = 0.18f;
    p->m_alpha = 0;
    p->m_maxAlpha = 200;
    p->m_alphaSpeed = p->m_maxAlpha / 20.0f;
    p->m_fadeOutFrame = p->m_duration - 20;
    SetPrimTexture(*p, "effect\\ac_center2.tga");
    p->m_ring[0].active = 0;
    return true;
}

bool ProcessDetecting(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    const int variant = call.args[0];
    // Six of the nine entries are written and the language sets the rest to null, so variants 1,
    // 3, 6, 7 and 8 are silent. The range test must come before the lookup, since the variant is
    // the caller's argument.
    static constexpr const char* kWaves[9] = {"effect\\hunter_detecting.wav",  nullptr,
                                              "effect\\priest_benedictio.wav", nullptr,
                                              "effect\\cru_grand cross.wav",   "effect\\ANALYZE.wav"};
    if (variant >= 0 && variant < 9 && kWaves[variant])
        e.PlayEffectWave(kWaves[variant]);
    CEffectPrim* p = e.LaunchEffectPrim(15, 0, 0, 0);
    if (!p)
        return true;
    e.m_prim = p;
    p->m_duration = 57;
    p->m_widthSpeed = p->m_heightSpeed = 1.5f;
    p->m_widthAccel = p->m_heightAccel = 1.5f / 14.0f;
    p->m_velocity.y = -0.5f;
    p->m_angleRoll = 90;
    // Variants 3 and 6 change at frame 10 and fade from frame 30 instead of 17 and 40; these
    // frames all lie inside the duration of 57.
    const bool quick = variant == 3 || variant == 6;
    p->m_changeFrame = quick ? 10 : 17;
    p->m_fadeOutFrame = quick ? 30 : 40;
    static constexpr struct {
        int variant, r, g, b;
    } kColours[] = {
        {4, 255, 140, 140}, {5, 210, 250, 210}, {6, 10, 10, 10}, {7, 250, 210, 140}, {8, 140, 255, 140}};
    // A variant without a row, such as 0 to 3, keeps the colour the primitive had from its launch.
    for (const auto& c : kColours)
        if (c.variant == variant) {
            p->m_red = c.r;
            p->m_green = c.g;
            p->m_blue = c.b;
        }
    p->m_changeWidthSpeed = p->m_changeHeightSpeed = 0.1f;
    p->m_changeWidthAccel = p->m_changeHeightAccel = 0.1f / 30.0f;
    p->m_anchorOffset.y = -5;
    SetPrimTexture(*p, "effect\\fashasha.tga");
    return true;
}

bool ProcessEndure(CVelEffect& e, const EffectCall&) {
    PutOwnerScreenPoint(e);
    if (e.m_frame == 0) {
        e.PlayEffectWave("effect\\EF_Endure.wav");
        CEffectPrim* p = e.LaunchEffectPrim(0, 0, 0, 0);
        if (!p)
            return true;
        e.m_prim = p;
        p->m_duration = e.m_duration;
        p->m_flags |= 0x2;
        p->m_anchorOffset.y = -20;
        p->m_width = p->m_height = 150;
        p->m_widthSpeed = p->m_heightSpeed = -5;
        // For a duration of 85 the period is 50 and the acceleration 5 / 50 = 0.1, so the speed
        // goes from -5 to 0 in 50 steps and takes about 125 off the starting 150.
        p->m_period = p->m_duration - 35;
        // The shrinking stops at the period; a lifetime too short for one leaves the size to its speed.
        const float period = static_cast<float>(p->m_period);
        p->m_widthAccel = p->m_period > 0 ? -(p->m_widthSpeed / period) : 0.0f;
        p->m_heightAccel = p->m_period > 0 ? -(p->m_heightSpeed / period) : 0.0f;
        p->m_alpha = 0;
        p->m_alphaSpeed = p->m_maxAlpha / 20.0f;
        p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
        SetPrimTexture(*p, "effect\\endure.tga");
        p->m_ring[0].active = 0;
    }
    // Streaks start on frames 0 to 49 only, one a call; the large image runs on for the effect's
    // full duration.
    if (e.m_frame > 49)
        return true;
    CEffectPrim* p = e.LaunchEffectPrim(0, 0, 0, 0);
    if (!p)
        return true;
    e.m_prim = p;
    p->m_duration = 40;
    const int a = plat::Random() % 360;
    p->m_angleRoll = p->m_angleYaw = static_cast<float>(a);
    p->m_speed = -4;
    p->m_speedAccel = -(p->m_speed / static_cast<float>(p->m_duration));
    p->m_width = static_cast<float>(plat::Random() % 100 + 60) / 100.0f;
    p->m_height = static_cast<float>(plat::Random() % 20 + 30);
    p->m_alpha = 0;
    p->m_alphaSpeed = p->m_maxAlpha / 20.0f;
    // The division is in whole numbers: 40 - 13 starts the fade at frame 27.
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
    const auto r = static_cast<float>(plat::Random() % 40 + 100);
    p->m_anchorOffset.x = GetSin(a) * r;
    // The streak sits on a ring of radius 100 to 139 centred 20 above the anchor: angle 0 gives x
    // = 0 and y = -r - 20, angle 90 gives x = r and y = -20.
    p->m_anchorOffset.y = -(GetCos(a) * r) - 20;
    SetPrimTexture(*p, "effect\\alpha_down.tga");
    p->m_ring[0].active = 0;
    return true;
}

} // namespace owner_fx
