// Sparks round the master and rising or falling motes: small camera-facing squares that flash up
// and die away on a circle of radius 4 (drawn once, or three times growing and darkening), and
// motes that rise out of the ground, drift and are reborn below, fall from above, or wander out
// and blink away.
#include "effect/EffectPrim.h"
#include "effect/PrimAngles.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"
#include "actor/GameActor.h"
#include "platform/time/Random.h"

namespace {

using namespace prim_angles;

/// Where each of a slot's four sparks or motes keeps its centre in `extra`.
constexpr int kCentre[4] = {6, 0, 9, 3};
constexpr int kTilted[4] = {45, 135, 225, 315};

} // namespace

// A spark is four floats in `pointHeight`: its age, alpha, shape and angle on the circle. Nine
// ticks of +25 lift the alpha from 0 to 225, then 18 ticks of -12 bring it down to 9 and the spark
// is reborn, a cycle of 27 ticks. Of the centre only the height is set here; DrawSparks works out
// x and z from the angle.
bool CEffectPrim::StepSparks() {
    StepCamera();
    FollowMaster();
    ForActiveSlots([&](RingSlot& s, int) {
        ++s.tick;
        for (int k = 0; k < 4; ++k) {
            float* spark = &s.pointHeight[4 * k];
            spark[0] += 1;
            if (spark[0] < 10) {
                spark[1] += 25;
            } else {
                spark[1] -= 12;
                // Rebirth comes below 12 rather than at 0, so the subtraction never leaves a
                // negative alpha to draw.
                if (spark[1] < 12) {
                    spark[0] = 0;
                    spark[1] = 0;
                    spark[3] = static_cast<float>(plat::Random() % 360);
                    spark[2] = static_cast<float>(plat::Random() % 5);
                    s.extra[kCentre[k] + 1] = static_cast<float>(-3 - plat::Random() % 8);
                }
            }
        }
        // Without a master, or with an owner that is not a CGameActor, the slot keeps the height
        // offset it last had.
        if (const auto* owner = m_master ? dynamic_cast<const CGameActor*>(m_master->m_owner) : nullptr)
            s.pointHeight[20] = static_cast<float>(owner->GetEffectHeightOffset());
    });
    return true;
}

namespace {

struct SparkLayer {
    float size;
    uint8_t rgb[3];
};

} // namespace

/// One quad per spark of every active slot, in the layers given for the slot's colour switch.
static void DrawSparks(CEffectPrim& p, const CMatrix& view, bool layered) {
    int index = 0;
    p.ForActiveSlots([&](RingSlot& s, int) {
        // The switch reads differently in the two modes: 1 is red when drawn once but grey when
        // layered, and a value other than 0 and 1 is blue when drawn once but red when layered.
        const int sw = s.pointFlag[4];
        SparkLayer layers[3];
        int count = 1;
        if (!layered) {
            layers[0] = sw == 1 ? SparkLayer{1.0f, {255, 20, 20}} : SparkLayer{1.0f, {100, 100, 255}};
        } else {
            count = 3;
            if (sw == 0) {
                layers[0] = {1.0f, {100, 100, 255}};
                layers[1] = {1.2f, {0, 0, 120}};
                layers[2] = {2.0f, {0, 0, 120}};
            } else if (sw == 1) {
                layers[0] = {1.0f, {90, 90, 80}};
                layers[1] = {1.2f, {60, 60, 50}};
                layers[2] = {2.0f, {30, 30, 20}};
            } else {
                layers[0] = {1.0f, {255, 100, 100}};
                layers[1] = {1.2f, {120, 0, 0}};
                layers[2] = {2.0f, {120, 0, 0}};
            }
        }
        for (int k = 0; k < 4; ++k) {
            const float* spark = &s.pointHeight[4 * k];
            float* centre = &s.extra[kCentre[k]];
            const int angle = WrapDegrees(PrimInt(spark[3]));
            centre[0] = 4 * GetCos(angle);
            centre[2] = 4 * GetSin(angle);
            const int shape = PrimInt(spark[2]);
            // The difference is not wrapped, so the last two tests catch angles that lie close
            // together across 0: a spark at 350 against a param of 10 gives 340, which is really
            // -20 and belongs to the arc.
            const int d = PrimInt(spark[3] - static_cast<float>(p.m_ring[0].param));
            const bool c = (d > -80 && d < 70) || d > 270 || d < -270;
            const bool swapped = (shape == 0 || shape == 2) ? !c : c;
            int alpha = PrimInt(spark[1]);
            // The slot's age caps the alpha, so the whole slot fades in: at tick 30 a spark with
            // alpha 200 is drawn at 30.
            if (layered && alpha > s.tick)
                alpha = s.tick;
            for (int n = 0; n < count; ++n) {
                vector3d q[4];
                p.FacingCorners(q, s.radius * layers[n].size, kTilted);
                for (vector3d& v : q) {
                    v = v + vector3d{centre[0], centre[1], centre[2]};
                    // Smaller y is higher, so a positive offset lifts the square.
                    v.y -= s.pointHeight[20];
                }
                p.AddFacingQuad(&index, alpha, q, swapped, view, 0, shape, false, layers[n].rgb[0],
                                layers[n].rgb[1], layers[n].rgb[2], 2);
            }
        }
    });
}

