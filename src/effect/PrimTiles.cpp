// Camera-facing tiles: a glyph or light hanging over the master that fades in, turns or pulses, a
// fixed light at a launch point, a flip-book over the master and up to four flip-books that play
// once and fade. Each slot picks its own tint.
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"

namespace {

/// A tile tint: how many quads (0 to 2), their colours, blend (0 additive, 1 alpha), corner order
/// and depth mode.
struct TileColour {
    int quads;
    // The second colour counts only when quads is 2; otherwise it is zero and not read.
    uint8_t rgb[2][3];
    int blend;
    bool swapped;
    uint8_t depthMode;
};

TileColour TileColourOf(int c) {
    switch (c) {
    case 0:
    case 3:
        return {1, {{255, 255, 255}}, 1, false, 0};
    case 2:
        return {1, {{130, 130, 250}}, 0, true, 0};
    case 4:
    case 17:
        return {1, {{255, 255, 255}}, 0, true, 0};
    case 5:
        return {1, {{125, 255, 125}}, 0, true, 0};
    case 10:
        return {1, {{150, 150, 150}}, 0, true, 0};
    case 12:
        return {1, {{50, 50, 50}}, 0, true, 0};
    case 15:
        return {1, {{51, 153, 153}}, 0, true, 0};
    case 16:
        return {1, {{255, 255, 255}}, 1, true, 3};
    case 18:
        return {2, {{5, 5, 255}, {155, 155, 255}}, 0, true, 0};
    case 19:
        return {2, {{5, 255, 5}, {155, 255, 155}}, 0, true, 0};
    case 20:
        return {2, {{255, 5, 5}, {255, 155, 155}}, 0, true, 0};
    // Codes not listed give no quads, and RenderFacingTiles then skips the slot.
    default:
        return {0, {}, 0, false, 0};
    }
}

void ClampTileAlpha(RingSlot& s) {
    s.alpha = static_cast<int16_t>(s.alpha < 0 ? 0 : s.alpha > 255 ? 255 : s.alpha);
}

} // namespace

void CEffectPrim::RenderFacingTiles(const CMatrix& view) {
    int index = 0;
    for (const RingSlot& s : m_ring) {
        if (s.active != 1 || s.alpha < 1)
            continue;
        const TileColour c = TileColourOf(s.pointFlag[2]);
        if (c.quads == 0)
            continue;
        // The size pulses by 5 percent either way: a radius of 20 runs from 19 to 21.
        const float r = s.radius + 0.05f * s.radius * GetSin(WrapDegrees(PrimInt(s.pointHeight[8])));
        int angles[4];
        ShapeAngles(s.pointHeight[10], s.arc, angles);
        vector3d shift;
        // Codes 0 and 3 share one tint, as do 4 and 17; this shift is what sets them apart.
        if (s.pointFlag[2] == 3)
            shift = {3.1f, 0, 6.0f};
        else if (s.pointFlag[2] > 16)
            shift = {0, 0, 6.0f};
        vector3d p[4];
        FacingCorners(p, r, angles, shift);
        const vector3d at{s.extra[0], s.extra[1], s.extra[2]};
        for (vector3d& q : p)
            q = q + at;
        // The second quad of codes 18 to 20 lies on the same corners, so its paler tint adds to
        // the strong one.
        for (int n = 0; n < c.quads; ++n)
            AddFacingQuad(&index, s.alpha, p, c.swapped, view, c.blend, s.pointFlag[0], true, c.rgb[n][0],
                          c.rgb[n][1], c.rgb[n][2], c.depthMode);
    }
}

