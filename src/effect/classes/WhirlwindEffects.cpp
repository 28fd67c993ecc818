/*
 * Animates band quads that wind round an owner, in two effects that share one corner builder. Each
 * spiral segment keeps its angle, sweep, tilt, radius and height in its particle; Process steps
 * them, then CSpiralBand::Build computes new corners and joins them to the segment before. The
 * vectors must therefore stay in the order Init fills them: band by band, index 0 first.
 * CStormKickEffect steps each segment by itself and also spins the owner, while CRotateLineEffect
 * runs one set of values along each band through CSharedBandStep.
 */
#include "effect/classes/WhirlwindEffects.h"

#include "actor/GameActor.h"
#include "effect/classes/ClassCommon.h"
#include "effect/classes/Ribbon.h"
#include "platform/text/Codepage.h"

#include <algorithm>

using namespace fx;

namespace {
// Storm ring slots.
constexpr size_t kRingRadius = 5, kRingHeightStep = 6;

struct SpiralSize {
    float height, heightPerBand, size, sizePerBand;
};
/// By id and variant: height - band x step, size - band x step.
SpiralSize SpiralOf(int32_t id, int variant) {
    // Bands 0 to 3 of variant 0 get heights 28, 23, 18, 13 and radii 10, 8, 6, 4 here; for other
    // ids they get 48, 43, 38, 33 and 14, 12, 10, 8.
    if (id == 1223)
        return variant == 0 ? SpiralSize{28, 5, 10, 2} : SpiralSize{18, 5, 5, 1};
    return variant == 0 ? SpiralSize{48, 5, 14, 2} : SpiralSize{28, 5, 6, 1};
}
} // namespace

bool CSharedBandStep::Step(CParticle* p) {
    // Segment 0 reloads the values from its own particle on each pass, and every later segment
    // adds one more step. With segment 0 at 90 degrees, this pass sets it to 95, segment 1 to 100
    // and segment 20 to 195.
    if (p->m_index == 0) {
        m_sharedAngle = static_cast<int32_t>(p->m_angle);
        m_sharedSweep = p->WorkInt(spiral_slot::kSweep);
        m_sharedAlpha = p->m_alpha;
        m_sharedSize = p->m_size;
        // Never cleared again, so a later band that lacks its segment 0 steps on from the values
        // of the band before.
        m_started = 1;
    }
    if (!m_started)
        return false;
    m_sharedAngle += 5;
    p->m_angle = static_cast<float>(m_sharedAngle % 360);
    m_sharedSweep = std::min(m_sharedSweep + 3, 180);
    p->SetWorkInt(spiral_slot::kSweep, m_sharedSweep);
    // The age is the segment's own, but the size adds up along the band, so it flares: from 7,
    // segment 0 becomes 7.1 and segment 20 becomes 9.1. Between ages 13 and 50 the alpha is left
    // as it is.
    if (p->m_age > 12) {
        m_sharedSize += 0.1f;
        p->m_size = m_sharedSize;
        if (p->m_age > 50) {
            m_sharedAlpha = std::max(0, m_sharedAlpha - 1);
            p->m_alpha = m_sharedAlpha;
        }
    } else {
        m_sharedAlpha += 1;
        p->m_alpha = m_sharedAlpha;
    }
    return true;
}

void CSpiralBand::Build(CParticle* p, int32_t divisor, float width, float lift) {
    const int j = p->m_index;
    // The sweep division is in whole degrees: sweep 30 over 20 gives 1 degree per segment, and 180
    // over 21 gives 8, not 8.57.
    const int q =
        static_cast<int>(static_cast<float>(j * (p->WorkInt(spiral_slot::kSweep) / divisor)) + p->m_angle) %
        360;
    const int t = p->WorkInt(spiral_slot::kTilt);
    const float r = p->m_size, h = p->m_speed;
    const vector3d inner{Cos(q) * r, -h, Sin(q) * r};
    // At tilt 90 the outer edge keeps the inner radius and differs only in y; at 80 it leans out
    // by about 0.17 of the width, at 100 in by as much.
    const float reach = r + Cos(t) * width;
    const vector3d outer{Cos(q) * reach, lift - h - Sin(t) * width, Sin(q) * reach};
    m_edges.Join(p, j, {inner, outer});
}

