// Ring walls that breathe, wave or travel: pulsing arches, rippled veils that rise and repeat,
// ripples travelling out or in, a closing funnel and a shock ring. They share the ring wall
// drawing; each has its own step.
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"

namespace {

// Narrows to the slot's 16-bit alpha without clamping, so the callers below check for values under
// zero themselves.
void SetAlpha(RingSlot& slot, int alpha) { slot.alpha = static_cast<int16_t>(alpha); }

/// Slots 2 and 3 wave twice as fast as slots 0 and 1.
int CommonPhase(int k, int c) { return (k < 2 ? c : 2 * c) + 90 * k; }

// Gives all 21 points the slot's height, with a negative height taken as 0. Points whose pointFlag
// is set keep the height they have. It reads slot.height, so a step must finish changing that
// before calling here.
void FlatHeights(RingSlot& slot) {
    const float h = slot.height < 0 ? 0 : slot.height;
    for (int i = 0; i <= 20; ++i)
        if (slot.pointFlag[i] == 0)
            slot.pointHeight[i] = h;
}

} // namespace

bool CEffectPrim::StepPulsingArch() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int k) {
        const int c = ++slot.tick;
        Turn(slot, k % 2 == 0 ? 1 : 2);
        // The closing fade is tested first, so it wins over the rise when the duration is short.
        // With a duration of 200, alpha rises up to tick 99, holds from 100 to 179 and falls from
        // 180 on.
        if (c < m_duration - 20) {
            if (c < 100)
                RaiseAlpha(slot, 1, 80);
        } else {
            LowerAlpha(slot, 5);
        }
        Wave(slot, 0.3f, CommonPhase(k, c), true);
    });
    return true;
}

bool CEffectPrim::StepBreathingRadius() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int k) {
        // param is an angle kept within 0..359 and separate from tick, so slots given different
        // angles breathe out of step with one another.
        slot.param = static_cast<int16_t>(slot.param + 1 >= 360 ? slot.param + 1 - 360 : slot.param + 1);
        const int c = ++slot.tick;
        // The radius is set afresh from the sine, not accumulated: it swings between 2 and 4 once
        // in 360 ticks, for example 4 at angle 90 and 2 at 270.
        slot.radius = 3.0f + GetSin(WrapDegrees(slot.param));
        Turn(slot, 3);
        Wave(slot, 0.3f, CommonPhase(k, c), true);
    });
    return true;
}

bool CEffectPrim::StepSpreadingFunnel() {
    FollowMaster();
    // An acceleration of exactly 99 serves here as a switch for the slow variant, not as a speed.
    // The value is exact in a float, so the equality test is reliable.
    const bool slow = m_speedAccel == 99.0f;
    ForActiveSlots([&](RingSlot& slot, int k) {
        const int c = ++slot.tick;
        Turn(slot, slow ? 3 : 5);
        slot.tilt = static_cast<int16_t>(slot.tilt - 1);
        slot.radius += slow ? 0.1f : 0.3f;
        const int lowest = slow ? 30 : 40;
        // The tilt stops at its floor while the radius keeps growing. A slot that starts below the
        // floor is lifted to it.
        if (slot.tilt < lowest)
            slot.tilt = static_cast<int16_t>(lowest);
        // param picks the alpha rates. From tick 0 and alpha 0, ten ticks bring param 1 to 100 and
        // the others to 200. After that, param 2 needs 25 ticks to reach 0, params 3 and 4 need
        // 40, and param 1 needs 50.
        if (c < 11) {
            SetAlpha(slot, slot.alpha + (slot.param == 1 ? 10 : 20));
        } else {
            SetAlpha(slot, slot.alpha - (slot.param == 2 ? 8 : slot.param == 3 || slot.param == 4 ? 5 : 2));
            if (slot.alpha < 1)
                slot.alpha = 0;
        }
        Wave(slot, 0.15f, c + 90 * k, true);
    });
    return true;
}

