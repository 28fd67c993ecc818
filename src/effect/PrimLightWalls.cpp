// Rectangular light walls: a square fence that rises, stands and sinks with a bright segment of
// wall running round it (kind 90), and the walls of a turned rectangle whose height breathes, with
// diagonals or a pulsing blue by variant (kind 64).
#include "effect/EffectPrim.h"
#include "effect/PrimBlend.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"

namespace {

using prim_blend::kAdditive;
using prim_blend::kAlphaBlend;
// The cap keeps the tick small enough to be copied into the 16-bit param.
constexpr int kTickCap = 29000;

struct WallStyle {
    int16_t blend;
    uint8_t red, green, blue;
};

/// The fence height of a slot at its tick: up over 90 ticks, down after the end tick.
float FenceHeight(const RingSlot& slot) {
    // pointHeight[4] is the variant and param the end tick. Past the end, variant 0 sinks on a
    // fixed clock from tick 2415 to 2505 and the others below 10 from 2385 to 2475; variants from
    // 10 take 90 ticks after e, and those from 20 only 18.
    const int c = slot.tick, e = slot.param;
    const float v = slot.pointHeight[4], full = slot.height;
    if (e < c) {
        int k;
        if (v < 10)
            k = (v == 0 ? 2505 : 2475) - c;
        else if (v < 20)
            k = e - c + 90;
        else
            k = (e - c + 18) * 5;
        // The clamp keeps the angle in the first quarter of the sine, so the height stays between
        // 0 and full outside the sinking stretch.
        k = k < 0 ? 0 : k > 90 ? 90 : k;
        return GetSin(k) * full;
    }
    return c < 90 ? GetSin(c) * full : full;
}

} // namespace

bool CEffectPrim::StepFenceWalls() {
    // This has to be compared before FollowMaster at the end of the step brings the position up to
    // date. Only ground movement counts, and without a master it is false.
    const bool moved = m_master && (m_master->m_pos.x != m_pos.x || m_master->m_pos.z != m_pos.z);
    ForActiveSlots([&](RingSlot& slot, int k) {
        if (++slot.tick > kTickCap)
            slot.tick = kTickCap;
        if (slot.tick <= 0)
            return;
        // Slots from 2 on carry the running segment, and radius is its distance along the fence.
        // With a half side of 10 the perimeter is 80, so a lap takes 160 ticks.
        if (k >= 2) {
            const float perimeter = 8 * slot.pointHeight[0];
            slot.radius += 0.5f;
            if (slot.radius > perimeter)
                slot.radius -= perimeter;
        }
        // A fence of the walking kind sinks once its master walks off.
        if (slot.pointHeight[4] >= 20 && slot.tick > 200 && slot.param > 2000 && moved)
            slot.param = static_cast<int16_t>(slot.tick);
        // When param has just been set to this tick, e < c does not hold yet, so the fence is
        // still at full height now and starts to sink on the next step.
        slot.pointHeight[2] = FenceHeight(slot);
    });
    FollowMaster();
    return true;
}

void CEffectPrim::RenderFenceWalls(const CMatrix& view) {
    int quads = 0;
    const auto wall = [&](const RingSlot& slot, const vector3d& from, const vector3d& to,
                          const WallStyle& s) {
        const vector3d lift{0, -slot.pointHeight[2], 0};
        AddQuad(&quads, slot.alpha, from, to, to + lift, from + lift, view, s.blend, 0, 0, s.red, s.green,
                s.blue, 0, 1, 0, 1, 0);
    };
    // Slots 0 and 1 draw the whole fence, slots 2 and 3 only the running segment.
    for (int k = 0; k < 4; ++k) {
        const RingSlot& slot = m_ring[k];
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const float a = slot.pointHeight[0], b = slot.pointHeight[1];
        const bool blue = slot.pointHeight[4] >= 10;
        // The corners are in running order, so wall w goes from c[w] to c[w + 1]. The segment code
        // below moves these same corners to its own ends.
        vector3d c[4] = {{a, -1, b}, {a, -1, -b}, {-a, -1, -b}, {-a, -1, b}};
        if (k < 2) {
            const WallStyle s =
                blue ? WallStyle{kAdditive, 100, 100, 250} : WallStyle{kAdditive, 200, 250, 200};
            for (int w = 0; w < 4; ++w)
                wall(slot, c[w], c[(w + 1) % 4], s);
            continue;
        }
        const WallStyle s = blue ? WallStyle{kAdditive, 50, 50, 250} : WallStyle{kAdditive, 150, 250, 150};
        const float p = slot.radius, len = slot.pointHeight[3];
        int side = 0;
        bool overflow = false;
        // Each side is taken as 2 * a long, which fits only a square, a equal to b. With a = b =
        // 10, p = 15 and len = 8 the segment starts at z = -5, would end at -13, is cut at the
        // corner at -10, and the remaining 3 go round to x = 7.
        if (p < 2 * a) {
            c[0].z = b - p;
            c[1].z = c[0].z - len;
            if (c[1].z < -b) {
                const float o = -b - c[1].z;
                c[1].z = -b;
                c[2].x = a - o;
                overflow = true;
            }
        } else if (p < 4 * a) {
            side = 1;
            c[1].x = a - (p - 2 * a);
            c[2].x = c[1].x - len;
            if (c[2].x < -a) {
                const float o = -a - c[2].x;
                c[2].x = -a;
                c[3].z = -b + o;
                overflow = true;
            }
        } else if (p < 6 * a) {
            side = 2;
            c[2].z = (p - 4 * a) - b;
            c[3].z = c[2].z + len;
            if (c[3].z > b) {
                const float o = c[3].z - b;
                c[3].z = b;
                c[0].x = -a + o;
                overflow = true;
            }
        } else {
            side = 3;
            c[3].x = (p - 6 * a) - a;
            c[0].x = c[3].x + len;
            if (c[0].x > a) {
                const float o = c[0].x - a;
                c[0].x = a;
                c[1].z = b - o;
                overflow = true;
            }
        }
        // A segment turns at most one corner. The spilled part is not clamped, so len must not
        // exceed one side, 2 * a.
        wall(slot, c[side], c[(side + 1) % 4], s);
        if (overflow)
            wall(slot, c[(side + 1) % 4], c[(side + 2) % 4], s);
    }
}

