// Coarse ring bands: walls of ten quads a slot on the ground plane, a slot shifted sideways by an
// offset that turns with the camera (kinds 36, 110, 169), and a band of at most nine points whose
// walls lean in a fixed direction per slot (kind 34).
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"

namespace {

/// Marks a slot whose band is shifted by its offset.
constexpr float kShifted = 1234.5f;

/// The fast veil of kinds 36 and 169: with a restart radius of its own (169) or the fixed one.
void StepFastVeilSlots(CEffectPrim& p, bool ownRadius) {
    p.FollowMaster();
    p.ForActiveSlots([&](RingSlot& slot, int k) {
        const int c = ++slot.tick;
        slot.tilt = static_cast<int16_t>(slot.tilt - 1);
        slot.radius += 0.04f;
        // This also ends a pass early. From a tilt of 74 the floor is passed on the 65th tick,
        // alpha is cleared, and the branch below then restarts the slot although its fade had
        // further to go.
        if (slot.tilt < 10) {
            slot.tilt = 10;
            slot.alpha = 0;
        }
        const float restart = ownRadius ? slot.extra[3] : 2.14f;
        // Radius decides between rising and fading. The fixed kind rises from 2.14 to 2.5 in about
        // nine ticks of 20; the other rises over one unit, about 25 ticks of 10, and is capped at
        // 200.
        if (ownRadius ? slot.radius < slot.extra[3] + 1.0f : slot.radius < 2.5f) {
            const int alpha = slot.alpha + (ownRadius ? 10 : 20);
            slot.alpha = static_cast<int16_t>(ownRadius && alpha > 200 ? 200 : alpha);
        } else {
            slot.alpha = static_cast<int16_t>(slot.alpha - 2);
            if (slot.alpha < 1) {
                // The restart does not look at the duration, so the veil repeats as long as the
                // slot stays active.
                slot.alpha = 0;
                slot.radius = restart;
                slot.tilt = 74;
            }
        }
        CEffectPrim::Wave(slot, 0.3f, (k < 2 ? c : 2 * c) + 90 * k, false);
    });
}

} // namespace

bool CEffectPrim::StepFastVeil() {
    StepFastVeilSlots(*this, false);
    return true;
}

// Needs the restart radius in extra[3] of every active slot before the first step.
bool CEffectPrim::StepRestartVeil() {
    StepFastVeilSlots(*this, true);
    return true;
}

// Does not call FollowMaster, so this step leaves the band's position alone.
bool CEffectPrim::StepLeaningBand() {
    ForActiveSlots([&](RingSlot& slot, int) {
        const int c = ++slot.tick;
        slot.radius -= 0.01f;
        // From tick 0 and alpha 0, nine ticks bring alpha to 90, and the fall by 1 a tick reaches
        // 0 at tick 99.
        if (c < 10) {
            slot.alpha = static_cast<int16_t>(slot.alpha + 10);
        } else {
            slot.alpha = static_cast<int16_t>(slot.alpha - 1);
            if (slot.alpha < 1) {
                slot.alpha = 0;
                slot.radius = 20.0f;
                slot.tilt = 90;
                // A slot that fades out by tick 30 stays active at alpha 0 and is switched off on
                // tick 31.
                if (c > 30)
                    slot.active = 0;
            }
        }
        // The wall follows the sine of the tick in degrees, so it reaches slot.height at tick 90.
        // The result goes to the points, leaving slot.height as the peak.
        const float h = GetSin(WrapDegrees(c)) * slot.height;
        for (float& ph : slot.pointHeight)
            ph = h;
    });
    return true;
}

