/*
 * Builds three effects from textured quads: a ball that cycles through five pictures, a turning
 * dome with a flat ring around it, and a cloud made of five groups of parts. The dome and ring are
 * computed afresh from a step number derived from the age, so the same formulas run forwards or
 * backwards. The cloud's parts instead carry state from tick to tick, and the Reset functions both
 * set them up in Init and restart them in Process. A state byte and an atlas cell byte on each
 * cloud part link Process to Render.
 */
#include "effect/classes/StarEffects.h"

#include "effect/classes/ClassCommon.h"
#include "effect/classes/Ribbon.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

using namespace fx;

namespace {
CParticle* NewTextured(const vector3d& at, int32_t renderFlags, const char* texture) {
    CParticle* p = NewParticle(at, renderFlags);
    if (!p)
        return nullptr;
    p->SetTexture(texture);
    return p;
}
} // namespace

// ---------------------------------------------------------------- CJupitelThunderHit

void CJupitelThunderHit::Init() {
    for (const char* name :
         {"effect\\thunder_plazma_blast_a.bmp", "effect\\thunder_plazma_blast_b.bmp",
          "effect\\thunder_ball_d.bmp", "effect\\thunder_ball_e.bmp", "effect\\thunder_ball_f.bmp"})
        ballTextures.emplace_back(name);
    CParticle* p = NewParticle(m_pos, 515);
    if (!p)
        return;
    // Process raises the age before testing it, so the ball stays hidden for nine ticks and
    // appears on the tenth.
    p->m_age = -10;
    p->m_size = 7.5f;
    p->SetWorkByte(24, 0, 0);
    p->SetTexture(ballTextures[0]);
    balls.push_back(p);
}

void CJupitelThunderHit::Process() {
    for (CParticle* p : balls) {
        if (++p->m_age < 0)
            continue;
        // The index moves on before the texture is set, so the first picture shown is number 1,
        // followed by 2, 3, 4 and 0, one per tick. It is stored in a byte, which limits the list
        // to 256 pictures.
        size_t picture = p->WorkByte(24, 0) + 1u;
        if (picture >= ballTextures.size())
            picture = 0;
        p->SetWorkByte(24, 0, static_cast<uint8_t>(picture));
        if (picture < ballTextures.size())
            p->SetTexture(ballTextures[picture]);
        p->m_matLocal = FacingMatrix(p->m_size);
        p->m_pos = {m_pos.x, m_pos.y - 5.0f, m_pos.z};
    }
}

void CJupitelThunderHit::Render() {
    for (CParticle* p : balls)
        if (p->m_age >= 0)
            DrawFullQuad(p);
}

void CJupitelThunderHit::ReleaseParts() { ReleaseAll(balls); }

// ---------------------------------------------------------------- CStarEmperorEffect

namespace {
/// The point straight ahead (0, 0, -1) turned up by `lat` and round by `-lon` degrees.
vector3d DomePoint(int lat, int lon) {
    CMatrix m;
    // The tilt comes before the turn, so points with the same `lat` stay at one height all the way
    // round. In the other order the bands would be skewed.
    m.MakeXRotation(Rad(static_cast<float>(lat)));
    m.RotateY(Rad(static_cast<float>(-lon)));
    return m.Transform({0, 0, -1});
}
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
} // namespace

void CStarEmperorEffect::Init() {
    m_duration = m_effectId == 1203 ? 60 : 30;
    for (int a = 0; a < 6; ++a) {
        // Six bands from -90 to 90 degrees and twelve sectors make up to 72 quads. In the first
        // and last band two corners meet at a pole, so those quads are really triangles.
        const int lat0 = 30 * a - 90, lat1 = 30 * (a + 1) - 90;
        for (int b = 0; b < 12; ++b) {
            CParticle* p = NewTextured(m_pos, 1, "effect\\star_emperor\\boom.tga");
            if (!p)
                continue;
            const int lon0 = 30 * b, lon1 = 30 * (b + 1);
            // Corners 0 and 3 must stay diagonal opposites, because Render takes the texture
            // limits from those two.
            const vector3d c[4] = {DomePoint(lat0, lon0), DomePoint(lat0, lon1), DomePoint(lat1, lon0),
                                   DomePoint(lat1, lon1)};
            // The texture is stretched once around the dome and once from pole to pole, each quad
            // showing a twelfth by a sixth of it.
            const float u[4] = {b / 12.0f, (b + 1) / 12.0f, b / 12.0f, (b + 1) / 12.0f};
            const float v[4] = {a / 6.0f, a / 6.0f, (a + 1) / 6.0f, (a + 1) / 6.0f};
            for (int k = 0; k < 4; ++k) {
                p->m_corner[k].x = c[k].x;
                p->m_corner[k].y = c[k].y;
                p->m_corner[k].z = c[k].z;
                p->m_corner[k].u = Clamp01(u[k]);
                p->m_corner[k].v = Clamp01(v[k]);
            }
            domeQuads.push_back(p);
        }
    }
    for (int i = 0; i < 10; ++i) {
        CParticle* p = NewTextured(m_pos, 513, "effect\\star_emperor\\ring_white.tga");
        if (!p)
            continue;
        p->m_effectId = m_effectId;
        p->m_index = i;
        p->m_serial = 0;
        p->m_kind = 1;
        // Degrees per ring segment. Ten segments of 36 close the circle, so the loop count and
        // this number must change together.
        p->SetWorkInt(1, 36);
        rings.push_back(p);
    }
}

