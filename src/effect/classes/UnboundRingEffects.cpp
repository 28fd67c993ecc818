/*
 * Builds and animates effects made of many small quads: ribbon rings and tubes, spinning discs,
 * wind spheres, ice pieces, bursting sparks, a rainbow and drifting stars. Init fills a particle
 * list, Process moves each particle and rebuilds its corners or local matrix, Render picks
 * blending and draws, and ReleaseParts hands the list to ReleaseAll. In the ribbons one particle
 * is one point along the band and is joined to the point before it, so the lists must stay in the
 * order Init pushed them. Particle fields are reused freely: m_speed is often a height or half
 * width, and the numbered work slots mean something different in each class.
 */
#include "effect/classes/UnboundRingEffects.h"

#include "effect/classes/ClassCommon.h"
#include "effect/classes/UnboundCommon.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace fx;

namespace {
// Band slots shared by the tube, casting and volcano segments (height `m_speed`, size `m_size`,
// angle `m_angle`).
constexpr size_t kSweep = 1, kTilt = 2, kCentreX = 3, kCentreZ = 4, kVariant = 5;
} // namespace

// ---------------------------------------------------------------- CRedLineEffect

void CRedLineEffect::AddTubes(int variant) {
    for (int g = 0; g < 4; ++g) {
        // Ages start between 60 and 99 while Process holds the height at zero up to age 100, so
        // the four tubes of one call rise at different moments: a start of 60 waits 40 frames, a
        // start of 99 only one.
        const int start = 60 + Rand() % 40;
        const float size = 0.15f + 0.015f * static_cast<float>(Rand() % 11);
        const int d = Rand() % 360;
        // Start age, size and direction are drawn before this loop because all 22 points of a tube
        // must agree on them; drawn per point, the ring would tear apart.
        for (int i = 0; i <= 21; ++i) {
            // The loop counters passed here are read back later as m_index, the point along the
            // ring, and m_serial, the ring within the effect.
            CParticle* p = NewTexturedQuad(m_pos, 5, m_effectId, i, g, 3, "effect\\ring_red.tga");
            // A quad that could not be made is left out, so the list never holds a null pointer
            // and the later loops need no test.
            if (!p)
                continue;
            p->SetWorkInt(kSweep, 360);
            p->m_angle = static_cast<float>(90 * g);
            p->m_alpha = 150;
            p->m_speed = 120;
            p->SetWorkInt(kTilt, 90);
            p->m_age = start;
            p->m_size = size;
            // Moves the tube's axis 5 units away from the effect in a random direction. Process
            // adds this to both edges, since the ring itself is computed around the origin.
            p->SetWorkFloat(kCentreX, Cos(d) * 5);
            p->SetWorkFloat(kCentreZ, Sin(d) * 5);
            p->SetWorkInt(kVariant, variant);
            m_particles.push_back(p);
        }
    }
}

void CRedLineEffect::Init() {
    AddTubes(0);
    AddTubes(1);
    m_duration = 999;
}

void CRedLineEffect::Process() {
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        p->m_angle += 1;
        if (p->m_angle >= 360)
            p->m_angle -= 360;
        // From age 125 the tube fades and sinks together. Alpha falls from 150 to 0 in ten frames,
        // by which time the height has only dropped from 120 to 70, so the tube vanishes before it
        // is flat.
        if (p->m_age > 124) {
            p->m_alpha = std::max(0, p->m_alpha - 15);
            p->m_speed = std::max(0.0f, p->m_speed - 5);
        }
        // The drawn height is worked out apart from m_speed, which keeps the full value. It is
        // zero below age 100, then follows a quarter sine: age 105 gives sin 30, half of 120, and
        // age 115 gives sin 90, the full 120.
        float k = p->m_speed;
        if (p->m_age < 100)
            k = 0;
        else if (p->m_age <= 115)
            k = Sin((p->m_age - 100) * 6) * p->m_speed;
        // The second set of tubes is half as wide again, so it forms a shell around tubes of the
        // same drawn size.
        const float r = p->m_size * (p->WorkInt(kVariant) == 1 ? 1.5f : 1.0f);
        const int q = BandAngle(p->WorkInt(kSweep), p->m_index, p->m_angle);
        RibbonEdge edge = RingEdge(q, r, p->WorkInt(kTilt), k);
        const vector3d centre{p->WorkFloat(kCentreX), 0, p->WorkFloat(kCentreZ)};
        edge.inner = {edge.inner.x + centre.x, edge.inner.y, edge.inner.z + centre.z};
        edge.outer = {edge.outer.x + centre.x, edge.outer.y, edge.outer.z + centre.z};
        // One band object serves every tube, so points have to arrive tube by tube and in rising
        // index.
        m_band.Join(p, p->m_index, edge);
        ++p->m_age;
    }
}

void CRedLineEffect::Render() {
    for (CParticle* p : m_particles) {
        // The wider shell gets the paler red and its own destination blend, the narrow core the
        // deeper red. Both are set on every draw, so changing them on the particle elsewhere has
        // no effect.
        if (p->WorkInt(kVariant) == 1) {
            p->SetColor(255, 100, 100);
            p->m_destBlend = 2;
        } else {
            p->SetColor(255, 10, 10);
            p->m_destBlend = 6;
        }
    }
    DrawRibbon(m_particles);
}

void CRedLineEffect::ReleaseParts() { ReleaseAll(m_particles); }

// ---------------------------------------------------------------- CRotateBgEffect

