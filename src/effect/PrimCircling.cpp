// Circling orbs, rising motes and homing streaks: an orb of two camera-facing squares circling the
// primitive with a restless wobble, the same orb with four turning light blades, motes that rise
// from below the ground and are re-spawned at random, and streaks that fly in, spin and circle.
#include "effect/EffectPrim.h"
#include "effect/PrimAngles.h"

#include "3dlib/Geometry.h"
#include "platform/time/Random.h"

namespace {

using namespace prim_angles;

// Gives a number from 0 to n - 1. An n of 0 or less gives 0 without dividing, and a negative
// remainder is also turned into 0, so callers can rely on the range.
int Roll(int n) {
    const int r = n > 0 ? plat::Random() % n : 0;
    return r < 0 ? 0 : r;
}

/// The orb's wobble round its circle: three wander pairs, the circling angle and the pulse.
void Circle(RingSlot& s, float wobble, float orbit) {
    // Entries 0, 2 and 4 are the wander angles for x, z and y, 6 is the circling angle, 7 a fixed
    // height offset and 8 the pulse angle that the drawing reads.
    float* h = s.pointHeight;
    // The position is relative to the primitive. Without wobble and with an orbit of 7, a circling
    // angle of 0 puts the orb 7 along z and an angle of 90 puts it 7 along x.
    s.extra[0] = wobble * SinOf(h[0]) + orbit * SinOf(h[6]);
    s.extra[2] = wobble * SinOf(h[2]) + orbit * CosOf(h[6]);
    s.extra[1] = wobble * SinOf(h[4]) + h[7];
    // The pulse angle moves on by 5 to 9 degrees at random, so the orb's size does not beat
    // evenly.
    h[8] += static_cast<float>(5 + Roll(5));
    WrapUp(h[8]);
}

} // namespace

// Moves the single orb held in slot 0: the wander angles and the circling angle advance first,
// then Circle turns them into the position that the drawing uses.
bool CEffectPrim::StepWanderingOrb() {
    if (!StepSlotZero())
        return true;
    RingSlot& s = m_ring[0];
    float* h = s.pointHeight;
    const int c = s.tick;
    if (c <= 100)
        RaiseAlpha(s, 2, 255);
    for (int j = 0; j < 3; ++j)
        Wander(h[2 * j], h[2 * j + 1], 1, 1);
    const int b = static_cast<int8_t>(s.pointFlag[0]);
    // The flag sets how often the orb moves on by one degree. 0 and 10 do so each step, 11 every
    // second, 12 every third and 13 every fourth; 1 to 9 and negative values every second. The
    // test for b >= 10 comes before the remainder, so the divisor is at least 1.
    if (b == 0 || (b >= 10 && c % (b - 9) == 0) || (b > 0 && b < 10 && c % 2 == 0) || (b < 0 && c % 2 == 0)) {
        h[6] += 1;
        WrapUp(h[6]);
    }
    // Entry 10 works as a switch and is compared exactly, so it must be set to 1 itself. It
    // overrides the flag's choice of wobble and gives a tighter circle.
    if (h[10] == 1.0f)
        Circle(s, 0.7f, 5.5f);
    else
        Circle(s, b == 0 ? 1.0f : 0.5f, 7.0f);
    return true;
}

