/*
 * Builds a set of separate effects out of pooled quads and sprites. Particles are made in Init or
 * while Process runs; Process then moves and fades them, and the render pass submits them. State
 * per particle rides in numbered working slots, whose meaning is given by the constants ahead of
 * each class and differs between classes. General fields are reused too, so m_speed may hold the
 * height of a band. Bolts and ribbons depend on list order, since neighbouring particles are
 * joined through state kept in the effect.
 */
#include "effect/classes/UnboundEffects.h"

#include "actor/GameActor.h"
#include "effect/StrEffect.h"
#include "effect/classes/ClassCommon.h"
#include "effect/classes/UnboundCommon.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace fx;

namespace {

// Picture and animation files share one base name, which is converted from UTF-8 once for both.
void LoadSprite(CSpriteParticle* p, const char* utf8Base) {
    const std::string base = plat::codepage::K(utf8Base);
    p->SetSpr((base + ".spr").c_str());
    p->SetAct((base + ".act").c_str());
}

/// The fade of a quad whose step, fade frame and maximum ride in three working slots.
int32_t FadeBySlots(CParticle* p, size_t stepSlot, size_t frameSlot, size_t maxSlot, int32_t value,
                    int32_t frame, int32_t duration, bool whole = true) {
    // The rule object is rebuilt from the slots on every call. Only its step can change, so only
    // the step is written back; without that the fade would be forgotten after the tick in which
    // it began.
    FadeStep f{p->WorkFloat(stepSlot), p->WorkInt(frameSlot), p->WorkInt(maxSlot)};
    const int32_t next = f.Next(value, frame, duration, whole);
    p->SetWorkFloat(stepSlot, f.step);
    return next;
}

/// Draws a quad with one quarter of the texture's width and all its height: the column is the
/// particle's index mod 4.
void DrawQuarterColumn(CParticle& p) {
    CParticleDrawInfo info;
    info.vTop = 1;
    info.vBottom = 0;
    // Index 6 gives column 2 and so the range 0.5 to 0.75. Ten quads in a ring therefore run
    // through the columns two and a half times.
    info.uLeft = static_cast<float>(p.m_index % 4) * 0.25f;
    info.uRight = info.uLeft + 0.25f;
    p.Draw(info);
}
} // namespace

// ---------------------------------------------------------------- CFortuneKiss

namespace {
constexpr size_t kKissHeight = 3, kKissSway = 4;
}

// Makes a single quad that starts 5 to 9 units up, negative y being higher. The random phase keeps
// several of these effects from bobbing in step.
void CFortuneKiss::Init() {
    CParticle* p = NewQuad(m_pos, 5, m_effectId, 0, 0, 1);
    if (p) {
        p->SetTexture("effect\\kiss.bmp");
        p->m_alpha = 255;
        p->m_angle = 0;
        p->m_size = 1.0f;
        p->SetWorkFloat(kKissSway, 0);
        p->SetWorkFloat(kKissHeight, static_cast<float>(-(Rand() % 5) - 5));
        particles.push_back(p);
    }
    phase = Rand() % 359;
}

void CFortuneKiss::Process() {
    for (CParticle* p : particles) {
        p->m_pos = m_pos;
        if (++phase > 360)
            phase = 0;
        const float c = Cos(phase);
        // The cosine is added to the stored value rather than assigned, so the motion is its
        // running sum. Over a quarter turn of 90 ticks that sum is about 57, which moves the
        // height by nearly 3 units and the width by a little over 1.
        const float height = p->WorkFloat(kKissHeight) - c * 0.05f;
        const float sway = p->WorkFloat(kKissSway) + c * 0.02f;
        p->SetWorkFloat(kKissHeight, height);
        p->SetWorkFloat(kKissSway, sway);
        CMatrix m = ScaleMatrix(sway + 10, 20, 1);
        m.RotateX(kPi);
        m.Translate({0, height, 0});
        p->m_matLocal = m;
        ++p->m_age;
    }
}

void CFortuneKiss::Render() { DrawFullQuads(particles); }

void CFortuneKiss::ReleaseParts() { ReleaseAll(particles); }

// ---------------------------------------------------------------- CHitLineEffect

namespace {
// Slots 3 to 23 hold the 21 phases, and the bounce counts follow from slot 24, packed four to a
// slot. There is one more point than there are segments, because segment 19 also needs point 20.
constexpr size_t kHitAlpha = 0, kHitDirection = 1, kPhase = 3, kBounces = 24;
constexpr int kHistory = 21;

float HitPhase(const CParticle* p, int k) { return p->WorkFloat(kPhase + static_cast<size_t>(k)); }
// Point 6, for example, is byte 2 of slot 25.
uint8_t HitBounces(const CParticle* p, int k) {
    return p->WorkByte(kBounces + static_cast<size_t>(k) / 4, static_cast<size_t>(k) % 4);
}
void SetHitBounces(CParticle* p, int k, uint8_t v) {
    p->SetWorkByte(kBounces + static_cast<size_t>(k) / 4, static_cast<size_t>(k) % 4, v);
}

/// Where point `k` of a trail is: bounces of shrinking length along its direction.
vector3d HitPoint(const CParticle* p, int k) {
    // Adds up the bounces already finished and then the part of the current one. With L = 14 the
    // first bounce covers 28 units, the second 19.6, and each further one 0.7 of the last. At
    // phase 180 the current part equals a full bounce, so moving on to the next count causes no
    // jump.
    const int n = HitBounces(p, k);
    const float g = HitPhase(p, k), L = p->m_speed;
    float s = 0;
    for (int j = 0; j < n; ++j)
        s += 2 * L * std::pow(0.7f, static_cast<float>(j));
    const float shrink = std::pow(0.7f, static_cast<float>(n));
    if (g > 0)
        s += L * shrink * g / 90.0f;
    const int d = p->WorkInt(kHitDirection);
    return {Cos(d) * s, Sin(static_cast<int>(g)) * L * -1.5f * shrink, Sin(d) * s};
}
} // namespace

// Makes 16 trails of 20 segments. Wait, brightness and direction are drawn once per trail, so its
// segments move as one. Each quad carries a full copy of the history, which lets it be stepped and
// drawn without its neighbours.
void CHitLineEffect::Init() {
    for (int round = 0; round < 4; ++round)
        for (int t = 0; t < 4; ++t) {
            const int wait = Rand() % 26;
            const int brightness = Rand() % 51 + 125;
            const int direction = Rand() % 360;
            for (int i = 0; i < 20; ++i) {
                CParticle* p = NewQuad(m_pos, 5, m_effectId, i, t, 4);
                if (!p)
                    continue;
                p->SetTexture("effect\\white02.bmp");
                // A negative age acts as a start delay of up to 25 ticks, since Process and Render
                // both skip a quad until its age is above 0.
                p->m_age = -wait;
                p->m_size = 0.1f;
                p->SetWorkInt(kHitAlpha, brightness);
                p->SetWorkInt(kHitDirection, direction);
                p->m_speed = 14.0f;
                for (int k = 0; k < kHistory; ++k) {
                    p->SetWorkFloat(kPhase + static_cast<size_t>(k), 0);
                    SetHitBounces(p, k, 0);
                }
                particles.push_back(p);
            }
        }
}

