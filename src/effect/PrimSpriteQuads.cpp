// Camera-facing sprite quads: up to four textured squares that face the camera, spin in their own
// plane and pulse, tinted from one colour table by slot 0's colour. The kinds differ only in how
// they move and fade the squares: rising and blinking sparkles, drifting motes that respawn round
// the master, a bobbing mote with echoes, a swelling light, flyers that burst, turn back or leave
// effects behind, a lobbed projectile, and falling shards, one of which shakes the camera.
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/PrimAngles.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"
#include "actor/GameActor.h"
#include "mode/game/GameMode.h"
#include "platform/time/Random.h"

#include <cstring>

namespace {

using namespace prim_angles;

/// A row of the colour table: whether it draws, its tint, blend (0 additive, 1 alpha) and
/// whether the corners go in the swapped order.
struct SpriteColour {
    bool draws;
    uint8_t red, green, blue;
    int blend;
    bool swapped;
};

SpriteColour SpriteColourOf(int colour, int variant) {
    static constexpr SpriteColour kNone = {false, 0, 0, 0, 0, false};
    // The row number is the colour number, so rows must keep their order and a colour that draws
    // nothing still needs its kNone row. Colours outside 0 to 25 draw nothing.
    static constexpr SpriteColour kRows[] = {
        {true, 255, 255, 255, 1, false}, // 0
        {true, 150, 150, 250, 0, false}, // 1
        {true, 130, 130, 250, 0, true},  // 2
        {true, 200, 200, 100, 0, true},  // 3
        {true, 255, 255, 255, 1, true},  // 4
        kNone,                           // 5
        kNone,                           // 6
        {true, 255, 255, 255, 0, true},  // 7
        {true, 135, 255, 135, 1, true},  // 8
        kNone,                           // 9 (by variant)
        {true, 250, 250, 150, 0, true},  // 10
        {true, 220, 250, 220, 0, true},  // 11
        {true, 252, 171, 143, 1, true},  // 12
        {true, 250, 100, 100, 0, true},  // 13
        {true, 94, 0, 0, 1, true},       // 14
        {true, 255, 200, 255, 1, false}, // 15
        {true, 0, 0, 0, 1, true},        // 16
        {true, 255, 180, 180, 1, true},  // 17
        {true, 255, 255, 255, 0, true},  // 18
        kNone,                           // 19
        kNone,                           // 20
        kNone,                           // 21
        kNone,                           // 22
        {true, 255, 255, 255, 0, true},  // 23
        {true, 63, 72, 204, 0, true},    // 24
        {true, 255, 255, 255, 0, true},  // 25
    };
    if (colour == 9) {
        // Row 0 is a filler so that variants 1 to 6 index the table directly.
        static constexpr SpriteColour kNine[] = {
            kNone,
            {true, 255, 135, 135, 1, true},
            {true, 255, 205, 135, 1, true},
            {true, 255, 255, 135, 1, true},
            {true, 255, 255, 255, 1, true},
            {true, 135, 135, 255, 1, true},
            {true, 255, 255, 255, 0, true},
        };
        return variant >= 1 && variant <= 6 ? kNine[variant] : kNone;
    }
    return colour >= 0 && colour < static_cast<int>(std::size(kRows)) ? kRows[colour] : kNone;
}

/// The one map whose sprites are held to alpha 100 and whose motes respawn twice as far out.
bool OnCappedMap() {
    const CGameMode* mode = EffectGameMode();
    return mode && std::strcmp(mode->m_mapName, "ecl_fild01.rsw") == 0;
}

// The sum is made as an int and limited before it is stored, so it cannot wrap to a negative
// alpha. The default cap is the largest int16_t, so without a cap the alpha may rise well past
// 255.
void AddAlpha(RingSlot& s, int by, int cap = 32767) {
    s.alpha = static_cast<int16_t>(s.alpha + by > cap ? cap : s.alpha + by);
}
void FloorAlpha(RingSlot& s, int by) { s.alpha = static_cast<int16_t>(s.alpha - by < 0 ? 0 : s.alpha - by); }

/// The heading step along `startAngle` by the speed `pointHeight[1]`.
void Advance(RingSlot& s) {
    const int h = WrapDegrees(s.startAngle);
    s.extra[0] += GetCos(h) * s.pointHeight[1];
    s.extra[2] += GetSin(h) * s.pointHeight[1];
}

int16_t Heading(float x, float z) {
    int16_t a = 0;
    VectorToAngle(x, z, &a);
    return a;
}

} // namespace