void CRotateBgEffect::Init() {
    for (int group = 0; group < 2; ++group) {
        // One start angle per group, because the ten discs of a group turn as a single stack.
        const int angle = Rand() % 360;
        for (int i = 0; i < 10; ++i) {
            CParticle* p = NewTexturedQuad(m_pos, 5, m_effectId, i, group, 1, "effect\\storm2.tga");
            if (!p)
                continue;
            p->m_alpha = 0;
            p->m_size = 2;
            p->SetColor(50, 50, 255);
            p->m_angle = static_cast<float>(angle);
            p->SetWorkFloat(3, 40);
            p->m_speed = 30;
            p->SetWorkFloat(4, 5);
            m_discParticles.push_back(p);
        }
    }
    for (int g = 0; g < 4; ++g) {
        // The tilt, 80 to 100, is shared by the 21 points of a band. The four bands start a
        // quarter turn apart and shrink with g: m_speed runs 28, 23, 18, 13 and m_size 7, 6, 5, 4.
        const int tilt = 80 + Rand() % 21;
        for (int j = 0; j <= 20; ++j) {
            CParticle* p = NewTexturedQuad(m_pos, 5, m_effectId, j, g, 2, "effect\\cloud11.tga");
            if (!p)
                continue;
            p->SetWorkInt(spiral_slot::kSweep, 30);
            p->m_angle = static_cast<float>(90 * g);
            p->m_alpha = 0;
            p->SetWorkInt(spiral_slot::kTilt, tilt);
            p->m_speed = static_cast<float>(28 - 5 * g);
            p->m_size = static_cast<float>(7 - g);
            m_bandParticles.push_back(p);
        }
    }
}

void CRotateBgEffect::Process() {
    for (CParticle* p : m_discParticles) {
        p->m_pos = m_pos;
        // Alpha climbs by one per frame up to frame 40, holds until frame 60, then falls by one to
        // zero, so the discs stay faint, at roughly 40 at their strongest.
        if (m_frame <= 40)
            p->m_alpha += 1;
        else if (m_frame > 60)
            p->m_alpha = std::max(0, p->m_alpha - 1);
        // Discs of a group change alpha in step, so a stack is either skipped whole or walked
        // whole. That matters because each disc builds on the values left by the one before.
        if (p->m_alpha != 0) {
            const int i = p->m_index;
            // Disc 0 resets the running height, radius and angle for its group and is the only one
            // whose own angle advances, by 3 to 5 degrees a frame. It must therefore come first in
            // the list for each group.
            if (i == 0) {
                m_discHeight = -30;
                m_discRadius = 40;
                p->m_angle = static_cast<float>((static_cast<int>(p->m_angle) + 3 + Rand() % 3) % 360);
                m_discAngle = static_cast<int>(p->m_angle);
            } else {
                m_discHeight += 5;
                // With m_size 2 the step shrinks along the stack: disc 1 takes 4.0 off 40, leaving
                // 36, disc 2 takes 3.6, leaving 32.4, and disc 9 ends at 18.4. The stack narrows
                // quickly at first and then levels out.
                m_discRadius -= (2.2f - 0.2f * static_cast<float>(i)) * p->m_size;
            }
            CMatrix m = ScaleMatrix(m_discRadius / 2, m_discRadius / 2, 1);
            CMatrix turn;
            turn.MakeZRotation(Rad(static_cast<float>((m_discAngle + 45 * i) % 360)));
            // The product is written back into m, so the left operand is passed as a copy. The
            // order counts: scale, spin in the quad's own plane, lay it over by a quarter turn,
            // and only then shift it along y.
            m.Multiply(CMatrix(m), turn);
            m.RotateX(kQuarterTurn);
            m.Translate({0, m_discHeight, 0});
            p->m_matLocal = m;
        }
        ++p->m_age;
    }
    for (CParticle* p : m_bandParticles) {
        p->m_pos = m_pos;
        // A point whose Step returns false gets no new geometry, and its age is not advanced here
        // either.
        if (!m_shared.Step(p))
            continue;
        m_band.Build(p, 21, 1, 0);
        ++p->m_age;
    }
}

void CRotateBgEffect::Render() {
    DrawFullQuads(m_discParticles);
    for (CParticle* p : m_bandParticles)
        DrawRibbonPoint(p);
}

void CRotateBgEffect::ReleaseParts() {
    ReleaseAll(m_discParticles);
    ReleaseAll(m_bandParticles);
}

// ---------------------------------------------------------------- CSaintCastingEffect

namespace {
struct CastingRow {
    int32_t id;
    const char* first;
    const char* second;
    int16_t colour[3];
};
constexpr CastingRow kCastingRows[] = {
    {12, "effect\\ring_yellow.tga", "effect\\ring_yellow.tga", {255, 255, 170}},
    {58, "effect\\ring_white.tga", "effect\\ring_white.tga", {255, 255, 255}},
    {342, "effect\\ring_red.tga", "effect\\ring_red.tga", {255, 89, 182}},
    {564, "effect\\ring_red.tga", "effect\\ring_red.tga", {255, 89, 182}},
    {367, "effect\\ring_white.tga", "effect\\ring_yellow.tga", {255, 255, 255}},
    {441, "effect\\ring_blue.tga", "effect\\ring_blue.tga", {100, 100, 255}},
    {454, "effect\\ring_black.tga", "effect\\ring_black.tga", {50, 50, 50}},
    {826, "effect\\ring_black.tga", "effect\\ring_black.tga", {50, 50, 50}},
    {911, "effect\\ring_white.tga", "effect\\ring_white.tga", {100, 255, 100}},
};
} // namespace

