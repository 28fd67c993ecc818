// Sprite kinds that draw their trail more than once: the moving spark in four drifting copies,
// each with a soft larger glow (kind 167); a plain afterimage trail facing the way the master's
// owner faces (168); three ghosts per trail point that wander on the screen with a green outline
// (152); and a trail tinted by the master's forced colour with a one-pixel glow (153).
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "actor/AbleToMakeEffect.h"
#include "platform/time/Random.h"

#include <algorithm>

bool CEffectPrim::StepSpriteCopies() {
    ForActiveSlots([&](RingSlot& s, int) {
        const int heading = WrapDegrees(s.startAngle);
        s.extra[0] += GetCos(heading) * s.pointHeight[0];
        s.extra[2] += GetSin(heading) * s.pointHeight[0];
    });
    return StepMovingSprite();
}

void CEffectPrim::RenderSpriteTrailCopies(const CMatrix& view) {
    const bool clipColours = (m_flags & 0x200) != 0;
    for (const RingSlot& slot : m_ring) {
        // Only choice 1 is blue; any other takes the clip's own colours.
        const bool blue = slot.pointFlag[0] == 1;
        SpriteClipStyle glow;
        glow.grow = 4;
        glow.depthBias = 0.0002f;
        glow.renderFlags = 5;
        SpriteClipStyle sprite;
        sprite.renderFlags = 5;
        sprite.then = &glow;
        if (clipColours) {
            sprite.clipColour = glow.clipColour = true;
            sprite.alphaScale = 0.85f;
            glow.alphaScale = 0.5f;
            glow.green = glow.blue = 0x37;
            if (blue) {
                sprite.red = sprite.green = glow.red = 0x37;
                sprite.blue = glow.blue = 0xFF;
            }
        }
        const vector3d shift{slot.extra[0], slot.extra[1], slot.extra[2]};
        for (int i = 0; i < TrailCount(); ++i) {
            const TrailRecord& r = TrailAt(i);
            sprite.colour = glow.colour = r.argb;
            DrawSpriteClips(view, r.pos + shift, r.size, sprite);
        }
    }
}

namespace {

/// The three calls the afterimage kinds end with.
bool FinishCopies(CEffectPrim& p) {
    p.StepAlpha();
    p.StepTrail();
    return p.StepActFrame();
}

/// Moves a wander angle 2 degrees toward its target; a new target once it got there.
void WanderGhostAngle(float& angle, float& target) {
    const bool up = angle < target;
    angle += up ? 2.0f : -2.0f;
    if (up ? angle >= target : angle <= target)
        target = static_cast<float>(plat::Random() % 360);
    if (angle >= 360)
        angle -= 360;
    else if (angle < 0)
        angle += 360;
}

} // namespace

bool CEffectPrim::StepAfterimages() {
    if (m_master) {
        m_pos = m_master->m_pos;
        // The effect has no facing of its own: the afterimage faces the way the character it
        // belongs to faces, and keeps its last facing once that character is gone.
        if (m_master->m_owner)
            m_curAction = m_master->m_owner->m_curAction % 8;
    }
    ForActiveSlots([&](RingSlot& s, int) {
        ++s.tick;
        m_alpha = 255;
    });
    return FinishCopies(*this);
}

bool CEffectPrim::StepGhosts() {
    ForActiveSlots([&](RingSlot& s, int) {
        const int c = ++s.tick;
        if (c < 30) {
            if (s.pointFlag[0] == 2)
                m_alpha = std::min(100.0f, m_alpha + 3);
            else
                m_alpha = std::min(10.0f, m_alpha + 1);
        } else if (c >= m_duration - 29) {
            m_alpha = std::max(0.0f, m_alpha - 3);
        }
        for (int k = 0; k < 6; ++k)
            WanderGhostAngle(s.pointHeight[k], s.pointHeight[k + 6]);
        const auto cosOf = [&s](int k) { return GetCos(WrapDegrees(PrimInt(s.pointHeight[k]))); };
        const auto sinOf = [&s](int k) { return GetSin(WrapDegrees(PrimInt(s.pointHeight[k]))); };
        const float d = s.radius;
        s.extra[6] += cosOf(0) * d;
        s.extra[7] += sinOf(1) * d;
        s.extra[0] -= cosOf(2) * d;
        s.extra[1] += sinOf(3) * d;
        s.extra[9] -= cosOf(4) * d;
        s.extra[10] -= sinOf(5) * d;
    });
    return FinishCopies(*this);
}

