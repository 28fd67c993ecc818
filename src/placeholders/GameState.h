#pragma once
/// Stand-in for the game state until it is built: the option values start-up and the main window
/// read, with their defaults, and the install-folder record in the user's settings.
#include "platform/Codepage.h"
#include "platform/Fs.h"
#include "platform/Registry.h"

#include <map>
#include <string>

namespace stand_in {
class CGameState {
  public:
    /// Defaults before the window exists; records the install folder for the launcher.
    void PreInit() {
        plat::Registry key;
        if (key.Create(plat::Registry::CurrentUser, "Software\\Quorvix\\VelmeriaOnline"))
            key.SetString("VelPath", plat::fs::CurrentFolder());
    }
    void Init() { ++m_inits; }
    bool LoadMapInfoTable() { return true; }
    void SaveOptionInfo() { ++m_optionSaves; }
    int GetOptionValue(const std::string& key, int def) const {
        auto it = m_options.find(key);
        return it == m_options.end() ? def : it->second;
    }
    /// Copies a text with every '_' made a blank, stepping by character of the code page.
    void UnderscoreToSpace(const std::string& text, std::string& out) const {
        out = text;
        unsigned cp = plat::codepage::Current();
        const char* b = out.data();
        const char* e = b + out.size();
        for (const char* p = b; p < e; p = plat::codepage::CharNext(cp, p, e))
            if (*p == '_')
                out[static_cast<size_t>(p - b)] = ' ';
    }

    int m_bLockMouse = 0;
    int m_isFullScreen = 0;
    int m_screenWidth = 1024;
    int m_screenHeight = 768;
    int m_screenBitsPerPixel = 32;
    int m_savedResWidth = 1024; // the resolution the window position was saved with
    int m_savedResHeight = 768;
    int m_letterShortcutOn = 0;
    int m_letterShortcutSuspended = 0;
    unsigned m_selectedCharId = 0;
    std::string m_selectedServerName;
    std::map<std::string, int> m_options;
    int m_inits = 0, m_optionSaves = 0;
};
inline CGameState g_gameState;
} // namespace stand_in
using stand_in::CGameState;
using stand_in::g_gameState;
