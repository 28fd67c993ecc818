// A scrolling curved road on a horizontal plane, a straight piece and two pieces that bend by 20
// degrees each (kind 166), and a box-like sign whose four faces play flip-book frames from one
// texture sheet (kind 142).
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"

// Advances each slot's texture frame and scroll fraction. Both live in pointHeight: entry 1 is the
// frame, entry 2 the scroll per tick and entry 9 the fraction that RenderScrollingRoad reads.
bool CEffectPrim::StepScrollingRoad() {
    FollowMaster();
    const float frames = static_cast<float>(m_textures.size());
    for (RingSlot& slot : m_ring) {
        // A negative tick works as a start delay: from -5, five steps are skipped and the sixth
        // moves the road.
        if (slot.active != 1 || ++slot.tick <= 0)
            continue;
        slot.pointHeight[1] += 1;
        if (slot.pointHeight[1] >= frames)
            slot.pointHeight[1] = 0;
        // Only one whole turn is taken off, so entry 2 must lie between 0 and 1 to keep the
        // fraction below 1.
        slot.pointHeight[9] += slot.pointHeight[2];
        if (slot.pointHeight[9] >= 1)
            slot.pointHeight[9] -= 1;
    }
    return true;
}

void CEffectPrim::RenderScrollingRoad(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const int b = WrapDegrees(slot.tilt);
        const float r = slot.radius, y0 = slot.pointHeight[0], f = slot.pointHeight[9];
        const float cb = GetCos(b), sb = GetSin(b);
        // Turns road coordinates by the tilt: p runs across the road and q along it, all at height
        // y0.
        const auto at = [&](float p, float q) { return vector3d{cb * p - sb * q, y0, sb * p + cb * q}; };
        const uint8_t c = slot.pointHeight[3] == 1.0f ? 30 : 155;
        const auto frame = static_cast<int8_t>(PrimInt(slot.pointHeight[1]) & 0xFF);
        const auto quad = [&](const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3,
                              float uLeft, float uRight) {
            AddQuad(&quads, slot.alpha, p0, p1, p2, p3, view, 0, frame, 0, c, c, 255, 1, 0, uLeft, uRight, 0);
        };
        // Each piece is cut where the scrolled texture wraps, so u never leaves 0 to 1. With f at
        // 0.25 the first 18 units show u from 0.25 to 1 and the last 6 show 0 to 0.25.
        const float split = 24 - 24 * f;
        quad(at(r, 0), at(r, split), at(-r, split), at(-r, 0), f, 1);
        quad(at(r, split), at(r, 24), at(-r, 24), at(-r, split), 0, f);
        vector3d plus = at(r, 24), minus = at(-r, 24);
        // The straight piece heads along b + 90, so b + 70 is the first bend of 20 degrees and b +
        // 50 the second.
        int d = WrapDegrees(b + 70);
        for (int bend = 0; bend < 2; ++bend) {
            const vector3d dir{GetCos(d), 0, GetSin(d)};
            // The road bends towards its plus edge, so that edge is the shorter one, 32 against
            // 40. Both are cut at the same fraction to keep the texture seam straight across.
            const vector3d plusMid = plus + dir * (32 * (1 - f)), minusMid = minus + dir * (40 * (1 - f));
            const vector3d plusEnd = plus + dir * 32, minusEnd = minus + dir * 40;
            quad(plus, plusMid, minusMid, minus, f, 1);
            quad(plusMid, plusEnd, minusEnd, minusMid, 0, f);
            plus = plusEnd;
            minus = minusEnd;
            d = WrapDegrees(d - 20);
        }
    }
}

// Ticks run for every state from 1 to 127, while RenderSignBox draws state 1 alone.
bool CEffectPrim::StepSignBox() {
    for (RingSlot& slot : m_ring)
        if (static_cast<int8_t>(slot.active) > 0)
            ++slot.tick;
    return true;
}

void CEffectPrim::RenderSignBox(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const int a = WrapDegrees(slot.startAngle);
        const float size = slot.radius;
        const vector3d e{GetCos(a), 0, GetSin(a)}, n{-GetSin(a), 0, GetCos(a)};
        const auto up = [](float h) { return vector3d{0, -h, 0}; };
        const int t = slot.tick % 30;
        const auto quad = [&](const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3,
                              int texture) {
            AddQuad(&quads, slot.alpha, p0, p1, p2, p3, view, 1, static_cast<int8_t>(texture & 0xFF), 0, 255,
                    255, 255, 0, 1, 0, 1, 0);
        };
        const vector3d right = e * (0.5f * size), left = e * (-0.5f * size), back = n * size;
        // The faces use separate runs of texture numbers: 0 to 29 below, 30 to 59 above, 60 to 86
        // for the plate and 87 to 116 on top.
        quad(right + up(2 * size), left + up(2 * size), left + back + up(2 * size),
             right + back + up(2 * size), 87 + t);
        quad(right, left, left + up(size), right + up(size), t);
        quad(right + up(size), left + up(size), left + up(2 * size), right + up(2 * size), 30 + t);
        // The plate stands one unit in front of the lower face so that the two do not share a
        // plane.
        const vector3d front = n * -1.0f, plateRight = e * (0.47f * size), plateLeft = e * (-0.47f * size);
        quad(front + plateRight, front + plateLeft, front + plateLeft + up(0.6f * size),
             front + plateRight + up(0.6f * size), 60 + slot.tick % 27);
    }
}
