// An arcing bolt with connecting webs (kind 135): slot 0 draws a thin three-sided tube along a
// jittered half-circle arc; slots 1 to 3 keep arcs of their own, joined to slot 0's by red webs,
// one quad per arc point. Each arc turns about the vertical, a slot 10 ticks after the one before.
#include "effect/EffectPrim.h"
#include "effect/PrimTube.h"

#include "3dlib/Geometry.h"
#include "platform/time/Random.h"

// Moves and draws a bolt whose four slots each hold an arc. The step pins every active slot to the
// primitive's position, swings its arc round and, on its first live tick, lays the arc's angles
// out in pointHeight. The render turns those angles into points with fresh random jitter each
// frame, so the arcs tremble. Slot 0 has to be drawn first: it records the tube edge that the webs
// of slots 1 to 3 are attached to.
bool CEffectPrim::StepWebbedBolt() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int s) {
        const int c = ++slot.tick;
        slot.extra[0] = m_pos.x;
        slot.extra[1] = m_pos.y - 10;
        slot.extra[2] = m_pos.z;
        if (c <= 0)
            return;
        // The later start fans the arcs out: slot 1 begins at tick 11 and slot 3 at tick 31, so
        // with equal ticks and starting tilts each trails its neighbour by 20 degrees.
        if (c > 10 * s)
            slot.tilt = static_cast<int16_t>(WrapDegrees(slot.tilt + (slot.param == 1 ? 2 : -2)));
        if (c > 60)
            LowerAlpha(slot, 6);
        if (c == 1) {
            const int n = PointCount(slot.extra[4]);
            // Feeds angles in at index 0 and pushes earlier ones along. Starting from zeros with n
            // = 20, points 0 and 1 end at 180 and point 20 at 9; the last round overshoots, is
            // clamped and shifts nothing.
            for (int t = 0; t < 21; ++t) {
                slot.pointHeight[0] += 9;
                if (slot.pointHeight[0] > 180) {
                    slot.pointHeight[0] = 180;
                    continue;
                }
                // Runs from the high index down, since going upward would copy the newest angle
                // into every point.
                for (int i = n; i >= 1; --i)
                    slot.pointHeight[i] = slot.pointHeight[i - 1];
            }
        }
    });
    return true;
}

void CEffectPrim::RenderWebbedBolt(const CMatrix& view) {
    int quads = 0;
    // Slot 0's tube edge at each arc point this frame; a point slot 0 did not draw has no web.
    vector3d keptA[21], keptB[21];
    bool kept[21] = {};
    for (int s = 0; s < 4; ++s) {
        const RingSlot& slot = m_ring[s];
        const int n = PointCount(slot.extra[4]);
        vector3d jitter[21];
        for (int i = 1; i <= n; ++i) {
            // Gives -0.3 to 0.3 in steps of 0.1. The arrays have 21 entries, so n must not exceed
            // 20.
            jitter[i].y = static_cast<float>(plat::Random() % 7) * 0.1f - 0.3f;
            jitter[i].x = static_cast<float>(plat::Random() % 7) * 0.1f - 0.3f;
            jitter[i].z = static_cast<float>(plat::Random() % 7) * 0.1f - 0.3f;
        }
        // If slot 0 is skipped here, no point is marked as kept and the other slots draw no webs
        // in this frame.
        if (slot.active != 1 || slot.alpha <= 0 || slot.tick <= 0 || n <= 0)
            continue;
        const int b = WrapDegrees(slot.tilt);
        const float half = slot.radius, rise = slot.extra[3];
        const vector3d foot{slot.extra[0], slot.extra[1], slot.extra[2]};
        // Maps an angle to a point on the arc. With radius 10 and rise 1, and before jitter, 0
        // gives distance 0 at y -2, 90 gives distance 10 at y -12, and 180 gives distance 20 at y
        // -2 again.
        const auto at = [&](int i) {
            const float theta = slot.pointHeight[i];
            const float d = theta > 0 ? theta / 90 * half : 0;
            return jitter[i] +
                   vector3d{GetCos(b) * d, -2 - GetSin(PrimInt(theta)) * half * rise, GetSin(b) * d};
        };
        for (int k = 0; k < n; ++k) {
            vector3d a = at(k), bk = at(k + 1);
            const int side = TubeSide(a.x - bk.x, a.z - bk.z);
            a = a + foot;
            bk = bk + foot;
            // Leaves out the first segment and those past 18, so the two ends of the arc stay
            // undrawn.
            if (k < 1 || k > 18)
                continue;
            const vector3d edge = TubeOffset(side, 360, slot.height, 0);
            if (s == 0) {
                // Each point further along the index loses 5 more alpha: at slot alpha 200, point
                // 1 has 195 and point 18 has 110.
                const int alpha = slot.alpha - 5 * k;
                if (alpha > 0)
                    WalkTube(a, bk, side, slot.height, 3, 0, TubeCorners::NewFirst, view,
                             [&](const TLVertex* const corner[4]) {
                                 auto green = static_cast<uint8_t>(3 * k), blue = static_cast<uint8_t>(3 * k);
                                 if (slot.arc == 3) {
                                     green = static_cast<uint8_t>(plat::Random() % 51);
                                     blue = static_cast<uint8_t>(100 + plat::Random() % 26);
                                 }
                                 AddProjectedQuad(&quads, static_cast<int16_t>(alpha), corner, view, 0, 0,
                                                  255, green, blue, 0, 1, 0, 1, 0);
                             });
                // Stored whether or not the tube was bright enough to draw, so a web can still
                // hang from a point whose tube alpha ran out.
                keptA[k] = a + edge;
                keptB[k] = bk + edge;
                kept[k] = true;
            } else if (kept[k]) {
                // Uses the slot's own alpha, weaker for the lower slots: 180 gives 60 for slot 1,
                // 90 for slot 2 and the full 180 for slot 3.
                const int alpha = s == 1 ? slot.alpha / 3 : s == 2 ? slot.alpha / 2 : slot.alpha;
                AddQuad(&quads, static_cast<int16_t>(alpha), a + edge, bk + edge, keptB[k], keptA[k], view, 0,
                        0, 1, 255, 0, 0, 0, 1, 0, 1, 0);
            }
        }
    }
}
