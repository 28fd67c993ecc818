// Ground circles of billboards and rings: a green and a violet cross of standing quads, and a
// spinning blue tube pair over a growing yellow ring.
#include "effect/skill/SkillFx.h"

#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

namespace skill_fx {

namespace {

using skill_fx::Fl;

// One look of the cross, picked by effect id. The spacing is each quad's distance from the centre,
// and alpha is the value it starts with.
struct CrossLook {
    int id;
    float spacing;
    const char* texture;
    float width;
    float alpha;
    bool rampAlpha;
};

constexpr CrossLook kCrosses[] = {
    {137, 2.5f, "effect\\magic_green.tga", 2.5f, 180, false},
    {114, 5.0f, "effect\\magic_violet.tga", 5.0f, 0, true},
};

// Builds the whole cross on frame 0: two quads on each of two perpendicular axes, all turned by
// one facing angle. An id with no row in the table launches nothing and still returns true.
bool StandingCross(CVelEffect& e) {
    if (e.m_frame != 0)
        return true;
    const CrossLook* look = nullptr;
    for (const CrossLook& c : kCrosses)
        if (c.id == e.m_effectId)
            look = &c;
    if (!look)
        return true;
    e.m_duration = 9999;
    const int a = FacingAngle(e);
    const CMatrix m = Yaw(a);
    for (int d : {1, -1}) {
        const float spread = look->spacing * Fl(d);
        for (int quad = 0; quad < 2; ++quad) {
            CEffectPrim* p = Launch(e, 15);
            // A failed launch ends the build, leaving the quads already made in place.
            if (!p)
                return true;
            // The first quad of each pass sits on the turned z axis and faces 90 degrees away from
            // the one on the x axis. With a = 30 the yaws are 120 and 30.
            if (quad == 0) {
                p->m_anchorOffset = m.Transform({0, 0, spread});
                p->m_angleYaw = Fl(a + 90);
            } else {
                p->m_anchorOffset = m.Transform({spread, 0, 0});
                p->m_angleYaw = Fl(a);
            }
            p->m_duration = 9999;
            p->m_flags = 0x28;
            p->m_heightFlipPeriod = 50;
            p->m_height = 15;
            p->m_heightSpeed = 0.25f;
            Textures(*p, {look->texture});
            p->m_width = look->width;
            p->m_alpha = look->alpha;
            // Starting from alpha 0, steps of 30 reach the maximum of 180 after six.
            if (look->rampAlpha) {
                p->m_maxAlpha = 180;
                p->m_alphaSpeed = 180.0f / 6;
            }
            p->m_fadeOutFrame = p->m_duration - 35;
        }
    }
    return true;
}

} // namespace

// The effect id picks the colour, not the handler: both of these run the same code.
bool ProcessGreenCircle(CVelEffect& e, const EffectCall&) { return StandingCross(e); }

bool ProcessVioletCircle(CVelEffect& e, const EffectCall&) { return StandingCross(e); }

bool ProcessRingPair(CVelEffect& e, const EffectCall&) {
    const int f = e.m_frame;
    if (f != 0 && f != 5)
        return true;
    const int a = FacingAngle(e);
    if (CEffectPrim* p = Launch(e, 13)) {
        // The second tube starts 5 frames later and gets 15 frames instead of 20, so both end
        // together.
        p->m_duration = 20 - f;
        p->m_angleYaw = Fl(a + 20 * f);
        // Built from the yaw set just above, so it has to come after it. The tubes' yaws are a and
        // a + 100.
        p->m_dirMatrix = PitchYaw(Whole(p->m_anglePitch), Whole(p->m_angleYaw));
        p->m_topRadius = 8;
        p->m_topRadiusSpeed = 0.5f;
        p->m_topRadiusAccel = -0.03f;
        p->m_maxSize = 3;
        p->m_maxSizeSpeed = 0.5f;
        p->m_maxSizeAccel = -0.03f;
        p->m_height = 3.5f;
        p->m_alpha = Fl(240 - 7 * f);
        // Integer halves: the fade starts at 10 of 20 for the first tube and at 8 of 15 for the
        // second.
        p->m_fadeOutFrame = p->m_duration - p->m_duration / 2;
        Textures(*p, {"effect\\ring_blue.tga"});
    }
    if (f != 0)
        return true;
    if (CEffectPrim* p = Launch(e, 12)) {
        p->m_duration = 50;
        p->m_renderFlags |= 0x200;
        p->m_anglePitch = 90;
        p->m_radius = 8;
        p->m_radiusSpeed = 0.7f;
        // Thirty steps of this use up the starting speed of 0.7, so the ring's growth slows to a
        // stop before the fade at 35.
        p->m_radiusAccel = -(0.7f / 30);
        p->m_maxSize = 5;
        p->m_changeFrame = 20;
        p->m_changeSpeed = 0.08f;
        p->m_changeSpeedAccel = 0;
        p->m_alpha = 45;
        p->m_fadeOutFrame = 35;
        p->InitParticles();
        Textures(*p, {"effect\\ring_yellow.tga"});
    }
    return true;
}

} // namespace skill_fx
