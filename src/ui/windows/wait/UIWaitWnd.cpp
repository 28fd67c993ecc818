#include "ui/windows/wait/UIWaitWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"

#include <cstring>

UIWaitWnd::UIWaitWnd() { m_escapeControlId = 162; }

void UIWaitWnd::SetMessage(const char* text) {
    m_message = text ? text : "";
    Invalidate();
}

void UIWaitWnd::OnDraw() {
    DrawBackground(0, 0, "");
    const std::string dots(static_cast<size_t>(m_progress % 4), '.');
    const std::string line = m_message + dots;
    TextOutCentered(0, m_h / 2 - 6, line.c_str(), m_w, 0, 12, 0, 400);
}

intptr_t UIWaitWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == MSG_PROGRESS) {
        ++m_progress;
        return 0;
    }
    if (msg == 6 && a == 162) {
        if (CMode* mode = g_modeMgr.m_mode)
            mode->SendMsg(10021, 0, 0, 0);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