void CEffectPrim::RenderSpriteQuads(const CMatrix& view) {
    // Slot 0 decides the colour for each square drawn, while alpha, size, spin, position and
    // pointFlag[0] come from the slot itself. Changing slot 0's colour therefore retints its
    // companions as well.
    const SpriteColour c = SpriteColourOf(m_ring[0].pointFlag[2], m_ring[0].pointFlag[3]);
    const bool capped = OnCappedMap();
    const int colour = m_ring[0].pointFlag[2];
    int index = 0;
    for (RingSlot& s : m_ring) {
        if (s.active != 1 || s.alpha <= 0)
            continue;
        // The cap and the pulse wrap stay in the slot even when the colour draws nothing: the
        // steps go on from the held values.
        if (capped && s.alpha > 100)
            s.alpha = 100;
        if (s.pointHeight[8] >= 360 || s.pointHeight[8] < 0)
            s.pointHeight[8] = 0;
        if (!c.draws)
            continue;
        // The radius swings by 5 percent with the phase, so 20 moves between 19 and 21.
        const float r = s.radius * 0.05f * GetSin(PrimInt(s.pointHeight[8])) + s.radius;
        const int a0 = WrapDegrees(s.arc);
        const int angles[4] = {a0, a0 + 90, a0 + 180, a0 + 270};
        vector3d p[4];
        FacingCorners(p, r, angles, {s.pointHeight[9] == 10.0f ? 4.0f : 0.0f, 0, 0});
        for (vector3d& q : p) {
            q = q + vector3d{s.extra[0], s.extra[1], s.extra[2]};
            if (colour == 25)
                q.y -= 110;
        }
        AddFacingQuad(&index, colour == 18 ? s.alpha / 2 : s.alpha, p, c.swapped, view, c.blend,
                      s.pointFlag[0], true, c.red, c.green, c.blue);
    }
}

bool CEffectPrim::StepRisingSparkles() {
    StepCamera();
    FollowMaster();
    ForActiveSlots([&](RingSlot& s, int k) {
        ++s.tick;
        s.arc = static_cast<int16_t>(s.arc - 5);
        WrapDown(s.arc);
        // Taken at tick 1 because Advance below reads it from that same tick on.
        if (s.tick == 1)
            s.startAngle = static_cast<int16_t>(plat::Random() % 360);
        // Nine ticks of 15 bring a slot from 0 to 135. Losing 3 a tick from tick 11, it reaches 0
        // at tick 55 and closes at 56, when the alpha would go below 0.
        if (s.tick >= 2 && s.tick <= 10)
            AddAlpha(s, 15);
        if (s.tick >= 11) {
            // The blink lasts two ticks and comes 7 ticks earlier for each later slot: slot 0
            // blinks at 35 and 36, slot 1 at 28 and 29.
            if (static_cast<int8_t>(s.pointFlag[1]) == 1)
                s.pointFlag[0] = s.tick == 35 - 7 * k || s.tick == 36 - 7 * k ? 1 : 0;
            s.alpha = static_cast<int16_t>(s.alpha - 3);
            if (s.alpha < 0) {
                s.alpha = 0;
                s.active = 0;
            }
        }
        // A sparkle launched with a negative tick waits where it was put: it rises and drifts
        // only from its first tick, once it has taken its heading.
        if (s.tick >= 1) {
            s.extra[1] -= s.pointHeight[2];
            Advance(s);
        }
    });
    return true;
}