/// The rising veil of kinds 30 and 139; kind 139 first sets the colour code from its cycle.
static void StepVeil(CEffectPrim& p, bool colourCycle) {
    p.FollowMaster();
    p.ForActiveSlots([&](RingSlot& slot, int k) {
        const int c = ++slot.tick;
        // The code goes into m_size, which the whole primitive shares, so any active slot reaching
        // one of these ticks changes it for all. Between the marks the last value holds. This runs
        // before the delay test, so a delayed slot already sets 4 at tick 0.
        if (colourCycle) {
            switch (c % 100) {
            case 0:
                p.m_size = 4.0f;
                break;
            case 25:
                p.m_size = 6.0f;
                break;
            case 50:
                p.m_size = 7.0f;
                break;
            case 75:
                p.m_size = 8.0f;
                break;
            default:
                break;
            }
        }
        // A launcher may start a slot below tick 0 to delay it.
        if (c <= 0)
            return;
        slot.tilt = static_cast<int16_t>(slot.tilt - 1);
        slot.radius += 0.07f;
        if (slot.tilt < 10) {
            slot.tilt = 10;
            slot.alpha = 0;
        }
        // Radius is the clock of a pass. From the restart at 3.37 it takes about nine ticks of
        // 0.07 to reach 4, with alpha rising; from there alpha falls by 3 a tick.
        if (slot.radius < 4.0f) {
            SetAlpha(slot, slot.alpha + (slot.param == 22 ? 5 : 10));
        } else {
            SetAlpha(slot, slot.alpha - 3);
            if (slot.alpha < 1) {
                slot.alpha = 0;
                // In the last 30 ticks a faded slot is not restarted, so it stays at alpha 0 until
                // the primitive ends.
                if (c < p.m_duration - 30) {
                    slot.radius = 3.37f;
                    slot.tilt = static_cast<int16_t>(slot.param == 22 ? 64 : 74);
                }
            }
        }
        CEffectPrim::Wave(slot, 0.3f, CommonPhase(k, c), false);
    });
}

bool CEffectPrim::StepRisingVeil() {
    StepVeil(*this, false);
    return true;
}

bool CEffectPrim::StepColourVeil() {
    StepVeil(*this, true);
    return true;
}

bool CEffectPrim::StepRisingBand() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int k) {
        Turn(slot, 5 - k);
        const int c = ++slot.tick;
        if (c <= 0)
            return;
        // pointFlag[0] is a latch here: 0 while the band rises and sinks, 1 once that is over. The
        // height follows the sine of twice the tick, with its peak at tick 45. Alpha starts to
        // drop at tick 68, and the latch closes at tick 90, where the sine is back at zero.
        if (slot.pointFlag[0] == 0) {
            if (2 * c < 180) {
                if (2 * c > 134)
                    LowerAlpha(slot, 1);
            } else {
                slot.pointFlag[0] = 1;
            }
            // pointFlag[1] holds the peak height as a signed byte, so a stored 255 counts as -1.
            slot.height =
                static_cast<float>(static_cast<int8_t>(slot.pointFlag[1])) * GetSin(WrapDegrees(2 * c));
        } else {
            LowerAlpha(slot, 10);
        }
        // The second form equals 3 * c + 90 * k: slots 2 and 3 wave three times as fast but keep
        // the 90 degree spacing.
        Wave(slot, 0.3f, k < 2 ? c + 90 * k : 3 * (c + 30 * k), false);
    });
    return true;
}

