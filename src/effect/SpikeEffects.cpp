// Stone and ice spikes: a burst of seven pointed solids with a short shake of the view, and a wall
// of three standing stone slabs.
#include "3dlib/Geometry.h"
#include "app/Mode.h"
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/OwnerEffects.h"
#include "effect/OwnerHandlerList.h"
#include "effect/VelEffect.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"

#include <algorithm>
#include <string>

namespace owner_fx {
namespace {

/// The spike's direction: a pitch about x, then turned about y by the yaw (whole degrees).
void AimSpike(CEffectPrim& p) {
    // Reads the angles once, so a caller has to set pitch and yaw first; changing them later
    // leaves the direction as it was. The pitch goes in before the yaw, and swapping the two would
    // tip the spike about a different axis.
    p.m_dirMatrix.MakeXRotation(DegToRad(PrimInt(p.m_anglePitch)));
    p.m_dirMatrix.RotateY(DegToRad(PrimInt(p.m_angleYaw)));
    // Copied after both turns, so the second matrix starts with the complete aim.
    p.m_matrix2 = p.m_dirMatrix;
}


} // namespace

bool ProcessSpikeBurst(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    const bool ice = call.args[0] == 2;
    if (ice) {
        // Picks one of three sound files, numbered 1 to 3.
        const int n = plat::Random() % 3 + 1;
        e.PlayEffectWave(("effect\\EF_IceArrow" + std::to_string(n) + ".wav").c_str());
    } else {
        e.PlayEffectWave("effect\\wizard_earthspike.wav");
    }
    const char* texture = ice ? "effect\\ice.tga" : "effect\\stone.bmp";
    // Comes before the first launch, so the view shakes even when no spike can be created.
    EffectShortShake();
    CEffectPrim* p = e.LaunchEffectPrim(9, 0, 0, 0);
    if (!p)
        return true;
    e.m_prim = p;
    p->m_duration = 240;
    // Assigned outright, which drops any flags the launch had set, whereas the six spikes below
    // add 0x1 to theirs.
    p->m_flags = 0x1 | 0x2;
    p->m_anchorOffset = {0, 10, 0};
    p->m_size = static_cast<float>(plat::Random() % 50 + 300) / 100.0f;
    p->m_height = 18;
    p->m_angleYaw = static_cast<float>(plat::Random() % 360);
    // 80 to 99 degrees, so this spike leans up to 10 degrees to one side of 90 or 9 to the other.
    p->m_anglePitch = static_cast<float>(plat::Random() % 20 + 80);
    AimSpike(*p);
    p->m_speed = 1.0f;
    p->m_speedAccel = 0.01f;
    p->m_alpha = 250;
    p->m_period = 15;
    p->m_changeFrame = 12;
    p->m_changeSpeed = -1.2f;
    p->m_changeSpeedAccel = 0;
    p->m_fadeOutFrame = p->m_duration - 10;
    SetPrimTexture(*p, texture);
    for (int step = 60; step <= 360; step += 60) {
        // The random part widens with each step: the first spike gets 0 to 59, the second 60 to
        // 179, the third 120 to 299. From the fourth on the sum can pass 360 and is cut back to
        // it.
        const int yaw = std::min(step - 60 + plat::Random() % step, 360);
        CEffectPrim* s = e.LaunchEffectPrim(9, 0, 0, 0);
        if (!s)
            return true;
        e.m_prim = s;
        s->m_duration = 240;
        s->m_flags |= 0x1;
        const int a = plat::Random() % 360;
        // A random place on a circle of radius 3.5. Its angle is drawn apart from the yaw, so a
        // spike need not point away from the centre.
        s->m_anchorOffset = {GetSin(a) * 3.5f, 20, GetCos(a) * -3.5f};
        s->m_size = static_cast<float>(plat::Random() % 100 + 400) / 100.0f;
        s->m_height = 20;
        s->m_angleYaw = static_cast<float>(yaw);
        s->m_anglePitch = 100;
        AimSpike(*s);
        s->m_speed = 1.5f;
        s->m_speedAccel = 0;
        s->m_alpha = 250;
        s->m_period = 2;
        s->m_fadeOutFrame = s->m_duration - 10;
        SetPrimTexture(*s, texture);
    }
    return true;
}

bool ProcessStoneWall(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    e.PlayEffectWave("effect\\wizard_icewall.wav");
    // The wall stands until the effect is removed from outside.
    e.m_duration = 9999;
    for (int i : {-2, 0, 2}) {
        CEffectPrim* p = e.LaunchEffectPrim(9, 0, 0, 0);
        if (!p)
            return true;
        e.m_prim = p;
        // Takes the raised duration, so the effect's own must be set before this loop; the fade
        // then starts at frame 9989.
        p->m_duration = e.m_duration;
        p->m_flags |= 0x1;
        const int a = plat::Random() % 360;
        // The middle slab stays at 0 and the outer two land anywhere within 2 of it along z: i = 2
        // with an angle of 60 gives -1.
        p->m_anchorOffset = {0, 30, -(static_cast<float>(i) * GetCos(a))};
        p->m_size = 2.5f + static_cast<float>(plat::Random() % 40) / 100.0f;
        // 30.0 to 39.9 in steps of a tenth, so the slabs differ in height.
        p->m_height = static_cast<float>(plat::Random() % 100 + 300) / 10.0f;
        p->m_angleYaw = static_cast<float>(plat::Random() % 360);
        p->m_anglePitch = static_cast<float>(plat::Random() % 6 + 87);
        p->m_period = 20;
        p->m_alpha = 200;
        AimSpike(*p);
        p->m_speed = 3.0f;
        // Comes to -0.15. Added once a tick, it uses up the speed of 3 in 20 ticks, the same
        // number as m_period above; keep the two in step when changing either.
        p->m_speedAccel = 3.0f / 40.0f * -2.0f;
        p->m_fadeOutFrame = p->m_duration - 10;
        SetPrimTexture(*p, "effect\\stone.bmp");
    }
    return true;
}

} // namespace owner_fx
