/*
 * Runs one mode object at a time, building each from the type and world name last requested.
 * Switch and Quit only clear the current mode's loop flag and record what follows. The deletion
 * happens in Run, after the mode's own Run and OnExit have returned, so a mode that calls either
 * one is not destroyed underneath itself.
 */
#include "app/ModeMgr.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "mode/LoginMode.h"
#include "mode/game/GameMode.h"
#include "platform/process/Process.h"

int g_quitApp = 0;
CModeMgr g_modeMgr;

namespace {
std::string WorldName(const char* name) {
    std::string s = name ? name : "";
    if (s.size() > 39)
        s.resize(39); // the name fields hold 40 characters with the terminator
    return s;
}
} // namespace

void OpenServiceHomePageAtQuit() {
    if (g_serviceType == 11)
        plat::OpenUrl("https://www.velmeria.example/");
}

void CModeMgr::Run(int type, const char* worldName) {
    m_modeType = m_nextModeType = type;
    m_worldName = m_nextWorldName = WorldName(worldName);
    // The request stays stored after it is taken, so a mode that ends without a Switch is created
    // again with the same type and name.
    while (m_isRunning && !g_quitApp) {
        m_modeType = m_nextModeType;
        m_worldName = m_nextWorldName;
        if (m_modeType == MODE_GAME)
            m_mode = new CGameMode;
        else
            m_mode = new CLoginMode; // only the two types exist
        m_mode->OnInit(m_worldName.c_str());
        m_mode->Run();
        m_mode->OnExit();
        delete m_mode;
        m_mode = nullptr;
    }
}

void CModeMgr::Switch(int type, const char* worldName) {
    if (m_mode)
        m_mode->m_isLooping = 0;
    m_nextWorldName = WorldName(worldName);
    m_nextModeType = type;
}

void CModeMgr::Quit() {
    if (m_mode)
        m_mode->m_isLooping = 0;
    OpenServiceHomePageAtQuit();
    m_isRunning = 0;
}

CMode* CModeMgr::GetGameMode() const { return m_modeType == MODE_GAME ? m_mode : nullptr; }
CMode* CModeMgr::GetLoginMode() const { return m_modeType == MODE_LOGIN ? m_mode : nullptr; }
