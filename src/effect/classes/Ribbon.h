#pragma once
/// Bands of quads: a chain of particle quads in which every quad starts at the edge where the
/// quad before it ended, so a list of points becomes one continuous strip. An effect keeps one
/// band for all its strips; the last edge is handed on in creation order, and the point with
/// index 0 only seeds it.
#include "3dlib/Geometry.h"
#include "effect/Particle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// One point of a band: the edge the quad of this point ends at.
struct RibbonEdge {
    vector3d inner;
    vector3d outer;
};

/// Moves a corner to `at`, leaving its texture place and colour.
inline void SetCorner(TLVertex& v, const vector3d& at) {
    v.x = at.x;
    v.y = at.y;
    v.z = at.z;
}

/// The whole-degree angle of band point `index`: `span` degrees shared out over 20 whole steps
/// from `start`.
int32_t BandAngle(int32_t span, int32_t index, float start);

/// The points a band is built from, along a circle of whole degrees: inner on the circle of
/// `radius` at height `y`, outer pushed out by `width` along `tilt` degrees (negative y is up).
RibbonEdge RingEdge(int32_t angle, float radius, int32_t tilt, float width, float y = 0.0f);

class CRibbonBand {
  public:
    /// Gives the particle of point `index` its corners (1 outer, 3 inner; for an index above 0
    /// also 0 and 2 from the last edge), then remembers the edge for the next point.
    void Join(CParticle* p, int32_t index, const RibbonEdge& edge);
    /// Remembers the edge without touching any corner (points that keep their own corners).
    void Seed(const RibbonEdge& edge) {
        m_lastInner = edge.inner;
        m_lastOuter = edge.outer;
    }

    vector3d m_lastInner;
    vector3d m_lastOuter;
};

/// Working slots of a point of a ring standing about the effect: its tilt, the span its ring
/// sweeps and how high it stands now. Its height at full is `m_speed`, its radius `m_size`, its
/// start angle `m_angle`.
namespace band_slot {
inline constexpr size_t kTilt = 1, kSpan = 2, kHeight = 3;
}

/// How a standing ring's points start.
struct BandRingLook {
    const char* texture;
    int32_t alpha;
    int16_t red, green, blue;
    int32_t span;
    int32_t tilt;
    float height;
    float angle;
    float radius;
    int32_t age = 0;
    int32_t kind = 1;
};

/// A point of a standing ring with the effect's marks (serial `ring`), started as `look`
/// says; none when the pool gives none.
CParticle* NewBandPoint(const vector3d& at, int32_t effectId, int32_t index, int32_t ring,
                        const BandRingLook& look);

/// The 22 points of a standing ring, added to `parts` and joined into `band`: points 1 to 20
/// join it; the first and the last keep their own corners, and the first still starts the strip.
/// Point 20 ends at the ring's start angle, so the ring closes.
void AddStandingRing(std::vector<CParticle*>& parts, CRibbonBand& band, const vector3d& at, int32_t effectId,
                     int32_t ring, const BandRingLook& look);

/// Joins a point of a waving ring into `band`: on its ring at its band angle, as wide as its
/// height waved by its index.
void JoinWavyRingPoint(CRibbonBand& band, CParticle* p);

/// Turns a point of a waving ring on: ring r turns 3 + r whole degrees a tick.
inline void TurnWavyRingPoint(CParticle* p) {
    p->m_angle = static_cast<float>(static_cast<int>(static_cast<float>(p->m_serial) + p->m_angle + 3.0f));
}

/// Quads per band: point i shows u from (i - 1) / 21 to i / 21.
inline constexpr int32_t kRibbonSegments = 21;

/// The draw of band point `index`: billboard mode, v 0..1, u over the point's share of the band.
CParticleDrawInfo RibbonDrawInfo(int32_t index, uint8_t flag = 0);
/// Draws one point as a band quad, whatever its index.
void DrawRibbonPoint(CParticle* p, uint8_t flag = 0);
/// Draws every point whose index is above 0, in order.
void DrawRibbon(const std::vector<CParticle*>& points, uint8_t flag = 0);
/// Draws a particle as a full quad: billboard mode, u and v 0..1, depth on.
void DrawFullQuad(CParticle* p, uint8_t flag = 0);
/// Draws every particle twice as a full quad: under an additive blend, twice as bright.
template <class Parts> void DrawFullQuadsTwice(const Parts& parts) {
    for (CParticle* p : parts) {
        DrawFullQuad(p);
        DrawFullQuad(p);
    }
}
/// Draws every particle as a full quad, in order.
template <class Parts> void DrawFullQuads(const Parts& parts, uint8_t flag = 0) {
    for (CParticle* p : parts)
        DrawFullQuad(p, flag);
}
