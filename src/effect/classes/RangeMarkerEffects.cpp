/*
 * Marks skill areas on the ground and fills the air with petals and light, using pooled quads.
 * Init sets the quads up, Process places them at each tick, Render draws them and ReleaseParts
 * gives them up. The index and serial passed to NewQuad double as coordinates: a cell's steps from
 * the centre, or a petal's slot in m_petalOffset. Other state of a quad sits in numbered work
 * slots, whose meaning changes with the kind of quad.
 */
#include "effect/classes/RangeMarkerEffects.h"

#include "actor/Skill.h"
#include "effect/classes/ClassCommon.h"
#include "effect/classes/Ribbon.h"
#include "res/Attr.h"
#include "world/World.h"

#include <algorithm>

using namespace fx;

namespace {

// Petal slots: the two drift angles and their targets.
constexpr size_t kDriftX = 3, kDriftZ = 4, kTargetX = 5, kTargetZ = 6;
// Glow slots.
constexpr size_t kGlowHeight = 3, kPulse = 4;
// Ray slots; the longitude is `m_angle`.
constexpr size_t kLatitude = 1, kWobble = 2, kCentre = 3, kAxis = 4;

// One row per effect id: the glow's colour, and the two from which a coin toss picks for each ray.
// For an id without a row the quads keep the colour they came with.
struct SphereColours {
    int32_t id;
    int16_t glow[3], rayA[3], rayB[3];
};
constexpr SphereColours kSphereColours[] = {
    {1197, {255, 124, 128}, {255, 124, 128}, {255, 74, 78}},
    {1198, {255, 255, 55}, {255, 255, 155}, {255, 255, 55}},
    {1199, {59, 204, 255}, {59, 204, 255}, {109, 154, 255}},
};

void SetCorner(TLVertex& v, float x, float y, float z) {
    v.x = x;
    v.y = y;
    v.z = z;
}
} // namespace

// ---------------------------------------------------------------- CSquareRangeEffect

void CSquareRangeEffect::Init() {
    m_squareSize = 7.0f;
    if (CParticle* p = NewQuad(m_pos, 5, m_effectId, 0, 0, 0)) {
        p->m_alpha = 255;
        p->SetColor(255, 255, 255);
        p->SetTexture("effect\\SquareRange.tga");
        p->m_size = m_squareSize * 2.5f;
        m_particles.push_back(p);
    }
    m_duration = 300;
    // The grey set here replaces the white from above, so 92 is the value that gets drawn.
    for (CParticle* p : m_particles) {
        p->SetColor(92, 92, 92);
        p->m_destBlend = 6;
    }
}

void CSquareRangeEffect::Process() {
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        CMatrix m = ScaleMatrix(p->m_size, p->m_size, 1);
        m.RotateX(Rad(90));
        p->m_matLocal = m;
        ++p->m_age;
    }
}

void CSquareRangeEffect::Render() { DrawFullQuads(m_particles); }

void CSquareRangeEffect::ReleaseParts() { ReleaseAll(m_particles); }

// ---------------------------------------------------------------- CCellRangeEffect

void CCellRangeEffect::Init() {
    // Only a ground skill object has an area; any other owner is marked by nothing.
    const auto* skill = dynamic_cast<const CSkill*>(FindEffectActor(m_ownerId));
    if (!skill)
        return;
    // A range r asks for (2r + 1) squared quads: 25 for 2, and 1681 at the cap of 20. Range 0
    // marks the centre cell, a negative one nothing. It is read once, so a later change does not
    // resize the area.
    const int32_t r = std::min(skill->m_range, kMaxCellRange);
    for (int32_t dy = -r; dy <= r; ++dy)
        for (int32_t dx = -r; dx <= r; ++dx) {
            CParticle* p = NewQuad(m_pos, -1, m_effectId, dx, dy, 1);
            if (!p)
                continue;
            p->m_alpha = 255;
            p->SetColor(255, 255, 255);
            p->SetTexture("effect\\torch_violet08.bmp");
            p->m_size = 8.0f;
            m_particles.push_back(p);
        }
}

void CCellRangeEffect::Process() {
    const CWorld* world = EffectWorld();
    const C3dAttr* attr = world ? world->m_attr : nullptr;
    for (CParticle* p : m_particles) {
        // Index -2 at a cell size of 5 lies 10 units below the centre's x. The height is looked up
        // per cell, so the marks follow the ground; without a world it is 0. Taking 1.2 off lifts
        // the mark, as negative y is up.
        const float x = m_pos.x + static_cast<float>(p->m_index) * m_cellSize;
        const float z = m_pos.z + static_cast<float>(p->m_serial) * m_cellSize;
        const float h = attr ? attr->GetHeight(x, z) : 0.0f;
        p->m_pos = {x, h - 1.2f, z};
        CMatrix m = ScaleMatrix(p->m_size, p->m_size, 1);
        m.RotateX(Rad(EffectCameraLatitude() + 180.0f));
        p->m_matLocal = m;
        ++p->m_age;
    }
}