void CEffectPrim::RenderWanderingOrb(const CMatrix& view) {
    const RingSlot& s = m_ring[0];
    if (s.active != 1 || s.alpha <= 0)
        return;
    const int b = static_cast<int8_t>(s.pointFlag[0]);
    const int c = s.tick;
    const int a = WrapDegrees((2 * c) % 360);
    // The pulse is at most a twentieth of the radius either way: a radius of 10 swings between 9.5
    // and 10.5.
    const float S = s.radius, pulse = 0.05f * S * SinOf(s.pointHeight[8]);
    const vector3d at{s.extra[0], s.extra[1], s.extra[2]};
    uint8_t rgb[3] = {0, 0, 255};
    if (b == 10)
        rgb[0] = rgb[1] = 255;
    else if (b == 11)
        rgb[0] = rgb[1] = 200, rgb[2] = 50;
    else if (b == 12)
        rgb[0] = rgb[1] = 50;
    else if (b == 13)
        rgb[0] = 100, rgb[1] = 150, rgb[2] = 100;
    int index = 0;
    // The counter is captured by reference and runs on over both squares. The corners are built
    // round the origin and only then moved to the orb.
    const auto square = [&](int first, float r, int blend, int tex, const uint8_t* colour) {
        const int angles[4] = {first, first + 90, first + 180, first + 270};
        vector3d p[4];
        FacingCorners(p, r, angles);
        for (vector3d& q : p)
            q = q + at;
        AddFacingQuad(&index, s.alpha, p, false, view, blend, tex, false, colour[0], colour[1], colour[2]);
    };
    square(a, S + pulse, b == 10 ? 1 : 0, 0, rgb);
    // Variants 11 to 13 keep the first square's colour for the second one. Variant 10 goes from
    // white to red, and the rest from blue to yellow.
    uint8_t second[3] = {rgb[0], rgb[1], rgb[2]};
    if (b == 10)
        second[0] = 255, second[1] = second[2] = 20;
    else if (b < 11 || b > 13)
        second[0] = second[1] = 255, second[2] = 0;
    // The second square swells from 1 to almost 3 times the radius over 18 ticks, then snaps back
    // to 1, because the angle restarts at 90 degrees.
    const float grow = 2 * GetSin(WrapDegrees((5 * c) % 90)) + 1;
    square(a + 90, grow * S + pulse, 0, b == 10 ? 1 : 0, second);
}

// Slot 0 is both the orb and the first of four blades, so m_ring must hold at least four slots.
// The orb's position goes to the first three extra entries of slot 0, and each blade's size to its
// own pointHeight[12].
bool CEffectPrim::StepBladedOrb() {
    if (!StepSlotZero())
        return true;
    RingSlot& o = m_ring[0];
    float* h = o.pointHeight;
    const int c = o.tick;
    if (c <= 200)
        ++o.alpha;
    for (int j = 0; j < 3; ++j)
        Wander(h[2 * j], h[2 * j + 1], 1, 1);
    if (c % 2 == 0) {
        h[6] += 1;
        WrapUp(h[6]);
    }
    Circle(o, o.pointFlag[0] != 0 ? 0.5f : 1.0f, 7.0f);
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = m_ring[i];
        // The tick of slot 0 also times the orb and is not counted a second time here. A negative
        // tick in the other slots holds their blade back.
        if (i > 0)
            ++s.tick;
        if (s.tick <= 0)
            continue;
        if (++s.arc >= 360)
            s.arc = static_cast<int16_t>(s.arc - 360);
        // A blade grows by 2 percent a step and starts to fade once it is over 6, still growing.
        // Its alpha is kept in tilt: from 200 it takes 67 steps of 3 to run out, and the blade
        // then restarts at height 3 with a new random direction.
        s.height *= 1.02f;
        if (s.height > 6) {
            s.tilt = static_cast<int16_t>(s.tilt - 3);
            if (s.tilt <= 0) {
                s.height = 3.0f;
                s.startAngle = static_cast<int16_t>(Roll(360));
                s.tilt = 200;
            }
        }
        // The drawn size sways between 0.8 and 1.0 of the height: a height of 5 gives 4 to 5. It
        // is stored so that the drawing needs no timing of its own.
        const float hb = 0.9f * s.height + 0.1f * s.height * GetSin(WrapDegrees(s.arc));
        s.pointHeight[12] = hb < 0 ? 0 : hb;
    }
    return true;
}

void CEffectPrim::RenderBladedOrb(const CMatrix& view) {
    const RingSlot& o = m_ring[0];
    if (o.active != 1 || o.alpha <= 0)
        return;
    static constexpr int kSquare[4] = {0, 90, 180, 270};
    const vector3d at{o.extra[0], o.extra[1], o.extra[2]};
    const float S = o.radius, pulse = 0.05f * S * SinOf(o.pointHeight[8]);
    int index = 0;
    for (auto [scale, rgb] : {std::pair{1.0f, std::array<uint8_t, 3>{68, 42, 255}},
                              std::pair{0.5f, std::array<uint8_t, 3>{155, 155, 255}}}) {
        vector3d p[4];
        FacingCorners(p, scale * S + pulse, kSquare);
        for (vector3d& q : p)
            q = q + at;
        AddFacingQuad(&index, o.alpha, p, false, view, 0, 0, false, rgb[0], rgb[1], rgb[2]);
    }
    static constexpr uint8_t kBlade[4] = {105, 35, 75, 5};
    for (int i = 0; i < 4; ++i) {
        // The slot is taken by plain reference because the drawing also writes to it: the blade's
        // two upper points go to extra from 9 and from 3. Entries 0 to 2 are left alone, since in
        // slot 0 they hold the orb's position.
        RingSlot& s = m_ring[i];
        const float hb = s.pointHeight[12], half = hb / 2;
        const int a = WrapDegrees(s.startAngle), back = WrapDegrees(a + 180);
        // The blade is an upright square centred on the orb. With hb 4 its corners lie 2 to either
        // side and 2 above and below.
        const vector3d p1 = at + vector3d{half * GetCos(a), half, half * GetSin(a)};
        const vector3d p2 = at + vector3d{half * GetCos(back), half, half * GetSin(back)};
        for (int k = 0; k < 3; ++k) {
            // Indexing from the address of x relies on vector3d keeping x, y and z next to each
            // other in that order.
            s.extra[9 + k] = (&p1.x)[k];
            s.extra[3 + k] = (&p2.x)[k];
        }
        if (hb <= 0)
            continue;
        const vector3d up{0, hb, 0};
        const vector3d p[4] = {p1, p2, p2 - up, p1 - up};
        AddFacingQuad(&index, s.tilt, p, false, view, 0, 1, false, kBlade[i], kBlade[i], 255);
    }
}

