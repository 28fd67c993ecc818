// Solid-looking shapes round the master's owner: part of a sphere behind the owner, turning with
// its facing (kind 104), and a box of six shaded faces that turns, breathes and bobs (kind 114).
#include "effect/EffectPrim.h"
#include "effect/PrimAngles.h"
#include "effect/PrimBlend.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"
#include "actor/AbleToMakeEffect.h"

namespace {

using prim_angles::CosOf;
using prim_angles::SinOf;

using prim_blend::kAdditive;
using prim_blend::kAlphaBlend;

} // namespace

bool CEffectPrim::StepSphereShell() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        // Without an owner (gone after the master's message 24) the shell keeps its last facing.
        if (m_master && m_master->m_owner)
            slot.startAngle = static_cast<int16_t>(WrapDegrees(PrimInt(m_master->m_owner->m_rotation + 180)));
        const int side = WrapDegrees(slot.startAngle + 90);
        slot.extra[3] = GetCos(side) * 5;
        slot.extra[5] = GetSin(side) * 5;
        if (slot.tick <= 50 && slot.alpha < 120)
            slot.alpha = static_cast<int16_t>(slot.alpha + 5);
    });
    return true;
}

void CEffectPrim::RenderSphereShell(const CMatrix& view) {
    int quads = 0;
    ForActiveSlots([&](const RingSlot& slot, int) {
        const float r = slot.radius, h = slot.height, cx = slot.extra[3], cz = slot.extra[5];
        const auto at = [&](int lambda, int theta) {
            return vector3d{cx + SinOf(lambda) * r * CosOf(theta), CosOf(lambda) * r - h,
                            cz + SinOf(lambda) * r * SinOf(theta)};
        };
        // Ten bands from the bottom pole up, each walked as a ring of ten steps (none for an arc
        // below ten or a negative one).
        for (int phi = 0; phi < 180; phi += 18)
            WalkRing(
                slot, 10, 10,
                [&](int, int theta, vector3d* low, vector3d* high) {
                    *low = at(phi, theta);
                    *high = at(phi + 18, theta);
                },
                [&](int, const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3) {
                    AddQuad(&quads, slot.alpha, p0, p1, p2, p3, view, kAlphaBlend, 0, 0, 250, 250, 255, 0, 1,
                            0, 1, 0);
                });
    });
}

bool CEffectPrim::StepTurningBox() {
    FollowMaster();
    RingSlot& slot = m_ring[0];
    if (slot.alpha < 140)
        slot.alpha = static_cast<int16_t>(slot.alpha + 2);
    slot.tilt = static_cast<int16_t>(WrapDegrees(slot.tilt + 1));
    slot.startAngle = static_cast<int16_t>(WrapDegrees(slot.startAngle + 1));
    return true;
}

void CEffectPrim::RenderTurningBox(const CMatrix& view) {
    int quads = 0;
    ForActiveSlots([&](RingSlot& slot, int) {
        const uint8_t c = slot.pointFlag[0];
        const float r = slot.radius, size = 0.8f * r + (SinOf(slot.tilt) + 1) * r * 0.1f;
        const float floor = slot.pointHeight[0] + SinOf(slot.startAngle) * 2.0f;
        vector3d low[4], high[4];
        for (int k = 0; k < 4; ++k) {
            const int a = slot.startAngle + 90 * k;
            low[k] = {CosOf(a) * size, floor, SinOf(a) * size};
            high[k] = {low[k].x, floor - r, low[k].z};
            slot.extra[3 * k] = low[k].x;
            slot.extra[3 * k + 1] = low[k].y;
            slot.extra[3 * k + 2] = low[k].z;
        }
        const auto face = [&](const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3,
                              uint8_t blue) {
            AddQuad(&quads, slot.alpha, p0, p1, p2, p3, view, kAdditive, 0, 0, c, c, blue, 0, 1, 0, 1, 0);
        };
        face(low[0], low[1], low[2], low[3], 250);
        static constexpr uint8_t kSideBlue[4] = {220, 190, 130, 160};
        for (int k = 0; k < 4; ++k) {
            const int n = (k + 1) % 4;
            face(low[k], low[n], high[n], high[k], kSideBlue[k]);
        }
        face(high[0], high[1], high[2], high[3], 250);
    });
}
