// Lines of camera-facing squares along a slot's direction, 12 units above the primitive: a volley
// of a head and four dimmer followers flying out to the slot's target point in a given time, and a
// standing row of fourteen squares growing with the distance, its texture animated.
#include "effect/EffectPrim.h"
#include "effect/PrimAngles.h"

#include "3dlib/Geometry.h"

#include <cmath>

namespace {

using namespace prim_angles;

// The steps change alpha without looking at its limits, so they finish with this to bring it back
// into 0..255.
void ClampLineAlpha(RingSlot& s) {
    s.alpha = static_cast<int16_t>(s.alpha < 0 ? 0 : s.alpha > 255 ? 255 : s.alpha);
}

/// The whole ground distance from the primitive to the slot's target point.
int TargetDistance(const vector3d& pos, const RingSlot& s) {
    return PrimInt(std::hypot(s.extra[0] - pos.x, s.extra[2] - pos.z));
}

/// The point `f` along the slot's line.
vector3d LinePoint(const vector3d& pos, const RingSlot& s, float f) {
    // The slot's tilt serves as a heading on the ground, cosine on x and sine on z. Up is negative
    // y, hence the minus 12.
    const int a = WrapDegrees(s.tilt);
    return {pos.x + GetCos(a) * f, pos.y - 12, pos.z + GetSin(a) * f};
}

} // namespace

bool CEffectPrim::StepVolley() {
    StepCamera();
    ForActiveSlots([&](RingSlot& s, int) {
        s.arc = static_cast<int16_t>(s.arc + 1);
        WrapUp(s.arc);
        ++s.tick;
        // From 0, ticks 1 to 9 bring alpha to 225; from tick 41 it loses 5 a tick and reaches 0 at
        // tick 85. The slot stays active after that and is passed over in RenderVolley for its
        // alpha.
        if (s.tick < 10)
            s.alpha = static_cast<int16_t>(s.alpha + 25);
        if (s.tick > 40)
            s.alpha = static_cast<int16_t>(s.alpha - 5);
        ClampLineAlpha(s);
    });
    return true;
}

bool CEffectPrim::StepGrowingRow() {
    if (!StepSlotZero(false))
        return true;
    RingSlot& s = m_ring[0];
    if (s.tick % 4 == 0 && ++s.pointFlag[0] >= TextureCount())
        s.pointFlag[0] = 0;
    if (s.tick < 30)
        s.alpha = static_cast<int16_t>(s.alpha + 10);
    if (s.tick > 80)
        s.alpha = static_cast<int16_t>(s.alpha - 3);
    ClampLineAlpha(s);
    return true;
}

void CEffectPrim::RenderVolley(const CMatrix& view) {
    static constexpr uint8_t kBlues[4] = {55, 105, 75, 85};
    const int colour = m_ring[0].pointFlag[2];
    // Slot 0 picks the colour for the whole volley; a value above 3 has no entry in the table, so
    // nothing is drawn.
    if (colour > 3)
        return;
    const uint8_t rg = kBlues[colour];
    // A travel time of 0 arrives at once.
    const int travel = static_cast<int8_t>(m_ring[0].pointFlag[5]);
    int index = 0;
    for (const RingSlot& s : m_ring) {
        if (s.active != 1 || s.alpha <= 0)
            continue;
        const float size = s.radius + 0.05f * s.radius * SinOf(s.pointHeight[8]);
        int angles[4];
        ShapeAngles(s.pointHeight[10], s.arc, angles);
        vector3d shape[4];
        FacingCorners(shape, size, angles);
        const auto distance = static_cast<float>(TargetDistance(m_pos, s));
        // With a distance of 100 and a travel time of 20 the head gains 5 units a tick: 25 at tick
        // 5, 100 at tick 20.
        const float head =
            travel != 0 ? distance / static_cast<float>(travel) * static_cast<float>(s.tick) : distance;
        for (int j = 0; j < 5; ++j) {
            const float f = head - static_cast<float>(2 * j);
            // Followers trail 2 units apart. At a slot alpha of 225 they get 105, 85, 65 and 45,
            // so they vanish before the head does. One that would lie behind the start is held at
            // the start.
            const int alpha = j == 0 ? s.alpha : s.alpha - 100 - 20 * j;
            const vector3d at = LinePoint(m_pos, s, f < 0 ? 0 : f);
            vector3d p[4];
            for (int k = 0; k < 4; ++k)
                p[k] = shape[k] + at;
            AddFacingQuad(&index, alpha < 0 ? 0 : alpha, p, true, view, 0,
                          static_cast<int8_t>(s.pointFlag[0]), true, rg, rg, 255);
        }
    }
}

void CEffectPrim::RenderGrowingRow(const CMatrix& view) {
    const int colour = m_ring[0].pointFlag[2];
    const bool plain = colour == 0 || colour == 3;
    if (!plain && colour != 4)
        return;
    int index = 0;
    for (const RingSlot& s : m_ring) {
        if (s.active != 1 || s.alpha <= 0)
            continue;
        const float S = s.radius;
        const float pulse = 0.05f * S * SinOf(s.pointHeight[8]);
        // Step 12 falls on the target. At a distance of 120 the squares stand from 40 (j = 4) to
        // 170 (j = 17), so the row begins a third of the way out and runs past the target.
        const auto step = static_cast<float>(TargetDistance(m_pos, s)) / 12;
        int angles[4];
        ShapeAngles(s.pointHeight[10], s.arc, angles);
        const int texture = static_cast<int8_t>(s.pointFlag[0]);
        for (int j = 4; j <= 17; ++j) {
            const auto fj = static_cast<float>(j);
            vector3d p[4];
            // Size grows faster than the distance: for S = 14, before the pulse, it is 4 at j = 4
            // and 16.8 at j = 14.
            FacingCorners(p, fj * S / 14 * (fj + 46) / 50 + pulse, angles);
            const vector3d at = LinePoint(m_pos, s, step * fj);
            for (vector3d& q : p)
                q = q + at;
            // Plain rows show one frame on all squares; colour 4 shifts the frame by j, so the
            // animation runs along the row.
            if (plain)
                AddFacingQuad(&index, s.alpha, p, false, view, 1, texture, true, 255, 255, 255);
            else
                AddFacingQuad(&index, s.alpha, p, true, view, 0, WrapTexture(texture + j), true, 255, 150,
                              150);
        }
    }
}