void CSaintCastingEffect::AddRing(const char* texture, int alpha) {
    // Used without a test, so this may only be called for an id that has a row; Init looks the row
    // up first.
    const CastingRow* row = RowOfId(kCastingRows, m_effectId);
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i <= 20; ++i) {
            CParticle* p = NewTexturedQuad(m_pos, 5, m_effectId, i, g, 1, texture);
            if (!p)
                continue;
            p->SetWorkInt(kSweep, 360);
            p->m_size = 4.1f;
            p->SetWorkInt(kTilt, 80);
            p->m_angle = static_cast<float>(((g + 2) * 90) % 360);
            // For id 342 the rings start visible and graded: with alpha 45 they get 180, 135, 90
            // and 45, so they fade out one after another. For other ids the alpha argument plays
            // no part; the rings start invisible and negative ages hold them back by 0, 5, 10 and
            // 15 frames.
            if (m_effectId == 342) {
                p->m_alpha = alpha + 135 - 45 * g;
                p->m_age = 0;
            } else {
                p->m_alpha = 0;
                p->m_age = -5 * g;
            }
            p->m_speed = static_cast<float>((m_effectId == 367 ? 15 : 20) - g);
            p->SetColor(row->colour[0], row->colour[1], row->colour[2]);
            m_particles.push_back(p);
        }
}

void CSaintCastingEffect::Init() {
    // Only these ids play the casting sound. Ids 367 and 826 have a row in the table and draw
    // their rings silently.
    switch (m_effectId) {
    case 12:
    case 58:
    case 342:
    case 441:
    case 454:
    case 564:
    case 911:
        PlayWaveAt("effect\\EF_BeginSpell.wav", m_pos);
        break;
    default:
        break;
    }
    // An id without a row gets no particles, yet the duration below is still set.
    if (const CastingRow* row = RowOfId(kCastingRows, m_effectId)) {
        AddRing(row->first, 45);
        AddRing(row->second, 25);
    }
    m_duration = m_effectId == 12 || m_effectId == 58 ? 56 : m_effectId == 342 ? 1000 : 60;
}

void CSaintCastingEffect::Process() {
    const bool soft = m_effectId == 367;
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        // Rings with a negative age just count up, which staggers them without a separate timer.
        if (p->m_age > 0) {
            p->m_size += 0.07f;
            int tilt = p->WorkInt(kTilt) - 1;
            // Once the ring has tilted down to 10 it is blanked. With a size of 4 or more, that
            // sends it into the restart test below within the same step.
            if (tilt < 10) {
                tilt = 10;
                p->m_alpha = 0;
            }
            // Below size 4 a ring brightens, beyond it fades. The initial 4.1 is already past the
            // limit, so a ring that starts at alpha 0 drops into the restart on its first live
            // frame and begins its growth from 3.37.
            if (p->m_size < 4) {
                p->m_alpha += soft ? 5 : 10;
            } else {
                p->m_alpha -= 3;
                if (p->m_alpha <= 0) {
                    p->m_alpha = 0;
                    // Restarts stop 30 frames before the end so that no new pulse begins too late
                    // to fade. Ring 0 of id 342 shows the cycle: alpha 180 lasts 60 frames at 3
                    // each, and at age 60, well under 970, it starts over at size 3.37.
                    if (p->m_age < m_duration - 30) {
                        tilt = soft ? 64 : 74;
                        p->m_size = 3.37f;
                    }
                }
            }
            p->SetWorkInt(kTilt, tilt);
            const int g = p->m_serial, i = p->m_index;
            // Rings 0 and 1 run through their wave at one degree per frame, rings 2 and 3 at two,
            // each starting 90 degrees on from the last, so the four never ripple alike.
            const int phase = (g * 90 + (g < 2 ? 1 : 2) * p->m_age) % 360;
            // The height swings by up to 30 percent around m_speed: a base of 20 stays between 14
            // and 26. Sin(9 * i) is zero at points 0 and 20, so both ends of the ring keep the
            // plain height and meet without a step.
            const float k = Sin(9 * i) * p->m_speed * 0.3f * Sin(phase) + p->m_speed;
            m_band.Join(p, i, RingEdge(BandAngle(p->WorkInt(kSweep), i, p->m_angle), p->m_size, tilt, k));
        }
        ++p->m_age;
    }
}

void CSaintCastingEffect::Render() {
    const int blend = m_effectId == 454 || m_effectId == 826 ? 6 : 2;
    for (CParticle* p : m_particles)
        p->m_destBlend = blend;
    DrawRibbon(m_particles);
}

void CSaintCastingEffect::ReleaseParts() { ReleaseAll(m_particles); }

// ---------------------------------------------------------------- CVolcanoEffect

namespace {
struct VolcanoRow {
    int32_t id;
    const char* texture;
    int gain, loss;
};
constexpr VolcanoRow kVolcanoRows[] = {
    {223, "effect\\ring_white.tga", 20, 8},  {225, "effect\\ring_red.tga", 20, 2},
    {236, "effect\\ring_blue.tga", 20, 2},   {237, "effect\\magic_green.tga", 20, 2},
    {238, "effect\\ring_white.tga", 20, 2},  {261, "effect\\ring_yellow.tga", 20, 2},
    {263, "effect\\ring_yellow.tga", 10, 2}, {773, "effect\\ring_purple.tga", 10, 2},
    {886, "effect\\ring_blue.tga", 20, 5},   {934, "effect\\ring_white.tga", 20, 5},
    {936, "effect\\ring_red.tga", 20, 5},    {937, "effect\\ring_yellow.tga", 20, 5},
    {938, "effect\\ring_brown.tga", 20, 5},
};
} // namespace

