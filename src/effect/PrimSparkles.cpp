// Wandering sparkles: small camera-facing squares round the primitive that drift on a slow random
// wander. Four wisps circle at a distance of 20, single sparkles rise and sway, trios rise, sink
// or burst outward, and twinkling motes keep within a square of 60 units, respawning the strays.
#include "effect/EffectPrim.h"
#include "effect/PrimAngles.h"

#include "3dlib/Geometry.h"
#include "platform/time/Random.h"

namespace {

using namespace prim_angles;

// Reads one sparkle's position out of extra, where up to four points lie packed as x, y, z from
// entries 0, 3, 6 and 9.
vector3d PointAt(const RingSlot& s, int first) {
    return {s.extra[first], s.extra[first + 1], s.extra[first + 2]};
}

// Lowers an alpha without letting it pass below 0.
void Fade(float& alpha, float by) { alpha = alpha - by < 0 ? 0 : alpha - by; }

/// Kind 130's twinkle: a chance roll of 0 on a bright, resting mote starts a dimming of 90 ticks and
/// a return over the next 29.
void Twinkle(int8_t& alpha, uint8_t& counter, int roll) {
    // A mote must be brighter than 100 to start and the counter must be 0, so a running twinkle is
    // not restarted.
    if (roll == 0 && alpha > 100 && counter == 0)
        counter = 1;
    if (counter == 0)
        return;
    ++counter;
    // Taken alone, the steps of 6 bring 120 down to 0 in 20 ticks, and the mote stays dark until
    // the counter reaches 91. The 29 steps of 4 then give back 116. At 120 the counter returns to
    // 0 and the mote can twinkle again.
    if (counter < 91)
        alpha = static_cast<int8_t>(alpha - 6 < 0 ? 0 : alpha - 6);
    else if (counter < 120)
        alpha = static_cast<int8_t>(alpha + 4 > 120 ? 120 : alpha + 4);
    else
        counter = 0;
}

} // namespace

// Adds one camera-facing square centred on the given point and tells whether it was added. With
// aboveOnly, a square whose first corner lies below the ground, at positive y, is left out. A
// negative alpha is drawn as 0.
bool CEffectPrim::AddBillboard(int* index, const vector3d& at, float size, int alpha, const CMatrix& view,
                               uint8_t red, uint8_t green, uint8_t blue, bool aboveOnly, float* cornerHeight,
                               int blend, uint8_t depthMode) {
    static constexpr int kDiamond[4] = {45, 135, 225, 315};
    vector3d p[4];
    FacingCorners(p, size, kDiamond);
    const float h = at.y + p[0].y;
    // Written before the height test, so the caller gets the height even when the square is left
    // out.
    if (cornerHeight)
        *cornerHeight = h;
    if (aboveOnly && h > 0)
        return false;
    for (vector3d& q : p)
        q = q + at;
    AddFacingQuad(index, alpha < 0 ? 0 : alpha, p, false, view, blend, 0, false, red, green, blue, depthMode);
    return true;
}

bool CEffectPrim::StepCirclingWisps() {
    StepCamera();
    FollowMaster();
    ForActiveSlots([&](RingSlot& s, int) {
        float* h = s.pointHeight;
        Wander(h[0], h[1], 1, 1);
        Wander(h[2], h[3], 1, 1);
        // The orbit angles run backward one degree a tick, a full circle in 360 ticks.
        for (int i = 4; i <= 7; ++i) {
            h[i] -= 1;
            if (h[i] < 0)
                h[i] += 360;
        }
        const float w1 = SinOf(h[0]) * 2.5f, w2 = SinOf(h[2]) * 2.5f;
        // Wisps c, a, d, b take the orbit angles 4 to 7; each sways its own way while above ground.
        struct Wisp {
            int first, angle;
            float sx, sz;
        } const wisps[4] = {{6, 4, 1, 1}, {0, 5, -1, -1}, {9, 6, 1, -1}, {3, 7, -1, 1}};
        for (const Wisp& w : wisps) {
            float* p = &s.extra[w.first];
            // Each position is set afresh on the circle, so the sway added below is an offset of
            // up to 2.5 per axis and does not pile up. The height in p[1] is left alone.
            p[0] = SinOf(h[w.angle]) * 20;
            p[2] = CosOf(h[w.angle]) * 20;
            if (p[1] < 0) {
                p[0] += w.sx * w1;
                p[2] += w.sz * w2;
            }
        }
    });
    return true;
}