bool CEffectPrim::StepRipples() {
    FollowMaster();
    // Slot 3 is not drawn forward as a ripple in this step; its param holds the mode and its tick
    // the clock shared by the three ripples.
    RingSlot& total = m_ring[3];
    const int mode = total.param;
    for (int k = 0; k < 3; ++k) {
        RingSlot& slot = m_ring[k];
        if (slot.active != 1)
            continue;
        const int c = ++slot.tick;
        // The clock runs with slot 0, its delay included. When slot 0 retires, the clock stops
        // beyond the limit that ended it, so the other slots still retire at the end of their own
        // fade.
        if (k == 0)
            ++total.tick;
        if (c <= 0)
            continue;
        if (mode == 3) {
            // An inward ripple restarted at 14 takes 28 ticks to reach 7 and starts fading on the
            // next one. The radius is held at 0 if the fade lasts longer than the way in.
            slot.radius -= 0.25f;
            if (slot.radius < 7.0f) {
                if (slot.radius < 0)
                    slot.radius = 0;
                SetAlpha(slot, slot.alpha - 7);
                if (slot.alpha < 0) {
                    slot.alpha = 0;
                    if (total.tick <= 1400) {
                        slot.tick = 0;
                        slot.radius = 14.0f;
                    } else {
                        slot.active = 0;
                    }
                }
            }
        } else {
            slot.radius += 0.5f;
            if (slot.radius > 7.0f) {
                SetAlpha(slot, slot.alpha - (mode == 4 ? 5 : 15));
                if (slot.alpha < 0) {
                    slot.alpha = 0;
                    // Modes 1 and 4 stop repeating once the clock passes 120, the other outward
                    // modes once it passes 1400. The test is made when a fade ends, so a ripple
                    // under way is finished first.
                    if ((total.tick > 120 && (mode == 1 || mode == 4)) || total.tick > 1400) {
                        slot.active = 0;
                    } else {
                        slot.tick = 0;
                        slot.radius = 0;
                    }
                }
            }
        }
        if (mode == 3) {
            if (slot.tick < 20)
                RaiseAlpha(slot, 12, 240);
        } else if (mode == 4) {
            if (slot.tick < 10)
                RaiseAlpha(slot, 4, 40);
        } else if (slot.tick < 10) {
            RaiseAlpha(slot, 24, 240);
        }
        // The wall grows to full height over ten ticks, sin(9 * tick) reaching 1 at tick 10. A
        // ripple restarted above has tick 0 and so gets a flat wall at once. slot.height itself
        // stays unchanged as the full height.
        const float h = slot.tick < 11 ? GetSin(WrapDegrees(9 * slot.tick)) * slot.height : slot.height;
        for (float& ph : slot.pointHeight)
            ph = h;
    }
    return true;
}

bool CEffectPrim::StepVortex() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        slot.radius -= 0.05f;
        // The ring closes from 10 to 0 in about 200 ticks and then starts again at the rim.
        // Clearing alpha there hides the jump.
        if (slot.radius <= 0) {
            slot.radius = 10.0f;
            slot.alpha = 0;
        }
        slot.height = slot.radius;
        // The wall steepens as the ring closes: tilt 0 at radius 10, 45 at radius 5, near 90 at
        // the centre.
        slot.tilt = static_cast<int16_t>(PrimInt(90.0f - 9.0f * slot.radius));
        if (slot.tick < m_duration - 40) {
            if (slot.alpha < 70)
                SetAlpha(slot, slot.alpha + 1);
        } else {
            LowerAlpha(slot, 3);
        }
        FlatHeights(slot);
    });
    return true;
}

bool CEffectPrim::StepShockRing() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        slot.radius += 0.1f;
        if (slot.radius >= 13.0f) {
            slot.radius = 3.0f;
            slot.alpha = 0;
            // Crossing 13 ends the slot only after tick 50. One starting at radius 3 ends on its
            // first crossing, after about 100 ticks, while one starting at 10 crosses near tick 30
            // and makes another full pass.
            if (slot.tick > 50)
                slot.active = 0;
        }
        // d is the distance travelled, 0 to 10 from the start radius. The height climbs to d = 5
        // and falls again, doubled below to a peak of 10, while the tilt goes from 90 at d = 0
        // through 65 at d = 5 towards 40.
        const float d = slot.radius - 3;
        if (d <= 5) {
            slot.height = d;
            SetAlpha(slot, slot.alpha + 2);
        } else {
            slot.height = 10 - d;
            if (slot.alpha > 0)
                SetAlpha(slot, slot.alpha - 2);
        }
        slot.height *= 2;
        slot.tilt = static_cast<int16_t>(PrimInt(90.0f - 5.0f * d));
        FlatHeights(slot);
    });
    return true;
}