bool CEffectPrim::StepHangingGlyph() {
    if (!StepSlotZero())
        return true;
    RingSlot& s = m_ring[0];
    const int c = s.tick;
    const int style = static_cast<int8_t>(s.pointFlag[4]);
    // Up to tick 299 the style sets the alpha. The branch for 10 and above must stay last, as it
    // catches what the earlier ones leave, such as 13, 15 and 19.
    if (c < 300) {
        if (style == 1 || style == 3) {
            if (c < 200)
                RaiseAlpha(s, 10, 220);
            else
                LowerAlpha(s, 5);
        } else if (style == 22) {
            RaiseAlpha(s, 10, 220);
        } else if (style == 0) {
            ++s.alpha;
        } else if (style == 20) {
            RaiseAlpha(s, 5, 200);
        } else if (style >= 16 && style <= 18) {
            s.alpha = 100;
        } else if (style >= 10 && style <= 12) {
            s.alpha = 150;
        } else if (style == 14) {
            s.alpha = 50;
        } else if (style >= 10) {
            s.alpha = 250;
        }
    }
    // From 0, alpha climbs to 168 at tick 61 and is back to 0 at tick 82. The radius grows only
    // while the tile is visible, 41 ticks or 28.7 units in all.
    if (style == 2 && c > 40) {
        s.alpha = static_cast<int16_t>(s.alpha + (c < 62 ? 8 : -8));
        if (s.alpha > 0)
            s.radius += 0.7f;
    }
    // One degree every second tick makes a full turn in 720 ticks. Style 18 only brings a negative
    // angle back into range and does not turn.
    if (c % 2 == 0) {
        if (style == 10 || style == 13 || style == 14 || style == 15 || style == 19) {
            if (++s.arc >= 360)
                s.arc = static_cast<int16_t>(s.arc - 360);
        } else if (style == 11 || style == 12 || style == 16 || style == 17) {
            if (--s.arc < 0)
                s.arc = static_cast<int16_t>(s.arc + 360);
        } else if (style == 18) {
            if (s.arc < 0)
                s.arc = static_cast<int16_t>(s.arc + 360);
        } else if (style < 10 && c > 300 && s.alpha > 0) {
            // The styles that do not turn fade slowly instead.
            --s.alpha;
        }
    }
    ClampTileAlpha(s);
    // This phase drives the size pulse in RenderFacingTiles, one cycle in 180 ticks. Styles from
    // 30 up keep a steady size.
    if (style < 30) {
        s.pointHeight[8] += 2.0f;
        if (s.pointHeight[8] >= 360)
            s.pointHeight[8] -= 360;
    }
    // The drawing position is rebuilt on each step: x and z follow the primitive, while the height
    // comes from extra[7].
    s.extra[0] = m_pos.x;
    s.extra[1] = s.extra[7];
    s.extra[2] = m_pos.z;
    return true;
}

bool CEffectPrim::StepFixedLight() {
    if (!StepSlotZero(false))
        return true;
    RingSlot& s = m_ring[0];
    if (s.pointHeight[8] >= 360)
        s.pointHeight[8] -= 360;
    if (s.tick < 31)
        RaiseAlpha(s, 10, 255);
    else
        LowerAlpha(s, 3);
    // Only the height is refreshed. Leaving x and z alone is what keeps the light at its launch
    // point.
    s.extra[1] = s.extra[7];
    return true;
}

bool CEffectPrim::StepFlipBook() {
    if (!StepSlotZero())
        return true;
    RingSlot& s = m_ring[0];
    // The frame lasts 8 ticks when pointFlag[4] is 0 and 6 otherwise, and the book starts again
    // after its last texture.
    if (s.tick % (s.pointFlag[4] == 0 ? 8 : 6) == 0 && ++s.pointFlag[0] >= TextureCount())
        s.pointFlag[0] = 0;
    ClampTileAlpha(s);
    s.extra[0] = m_pos.x;
    s.extra[1] = s.extra[7];
    s.extra[2] = m_pos.z;
    return true;
}

bool CEffectPrim::StepOneShotFlipBooks() {
    StepCamera();
    ForActiveSlots([&](RingSlot& s, int) {
        ++s.tick;
        // Once past the end, the frame is set back to the last one, so every third tick overruns
        // again and takes another 15 off alpha. With 8 textures, frame 7 becomes 8 and returns to
        // 7. From 255 the fade takes 17 such steps, about 51 ticks.
        if (s.tick % 3 == 0 && ++s.pointFlag[0] >= TextureCount()) {
            s.pointFlag[0] = static_cast<uint8_t>(TextureCount() - 1);
            s.alpha = static_cast<int16_t>(s.alpha - 15);
        }
        ClampTileAlpha(s);
    });
    return true;
}
