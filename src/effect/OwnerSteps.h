#pragma once
/// What a dispatch row does to its owner, kept as data: render modifiers asked with values that
/// follow the frame, colour tints and blinks, turns about the vertical axis, messages to the owner
/// and a restart of the frame count. The owner's drawing reads each modifier's value from one
/// phase field (`OwnerFxPhase`).
#include <climits>
#include <cstdint>
#include <vector>

class CRenderObject;
class CVelEffect;

/// The frames a step acts on: `from` to `to`, both included; with a period, only the frames whose
/// remainder by it is below `below` ("even" is period 2, below 1).
struct FrameWindow {
    int32_t from = 0;
    int32_t to = INT32_MAX;
    int32_t period = 0;
    int32_t below = 0;

    bool Covers(int32_t f) const { return f >= from && f <= to; }
    bool Holds(int32_t f) const { return Covers(f) && (period <= 0 || f % period < below); }
};

/// A value of the frame f on frames `from` to `to`: f × mul / div + add, at most `max`.
struct FrameValue {
    int32_t from = 0;
    int32_t to = INT32_MAX;
    int32_t mul = 0;
    int32_t div = 1;
    int32_t add = 0;
    int32_t max = INT32_MAX;

    int32_t At(int32_t f) const;
};

/// Render modifier bits asked of the owner on the window's frames. A request adds a bit only when
/// it is clear in this tick and then writes the value (the first covering piece of `values`; none
/// writes nothing): the first effect of a tick sets the value. A forced one adds the bit and
/// writes the value whatever was set.
struct OwnerRequest {
    uint32_t bits = 0;
    FrameWindow when;
    std::vector<FrameValue> values = {};
    bool force = false;
    /// The value goes to the owner's effect phase whatever field the bit's drawing reads.
    bool toEffectPhase = false;
};

/// How a tint's colour is found on a frame.
enum class TintKind : uint8_t {
    Fixed,      ///< rgb + slope × f
    Random,     ///< rand() % 255 for red, green, blue in turn
    RandomBack, ///< three rand() % 256 drawn in turn, applied as blue, green, red
};

struct OwnerColour {
    int32_t rgb[3] = {-1, -1, -1};
    int32_t slope[3] = {};
    TintKind kind = TintKind::Fixed;
};

/// The owner's colour (alpha kept) on the window's frames; with a period, the frames of the window
/// that the period leaves out take `other` (the other half of a blink) when it is set.
struct OwnerTint {
    FrameWindow when;
    OwnerColour colour;
    bool hasOther = false;
    OwnerColour other = {};
};

/// Which owners a spin turns.
enum class SpinGate : uint8_t {
    Always,
    Standing,         ///< actors in state 0
    StandingOrMoving, ///< actors in state 0 or 2
    SettledStanding,  ///< actors in state 0 whose state change has settled
};

/// A turn of the owner on the window's frames by the first covering step of `steps`; afterwards a
/// rotation above 360 loses 360 (exactly 360 stays) or, with `wrapAt360`, one of 360 or more does.
struct OwnerSpin {
    FrameWindow when;
    std::vector<FrameValue> steps;
    SpinGate gate = SpinGate::Always;
    bool wrapAt360 = false;
};

/// A message to the owner on one frame (no sender).
struct OwnerMessage {
    int32_t frame = 0;
    int32_t message = 0;
    intptr_t args[4] = {};
};

/// The phase field the owner's drawing reads as the value of a modifier bit.
enum class OwnerFxPhase : uint8_t { Shrink, Grow, HaloAlpha, Tint, Pulse, Effect };
OwnerFxPhase OwnerFxPhaseOf(uint32_t bit);
/// The value into the bit's phase field, truncated to the field's width.
void SetOwnerFxValue(CRenderObject& owner, uint32_t bit, int32_t value);
/// The value the owner's drawing reads for the bit.
int32_t OwnerFxValue(const CRenderObject& owner, uint32_t bit);
/// Adds the bit when it is clear; true when this call added it (and may write its value).
bool RequestOwnerFx(CRenderObject& owner, uint32_t bit);

/// The steps in their order: requests, tints, spins, messages.
void RunOwnerRequests(CVelEffect& effect, const std::vector<OwnerRequest>& requests);
void RunOwnerTints(CVelEffect& effect, const std::vector<OwnerTint>& tints);
void RunOwnerSpins(CVelEffect& effect, const std::vector<OwnerSpin>& spins);
void RunOwnerMessages(CVelEffect& effect, const std::vector<OwnerMessage>& messages);
