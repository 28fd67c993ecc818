// Circular bands of a texture standing round a spot: closed walls, open slanted crowns, widening
// ripples, the funnel of a portal, the column of a teleport and small auras on the ground. Each
// method fills the layers of one band primitive from a table on the frames it acts on.
#include "effect/skill/BandLayer.h"
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include <initializer_list>

namespace skill_fx {

namespace {

using skill_fx::Fl;
int16_t RandomDegrees() { return static_cast<int16_t>(Rand() % 360); }

/// The band primitive of an acting frame at the owner's place, with its texture and tint kind.
CEffectPrim* LaunchBand(CVelEffect& e, int kind, const std::string& texture, float tint) {
    // Callers return on frames where they launch nothing before they get here, so the owner's
    // place is taken on the acting frames only. A failed launch comes back as null with no tint
    // set.
    Follow(e);
    CEffectPrim* p = LaunchLayeredCp(e, kind, texture);
    if (p)
        p->m_size = tint;
    return p;
}

/// Layers 0 up from the rows; the rest stay as they are.
void FillLayers(CEffectPrim& p, std::initializer_list<BandLayer> rows) {
    // The position of a row in the list is its slot number. Nothing checks it against the size of
    // the slot array, so a list must not have more rows than there are slots.
    int k = 0;
    for (const BandLayer& row : rows)
        FillBandLayer(p.m_ring[k++], row);
}

} // namespace

bool ProcessRippleRings(CVelEffect& e, const EffectCall& call) {
    // Two sets of ripples one frame apart, the second turned and widened a little.
    const int f = e.m_frame;
    // Frame 0 launches nothing. This guard also keeps f - 1 within the two tables below.
    if (f != 1 && f != 2)
        return true;
    CEffectPrim* p = LaunchBand(e, 107, call.texts[0], 12);
    if (!p)
        return true;
    struct Row {
        int16_t spin;
        float size;
        int16_t tilt;
    };
    // The second table is the first with the spin 1 degree on, the size 0.2 larger and the tilt 1
    // degree lower, so the two sets lie close together without coinciding.
    static constexpr Row kFrames[2][4] = {
        {{270, 2.5f, 53}, {0, 5.0f, 60}, {90, 7.5f, 55}, {180, 10.0f, 50}},
        {{271, 2.7f, 52}, {1, 5.2f, 59}, {91, 7.7f, 54}, {181, 10.2f, 49}},
    };
    for (int k = 0; k < 4; ++k) {
        const Row& r = kFrames[f - 1][k];
        // One size serves as both height and radius, so a wider ripple is also a taller one.
        FillBandLayer(
            p->m_ring[k],
            {.arc = 360, .height = r.size, .spin = r.spin, .alpha = 0, .radius = r.size, .tilt = r.tilt});
    }
    return true;
}

bool ProcessFireWallRing(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    Follow(e);
    // The sound comes before the launch and so plays even if no primitive is to be had.
    Wave(e, "effect\\EF_FireWall.wav");
    CEffectPrim* p = LaunchBand(e, 118, call.texts[0], 13);
    if (!p)
        return true;
    // Three slanted crowns lean further out as they get lower and wider, round a closed upright
    // core of radius 2.2. Their arcs of 315 degrees leave gaps of 45, and the quarter turns
    // between them keep the gaps from lining up.
    FillLayers(*p, {{.arc = 315, .height = 25, .spin = 0, .alpha = 0, .radius = 2.4f, .tilt = 70},
                    {.arc = 315, .height = 22, .spin = 90, .alpha = 0, .radius = 2.7f, .tilt = 57},
                    {.arc = 315, .height = 19, .spin = 180, .alpha = 0, .radius = 3.0f, .tilt = 45},
                    {.arc = 360, .height = 30, .spin = 0, .alpha = 0, .radius = 2.2f, .tilt = 90}});
    return true;
}

bool ProcessSpinningCrown(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchBand(e, 50, call.texts[0], Fl(call.args[0]));
    if (!p)
        return true;
    // Only layer 0 is filled, so the others have to be switched off first.
    p->AllSlotsOff();
    BandLayer l{.arc = 315, .tilt = 90};
    l.height = Fl(25 + Rand() % 10);
    l.spin = RandomDegrees();
    // The start alpha is 41 to 50.
    l.alpha = static_cast<int16_t>(50 - Rand() % 10);
    // The phase of the pulsing radius.
    l.fadeTick = RandomDegrees();
    FillBandLayer(p->m_ring[0], l);
    return true;
}

bool ProcessWideningRings(CVelEffect& e, const EffectCall& call) {
    const int f = e.m_frame;
    // Frames 0 to 3 launch a primitive of their own, and the frame number decides how wide its
    // rings are.
    if (f < 0 || f > 3)
        return true;
    CEffectPrim* p = LaunchBand(e, 169, call.texts[0], Fl(call.args[0]));
    if (!p)
        return true;
    p->AllSlotsOff();
    for (int k = 0; k < 4; ++k) {
        BandLayer l{.arc = 360, .height = Fl(15 + k), .tilt = 80};
        l.spin = RandomDegrees();
        l.alpha = static_cast<int16_t>(Rand() % 100);
        // Frame 0 gives radii 0.5, 1.0, 1.5 and 2.0; frame 3 gives 6.5 to 8.0.
        l.radius = Fl(2 * f) + 0.5f * Fl(k + 1);
        RingSlot& s = p->m_ring[k];
        FillBandLayer(s, l);
        // The slot keeps the planned radius here while its actual radius is moved below. For frame
        // 2 and k = 1 the planned value is 5.0 and the actual one ends between 5.0 and 7.0.
        s.extra[3] = l.radius;
        const float change = 0.1f * Fl(Rand() % 21);
        // This must follow FillBandLayer, which would overwrite the shifted radius. Even layers
        // move inward and odd ones outward, by up to 2.0.
        s.radius += k % 2 == 0 ? -change : change;
    }
    return true;
}

bool ProcessGroundAura(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchBand(e, 36, call.texts[0], Fl(call.args[0]));
    if (!p)
        return true;
    p->AllSlotsOff();
    BandLayer l{.arc = 360, .height = 15, .radius = 2.6f, .tilt = 80};
    l.spin = RandomDegrees();
    // The random start alpha of 0 to 99 keeps auras launched together from looking alike.
    l.alpha = static_cast<int16_t>(Rand() % 100);
    FillBandLayer(p->m_ring[0], l);
    return true;
}

bool ProcessClosedWall(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchBand(e, 24, call.texts[0], 0);
    if (!p)
        return true;
    // Arc, tilt and alpha are left to the defaults of BandLayer: a full circle, upright, starting
    // invisible. Steps of 0.1 in radius keep the four walls from lying in one surface.
    FillLayers(*p, {{.height = 40, .spin = 180, .radius = 8.0f},
                    {.height = 39, .spin = 270, .radius = 7.9f},
                    {.height = 38, .spin = 0, .radius = 7.8f},
                    {.height = 37, .spin = 90, .radius = 7.7f}});
    return true;
}

bool ProcessPortalRing(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    Follow(e);
    Wave(e, "effect\\EF_Portal.wav", -150);
    // The texture is fixed here rather than taken from the call, so LaunchBand is not used;
    // placing the effect and setting the tint are done by hand.
    CEffectPrim* p = LaunchLayered(e, 60, {"effect\\ring_blue.tga"});
    if (!p)
        return true;
    p->m_size = 4;
    // Two upright walls form the funnel and two almost flat bands, at 10 and 5 degrees, lie round
    // its foot.
    const BandLayer rows[4] = {{.height = 30, .radius = 3.7f, .tilt = 90},
                               {.height = 30, .radius = 3.4f, .tilt = 90},
                               {.height = 4, .radius = 3.6f, .tilt = 10},
                               {.height = 4, .radius = 3.7f, .tilt = 5}};
    for (int k = 0; k < 4; ++k) {
        BandLayer l = rows[k];
        // The walls have nearly the same radius, so random start angles keep the texture from
        // repeating in step.
        l.spin = RandomDegrees();
        l.fadeTick = 1400;
        FillBandLayer(p->m_ring[k], l);
    }
    return true;
}

bool ProcessTeleportColumn(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    Follow(e);
    Wave(e, "effect\\EF_Teleportation.wav");
    CEffectPrim* p = LaunchBand(e, 60, call.texts[0], 4);
    if (!p)
        return true;
    // A tall thin core inside ever shorter, wider and more slanted bands.
    FillBandLayer(p->m_ring[3], {.height = 20, .spin = 0, .radius = 2.4f, .tilt = 84, .fadeTick = 60});
    FillBandLayer(p->m_ring[2], {.height = 45, .spin = 90, .radius = 2.2f, .tilt = 86, .fadeTick = 60});
    FillBandLayer(p->m_ring[1], {.height = 70, .spin = 180, .radius = 2.0f, .tilt = 88, .fadeTick = 60});
    // The core is more than twice as tall as the next band, and its fade tick comes 2 before that
    // of the others.
    FillBandLayer(p->m_ring[0], {.height = 180, .spin = 270, .radius = 1.8f, .tilt = 90, .fadeTick = 58});
    return true;
}

bool ProcessTiltedCrown(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchBand(e, 108, call.texts[0], Fl(call.args[0]));
    if (!p)
        return true;
    struct Row {
        float radius;
        int16_t tilt;
        float height;
        int16_t spin;
    };
    static constexpr Row kVariants[2][4] = {
        {{4.5f, 85, 27, 0}, {5.0f, 80, 28, 90}, {5.5f, 70, 29, 180}, {5.0f, 75, 30, 270}},
        {{5.5f, 50, 30, 90}, {6.0f, 55, 29, 180}, {6.5f, 65, 28, 270}, {6.0f, 60, 27, 0}},
    };
    // Any value other than 1 selects the first variant, so the index cannot leave the table.
    const Row* rows = kVariants[call.args[1] == 1 ? 1 : 0];
    for (int k = 0; k < 4; ++k) {
        const Row& r = rows[k];
        RingSlot& s = p->m_ring[k];
        FillBandLayer(
            s,
            {.arc = 315, .height = r.height, .spin = r.spin, .alpha = 0, .radius = r.radius, .tilt = r.tilt});
        // The crown waves its slant and height about these.
        s.extra[3] = Fl(r.tilt);
        // FillBandLayer does not touch these two words. They have to be written with every fill,
        // or a slot used before would wave about the values of its last layer.
        s.extra[4] = r.height;
    }
    return true;
}

bool ProcessShrinkingCrown(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchBand(e, 113, call.texts[0], 4);
    if (!p)
        return true;
    for (int k = 0; k < 4; ++k) {
        // The radii are 20, 19.5, 19 and 18.5, and the random start angles scatter the 45 degree
        // gaps of the open arcs.
        BandLayer l{.arc = 315, .height = 15, .alpha = 0, .radius = 20 - 0.5f * Fl(k), .tilt = 50};
        l.spin = RandomDegrees();
        FillBandLayer(p->m_ring[k], l);
    }
    return true;
}

} // namespace skill_fx