void CStarEmperorEffect::PlaySound() {
    if (m_effectId != 1203)
        return;
    AddSoundCue(0, "effect\\wizard_fire_pillar_a.wav", 1, 0);
    // The second cue falls at the turning point of 1203: its step reaches 0 at age 30 and grows
    // again from 31.
    AddSoundCue(0, "effect\\wizard_fire_pillar_b.wav", 31, 0);
}

// Turns age into the step that drives size, turn and alpha. For 1203, with a duration of 60, it
// runs from 30 down to 0 at age 30 and then up again, so the shape shrinks to a point and bursts
// out. Other ids simply grow from step 1.
int32_t CStarEmperorEffect::StepOf(int32_t age) const {
    if (m_effectId != 1203)
        return age + 1;
    const int32_t h = m_duration / 2;
    return age < h ? h - age : age - h;
}

int32_t CStarEmperorEffect::AlphaOf(int32_t age, int32_t t) const {
    const int32_t d = m_duration;
    if (m_effectId == 1203) {
        // For 1203 q is 15, and below that step alpha is t * 17, so it falls to 0 as the shape
        // closes to a point. The duration must be at least 4, or q is 0 and the division fails.
        const int32_t q = d / 4;
        return q <= t ? (d - t) * (255 / q) : t * (255 / q);
    }
    // With a duration of 30, q is 15 and 255 / q is 17: alpha climbs from 17 at age 0 to 255 at
    // age 14, drops to 14 * 17 = 238 at age 15 and reaches 0 at age 29.
    const int32_t q = d / 2;
    return q <= age ? (d - t) * (255 / q) : t * (255 / q);
}

void CStarEmperorEffect::Process() {
    const float d = static_cast<float>(m_duration);
    for (CParticle* p : domeQuads) {
        const int32_t t = StepOf(p->m_age);
        p->m_alpha = AlphaOf(p->m_age, t);
        // Closed form of a growth that starts at 1.15 a step and slows evenly. With a duration of
        // 30, step 30 gives 34.5 - 8.9 = 25.6. Working from t rather than adding up per tick is
        // what lets 1203 play it backwards.
        const float s =
            (1.15f / d) * -0.5f * static_cast<float>(t * (t + 1) / 2) + 1.15f * static_cast<float>(t);
        CMatrix m = ScaleMatrix(s, s, s);
        m.RotateY(Rad(static_cast<float>(3 * t)));
        p->m_matLocal = m;
        p->m_pos = m_pos;
        ++p->m_age;
    }
    for (CParticle* p : rings) {
        const int32_t t = StepOf(p->m_age);
        p->m_alpha = AlphaOf(p->m_age, t);
        const float e =
            (1.75f / d) * -0.5f * static_cast<float>(t * (t + 1) / 2) + 1.75f * static_cast<float>(t);
        // Until the outer radius passes 12 the inner one is 0 and the ring is a full disc. After
        // that the band is 12 to 13 wide, as the cast drops the fraction: an outer radius of 38.9
        // gives an inner one of 26.
        const float inner = e > 12.0f ? static_cast<float>(static_cast<int>(e - 12.0f)) : 0.0f;
        const int a0 = p->WorkInt(1) * p->m_index, a1 = p->WorkInt(1) * (p->m_index + 1);
        const float r[4] = {e, e, inner, inner};
        const int ang[4] = {a0, a1, a0, a1};
        for (int k = 0; k < 4; ++k) {
            p->m_corner[k].x = Cos(ang[k]) * r[k];
            p->m_corner[k].y = Sin(ang[k]) * r[k];
            p->m_corner[k].z = 0;
        }
        // The corners are laid out in the x-y plane; this quarter turn puts the ring flat on the
        // ground.
        p->m_matLocal.MakeXRotation(kQuarterTurn);
        p->m_pos = m_pos;
        ++p->m_age;
    }
}