void CVolcanoEffect::Init() {
    // An id missing from the table makes no particles, and IsAlive then reports false straight
    // away because the list is empty.
    const VolcanoRow* row = RowOfId(kVolcanoRows, m_effectId);
    if (!row)
        return;
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i <= 21; ++i) {
            CParticle* p = NewTexturedQuad(m_pos, 5, m_effectId, i, g, 1, row->texture);
            if (!p)
                continue;
            // Must not be 0: IsAlive looks for an alpha of at least 1, so a zero start would end
            // the effect before Process could brighten it.
            p->m_alpha = 1;
            p->m_angle = static_cast<float>(90 * g);
            p->SetWorkInt(kSweep, 360);
            p->m_speed = m_effectId == 223 ? 15.0f : 25.0f;
            p->SetWorkInt(kTilt, m_effectId == 223 ? 70 : 80);
            p->m_size = static_cast<float>(g + 1);
            if (m_effectId == 886)
                p->SetColor(0, 0, 255);
            m_particles.push_back(p);
        }
}

void CVolcanoEffect::Process() {
    const VolcanoRow* row = RowOfId(kVolcanoRows, m_effectId);
    if (!row)
        return;
    const bool slow = m_effectId == 261;
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        p->m_size += slow ? 0.1f : 0.3f;
        int tilt = p->WorkInt(kTilt);
        const int floor = slow ? 30 : 40;
        // Lowers the tilt by one degree per frame and stops at the floor. From 80 it takes 40
        // frames to reach 40, or 50 frames to reach 30 for id 261.
        tilt = tilt >= floor + 1 ? tilt - 1 : floor;
        p->SetWorkInt(kTilt, tilt);
        p->m_angle = static_cast<float>(static_cast<int>(p->m_angle) + (slow ? 3 : 5));
        // Gains while the age is at most 10, then loses until zero. The table's loss therefore
        // sets how long the effect lives: from an alpha of 200, a loss of 2 takes 100 frames and a
        // loss of 8 takes 25.
        p->m_alpha = p->m_age <= 10 ? p->m_alpha + row->gain : std::max(0, p->m_alpha - row->loss);
        const int i = p->m_index;
        // Shapes the rim as an arch instead of a level edge: height 0 at points 0 and 20, and the
        // full m_speed at point 10, where the sine is that of 90 degrees.
        const float k = Sin(9 * i) * p->m_speed;
        m_band.Join(p, i, RingEdge(BandAngle(p->WorkInt(kSweep), i, p->m_angle), p->m_size, tilt, k));
        ++p->m_age;
    }
}

void CVolcanoEffect::Render() {
    for (CParticle* p : m_particles)
        p->m_destBlend = 6;
    DrawRibbon(m_particles);
}

void CVolcanoEffect::ReleaseParts() { ReleaseAll(m_particles); }

// The fade decides the lifetime, not a duration. One particle with any alpha left keeps the whole
// effect going.
bool CVolcanoEffect::IsAlive() {
    return std::any_of(m_particles.begin(), m_particles.end(),
                       [](const CParticle* p) { return p->m_alpha >= 1; });
}

// ---------------------------------------------------------------- sphere winds

namespace {

// Values that the segments of one ring must share; drawing them per segment would scatter the
// ring.
struct SphereRing {
    int angle, sweep, spin;
};

/// The 20 rings of a sphere: five tilt groups of four, each ring's values drawn for all its
/// segments by `make` (which takes the particle and the ring's random values).
template <class Make> void BuildSphere(const vector3d& at, int32_t effectId, Make make) {
    // The tilts come out evenly spaced: base gives 0, 9, 18, 27, 36 and band adds 0, 45, 90, 135,
    // so the 20 rings cover 0 to 171 in steps of 9 degrees. Further turning would only repeat the
    // same circles from the other side.
    for (int base = 0; base <= 36; base += 9)
        for (int band = 0; band < 4; ++band) {
            SphereRing ring;
            ring.angle = Rand() % 360;
            ring.sweep = 180 + Rand() % 91;
            ring.spin = 3 + Rand() % 4;
            // Drawn once per ring, before its segments, so widths and start delays agree along the
            // band. What it returns is handed unchanged to each Apply.
            const auto extra = make.Draw();
            for (int i = 0; i <= 20; ++i) {
                CParticle* p = NewQuad(at, 5, effectId, i, band, 1);
                if (!p)
                    continue;
                p->SetWorkInt(sphere_slot::kTilt, base + 45 * band);
                p->m_angle = static_cast<float>(ring.angle);
                p->SetWorkInt(sphere_slot::kSweep, ring.sweep);
                p->SetWorkInt(sphere_slot::kSpin, ring.spin);
                make.Apply(p, extra);
            }
        }
}

/// The corners of a sphere ring segment: a point on a circle tilted about z, widened across it.
void BuildSphereSegment(CRibbonBand& band, CParticle* p) {
    const int i = p->m_index;
    const int q = BandAngle(p->WorkInt(sphere_slot::kSweep), i, p->m_angle);
    const int t = p->WorkInt(sphere_slot::kTilt);
    const float R = p->m_size, w = p->m_speed, h = p->WorkFloat(sphere_slot::kHeight);
    // The circle lies in the plane spanned by the z axis and the direction (Cos t, Sin t). With t
    // = 0 it is level at height h; with t = 90 it stands upright in the y and z axes.
    const vector3d P{R * Cos(t) * Cos(q), R * Sin(t) * Cos(q) + h, R * Sin(q)};
    // Perpendicular to the circle's plane and of length w, so the band is 2 * w wide in all and
    // its surface follows the sphere. For t = 0 this is (0, -w, 0).
    const vector3d across{w * Sin(t), -w * Cos(t), 0};
    RibbonEdge edge;
    edge.outer = {P.x + across.x, P.y + across.y, P.z + across.z};
    edge.inner = {P.x - across.x, P.y - across.y, P.z - across.z};
    band.Join(p, i, edge);
}

// One subtraction is enough to stay below 360, since the spin is between 3 and 6 degrees and the
// angle starts under 360.
void SpinRing(CParticle* p) {
    p->m_angle += static_cast<float>(p->WorkInt(sphere_slot::kSpin));
    if (p->m_angle >= 360)
        p->m_angle -= 360;
}
} // namespace

