#pragma once
/// What a skill effect does per logic tick, by id: one table of 1241 rows (ids 0 to 1240), no
/// switch. A row names its handler and fixed arguments, and carries the simple steps as data:
/// waves on given frames, view shakes on given frames, the STR step and what its result does.
/// Handlers are found by name in one list (EffectHandlers.cpp); a name not in it runs the pending
/// handler, so a later handler replaces the pending one without touching the row.
#include "effect/EffectIdList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CVelEffect;
struct EffectCall;

/// A handler: false ends the effect at once (only read where the row says its result counts).
using EffectHandler = bool (*)(CVelEffect& effect, const EffectCall& call);

/// One call of a row: the handler's name, its fixed arguments and the handler found for it.
struct EffectCall {
    std::string name;
    int32_t args[4] = {};
    std::string texts[2];
    EffectHandler handler = nullptr;
    bool pending = false;
};

struct EffectWave {
    int32_t frame;
    const char* wave;
    float height = 0;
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
    StrStep str = StrStep::None;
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