bool CEffectPrim::StepDriftingMotes() {
    StepCamera();
    FollowMaster();
    const bool wideMap = OnCappedMap();
    ForActiveSlots([&](RingSlot& s, int) {
        float* h = s.pointHeight;
        const float mode = h[7];
        // From mode 99 on, a mote neither ages, fades nor drifts. Just the pulse at the end of the
        // loop keeps running for it.
        if (mode < 99) {
            ++s.tick;
            // Colour 23 moves pointFlag[0] through 0 to 4, one step every 14 ticks. The increment
            // sits last in the condition so that it happens just on those ticks.
            if (s.pointFlag[2] == 23 && s.tick % 14 == 0 && ++s.pointFlag[0] >= 5)
                s.pointFlag[0] = 0;
            if (mode == 0) {
                if (s.tick < 80 && h[6] > m_pos.y)
                    s.alpha = static_cast<int16_t>(s.alpha + 2);
            } else if (mode == 2 || mode == 5) {
                if (s.tick < 80)
                    s.alpha = static_cast<int16_t>(s.alpha + 2);
            } else if (mode == 3) {
                if (s.tick < 170)
                    s.alpha = static_cast<int16_t>(s.alpha + 1);
            } else if (mode >= 11 && mode <= 14) {
                if (s.tick < 70)
                    s.alpha = static_cast<int16_t>(s.alpha + 1);
            } else if (s.tick < 80) {
                s.alpha = static_cast<int16_t>(s.alpha + 3);
            }
            // startAngle is a tick here, the one after which the mote fades. Where it lies inside
            // the fade in, both changes apply, and a gain of 3 becomes a gain of 2.
            if (s.tick > s.startAngle) {
                s.alpha = static_cast<int16_t>(s.alpha - 1);
                // A faded mote is used again: its tick restarts and it gets a new place round
                // m_pos, so the slot stays active.
                if (s.alpha <= 0) {
                    s.alpha = 0;
                    s.tick = 0;
                    float dx, dz;
                    if (mode == 0 || mode == 2 || mode == 3 || mode == 5) {
                        // Tick 300 lies past the fade in, so the mote stays dark. Once the tick is
                        // also past startAngle, each step comes back here and tests again, until
                        // m_pos.y is no longer above h[6].
                        if (mode == 0 && m_pos.y > h[6])
                            s.tick = 300;
                        // The new place lies from -150 to 149 on each axis, so it can be right at
                        // m_pos.
                        dx = static_cast<float>(plat::Random() % 300 - 150);
                        dz = static_cast<float>(plat::Random() % 300 - 150);
                        // This mode takes its height from the ground at the new place, 20 to 24
                        // less in y. In the other modes the mote keeps the height it had.
                        if (mode == 3)
                            s.extra[1] = EffectGroundHeight(m_pos.x + dx, m_pos.z + dz) - 20 -
                                         static_cast<float>(plat::Random() % 5);
                    } else {
                        // These modes stay clear of the middle: each axis gets 25 to 224, or 25 to
                        // 424 on the wide map, and then a random sign of its own.
                        const int span = wideMap ? 400 : 200;
                        dx = static_cast<float>(plat::Random() % span + 25);
                        dz = static_cast<float>(plat::Random() % span + 25);
                        if (plat::Random() % 2 == 0)
                            dx = -dx;
                        if (plat::Random() % 2 == 0)
                            dz = -dz;
                    }
                    s.extra[0] = m_pos.x + dx;
                    s.extra[2] = m_pos.z + dz;
                }
            }
            // Two separate angles wander, one for x and one for z, and their sines give the drift.
            // The motion therefore turns gradually instead of jumping.
            Wander(h[0], h[1], 1, 1);
            Wander(h[2], h[3], 1, 1);
            const float f = mode == 3 ? 0.015f : mode == 5 ? 0.035f : 0.05f;
            const float sx = GetSin(WrapDegrees(PrimInt(h[0]))), sz = GetSin(WrapDegrees(PrimInt(h[2])));
            // The absolute value makes this mode drift towards larger x, by up to 0.2 a tick, with
            // a slight sway in z. The others drift either way by up to f on each axis.
            if (mode == 4) {
                s.extra[0] += std::fabs(sx) * 0.2f;
                s.extra[2] += sz * 0.05f;
            } else {
                s.extra[0] += sx * f;
                s.extra[2] += sz * f;
            }
        }
        h[8] += 1;
        WrapUp(h[8]);
    });
    return true;
}