bool CEffectPrim::StepRisingMoteSlots() {
    StepCamera();
    ForActiveSlots([&](RingSlot& s, int) {
        // The scale is stored in tenths in tilt: 10 means 1 and 25 means 2.5. It stretches both
        // the spawn area and the height at which motes restart.
        const float c = static_cast<float>(s.tilt) / 10;
        const int e = WrapDegrees(s.arc);
        float* w = s.pointHeight;
        for (int j = 0; j < 8; ++j)
            Wander(w[2 * j], w[2 * j + 1], 1, 1);
        // Each mote has three entries in extra, starting at these offsets. The order decides which
        // wander angles and signs a mote gets.
        static constexpr int kCentre[4] = {6, 0, 9, 3};
        static constexpr float kSx[4] = {1, -1, 1, -1}, kSz[4] = {1, -1, -1, 1};
        for (int m = 0; m < 4; ++m) {
            float* p = &s.extra[kCentre[m]];
            // Negative y is above the ground, so a mote still below it rises straight and starts
            // to sway only once it has come out.
            if (p[1] < 0) {
                p[0] += 0.01f * kSx[m] * SinOf(w[4 * m]);
                p[2] += 0.01f * kSz[m] * SinOf(w[4 * m + 2]);
                // A mote that has risen 8 scaled units goes back to a random depth of 0 to 29
                // units, which keeps the four from surfacing together. Across it lands within 22
                // units, or 12 for mote 0 when pointFlag[12] is set, and within 5 in depth, before
                // the bank is turned by e.
                if (p[1] < -8 * c) {
                    const float x =
                        static_cast<float>(m == 0 && s.pointFlag[12] ? Roll(25) - 12 : Roll(45) - 22) * c;
                    const float y = static_cast<float>(Roll(30)) * c;
                    const float z = static_cast<float>(Roll(11) - 5) * c;
                    p[0] = x * GetCos(e) - z * GetSin(e);
                    p[1] = y;
                    p[2] = x * GetSin(e) + z * GetCos(e);
                }
            }
            p[1] -= s.height;
        }
    });
    return true;
}

void CEffectPrim::RenderRisingMotes(const CMatrix& view) {
    static constexpr int kTilted[4] = {45, 135, 225, 315};
    static constexpr int kCentre[4] = {6, 0, 9, 3};
    int index = 0;
    ForActiveSlots([&](const RingSlot& s, int) {
        vector3d corners[4];
        FacingCorners(corners, s.radius, kTilted);
        // The three colour parts are stored on a scale of about a hundred: 50 becomes about 128.
        // The third is pointFlag[12], which the step also reads as its switch for mote 0, so
        // changing one changes the other.
        const auto tint = [&](int i) { return static_cast<uint8_t>(PrimInt(s.pointFlag[10 + i] * 2.57f)); };
        for (int m : kCentre) {
            const vector3d at{s.extra[m], s.extra[m + 1], s.extra[m + 2]};
            const float y0 = corners[0].y + at.y;
            if (y0 > 0)
                continue;
            // Alpha is 50 in the middle of the climb. Near the ground it fades in, with 20 at y
            // -0.2, and above 4 units it loses 15 a unit, with 20 at y -6. It would go negative
            // higher up, hence the clamp when the quad is added.
            float a = 50;
            if (y0 < -4)
                a = 50 + 15 * (y0 + 4);
            if (y0 > -0.5f)
                a = -100 * y0;
            vector3d q[4];
            for (int k = 0; k < 4; ++k)
                q[k] = corners[k] + at;
            AddFacingQuad(&index, PrimInt(a) < 0 ? 0 : PrimInt(a), q, false, view, 0, 0, false, tint(0),
                          tint(1), tint(2));
        }
    });
}