// ---------------------------------------------------------------- CStormKickEffect

void CStormKickEffect::PlaySound() {
    if (m_effectId == 435)
        AddSoundCue(0, plat::codepage::K("effect\\T_회오리차기.wav").c_str(), 5, 0);
}

void CStormKickEffect::Init() {
    // This id has no storm ring; m_ringParticles stays empty and the loops over it do nothing.
    if (m_effectId == 1223) {
        AddSpiral(0);
        AddSpiral(1);
        m_duration = 60;
        return;
    }
    AddStormRing();
    AddSpiral(0);
    AddSpiral(1);
    m_duration = 100;
}

void CStormKickEffect::AddStormRing() {
    float shrink = 0;
    for (int i = 0; i < 10; ++i) {
        CParticle* p = NewQuad(m_pos, 5, m_effectId, i, 0, 1);
        // Added before the null check so that a failed quad does not change the size of the later
        // ones. The sum is 2 at i = 1, 3.8 at i = 2 and 10.8 at i = 9, taking the radius from 40
        // down to 18.4.
        if (i > 0)
            shrink += 2.2f - 0.2f * static_cast<float>(i);
        if (!p)
            continue;
        p->SetTexture("effect\\storm2.tga");
        p->SetWorkFloat(kRingRadius, 40);
        p->m_alpha = 0;
        p->m_angle = static_cast<float>(Rand() % 360);
        p->m_size = 2;
        p->m_speed = 50;
        p->SetWorkFloat(kRingHeightStep, 5);
        p->SetColor(50, 50, 255);
        // A flat square a step higher and smaller than the one below, turned 45 degrees on.
        const float radius = 40 - p->m_size * shrink;
        const float y = 5.0f * static_cast<float>(i) - 50 - 1;
        const int b = (45 * i + static_cast<int>(p->m_angle)) % 360;
        auto at = [&](int a) { return vector3d{radius * Cos(a % 360), y, radius * Sin(a % 360)}; };
        SetCorner(p->m_corner[3], at(b + 90));
        SetCorner(p->m_corner[1], at(b + 180));
        SetCorner(p->m_corner[0], at(b + 270));
        SetCorner(p->m_corner[2], at(b));
        m_ringParticles.push_back(p);
    }
}

void CStormKickEffect::AddSpiral(int variant) {
    const SpiralSize s = SpiralOf(m_effectId, variant);
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j <= 20; ++j) {
            CParticle* p = NewQuad(m_pos, 5, m_effectId, j, g, 1);
            if (!p)
                continue;
            p->SetTexture("effect\\cloud11.tga");
            p->m_alpha = 0;
            p->SetWorkInt(spiral_slot::kSweep, 30);
            p->m_angle = static_cast<float>(90 * g);
            // Drawn anew for each segment, which makes the band's edge uneven; the rotating line
            // draws one tilt per band.
            p->SetWorkInt(spiral_slot::kTilt, 80 + Rand() % 21);
            p->SetWorkFloat(spiral_slot::kWidth, 1);
            p->SetWorkFloat(spiral_slot::kLift, 0);
            p->SetColor(255, 255, 255);
            p->m_speed = s.height - s.heightPerBand * static_cast<float>(g);
            p->m_size = s.size - s.sizePerBand * static_cast<float>(g);
            // Both variants share this vector; an index back at 0 marks where a new band starts.
            m_spiralParticles.push_back(p);
        }
}