void CSphereWindEffect::Init() {
    struct Make {
        CSphereWindEffect* e;
        // Half the band width, 4 to 6, so a finished band is 8 to 12 units across.
        float Draw() { return 4 + 0.2f * static_cast<float>(Rand() % 11); }
        void Apply(CParticle* p, float width) {
            p->m_speed = width;
            p->m_size = 14;
            // Equal to the radius with the sign turned, which places the circles' centre lines
            // between y = -28 and y = 0 relative to the effect.
            p->SetWorkFloat(sphere_slot::kHeight, -14);
            p->m_alpha = 100;
            if (e->m_effectId == 346) {
                p->SetTexture("effect\\blue_ivy.bmp");
                p->SetColor(100, 100, 255);
            } else if (e->m_effectId == 394) {
                p->SetTexture("effect\\fire_ivy.bmp");
                p->SetColor(255, 100, 100);
            }
            e->m_particles.push_back(p);
        }
    };
    BuildSphere(m_pos, m_effectId, Make{this});
}

void CSphereWindEffect::Process() {
    CMatrix turn;
    // Turns the sphere by the opposite of the camera's rotation, read again on each call so that
    // it follows a moving camera.
    turn.MakeYRotation(Rad(-EffectCameraRotation()));
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        SpinRing(p);
        p->m_matLocal = turn;
        BuildSphereSegment(m_band, p);
        ++p->m_age;
    }
}

void CSphereWindEffect::Render() { DrawRibbon(m_particles); }

void CSphereWindEffect::ReleaseParts() { ReleaseAll(m_particles); }

void CSphereWind2Effect::Init() {
    struct Make {
        CSphereWind2Effect* e;
        std::pair<float, int> Draw() {
            const float width = 2 + 0.2f * static_cast<float>(Rand() % 11);
            // A start age of 0 to -19, one per ring, lets the rings appear over about 20 frames
            // instead of all at once.
            return {width, -(Rand() % 20)};
        }
        void Apply(CParticle* p, std::pair<float, int> ring) {
            p->m_speed = ring.first;
            p->m_size = 5;
            p->SetWorkFloat(sphere_slot::kHeight, -10);
            p->m_alpha = 0;
            p->m_age = ring.second;
            p->SetTexture("effect\\fire_ivy.bmp");
            p->SetColor(255, 89, 182);
            e->m_particles.push_back(p);
        }
    };
    BuildSphere(m_pos, m_effectId, Make{this});
    PlayWaveAt("effect\\EF_Blessing.wav", m_pos);
    m_duration = 200;
}

void CSphereWind2Effect::Process() {
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        if (p->m_age > 0) {
            // Alpha reaches 50 at age 25, holds to age 70, and is back at zero at age 95.
            if (p->m_age <= 25)
                p->m_alpha += 2;
            else if (p->m_age > 70)
                p->m_alpha = std::max(0, p->m_alpha - 2);
            // Compound growth of one percent a frame: the radius of 5 is close to 12.9 by the time
            // the ring has faded out.
            p->m_size *= 1.01f;
            p->SetWorkInt(sphere_slot::kTilt, (p->WorkInt(sphere_slot::kTilt) + 1) % 360);
            SpinRing(p);
            BuildSphereSegment(m_band, p);
        }
        ++p->m_age;
    }
}

void CSphereWind2Effect::Render() {
    for (CParticle* p : m_particles)
        if (p->m_age > 0 && p->m_index > 0)
            p->Draw(RibbonDrawInfo(p->m_index));
}

void CSphereWind2Effect::ReleaseParts() { ReleaseAll(m_particles); }

// ---------------------------------------------------------------- CStormGustEffect

void CStormGustEffect::Init() {
    // With reduced effects nothing is created, and the other methods simply run over an empty
    // list.
    if (ReducedEffects())
        return;
    for (int i = 0; i < 2; ++i) {
        CParticle* p = NewQuad(m_pos, 1, m_effectId, i, 0, 1);
        if (!p)
            continue;
        p->SetTexture("effect\\ice.tga");
        p->m_alpha = 250;
        const int b = Rand() % 360;
        const auto d = static_cast<float>(3 + Rand() % 25);
        p->m_offset = {Sin(b) * d, 20, -Cos(b) * d};
        p->m_speed = 1.5f;
        p->m_size = static_cast<float>(400 + Rand() % 100) / 100.0f;
        CMatrix r;
        // 1.745329 radians is 100 degrees. The tilt followed by a random turn about y gives each
        // piece its own travel direction, kept in m_matWork for Process.
        r.MakeXRotation(1.745329f);
        r.RotateY(Rad(static_cast<float>(Rand() % 360)));
        p->m_matWork = r;
        m_particles.push_back(p);
    }
}

