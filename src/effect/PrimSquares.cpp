// Upright squares, walls and boxes: squares standing round the master that swell, fade and
// respawn facing anywhere (kind 132), a blue upright diamond (kind 98), a wall between two points
// whose height wavers (kind 48), an open translucent box whose walls rise and sink (kind 37) and
// small tumbling squares that fall, fade near the ground and fall again (kind 78).
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"
#include "effect/PrimBlend.h"
#include "platform/time/Random.h"

namespace {

using prim_blend::kAdditive;
using prim_blend::kAlphaBlend;

/// A standing square's colour by style and tint; false for a tint outside 0..3.
bool StandingColour(float style, int tint, uint8_t rgb[3]) {
    static constexpr uint8_t kTint[4] = {105, 5, 55, 155};
    // On false rgb is left unset, so the caller must not read it.
    if (tint < 0 || tint > 3)
        return false;
    const uint8_t x = kTint[tint];
    const auto set = [&](uint8_t r, uint8_t g, uint8_t b) { rgb[0] = r, rgb[1] = g, rgb[2] = b; };
    // The tint gives the strength of the weaker channels: style 2 with tint 1 is 5, 255, 5. Style
    // 8 is grey, except that tint 3 makes it full white. Styles without a branch of their own,
    // such as 3, come out blue.
    if (style == 2)
        set(x, 255, x);
    else if (style == 4)
        set(255, 255, x);
    else if (style == 5)
        set(255, x, x);
    else if (style == 6)
        set(255, x, 255);
    else if (style == 7)
        set(x, 255, 255);
    else if (style == 8)
        set(tint == 3 ? 255 : x, tint == 3 ? 255 : x, tint == 3 ? 255 : x);
    else
        set(x, x, 255);
    return true;
}

// True for whole numbers from 2 to 8 only; 2.5 fails because it differs from its integer form.
bool IsColourStyle(float style) {
    return style >= 2 && style <= 8 && style == static_cast<float>(PrimInt(style));
}

} // namespace

bool CEffectPrim::StepStandingSquares() {
    ForActiveSlots([&](RingSlot& slot, int) {
        // A square launched with a negative tick is not drawn until its tick passes 0, and it
        // starts from its launch size then rather than already grown and faded.
        if (++slot.tick <= 0)
            return;
        slot.arc = static_cast<int16_t>(WrapDegrees(slot.arc + 1));
        // Height is the steadily growing base size. From 10 it passes 20 on the 36th step, and
        // only then does the fade begin.
        slot.height *= 1.02f;
        if (slot.height > 20) {
            slot.alpha = static_cast<int16_t>(slot.alpha - 3);
            if (slot.alpha < 1) {
                // Styles below 2 respawn without end. The others do so until a fade runs out at
                // tick 301 or later, and then the slot is freed. The tick is not reset on a
                // respawn, so it measures the whole life of the slot.
                if (slot.pointHeight[5] < 2.0f || slot.tick < 301) {
                    slot.height = 10;
                    slot.startAngle = static_cast<int16_t>(plat::Random() % 360);
                    // At 3 a step, a fade from 200 lasts 67 steps and one from 100 lasts 34.
                    slot.alpha = slot.pointHeight[5] < 2.0f ? 200 : 100;
                } else {
                    slot.alpha = 0;
                    slot.active = 0;
                }
            }
        }
        // The drawn size swings between 0.8 and 1.0 of the height, 16 to 20 at a height of 20. It
        // is kept apart in pointHeight[2] for RenderStandingSquares, so the swing does not feed
        // back into the growth.
        const float size = 0.1f * slot.height * GetSin(slot.arc) + 0.9f * slot.height;
        slot.pointHeight[2] = size < 0 ? 0 : size;
    });
    return true;
}

