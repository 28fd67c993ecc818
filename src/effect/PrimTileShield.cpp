// A curved shield of small square tiles on one side of the master's owner (kind 61): a patch of a
// sphere three rows high and five columns wide in three nested shells, facing the owner's side or
// spinning round it; the outer shell drifts outward while the shield fades.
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

bool CEffectPrim::StepTileShield() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        const int style = slot.pointFlag[0];
        // Without an owner (gone after the master's message 24) the shield keeps its last angle.
        if (slot.tick < 2 || style != 1) {
            if (m_master && m_master->m_owner)
                slot.startAngle =
                    static_cast<int16_t>(WrapDegrees(PrimInt(m_master->m_owner->m_rotation + 270)));
        } else {
            slot.startAngle = static_cast<int16_t>(WrapDegrees(slot.startAngle + 10));
        }
        if (slot.tick < 10 && slot.alpha < 100)
            slot.alpha = static_cast<int16_t>(slot.alpha + 20);
        if (slot.tick > 26) {
            slot.pointHeight[0] += 0.1f;
            LowerAlpha(slot, 6);
        }
    });
    return true;
}

void CEffectPrim::RenderTileShield(const CMatrix& view) {
    static constexpr int kElevation[3] = {-45, 0, 45};
    int quads = 0;
    ForActiveSlots([&](RingSlot& slot, int) {
        const int style = slot.pointFlag[0];
        const float r = slot.height, e = slot.pointHeight[0];
        for (int row = 0; row < 3; ++row) {
            const int beta = kElevation[row];
            const int half = 3 - (row > 1 ? row - 1 : 1 - row);
            slot.radius = static_cast<float>(half);
            const float q = slot.radius;
            const float cb = CosOf(beta), sb = SinOf(beta), cb90 = CosOf(beta + 90), sb90 = SinOf(beta + 90);
            for (int gamma = -90; gamma <= 90; gamma += 45) {
                const int phi = slot.startAngle + gamma;
                const float cp = CosOf(phi), sp = SinOf(phi), cs = CosOf(phi - 90), ss = SinOf(phi - 90);
                for (int shell = 1; shell <= 3; ++shell) {
                    const float rho = shell == 1 ? r : shell == 2 ? r + 0.2f : r + 0.4f + e;
                    // The innermost shell sits two units above the other two.
                    const vector3d c{cp * cb * rho, sb * rho - (shell == 1 ? r + 2 : r), sp * cb * rho};
                    vector3d p[4];
                    static constexpr float kSign[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
                    for (int k = 0; k < 4; ++k) {
                        const float a = kSign[k][0] * q, b = kSign[k][1] * q;
                        p[k] = {c.x + a * cs - b * cb90 * ss, c.y + b * sb90, c.z + a * ss + b * cb90 * cs};
                    }
                    uint8_t red = 255, green, blue;
                    if (style == 3)
                        green = 100, blue = 0;
                    else if (style == 2)
                        green = 155, blue = 0;
                    else if (style == 4)
                        green = 150, blue = 255;
                    else
                        red = blue = shell == 1 ? 205 : shell == 2 ? 155 : 225, green = 255;
                    const bool outer = shell == 3;
                    AddQuad(&quads, slot.alpha, p[0], p[1], p[2], p[3], view, outer ? kAlphaBlend : kAdditive,
                            outer ? 1 : 0, 0, red, green, blue, 0, 1, 0, 1, 0);
                }
            }
        }
    });
}
