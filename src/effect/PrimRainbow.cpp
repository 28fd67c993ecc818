// The rainbow: seven coloured bands along an arc standing in a vertical plane, twice as high as
// wide, turning slowly within its plane while it fades in over 180 ticks and out over the next.
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"

// Each slot runs on its own tick: alpha gains 1 a tick up to tick 180 and loses 1 up to tick 360,
// while startAngle advances through both halves, one full turn in all. From tick 361 both stand
// still. The slot is not switched off here; RenderRainbow skips it once alpha is 0.
bool CEffectPrim::StepRainbow() {
    for (RingSlot& slot : m_ring) {
        if (static_cast<int8_t>(slot.active) <= 0)
            continue;
        const int c = ++slot.tick;
        if (c < 181) {
            ++slot.alpha;
            ++slot.startAngle;
        } else if (c <= 360) {
            --slot.alpha;
            ++slot.startAngle;
        }
        // Alpha is kept within 0..250, so a slot that starts above 70 reaches the ceiling before
        // tick 180.
        if (slot.alpha < 0)
            slot.alpha = 0;
        else if (slot.alpha > 249)
            slot.alpha = 250;
        if (slot.tilt > 359)
            slot.tilt = static_cast<int16_t>(slot.tilt - 360);
    }
    return true;
}

void CEffectPrim::RenderRainbow(const CMatrix& view) {
    static constexpr uint8_t kBands[7][3] = {{255, 0, 0}, {255, 126, 0},  {255, 255, 0}, {0, 255, 0},
                                             {0, 0, 255}, {115, 50, 200}, {255, 0, 255}};
    int index = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0 || slot.arc < 0)
            continue;
        const int s = slot.arc / 20;
        // An arc below twenty has no step: nothing is drawn.
        if (s <= 0)
            continue;
        const float r = slot.radius;
        const int psi = WrapDegrees(slot.tilt);
        const float cp = GetCos(psi), sp = GetSin(psi);
        // Gives a point on an ellipse with half-width r and half-height 2r, in the vertical plane
        // turned by psi. t shrinks it towards the centre, which is how the bands nest.
        const auto at = [&](int a, float t) {
            a = WrapDegrees(a);
            return vector3d{r * GetCos(a) * t * cp, 2 * r * GetSin(a) * t, r * GetCos(a) * t * sp};
        };
        for (int b = 0; b < 7; ++b) {
            // Band 0 spans 1 to 0.95 of the arc's size and band 6 spans 0.7 to 0.65. Neighbours
            // compute their common edge the same way, so no gap opens between them.
            const float t0 = 1 - 0.05f * static_cast<float>(b), t1 = 1 - 0.05f * static_cast<float>(b + 1);
            int i = 0;
            // The end is included and each quad reaches one step on, so an arc of 180 gives 21
            // quads and ends at 189 degrees.
            for (int u = 0; u <= slot.arc; u += s) {
                const int theta = slot.startAngle + u, theta2 = slot.startAngle + u + s;
                AddSegmentQuad(&index, i, slot.alpha, slot.alpha, at(theta2, t0), at(theta2, t1),
                               at(theta, t1), at(theta, t0), view, 0, kBands[b][0], kBands[b][1],
                               kBands[b][2]);
                // The texture has 21 slices; an arc giving more quads repeats the last slice.
                if (i < 20)
                    ++i;
            }
        }
    }
}

void CEffectPrim::AddSegmentQuad(int* index, int segment, int16_t alpha, int16_t, const vector3d& p0,
                                 const vector3d& p1, const vector3d& p2, const vector3d& p3,
                                 const CMatrix& view, uint8_t blend, uint8_t red, uint8_t green,
                                 uint8_t blue) {
    // Keeps room for the quad's two triangles. Once the shared index gets this far, further quads
    // are dropped silently.
    if (*index >= kTriangleMax - 2)
        return;
    GetOverrideColor(&red, &green, &blue);
    // Clamped before packing, since a negative alpha would otherwise wrap to a high opacity.
    const uint32_t a = static_cast<uint32_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    const uint32_t colour =
        a << 24 | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue;
    uint32_t dest = blend != 0 ? 6 : 2;
    // -1 means that the master sets no blend of its own.
    if (m_master && m_master->m_overrideBlend != -1)
        dest = static_cast<uint32_t>(m_master->m_overrideBlend);
    const float vLow = static_cast<float>(segment) / 21.0f, vHigh = static_cast<float>(segment + 1) / 21.0f;
    // Corners arrive relative to the primitive; its position is added here, so callers must not
    // add it.
    const vector3d p[4] = {p0 + m_pos, p1 + m_pos, p2 + m_pos, p3 + m_pos};
    const float uv[4][2] = {{1, vLow}, {1, vHigh}, {0, vHigh}, {0, vLow}};
    FillQuadRecords(index, p, view, colour, 5, dest, TextureAt(0), uv, 0);
}
