/*
 * Builds strips of quads in which neighbours share an edge, and draws them. A ring point gets its
 * angle from BandAngle and its edge from RingEdge, and CRibbonBand::Join stretches the quad from
 * the last edge to this one. The band remembers a single edge, so points have to be joined in
 * order, one ring after another.
 */
#include "effect/classes/Ribbon.h"

#include "effect/classes/ClassCommon.h"

// The division comes first and drops the rest: a span of 360 gives steps of 18, but 350 gives 17,
// so point 20 lies 340 past the start.
int32_t BandAngle(int32_t span, int32_t index, float start) {
    return static_cast<int32_t>(static_cast<float>(span / 20 * index) + start) % 360;
}

// At tilt 90 the outer point stands `width` above the inner one; at 0 it lies level with it, at
// radius + width.
RibbonEdge RingEdge(int32_t angle, float radius, int32_t tilt, float width, float y) {
    const float c = GetCos(angle), s = GetSin(angle);
    const float lean = GetCos(tilt) * width;
    RibbonEdge e;
    e.inner = {radius * c, y, radius * s};
    e.outer = {radius * c + c * lean, y - GetSin(tilt) * width, radius * s + s * lean};
    return e;
}

void CRibbonBand::Join(CParticle* p, int32_t index, const RibbonEdge& edge) {
    // A point the pool did not hand out is skipped: the next one joins the last that exists.
    if (!p)
        return;
    SetCorner(p->m_corner[1], edge.outer);
    SetCorner(p->m_corner[3], edge.inner);
    if (index != 0) {
        SetCorner(p->m_corner[0], m_lastOuter);
        SetCorner(p->m_corner[2], m_lastInner);
    }
    // Comes last, since it overwrites the edge that corners 0 and 2 are taken from.
    Seed(edge);
}

CParticle* NewBandPoint(const vector3d& at, int32_t effectId, int32_t index, int32_t ring,
                        const BandRingLook& look) {
    CParticle* p = fx::NewTexturedQuad(at, 5, effectId, index, ring, look.kind, look.texture);
    if (!p)
        return nullptr;
    p->m_alpha = look.alpha;
    p->SetColor(look.red, look.green, look.blue);
    p->SetWorkInt(band_slot::kSpan, look.span);
    p->SetWorkInt(band_slot::kTilt, look.tilt);
    p->SetWorkFloat(band_slot::kHeight, 0);
    p->m_speed = look.height;
    p->m_angle = look.angle;
    p->m_size = look.radius;
    p->m_age = look.age;
    return p;
}

void AddStandingRing(std::vector<CParticle*>& parts, CRibbonBand& band, const vector3d& at, int32_t effectId,
                     int32_t ring, const BandRingLook& look) {
    for (int32_t i = 0; i <= 21; ++i) {
        CParticle* p = NewBandPoint(at, effectId, i, ring, look);
        if (!p)
            continue;
        // With a span of 350 and a start of 0, point 19 is at 323; setting point 20 to the start
        // angle bridges the rest.
        const int32_t angle = i == 20 ? static_cast<int32_t>(p->m_angle)
                                      : BandAngle(p->WorkInt(band_slot::kSpan), i, p->m_angle);
        const RibbonEdge edge = RingEdge(angle, p->m_size, p->WorkInt(band_slot::kTilt), p->m_speed);
        if (i >= 1 && i <= 20)
            band.Join(p, i, edge);
        else
            band.Seed(edge);
        parts.push_back(p);
    }
}

void JoinWavyRingPoint(CRibbonBand& band, CParticle* p) {
    const int32_t i = p->m_index;
    // 9 * i runs from 0 to 180 degrees over points 0 to 20, so the width is 0 at both ends and
    // full at point 10. p must not be null: it is read before Join checks it.
    const float width = GetSin(9 * i) * p->m_speed;
    band.Join(p, i,
              RingEdge(BandAngle(p->WorkInt(band_slot::kSpan), i, p->m_angle), p->m_size,
                       p->WorkInt(band_slot::kTilt), width));
}

CParticleDrawInfo RibbonDrawInfo(int32_t index, uint8_t flag) {
    CParticleDrawInfo info;
    info.noBillboard = false;
    info.vTop = 0;
    info.vBottom = 1;
    // Point 1 shows 0 to 1/21, and the right edge of a point is the left edge of the next, so the
    // texture runs on along the strip.
    info.uLeft = static_cast<float>(index - 1) / static_cast<float>(kRibbonSegments);
    info.uRight = static_cast<float>(index) / static_cast<float>(kRibbonSegments);
    info.flag = flag;
    info.useDepth = true;
    return info;
}

void DrawRibbonPoint(CParticle* p, uint8_t flag) {
    if (p)
        p->Draw(RibbonDrawInfo(p->m_index, flag));
}

void DrawRibbon(const std::vector<CParticle*>& points, uint8_t flag) {
    for (CParticle* p : points)
        if (p && p->m_index > 0)
            p->Draw(RibbonDrawInfo(p->m_index, flag));
}

void DrawFullQuad(CParticle* p, uint8_t flag) {
    // Lets an effect draw without asking whether the pool gave it a quad, as CCloud::Render does.
    if (!p)
        return;
    CParticleDrawInfo info;
    info.flag = flag;
    p->Draw(info);
}