void CHitLineEffect::Process() {
    for (CParticle* p : particles) {
        p->m_pos = m_pos;
        if (p->m_age > 0) {
            // After age 35 the trail loses 5 a tick, held at 0. Render skips quads that have
            // reached 0.
            if (p->m_age > 35) {
                const auto a = static_cast<int16_t>(p->WorkInt(kHitAlpha) - 5);
                p->SetWorkInt(kHitAlpha, std::max<int16_t>(a, 0));
            }
            float g = HitPhase(p, 0) + 8;
            // A phase past 180 has come back to the ground: 184 becomes 4 with one more bounce
            // counted.
            if (g > 180) {
                SetHitBounces(p, 0, static_cast<uint8_t>(HitBounces(p, 0) + 1));
                g -= 180;
            }
            p->SetWorkFloat(kPhase, g);
            // Runs from the oldest point down, so each entry is read before it is overwritten.
            // Counting upwards would spread the newest phase over the whole history.
            for (int k = kHistory - 1; k >= 1; --k) {
                p->SetWorkFloat(kPhase + static_cast<size_t>(k), HitPhase(p, k - 1));
                SetHitBounces(p, k, HitBounces(p, k - 1));
            }
        }
        ++p->m_age;
    }
}

void CHitLineEffect::Render() {
    for (CParticle* p : particles) {
        if (p->WorkInt(kHitAlpha) <= 0 || p->m_age <= 0)
            continue;
        const int i = p->m_index;
        const vector3d first = HitPoint(p, i), second = HitPoint(p, i + 1);
        // A quarter turn from the heading of the segment, which makes the cross-section below
        // stand at right angles to it.
        const int q = (WholeHeading(first.x - second.x, first.z - second.z) + 90) % 360;
        // The trail dims towards its tail: with brightness 150, segment 10 is drawn at 100.
        const int alpha = p->WorkInt(kHitAlpha) - 5 * i;
        // Draws the three sides of a thin tube round the segment. The pass with k = 0 only records
        // the first edge, and k = 3 is at 360 degrees and closes the tube. The recorded corners
        // are renewed for every segment, so nothing leaks in from the one before.
        for (int k = 0; k <= 3; ++k) {
            const float c = Cos(120 * k) * p->m_size, e = Sin(120 * k) * p->m_size;
            const vector3d side{Cos(q) * c, e, Sin(q) * c};
            const vector3d c1 = second + side, c3 = first + side;
            if (k > 0) {
                SetCorner(p->m_corner[0], lastCorner1);
                SetCorner(p->m_corner[1], c1);
                SetCorner(p->m_corner[2], lastCorner3);
                SetCorner(p->m_corner[3], c3);
                if (alpha > 0) {
                    p->m_alpha = alpha;
                    p->SetColor(255, 200, static_cast<int16_t>(7 * i + 10));
                    // The same four corners are refilled for the next side, so each side goes out
                    // as its own copy.
                    p->DrawCopy(CParticleDrawInfo{});
                }
            }
            lastCorner1 = c1;
            lastCorner3 = c3;
        }
    }
}

void CHitLineEffect::ReleaseParts() { ReleaseAll(particles); }

// ---------------------------------------------------------------- CElectricEffect

namespace {
constexpr size_t kBoltDirection = 1, kBoltProfile = 3;
}

// Adds four bolts 45 degrees apart, each of 20 segments with 4 edge quads. Called with 0 and 180
// it covers eight directions. The edge loop is innermost because BuildBolt needs edge 0 of a
// segment to come before edges 1 to 3.
void CElectricEffect::AddBoltSet(int direction) {
    int a = direction;
    for (int r = 0; r < 4; ++r, a += 45) {
        const float j = 0.01f * static_cast<float>(Rand() % 11);
        for (int s = 0; s < 20; ++s)
            for (int l = 0; l < 4; ++l) {
                CParticle* p = NewQuad(m_pos, 5, m_effectId, s, r, l);
                if (!p)
                    continue;
                p->SetTexture("effect\\elec1.tga");
                p->m_speed = 0.1f;
                p->m_alpha = 0;
                p->SetWorkInt(kBoltDirection, a);
                p->m_size = 0;
                p->SetWorkInt(2, 0);
                p->m_angle = j;
                p->SetWorkFloat(23, 9.0f);
                // Fills the profile from its end backwards, each slot 9 degrees above the next and
                // none above 180: slot 23 holds 9, slot 22 holds 18, and slots 4 and 3 both hold
                // 180.
                for (size_t k = 22; k >= kBoltProfile; --k)
                    p->SetWorkFloat(k, std::min(p->WorkFloat(k + 1) + 9, 180.0f));
                particles.push_back(p);
            }
    }
}

void CElectricEffect::BuildBolt(CParticle* p) {
    const int s = p->m_index, l = p->m_kind;
    // Edge 0 works out the two end points and the heading of the segment and leaves them in
    // members for the other three edges. The jitter is random, so working it out again per edge
    // would pull the sides of the tube apart.
    if (l == 0) {
        const int a = p->WorkInt(kBoltDirection);
        auto end = [&](float b) {
            // A profile of 90 lies one m_size out from the centre and 180 lies two. The sine
            // raises the middle of the bolt, scaled by the small random factor kept in m_angle.
            const float f = b / 90.0f * p->m_size;
            const float x = Cos(a) * f - 2.3f + 0.1f * static_cast<float>(Rand() % 7);
            const float y = -(Sin(static_cast<int>(b)) * p->m_size * p->m_angle) - 0.3f +
                            0.1f * static_cast<float>(Rand() % 7);
            const float z = Sin(a) * f - 0.3f + 0.1f * static_cast<float>(Rand() % 7);
            return vector3d{x, y, z};
        };
        pointA = end(p->WorkFloat(kBoltProfile + static_cast<size_t>(s)));
        pointB = end(p->WorkFloat(kBoltProfile + 1 + static_cast<size_t>(s)));
        boltHeading =
            static_cast<int16_t>((WholeHeading(pointA.x - pointB.x, pointA.z - pointB.z) + 90) % 360);
    }
    // The outermost segments are left out of the tube, and Render skips the same ones.
    if (s < 1 || s > 18)
        return;
    const float c = Cos(120 * l) * p->m_speed, e = Sin(120 * l) * p->m_speed;
    const vector3d side{Cos(boltHeading) * c, e, Sin(boltHeading) * c};
    const vector3d c1 = pointA + side, c3 = pointB + side;
    bolt.Join(p, l, {c3, c1});
}