void CEffectPrim::RenderStandingSquares(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        const float s = slot.pointHeight[2];
        uint8_t rgb[3];
        // StandingColour comes last in the test, so whenever the body is reached rgb has been
        // filled in.
        if (slot.active != 1 || slot.alpha <= 0 || slot.tick <= 0 || s <= 0 ||
            !StandingColour(slot.pointHeight[5], PrimInt(slot.pointHeight[3]), rgb))
            continue;
        const float h = s / 2, lift = slot.pointHeight[4];
        const int d = WrapDegrees(slot.startAngle), back = WrapDegrees(slot.startAngle + 180);
        // The two ends lie half a size out in opposite directions, and the middle of the square is
        // at a height of -lift. With s = 20 and a lift of 15 it spans y from -5 up to -25.
        const vector3d u0{h * GetCos(d), h - lift, h * GetSin(d)};
        const vector3d u1{h * GetCos(back), h - lift, h * GetSin(back)};
        const vector3d down{0, -s, 0};
        AddQuad(&quads, slot.alpha, u0, u1, u1 + down, u0 + down, view, kAdditive, 0, 0, rgb[0], rgb[1],
                rgb[2], 0, 1, 0, 1, IsColourStyle(slot.pointHeight[5]) ? 1 : 0);
    }
}

bool CEffectPrim::StepBlueDiamond() {
    RingSlot& slot = m_ring[0];
    if (slot.active != 1)
        return true;
    ++slot.tick;
    if (slot.tick < 50)
        slot.radius += 0.1f;
    // Ticks 1 to 5 add 250 in all, then the fade starts, while the radius goes on growing until
    // tick 49.
    if (slot.tick < 6)
        slot.alpha = static_cast<int16_t>(slot.alpha + 50);
    else
        LowerAlpha(slot, 3);
    return true;
}

void CEffectPrim::RenderBlueDiamond(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const vector3d centre{slot.extra[0], slot.extra[1], slot.extra[2]};
        const int phi = WrapDegrees(slot.tilt);
        const float s = slot.radius;
        vector3d corner[4];
        // Corners at the quarter turns put one straight above and one straight below the centre,
        // so the square stands on its point. The tilt turns its plane about the vertical.
        const int thetas[4] = {90, 180, 270, 0};
        for (int q = 0; q < 4; ++q)
            corner[q] = centre + vector3d{GetCos(phi) * GetCos(thetas[q]) * s, GetSin(thetas[q]) * s,
                                          GetSin(phi) * GetCos(thetas[q]) * s};
        AddQuad(&quads, slot.alpha, corner[0], corner[1], corner[2], corner[3], view, kAdditive, 0, 1, 60, 60,
                255, 0, 1, 0, 1, 0);
    }
}

bool CEffectPrim::StepWaveWall() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        // Style 1 wavers twice as fast: a full cycle takes 90 ticks instead of 180. The height
        // stays between 10 and 30, so the wall never collapses or turns over.
        slot.arc = static_cast<int16_t>(WrapDegrees(slot.arc + (slot.pointHeight[0] == 1.0f ? 4 : 2)));
        slot.height = 10 * GetSin(slot.arc) + 20;
    });
    return true;
}

void CEffectPrim::RenderWaveWall(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const float style = slot.pointHeight[0];
        uint8_t r = 255, g = 255, b = 255;
        int16_t blend = kAdditive;
        // Styles 1 and 2 are alpha blended; 3, 4 and the rest are additive, and a style not listed
        // here stays white.
        if (style == 1.0f)
            g = b = 155, blend = kAlphaBlend;
        else if (style == 2.0f)
            r = b = 155, blend = kAlphaBlend;
        else if (style == 3.0f)
            b = 100;
        else if (style == 4.0f)
            g = b = 150;
        const vector3d f0{slot.extra[0], 0, slot.extra[2]}, f1{slot.extra[6], 0, slot.extra[8]};
        const vector3d up{0, -slot.height, 0};
        AddQuad(&quads, slot.alpha, f0, f1, f1 + up, f0 + up, view, blend, 0, 0, r, g, b, 0, 1, 0, 1, 0);
    }
}

bool CEffectPrim::StepOpenBox() {
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        if (slot.tick < 10) {
            slot.alpha = static_cast<int16_t>(slot.alpha + 9);
        } else {
            // A slot starting from 0 has 81 at tick 9 and, losing 1 a tick, is freed at tick 90.
            // The tick test keeps a slot that starts out faint from being freed before tick 31.
            slot.alpha = static_cast<int16_t>(slot.alpha - 1);
            if (slot.alpha < 1) {
                slot.alpha = 0;
                if (slot.tick > 30)
                    slot.active = 0;
            }
        }
        slot.pointHeight[1] += 0.005f;
        slot.pointHeight[0] += 0.005f;
        // The wall height follows the sine of the tick in degrees: half the slot's height at tick
        // 30, all of it at 90, and back to zero at 180 if the slot lasts that long.
        slot.pointHeight[2] = GetSin(WrapDegrees(slot.tick)) * slot.height;
    });
    return true;
}