void CCellRangeEffect::Render() {
    for (CParticle* p : m_particles) {
        // The texture and blend set here win over those from Init. The size works through the
        // matrix, so it shows once Process has run again.
        p->SetTexture("effect\\makibishi.bmp");
        p->m_size = 2.5f;
        p->m_destBlend = 6;
        DrawFullQuad(p);
    }
}

void CCellRangeEffect::ReleaseParts() { ReleaseAll(m_particles); }

// ---------------------------------------------------------------- CCherryBlossomEffect

void CCherryBlossomEffect::Restart(CParticle* p, int k) {
    m_petalOffset[k] = {0, static_cast<float>(Rand() % 100), 0};
    for (size_t slot = kDriftX; slot <= kTargetZ; ++slot)
        p->SetWorkFloat(slot, static_cast<float>(Rand() % 360));
}

void CCherryBlossomEffect::Init() {
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            CParticle* p = NewQuad(m_pos, 5, m_effectId, i, j, 2);
            if (!p)
                continue;
            p->SetTexture("effect\\cherry_circle.bmp");
            p->m_speed = 0.15f;
            p->m_size = 0.55f;
            p->m_alpha = 0;
            Restart(p, i + 4 * j);
            m_particles.push_back(p);
        }
}

void CCherryBlossomEffect::Process() {
    for (CParticle* p : m_particles) {
        // The slot comes from the quad's own marks, not its place in the list, so a quad the pool
        // refused does not shift the others. The clamp keeps it inside the 16 offsets.
        const int k = std::clamp(p->m_index + 4 * p->m_serial, 0, 15);
        vector3d& offset = m_petalOffset[k];
        const float s = p->m_speed;
        p->m_pos = m_pos;
        if (offset.y < 0) {
            // A petal rises 0.15 a tick: hidden up to its owner's height, at full alpha until -20,
            // then losing 4 a tick. 255 is gone after 64 ticks, before the 67 or so it takes to
            // reach -30 and start over.
            if (offset.y < -30) {
                Restart(p, k);
                p->m_alpha = 0;
            } else {
                // Each angle steps up by 3 or down by 2 towards its target, and a target less than
                // 3 away is replaced. From 100, a target of 101 gives angle 103 and a new target
                // in 0 to 99; a target of 100 gives 98 and 260 to 359, so the drift swings back.
                for (const auto& [current, target] :
                     {std::pair{kDriftX, kTargetX}, std::pair{kDriftZ, kTargetZ}}) {
                    const int c = static_cast<int>(p->WorkFloat(current));
                    const int d = static_cast<int>(p->WorkFloat(target)) - c;
                    p->SetWorkFloat(current, static_cast<float>(d > 0 ? c + 3 : c - 2));
                    if (std::abs(d) < 3)
                        p->SetWorkFloat(target,
                                        static_cast<float>(d < 1 ? 359 - RandBelow(c) : RandBelow(c)));
                }
                offset.x += Sin(static_cast<int>(p->WorkFloat(kDriftX))) * s;
                offset.z += Sin(static_cast<int>(p->WorkFloat(kDriftZ))) * s;
                p->m_alpha = offset.y < -20 ? std::max(0, p->m_alpha - 4) : 255;
            }
        }
        offset.y -= s;
        CMatrix m = ScaleMatrix(p->m_size, p->m_size, 1);
        m.RotateX(Rad(180.0f + EffectCameraLatitude()));
        m.Translate(offset);
        p->m_matLocal = m;
        ++p->m_age;
    }
}

void CCherryBlossomEffect::Render() { DrawFullQuadsTwice(m_particles); }

void CCherryBlossomEffect::ReleaseParts() { ReleaseAll(m_particles); }

// ---------------------------------------------------------------- CLightSphereEffect

void CLightSphereEffect::Init() {
    const SphereColours* colours = RowOfId(kSphereColours, m_effectId);
    for (int i = 0; i < 4; ++i) {
        CParticle* p = NewQuad(m_pos, 5, m_effectId, i, 0, 1);
        if (!p)
            continue;
        p->SetTexture("effect\\thunder_center.bmp");
        p->m_size = 3.5f;
        p->m_alpha = 1;
        p->SetWorkFloat(kGlowHeight, -10.0f);
        p->SetWorkFloat(kPulse, 0);
        if (colours)
            p->SetColor(colours->glow[0], colours->glow[1], colours->glow[2]);
        m_glows.push_back(p);
    }
    AddRays(0);
    AddRays(1);
}

