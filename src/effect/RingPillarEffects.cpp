// Rings, pillar and triple shot: a yellow ring with a rising light column and sparks, two blue
// spinning rings, and three bright particles curving toward the target point.
#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/OwnerEffects.h"
#include "effect/OwnerHandlerList.h"
#include "effect/VelEffect.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "state/GameStateDisplay.h"

namespace owner_fx {

// Launches primitives for three effects and fills in their size, motion, fade and texture. Most of
// the work happens on frame 0; the golden pillar alone goes on, adding a spark at intervals. Each
// launch can yield null, in which case the handler returns at once, still with true, and what was
// launched earlier stays. e.m_prim is overwritten by each launch and ends on the latest one, so
// settings go through the local pointer.
bool ProcessGoldenPillar(CVelEffect& e, const EffectCall&) {
    if (e.m_frame == 0) {
        CEffectPrim* ring = e.LaunchEffectPrim(12, 0, 0, 0);
        if (!ring)
            return true;
        e.m_prim = ring;
        ring->m_duration = e.m_duration;
        ring->m_arcAngle = 22.5f;
        ring->m_size = 7;
        ring->m_anglePitch = 90;
        ring->m_dirMatrix.MakeXRotation(DegToRad(90));
        ring->m_alpha = 128;
        // Puts the start of the fade at about two thirds of the life, with whole-number division:
        // a duration of 100 gives 67.
        ring->m_fadeOutFrame = ring->m_duration - ring->m_duration / 3;
        ring->InitParticles();
        SetPrimTexture(*ring, "effect\\ring_yellow.tga");
        CEffectPrim* tube = e.LaunchEffectPrim(13, 0, 0, 0);
        if (!tube)
            return true;
        e.m_prim = tube;
        tube->m_duration = e.m_duration;
        tube->m_topRadius = 6;
        tube->m_maxSize = 6;
        tube->m_heightSpeed = 2;
        // Scaled by the duration so that, added once a tick, it takes about 1.33 off the speed
        // over the whole life: the column slows from 2 to about 0.67 without turning back.
        tube->m_heightAccel = 2.0f / static_cast<float>(tube->m_duration) / -1.5f;
        tube->m_maxHeight = 50;
        tube->m_alpha = 128;
        tube->m_fadeOutFrame = tube->m_duration - tube->m_duration / 3;
        SetPrimTexture(*tube, "effect\\alpha_down.tga");
    }
    // Frame 0 passes this test too, so the first spark comes with the ring and the column. After
    // that there is one every 5 frames, or every 15 with reduced effects.
    if (e.m_frame % (g_displayState.m_isMinEffect ? 15 : 5) != 0)
        return true;
    CEffectPrim* p = e.LaunchEffectPrim(16, 0, 0, 0);
    if (!p)
        return true;
    e.m_prim = p;
    p->m_duration = 50;
    // The matrix does two jobs. It first turns a distance of 2 to 6 to a random side to place the
    // spark, and is then replaced by the spark's own direction, so the offset has to be taken in
    // between.
    p->m_dirMatrix.MakeYRotation(DegToRad(plat::Random() % 360));
    p->m_anchorOffset = p->m_dirMatrix.Transform({0, 0, static_cast<float>(plat::Random() % 5 + 2)});
    p->m_dirMatrix.MakeXRotation(DegToRad(90));
    p->m_speed = 2;
    p->m_width = 7;
    p->m_height = 0.25f;
    SetPrimTexture(*p, "effect\\alpha_down.tga");
    p->m_ring[0].active = 0;
    return true;
}

bool ProcessBlueRings(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = e.LaunchEffectPrim(13, 0, 0, 0);
    if (!p)
        return true;
    e.m_prim = p;
    p->m_duration = 55;
    p->m_dirMatrix.MakeXRotation(DegToRad(PrimInt(p->m_anglePitch)));
    p->m_dirMatrix.RotateY(DegToRad(PrimInt(p->m_angleYaw)));
    p->m_speedAccel = -0.00007f;
    // The two rings turn against each other, this one at -10 and the second at 10.
    p->m_spinSpeed = -10;
    p->m_topRadius = 6;
    p->m_topRadiusSpeed = 0.08f;
    p->m_maxSize = 5;
    p->m_height = 6.5f;
    p->m_heightSpeed = -0.1f;
    p->m_alpha = 5;
    p->m_maxAlpha = 245;
    // From 5 to the limit of 245 in steps of 10 takes 24 ticks, well ahead of the fade that starts
    // at frame 44.
    p->m_alphaSpeed = 10;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 5;
    SetPrimTexture(*p, "effect\\ring_blue.tga");
    CEffectPrim* q = e.LaunchEffectPrim(13, 0, 0, 0);
    if (!q)
        return true;
    e.m_prim = q;
    q->m_duration = 55;
    q->m_arcAngle = 45;
    q->m_spinSpeed = 10;
    q->m_topRadius = 4.5f;
    q->m_maxSize = 4.5f;
    q->m_heightSpeed = 2.5f;
    // Adds up to -5 over the 55 ticks, twice the starting speed, so the ring's height grows until
    // about halfway and then shrinks again.
    q->m_heightAccel = 2.5f / static_cast<float>(q->m_duration) * -2.0f;
    q->m_alpha = 160;
    q->m_fadeOutFrame = q->m_duration - q->m_duration / 3;
    SetPrimTexture(*q, "effect\\ring_blue.tga");
    return true;
}

bool ProcessTripleShot(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    // The three shots share every setting but the roll, which sends them along different curves to
    // the same point.
    for (int tilt : {-90, 0, 90}) {
        CEffectPrim* p = e.LaunchEffectPrim(8, 0, 0, 0);
        if (!p)
            return true;
        e.m_prim = p;
        p->m_duration = 60;
        p->m_anchorOffset = {0, -10, 0};
        // A target on the shot's own ground point leaves a radius and speed of 0: it spirals in place.
        p->m_radius = p->GetDistanceTo(e.m_param.x, e.m_param.z);
        p->SetDirectionToward(e.m_param.x, e.m_param.z);
        // Reads the rotation after SetDirectionToward has been called, so these two lines must
        // keep their order.
        p->m_angleYaw = -p->m_rotation;
        const auto duration = static_cast<float>(p->m_duration);
        // Twice the average speed needed for the distance: 30 away over 60 ticks gives 1.
        p->m_speed = p->m_radius / duration * 2.0f;
        p->m_speed2 = 2.0f;
        // Sums to -4 over the life, turning the speed from 2 to -2; the pitch speed below is
        // mirrored in the same way, from -2 to 2.
        p->m_speed2Accel = 2.0f / duration * -2.0f;
        p->m_pitchSpeed = -2.0f;
        p->m_pitchAccel = -2.0f / duration * -2.0f;
        p->m_angleRoll = static_cast<float>(tilt);
        p->m_dirMatrix.MakeYRotation(DegToRad(PrimInt(p->m_angleYaw)));
        p->m_wander = p->m_dirMatrix.Transform({0, 0, 1});
        p->m_spinAxis = p->m_wander;
        p->m_red = 100;
        p->m_green = 100;
        p->m_blue = 250;
        p->m_size = 1.7f;
        const std::string sprite = plat::codepage::K("이팩트\\particle1");
        p->SetSpr((sprite + ".spr").c_str());
        p->SetAct((sprite + ".act").c_str());
        p->m_trailCount = 7;
        p->InitParticles();
    }
    return true;
}

} // namespace owner_fx