void CElectricEffect::Process() {
    // Four frames in a row each start two sets of bolts, so the eight directions are laid down
    // four times, one tick apart. The sound follows two frames after the last set.
    if (scheduleFrame >= 20 && scheduleFrame <= 23) {
        AddBoltSet(0);
        AddBoltSet(180);
    } else if (scheduleFrame == 25) {
        PlayWaveAt("effect\\T_전기.wav", m_pos);
    }
    ++scheduleFrame;
    CMatrix turn;
    turn.MakeYRotation(-EffectCameraRotation() / 180.0f * kPi);
    for (CParticle* p : particles) {
        p->m_pos = m_pos;
        ++p->m_age;
        p->m_size += 0.4f;
        // At 0.4 a tick the size passes 15 on tick 38, and from then on the bolt loses 2 alpha a
        // tick. The rise below lasts for ages 1 to 25 and adds 5 to 8 each time, so the peak lies
        // between 125 and 200.
        if (p->m_size > 15)
            p->m_alpha -= 2;
        if (p->m_age <= 25)
            p->m_alpha += Rand() % 4 + 5;
        p->m_alpha = std::max(0, p->m_alpha);
        p->m_matLocal = turn;
        BuildBolt(p);
    }
}

void CElectricEffect::Render() {
    for (CParticle* p : particles) {
        const int s = p->m_index;
        // Four edges enclose three sides, so edge 0 has no side of its own to draw.
        if (s < 1 || s > 18 || p->m_kind == 0)
            continue;
        const int alpha = p->m_alpha;
        // The dimming along the bolt is for this draw only. The real alpha is put back afterwards
        // because Process keeps adding to it.
        p->m_alpha = std::max(0, alpha - 5 * s);
        p->SetColor(static_cast<int16_t>(6 * s), static_cast<int16_t>(6 * s), 255);
        CParticleDrawInfo info;
        info.vTop = static_cast<float>(s - 1) / 21.0f;
        info.vBottom = static_cast<float>(s) / 21.0f;
        p->Draw(info);
        p->m_alpha = alpha;
    }
}

void CElectricEffect::ReleaseParts() { ReleaseAll(particles); }

// ---------------------------------------------------------------- CFlowerCastingEffect

namespace {
constexpr size_t kRingTilt = 1, kRingArc = 2, kRingFactor = 3, kRingBase = 4;
struct PetalRing {
    float size;
    int tilt, height, start;
};
// Each row gives a ring's radius, tilt, base height and starting angle. Within a set the starting
// angles are a quarter turn apart, and the two sets differ in radius and tilt so that the rings
// open like nested petals.
constexpr PetalRing kPetalRings[2][4] = {
    {{4.5f, 85, 27, 0}, {5.0f, 80, 28, 90}, {5.5f, 70, 29, 180}, {5.0f, 75, 30, 270}},
    {{5.5f, 50, 30, 90}, {6.0f, 55, 29, 180}, {6.5f, 65, 28, 270}, {6.0f, 60, 27, 0}},
};
} // namespace

void CFlowerCastingEffect::Init() {
    m_duration = 400;
    PlayWaveAt("effect\\T_안락한마법.wav", m_pos);
    for (const auto& set : kPetalRings)
        for (int ring = 0; ring < 4; ++ring)
            for (int i = 0; i <= 20; ++i) {
                CParticle* p = NewQuad(m_pos, 5, m_effectId, i, ring, 1);
                if (!p)
                    continue;
                p->SetTexture("effect\\ring_blue.tga");
                p->m_alpha = 0;
                p->SetColor(100, 100, 255);
                p->SetWorkInt(kRingArc, 315);
                p->m_size = set[ring].size;
                p->SetWorkInt(kRingTilt, set[ring].tilt);
                // m_speed is the current height of the band here. The base slot keeps the starting
                // height, which Process swings around.
                p->m_speed = static_cast<float>(set[ring].height);
                p->SetWorkFloat(kRingBase, static_cast<float>(set[ring].height));
                p->m_angle = static_cast<float>(set[ring].start);
                p->SetWorkFloat(kRingFactor, 0);
                particles.push_back(p);
            }
}

void CFlowerCastingEffect::Process() {
    for (CParticle* p : particles) {
        p->m_pos = m_pos;
        const int age = p->m_age;
        if (age >= 1) {
            // One full wave takes 90 ticks and moves the height by 2.5 either way, so a base of 27
            // runs between 24.5 and 29.5.
            p->m_speed = Sin(4 * (age % 90)) * 2.5f + p->WorkFloat(kRingBase);
            if (age < 111) {
                // The rise covers ages 1 to 19 and reaches 19 x 5 = 95. From age 111 one is lost
                // each tick, so the rings are gone at about age 205.
                if (age <= 19)
                    p->m_alpha = std::min(180, p->m_alpha + 5);
            } else {
                p->m_alpha = std::max(0, p->m_alpha - 1);
            }
            const int i = p->m_index;
            // The points run from 0 to 180 degrees in steps of 9, which makes the band taper to
            // nothing at both ends and stand highest at point 10. During the first 90 ticks it
            // also grows by the sine of the age.
            float e = Sin(9 * i) * p->m_speed;
            if (age <= 90)
                e *= Sin(age);
            e = std::max(0.0f, e);
            // Joins this point to the one before it in the same ring, so the points have to be
            // visited in the order Init created them.
            band.Join(p, i,
                      RingEdge(BandAngle(p->WorkInt(kRingArc), i, p->m_angle), p->m_size,
                               p->WorkInt(kRingTilt), e));
        }
        ++p->m_age;
    }
}

void CFlowerCastingEffect::Render() { DrawRibbon(particles); }

void CFlowerCastingEffect::ReleaseParts() { ReleaseAll(particles); }

// ---------------------------------------------------------------- CBash

namespace {
// Ray slots.
constexpr size_t kRayStep = 3, kRayFadeFrame = 4, kRayMax = 5;
// Spark slots.
constexpr size_t kSparkHeading = 3, kSparkSpeed = 4, kSparkSlow = 5, kSparkHalfWidth = 6, kSparkLength = 7,
                 kSparkGrowth = 8, kSparkMax = 9, kSparkStep = 10, kSparkFadeFrame = 11;

// The position is already in screen pixels, so depth and rhw are fixed values instead of coming
// from a projection.
void ScreenVertex(TLVertex& v, float x, float y, float u, float tv, uint32_t colour) {
    v = TLVertex{};
    v.x = x;
    v.y = y;
    v.z = 0.000001f;
    v.rhw = 0.999999f;
    v.diffuse = colour;
    v.u = u;
    v.v = tv;
}

// Hands the renderer the address of the particle's own primitive, with the vertices stored in the
// particle as well. The particle must therefore stay alive and unchanged for as long as the
// renderer uses it.
void SubmitScreenQuad(CParticle* p) {
    if (!g_renderer)
        return;
    p->m_rp.verts = p->m_rp.ownVerts;
    p->m_rp.numVerts = 4;
    p->m_rp.tex = p->m_texture;
    p->m_rp.srcAlphaMode = static_cast<uint32_t>(p->m_srcBlend);
    p->m_rp.destAlphaMode = static_cast<uint32_t>(p->m_destBlend);
    g_renderer->AddRP(&p->m_rp, static_cast<unsigned>(p->m_renderFlags));
}
} // namespace