// Asks for 4 * 80 = 320 rays, and Init calls it for both axes. The axis decides whether a ray's
// foot is spread along x or z, so from either side some rays show their width.
void CLightSphereEffect::AddRays(int axis) {
    const SphereColours* colours = RowOfId(kSphereColours, m_effectId);
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 80; ++i) {
            CParticle* p = NewQuad(m_pos, 5, m_effectId, i, r, 1);
            if (!p)
                continue;
            p->SetTexture("effect\\white02.bmp");
            p->m_alpha = 40;
            p->m_size = 1.0f;
            p->SetWorkInt(kLatitude, Rand() % 360);
            p->m_angle = static_cast<float>(Rand() % 360);
            p->SetWorkInt(kWobble, Rand() % 360);
            p->SetWorkFloat(kCentre, 10.0f);
            p->SetWorkFloat(kAxis, static_cast<float>(axis));
            const bool a = Rand() % 2 == 0;
            if (colours) {
                const int16_t* c = a ? colours->rayA : colours->rayB;
                p->SetColor(c[0], c[1], c[2]);
            }
            m_rays.push_back(p);
        }
}

void CLightSphereEffect::Process() {
    for (CParticle* p : m_glows) {
        p->m_pos = m_pos;
        // From 1 the glow reaches 255 after 254 ticks, holds until age 300 and is dark at age 555.
        // The rays lose their 40 from age 501 on and go out sooner, so the glows decide when
        // IsAlive turns false.
        p->m_alpha = p->m_age < 300 ? std::min(255, p->m_alpha + 1) : std::max(0, p->m_alpha - 1);
        const int pulse = (static_cast<int>(p->WorkFloat(kPulse)) + 2) % 360;
        p->SetWorkFloat(kPulse, static_cast<float>(pulse));
        const float size = Sin(pulse) * p->m_size * 0.05f + p->m_size;
        CMatrix m = FacingMatrix(size);
        m.Translate({0, p->WorkFloat(kGlowHeight), 0});
        p->m_matLocal = m;
        ++p->m_age;
    }
    for (CParticle* p : m_rays) {
        p->m_pos = m_pos;
        // Growing 2 percent a tick, a ray takes 117 ticks to get from 1 to just past 10.
        if (p->m_size < 10)
            p->m_size *= 1.02f;
        if (p->m_age > 500)
            p->m_alpha = std::max(0, p->m_alpha - 1);
        const int wobble = (p->WorkInt(kWobble) + 1 + Rand() % 2) % 360;
        p->SetWorkInt(kWobble, wobble);
        // The tip's distance from the centre swings between 0 and twice the size, so up to about
        // 20.
        const float rr = Sin(wobble) * p->m_size + p->m_size;
        const int lat = p->WorkInt(kLatitude);
        const int lon = static_cast<int>(p->m_angle);
        const float centre = p->WorkFloat(kCentre);
        const float x = Cos(lon) * Cos(lat) * rr, y = Sin(lat) * rr - centre, z = Sin(lon) * Cos(lat) * rr;
        // Two corners share the tip and the other two stand one unit apart at the centre, which
        // makes the quad a thin spike. The shape goes straight into the corners, so Process sets
        // no local matrix for rays.
        SetCorner(p->m_corner[0], x, y, z);
        SetCorner(p->m_corner[1], x, y, z);
        if (p->WorkFloat(kAxis) == 0) {
            SetCorner(p->m_corner[2], -0.5f, -centre, 0);
            SetCorner(p->m_corner[3], 0.5f, -centre, 0);
        } else {
            SetCorner(p->m_corner[2], 0, -centre, -0.5f);
            SetCorner(p->m_corner[3], 0, -centre, 0.5f);
        }
        ++p->m_age;
    }
}

void CLightSphereEffect::Render() {
    DrawFullQuads(m_glows);
    DrawFullQuads(m_rays);
}

void CLightSphereEffect::ReleaseParts() {
    ReleaseAll(m_glows);
    ReleaseAll(m_rays);
}

// Empty lists count as dark, so the effect is over at once if the pool gave nothing.
bool CLightSphereEffect::IsAlive() {
    auto lit = [](const CParticle* p) { return p->m_alpha >= 1; };
    return std::any_of(m_glows.begin(), m_glows.end(), lit) || std::any_of(m_rays.begin(), m_rays.end(), lit);
}