void CStarEmperorEffect::Render() {
    for (CParticle* p : domeQuads)
        p->Draw(false, p->m_corner[0].v, p->m_corner[3].v, p->m_corner[0].u, p->m_corner[3].u, 0, true);
    // Each segment shows the same quarter of the texture's width, so the pattern repeats around
    // the ring.
    for (CParticle* p : rings)
        p->Draw(false, 0, 1, 0, 0.25f, 0, true);
}

void CStarEmperorEffect::ReleaseParts() {
    ReleaseAll(domeQuads);
    ReleaseAll(rings);
}

// ---------------------------------------------------------------- CNewCloudKillEffect

namespace {
constexpr const char* kCloudAtlas = "effect\\new_cloud_kill\\ef_cloud_kill.tga";
constexpr uint32_t kRestartMs = 5000;
// The state byte and the atlas cell byte lie at the start of one working slot.
constexpr size_t kBytes = 24;
uint8_t StarState(const CParticle* p) { return p->WorkByte(kBytes, 0); }
void SetStarState(CParticle* p, int v) { p->SetWorkByte(kBytes, 0, static_cast<uint8_t>(v)); }
uint8_t Cell(const CParticle* p) { return p->WorkByte(kBytes, 1); }
void SetCell(CParticle* p, int v) { p->SetWorkByte(kBytes, 1, static_cast<uint8_t>(v)); }
CParticle* NewCloudPart(const vector3d& at, int32_t effectId, int32_t index, const char* texture) {
    return NewTexturedQuad(at, 5, effectId, index, 0, 1, texture);
}

void ResetRing(CParticle* p) {
    p->m_alpha = 255;
    p->m_angle = 0;
    // The ring's age counts down. Process sets alpha to age * 4.25, so 60 gives the full 255, and
    // at 0 the state changes to 1, which hides the ring until the next restart.
    p->m_age = 60;
    SetStarState(p, 0);
    CParticle::SetDefaultCorners(p->m_corner);
}

void ResetGroundCloud(CParticle* p) {
    SetCell(p, Rand() % 2);
    const int a = Rand() % 360;
    // Ground clouds start on a circle of radius 18 around the effect, not spread over its area.
    p->m_offset = {Cos(a) * 18.0f, 0, Sin(a) * 18.0f};
    p->m_alpha = 255;
    p->m_size = static_cast<float>(Rand() % 31) * 0.1f + 2.0f;
    SetStarState(p, 0);
    p->m_speed = static_cast<float>(Rand() % 31) * 0.01f + 0.05f;
    CParticle::SetDefaultCorners(p->m_corner);
}

void ResetRisingCloud(CParticle* p) {
    p->m_alpha = 0;
    SetStarState(p, 0);
    p->m_age = 0;
    CParticle::SetDefaultCorners(p->m_corner);
    p->m_size = static_cast<float>(Rand() % 51) * 0.1f + 7.0f;
    const float r = static_cast<float>(Rand() % 13 + 2);
    const int a = Rand() % 360;
    // Lifted by half its own size: a cloud of size 8 starts at y -4.
    p->m_offset = {Cos(a) * r, p->m_size * -0.5f, Sin(a) * r};
    SetCell(p, Rand() % 4);
    p->SetWorkInt(0, Rand() % 151 + 50);
    p->m_speed = static_cast<float>(Rand() % 10) * 0.01f + 0.05f;
}

void ResetLightning(CParticle* p) {
    p->m_size = static_cast<float>(Rand() % 5 + 10);
    // For the lightning the state byte is a brightness countdown, not a phase: Process lowers it
    // by one a tick and sets alpha to 25 times the result.
    SetStarState(p, 10);
    SetCell(p, Rand() % 4);
    // Ticks until the next flash, 10 to 59. At least 10 are needed for the countdown from 10 to
    // reach 0, so that alpha is already 0 when the next flash is set up.
    p->SetWorkInt(1, Rand() % 50 + 10);
    p->m_angle = static_cast<float>(Rand() % 360);
    const float z = static_cast<float>(Rand() % 10 - 5);
    const float x = static_cast<float>(Rand() % 10 - 5);
    p->m_offset = {x, -10.0f, z};
    p->m_age = 0;
    CParticle::SetDefaultCorners(p->m_corner);
}

void ResetPuff(CParticle* p) {
    p->m_alpha = 0;
    p->SetWorkInt(0, Rand() % 50 + 150);
    SetStarState(p, 0);
    p->m_age = 0;
    CParticle::SetDefaultCorners(p->m_corner);
    const float r = static_cast<float>(Rand() % 15 + 2);
    const int a = Rand() % 360;
    p->m_offset = {Cos(a) * r, 0, Sin(a) * r};
    p->m_size = static_cast<float>(Rand() % 10) * 0.1f + 0.5f;
    p->m_speed = static_cast<float>(Rand() % 30) * 0.01f + 0.05f;
}

CMatrix TurnedFlat(float size, float angle, float tilt) {
    // The order matters: the quad is scaled, spun within its own plane and then tilted. Spinning
    // after the tilt would swing the tilted plane around instead.
    CMatrix m = ScaleMatrix(size, size, 1);
    m.RotateZ(Rad(angle));
    m.RotateX(tilt);
    return m;
}

} // namespace