bool CEffectPrim::StepHomingStreaks() {
    FollowMaster();
    StepStartedSlots([&](RingSlot& s, int c) {
        if (c < 20)
            RaiseAlpha(s, 5, 255);
        const float d =
            std::sqrt(s.extra[0] * s.extra[0] + s.extra[1] * s.extra[1] + s.extra[2] * s.extra[2]);
        // The state runs 0 for the straight flight in, 1 for the spin and 2 for the circling, and
        // does not go back. State 0 leaves the angles alone, so the heading given at launch must
        // already lead to within 12 units of the primitive.
        uint8_t& state = s.pointFlag[0];
        if (state == 0 && d < 12) {
            state = 1;
            s.pointFlag[1] = 0;
        }
        const auto wrap = [](int16_t& a) { a = static_cast<int16_t>(WrapDegrees(a)); };
        if (state == 1) {
            s.tilt = static_cast<int16_t>(s.tilt + 9);
            wrap(s.tilt);
            wrap(s.startAngle);
            // After ten steps, or 90 degrees of tilt, the spin is over. The next block is a
            // separate test, so the first circling turn is applied in this same step.
            if (++s.pointFlag[1] >= 10)
                state = 2;
            LowerAlpha(s, 2);
            s.radius *= 0.99f;
        }
        if (state == 2) {
            s.tilt = static_cast<int16_t>(s.tilt - 3);
            s.startAngle = static_cast<int16_t>(s.startAngle + 1);
            wrap(s.tilt);
            wrap(s.startAngle);
            if (c > 300) {
                LowerAlpha(s, 1);
                s.radius *= 0.99f;
            }
        }
        const int A = WrapDegrees(s.tilt), B = WrapDegrees(s.startAngle);
        const float v = s.pointHeight[1];
        // The streak moves against the direction its angles describe: with both at 0 it travels
        // toward negative x. Moving comes last so that it uses the angles just turned.
        s.extra[0] -= GetCos(B) * GetCos(A) * v;
        s.extra[1] -= GetSin(B) * GetCos(A) * v;
        s.extra[2] -= GetSin(A) * v;
    });
    return true;
}

void CEffectPrim::RenderHomingStreaks(const CMatrix& view) {
    static constexpr uint8_t kThin[4][3] = {{0, 250, 250}, {250, 250, 250}, {250, 100, 100}, {200, 200, 255}};
    static constexpr uint8_t kWide[4][3] = {{250, 0, 0}, {250, 250, 0}, {255, 166, 210}, {5, 5, 255}};
    int index = 0;
    for (const RingSlot& s : m_ring) {
        // The bound on the flag protects the two colour tables, which have four rows each.
        if (s.active != 1 || s.alpha <= 0 || s.pointFlag[2] > 3)
            continue;
        const int A = s.tilt, B = WrapDegrees(s.startAngle);
        const float S = s.radius;
        // Gives a point on a circle round the streak, in the plane that contains its heading. The
        // height offset pointHeight[0] is added only here, so it does not affect the distance test
        // of the step.
        const auto q = [&](int theta) {
            const int t = WrapDegrees(theta);
            return vector3d{s.extra[0] + GetCos(B) * S * GetCos(t),
                            s.extra[1] + GetSin(B) * S * GetCos(t) + s.pointHeight[0],
                            s.extra[2] + S * GetSin(t)};
        };
        const int code = s.pointFlag[2];
        // Corners a few degrees either side of the heading and of its opposite make a long narrow
        // strip. With radius 10 the thin one is about 0.7 wide and the wide one about 2.8, both
        // about 20 long.
        for (auto [spread, rgb] : {std::pair{2, kThin[code]}, std::pair{8, kWide[code]}}) {
            const vector3d p[4] = {q(A - spread), q(A + spread), q(A - 180 - spread), q(A + 180 + spread)};
            AddFacingQuad(&index, s.alpha, p, false, view, 0, 0, false, rgb[0], rgb[1], rgb[2]);
        }
    }
}
