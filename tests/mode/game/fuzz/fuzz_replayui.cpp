// Arbitrary bytes as a recorded interface event played back through a game mode with a few
// windows of the ids the events name. Windows an event makes or deletes go with each input.
#include "PlaceWindow.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "mode/game/replay/ReplayUiPlayback.h"
#include "ui/UIWindow.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFF)
        return 0;
    g_windowMgr = UIWindowMgr();
    for (int id : {41, 60, 203, 251}) {
        PlaceWindowUnderId(id, new UIWindow());
    }
    static CGameMode* mode = new CGameMode();
    g_modeMgr.m_mode = mode;
    OnReplayUiEvent(*mode, data, static_cast<uint16_t>(size));
    g_modeMgr.m_mode = nullptr;
    g_windowMgr = UIWindowMgr();
    return 0;
}
