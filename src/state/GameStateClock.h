#pragma once
/// The server clock, the round trips and the UTC stamp.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_clockState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateClock {
    CGameStateClock() = default;
    CGameStateClock(const CGameStateClock&) = delete;
    CGameStateClock& operator=(const CGameStateClock&) = delete;

    /// Milliseconds of the home service's day counted with 31-day months and 372-day years (wraps).
    static uint32_t GetUtcStamp();
    // ---- server clock (ServerClock.cpp)
    uint32_t GetServerTick() const;
    void SetServerTick(uint32_t serverTick);
    void SyncServerTick(uint32_t serverTick);
    const CMotion* GetSyncedFrame(const CActRes* body, const CActRes* layer, int action, int bodyMotion,
                                  uint32_t startTime, int* outFrame) const;
    void OnGameModeExit() {}
    void AddPingSample(int ms);
    int m_serverTickOffset = 0;
    int m_nTickDriftCount = 0;
    int m_averagePing = 0;
    std::list<int> m_pingSamples;
    /// While ping logging is on: the send times of the keep-alives not answered yet, oldest
    /// first, and the time the log's seconds count from (0: the next keep-alive sets it).
    std::list<uint32_t> m_pingSendTimes;
    uint32_t m_pingBaseTime = 0;
    uint32_t m_timeBase = 0; // UTC stamp minus the timer at PreInit

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateClock& g_clockState;
