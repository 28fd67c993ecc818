// Feather fans on the player: two mirrored fans of ten feathers each, rooted at a short bar beside
// the player and pointing away from the player's facing, the lower five flapping, the upper five
// pulsing in length with the same phase (kind 76).
#include "actor/GameActor.h"
#include "effect/Effect.h"
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"

bool CEffectPrim::StepFeatherFans() {
    FollowMaster();
    const EffectActor* player = EffectPlayer();
    ForActiveSlots([&](RingSlot& slot, int k) {
        ++slot.tick;
        if (++slot.tilt > 359)
            slot.tilt = static_cast<int16_t>(slot.tilt - 360);
        slot.pointHeight[0] = -9.0f - static_cast<float>(m_ring[1].param - 115) * 0.17f;
        slot.arc = static_cast<int16_t>(PrimInt(GetSin(slot.tilt) * 20 + 20));
        // Without a player the fans keep the facing they had.
        if (player)
            slot.startAngle =
                static_cast<int16_t>(PrimInt(player->m_rotation + (k % 2 == 0 ? 135.0f : 45.0f)));
    });
    return true;
}

void CEffectPrim::RenderFeatherFans(const CMatrix& view) {
    int quads = 0;
    for (int k = 0; k < 2; ++k) {
        RingSlot& slot = m_ring[k];
        if (slot.active != 1)
            continue;
        const int theta = WrapDegrees(slot.startAngle);
        const float w = slot.radius, h = slot.pointHeight[0];
        const int left = WrapDegrees(theta - 65), right = WrapDegrees(theta + 65);
        const vector3d r1{w * GetCos(left), h, w * GetSin(left)};
        const vector3d r2{w * GetCos(right), h, w * GetSin(right)};
        for (int f = 0; f < 10; ++f) {
            const float length = f < 5 ? slot.height : slot.height + 0.5f + 0.5f * GetSin(slot.tilt);
            int e = (f + (f / 5) * 10) * 3;
            if (f < 5)
                e += slot.arc;
            const float reach = GetCos(e) * length, rise = GetSin(e) * length;
            slot.extra[0] = GetCos(theta) * reach;
            slot.extra[2] = GetSin(theta) * reach;
            const vector3d tip{slot.extra[0], -rise, slot.extra[2]};
            const vector3d t1 = r1 + tip, t2 = r2 + tip;
            const int m = f % 5;
            int alpha = slot.alpha;
            for (int i = m; i < 4; ++i)
                alpha = static_cast<int>(static_cast<double>(alpha) * 0.7);
            const bool outer = m == 4;
            const int16_t blend = outer ? 1 : 0;
            const uint8_t grey = outer ? 205 : 105;
            if (k == 1)
                AddQuad(&quads, static_cast<int16_t>(alpha), r1, t1, t2, r2, view, blend, 0, 0, grey, grey,
                        255, 0, 1, 0, 1, 0);
            else
                AddQuad(&quads, static_cast<int16_t>(alpha), r2, t2, t1, r1, view, blend, 0, 0, grey, grey,
                        255, 0, 1, 0, 1, 0);
        }
    }
}
