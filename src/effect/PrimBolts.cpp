// Electric bolts: per slot a thin three-sided tube along a chain of points that runs out from a
// start point and bows on a sine profile, every point shaken afresh in every drawn frame. Kind 101
// grows an arch that darkens toward its tip; kind 102 runs a wave along a longer bolt whose middle
// is brightest.
#include "effect/EffectPrim.h"
#include "effect/PrimTube.h"

#include "3dlib/Geometry.h"
#include "platform/time/Random.h"

#include <cmath>

namespace {

/// The ground angle of a segment as the bolts find it: like `VectorToAngle`, with the vector's
/// length truncated to a whole number first (a length below 1 gives 180).
int BoltSide(float x, float z) {
    const int angle = GroundAngle(x, z, static_cast<float>(static_cast<int>(std::sqrt(x * x + z * z)))) + 90;
    return angle >= 360 ? angle - 360 : angle;
}

/// Lays out the profile angles at a bolt's first tick: 21 times the first angle gains `by`; while
/// it stays below `limit` the angles shift up, else it is held (`wrap` false) or wrapped.
void LayOutProfile(RingSlot& slot, float by, bool wrap) {
    const int n = PointCount(slot.extra[4]);
    for (int t = 0; t < 21; ++t) {
        slot.pointHeight[0] += by;
        const bool inside = wrap ? slot.pointHeight[0] < 360 : slot.pointHeight[0] <= 180;
        if (inside) {
            for (int m = n; m >= 1; --m)
                slot.pointHeight[m] = slot.pointHeight[m - 1];
        } else if (wrap) {
            slot.pointHeight[0] -= 360;
        } else {
            slot.pointHeight[0] = 180;
        }
    }
}

} // namespace

bool CEffectPrim::StepArcBolt() {
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        slot.radius += 0.4f;
        if (slot.radius > 15)
            slot.alpha = static_cast<int16_t>(slot.alpha - 2);
        if (slot.tick < 26)
            slot.alpha = static_cast<int16_t>(slot.alpha + 5 + plat::Random() % 4);
        if (slot.alpha < 0)
            slot.alpha = 0;
        if (slot.tick == 1)
            LayOutProfile(slot, 9, false);
    });
    return true;
}

bool CEffectPrim::StepWaveBolt() {
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        slot.radius += 0.6f;
        if (slot.tick < 11)
            slot.alpha = static_cast<int16_t>(slot.alpha + 15 + plat::Random() % 6);
        if (slot.tick > 20)
            slot.alpha = static_cast<int16_t>(slot.alpha - 5);
        if (slot.alpha < 0)
            slot.alpha = 0;
        if (slot.tick == 1) {
            LayOutProfile(slot, 18, true);
        } else {
            for (int m = 0, n = PointCount(slot.extra[4]); m <= n; ++m) {
                slot.pointHeight[m] += 8;
                if (slot.pointHeight[m] >= 360)
                    slot.pointHeight[m] -= 360;
            }
        }
    });
    return true;
}

void CEffectPrim::RenderBolts(const CMatrix& view, bool wave) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        const int n = PointCount(slot.extra[4]);
        // The jitter is drawn for every slot, drawn or not, so the sequence does not depend on
        // which slots show.
        vector3d jitter[21];
        for (int i = 0; i < n; ++i) {
            float* axis[3] = {&jitter[i].x, &jitter[i].y, &jitter[i].z};
            for (float* v : axis)
                *v = wave ? static_cast<float>(plat::Random() % 11) * 0.1f - 0.5f
                          : static_cast<float>(plat::Random() % 7) * 0.1f - 0.3f;
        }
        if (slot.active != 1 || slot.alpha <= 0 || slot.tick <= 0 || n <= 0)
            continue;
        const vector3d start{slot.extra[0], slot.extra[1], slot.extra[2]};
        const int heading = WrapDegrees(slot.tilt);
        const vector3d dir{GetCos(heading), 0, GetSin(heading)};
        const float length = slot.radius, rise = slot.extra[3];
        vector3d point[21];
        for (int i = 0; i <= n; ++i) {
            const float phi = slot.pointHeight[i];
            const float s = GetSin(PrimInt(phi));
            const float d = wave ? static_cast<float>(i) / 5 * length : phi > 0 ? phi / 90 * length : 0;
            const float y = wave ? -8 - 15 * rise * s : -2 - s * length * rise;
            point[i] = start + jitter[i] + dir * d + vector3d{0, y, 0};
        }
        // Segment 0 and any past 18 only set directions.
        for (int i = 1; i < n && i <= 18; ++i) {
            const vector3d& a = point[i];
            const vector3d& b = point[i + 1];
            const int alpha =
                wave ? slot.alpha + (i < 10 ? -135 + 15 * i : 150 - 15 * i) : slot.alpha - 5 * i;
            if (alpha <= 0)
                continue;
            WalkTube(a, b, BoltSide(a.x - b.x, a.z - b.z), slot.height, 3, 0, TubeCorners::NewFirst, view,
                     [&](const TLVertex* const corner[4]) {
                         uint8_t red = static_cast<uint8_t>(6 * i), green = static_cast<uint8_t>(6 * i);
                         if (wave) {
                             green = static_cast<uint8_t>(plat::Random() % 121);
                             red = static_cast<uint8_t>(plat::Random() % 121);
                         } else if (slot.arc == 3) {
                             green = static_cast<uint8_t>(plat::Random() % 100);
                             red = static_cast<uint8_t>(200 + plat::Random() % 50);
                         }
                         AddProjectedQuad(&quads, static_cast<int16_t>(alpha), corner, view, 0, 0, red, green,
                                          255, 0, 1, 0, 1, 0);
                     });
        }
    }
}

void CEffectPrim::RenderArcBolt(const CMatrix& view) { RenderBolts(view, false); }

void CEffectPrim::RenderWaveBolt(const CMatrix& view) { RenderBolts(view, true); }