bool CEffectPrim::StepTintedTrail() {
    ForActiveSlots([&](RingSlot& s, int) {
        const int c = ++s.tick;
        if (c <= 48)
            m_alpha = std::min(150.0f, m_alpha + 5);
        else if (c >= m_duration - 49)
            m_alpha = std::max(0.0f, m_alpha - 5);
    });
    return FinishCopies(*this);
}

namespace {

/// Each slot whose active byte is above 0 draws the whole trail while the alpha lasts.
template <class Draw> void DrawnSlots(const CEffectPrim& p, Draw draw) {
    if (p.m_alpha <= 0)
        return;
    for (const RingSlot& s : p.m_ring)
        if (static_cast<int8_t>(s.active) > 0)
            draw(s);
}

} // namespace

void CEffectPrim::RenderAfterimages(const CMatrix& view) {
    SpriteClipStyle style;
    style.slope = g_spriteTanFactor;
    style.depthBias = 0.001f;
    style.clipColour = true;
    style.renderFlags = m_renderFlags;
    DrawnSlots(*this, [&](const RingSlot&) {
        for (int i = 0; i < TrailCount(); ++i)
            DrawSpriteClips(view, TrailAt(i).pos, TrailAt(i).size, style);
    });
}

void CEffectPrim::RenderGhostCopies(const CMatrix& view) {
    const int a = PrimInt(m_alpha);
    DrawnSlots(*this, [&](const RingSlot& s) {
        const float ghosts[3][2] = {
            {s.extra[6], s.extra[7]}, {s.extra[0], s.extra[1]}, {s.extra[9], s.extra[10]}};
        for (int g = 0; g < 3; ++g) {
            SpriteClipStyle outline;
            outline.slope = g_spriteTanFactor;
            outline.grow = 2;
            outline.depthBias = 0.0002f;
            outline.renderFlags = 5;
            outline.colour = static_cast<uint32_t>(std::clamp(a, 0, 255)) << 24 |
                             (s.pointFlag[0] == 2 ? 0x0AFF0Au : 0x64FF64u);
            SpriteClipStyle ghost;
            ghost.slope = g_spriteTanFactor;
            ghost.clipColour = true;
            ghost.alpha = g == 1 ? a / 2 : a;
            ghost.renderFlags = 0x101;
            ghost.then = &outline;
            ghost.offsetX = outline.offsetX = ghosts[g][0];
            ghost.offsetY = outline.offsetY = ghosts[g][1];
            for (int i = 0; i < TrailCount(); ++i)
                DrawSpriteClips(view, TrailAt(i).pos, TrailAt(i).size, ghost);
        }
    });
}

void CEffectPrim::RenderTintedTrail(const CMatrix& view) {
    const int a = PrimInt(m_alpha);
    DrawnSlots(*this, [&](const RingSlot& s) {
        SpriteClipStyle glow;
        glow.slope = g_spriteTanFactor;
        glow.grow = 1;
        glow.depthBias = 0.0001f;
        glow.renderFlags = 5;
        glow.clipColour = glow.masterTint = true;
        glow.alpha = a;
        SpriteClipStyle sprite = glow;
        sprite.grow = 0;
        sprite.depthBias = 0;
        sprite.renderFlags = s.pointFlag[2] == 1 ? 5 : 0x101;
        sprite.then = &glow;
        for (int i = 0; i < TrailCount(); ++i)
            DrawSpriteClips(view, TrailAt(i).pos, TrailAt(i).size, sprite);
    });
}