void CStormGustEffect::Process() {
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        // Tested before the move, so at age 3 the piece already stands still, and it stays where
        // it stopped.
        if (p->m_age == 3)
            p->m_speed = 0;
        const CMatrix& r = p->m_matWork;
        // The matrix's third row is the rotated z axis, of length one, so each step covers exactly
        // m_speed units. The translation terms are zero, as the matrix is built from rotations
        // alone.
        p->m_offset = {p->m_offset.x + r.m20 * p->m_speed + r.t0, p->m_offset.y + r.m21 * p->m_speed + r.t1,
                       p->m_offset.z + r.m22 * p->m_speed + r.t2};
        CMatrix m = ScaleMatrix(p->m_size, p->m_size, 1);
        m.Translate(p->m_offset);
        p->m_matLocal = m;
        p->m_alpha = std::clamp(p->m_alpha, 0, 254);
        ++p->m_age;
    }
}

void CStormGustEffect::Render() { DrawFullQuads(m_particles); }

void CStormGustEffect::ReleaseParts() { ReleaseAll(m_particles); }

// ---------------------------------------------------------------- CPokJukEffect

namespace {
constexpr size_t kElevation = 1, kAzimuth = 2;
constexpr int16_t kSparkColours[5][3] = {
    {70, 70, 255}, {255, 70, 70}, {70, 255, 70}, {255, 255, 90}, {255, 70, 255}};
float NewSparkSpeed() { return 0.4f + 0.004f * static_cast<float>(Rand() % 100); }
} // namespace

void CPokJukEffect::Init() {
    for (int group = 0; group < 4; ++group)
        for (int index = 0; index < 160; ++index) {
            CParticle* p = NewQuad(m_pos, 5, m_effectId, index, group, 1);
            if (!p)
                continue;
            // Flattens group and index into the slot used by the per-spark arrays; Process and
            // Render must use the same formula with the same 160.
            const int n = group * 160 + index;
            // Sparks wait 300 to 349 frames before they move, which spreads the bursts over some
            // 50 frames.
            p->m_age = -(300 + Rand() % 50);
            p->m_angle = static_cast<float>(Rand() % 360);
            p->m_alpha = 0;
            p->m_speed = 2.0f;
            // Here m_size is the flight speed, from 0.4 to just under 0.8, and not a size; the
            // drawn size is fixed in Render.
            p->m_size = NewSparkSpeed();
            p->SetWorkInt(kElevation, Rand() % 360);
            p->SetWorkInt(kAzimuth, Rand() % 360);
            const int16_t* c = kSparkColours[Rand() % 5];
            p->SetColor(c[0], c[1], c[2]);
            m_phase[n] = 0;
            m_textureKind[n] = 0;
            m_flickerDelay[n] = 20 * (Rand() % 4);
            for (vector3d& point : m_trail[n])
                point = {-15, 0, 0};
            m_particles.push_back(p);
        }
}

void CPokJukEffect::Process() {
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        const int n = std::clamp(p->m_serial * 160 + p->m_index, 0, kSparks - 1);
        const int age = p->m_age;
        if (age >= 1) {
            vector3d* trail = m_trail[n];
            // Every third frame the positions shift down one place, oldest first so that none is
            // overwritten before it is copied. Render draws trail[1] as the echo, which therefore
            // lags the spark by up to three frames.
            if (age % 3 == 0) {
                trail[3] = trail[2];
                trail[2] = trail[1];
                trail[1] = trail[0];
            }
            // The delay is 0, 20, 40 or 60, so each window opens on a multiple of 20. With a delay
            // of 20 it covers ages 180 to 200: kind 1 at 195 and 199, kind 2 at 197, and the
            // ordinary texture otherwise.
            const int window = m_flickerDelay[n] + 160;
            int kind = 0;
            if (age >= window && age <= window + 20) {
                const int slice = age % 20;
                kind = slice == 15 || slice == 19 ? 1 : slice == 17 ? 2 : 0;
            }
            m_textureKind[n] = kind;
            p->m_angle = static_cast<float>((static_cast<int>(p->m_angle) + 5) % 360);
            // Phase 0 is the climb: 0.25 along negative y per frame, 38.75 in all by age 155.
            // Alpha is zero meanwhile, so the sparks stay hidden until the switch to phase 1 sets
            // it to 250.
            if (m_phase[n] == 0) {
                trail[0].y -= 0.25f;
                if (age > 154) {
                    m_phase[n] = 1;
                    p->m_alpha = 250;
                }
            } else {
                const int elevation = p->WorkInt(kElevation), azimuth = p->WorkInt(kAzimuth);
                const float speed = p->m_size;
                trail[0].y += Sin(elevation) * speed + 0.02f;
                trail[0].x += Cos(azimuth) * Cos(elevation) * speed;
                trail[0].z += Sin(azimuth) * Cos(elevation) * speed;
                // Losing 2 percent per frame limits the flight to about 50 times the starting
                // speed, so 0.4 carries a spark roughly 20 units from the burst. The constant 0.02
                // on y goes on after that.
                p->m_size = speed * 0.98f;
                // The random loss of 1 or 2 makes sparks go out at different times, between 125
                // and 250 frames after the burst.
                p->m_alpha = std::max(0, p->m_alpha - (Rand() % 2 == 1 ? 1 : 2));
            }
            // Sends the spark back to the start point for another round. The age becomes 1 after
            // the increment below, so the long initial wait is not repeated. Speed and azimuth are
            // drawn anew, while the elevation is kept.
            if (age >= 2001) {
                p->m_age = 0;
                p->SetWorkInt(kAzimuth, Rand() % 360);
                p->m_size = NewSparkSpeed();
                trail[0] = {-15, 0, 0};
                m_phase[n] = 0;
            }
        }
        ++p->m_age;
    }
}