bool CEffectPrim::StepWanderingMotes() {
    StepCamera();
    FollowMaster();
    ForActiveSlots([&](RingSlot& s, int) {
        ++s.tick;
        // Alpha grows through tick 49. As in the drifting motes, startAngle is the tick after
        // which the fade starts, but here a faded mote is not placed again.
        if (s.tick < 50)
            AddAlpha(s, 5);
        // The alpha keeps falling past 0 (the slot is no longer drawn) but stops at its lowest value.
        if (s.tick > s.startAngle)
            s.alpha = static_cast<int16_t>(s.alpha - 5 < -32768 ? -32768 : s.alpha - 5);
        Wander(s.pointHeight[0], s.pointHeight[1], 1, 1);
        Wander(s.pointHeight[2], s.pointHeight[3], 1, 1);
        s.extra[0] += GetSin(WrapDegrees(PrimInt(s.pointHeight[0]))) * 0.1f;
        s.extra[2] += GetSin(WrapDegrees(PrimInt(s.pointHeight[2]))) * 0.1f;
        s.pointHeight[8] += 1;
        WrapUp(s.pointHeight[8]);
        ++s.arc;
        WrapUp(s.arc);
    });
    return true;
}

bool CEffectPrim::StepLoopingSparkles() {
    StepCamera();
    FollowMaster();
    ForActiveSlots([&](RingSlot& s, int) {
        ++s.tick;
        // Ten ticks of 25 reach 250 from 0, and 50 ticks of 5 bring it back to 0 at tick 60. The
        // tick then restarts, so a round takes 60 ticks.
        if (s.tick >= 1 && s.tick <= 10)
            AddAlpha(s, 25);
        if (s.tick >= 11) {
            s.alpha = static_cast<int16_t>(s.alpha - 5);
            if (s.alpha <= 0) {
                s.alpha = 0;
                s.tick = 0;
                // Just the height goes back to the start; x and z stay where they are. The sparkle
                // then rises about 10 in the 50 fading ticks.
                s.extra[1] = static_cast<int8_t>(s.pointFlag[1]) != 0 ? m_pos.y - 5 : m_pos.y;
            }
            s.extra[1] -= 0.2f;
        }
        s.pointHeight[8] += 5;
        WrapUp(s.pointHeight[8]);
        if (static_cast<int8_t>(s.pointFlag[1]) == 1) {
            s.arc = static_cast<int16_t>(s.arc + 5);
            WrapUp(s.arc);
        }
    });
    return true;
}

bool CEffectPrim::StepSprays() {
    StepCamera();
    FollowMaster();
    ForActiveSlots([&](RingSlot& s, int) {
        ++s.tick;
        s.arc = static_cast<int16_t>(s.arc - 5);
        WrapDown(s.arc);
        // The heading is fixed once, from m_pos towards m_offset, with a random spread of -30 to
        // 29 degrees. Later moves of either point do not bend the flight.
        if (s.tick == 1)
            s.startAngle = static_cast<int16_t>(
                WrapDegrees(Heading(m_offset.x - m_pos.x, m_offset.z - m_pos.z) + plat::Random() % 60 - 30));
        if (s.tick >= 2 && s.tick <= 10)
            AddAlpha(s, 15);
        if (s.tick >= 11) {
            s.alpha = static_cast<int16_t>(s.alpha - 3);
            if (s.alpha < 0) {
                s.alpha = 0;
                s.active = 0;
            }
        }
        s.extra[1] += s.pointHeight[2];
        Advance(s);
    });
    return true;
}

bool CEffectPrim::StepSwellingLight() {
    if (!StepSlotZero())
        return true;
    RingSlot& s = m_ring[0];
    s.pointHeight[8] += 3;
    WrapUp(s.pointHeight[8]);
    // Counting from tick 1, twenty steps of 4 give an alpha of 80. It rests there until tick 100
    // and is gone by tick 180.
    if (s.tick < 21)
        AddAlpha(s, 4);
    if (s.tick > 100)
        FloorAlpha(s, 1);
    return true;
}

