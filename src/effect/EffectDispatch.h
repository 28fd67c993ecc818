#pragma once
/// What a skill effect does per logic tick, by id: one table of 1241 rows (ids 0 to 1240), no
/// switch. A row names its handler and fixed arguments, and carries the simple steps as data:
/// waves on given frames, view shakes on given frames, the STR step and what its result does.
/// Handlers are found by name in one list (EffectHandlers.cpp); a name not in it runs the pending
/// handler, so a later handler replaces the pending one without touching the row.
#include "effect/EffectIdList.h"
#include "effect/OwnerSteps.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CVelEffect;
struct EffectCall;

/// A handler: false ends the effect at once (only read where the row says its result counts).
using EffectHandler = bool (*)(CVelEffect& effect, const EffectCall& call);

/// One call of a row: the handler's name, its fixed arguments and the handler found for it.
struct EffectCall {
    std::string name;
    int32_t args[4] = {};
    /// Arguments written with a decimal point, in their order.
    float reals[2] = {};
    std::string texts[2];
    /// The call is made this many times in a row on the same frame.
    int32_t repeat = 1;
    /// Made only on this frame (-1: every frame).
    int32_t frame = -1;
    /// Made `m_level` times instead (none at 0 or below), its first number counting 0, 1, 0, 1...
    bool byLevel = false;
    EffectHandler handler = nullptr;
    bool pending = false;
};

/// Where a row's wave is heard.
enum class WavePlace : uint8_t {
    Effect,        ///< at the effect's position
    Owner,         ///< the effect takes its owner's position first, then at the effect
    Listener,      ///< at the listener, raised by the height
    OwnerListener, ///< the effect takes its owner's position, the wave is heard at the listener
};

struct EffectWave {
    /// The frame it plays on; -1 plays it on every frame.
    int32_t frame;
    std::string wave;
    float height = 0;
    WavePlace place = WavePlace::Effect;
};

/// What the STR step at (0, -80) does after the row's calls.
enum class StrStep : uint8_t {
    None,    ///< no step
    Ignored, ///< stepped, the effect lives on to its duration
    Result,  ///< stepped, its end ends the effect
};

struct EffectRow {
    /// The operation the row stands for, as the id's handler is called ("ProcessStrEffect").
    std::string name;
    /// The handler family (a short plain phrase for listings).
    const char* family = "";
    std::vector<EffectCall> calls;
    std::vector<EffectWave> waves;
    std::vector<int32_t> shakes;
    /// The value the view shakes are asked with.
    int32_t shakeValue = 0;
    /// What the row does to its owner (OwnerSteps.h), between the first `callsFirst` calls and
    /// the rest.
    std::vector<OwnerRequest> requests;
    std::vector<OwnerTint> tints;
    std::vector<OwnerSpin> spins;
    std::vector<OwnerMessage> messages;
    int32_t callsFirst = 0;
    /// On frames from this one on (when above 0) the frame count starts again at 0 first.
    int32_t restartAt = 0;
    /// The effect takes its owner's position on every frame before anything else, or (when not
    /// -1) on this frame only.
    bool followOwner = false;
    int32_t placeAtFrame = -1;
    /// The waves play after the calls instead of before them.
    bool wavesLast = false;
    StrStep str = StrStep::None;
    /// The STR step's height offset.
    float strDy = -80;
    /// The last call's result ends the effect when false.
    bool callEnds = false;
    /// Ids whose first design acted on every drawn frame.
    bool alwaysRun = false;
    /// No handler at all: an error on the first processed frame, and the effect ends.
    bool invalid = false;
    /// Set while a call runs the pending handler.
    bool pending = false;
    /// How often the table's builder gave the id a row (1 when the table is whole).
    int32_t assigned = 0;
};

/// For the files that add rows: the id's row given its family and operation name (counted in
/// `assigned`).
EffectRow& ClaimEffectRow(std::vector<EffectRow>& rows, int id, const char* family, std::string name);
/// Calls parsed from "Name(1, \"text\", 2.5); 3*Name(...); L*Name(); 0@Name()" (3* repeats a
/// call, L* makes it once per level, 0@ on frame 0 only). A text that breaks off, a character
/// that starts no call or argument, or more arguments than a call holds give no calls at all and
/// the fault with its place in `fault`.
std::vector<EffectCall> ParseEffectCalls(std::string_view calls, std::string* fault = nullptr);
/// The calls of a built-in row's text; a fault is kept in EffectTableFaults().
std::vector<EffectCall> EffectTableCalls(int effectId, std::string_view calls);
/// What the built-in rows' texts got wrong (each fault's row makes no calls); empty when whole.
const std::vector<std::string>& EffectTableFaults();

/// The row of an id; ids outside the table get a row that does nothing.
const EffectRow& EffectRowOf(int effectId);
/// Runs the row on the effect for one processed tick; false ends the effect.
bool RunEffectRow(CVelEffect& effect, const EffectRow& row);

/// The handlers by name that rows may call; names not listed run the pending handler.
struct EffectHandlerEntry {
    const char* name;
    EffectHandler handler;
};
const std::vector<EffectHandlerEntry>& EffectHandlers();

/// Tests watch the calls that reach the pending handler (empty in the client).
std::function<void(CVelEffect& effect, const EffectCall& call)>& PendingEffectHook();
