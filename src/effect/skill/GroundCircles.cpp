// Circles laid on the ground round the owner and lights drifting above them: turning magic
// discs, pairs of spinning flat rings, columns and swirls of motes, and the short cast circles of
// slanted walls that many effects raise round the caster.
#include "effect/skill/SkillFx.h"

#include "actor/AbleToMakeEffect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

namespace {

// Serves both as the duration given to an endless effect and as the limit its frame counter is
// tested against.
constexpr int kNeverEnds = 99999999;

/// Effects that live for ever count to just below their end and start over, doing their
/// frame-0 work again.
void StartOverNearTheEnd(CVelEffect& e) {
    // Callers run this before their own frame-0 test: a counter at 99999998 becomes 0 here, so the
    // same call goes on to launch the primitives again. Run after the test, it would miss that
    // launch.
    if (e.m_frame >= kNeverEnds - 1) {
        e.m_frame = 0;
        e.m_duration = kNeverEnds;
    }
}

// Shared start of the launches below. The primitive takes the effect's duration as it stands at
// this moment, so a caller that raises `m_duration` has to do it first. Null means nothing was
// launched, and callers then leave without touching any layer.
CEffectPrim* LaunchCircleLayer(CVelEffect& e, int kind, const std::string& texture) {
    CEffectPrim* p = skill_fx::Launch(e, kind);
    if (!p)
        return nullptr;
    p->m_renderFlags = 5;
    p->m_duration = e.m_duration;
    skill_fx::TextureCp(*p, texture);
    return p;
}

/// The spinning-ring pair (kind 28): layers 0 and 1 flat rings of the radius seen from both sides.
void SpinRingPair(CVelEffect& e, const std::string& texture, float size, float radius, int16_t alpha) {
    CEffectPrim* p = LaunchCircleLayer(e, 28, texture);
    if (!p)
        return;
    p->m_size = size;
    // All four flags are written, so layers 2 and 3 are off whatever the primitive held before.
    for (int k = 0; k < 4; ++k)
        p->m_ring[k].active = k < 2 ? 1 : 0;
    for (int k = 0; k < 2; ++k) {
        RingSlot& s = p->m_ring[k];
        s.radius = radius;
        s.alpha = alpha;
        s.pointHeight[0] = -1.0f;
        s.tilt = static_cast<int16_t>(k == 0 ? 0 : 180);
    }
}

/// The four mote positions of a layer of kinds 27 and 29, x, y, z each.
void PutMote(RingSlot& s, int mote, float x, float y, float z) {
    s.extra[3 * mote] = x;
    s.extra[3 * mote + 1] = y;
    s.extra[3 * mote + 2] = z;
}

} // namespace

// Each call on frame 0 launches one primitive of four walls, so an effect may call it twice to lay
// two circles over each other. On later frames it only moves the effect to its owner.
void CVelEffect::LaunchCastCircle(int alphaBase, const char* texture, int variant) {
    if (m_owner)
        m_pos = m_owner->m_pos;
    if (m_frame != 0)
        return;
    // Raised before the launch because the primitive copies it; the longer life also stays on the
    // effect.
    if (m_duration < 56)
        m_duration = 56;
    CEffectPrim* p = LaunchCircleLayer(*this, 30, texture ? texture : "");
    if (!p)
        return;
    // Only the low byte of the variant counts, both in the choices here and in the value stored in
    // each wall.
    const auto v = static_cast<uint8_t>(variant);
    p->m_size = v == 1 ? 8.0f : v == 3 ? 10.0f : v == 5 ? 4.0f : v == 6 ? 12.0f : v == 15 ? 7.0f : 5.0f;
    const auto base = static_cast<int16_t>(alphaBase);
    constexpr int16_t kSpin[4] = {180, 270, 0, 90};
    const float top = v == 2 ? 25.0f : v == 22 ? 15.0f : 20.0f;
    // Short effects stagger the walls 5 frames apart, each rising from nothing.
    const bool staggered = m_duration < 61;
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->m_ring[k];
        // Clears the fields that are not set below, so nothing left in the slot reaches the wall.
        s = RingSlot{};
        s.active = 1;
        s.arc = 360;
        s.radius = 4.1f;
        s.tilt = 80;
        s.param = v;
        s.height = top - static_cast<float>(k);
        s.startAngle = kSpin[k];
        // The tallest wall is the most opaque: a base of 45 gives 180, 135, 90 and 45, while
        // heights fall by one from `top`.
        s.alpha = static_cast<int16_t>(base + 45 * (3 - k));
        s.tick = 0;
        // After the minimum above this covers durations 56 to 60. It replaces the alpha just
        // computed, and the ticks become 0, -5, -10 and -15.
        if (staggered) {
            s.alpha = 0;
            s.tick = -5 * k;
        }
    }
}