void CPokJukEffect::Render() {
    // Indexed by the texture kind from Process, so the order of the names matters: kind 1 selects
    // pok3 and kind 2 pok2.
    static const char* const kTextures[] = {"effect\\pok1.tga", "effect\\pok3.tga", "effect\\pok2.tga"};
    CMatrix turn;
    // Built once per draw from the camera's latitude and rotation and applied to each corner, so
    // all the sparks share one orientation.
    turn.MakeXRotation(DegToRad((450 - static_cast<int>(EffectCameraLatitude())) % 360));
    turn.RotateY(DegToRad(360 - static_cast<int>(EffectCameraRotation())));
    for (CParticle* p : m_particles) {
        if (p->m_alpha <= 0)
            continue;
        const int n = std::clamp(p->m_serial * 160 + p->m_index, 0, kSparks - 1);
        const int kind = m_textureKind[n];
        p->SetTexture(kTextures[kind]);
        const int alpha = p->m_alpha;
        const int spin = static_cast<int>(p->m_angle);
        // Draws the spark, then its echo from trail[1] at three quarters of the size and half the
        // alpha.
        for (int k = 0; k < 2; ++k) {
            const float half = k == 0 ? 2.0f : 1.5f;
            const vector3d& at = m_trail[n][k];
            auto corner = [&](int a) {
                const vector3d c = turn.Transform({Cos(a % 360) * half, 0, Sin(a % 360) * half});
                return vector3d{c.x + at.x, c.y + at.y, c.z + at.z};
            };
            // The four points go round the square, while corners 2 and 3 are numbered across it,
            // hence the order 0, 1, 3, 2. Filling them in plain order would cross two sides.
            SetCorner(p->m_corner[0], corner(spin));
            SetCorner(p->m_corner[1], corner(spin + 90));
            SetCorner(p->m_corner[3], corner(spin + 180));
            SetCorner(p->m_corner[2], corner(spin + 270));
            // An alpha of 250 gives 250 for the spark and 125 for the echo; a flicker texture
            // halves each again, to 125 and 62.
            p->m_alpha = alpha / (k + 1) / (kind != 0 ? 2 : 1);
            p->m_srcBlend = 5;
            p->m_destBlend = 2;
            p->DrawCopy(CParticleDrawInfo{});
        }
        // Puts the real alpha back, because Process goes on fading from this value and would
        // otherwise fade from the echo's reduced one.
        p->m_alpha = alpha;
    }
}

void CPokJukEffect::ReleaseParts() { ReleaseAll(m_particles); }

// ---------------------------------------------------------------- CRainbowEffect

namespace {
constexpr size_t kAzimuthSlot = 1, kRadius = 2, kArcSweep = 3;
constexpr int16_t kBands[7][3] = {{255, 0, 0}, {255, 126, 0},  {255, 255, 0}, {0, 255, 0},
                                  {0, 0, 255}, {115, 50, 200}, {255, 0, 255}};
} // namespace

void CRainbowEffect::Init() {
    // Taken once, so the plane of the arc is fixed by where the camera looked when the effect
    // began. Process adds a further turn for the current camera.
    const int azimuth = (360 - static_cast<int>(EffectCameraRotation())) % 360;
    for (int b = 0; b < 7; ++b)
        for (int i = 0; i <= 20; ++i) {
            CParticle* p = NewQuad(m_pos, 5, m_effectId, i, b, 1);
            if (!p)
                continue;
            p->SetTexture("effect\\alpha_center.tga");
            p->m_alpha = 0;
            p->SetWorkFloat(kRadius, 50);
            p->SetWorkInt(kArcSweep, 180);
            p->m_angle = 0;
            p->SetWorkInt(kAzimuthSlot, azimuth);
            p->SetColor(kBands[b][0], kBands[b][1], kBands[b][2]);
            m_particles.push_back(p);
        }
    m_duration = 300;
}

void CRainbowEffect::Process() {
    CMatrix turn;
    turn.MakeYRotation(Rad(-EffectCameraRotation()));
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        // One step of alpha per frame in each direction gives a slow swell up to age 180 and an
        // equally slow fade after it.
        if (p->m_age <= 180)
            p->m_alpha += 1;
        else if (p->m_age <= 360)
            p->m_alpha -= 1;
        p->m_alpha = std::clamp(p->m_alpha, 0, 250);
        p->m_angle += 1;
        p->m_matLocal = turn;
        const int i = p->m_index, b = p->m_serial;
        // The 21 points stand 9 degrees apart and span 180, and the growing m_angle slides this
        // half circle along by one degree per frame.
        const int q = (9 * i + static_cast<int>(p->m_angle)) % 360;
        const int az = p->WorkInt(kAzimuthSlot);
        const float radius = p->WorkFloat(kRadius);
        auto arc = [&](float s) {
            // Height is scaled by 2 and width is not, so at radius 50 the arc reaches 50 sideways
            // but 100 along y.
            return vector3d{Cos(az) * s * radius * Cos(q), 2 * s * radius * Sin(q),
                            Sin(az) * s * radius * Cos(q)};
        };
        // Each colour is 5 percent of the radius thick, and its inner edge is the next colour's
        // outer edge. Band 0 lies between 47.5 and 50, band 6 between 32.5 and 35, with no gaps.
        const vector3d inner = arc(1 - 0.05f * static_cast<float>(b + 1));
        const vector3d outer = arc(1 - 0.05f * static_cast<float>(b));
        // Point 0 has nothing behind it in its own band. Skipping it keeps a quad from stretching
        // back to the last point of the previous colour.
        if (i > 0) {
            SetCorner(p->m_corner[0], inner);
            SetCorner(p->m_corner[1], outer);
            SetCorner(p->m_corner[2], m_prevInner);
            SetCorner(p->m_corner[3], m_prevOuter);
        }
        // Kept for point 0 as well, since point 1 needs it. This works only while particles are
        // visited in rising index within each band.
        m_prevInner = inner;
        m_prevOuter = outer;
        ++p->m_age;
    }
}