void CEffectPrim::RenderCirclingWisps(const CMatrix& view) {
    int index = 0;
    ForActiveSlots([&](const RingSlot& s, int) {
        const bool green = s.pointFlag[1] == 2;
        for (int first : {6, 0, 9, 3}) {
            static constexpr int kDiamond[4] = {45, 135, 225, 315};
            vector3d p[4];
            FacingCorners(p, s.radius, kDiamond);
            const vector3d at = PointAt(s, first);
            // The corner height is worked out here as well because the alpha passed to
            // AddBillboard depends on it.
            const float h = at.y + p[0].y;
            if (h > 0)
                continue;
            // Wisps grow fainter with height: 130 near the ground, 90 at a height of -11. Beyond
            // about -33.5 the result is negative, which AddBillboard draws as 0.
            const int alpha = h < -1 ? PrimInt((h + 1) * 4 + 130) : green ? 150 : 130;
            AddBillboard(&index, at, s.radius, alpha, view, green ? 155 : 255, 255, green ? 155 : 255, true);
        }
    });
}

bool CEffectPrim::StepRisingSparkle() {
    StepCamera();
    ForActiveSlots([&](RingSlot& s, int) {
        // A tick of 0 or less is a start delay, in which the sparkle neither moves nor brightens.
        if (++s.tick <= 0)
            return;
        // Ticks 1 to 29 add 5 each, 145 in all, before the fade begins.
        if (s.tick < 30)
            s.alpha = static_cast<int16_t>(s.alpha + 5);
        else
            LowerAlpha(s, 2);
        if (s.alpha < 0)
            s.alpha = 0;
        Wander(s.pointHeight[0], s.pointHeight[1], 3, 2);
        Wander(s.pointHeight[2], s.pointHeight[3], 3, 2);
        // This sway is added to the position itself, so the sparkle truly wanders, but only once
        // it is above ground. The climb below goes on either way, with s.height as its speed.
        if (s.extra[7] < 0) {
            s.extra[6] += SinOf(s.pointHeight[0]) * 0.03f;
            s.extra[8] += SinOf(s.pointHeight[2]) * 0.03f;
        }
        s.extra[7] -= s.height;
    });
    return true;
}

void CEffectPrim::RenderRisingSparkle(const CMatrix& view) {
    int index = 0;
    ForActiveSlots([&](const RingSlot& s, int) {
        const int c = s.pointFlag[0];
        // Colour code 2 gives a blue tint, 3 a dark grey, and other codes give white.
        const uint8_t rg = c == 2 ? 105 : c == 3 ? 55 : 255, b = c == 2 ? 225 : c == 3 ? 55 : 255;
        AddBillboard(&index, PointAt(s, 6), s.radius, s.alpha, view, rg, rg, b, true);
    });
}

// Moves three points by one speed, s.height: B climbs, A sinks and C keeps its height. Entries 0
// to 11 of pointHeight hold their wander pairs and 12 to 14 their alphas.
bool CEffectPrim::StepSparkleTrio() {
    StepCamera();
    FollowMaster();
    ForActiveSlots([&](RingSlot& s, int) {
        float* h = s.pointHeight;
        ++s.tick;
        for (int j = 0; j < 6; ++j)
            Wander(h[2 * j], h[2 * j + 1], 3, 2);
        // From 0 the alphas reach 180 by tick 9, hold until tick 30 and then lose 3 a tick, which
        // brings them to 0 at tick 90.
        for (int i = 12; i <= 14; ++i) {
            if (s.tick < 10)
                h[i] += 20;
            if (s.tick >= 31)
                Fade(h[i], 3);
        }
        const float v = s.height;
        float* b = &s.extra[6];
        float* a = &s.extra[0];
        float* c = &s.extra[9];
        if (b[1] < 0) {
            b[0] += SinOf(h[0]) * v;
            b[2] += SinOf(h[2]) * v;
        }
        b[1] -= v;
        // Once A has sunk to the ground it stops swaying but goes on sinking.
        if (a[1] < 0) {
            a[0] -= SinOf(h[4]) * v;
            a[2] -= SinOf(h[6]) * v;
        }
        a[1] += v;
        if (c[1] < 0) {
            c[0] += SinOf(h[8]) * v * 1.2f;
            c[2] -= SinOf(h[10]) * v * 1.2f;
        }
    });
    return true;
}