bool CEffectPrim::StepBobbingMote() {
    if (!StepSlotZero())
        return true;
    RingSlot& s = m_ring[0];
    // Runs before Hover, so slot 0 still holds the place of the step before when the echoes are
    // shifted.
    if (s.tick % 6 == 0)
        EchoShift(50, 50, true, 0.5f);
    Hover(s);
    if (s.pointFlag[2] == 7) {
        s.arc = static_cast<int16_t>(s.arc + 10);
        WrapUp(s.arc);
    }
    return true;
}

bool CEffectPrim::StepShard() {
    if (!StepSlotZero())
        return true;
    RingSlot& s = m_ring[0];
    EchoShift(100, 25);
    if (s.tick < 11)
        AddAlpha(s, 20);
    // Changes the spin and the height offset in extra[7] alone. The drawn position follows when
    // place() runs, so fall() has to come first or the square lags one step behind.
    const auto fall = [&] {
        s.arc = static_cast<int16_t>(s.arc - 15);
        WrapDown(s.arc);
        s.extra[7] += s.pointHeight[1];
    };
    // The drawn position is m_pos plus the offset in extra[6] to extra[8], so a shard keeps
    // following m_pos. The indexing needs x, y and z to lie next to each other in that order.
    const auto place = [&] {
        for (int i = 0; i < 3; ++i)
            s.extra[i] = (&m_pos.x)[i] + s.extra[6 + i];
    };
    const int mode = static_cast<int8_t>(s.pointFlag[4]);
    // For these kinds pointFlag[4] is the tick at which the fall ends. From then on the shard
    // stays where it is and loses 10 alpha a tick, so 200 lasts 20 ticks.
    if (m_kind != 87) {
        if (s.tick < mode) {
            fall();
            place();
        } else {
            FloorAlpha(s, 10);
        }
        return true;
    }
    if (mode == 4) {
        fall();
        place();
        // The shard has to be low enough and also turned into this range. The spin moves 15
        // degrees a tick and the range is 30 wide, so it cannot be skipped. Setting the flag to 0
        // hands the next tick to the rules below and keeps this shake from repeating.
        if (s.extra[7] >= -60 && s.arc >= 250 && s.arc <= 280) {
            s.pointFlag[4] = 0;
            EffectCameraShake(0);
        }
    } else if (s.tick < 33) {
        // Mode 0 falls through tick 32. Other modes stop falling after tick 24 and hang at that
        // offset, still following m_pos, until the fade begins at tick 33.
        if (mode == 0 || s.tick < 25)
            fall();
        place();
    } else {
        if (s.tick == 33 && mode == 0)
            EffectCameraShake(0);
        FloorAlpha(s, 5);
    }
    return true;
}

bool CEffectPrim::StepStraightFlyer() {
    if (!StepSlotZero())
        return true;
    RingSlot& s = m_ring[0];
    if (s.tick % 3 == 0)
        EchoShift(150, 25);
    s.arc = static_cast<int16_t>(s.arc - 15);
    WrapDown(s.arc);
    // Five ticks of 45 give 225 from 0. The fade of 10 a tick starts at tick 15, so the flyer is
    // gone by tick 37 while still moving.
    if (s.tick < 6)
        AddAlpha(s, 45, 255);
    if (s.tick > 14)
        FloorAlpha(s, 10);
    Advance(s);
    return true;
}