void CBash::Init() {
    float rhw = 0;
    // The centre is projected once, so the flash stays at that place on the screen even when the
    // camera or the owner moves afterwards.
    if (g_renderer)
        g_renderer->ProjectPoint(m_pos, EffectViewMatrix(), &m_screenX, &m_screenY, &rhw);
    // Screen y grows downwards, so this lifts the centre by 40 pixels.
    m_screenY -= 40;
    for (int i = 0; i < 10; ++i) {
        CParticle* p = NewQuad(m_pos, 1, m_effectId, i, 0, 1);
        if (!p)
            continue;
        p->m_angle = static_cast<float>(36 * i);
        p->m_size = 100.0f;
        // The alpha is whole, so it climbs 28, 56, 84 and so on to 168 and is then held at 170 on
        // the seventh tick. Ten frames before the end the step turns to -17, which brings it back
        // to 0.
        p->SetWorkFloat(kRayStep, 28.333334f);
        p->SetWorkInt(kRayFadeFrame, m_duration - 10);
        p->SetWorkInt(kRayMax, 170);
        p->m_alpha = 0;
        p->SetTexture("effect\\alpha_down.tga");
        m_rays.push_back(p);
    }
    const int sparks = ReducedEffects() ? 10 : 20;
    for (int i = 0; i < sparks; ++i) {
        CParticle* p = NewQuad(m_pos, 1, m_effectId, i, 1, 1);
        if (!p)
            continue;
        p->SetWorkFloat(kSparkHeading, static_cast<float>(Rand() % 360));
        const float speed = static_cast<float>(Rand() % 60 + 10) / 10.0f;
        p->SetWorkFloat(kSparkSpeed, speed);
        // Over the full duration this takes away two thirds of the starting speed: 6 ends near 2,
        // so a spark does not reverse.
        p->SetWorkFloat(kSparkSlow, speed / static_cast<float>(m_duration) / -1.5f);
        p->SetWorkFloat(kSparkHalfWidth, static_cast<float>(Rand() % 25 + 5) / 10.0f);
        p->SetWorkFloat(kSparkLength, static_cast<float>(Rand() % 40 + 20));
        p->SetWorkFloat(kSparkGrowth, static_cast<float>(Rand() % 30 + 20) / 10.0f);
        p->SetWorkInt(kSparkMax, 200);
        p->SetWorkFloat(kSparkStep, 20);
        // Sparks start to fade when the last third of the duration begins.
        p->SetWorkInt(kSparkFadeFrame, m_duration - m_duration / 3);
        p->m_alpha = 0;
        p->SetTexture("EFFECT\\alpha_center.tga");
        m_sparks.push_back(p);
    }
}

void CBash::Process() {
    for (CParticle* p : m_rays) {
        p->m_alpha = FadeBySlots(p, kRayStep, kRayFadeFrame, kRayMax, p->m_alpha, m_frame, m_duration);
        ++p->m_age;
    }
    for (CParticle* p : m_sparks) {
        const float speed = p->WorkFloat(kSparkSpeed) + p->WorkFloat(kSparkSlow);
        p->SetWorkFloat(kSparkSpeed, speed);
        // The speed is an angle per tick: it sweeps the spark round the centre while the length
        // grows separately.
        p->SetWorkFloat(kSparkHeading, p->WorkFloat(kSparkHeading) + speed);
        p->SetWorkFloat(kSparkLength, p->WorkFloat(kSparkLength) + p->WorkFloat(kSparkGrowth));
        p->m_alpha = FadeBySlots(p, kSparkStep, kSparkFadeFrame, kSparkMax, p->m_alpha, m_frame, m_duration);
        ++p->m_age;
    }
}

void CBash::Render() {
    for (CParticle* p : m_rays) {
        // Every ray is a 36 degree slice. Its last two vertices both lie at the centre, so the
        // quad narrows to a triangle, and y is subtracted because screen y runs downwards.
        const int a = static_cast<int>(p->m_angle);
        const float u0 = static_cast<float>(p->m_index % 4) * 0.25f;
        const uint32_t colour = p->PackedColor();
        TLVertex* v = p->m_rp.ownVerts;
        ScreenVertex(v[0], m_screenX + p->m_size * Cos(a), m_screenY - p->m_size * Sin(a), u0, 0, colour);
        ScreenVertex(v[1], m_screenX + p->m_size * Cos(a + 36), m_screenY - p->m_size * Sin(a + 36),
                     u0 + 0.25f, 0, colour);
        ScreenVertex(v[2], m_screenX, m_screenY, u0, 1, colour);
        ScreenVertex(v[3], m_screenX, m_screenY, u0, 1, colour);
        SubmitScreenQuad(p);
    }
    for (CParticle* p : m_sparks) {
        const float h = p->WorkFloat(kSparkHeading), w = p->WorkFloat(kSparkHalfWidth),
                    L = p->WorkFloat(kSparkLength);
        // The half width is an angle, so a spark gets wider as it gets longer. Both edges are cut
        // to whole degrees for the sine and cosine calls.
        const int left = static_cast<int>(h - w), right = static_cast<int>(h + w);
        const uint32_t colour = p->PackedColor();
        TLVertex* v = p->m_rp.ownVerts;
        ScreenVertex(v[0], m_screenX, m_screenY, 0.5f, 0, colour);
        ScreenVertex(v[1], m_screenX + Cos(left) * L, m_screenY - Sin(left) * L, 1, 1, colour);
        ScreenVertex(v[2], m_screenX + Cos(right) * L, m_screenY - Sin(right) * L, 0, 1, colour);
        ScreenVertex(v[3], m_screenX, m_screenY, 0.5f, 0, colour);
        SubmitScreenQuad(p);
    }
}

void CBash::ReleaseParts() {
    ReleaseAll(m_rays);
    ReleaseAll(m_sparks);
}

// ---------------------------------------------------------------- CMagnumBreak

namespace {
// Rings and flames share these slots with different meanings. Slot 4 is the greatest ring width or
// the flame's turn per tick; slot 5 is the outer ring radius or the flame's turn so far.
constexpr size_t kSlow = 3, kLimitOrTurnStep = 4, kOuterOrTurn = 5;
}