// The direction angles are not changed here, so each sparkle flies in a straight line. An
// elevation of 90 points straight up; at elevation 0 an azimuth of 0 points along positive z.
bool CEffectPrim::StepSparkleBurst() {
    StepCamera();
    FollowMaster();
    ForActiveSlots([&](RingSlot& s, int) {
        float* h = s.pointHeight;
        ++s.tick;
        const float v = s.height;
        // B, A and C fly along the azimuth and elevation pairs 0/2, 4/6 and 8/10.
        for (auto [first, pair] : {std::pair{6, 0}, std::pair{0, 4}, std::pair{9, 8}}) {
            float* p = &s.extra[first];
            const float az = h[pair], el = h[pair + 2];
            p[1] -= SinOf(el) * v;
            p[0] += SinOf(az) * CosOf(el) * v;
            p[2] += CosOf(az) * CosOf(el) * v;
        }
        // The slowdown starts after tick 26 has moved at full speed. Each later tick covers 0.9 of
        // the one before, so the whole flight stays under 35 times the starting speed.
        if (s.tick >= 26) {
            s.height = v * 0.9f;
            for (int i = 12; i <= 14; ++i)
                Fade(h[i], 6);
        }
    });
    return true;
}

void CEffectPrim::RenderSparkleTrio(const CMatrix& view) {
    int index = 0;
    ForActiveSlots([&](const RingSlot& s, int) {
        // The variant picks the colours, and a value outside 0 to 4 draws nothing. Variant 4 gives
        // each of the three its own depth of blue from kDeep.
        const float variant = s.pointHeight[15];
        // B, A, C with their alphas 12, 13, 14.
        static constexpr int kFirst[3] = {6, 0, 9};
        static constexpr uint8_t kDeep[3] = {40, 10, 70};
        for (int n = 0; n < 3; ++n) {
            uint8_t r, g, b = 255;
            if (variant == 0.0f) {
                r = g = 80;
            } else if (variant == 1.0f) {
                r = 255, g = b = 200;
            } else if (variant == 2.0f) {
                r = 255, g = b = 160;
            } else if (variant == 3.0f) {
                r = 255, g = b = 120;
            } else if (variant == 4.0f) {
                r = g = kDeep[n];
            } else {
                continue;
            }
            AddBillboard(&index, PointAt(s, kFirst[n]), s.radius, PrimInt(s.pointHeight[12 + n]), view, r, g,
                         b, true);
        }
    });
}

