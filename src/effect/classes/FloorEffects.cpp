/*
 * Builds flat layers and ribbons of pooled quads that turn in place. One effect lays down six
 * textured quads, each with its own spin, and eight cloud strips; the other crosses five upright
 * hoops of twelve strips each. Init fills the part lists, Process derives each part's matrix or
 * edge from its stored angle, and Render shows what the last Process left. Init appends to the
 * lists, so ReleaseParts has to come before another Init.
 */
#include "effect/classes/FloorEffects.h"

#include "effect/classes/ClassCommon.h"

#include <algorithm>

using namespace fx;

namespace {
// Slots of a cloud band point: tilt, angle span, band width (its height is `m_speed`).
constexpr size_t kFloorTilt = 1, kSpan = 2, kWidth = 3;
// Slots of a chain point: hoop heading, angle span, centre offset, travel speed (its half width
// is `m_speed`, its travel angle `m_angle`).
constexpr size_t kHeading = 1, kCentre = 3, kTravel = 4;

constexpr const char* kLayerTextures[6] = {"effect\\hero_011.tga", "effect\\hero_001.tga",
                                           "effect\\hero_021.tga", "effect\\hero_002.tga",
                                           "effect\\hero_031.tga", "effect\\hero_003.tga"};
/// Degrees a tick each floor layer spins.
constexpr int kLayerSpin[6] = {1, 1, 2, 2, -1, -1};
} // namespace

// ---------------------------------------------------------------- CMagicFloorEffect

void CMagicFloorEffect::Init() {
    FloorLayers();
    CloudRings(0);
    CloudRings(1);
}

void CMagicFloorEffect::FloorLayers() {
    for (int i = 0; i < 6; ++i) {
        CParticle* p = NewQuad(m_pos, 5, m_effectId, i, 0, 1);
        if (!p)
            continue;
        p->SetTexture(kLayerTextures[i]);
        p->m_alpha = 255;
        p->m_angle = 0;
        p->m_size = 30.0f;
        m_floorLayers.push_back(p);
    }
}

void CMagicFloorEffect::CloudRings(int set) {
    for (int i = 0; i < 4; ++i) {
        const int turn = Rand() % 360;
        for (int j = 0; j <= 20; ++j) {
            CParticle* p = NewQuad(m_pos, 5, m_effectId, j, i, 1);
            if (!p)
                continue;
            p->SetTexture("effect\\cloud11.tga");
            p->m_alpha = 200;
            p->SetWorkInt(kSpan, 30);
            p->m_angle = static_cast<float>(turn);
            // The tilt is rolled for each point, 80 to 100 degrees, so the band is uneven, while
            // the start angle is shared by the whole ring to keep its points on one arc.
            p->SetWorkInt(kFloorTilt, 80 + Rand() % 21);
            p->SetWorkFloat(kWidth, 1.0f);
            p->SetColor(255, 100, 100);
            p->m_speed = static_cast<float>((set == 0 ? 48 : 28) - 5 * i);
            p->m_size = set == 0 ? 11.0f : 22.0f;
            m_ribbons.push_back(p);
        }
    }
}

void CMagicFloorEffect::Process() {
    for (CParticle* p : m_floorLayers) {
        p->m_pos = m_pos;
        // Wrap360 takes back a single turn, which is enough for steps of at most two degrees: 359
        // + 2 becomes 1, and 0 - 1 becomes 359.
        const int spin =
            Wrap360(static_cast<int>(p->m_angle + static_cast<float>(kLayerSpin[p->m_index % 6])));
        p->m_angle = static_cast<float>(spin);
        p->m_matLocal = GroundMatrix(p->m_size, static_cast<float>(spin));
        ++p->m_age;
    }
    for (CParticle* p : m_ribbons) {
        p->m_pos = m_pos;
        const int span = std::min(p->WorkInt(kSpan) + 3, 180);
        p->SetWorkInt(kSpan, span);
        const int turn = static_cast<int>(p->m_angle + 5.0f) % 360;
        p->m_angle = static_cast<float>(turn);
        // The alpha runs in a 300-tick cycle: 51 at t = 0, 62 at t = 11, held to t = 100, then
        // down by 1 a tick to 0 at t = 162, where it stays until the restart. The first tick
        // replaces the 200 set in CloudRings.
        const int t = p->m_age % 300;
        if (t == 0)
            p->m_alpha = 51;
        else if (t <= 11)
            p->m_alpha += 1;
        else if (t > 100)
            p->m_alpha = std::max(p->m_alpha - 1, 0);
        // Integer division opens the arc in whole degrees per point: a span of 33 gives 1 degree
        // and a 20-degree arc, the full 180 gives 9 degrees and half a circle.
        const int k = (span / 20 * p->m_index + turn) % 360;
        p->m_matLocal = CMatrix::Identity();
        m_band.Join(p, p->m_index,
                    RingEdge(k, p->m_size, p->WorkInt(kFloorTilt), p->WorkFloat(kWidth), -p->m_speed));
        ++p->m_age;
    }
}