void CMagnumBreak::AddRings() {
    for (int i = 0; i < 10; ++i) {
        CParticle* p = NewQuad(m_pos, 513, m_effectId, i, 0, 1);
        if (!p)
            continue;
        p->m_angle = static_cast<float>(36 * i);
        p->m_size = 0;
        p->m_speed = 1.75f;
        // Takes half the speed away over the duration, from 1.75 down to 0.875.
        p->SetWorkFloat(kSlow, (1.75f / static_cast<float>(m_duration)) * -0.5f);
        p->SetWorkFloat(kLimitOrTurnStep, 12.0f);
        p->SetWorkFloat(kOuterOrTurn, 0);
        p->m_alpha = m_sharedAlpha;
        p->SetTexture("effect\\ring_yellow.tga");
        m_rings.push_back(p);
    }
}

void CMagnumBreak::Init() {
    // The second call lays an identical ring over the first; both grow and fade together.
    AddRings();
    AddRings();
    static const std::string flame = plat::codepage::K("effect\\대폭발.tga");
    // The loop values are the latitude and longitude in degrees of a panel's first corner. They
    // are stored as serial and index, and Render reads them back as angles. Five rows of ten
    // panels cover the sphere.
    for (int r = -90; r <= 54; r += 36)
        for (int c = 0; c <= 324; c += 36) {
            CParticle* p = NewQuad(m_pos, 1, m_effectId, c, r, 1);
            if (!p)
                continue;
            p->m_size = 0;
            p->m_speed = 1.15f;
            p->SetWorkFloat(kSlow, (1.15f / static_cast<float>(m_duration)) * -0.5f);
            p->SetWorkFloat(kLimitOrTurnStep, 3.0f);
            p->SetWorkFloat(kOuterOrTurn, 0);
            p->m_alpha = m_sharedAlpha;
            p->SetTexture(flame);
            m_flames.push_back(p);
        }
}

void CMagnumBreak::Process() {
    for (CParticle* p : m_rings) {
        p->m_pos = m_pos;
        const float v = std::max(0.0f, p->m_speed + p->WorkFloat(kSlow));
        // Width and outer radius grow by the same amount until the width stops at 12. Up to then
        // the inner radius is 0 and the shape is a filled disc; at an outer radius of 20 it has
        // become a ring with a hole of radius 8.
        p->m_size = std::min(p->m_size + v, p->WorkFloat(kLimitOrTurnStep));
        p->m_speed = v;
        p->SetWorkFloat(kOuterOrTurn, p->WorkFloat(kOuterOrTurn) + v);
        p->m_matLocal.MakeXRotation(Rad(90));
        p->m_alpha = m_sharedAlpha;
        ++p->m_age;
    }
    for (CParticle* p : m_flames) {
        p->m_pos = m_pos;
        p->m_speed += p->WorkFloat(kSlow);
        p->m_size += p->m_speed;
        p->SetWorkFloat(kOuterOrTurn, p->WorkFloat(kOuterOrTurn) + p->WorkFloat(kLimitOrTurnStep));
        p->m_alpha = m_sharedAlpha;
        ++p->m_age;
    }
    FadeStep fade{m_alphaStep, m_fadeFrame, 255};
    // The shared alpha moves once per tick, after the loops, so the quads of this tick still carry
    // the earlier value. Moving it inside a loop would tie the fade to the number of quads.
    m_sharedAlpha = fade.Next(m_sharedAlpha, m_frame, m_duration);
    m_alphaStep = fade.step;
}

void CMagnumBreak::Render() {
    for (CParticle* p : m_rings) {
        const int a = static_cast<int>(p->m_angle);
        const float R = p->WorkFloat(kOuterOrTurn), r = R - p->m_size;
        SetCorner(p->m_corner[0], {Cos(a) * r, Sin(a) * r, 0});
        SetCorner(p->m_corner[1], {Cos(a + 36) * r, Sin(a + 36) * r, 0});
        SetCorner(p->m_corner[2], {Cos(a) * R, Sin(a) * R, 0});
        SetCorner(p->m_corner[3], {Cos(a + 36) * R, Sin(a + 36) * R, 0});
        DrawQuarterColumn(*p);
    }
    for (CParticle* p : m_flames) {
        const int t = static_cast<int>(p->WorkFloat(kOuterOrTurn));
        const int r = p->m_serial, c = p->m_index;
        // The shell point at latitude `lat` and longitude `lon`.
        auto d = [&](int lat, int lon) {
            CMatrix m;
            m.MakeXRotation(DegToRad(lat));
            m.RotateY(DegToRad(lon));
            return m.Transform({0, 0, p->m_size});
        };
        SetCorner(p->m_corner[0], d(r, c + t));
        SetCorner(p->m_corner[1], d(r, c + 36 + t));
        SetCorner(p->m_corner[2], d(r + 36, c + t));
        SetCorner(p->m_corner[3], d(r + 36, c + 36 + t));
        CParticleDrawInfo info;
        // Rows and columns come back from the stored degrees: r = -18 gives row 2 and v from 0.4
        // to 0.6, while c = 108 gives column 3 and u from 0.3 to 0.4.
        info.vTop = static_cast<float>((r + 90) / 36) * 0.2f;
        info.vBottom = info.vTop + 0.2f;
        info.uLeft = static_cast<float>(c / 36) * 0.1f;
        info.uRight = info.uLeft + 0.1f;
        p->Draw(info);
    }
}

void CMagnumBreak::ReleaseParts() {
    ReleaseAll(m_rings);
    ReleaseAll(m_flames);
}

// ---------------------------------------------------------------- CHealSp

namespace {
constexpr size_t kTop = 3, kBottom = 4, kWallStep = 5, kWallFadeFrame = 6, kWallMax = 7, kSpin = 8,
                 kWallAlpha = 9;
constexpr size_t kSparkRadius = 3, kSparkTurn = 4, kRise = 5, kRiseChange = 6, kFadeAge = 7,
                 kSparkAlphaStep = 8;
} // namespace

// Adds a ring of ten panels, 36 degrees each. The step of maximum / 30 brings any wall to its own
// maximum in about 30 ticks, so faint and strong walls rise together.
void CHealSp::AddWalls(float radius, float height, int maximum) {
    for (int i = 0; i < 10; ++i) {
        CParticle* p = NewQuad(m_pos, 1, m_effectId, i, 0, 1);
        if (!p)
            continue;
        p->m_speed = 5.0f;
        p->m_size = height;
        p->SetWorkFloat(kTop, radius);
        p->SetWorkFloat(kBottom, radius);
        p->SetWorkFloat(kWallStep, static_cast<float>(maximum) / 30.0f);
        p->SetWorkInt(kWallFadeFrame, m_fadeFrame);
        p->SetWorkInt(kWallMax, maximum);
        p->SetWorkFloat(kSpin, 0);
        p->SetWorkFloat(kWallAlpha, 0);
        p->m_alpha = 0;
        p->SetColor(32, 176, 232);
        p->SetTexture("effect\\alpha_down.tga");
        m_walls.push_back(p);
    }
}

void CHealSp::Init() {
    AddWalls(2.5f, 15.0f, 16);
    AddWalls(3.5f, 25.0f, 32);
    AddWalls(4.5f, 35.0f, 64);
}

