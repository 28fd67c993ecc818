#pragma once
/// The player's status values: job, HP and SP, levels and experience, look, the status packet's values.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_playerState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStatePlayer {
    CGameStatePlayer() = default;
    CGameStatePlayer(const CGameStatePlayer&) = delete;
    CGameStatePlayer& operator=(const CGameStatePlayer&) = delete;

    void ResetLayeredValues(int layer2, int layer1, int layer0);
    // ---- actor lookups, predicates and small accessors (ActorLookups.cpp)
    bool HasStatus(int statusId) const;
    bool IsStatusActive(int statusId) const;
    void SetSex(int sex);
    void OnHpSpChanged();
    /// The player's HP and SP: a value that differs from the stored one is stored and
    /// `OnHpSpChanged` runs.
    void SetHp(int value);
    void SetMaxHp(int value);
    void SetSp(int value);
    void SetMaxSp(int value);
    static int* SetOptionBit6(int* options);
    void SetKindValue(int value, int kind);
    int GetActionSetKind() const;
    bool HasStatus29() const;
    bool IsScreenTimerMode2() const;
    int m_sex = 0;
    int m_nHairStyle = 0, m_nHairColor = 0;
    int m_job = 0;
    int m_hp = 0, m_maxHp = 0, m_sp = 0, m_maxSp = 0;
    int m_baseLevel = 0, m_jobLevel = 0;
    int m_statusPointValues[6] = {};
    // The character's further values as the status, appearance, cart and party packets set them;
    // replay blocks 3, 4 and 7 carry them. Where no name tells more, a name gives the packet.
    int64_t m_baseExp = 0, m_baseExpNext = 0, m_jobExp = 0, m_jobExpNext = 0;
    /// The status packet's (0xb0) values by variable number, for those without a member of their own.
    std::array<int, 56> m_statusVars{};
    /// The character's look values (0x1d7, 0xc3) by the places below; the job, hair style and
    /// hair colour have members of their own.
    std::array<int, 10> m_lookValues{};
    enum LookValue : size_t {
        LOOK_WEAPON, ///< the packed weapon (the shield's view in the high half)
        LOOK_SHIELD,
        LOOK_ACCESSORY1,
        LOOK_ACCESSORY2,
        LOOK_ACCESSORY3,
        LOOK_HEAD_PALETTE, ///< unused: the hair colour is `m_nHairColor`
        LOOK_BODY_PALETTE,
        LOOK_ROBE,
        LOOK_BODY_COSTUME,
        LOOK_EXTRA,
    };
    /// The body state, the health state and the effect state (the option word) of 0x119 and 0x229.
    std::array<int, 3> m_bodyStates{};
    std::string m_statusText;
    std::array<int, 6> m_statBonuses{}; ///< the six values 0x141 sets beside the base statistics
    std::array<int, 3> m_kindValues{};
    int m_hasSkill336 = 0;
    std::array<int, 3> m_actionSetLayers{-1, -1, -1};
    int m_sexCopy = 0;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStatePlayer& g_playerState;