void CMagicFloorEffect::Render() {
    DrawFullQuads(m_floorLayers);
    DrawRibbon(m_ribbons);
}

void CMagicFloorEffect::ReleaseParts() {
    ReleaseAll(m_floorLayers);
    ReleaseAll(m_ribbons);
}

// Reaches the floor layers only; the cloud strips keep the values from CloudRings.
void CMagicFloorEffect::ApplyEmitterParams() {
    for (CParticle* p : m_floorLayers) {
        p->m_renderFlags = 5;
        p->m_pos = m_pos;
        p->m_size = m_toolFloat42;
        p->m_angle = static_cast<float>(m_toolInt17);
        p->m_alpha = m_toolInt19;
        p->m_srcBlend = 5;
        p->m_destBlend = 7;
        CParticle::SetDefaultCorners(p->m_corner);
        p->m_age = 0;
    }
}

// ---------------------------------------------------------------- CMapChainEffect

void CMapChainEffect::Init() {
    m_particles.reserve(5 * 12 * 21);
    for (int heading : {25, 50, 95, 120, 165})
        Hoop(heading);
}

void CMapChainEffect::Hoop(int heading) {
    for (int r = 0; r < 12; ++r) {
        const bool glow = r > 5;
        for (int j = 0; j <= 20; ++j) {
            CParticle* p = NewQuad(m_pos, 5, m_effectId, j, r, 1);
            if (!p)
                continue;
            if (glow) {
                p->m_srcBlend = 5;
                p->m_destBlend = 7;
            } else {
                p->m_destBlend = 6;
            }
            p->m_speed = 10.0f;
            p->m_size = 14.0f;
            // Six strips of 60 degrees close the circle. Strips 6 to 11 lie on the same arcs as 0
            // to 5 with another blend: r = 8 gets 120, like r = 2.
            p->m_angle = static_cast<float>(60 * (glow ? r - 6 : r));
            p->SetWorkInt(kHeading, heading);
            p->m_alpha = 255;
            p->SetWorkInt(kSpan, 60);
            p->SetWorkFloat(kCentre, -14.0f);
            p->SetWorkFloat(kTravel, 1.0f);
            p->SetTexture("effect\\hero_005.tga");
            m_particles.push_back(p);
        }
    }
}

void CMapChainEffect::Process() {
    // Every point takes back the same billboard turn: one matrix for the tick.
    CMatrix undo;
    undo.MakeYRotation(-EffectCameraRotation() / 180.0f * kPi);
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        float travel = p->m_angle + p->WorkFloat(kTravel);
        if (travel >= 360.0f)
            travel -= 360.0f;
        p->m_angle = travel;
        if (p->m_serial > 5) {
            // Only the glow strips pulse. The alpha holds at 255 up to t = 250, then falls by 3 a
            // tick to 0 at t = 335; the next cycle climbs back to 255 by t = 84.
            const int t = p->m_age % 600;
            p->m_alpha = std::clamp(p->m_alpha + (t < 251 ? 3 : -3), 0, 255);
        }
        p->m_matLocal = undo;
        const int k =
            static_cast<int>(static_cast<float>(p->WorkInt(kSpan) / 20 * p->m_index) + travel) % 360;
        const float s = p->m_size, w = p->m_speed;
        const int heading = p->WorkInt(kHeading);
        const float st = Sin(heading), ct = Cos(heading);
        // The centre line is an upright circle of radius 14, its y running from -28 to 0 around
        // the effect's own. The edge then goes w = 10 to either side, at right angles to the
        // circle's plane, for a band 20 wide.
        const vector3d c{s * st * Cos(k), s * Sin(k) + p->WorkFloat(kCentre), s * ct * Cos(k)};
        const RibbonEdge edge{{c.x + w * ct, c.y, c.z - w * st}, {c.x - w * ct, c.y, c.z + w * st}};
        m_band.Join(p, p->m_index, edge);
        ++p->m_age;
    }
}

void CMapChainEffect::Render() {
    for (CParticle* p : m_particles) {
        // Point 0 only opens a strip, so 21 points draw 20 pieces.
        if (p->m_index <= 0)
            continue;
        if (p->m_serial < 6)
            p->m_destBlend = 6;
        DrawRibbonPoint(p, 1);
    }
}

void CMapChainEffect::ReleaseParts() { ReleaseAll(m_particles); }