void CHealSp::AddSparkle() {
    const int a = Rand() % 360;
    CSpriteParticle* p = NewSprite(m_pos, 1, m_effectId, static_cast<int32_t>(m_sparkles.size()));
    if (!p)
        return;
    // Slots 0 to 2 hold an offset that Process moves upwards. It begins 3 units out in the same
    // direction as the radius added there, so a sparkle appears 6 units from the centre.
    SetSpriteWorkVector(p, 0, TurnY({0, 0, 3}, a));
    p->m_life = 0.5f;
    p->m_size = 0.55f;
    p->SetWorkFloat(kSparkRadius, 3.0f);
    p->SetWorkInt(kSparkTurn, a);
    p->SetWorkFloat(kRise, -1.2f);
    // The climb slows from 1.2 to about 0.4 units a tick over the 30 ticks a sparkle lives, so it
    // does not turn back down.
    p->SetWorkFloat(kRiseChange, 0.026667f);
    p->SetWorkInt(kFadeAge, 20);
    p->SetWorkFloat(kSparkAlphaStep, 0);
    LoadSprite(p, "이팩트\\particle2");
    p->m_alpha = 254;
    m_sparkles.push_back(p);
}

void CHealSp::Process() {
    if (m_frame % 2 == 0)
        AddSparkle();
    for (CParticle* p : m_walls) {
        p->m_pos = m_pos;
        // The speed is added here and once more when the spin is stored, so a wall turns 10
        // degrees a tick and is drawn halfway through that step.
        const float s = p->WorkFloat(kSpin) + p->m_speed;
        p->m_matLocal.MakeYRotation(DegToRad(static_cast<int>(s)));
        // The wall's alpha keeps its fractions: a step below 1 still brings the faint walls up.
        FadeStep fade{p->WorkFloat(kWallStep), p->WorkInt(kWallFadeFrame), p->WorkInt(kWallMax)};
        const float alpha = fade.NextFraction(p->WorkFloat(kWallAlpha), m_frame, m_duration);
        p->SetWorkFloat(kWallStep, fade.step);
        p->SetWorkFloat(kWallAlpha, alpha);
        // After the loop this holds the value of the last wall in the list, normally the
        // outermost. The sparkle loop reads it late in the effect and so has to run after the
        // walls.
        m_wallAlpha = static_cast<int32_t>(alpha);
        p->m_alpha = m_wallAlpha;
        p->SetWorkFloat(kSpin, s + p->m_speed);
        ++p->m_age;
    }
    for (auto it = m_sparkles.begin(); it != m_sparkles.end();) {
        CSpriteParticle* p = *it;
        // A life of 0.5 ends at age 30, counting 60 ticks to the unit; a life of 0 would not
        // expire. The particle is released before its list entry is erased, and the loop goes on
        // from the iterator that erase returns.
        if (p->m_life != 0 && static_cast<float>(p->m_age) >= p->m_life * 60) {
            ReleaseParticle(p);
            it = m_sparkles.erase(it);
            continue;
        }
        const float rise = p->WorkFloat(kRise) + p->WorkFloat(kRiseChange);
        p->SetWorkFloat(kRise, rise);
        vector3d offset = SpriteWorkVector(p, 0);
        offset.y += rise;
        SetSpriteWorkVector(p, 0, offset);
        if (m_frame < 80) {
            FadeStep fade{p->WorkFloat(kSparkAlphaStep), p->WorkInt(kFadeAge), 255};
            // From age 20 the alpha has 10 ticks to reach 0. Division keeps its fraction, so 254
            // gives a step of -25.4.
            p->m_alpha = fade.Next(p->m_alpha, p->m_age, 30, false);
            p->SetWorkFloat(kSparkAlphaStep, fade.step);
        } else {
            // From frame 80 on, sparkles take the brightness of the wall and disappear along with
            // it, whatever their own age.
            p->m_alpha = m_wallAlpha;
        }
        p->m_pos = m_pos + TurnY({0, 0, p->WorkFloat(kSparkRadius)}, p->WorkInt(kSparkTurn)) + offset;
        ++p->m_age;
        ++it;
    }
}

void CHealSp::Render() {
    for (CParticle* p : m_walls) {
        const int a = 36 * p->m_index;
        const float bottom = p->WorkFloat(kBottom), top = p->WorkFloat(kTop);
        // Top and bottom radius are equal, which makes the panel upright. The top edge is at
        // negative y because that is up.
        SetCorner(p->m_corner[0], {Cos(a) * bottom, 0, Sin(a) * bottom});
        SetCorner(p->m_corner[1], {Cos(a + 36) * bottom, 0, Sin(a + 36) * bottom});
        SetCorner(p->m_corner[2], {Cos(a) * top, -p->m_size, Sin(a) * top});
        SetCorner(p->m_corner[3], {Cos(a + 36) * top, -p->m_size, Sin(a + 36) * top});
        DrawQuarterColumn(*p);
    }
    for (CSpriteParticle* p : m_sparkles)
        p->Draw();
}

void CHealSp::ReleaseParts() {
    ReleaseAll(m_walls);
    ReleaseAll(m_sparkles);
}

// ---------------------------------------------------------------- CSteal

namespace {
constexpr size_t kStealSlow = 3, kStealHeading = 4, kPitch = 5, kFallSpeed = 6, kFallRate = 7, kShrink = 8;
}

void CSteal::Init() {
    for (int i = 0; i < 10; ++i) {
        const int h = Rand() % 360;
        const int pitch = Rand() % 100 - 50;
        const float speed = static_cast<float>(Rand() % 50 + 50) / 100.0f;
        const float vy = static_cast<float>(Rand() % 90 + 60) / -100.0f;
        const float size = static_cast<float>(Rand() % 100 + 100) / 100.0f;
        const auto distance = static_cast<float>(Rand() % 4 + 4);
        vector3d start = TurnYX({0, 0, distance}, h, pitch);
        start.y -= 10;
        // Cleared before the sprite is requested, so the entry is valid even when the pool has
        // none to give.
        m_drift[i] = {};
        CSpriteParticle* p = NewSprite(m_pos, 1, m_effectId, i);
        if (!p)
            continue;
        const auto duration = static_cast<float>(m_duration);
        p->m_size = size;
        // m_frameDelay carries the horizontal speed here; Process slows it and does not let it go
        // below 0.
        p->m_frameDelay = speed;
        p->SetWorkFloat(kStealSlow, speed / duration * -0.5f);
        p->SetWorkInt(kStealHeading, h);
        p->SetWorkInt(kPitch, pitch);
        p->SetWorkFloat(kFallSpeed, vy);
        // Over the duration this adds twice the starting speed with opposite sign. A spark
        // launched at -1 hangs still halfway through and would be falling at +1 at the end.
        p->SetWorkFloat(kFallRate, vy / duration * -2.0f);
        // Shrinks the spark evenly, down to size 0 at the end of the duration.
        p->SetWorkFloat(kShrink, -(size / duration));
        LoadSprite(p, "이팩트\\particle7");
        p->m_alpha = 255;
        SetSpriteWorkVector(p, 0, start);
        m_sparks.push_back(p);
    }
}

