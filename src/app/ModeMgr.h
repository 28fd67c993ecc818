#pragma once
/// Runs the client's modes one after the other (login, then game, then login again ...) until the
/// program quits: creates the requested mode, runs it, deletes it.
#include <string>

class CMode;

/// The program-wide quit flag: once set it stays set; every mode loop and modal loop tests it.
extern int g_quitApp;

class CModeMgr {
  public:
    enum { MODE_LOGIN = 0, MODE_GAME = 1 };

    /// The mode loop; returns when the program quits.
    void Run(int type, const char* worldName);
    /// Asks for the next mode: the current one ends at its next test.
    void Switch(int type, const char* worldName);
    /// Ends the current mode and the loop.
    void Quit();
    /// The current mode when it is the game mode (or the login mode), else null.
    CMode* GetGameMode() const;
    CMode* GetLoginMode() const;

    int m_isRunning = 1;
    CMode* m_mode = nullptr;
    std::string m_worldName;     // at most 39 characters
    std::string m_nextWorldName; // at most 39 characters
    int m_modeType = 0;
    int m_nextModeType = 0;
};

extern CModeMgr g_modeMgr;

/// Opens the home page of the operator for the service that asks for it when the program quits.
void OpenServiceHomePageAtQuit();
