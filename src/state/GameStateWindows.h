#pragma once
/// Values the window factory and the keyboard routing read and set.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_windowState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateWindows {
    CGameStateWindows() = default;
    CGameStateWindows(const CGameStateWindows&) = delete;
    CGameStateWindows& operator=(const CGameStateWindows&) = delete;

    int GetBlinkValue(int key) const;
    /// The on-screen timer (0x01b1) that the time-attack overlay draws: its mode, its value (a
    /// span or a point in time in milliseconds, or a count; 64 bits, since seconds times 1000 do
    /// not fit 32) and whether it shows.
    int m_screenTimerMode = 0;
    int64_t m_screenTimerValue = 0;
    int m_screenTimerOn = 0;
    /// The battleground's two team scores as the zone pump takes them (0x02de); the score
    /// overlay draws them while neither is negative.
    std::array<int, 2> m_pumpValues{};
    int m_memorialValues[2] = {0, -1};
    std::map<int, BlinkEntry> m_blinkTable;
    uint8_t m_progressBarOn = 0; ///< the player's progress bar runs
    std::string m_instanceName;  ///< the memorial dungeon's name, empty when none
    int m_memorialWndShown = 0;
    int m_memorialPosX = -1, m_memorialPosY = -1;
    /// The memorial dungeon's state (0 waiting, 1 and 2 as its packets set), place in the queue
    /// and two time limits.
    int m_memorialState = 0, m_memorialWaitPos = 0;
    uint32_t m_memorialLimits[2] = {};
    /// The player may destroy the memorial dungeon (its window then offers the button).
    int m_memorialDestroyAllowed = 0;
    // The event icons show until the player hides them with their chat commands.
    int m_cashCallIconShown = 1, m_mileageIconShown = 1, m_rouletteIconShown = 1, m_cameraInfoShown = 0;
    /// The mileage notice as its window last held it, so that the map set-up can make the window
    /// again after a map change: active, points, grade and the seconds of the hour already played.
    int m_mileageActive = 0, m_mileagePoints = 0, m_mileageGrade = 1, m_mileageElapsed = 0;
    /// The mini-map button strip shows its buttons (1) or hides them ("/minimap").
    int m_isMinimapButtonOn = 1;
    /// 0 normal, 1 party, 2 guild, 3 clan.
    int m_chatChannelMode = 0;
    /// A key whose auto-repeat still runs hot keys; the key that last went to the hot-key check.
    int m_repeatHotKey = 0;
    int m_lastHotKey = 0;
    /// Set while the automatic message window runs; Escape clears it.
    int m_autoMessageOn = 0;
    /// The font (1-9; 0 the default) of the player's own speech balloon, as the server set it.
    uint8_t m_playerChatFont = 0;
    /// The server-kept third flag.
    int m_configFlag3 = 0;
    /// Set while the navigation is searching a route.
    int m_navigationBusy = 0;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateWindows& g_windowState;
