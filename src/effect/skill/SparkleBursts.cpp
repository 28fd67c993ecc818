// Small glittering quads: sparks round a struck point, sparkles rising round a character, and
// motes that drift round the player wherever the effect's owner is.
#include "effect/skill/NewerFx.h"

#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/SkillFx.h"

namespace newer_fx {

namespace {

using skill_fx::Follow;
using skill_fx::Rand;

using skill_fx::Fl;

} // namespace

// The burst is made once, on frame 0, and later frames only keep the effect on its owner. Follow
// has to come before the position is read, or the sparks would be placed where the effect stood
// before this call.
bool ProcessThunderSparks(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    const vector3d at = e.m_pos;
    SparkleBurst(e, {"effect\\thunder_center.bmp"}, [&](RingSlot& s) {
        // Gives each layer its own starting count from -10 to -1, so the sparks are not all in
        // step.
        s.tick = Rand() % 10 - 10;
        s.radius = 0.1f + Fl(Rand() % 16) * 0.03f;
        // Both offsets, whole numbers from -4 to 4, are drawn into locals first. C++ leaves the
        // evaluation order of call arguments open, so drawing them inside the call could swap x
        // and z in a seeded run.
        const auto x = Fl(Rand() % 9 - 4);
        const auto z = Fl(Rand() % 9 - 4);
        PutLayerPos(s, at.x + x, at.y, at.z + z);
        s.pointHeight[1] = Fl(Rand() % 10) * 0.01f;
        s.pointHeight[2] = 0.2f + Fl(Rand() % 40) * 0.01f;
        s.pointFlag[1] = 0;
        s.pointFlag[2] = 10;
    });
    return true;
}

bool ProcessTargetSparkles(CVelEffect& e, const EffectCall& call) {
    // The sparkles stand at the target point; the effect itself stays where it was launched.
    if (e.m_frame != 0)
        return true;
    const int variant = call.args[0];
    const vector3d target = e.m_param;
    const auto layer = [&](RingSlot& s) {
        s.tick = 0;
        s.radius = 1.2f + Fl(Rand() % 10) * 0.08f;
        const auto x = Fl(Rand() % 9 - 4);
        const auto z = Fl(Rand() % 9 - 4);
        // y grows downward, so subtracting 6 lifts the sparkle above the target point.
        PutLayerPos(s, target.x + x, target.y - 6, target.z + z);
        s.pointHeight[1] = 0;
        s.pointHeight[2] = 0.1f + Fl(Rand() % 20) * 0.01f;
        s.pointFlag[1] = 1;
        // Values other than 1 and 2 take scheme 11 here and the pok pictures below; the two
        // choices have to stay matched.
        s.pointFlag[2] = static_cast<uint8_t>(variant == 1 ? 1 : variant == 2 ? 7 : 11);
    };
    if (variant == 1)
        SparkleBurst(e, {"effect\\thunder_ball_0002.bmp", "effect\\thunder_ball_0003.bmp"}, layer);
    else if (variant == 2)
        SparkleBurst(e, {"effect\\meteo_comet_b.bmp", "effect\\meteo_comet_c.bmp"}, layer);
    else
        SparkleBurst(e, {"effect\\pok1.tga", "effect\\pok3.tga"}, layer);
    return true;
}

// Lays a new burst on every fourth frame of an 81-frame window, both ends included, which makes 21
// bursts. Variant 2 runs from frame 40 to 120, the others from 0 to 80.
bool ProcessRisingSparkles(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    const int variant = call.args[0];
    const int f = e.m_frame;
    const int from = variant == 2 ? 40 : 0;
    // The remainder is taken from the frame itself, not from the window's start. That works
    // because 0 and 40 both divide by 4; a start of 42 would give its first burst at 44.
    if (f < from || f > from + 80 || f % 4 != 0)
        return true;
    const vector3d at = e.m_pos;
    const auto scheme = static_cast<uint8_t>(variant == 0 ? 11 : variant == 3 ? 13 : 1);
    SparkleBurst(e, {"effect\\pok1.tga", "effect\\pok3.tga"}, [&](RingSlot& s) {
        s.tick = 0;
        s.radius = 2.0f + Fl(Rand() % 10) * 0.1f;
        const auto x = Fl(Rand() % 11 - 5);
        const auto z = Fl(Rand() % 11 - 5);
        PutLayerPos(s, at.x + x, at.y - 6, at.z + z);
        s.pointHeight[1] = 0;
        s.pointHeight[2] = 0.1f + Fl(Rand() % 20) * 0.01f;
        s.pointFlag[1] = 1;
        s.pointFlag[2] = scheme;
    });
    return true;
}

bool ProcessPlayerMotes(CVelEffect& e, const EffectCall&) {
    // The motes drift round the player, not round whoever carries the effect.
    e.m_pos = GetPlayerPosition();
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchOwned(e, 52, 5);
    if (!p)
        return true;
    skill_fx::Textures(*p, {"effect\\pok1.tga", "effect\\pok3.tga", "effect\\pok2.tga"});
    // The shift lasts for this call only, since the next one overwrites the position with the
    // player's.
    e.m_pos.x -= 15;
    const vector3d at = e.m_pos;
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.tick = -300 - Rand() % 50;
        s.startAngle = static_cast<int16_t>(Rand() % 360);
        // Puts all four points of the layer, three words each in extra[0] to extra[11], on the
        // same starting spot.
        for (int m = 0; m < 4; ++m) {
            s.extra[3 * m] = at.x;
            s.extra[3 * m + 1] = at.y;
            s.extra[3 * m + 2] = at.z;
        }
        s.alpha = 0;
        s.height = 2.0f;
        s.pointFlag[0] = static_cast<uint8_t>(Rand() % 5);
        s.pointFlag[1] = 0;
        s.pointFlag[3] = 0;
        // One of 0, 20, 40 or 60.
        s.pointFlag[2] = static_cast<uint8_t>(20 * (Rand() % 4));
        s.radius = 0.4f + Fl(Rand() % 100) * 0.004f;
        s.arc = static_cast<int16_t>(Rand() % 360);
        s.tilt = static_cast<int16_t>(Rand() % 360);
    }
    return true;
}

} // namespace newer_fx