bool CEffectPrim::StepTurningFlyer() {
    if (!StepSlotZero())
        return true;
    RingSlot& s = m_ring[0];
    const bool burst = s.pointFlag[2] == 1;
    if (burst) {
        if (s.tick < 11)
            AddAlpha(s, 25);
        if (s.alpha > 255)
            s.alpha = 255;
    }
    // A bursting flyer shifts its echoes on each tick, the others on every third, which spaces
    // their echoes further apart.
    if (burst || s.tick % 3 == 0)
        EchoShift(150, 25);
    s.arc = static_cast<int16_t>(s.arc - 15);
    WrapDown(s.arc);
    if (s.tick == 1)
        s.startAngle = Heading(m_offset.x - s.extra[0], m_offset.z - s.extra[2]);
    // This kind skips the phases: it flies straight on and, every fourth tick, launches an effect
    // on the player at the place it has just reached.
    if (m_kind == 97) {
        Advance(s);
        if (s.tick % 4 == 0)
            LaunchAtPoint(EffectPlayer(), 416, {s.extra[0], s.extra[1], s.extra[2]});
        return true;
    }
    const int phase = static_cast<int8_t>(s.pointFlag[1]);
    if (phase == 0) {
        // Tick times speed is the distance flown. With speed 2 and a height of 30, tick 15 gives
        // exactly 30 and flies on, and tick 16 ends the phase. The new phase takes effect on the
        // next tick.
        if (static_cast<float>(s.tick) * s.pointHeight[1] > s.height) {
            if (burst) {
                s.pointFlag[1] = 2;
                // The burst goes on at three times the speed, turned 0 to 44 degrees to a random
                // side, and skips the turn back by going directly to phase 2.
                s.pointHeight[1] *= 3;
                const int turn = plat::Random() % 45;
                s.startAngle = static_cast<int16_t>(
                    WrapDegrees(plat::Random() % 2 == 0 ? s.startAngle + turn : s.startAngle - turn));
            } else {
                s.pointFlag[1] = 1;
            }
        }
        s.extra[1] += s.pointHeight[2];
    } else if (phase == 1) {
        const int h = Heading(m_pos.x - s.extra[0], m_pos.z - s.extra[2]);
        // The heading to m_pos is worked out anew each tick, and the flyer turns towards it by 5
        // degrees in one direction, even where the other way is shorter. The accepted range spans
        // 9 degrees, wider than one step, so the turn does not jump over it.
        if (s.startAngle < h - 4 || s.startAngle > h + 4) {
            s.startAngle = static_cast<int16_t>(s.startAngle + 5);
            WrapUp(s.startAngle);
        } else {
            s.pointFlag[1] = 2;
        }
    } else {
        // The last phase fades by 12 a tick and reverses the climb or descent of phase 0.
        FloorAlpha(s, 12);
        s.extra[1] -= s.pointHeight[2];
    }
    Advance(s);
    return true;
}

bool CEffectPrim::StepLobbed() {
    if (!StepSlotZero())
        return true;
    RingSlot& s = m_ring[0];
    if (s.tick % 2 == 1)
        EchoShift(150, 25);
    s.arc = static_cast<int16_t>(s.arc + (s.pointFlag[2] == 15 ? 45 : 10));
    WrapUp(s.arc);
    if (s.tick == 1)
        s.startAngle = Heading(m_offset.x - s.extra[0], m_offset.z - s.extra[2]);
    // A flight time of 0 arrives at once.
    const int flight = static_cast<int8_t>(s.pointFlag[1]);
    float t = flight > 0 ? static_cast<float>(s.tick) / static_cast<float>(flight) : 2.0f;
    // With a flight time of 30, tick 31 gives 1.03 and is still drawn at the landing point's arc
    // height, while tick 32 gives 1.07 and starts the fade. From there the projectile no longer
    // moves.
    if (t > 1.05f) {
        FloorAlpha(s, 20);
        return true;
    }
    if (t > 1)
        t = 1;
    // extra[7] carries the straight path and extra[1] is set from it anew each tick, so the arc
    // does not pile up.
    s.extra[7] += s.pointHeight[2];
    const float peak = s.pointFlag[2] == 0 ? 10.0f : s.pointFlag[2] == 15 ? 1.0f : 30.0f;
    // The sine goes from 0 at launch through 1 halfway to 0 at arrival. With a flight time of 30
    // and a peak of 30, tick 15 gives 90 degrees and draws the square 30 less in y than the
    // straight path.
    s.extra[1] = s.extra[7] - GetSin(WrapDegrees(PrimInt(180 * t))) * peak;
    Advance(s);
    return true;
}