void CEffectPrim::RenderOpenBox(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const float a = slot.pointHeight[0], b = slot.pointHeight[1];
        const int theta = WrapDegrees(slot.startAngle);
        const float ct = GetCos(theta), st = GetSin(theta);
        // The corners are (a, b), (a, -b), (-a, -b) and (-a, b) turned by theta. They must run
        // round the rim in order, since each wall joins a corner to the next one.
        const vector3d c[4] = {{a * ct - b * st, -1, a * st + b * ct},
                               {a * ct + b * st, -1, a * st - b * ct},
                               {-a * ct + b * st, -1, -a * st - b * ct},
                               {-a * ct - b * st, -1, -a * st + b * ct}};
        const vector3d up{0, -slot.pointHeight[2], 0};
        for (int i = 0; i < 4; ++i) {
            const vector3d& from = c[i];
            const vector3d& to = c[(i + 1) % 4];
            AddQuad(&quads, slot.alpha, from, to, to + up, from + up, view, kAlphaBlend, 0, 0, 255, 255, 255,
                    0, 1, 0, 1, 0);
        }
        const auto floor = static_cast<int16_t>(slot.alpha / 2);
        // The floor is drawn in both corner orders, so it shows from above and from below even
        // where back faces are culled.
        AddQuad(&quads, floor, c[0], c[1], c[2], c[3], view, kAdditive, 0, 0, 255, 255, 255, 0, 1, 0, 1, 0);
        AddQuad(&quads, floor, c[3], c[2], c[1], c[0], view, kAdditive, 0, 0, 255, 255, 255, 0, 1, 0, 1, 0);
    }
}

bool CEffectPrim::StepTumblingSquares() {
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        slot.tilt = static_cast<int16_t>(WrapDegrees(slot.tilt + 2));
        slot.extra[1] += slot.radius;
        // Up is negative y, so this is true within 10 units of the ground and below it.
        if (slot.extra[1] > -10) {
            slot.alpha = static_cast<int16_t>(slot.alpha - 10);
            if (slot.alpha < 0) {
                // Here arc counts finished falls instead of holding an angle. Starting from 0, the
                // first two falls lead to a new one and the third does not.
                ++slot.arc;
                slot.alpha = 0;
                if (slot.arc < 3) {
                    slot.extra[0] = static_cast<float>(plat::Random() % 101 - 50);
                    slot.extra[2] = static_cast<float>(plat::Random() % 101 - 50);
                    // The tick has to go back to 0, or the new square would miss the fade-in that
                    // runs below tick 60.
                    slot.tick = 0;
                    slot.extra[1] = static_cast<float>(-110 - plat::Random() % 50);
                }
            }
        }
        if (slot.tick < 60)
            RaiseAlpha(slot, 5, 250);
    });
    return true;
}

void CEffectPrim::RenderTumblingSquares(const CMatrix& view) {
    int quads = 0;
    ForActiveSlots([&](const RingSlot& slot, int) {
        const vector3d centre{slot.extra[0], slot.extra[1], slot.extra[2]};
        const int psi = WrapDegrees(slot.tilt);
        const float s = slot.height;
        vector3d corner[4];
        for (int k = 0; k < 4; ++k) {
            // The corners sit on a circle of radius s, so s is half the diagonal: 10 gives sides
            // of about 14. Psi then tips the square about the x axis.
            const int a = WrapDegrees(slot.startAngle + 90 * k);
            corner[k] =
                centre + vector3d{s * GetCos(a), s * GetSin(a) * GetCos(psi), s * GetSin(a) * GetSin(psi)};
        }
        // Only the low eight bits are kept, so a colour value of 300 becomes 44.
        const auto byte = [](float v) { return static_cast<uint8_t>(PrimInt(v) & 0xFF); };
        AddQuad(&quads, slot.alpha, corner[0], corner[1], corner[2], corner[3], view, kAdditive, 0, 0,
                byte(slot.pointHeight[0]), byte(slot.pointHeight[1]), byte(slot.pointHeight[2]), 0, 1, 0, 1,
                0);
    });
}