void CSteal::Process() {
    for (CSpriteParticle* p : m_sparks) {
        // The index selects one of the ten drift entries, and the clamp keeps it within them.
        const int i = std::clamp(p->m_index, 0, 9);
        const float speed = std::max(0.0f, p->m_frameDelay + p->WorkFloat(kStealSlow));
        p->m_frameDelay = speed;
        float vy = p->WorkFloat(kFallSpeed) + p->WorkFloat(kFallRate);
        m_drift[i] = m_drift[i] + TurnY({0, 0, speed}, p->WorkInt(kStealHeading));
        m_drift[i].y += vy;
        p->m_pos = m_pos + SpriteWorkVector(p, 0) + m_drift[i];
        // Below the ground on the way down: it bounces, weaker, from where it is.
        if (vy > 0 && p->m_pos.y > GroundHeight(p->m_pos.x, p->m_pos.z))
            vy = vy / -1.5f;
        // Stored after the bounce test, so a reversed speed carries into the next tick: a fall of
        // 0.9 comes back as a climb of 0.6.
        p->SetWorkFloat(kFallSpeed, vy);
        p->m_size += p->WorkFloat(kShrink);
        ++p->m_age;
    }
}

void CSteal::Render() {
    for (CSpriteParticle* p : m_sparks)
        p->Draw();
}

void CSteal::ReleaseParts() { ReleaseAll(m_sparks); }

// ---------------------------------------------------------------- CGlassWall

namespace {
constexpr size_t kPanelHeight = 3, kPanelStep = 4, kPanelFadeFrame = 5, kPanelMax = 6, kReversal = 7;
}

// The inner animation belongs to the wall. Its parts are released before it is deleted, since the
// wall's own ReleaseParts deals only with the panels.
CGlassWall::~CGlassWall() {
    if (m_inner) {
        m_inner->ReleaseParts();
        delete m_inner;
    }
}

void CGlassWall::Init() {
    int h = 180;
    if (const EffectActor* owner = FindEffectActor(m_ownerId)) {
        // Turns the owner's rotation into a heading and folds a negative result back once: 270
        // gives -90 and then 270.
        h = 180 - static_cast<int>(owner->m_rotation);
        if (h < 0)
            h += 360;
    }
    // Two panels with half width 3 stand 2.6 units in front and behind, and two with half width
    // 2.6 stand 3 units to the sides. Each width matches the distance of the other pair, which
    // closes the box.
    struct Panel {
        int heading;
        float halfWidth;
        vector3d offset;
    } panels[] = {{h + 90, 3.0f, {0, 0, 2.6f}},
                  {h + 90, 3.0f, {0, 0, -2.6f}},
                  {h, 2.6f, {3.0f, 0, 0}},
                  {h, 2.6f, {-3.0f, 0, 0}}};
    for (const Panel& panel : panels) {
        CParticle* p = NewQuad(m_pos, 1, m_effectId, 0, 0, 1);
        if (!p)
            continue;
        p->m_size = panel.halfWidth;
        p->m_speed = 0.25f;
        p->m_alpha = 0;
        p->m_angle = static_cast<float>(panel.heading);
        p->m_offset = panel.offset;
        p->SetWorkFloat(kPanelHeight, 40.0f);
        // Takes the alpha from 0 to its maximum of 180 in 6 ticks. The fade begins 6 frames before
        // the end and comes down at the same rate.
        p->SetWorkFloat(kPanelStep, 30.0f);
        p->SetWorkInt(kPanelFadeFrame, m_duration - 6);
        p->SetWorkInt(kPanelMax, 180);
        p->SetWorkInt(kReversal, 50);
        p->SetTexture("effect\\ring_blue.tga");
        m_panels.push_back(p);
    }
    // An animation that could not be made is left out; the wall stands without it.
    m_inner = nfail::Hit("effect") ? nullptr : new (std::nothrow) CEZ2STREffect;
    if (m_inner) {
        // Owner, target, position and id are passed on before Init, so the animation starts with
        // the same data as the wall.
        m_inner->SetOwner(m_ownerId);
        m_inner->SetTarget(m_targetId);
        m_inner->m_pos = m_pos;
        m_inner->SetEffectId(m_effectId);
        m_inner->Init();
    }
}

void CGlassWall::Process() {
    for (CParticle* p : m_panels) {
        p->SetWorkFloat(kPanelHeight, p->WorkFloat(kPanelHeight) + p->m_speed);
        // The direction flips every 50 frames, so the height sways across 50 x 0.25 = 12.5 units
        // instead of growing on.
        if (m_frame % 50 == 0)
            p->m_speed = -p->m_speed;
        p->m_alpha = FadeBySlots(p, kPanelStep, kPanelFadeFrame, kPanelMax, p->m_alpha, m_frame, m_duration);
        CMatrix m;
        // The turn comes before the move, so a panel turns about its own middle and is not swung
        // round the centre.
        m.MakeYRotation(DegToRad(static_cast<int>(p->m_angle)));
        m.Translate(p->m_pos + p->m_offset);
        p->m_matLocal = m;
        ++p->m_age;
    }
    if (m_inner)
        m_inner->Process();
}

void CGlassWall::Render() {
    for (CParticle* p : m_panels) {
        const float height = p->WorkFloat(kPanelHeight), w = p->m_size;
        SetCorner(p->m_corner[0], {0, -height, w});
        SetCorner(p->m_corner[1], {0, -height, -w});
        SetCorner(p->m_corner[2], {0, 0, w});
        SetCorner(p->m_corner[3], {0, 0, -w});
        CParticleDrawInfo info;
        info.noBillboard = true;
        p->Draw(info);
    }
    // Drawn after the panels have been submitted, and only if the animation could be made.
    if (m_inner)
        m_inner->Render();
}

void CGlassWall::ReleaseParts() { ReleaseAll(m_panels); }

// ---------------------------------------------------------------- CMappillarEffect

namespace {
constexpr size_t kBandHeight = band_slot::kHeight;
} // namespace

void CMappillarEffect::Init() {
    // Four pillars a quarter turn apart, each a little wider and rising a little later.
    for (int r = 0; r < 4; ++r)
        AddStandingRing(m_particles, m_band, m_pos, m_effectId, r,
                        {"effect\\ring_blue.tga", 70, 100, 100, 255, 360, 89, 120.0f,
                         static_cast<float>(90 * r), 0.5f * static_cast<float>(r) + 11.0f, 30 * r});
}