void CEffectPrim::RenderSparks(const CMatrix& view) { DrawSparks(*this, view, false); }

void CEffectPrim::RenderLayeredSparks(const CMatrix& view) { DrawSparks(*this, view, true); }

namespace {

/// The drift signs of the four motes along x and z.
constexpr float kDriftX[4] = {1, -1, 1, -1};
constexpr float kDriftZ[4] = {1, -1, -1, 1};

} // namespace

// Styles 14 and 16 fall, 15 wanders out sideways at a fixed height and the others rise. The eight
// wandering pairs in `pointHeight` steer the drift: mote m takes x from pair 2m and z from pair 2m
// + 1, so the motes do not move in step.
bool CEffectPrim::StepRisingMotes() {
    StepCamera();
    FollowMaster();
    ForActiveSlots([&](RingSlot& s, int) {
        float* h = s.pointHeight;
        for (int j = 0; j < 8; ++j)
            Wander(h[2 * j], h[2 * j + 1], 3, 2);
        const int style = s.pointFlag[0];
        for (int m = 0; m < 4; ++m) {
            float* p = &s.extra[kCentre[m]];
            // The tests below use the height from before this tick's move, even after a rebirth
            // has changed p[1].
            const float y0 = p[1];
            const float sa = SinOf(h[4 * m]), sb = SinOf(h[4 * m + 2]);
            if (style == 14) {
                if (y0 > -40) {
                    p[0] += (m == 3 ? -0.1f : 0.1f) * sa;
                    p[2] += (m == 3 ? 0.1f : -0.1f) * sb;
                }
                if (y0 > 0)
                    p[0] = 0, p[1] = -40, p[2] = 0;
                p[1] += s.height;
            } else if (style == 16) {
                if (y0 > 0) {
                    // Scatters the new mote from -17 to 17 along x only, so this style falls as a
                    // curtain in the plane z = 0.
                    p[0] = static_cast<float>(plat::Random() % 35 - 17);
                    p[1] = -40;
                    p[2] = 0;
                }
                p[1] += s.height;
            } else if (style == 15) {
                p[0] += 0.1f * kDriftX[m] * sa;
                p[2] += 0.1f * kDriftZ[m] * sb;
                const int x = std::abs(PrimInt(p[0])), z = std::abs(PrimInt(p[2]));
                if (x > 10 || (x < 10 && z > 10)) {
                    uint8_t& blink = s.pointFlag[1 + m];
                    // The counter runs only while the mote is outside the limit. It passes 119 on
                    // the 24th such tick (24 * 5 = 120), so it fits its byte; RenderMotes takes
                    // twice its value off the alpha.
                    blink = static_cast<uint8_t>(blink + 5);
                    if (blink > 119) {
                        blink = 0;
                        p[0] = p[2] = 0;
                    }
                }
            } else {
                // A mote still below the ground climbs straight up; it drifts only once it is
                // above.
                if (y0 < 0) {
                    p[0] += 0.15f * kDriftX[m] * sa;
                    p[2] += 0.15f * kDriftZ[m] * sb;
                    // These limits are where RenderMotes has faded styles 0, 1 and 11 to nothing,
                    // so the jump back below ground is not seen. Change both together.
                    if (y0 < (style == 11 && m == 0 ? -50 : -30)) {
                        p[0] = style == 11 ? static_cast<float>(plat::Random() % 15 - 8) : 0;
                        p[2] = style == 11 ? static_cast<float>(plat::Random() % 15 - 8) : 0;
                        // A random depth staggers the return: at a `height` of 0.5, a mote put at
                        // 60 needs 120 ticks to surface.
                        p[1] = static_cast<float>(plat::Random() % 100);
                    }
                }
                p[1] -= s.height;
            }
        }
    });
    return true;
}