bool CEffectPrim::StepTurnedWalls() {
    for (RingSlot& slot : m_ring) {
        // The tick advances only for active slots, and a slot with a negative tick waits until it
        // passes 0.
        if (slot.active != 1 || ++slot.tick <= 0)
            continue;
        const int c = slot.tick;
        if (++slot.arc > 359)
            slot.arc = static_cast<int16_t>(slot.arc - 360);
        if (slot.param < c)
            LowerAlpha(slot, 2);
        // The height swings between 0.3 and 1.0 of the slot's height, one cycle in 360 ticks; the
        // sine factor below lets the walls grow from the ground over the first 90.
        float h = GetSin(slot.arc) * slot.height * 0.35f + slot.height * 0.65f;
        if (c < 90)
            h *= GetSin(c);
        slot.pointHeight[2] = h;
        if (slot.pointHeight[3] == 4.0f) {
            // The pulse runs from 0 to 200 and back by 1 a tick, with pointHeight[6] as its
            // direction. The drawing adds it to pointHeight[4] and keeps the low byte, so a base
            // above 55 would wrap round.
            float& pulse = slot.pointHeight[5];
            float& down = slot.pointHeight[6];
            pulse += down == 1.0f ? -1.0f : 1.0f;
            if (pulse > 200) {
                pulse = 200;
                down = 1.0f;
            } else if (pulse < 0) {
                pulse = 0;
                down = 0.0f;
            }
        }
    }
    return true;
}

void CEffectPrim::RenderTurnedWalls(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const float v = slot.pointHeight[3];
        WallStyle s{};
        if (v == 0.0f)
            s = {kAdditive, 255, 255, 255};
        else if (v == 1.0f)
            s = {kAlphaBlend, 235, 255, 235};
        else if (v == 2.0f)
            s = {kAlphaBlend, 80, 80, 80};
        else if (v == 4.0f)
            s = {kAlphaBlend, 255, 255,
                 static_cast<uint8_t>(PrimInt(slot.pointHeight[4] + slot.pointHeight[5]) & 0xFF)};
        else
            continue; // no launcher uses another variant: it has no colour to draw with
        const float a = slot.pointHeight[0], b = slot.pointHeight[1];
        const int turn = WrapDegrees(slot.startAngle);
        // The corners are turned about the y axis: at 90 degrees (a, b) becomes (-b, a).
        const float ct = GetCos(turn), st = GetSin(turn);
        const float xs[4] = {a, a, -a, -a}, zs[4] = {b, -b, -b, b};
        vector3d c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = {xs[i] * ct - zs[i] * st, -1, xs[i] * st + zs[i] * ct};
        const vector3d lift{0, -slot.pointHeight[2], 0};
        const auto wall = [&](int from, int to, int alpha) {
            AddQuad(&quads, static_cast<int16_t>(alpha), c[from], c[to], c[to] + lift, c[from] + lift, view,
                    s.blend, 0, 0, s.red, s.green, s.blue, 0, 1, 0, 1, 0);
        };
        for (int w = 0; w < 4; ++w)
            wall(w, (w + 1) % 4, slot.alpha);
        // The diagonals join opposite corners at twice the walls' alpha, capped at 255: 100 gives
        // 200, 150 gives 255.
        if (v == 2.0f) {
            const int diagonal = 2 * slot.alpha > 255 ? 255 : 2 * slot.alpha;
            wall(0, 2, diagonal);
            wall(1, 3, diagonal);
        }
    }
}