void CMappillarEffect::Process() {
    for (CParticle* p : m_particles) {
        // From age 1000 this last point of the fourth pillar is no longer updated, although its
        // age still counts. By then its height has long run down to 0.
        const bool held = p->m_serial == 3 && p->m_index == 21 && p->m_age >= 1000;
        if (!held) {
            p->m_pos = m_pos;
            // m_speed is the full height of the pillar. It loses 1 a tick after age 799, so 120 is
            // used up at about age 919.
            if (p->m_age > 799)
                p->m_speed = std::max(0.0f, p->m_speed - 1);
            // Nothing shows until age 200; the pillar then rises along a quarter sine and has its
            // full height from age 291. At age 230 it stands at half, 60 of 120.
            float b = 0;
            if (p->m_age >= 291)
                b = p->m_speed;
            else if (p->m_age >= 200)
                b = Sin(p->m_age - 200) * p->m_speed;
            b = std::max(0.0f, b);
            p->SetWorkFloat(kBandHeight, b);
            CMatrix m;
            // Taking the age away turns the pillar back by one degree a tick.
            m.MakeYRotation(DegToRad(static_cast<int>(p->m_angle - static_cast<float>(p->m_age))));
            m.Scale(1, b / 100.0f * 1.1f, 1);
            p->m_matLocal = m;
        }
        ++p->m_age;
    }
}

void CMappillarEffect::Render() {
    for (CParticle* p : m_particles)
        DrawRibbonPoint(p);
}

void CMappillarEffect::ReleaseParts() { ReleaseAll(m_particles); }

// ---------------------------------------------------------------- CMapMagicZoneEffect

namespace {
constexpr size_t kPulse = 1, kFloor = 3;

// Lays the four corners on a circle a quarter turn apart at the stored floor height. The corner
// numbers run 0, 1, 3, 2 round the square, because the quad keeps its second edge in the same
// direction as its first.
void SetFloorSquare(CParticle* p, int base, float size) {
    const float y = p->WorkFloat(kFloor);
    auto at = [&](int a) { return vector3d{Cos(a % 360) * size, y, Sin(a % 360) * size}; };
    SetCorner(p->m_corner[0], at(base));
    SetCorner(p->m_corner[1], at(base + 90));
    SetCorner(p->m_corner[3], at(base + 180));
    SetCorner(p->m_corner[2], at(base + 270));
}
// Swings between 0.8 and 1.0 of the size. The sparkles at 46 run from 36.8 to 46; the circles keep
// a pulse of 0 and so stay at 27 of their 30.
float PulseSize(const CParticle* p) {
    return p->m_size * 0.8f + (Sin(p->WorkInt(kPulse)) + 1) * p->m_size * 0.1f;
}
} // namespace

void CMapMagicZoneEffect::AddCircle(int kind) {
    CParticle* p = NewQuad(m_pos, 5, m_effectId, 0, 0, 1);
    if (!p)
        return;
    p->SetTexture(kind == 0 ? "effect\\mjin2.tga" : "effect\\mjin.tga");
    p->m_angle = kind == 0 ? 0.0f : 45.0f;
    p->m_alpha = kind == 0 ? 200 : 50;
    // The two floor heights differ slightly, which keeps the circles from lying in the same plane.
    p->SetWorkFloat(kFloor, kind == 0 ? -0.5f : -0.4f);
    p->m_size = 30.0f;
    p->SetWorkInt(kPulse, 0);
    m_circles.push_back(p);
}

void CMapMagicZoneEffect::Init() {
    AddCircle(0);
    AddCircle(1);
    for (int i = 0; i < 2; ++i) {
        CParticle* p = NewQuad(m_pos, 5, m_effectId, i, 0, 1);
        if (!p)
            continue;
        // Half a turn apart, so one sparkle square is at its largest while the other is at its
        // smallest.
        p->SetWorkInt(kPulse, 180 * i);
        p->SetTexture("effect\\pikapika2.bmp");
        p->m_size = 46.0f;
        p->m_angle = 0;
        p->m_alpha = 25;
        p->SetWorkFloat(kFloor, -1.0f);
        m_sparkles.push_back(p);
    }
    // Gives three rings with tilts 55, 50 and 45. Each is 2 units lower and 0.2 wider than the one
    // before, and starts a quarter turn further on.
    for (int r = 0, tilt = 55; tilt >= 41; ++r, tilt -= 5) {
        // The pool's own colour stays.
        const BandRingLook look{.texture = "effect\\ring_blue.tga",
                                .alpha = 50,
                                .red = -1,
                                .green = -1,
                                .blue = -1,
                                .span = 315,
                                .tilt = tilt,
                                .height = static_cast<float>(15 - 2 * r),
                                .angle = static_cast<float>(90 * r),
                                .radius = 0.2f * static_cast<float>(r) + 12.9f,
                                .kind = 3};
        for (int j = 0; j <= 21; ++j)
            if (CParticle* p = NewBandPoint(m_pos, m_effectId, j, r, look))
                m_rings.push_back(p);
    }
}

void CMapMagicZoneEffect::Process() {
    CMatrix turn;
    // Turns the whole zone against the camera's rotation. All of its parts use this one matrix, so
    // they keep their places relative to each other.
    turn.MakeYRotation(Rad(-EffectCameraRotation()));
    for (CParticle* p : m_circles) {
        p->m_pos = m_pos;
        ++p->m_age;
        p->m_angle = static_cast<float>(static_cast<int>(p->m_angle + 1) % 360);
        SetFloorSquare(p, static_cast<int>(p->m_angle), PulseSize(p));
        p->m_matLocal = turn;
    }
    for (CParticle* p : m_sparkles) {
        p->m_pos = m_pos;
        ++p->m_age;
        // At 3 degrees a tick one pulse lasts 120 ticks. The squares themselves do not spin: their
        // base angles stay at 0 and 23 degrees.
        p->SetWorkInt(kPulse, (p->WorkInt(kPulse) + 3) % 360);
        SetFloorSquare(p, 23 * p->m_index, PulseSize(p));
        p->m_matLocal = turn;
    }
    for (CParticle* p : m_rings) {
        p->m_pos = m_pos;
        ++p->m_age;
        // The point is moved before it is joined, so the ribbon is built from this tick's shape.
        // The points follow each other in the order Init added them, ring by ring.
        TurnWavyRingPoint(p);
        p->m_matLocal = turn;
        JoinWavyRingPoint(m_band, p);
    }
}

void CMapMagicZoneEffect::Render() {
    for (CParticle* p : m_circles) {
        // The blend is set at draw time for the circles, and below for the rings; the sparkles
        // drawn in between keep the blend they were created with.
        p->m_destBlend = 6;
        DrawFullQuad(p);
    }
    DrawFullQuads(m_sparkles);
    for (CParticle* p : m_rings)
        p->m_destBlend = 6;
    DrawRibbon(m_rings);
}

void CMapMagicZoneEffect::ReleaseParts() {
    ReleaseAll(m_circles);
    ReleaseAll(m_sparkles);
    ReleaseAll(m_rings);
}