// Unlike StepRisingMotes this does not follow the master, and the drift is much weaker. A mote
// past -8 restarts up to 29 units below ground.
bool CEffectPrim::StepSlowMotes() {
    StepCamera();
    ForActiveSlots([&](RingSlot& s, int) {
        float* h = s.pointHeight;
        for (int j = 0; j < 8; ++j)
            Wander(h[2 * j], h[2 * j + 1], 1, 1);
        for (int m = 0; m < 4; ++m) {
            float* p = &s.extra[kCentre[m]];
            if (p[1] < 0) {
                p[0] += 0.01f * kDriftX[m] * SinOf(h[4 * m]);
                p[2] += 0.01f * kDriftZ[m] * SinOf(h[4 * m + 2]);
                if (p[1] < -8) {
                    // The line of motes reaches 22 units either way, or 12 when the flag is set,
                    // and is 5 deep either way.
                    p[0] = static_cast<float>(s.pointFlag[12] == 0 ? plat::Random() % 45 - 22
                                                                   : plat::Random() % 25 - 12);
                    p[1] = static_cast<float>(plat::Random() % 30);
                    p[2] = static_cast<float>(plat::Random() % 11 - 5);
                    // Turns the line to run along z instead of x.
                    if (s.pointFlag[11] == 1)
                        std::swap(p[0], p[2]);
                }
            }
            p[1] -= s.height;
        }
    });
    return true;
}

void CEffectPrim::RenderMotes(const CMatrix& view) {
    int index = 0;
    ForActiveSlots([&](const RingSlot& s, int) {
        vector3d corners[4];
        // The corners depend only on the slot's radius, so they are built once and shifted to each
        // mote.
        FacingCorners(corners, s.radius, kTilted);
        const int style = s.pointFlag[0];
        uint8_t rgb[3] = {70, 120, 100};
        int times = 1;
        if (style == 0 || style == 10 || style == 14)
            rgb[0] = rgb[1] = rgb[2] = 255, times = style == 0 ? 2 : 1;
        else if (style == 1)
            rgb[0] = rgb[1] = 80, rgb[2] = 255, times = 2;
        else if (style == 3)
            rgb[0] = rgb[1] = 255, rgb[2] = 55;
        else if (style == 11)
            rgb[0] = rgb[1] = rgb[2] = 155;
        else if (style == 15 && s.pointFlag[5] == 7)
            rgb[0] = 250, rgb[1] = 70, rgb[2] = 100;
        else if (style == 15 && s.pointFlag[5] == 8)
            rgb[0] = 250, rgb[1] = 250, rgb[2] = 10;
        for (int m = 0; m < 4; ++m) {
            const vector3d at{s.extra[kCentre[m]], s.extra[kCentre[m] + 1], s.extra[kCentre[m] + 2]};
            const float y = at.y;
            float a;
            // The alpha follows the height. Here it holds 250 up to -20 and then drops 25 a unit:
            // 125 at -25 and 0 at -30.
            if (style < 2 || (style == 11 && m > 0))
                a = y >= -20 ? 250 : (y + 20) * 25 + 250;
            else if (style == 11)
                a = y >= -40 ? 250 : (y + 40) * 25 + 250;
            else if (style == 14 || style == 16)
                a = y > -10 ? (y + 10) * -15 + 150 : y >= -40 ? 100 : 0;
            else if (style == 15)
                a = 255 - 2.0f * s.pointFlag[1 + m];
            else
                a = y > -0.5f ? -100 * y : y >= -4 ? 50 : (y + 4) * 15 + 50;
            // The ramps run below zero past their ends, so the result is cut at 0.
            const int alpha = PrimInt(a) < 0 ? 0 : PrimInt(a);
            // Motes waiting below ground are left out; style 15 is exempt because its height does
            // not tell its phase.
            if (style != 15 && y > 0)
                continue;
            vector3d q[4];
            for (int k = 0; k < 4; ++k)
                q[k] = corners[k] + at;
            // Styles 0 and 1 lay the same quad down twice for a stronger look.
            for (int n = 0; n < times; ++n)
                AddFacingQuad(&index, alpha, q, false, view, 0, 0, false, rgb[0], rgb[1], rgb[2]);
        }
    });
}