void CNewCloudKillEffect::Init() {
    // Starting both clocks here makes the first restart come more than 5000 ms after Init, which
    // already sets up the first run.
    circleTimer = groundTimer = plat::TimeMs();
    if (CParticle* p = NewCloudPart(m_pos, m_effectId, 1, "effect\\new_cloud_kill\\ef_cloud_circle.tga")) {
        p->m_size = 20.0f;
        ResetRing(p);
        circle.push_back(p);
    }
    for (int i = 0; i < 100; ++i)
        if (CParticle* p = NewCloudPart(m_pos, m_effectId, i, kCloudAtlas)) {
            ResetGroundCloud(p);
            groundClouds.push_back(p);
        }
    for (int i = 0; i < 30; ++i)
        if (CParticle* p = NewCloudPart(m_pos, m_effectId, i, kCloudAtlas)) {
            ResetRisingCloud(p);
            // Must follow the reset, which sets the age to 0. A random wait of up to 70 ticks
            // keeps the clouds from rising in step; later resets bring no wait.
            p->m_age = -(Rand() % 71);
            risingClouds.push_back(p);
        }
    if (CParticle* p =
            NewCloudPart(m_pos, m_effectId, 1, "effect\\new_cloud_kill\\ef_comm_lightning_cloud.tga")) {
        p->m_alpha = 255;
        p->m_depthBias = 0.035f;
        ResetLightning(p);
        // Replaces the random wait chosen by ResetLightning, so the first flash is followed by a
        // fixed 50-tick cycle.
        p->SetWorkInt(1, 50);
        lightning.push_back(p);
    }
    for (int i = 0; i < 30; ++i)
        if (CParticle* p = NewCloudPart(m_pos, m_effectId, i, kCloudAtlas)) {
            ResetPuff(p);
            p->m_age = -(Rand() % 80);
            puffs.push_back(p);
        }
}

