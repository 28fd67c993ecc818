#pragma once
/// Achievements and titles.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_achievementState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateAchievements {
    CGameStateAchievements() = default;
    CGameStateAchievements(const CGameStateAchievements&) = delete;
    CGameStateAchievements& operator=(const CGameStateAchievements&) = delete;

    // ---- achievements and titles (Achievements.cpp)
    void FindAchievementData(ACHIEVEMENT_DATA& out, int id) const;
    void UpdateAchievement(int id, const ACHIEVEMENT_DATA& packetRecord);
    ACHIEVEMENT_DATA* GetAchievementViewState(int id);
    void GetLatestAchievements(int* second, int* latest) const;
    int AddTitleFromAchievement(int id);
    /// Null when the scripts give no text.
    const char* GetTitleString(int titleId);
    bool IsTitleLess(int a, int b);
    bool IsTrackedAchievement(int id) const;
    bool ToggleTrackedAchievement(int id);
    void RefreshTrackedAchievement(int id);
    /// Indices of m_achievementCounters.
    enum { kAchievementPoints, kAchievementLevel, kAchievementExp, kAchievementExpNeeded };
    int m_achievementCounters[4] = {};
    std::map<int, ACHIEVEMENT_DATA> m_mapAchievementState;
    std::vector<int> m_vecTitleIds;
    std::vector<TrackedAchievement> m_vecTrackedAchievements;
    /// The title the player wears (the equipment window shows it).
    int m_titleId = 0;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateAchievements& g_achievementState;