// Slots hold four motes, or just one in column mode. Per tick each moving mote brightens by 1,
// drifts, and then either fades as a stray or may twinkle. Ticks are counted for inactive slots
// too.
bool CEffectPrim::StepTwinklingMotes() {
    StepCamera();
    FollowMaster();
    for (RingSlot& s : m_ring) {
        ++s.tick;
        if (s.active != 1)
            continue;
        float* h = s.pointHeight;
        // Flag bytes 11 to 14 hold the motes' alphas as signed values, which is why they stay at
        // 120 or below. Bytes 7 to 10 are the twinkle counters.
        auto* alpha = reinterpret_cast<int8_t*>(&s.pointFlag[11]);
        uint8_t* counter = &s.pointFlag[7];
        const bool column = s.pointFlag[0] == 1;
        const float f = column ? 0.03f : 0.05f;
        // This rise comes before the dimming below, so a twinkle takes 5 net a tick rather than 6,
        // and a stray loses 1 rather than 2.
        if (alpha[0] < 120)
            ++alpha[0];
        if (!column)
            for (int m = 1; m <= 3; ++m)
                if (alpha[m] < 120)
                    ++alpha[m];
        for (int j = 0; j < 8; ++j)
            Wander(h[2 * j], h[2 * j + 1], 3, 2);
        float* m0 = &s.extra[6];
        if (column) {
            m0[1] += SinOf(h[0]) * f;
        } else {
            m0[0] += SinOf(h[0]) * f;
            m0[2] += SinOf(h[2]) * f;
        }
        const auto strays = [](const float* p) {
            return std::abs(PrimInt(p[0])) >= 30 || std::abs(PrimInt(p[2])) >= 30;
        };
        // Puts the mote back at -15 to 15 on x and z, well inside the limit of 30. Its height is
        // kept.
        const auto respawn = [](float* p) {
            p[0] = static_cast<float>(plat::Random() % 31 - 15);
            p[2] = static_cast<float>(plat::Random() % 31 - 15);
        };
        // A stray is moved only after it has faded below 2, so the jump is not seen. A column mote
        // is also sent back after 3000 ticks, and its tick is cleared so that the same test does
        // not hold again at once.
        if (strays(m0) || (column && s.tick > 3000)) {
            alpha[0] = static_cast<int8_t>(alpha[0] - 2);
            if (alpha[0] < 2) {
                if (column) {
                    s.tick = 0;
                    m0[0] = m0[1] = m0[2] = 0;
                } else {
                    respawn(m0);
                }
            }
        } else {
            // The chance of a twinkle is 1 in 20 per tick for a column and 1 in 125 otherwise.
            Twinkle(alpha[0], counter[0], plat::Random() % (column ? 20 : 125));
        }
        // Column mode moves mote 0 alone, and no later slot moves at all.
        if (column)
            break;
        struct Mote {
            int first, pairX, pairZ;
            float sx, sz;
            bool edgeInside;
        } const motes[3] = {{0, 4, 6, -1, -1, false}, {9, 8, 10, 1, -1, true}, {3, 12, 14, -1, 1, true}};
        for (int m = 1; m <= 3; ++m) {
            const Mote& d = motes[m - 1];
            float* p = &s.extra[d.first];
            p[0] += d.sx * SinOf(h[d.pairX]) * f;
            p[2] += d.sz * SinOf(h[d.pairZ]) * f;
            const int x = std::abs(PrimInt(p[0])), z = std::abs(PrimInt(p[2]));
            // With edgeInside set, a mote at 30 itself still counts as inside, where the first of
            // the three is already a stray.
            const bool inside = d.edgeInside ? (x < 30 && z <= 30) || x == 30 : x < 30 && z < 30;
            if (!inside) {
                alpha[m] = static_cast<int8_t>(alpha[m] - 2);
                if (alpha[m] < 2)
                    respawn(p);
            } else {
                Twinkle(alpha[m], counter[m], plat::Random() % 125);
            }
        }
    }
    return true;
}

void CEffectPrim::RenderTwinklingMotes(const CMatrix& view) {
    int index = 0;
    ForActiveSlots([&](const RingSlot& s, int) {
        // The code picks one of three special colours; other values keep the muted green set
        // below.
        const int c = s.pointFlag[5];
        uint8_t r = 70, g = 120, b = 100;
        if (c == 7)
            r = 250, g = 70, b = 100;
        else if (c == 8)
            r = 250, g = 250, b = 10;
        else if (c == 10)
            r = g = b = 250;
        const auto* alpha = reinterpret_cast<const int8_t*>(&s.pointFlag[11]);
        // The order matches the alpha order of StepTwinklingMotes: alpha 0 belongs to the point at
        // entry 6, alpha 1 to the one at 0.
        static constexpr int kFirst[4] = {6, 0, 9, 3};
        // Stored alphas reach 120, so doubling gives up to 240. Motes below ground are drawn as
        // well, since aboveOnly is false.
        for (int m = 0; m < 4; ++m)
            AddBillboard(&index, PointAt(s, kFirst[m]), s.radius, 2 * alpha[m], view, r, g, b, false);
    });
}