void CNewCloudKillEffect::Process() {
    const uint32_t now = plat::TimeMs();
    // Unsigned differences: the restarts go on across the clock's wrap.
    const bool ringDue = now - circleTimer > kRestartMs;
    const bool groundDue = now - groundTimer > kRestartMs;
    const float latitude = Rad(EffectCameraLatitude());

    // A restart is handled before the age test, so a hidden ring is visible again on the same
    // tick. Once past 0 the age keeps falling, but state 1 keeps the ring from being drawn.
    for (CParticle* p : circle) {
        if (ringDue)
            ResetRing(p);
        if (p->m_age == 0) {
            SetStarState(p, 1);
        } else {
            p->m_angle = static_cast<float>(static_cast<int>(p->m_angle + 1) % 360);
            p->m_alpha = static_cast<int32_t>(static_cast<float>(p->m_age) * 4.25f);
            p->m_matLocal = TurnedFlat(p->m_size, p->m_angle, kQuarterTurn);
            p->m_pos = m_pos;
        }
        --p->m_age;
    }
    if (ringDue)
        circleTimer = now;

    for (CParticle* p : groundClouds) {
        if (groundDue)
            ResetGroundCloud(p);
        p->m_alpha = std::max(0, p->m_alpha - 3);
        // From 255, three a tick reaches 0 after 85 ticks, and the cloud then stays hidden until
        // groundDue. Leaving here also protects the division by alpha below.
        if (p->m_alpha == 0) {
            SetStarState(p, 1);
            continue;
        }
        p->m_size -= p->m_size / static_cast<float>(p->m_alpha);
        p->m_offset.y -= p->m_speed;
        p->m_pos = m_pos + p->m_offset;
        p->m_angle = static_cast<float>(static_cast<int>(p->m_angle + 1) % 360);
        p->m_matLocal = TurnedFlat(p->m_size, p->m_angle, latitude);
    }
    if (groundDue)
        groundTimer = now;

    for (CParticle* p : risingClouds) {
        // A zero or negative age means waiting. A cloud just reset has age 0 and is skipped by
        // Render, then starts on the next tick.
        if (++p->m_age <= 0)
            continue;
        const int peak = p->WorkInt(0);
        if (StarState(p) == 0) {
            p->m_alpha = std::min(p->m_alpha + 2, peak);
            if (p->m_alpha >= peak)
                SetStarState(p, 1);
        } else if (StarState(p) == 1) {
            p->m_alpha = std::max(0, p->m_alpha - 1);
            if (p->m_alpha == 0) {
                ResetRisingCloud(p);
                continue;
            }
            // Because alpha drops by exactly 1 a tick, these shares add up to an even shrink: with
            // a peak of 101, the size is down to 50/100 of its start when alpha reaches 51.
            p->m_size -= p->m_size / static_cast<float>(p->m_alpha);
        }
        p->m_offset.y -= p->m_speed;
        p->m_pos = m_pos + p->m_offset;
        p->m_matLocal = FacingMatrix(p->m_size);
    }

    for (CParticle* p : lightning) {
        if (p->m_age >= p->WorkInt(1)) {
            ResetLightning(p);
            continue;
        }
        // Held at 0 because the state is stored in an unsigned byte, where -1 would become 255 and
        // light the flash again. A flash shows for nine ticks, with alpha from 225 down to 25.
        const int b = std::max(0, StarState(p) - 1);
        p->m_alpha = b * 25;
        SetStarState(p, b);
        p->m_matLocal = TurnedFlat(p->m_size, p->m_angle, latitude);
        CMatrix turn;
        // The offset turns with the camera, so the flash keeps its place in the view as the player
        // looks around.
        turn.MakeYRotation(Rad(EffectCameraRotation()));
        p->m_pos = m_pos + turn.Transform(p->m_offset);
        ++p->m_age;
    }

    for (CParticle* p : puffs) {
        if (++p->m_age <= 0)
            continue;
        const int peak = p->WorkInt(0);
        if (StarState(p) == 0) {
            p->m_alpha = std::min(p->m_alpha + 5, peak);
            if (p->m_alpha >= peak)
                SetStarState(p, 1);
        } else if (StarState(p) == 1) {
            p->m_alpha = std::max(0, p->m_alpha - 2);
            if (p->m_alpha == 0) {
                ResetPuff(p);
                continue;
            }
            if (peak != 0)
                p->m_size = p->m_size / static_cast<float>(peak) * static_cast<float>(p->m_alpha);
        }
        p->m_offset.y -= p->m_speed;
        p->m_pos = m_pos + p->m_offset;
        p->m_matLocal = FacingMatrix(p->m_size);
    }
}

void CNewCloudKillEffect::Render() {
    for (CParticle* p : circle)
        if (StarState(p) == 0)
            DrawFullQuad(p);
    for (CParticle* p : groundClouds)
        if (StarState(p) == 0) {
            // The arguments are top, bottom, left and right as fractions of the atlas. Cells 0 and
            // 1 pick the second and third columns of the third row; the puffs below use the first
            // column of that row.
            const float c = static_cast<float>(Cell(p));
            p->Draw(false, 0.5f, 0.75f, (c + 1) * 0.25f, (c + 2) * 0.25f, 0, true);
        }
    for (CParticle* p : risingClouds)
        if (p->m_age > 0) {
            // The rising clouds use the four cells of the top row: cell 2 spans 0.5 to 0.75
            // across.
            const float c = static_cast<float>(Cell(p));
            p->Draw(false, 0, 0.25f, c * 0.25f, (c + 1) * 0.25f, 0, true);
        }
    for (CParticle* p : lightning)
        if (StarState(p) > 0) {
            // The lightning texture is a grid of two by two: cell 3 gives column 1 and row 1, so
            // both u and v run from 0.5 to 1.
            const float u = static_cast<float>(Cell(p) % 2) * 0.5f,
                        v = static_cast<float>(Cell(p) / 2) * 0.5f;
            p->Draw(false, v, v + 0.5f, u, u + 0.5f, 0, true);
        }
    for (CParticle* p : puffs)
        if (p->m_age > 0)
            p->Draw(false, 0.5f, 0.75f, 0, 0.25f, 0, true);
}

void CNewCloudKillEffect::ReleaseParts() {
    ReleaseAll(circle);
    ReleaseAll(groundClouds);
    ReleaseAll(risingClouds);
    ReleaseAll(lightning);
    ReleaseAll(puffs);
}