namespace skill_fx {

bool ProcessSpinRings(CVelEffect& e, const EffectCall& call) {
    StartOverNearTheEnd(e);
    Follow(e);
    if (e.m_frame != 0)
        return true;
    const int v = call.args[0];
    SpinRingPair(e, call.texts[0],
                 v == 1   ? 15.0f
                 : v == 2 ? 17.0f
                 : v == 3 ? 18.0f
                          : 4.0f,
                 v == 3 ? 24.0f : 15.0f, 200);
    return true;
}

bool ProcessWideSpinRings(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    // A wide, faint pair: radius 46 at alpha 25, against 15 or 24 at alpha 200 in the method
    // above.
    if (e.m_frame == 0)
        SpinRingPair(e, call.texts[0], 4.0f, 46.0f, 25);
    return true;
}

bool ProcessMagicDisc(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchCircleLayer(e, 26, call.texts[0]);
    if (!p)
        return true;
    const int v = call.args[0];
    // These variants take their radius from the effect's `m_auxPos.x`, falling back to 40 when it
    // is zero or negative.
    const bool sized = v == 4 || v == 14;
    p->m_size = sized ? 111.0f : v == 5 ? 112.0f : 110.0f;
    for (int k = 0; k < 4; ++k)
        p->m_ring[k].active = k == 0 ? 1 : 0;
    RingSlot& s = p->m_ring[0];
    if (v == 2 || v == 3)
        s.radius = 40.0f;
    else if (sized)
        s.radius = e.m_auxPos.x > 0 ? e.m_auxPos.x : 40.0f;
    else
        s.radius = 30.0f;
    // Chosen apart from the radius: variants 2 and 3 share radius 40, but 2 gets alpha 200 and 3
    // only 50.
    if (v == 4 || v == 5 || v == 14) {
        s.startAngle = 0, s.alpha = 250, s.pointHeight[0] = -0.5f;
    } else if (v == 1 || v == 3) {
        s.startAngle = 358, s.alpha = 50, s.pointHeight[0] = -0.4f;
    } else {
        s.startAngle = 0, s.alpha = 200, s.pointHeight[0] = -0.5f;
    }
    s.pointHeight[4] = static_cast<float>(v);
    return true;
}

bool ProcessMoteColumn(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchCircleLayer(e, 27, call.texts[0]);
    if (!p)
        return true;
    p->m_size = 0;
    // y grows downward, so a larger argument starts the motes higher: 5 gives -10.
    const float y = -2.0f * static_cast<float>(call.args[0]);
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.height = 0.15f;
        s.radius = 1.0f;
        // All motes start at one point on the axis; the random values below are what differs
        // between layers.
        for (int m = 0; m < 4; ++m)
            PutMote(s, m, 0, y, 0);
        for (int i = 0; i < 8; ++i)
            s.pointHeight[i] = static_cast<float>(Rand() % 360);
        s.pointFlag[0] = 1;
        s.pointFlag[1] = call.args[1] == 2 ? 2 : 0;
    }
    return true;
}

bool ProcessSwirlMotes(CVelEffect& e, const EffectCall& call) {
    StartOverNearTheEnd(e);
    Follow(e);
    if (e.m_frame != 0)
        return true;
    const int v = call.args[0];
    const char* texture = v == 0   ? "effect\\freezing_circle.bmp"
                          : v == 3 ? "effect\\ghost.bmp"
                                   : "effect\\whitelight.tga";
    CEffectPrim* p = LaunchCircleLayer(e, 29, texture);
    if (!p)
        return true;
    p->m_size = v == 2 ? 7.0f : 0.0f;
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->m_ring[k];
        // Variant 3 keeps one layer, so it shows four motes where the others have sixteen.
        s.active = v == 3 && k > 0 ? 0 : 1;
        s.height = v == 3 ? 0.6f : 0.15f;
        s.radius = v == 1 ? 2.4f : v == 3 ? 3.2f : 0.8f;
        s.pointFlag[0] = static_cast<uint8_t>(v == 1 ? 1 : v == 3 ? 11 : 0);
        for (int m = 0; m < 4; ++m) {
            float x = 0, z = 0;
            if (v == 3) {
                // A draw of 0 gives -8 and one of 14 gives 6. Other variants leave x and z at 0,
                // so their motes differ in place only by height.
                x = static_cast<float>(Rand() % 15 - 8);
                z = static_cast<float>(Rand() % 15 - 8);
            }
            const auto y = static_cast<float>(Rand() % 100);
            PutMote(s, m, x, y, z);
        }
        for (int i = 0; i < 16; ++i)
            s.pointHeight[i] = static_cast<float>(Rand() % 360);
    }
    return true;
}

} // namespace skill_fx
