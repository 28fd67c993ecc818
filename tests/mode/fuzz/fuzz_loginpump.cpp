// Feeds arbitrary bytes to the login mode's packet pump through the in-memory side of the
// connection (the first byte sets the raw-read flag): every handler reads within its packet and
// the mode's counts stay within its arrays. Boxes a handler opens are answered at once.
#include "app/ModeMgr.h"
#include "mode/LoginMode.h"
#include "net/Connection.h"
#include "platform/process/Process.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        plat::SetManualClock(true, 100000);
        plat::SetManualWallClock(1700000000);
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        plat::SetOpenUrlHandler([](const std::string&) { return true; });
        CLoginMode::s_onFrame = [](CLoginMode&) {
            if (UIWindow* modal = g_windowMgr.m_modal)
                modal->SendMsg(nullptr, 6, 161, 0, 0, 0);
        };
        return true;
    }();
    if (!ready || size == 0)
        return 0;
    CLoginMode mode;
    g_modeMgr.m_mode = &mode;
    g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
    g_modeMgr.m_isRunning = 1;
    CConnection& conn = CVelConnection::GetInstance();
    conn.ResetQueues();
    SetLoginRawRead(data[0] & 1);
    conn.FeedReceived(data + 1, static_cast<int>(size - 1));
    // Raw bytes and packets may need more than one frame.
    for (int i = 0; i < 4; ++i)
        mode.PollPackets();
    if (mode.m_numChar < 0 || mode.m_numChar > CLoginMode::kMaxChars || mode.m_numCharPending < 0 ||
        mode.m_numCharPending > CLoginMode::kMaxChars || mode.m_numServer < 0 ||
        mode.m_numServer > CLoginMode::kMaxServers)
        __builtin_trap();
    g_windowMgr.RemoveAllWindows();
    g_modeMgr.m_mode = nullptr;
    conn.ResetQueues();
    return 0;
}
