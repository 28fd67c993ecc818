#pragma once
/// Small helpers: id and date texts, actor values, the current world's actors.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_helperState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateHelpers {
    CGameStateHelpers() = default;
    CGameStateHelpers(const CGameStateHelpers&) = delete;
    CGameStateHelpers& operator=(const CGameStateHelpers&) = delete;

    static bool GetFixedNpcName(int /*job*/, char* /*out*/) { return false; }
    void SetActorValue(int actorId, int value);
    // ---- small helpers (Helpers.cpp)
    static std::string FormatIdCode(uint32_t id);
    static bool IsDigitText(std::string& text);
    static std::string& UnderscoreToSpace(const std::string& source, std::string& target);
    static void GetDateParts(int64_t time, uint16_t& year, uint16_t& month, uint16_t& day);
    int GetActorValue(int actorId) const;
    bool CanOfferToActor(int actorId) const;
    /// The actor of an id in the current world; null outside the game mode.
    CGameActor* FindActor(int id) const;
    /// A scripted pose's duration in ms for an actor id, -1 when none is kept.
    int GetPoseDuration(int /*gameId*/) const { return -1; }
    bool IsInSpecialGroup(int /*gameId*/) const { return false; }
    std::vector<std::pair<int, int>> m_actorValues;
    std::unordered_map<int, std::map<int, int>> m_smallMaps;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateHelpers& g_helperState;