void CStormKickEffect::Process() {
    for (CParticle* p : m_ringParticles) {
        p->m_pos = m_pos;
        // Alpha climbs to 41 by age 40, holds until age 60, then loses 1 a step.
        if (p->m_age > 60)
            p->m_alpha = std::max(0, p->m_alpha - 1);
        if (p->m_age <= 40)
            p->m_alpha += 1;
        // The remainder keeps its sign, so the angle runs between -359 and 359, which the rotation
        // takes equally well.
        p->m_angle =
            static_cast<float>(static_cast<int>(p->m_angle - static_cast<float>(3 + Rand() % 3)) % 360);
        p->m_matLocal.MakeYRotation(Rad(p->m_angle));
        ++p->m_age;
    }
    for (CParticle* p : m_spiralParticles) {
        p->m_pos = m_pos;
        p->SetWorkInt(spiral_slot::kSweep, std::min(p->WorkInt(spiral_slot::kSweep) + 3, 180));
        p->m_angle = static_cast<float>(static_cast<int>(p->m_angle + 5) % 360);
        if (m_effectId == 1223) {
            // 31 steps of 3 bring alpha to 93 at age 30, then it falls at the same rate. Other ids
            // rise only to 12, and fade after age 50.
            p->m_alpha = p->m_age <= 30 ? p->m_alpha + 3 : std::max(0, p->m_alpha - 3);
        } else {
            if (p->m_age > 50)
                p->m_alpha = std::max(0, p->m_alpha - 1);
            if (p->m_age < 12)
                p->m_alpha += 1;
        }
        if (p->m_age > 12)
            p->m_size += 0.1f;
        // Comes after the steps above, since the corners are computed from the new sweep, angle
        // and size.
        m_band.Build(p, 20, 1, 0);
        ++p->m_age;
    }
    // 48 frames of 30 degrees make four full turns, so the owner ends at the heading it began
    // with. It is looked up each frame because it may no longer be found.
    if (m_frame < 48)
        if (EffectActor* owner = FindEffectActor(m_ownerId)) {
            owner->m_rotation += 30;
            if (owner->m_rotation > 360)
                owner->m_rotation -= 360;
        }
}

void CStormKickEffect::Render() {
    for (CParticle* p : m_ringParticles) {
        p->m_destBlend = 2;
        DrawFullQuad(p);
    }
    DrawRibbon(m_spiralParticles);
}

void CStormKickEffect::ReleaseParts() {
    ReleaseAll(m_ringParticles);
    ReleaseAll(m_spiralParticles);
}

// ---------------------------------------------------------------- CRotateLineEffect

void CRotateLineEffect::Init() {
    for (int g = 0; g < 4; ++g) {
        // One tilt for the whole band keeps its edge even.
        const int tilt = 80 + Rand() % 21;
        for (int j = 0; j <= 20; ++j) {
            CParticle* p = NewQuad(m_pos, 5, m_effectId, j, g, 1);
            if (!p)
                continue;
            p->SetTexture("effect\\cloud11.tga");
            p->SetWorkInt(spiral_slot::kSweep, 30);
            p->m_angle = static_cast<float>(90 * g);
            p->m_alpha = 50;
            p->SetWorkInt(spiral_slot::kTilt, tilt);
            p->m_size = static_cast<float>(7 - g);
            p->m_speed = static_cast<float>(28 - 5 * g);
            p->SetWorkFloat(spiral_slot::kLift, 3);
            p->SetWorkFloat(spiral_slot::kWidth, 1);
            if (m_effectId == 986) {
                p->SetColor(50, 50, 50);
                p->m_destBlend = 6;
            } else if (m_effectId == 1000) {
                p->SetColor(100, 100, 255);
                // Widens the bands' radii from 7, 6, 5, 4 to 10, 9, 8, 7.
                p->m_size += 3;
            }
            m_particles.push_back(p);
        }
    }
}

void CRotateLineEffect::Process() {
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        // A segment that cannot step keeps its corners and its age.
        if (!m_shared.Step(p))
            continue;
        // Step already puts each segment 5 degrees past the one before, so at full sweep they lie
        // 5 + 8 = 13 degrees apart and the band covers 260.
        m_band.Build(p, 21, 1, 3);
        ++p->m_age;
    }
}

void CRotateLineEffect::Render() {
    for (CParticle* p : m_particles)
        DrawRibbonPoint(p);
}

void CRotateLineEffect::ReleaseParts() { ReleaseAll(m_particles); }
