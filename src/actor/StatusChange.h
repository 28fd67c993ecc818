#pragma once
/// The table of visible reactions to an actor's status changes: for each handled status id, the
/// kind of reaction, its effect ids and presets, or the number of its own rule.
#include <cstdint>

namespace status_change {

enum StatusKind : uint8_t {
    SC_S,                   ///< remove every copy of each effect; when on, launch each
    SC_S_PRESET,            ///< as SC_S, then message 44 with the preset to the launched effect
    SC_S_PRESET_PC,         ///< SC_S_PRESET for actors of player jobs only
    SC_S_ONCE,              ///< one removal, then launch when on
    SC_S_THRICE,            ///< as SC_S, launched three times
    SC_REMOVE,              ///< remove every copy, on or off
    SC_ON_ONLY,             ///< launch when on
    SC_ON_IF_ABSENT,        ///< launch when on and not there
    SC_ON_ADD_OFF_ALL,      ///< on: launch another; off: remove every copy
    SC_EXACT,               ///< only with the on value 1: one removal, then launch
    SC_ONE_OFF_THEN_EXACT,  ///< one removal; launch with the on value 1
    SC_M,                   ///< manager effect: delete; when on launch at the actor
    SC_M_CLASS,             ///< as SC_M, launched only when the manager has a class for it
    SC_M_OFFSET,            ///< manager effect: on launch at the owner's offset 0, off delete
    SC_M_OFFSET_IF_PRESENT, ///< as SC_M_OFFSET, deleted only when present
    SC_M_IF_ABSENT,         ///< manager effect: on launch at the actor when absent, off delete
    SC_M_PRIME,             ///< delete when present; when on launch at offset 0 (and a sound)
    SC_ONE_SHOT,            ///< manager effect without owner at the actor, on or off
    SC_H,                   ///< the actor's hat effect
    SC_RULE,                ///< the status's own rule
};

/// Rules beyond the numbered ones (1 to 17) for statuses with a reaction of their own.
enum StatusRule : uint8_t {
    RULE_S_THEN_PRESET = 20,
    RULE_ONE_OFF_THEN_S,
    RULE_WALL_BOUNCE,
    RULE_DARK_ONLY,
    RULE_SCREEN_SHIFT,
    RULE_S_AIMED,
    RULE_S_GAUGE_FLAG,
    RULE_S_WITH_COMPANION,
    RULE_MANHOLE,
    RULE_MESSAGES_69_70,
    RULE_MANAGER_THEN_S,
    RULE_FLAG_672,
    RULE_PAIR_696,
    RULE_TINT_710,
    RULE_ONE_OFF_THEN_MANAGER,
    RULE_ONE_OFF_THEN_ONE_SHOT,
    RULE_HAT_BY_VALUE,
    RULE_DORAM_FLAG,
    RULE_EFFECT_MGR_STATUS,
    RULE_S_COLOURED,
};

struct StatusRow {
    int16_t status;
    StatusKind kind;
    int16_t effects[2] = {};
    int32_t presetTag = 0;
    int32_t preset = 0;
    uint8_t rule = 0;
    /// Played at the actor when a manager effect of the row is launched.
    const char* wave = nullptr;
};

/// The row of a status id; null for statuses without a visible reaction.
const StatusRow* FindStatusRow(int status);
/// The base job of a special-body display job (−1 when none); `bySetJob` says whether it is set
/// through SetJob.
int SpecialBodyBaseJob(int displayJob, bool* bySetJob);

} // namespace status_change
