/*
 * Gives the login dialogs thin helpers over the current mode, the window manager, the code page
 * and the registry. Each passes failure back as a plain value, so callers need no checks of their
 * own for a missing mode or key.
 */
#include "ui/windows/login/LoginShared.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "data/tables/TableHooks.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"

namespace login_wnd {

UIBitmapButton* AddButton(UIWindow* parent, const std::string& base, const char* hover, const char* pressed,
                          int id, int x, int y) {
    const std::string prefix = UiFolderPrefix() + base;
    // Without its bitmaps a button keeps a clickable size rather than none.
    return AddBitmapButton(parent, prefix + ".bmp", prefix + hover + ".bmp", prefix + pressed + ".bmp", id, x, y,
                           42, 20);
}

UIBitmapButton* AddButton(UIWindow* parent, const std::string& base, int id, int x, int y) {
    return AddButton(parent, base, "_a", "_b", id, x, y);
}

// A result of 0 can mean that there is no mode or that the mode itself answered 0.
intptr_t ModeMsg(int msg, intptr_t a, intptr_t b, intptr_t c) {
    CMode* mode = g_modeMgr.m_mode;
    return mode ? mode->SendMsg(msg, a, b, c) : 0;
}

void PlayButtonSound() {
    if (auto& play = GetTableHooks().playWave)
        play(plat::codepage::K("버튼소리.wav").c_str());
}

int AskBox(const char* text, int buttonSet) {
    return g_windowMgr.ShowMessageBox(text, buttonSet, buttonSet == 2 ? 1 : 0, 0, 0,
                                      BoxTitle(), 280, 120, 0);
}

// Any answer but yes changes nothing. On yes the mode gets the quit message before the window's
// destruction is posted.
bool AskExit(UIWindow* window) {
    if (AskBox(GetMsgString(17), 2) != MB_RESULT_YES)
        return false;
    ModeMsg(kModeQuit);
    g_windowMgr.PostDestroyWindow(window);
    return true;
}

std::string CutToWholeChars(std::string_view text, size_t maxBytes) {
    // Without a zero byte find gives npos, and substr then keeps the whole text.
    text = text.substr(0, text.find('\0'));
    return std::string(
        text.substr(0, plat::codepage::WholeCharsWithin(plat::codepage::Current(), text, maxBytes)));
}

bool ReadSetupDword(const char* name, uint32_t& out) {
    plat::Registry key;
    return key.Open(plat::Registry::LocalMachine, g_setupKey) && key.QueryDword(name, out);
}

// Windows normally lets only elevated processes write under the local machine hive, so callers
// should expect false.
bool WriteSetupDword(const char* name, uint32_t value) {
    plat::Registry key;
    return key.Create(plat::Registry::LocalMachine, g_setupKey) && key.SetDword(name, value);
}

} // namespace login_wnd
