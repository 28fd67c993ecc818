/*
 * Keeps one manager behind a global pointer and passes screen rectangles to the posting window.
 * Opening that window captures a default box at once; the area selector later delivers its own box
 * through the same SetCaptureRect, so both ways end in CaptureScreen.
 */
#include "ui/windows/sns/ConnectSnsMgr.h"

#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/party/PartyShared.h"
#include "ui/windows/sns/UIConnectTwitterWnd.h"

#include <new>

CConnectSnsMgr* g_connectSnsMgr = nullptr;

bool InstanceCConnectSnsMgr() {
    if (g_connectSnsMgr)
        return false;
    auto* mgr = new (std::nothrow) CConnectSnsMgr();
    if (!mgr)
        return false;
    if (!mgr->m_valid) {
        delete mgr;
        return false;
    }
    g_connectSnsMgr = mgr;
    return true;
}

void CConnectSnsMgr::DestroyInstance() {
    delete g_connectSnsMgr;
    g_connectSnsMgr = nullptr;
}

plat::gfx::Rect CConnectSnsMgr::DefaultRect(int screenWidth, int screenHeight) {
    const int cx = screenWidth / 2, cy = screenHeight / 2;
    // On a 1024 x 768 screen the centre is (512, 384) and the box runs from (356, 196) to (668,
    // 414), more of it above the centre than below.
    return {cx - 156, cy - 188, cx + 156, cy + 30};
}

int CConnectSnsMgr::OpenPostWindow(int flag) {
    if (g_windowMgr.GetWindow(kWndConnectTwitter))
        return 0;
    if (flag != 0)
        return 1;
    g_windowMgr.MakeWindow(kWndConnectTwitter);
    const int suppress = 0;
    SetCaptureRect(&suppress, DefaultRect(partyui::ScreenWidth(), partyui::ScreenHeight()));
    return 1;
}

void CConnectSnsMgr::SetCaptureRect(const int* suppress, const plat::gfx::Rect& rect) {
    if (!suppress || *suppress != 0)
        return;
    auto* posting = dynamic_cast<UIConnectSnsWnd*>(g_windowMgr.GetWindow(kWndConnectTwitter));
    if (!posting)
        return;
    if (g_windowMgr.GetWindow(kWndControlRect))
        g_windowMgr.DeleteWindow(kWndControlRect);
    // The rectangle has to be stored first, because CaptureScreen takes no argument and reads
    // m_captureRect.
    posting->m_captureRect = rect;
    posting->CaptureScreen();
}