void CRainbowEffect::Render() {
    for (CParticle* p : m_particles) {
        const int i = p->m_index;
        if (i <= 0)
            continue;
        CParticleDrawInfo info;
        // Each quad shows a slice one 21st of the texture high, so the image runs on along the arc
        // instead of repeating on every quad.
        info.vTop = static_cast<float>(i - 1) / 21.0f;
        info.vBottom = static_cast<float>(i) / 21.0f;
        p->Draw(info);
    }
}

void CRainbowEffect::ReleaseParts() { ReleaseAll(m_particles); }

// ---------------------------------------------------------------- CStarEffect

namespace {
constexpr size_t kWanderX = 1, kTargetX = 2, kWanderZ = 3, kTargetZ = 4, kStarFrame = 5, kLifetime = 6,
                 kBaseSize = 7, kPulseAngle = 8;

void SetStarTexture(CParticle* p, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "effect\\star%02d.bmp", frame);
    p->SetTexture(name);
}

/// One step of a wandering angle towards its target; a new target once it is passed.
void Wander(CParticle* p, size_t current, size_t target) {
    // Both angles are whole degrees from 0 to 359, and the clamps below keep them there.
    int c = p->WorkInt(current);
    const int t = p->WorkInt(target);
    if (c < t) {
        c = std::min(c + 1, 359);
        if (t < c)
            p->SetWorkInt(target, Rand() % c);
    } else {
        // Standing on the target also leads here. With both at 101, the angle steps down to 100
        // and a new target is picked from 260 to 359. Zero is handled apart because a remainder by
        // zero is undefined.
        c = std::max(c - 1, 0);
        if (t >= c)
            p->SetWorkInt(target, c == 0 ? 359 : 359 - Rand() % c);
    }
    p->SetWorkInt(current, c);
}
} // namespace

// Used both for new stars and for those that have faded out, so it has to reset whatever Process
// changes.
void CStarEffect::FreshStart(CParticle* p) {
    p->m_age = 0;
    p->m_alpha = 0;
    for (size_t slot : {kWanderX, kTargetX, kWanderZ, kTargetZ})
        p->SetWorkInt(slot, Rand() % 360);
    p->SetWorkInt(kStarFrame, 1);
    // Random lifetimes of 300 to 499 frames keep the stars from fading in step.
    p->SetWorkInt(kLifetime, 300 + Rand() % 200);
    p->SetWorkInt(kBaseSize, 20 + Rand() % 20);
    p->SetWorkInt(kPulseAngle, Rand() % 360);
    SetStarTexture(p, 1);
    auto spread = [] {
        // A distance of 25 to 224 with a random sign leaves a clear strip around the effect on
        // both axes.
        const auto v = static_cast<float>(25 + Rand() % 200);
        return Rand() % 2 == 0 ? -v : v;
    };
    const float x = spread();
    const auto y = static_cast<float>(80 + Rand() % 10);
    const float z = spread();
    p->m_offset = {x, y, z};
}

void CStarEffect::Init() {
    for (int group = 0; group < 65; ++group)
        for (int index = 0; index < 4; ++index) {
            CParticle* p = NewQuad(m_pos, 5, m_effectId, index, group, 1);
            if (!p)
                continue;
            FreshStart(p);
            m_particles.push_back(p);
        }
}

void CStarEffect::Process() {
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        // A new picture every 14 frames, from 1 to 6 and back to 1, so a full twinkle takes 84
        // frames.
        if (p->m_age % 14 == 0) {
            int frame = p->WorkInt(kStarFrame) + 1;
            if (frame > 6)
                frame = 1;
            p->SetWorkInt(kStarFrame, frame);
            SetStarTexture(p, frame);
        }
        // Eighty steps of 3 bring a new star to 240.
        if (p->m_age < 80)
            p->m_alpha += 3;
        if (p->m_age > p->WorkInt(kLifetime)) {
            // After its lifetime the star loses one alpha per frame and is reborn elsewhere only
            // once it is practically invisible, so the jump is not seen. The subtraction that
            // follows leaves the fresh alpha at 0.
            if (p->m_alpha <= 1)
                FreshStart(p);
            p->m_alpha = std::max(0, p->m_alpha - 1);
        }
        Wander(p, kWanderX, kTargetX);
        Wander(p, kWanderZ, kTargetZ);
        // The wandering angles act as a drift speed through their sine, at most 0.05 units per
        // frame on each axis. They change by one degree at a time, so the path bends smoothly.
        p->m_offset.x += 0.05f * Sin(p->WorkInt(kWanderX));
        p->m_offset.z += 0.05f * Sin(p->WorkInt(kWanderZ));
        // The height is the offset alone: the stars hang at a fixed height, not over the effect.
        p->m_pos = {m_pos.x + p->m_offset.x, p->m_offset.y, m_pos.z + p->m_offset.z};
        int pulse = p->WorkInt(kPulseAngle) + 1;
        if (pulse >= 360)
            pulse -= 360;
        p->SetWorkInt(kPulseAngle, pulse);
        const auto base = static_cast<float>(p->WorkInt(kBaseSize));
        // The size breathes by 5 percent around its base: a star of 20 runs between 19 and 21 over
        // 360 frames.
        p->m_matLocal = FacingMatrix(base + 0.05f * base * Sin(pulse));
        ++p->m_age;
    }
}

void CStarEffect::Render() { DrawFullQuads(m_particles); }

void CStarEffect::ReleaseParts() { ReleaseAll(m_particles); }