void CEffectPrim::RenderRingBand(const CMatrix& view) {
    int quads = 0;
    // Slot 2's param carries the turning angle for all slots, even when slot 2 is not active
    // itself.
    const int facing = WrapDegrees(m_ring[2].param);
    ForActiveSlots([&](const RingSlot& slot, int) {
        vector3d shift;
        // extra[1] is a marker, not a y offset. It is compared exactly, so it has to be set to
        // this very constant.
        if (slot.extra[1] == kShifted) {
            const float c = GetCos(facing), s = GetSin(facing);
            // Turns the offset about the y axis: with facing 90, an offset of 1 along x becomes 1
            // along z.
            shift = {c * slot.extra[0] - s * slot.extra[2], 0, s * slot.extra[0] + c * slot.extra[2]};
        }
        const float ct = GetCos(WrapDegrees(slot.tilt)), st = GetSin(WrapDegrees(slot.tilt));
        WalkRing(
            slot, 10, 10,
            [&](int i, int a, vector3d* foot, vector3d* top) {
                const float h = slot.pointHeight[i], ca = GetCos(a), sa = GetSin(a);
                *foot = vector3d{slot.radius * ca, 0, slot.radius * sa} + shift;
                *top =
                    vector3d{slot.radius * ca + h * ct * ca, -h * st, slot.radius * sa + h * ct * sa} + shift;
            },
            [&](int segment, const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3) {
                AddColoredQuad(&quads, segment, slot.alpha, slot.alpha, p0, p1, p2, p3, view, 0);
            });
    });
}

void CEffectPrim::RenderLeaningBand(const CMatrix& view) {
    static constexpr int kLean[4] = {450, 270, 90, 630};
    int quads = 0;
    // The slot number picks the lean, and the slot is written to below, so this walks the ring
    // itself with writable slots.
    for (int k = 0; k < 4; ++k) {
        RingSlot& slot = m_ring[k];
        if (slot.active != 1 || slot.arc <= 0)
            continue;
        const int step = slot.arc / 9;
        // An arc below nine points has no step: nothing is drawn.
        if (step <= 0)
            continue;
        // The two flag bytes are a signed shift in whole units along x and z; a stored 255 means
        // -1.
        const vector3d shift{static_cast<float>(static_cast<int8_t>(slot.pointFlag[0])), 0,
                             static_cast<float>(static_cast<int8_t>(slot.pointFlag[1]))};
        const float ct = GetCos(WrapDegrees(slot.tilt)), st = GetSin(WrapDegrees(slot.tilt));
        int i = 0;
        // The end is left out: an arc of 90 gives nine points, 0 to 80, and eight quads. An arc
        // that does not divide by nine can give more, such as ten points for 100.
        for (int acc = 0; acc < slot.arc; acc += step) {
            const int a = WrapDegrees(slot.startAngle + acc);
            // After wrapping, slots 0 and 2 share one base angle and slots 1 and 3 the opposite
            // one. The point's own angle is subtracted, so the lean changes along the arc.
            const int lean = WrapDegrees(kLean[k] - a);
            const float h = slot.pointHeight[i];
            const vector3d foot{slot.radius * GetCos(a), 0, slot.radius * GetSin(a)};
            const vector3d top{foot.x + GetCos(lean) * h * ct, -h * st, foot.z + GetSin(lean) * h * ct};
            // extra is working space for this kind: 0 to 5 hold the current foot and top, 6 to 11
            // the previous ones. Anything else stored there is lost on drawing.
            slot.extra[0] = foot.x, slot.extra[1] = foot.y, slot.extra[2] = foot.z;
            slot.extra[3] = top.x, slot.extra[4] = top.y, slot.extra[5] = top.z;
            if (i > 0) {
                const vector3d prevFoot{slot.extra[6], slot.extra[7], slot.extra[8]};
                const vector3d prevTop{slot.extra[9], slot.extra[10], slot.extra[11]};
                AddColoredQuad(&quads, i - 1, slot.alpha, slot.alpha, prevFoot + shift, foot + shift,
                               top + shift, prevTop + shift, view, 0);
            }
            slot.extra[6] = foot.x, slot.extra[7] = foot.y, slot.extra[8] = foot.z;
            slot.extra[9] = top.x, slot.extra[10] = top.y, slot.extra[11] = top.z;
            // Keeps the index within the 21 point heights when a short arc gives more points.
            if (i < 20)
                ++i;
        }
    }
}
