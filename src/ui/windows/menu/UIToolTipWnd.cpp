/*
 * Builds a prompt from a list and two buttons and closes it on a control message with either
 * button's id.
 */
#include "ui/windows/menu/UIToolTipWnd.h"

#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIListBox.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

#include <algorithm>

namespace {}

void UIToolTipWnd::OnCreate(int cx, int cy) {
    m_list = new UIListBox();
    m_list->Create(12, 22, std::max(cx - 24, 20), std::max(cy - 60, 30), 1);
    // The list shares OK's id, so its control messages close the prompt too.
    m_list->m_id = kCtlOk;
    m_list->AddItem("__________");
    m_list->AddItem("**********");
    AddChild(m_list);
    login_wnd::AddButton(this, "btn_ok", kCtlOk, m_w - 91, m_h - 24);
    login_wnd::AddButton(this, "btn_cancel", kCtlCancel, m_w - 46, m_h - 24);
}

void UIToolTipWnd::OnDraw() { DrawSysBox(0, 0, m_w, m_h); }

intptr_t UIToolTipWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgControl && (a == kCtlOk || a == kCtlCancel)) {
        // Posted, since the sending control is a child of this window.
        g_windowMgr.PostDestroyWindow(this);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
