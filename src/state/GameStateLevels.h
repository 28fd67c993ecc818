#pragma once
/// The maximum levels and the level auras the data scripts give.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_levelState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateLevels {
    CGameStateLevels() = default;
    CGameStateLevels(const CGameStateLevels&) = delete;
    CGameStateLevels& operator=(const CGameStateLevels&) = delete;

    int m_baseLevel3rdLimit = 175;
    /// Indices of m_maxLevelTable, by their keys in the scripts' "MaxLevelTable".
    enum MaxLevelKey : int {
        kBaseLevel,
        kBaseLevel3rd,
        kBaseLevelExtend2,
        kBaseLevelUpperJob,
        kBaseLevelHomun,
        kJobLevelNovice,
        kJobLevelSuperNovice,
        kJobLevelBase,
        kJobLevel2nd,
        kJobLevel3rd,
        kJobLevelExtend2,
        kJobLevelUpperJob,
        kBaseLevelDoram,
        kJobLevelDoram,
    };
    std::array<int, 14> m_maxLevelTable{};
    /// Indices of m_levelAuraTable where an aura's effect pair (first, second) starts, by the
    /// scripts' key of its first member.
    enum LevelAuraKey : int {
        kDefault99LvAura = 0,
        kBaby99LvAura = 2,
        kSecondHigh99LvAura = 4,
        kHomun99LvAura = 6,
        kBoss99LvAuraSub = 8,
        kDefault150LvAura = 9,
        kDefault160LvAura = 11,
        kHomunMaxLvAura = 13,
    };
    std::array<int, 15> m_levelAuraTable{};
    bool m_isDoramMakeable = true;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateLevels& g_levelState;
