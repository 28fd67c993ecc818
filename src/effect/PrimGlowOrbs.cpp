// Wandering glow orbs: two orbs a slot fly off at a constant speed, each heading and climb angle
// chasing a target that is drawn anew once reached, so the orbs weave and bob; drawn over the scene
// as a faint white core and a red or blue glow. Kind 155 keeps within 45 degrees of its base
// heading and fades soon; kind 170 wanders anywhere and lives longer.
#include "effect/EffectPrim.h"
#include "effect/PrimAngles.h"

#include "3dlib/Geometry.h"
#include "platform/time/Random.h"

namespace {

using namespace prim_angles;

/// Moves `current` toward `target` the short way round by `step`; true when it reached it.
bool Chase(float& current, float target, float step) {
    const float d = current - target;
    if (d >= 0 && d < 180) {
        current -= step;
        return current <= target;
    }
    if (d < -180) {
        current -= step;
        return current <= target - 360;
    }
    current += step;
    return current >= target;
}

/// One orb's fields: its base heading and the first of its four angles.
struct Orb {
    int base;
    int alpha;
    int at;
};
constexpr Orb kOrbs[2] = {{0, 12, 6}, {5, 13, 0}};

} // namespace

bool CEffectPrim::StepGlowOrbs() {
    StepCamera();
    const bool anywhere = m_kind == 170;
    const int fadeInUntil = anywhere ? 50 : 10, fadeOutAfter = anywhere ? 60 : 20;
    ForActiveSlots([&](RingSlot& s, int) {
        ++s.tick;
        float* h = s.pointHeight;
        for (const Orb& o : kOrbs) {
            float* a = h + o.base;
            // a[1], a[2]: target and current heading; a[3], a[4]: target and current climb.
            if (Chase(a[2], a[1], 2))
                a[1] = anywhere ? a[0] + static_cast<float>(plat::Random() % 360)
                                : a[0] - 45 + static_cast<float>(plat::Random() % 91);
            if (Chase(a[4], a[3], 1))
                a[3] = 175 + static_cast<float>(plat::Random() % 11);
        }
        for (int i = 0; i < 10; ++i) {
            if (h[i] < 0)
                h[i] += 360;
            else if (h[i] >= 360)
                h[i] -= 360;
        }
        for (const Orb& o : kOrbs) {
            float& alpha = h[o.alpha];
            if (s.tick < fadeInUntil)
                alpha = alpha + 25 > 255 ? 255 : alpha + 25;
            if (s.tick > fadeOutAfter) {
                alpha -= 3;
                if (alpha < 0) {
                    alpha = 0;
                    s.active = 0;
                }
            }
        }
        const float v = s.height;
        for (const Orb& o : kOrbs) {
            const float heading = h[o.base + 2], climb = h[o.base + 4];
            s.extra[o.at] += CosOf(heading) * v;
            s.extra[o.at + 2] += SinOf(heading) * v;
            // Orb A climbs where orb B sinks.
            s.extra[o.at + 1] += (o.base == 0 ? -1 : 1) * SinOf(climb) * v;
        }
    });
    return true;
}

void CEffectPrim::RenderGlowOrbs(const CMatrix& view) {
    int index = 0;
    ForActiveSlots([&](const RingSlot& s, int) {
        const bool red = s.pointFlag[0] == 1;
        for (const Orb& o : kOrbs) {
            const int a = PrimInt(s.pointHeight[o.alpha]);
            const int alpha = a < 0 ? 0 : a;
            const vector3d at{s.extra[o.at], s.extra[o.at + 1], s.extra[o.at + 2]};
            AddBillboard(&index, at, s.radius, alpha / 3, view, 255, 255, 255, false, nullptr, 1, 1);
            AddBillboard(&index, at, s.radius, alpha, view, red ? 255 : 50, 50, red ? 50 : 255, false,
                         nullptr, 0, 1);
        }
    });
}
