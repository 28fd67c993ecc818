// Primitives that start further skill effects from their drawing: points running straight to the
// primitive's target point, slot 0's point seeding spike rings or another effect on the player, and
// a glow sliding across the view on a wave while it feeds sparkle trios to a target actor. Drawn
// frames launch at most once per logic tick, so a fast frame rate keeps the look of sixty frames a
// second instead of flooding the world.
#include "effect/Effect.h"
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"
#include "actor/GameActor.h"

bool CEffectPrim::StepSpawnPath() {
    StepStartedSlots([&](RingSlot& s, int) {
        if (s.tick == 1)
            VectorToAngle(m_offset.x - m_pos.x, m_offset.z - m_pos.z, &s.startAngle);
        const int a = WrapDegrees(s.startAngle);
        s.extra[0] += GetCos(a) * s.pointHeight[1];
        s.extra[2] += GetSin(a) * s.pointHeight[1];
    });
    return true;
}

void CEffectPrim::SpawnAlongPath(const CMatrix&) {
    const RingSlot& s = m_ring[0];
    if (s.active != 1 || !MayLaunchThisFrame())
        return;
    const int t = s.tick;
    const vector3d point{s.extra[0], s.extra[1], s.extra[2]};
    const int mode = s.pointFlag[0];
    if (mode == 0 || mode == 99) {
        if (t % 8 != 0)
            return;
        // The rings' dimming value and whether they are the lesser of a pair.
        const vector3d second{static_cast<float>(t), t % 16 != 0 ? 1.0f : 0.0f, 0};
        LaunchAtPoint(EffectPlayer(), mode == 0 ? 552 : 1205, point, &second);
    } else if (mode == 1) {
        LaunchAtPoint(EffectPlayer(), 556, point);
    } else {
        return;
    }
    m_lastLaunchFrame = m_frame;
}

bool CEffectPrim::StepFeedingGlow() {
    StepCamera();
    FollowMaster();
    StepStartedSlots([&](RingSlot& s, int c) {
        float& alpha = s.pointHeight[13];
        if (c < 11)
            alpha += 20;
        if (c >= 171)
            alpha = alpha - 5 < 0 ? 0 : alpha - 5;
        // The glow speeds up as it crosses.
        s.extra[3] += static_cast<float>(c) / 10 / 3;
        if (s.extra[3] > 359)
            s.extra[3] = 359;
        const int a = PrimInt(s.extra[3]);
        s.extra[6] = static_cast<float>(a) / 6 - 30;
        s.extra[7] = -(GetSin(WrapDegrees(a)) * 20) - 40;
        s.extra[8] = 0;
    });
    return true;
}

void CEffectPrim::RenderFeedingGlow(const CMatrix& view) {
    const bool mayLaunch = MayLaunchThisFrame();
    bool launched = false;
    const int side = WrapDegrees(m_ring[0].param);
    int index = 0;
    ForActiveSlots([&](const RingSlot& s, int) {
        // Along the camera's horizontal axis.
        const float d = s.extra[6];
        const vector3d at{GetCos(side) * d, s.extra[7], GetSin(side) * d};
        if (!AddBillboard(&index, at, s.radius, PrimInt(s.pointHeight[13]), view, 125, 125, 255, true))
            return;
        if (!mayLaunch || s.tick >= 180)
            return;
        EffectActor* target =
            m_linkId != 0 ? FindEffectActorByExactId(m_linkId) : FindEffectActorByFloatId(s.pointHeight[10]);
        if (target) {
            LaunchAtPoint(target, 506, at);
            launched = true;
        }
    });
    if (launched)
        m_lastLaunchFrame = m_frame;
}
