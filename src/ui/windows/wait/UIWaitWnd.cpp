/*
 * Builds two small message boxes and passes their buttons on to the current mode. Both are put
 * together by the same helpers for buttons, background and text, and both wait in SendMsg for
 * message 6 with a control id. Neither handler closes its box, and without a current mode the
 * click is swallowed.
 */
#include "ui/windows/wait/UIWaitWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "platform/text/Codepage.h"
#include "ui/ControlIds.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/SystemWndShared.h"

#include <algorithm>

namespace {

UIBitmapButton* MakeButton(UIWindow& parent, const char* name, int id) {
    // One base name gives three pictures: "btn_ok" loads btn_ok.bmp, btn_ok_a.bmp and
    // btn_ok_b.bmp. They are set before Create because the button takes its size from them, with 1
    // by 1 as the least.
    auto* b = new UIBitmapButton();
    const std::string base = plat::codepage::K("유저인터페이스\\") + name;
    b->SetBitmapName((base + ".bmp").c_str(), 0);
    b->SetBitmapName((base + "_a.bmp").c_str(), 1);
    b->SetBitmapName((base + "_b.bmp").c_str(), 2);
    b->m_id = id;
    b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
    parent.AddChild(b);
    return b;
}

void DrawBoxPicture(UIWindow& w) {
    w.ClearBitmap(0xFFFFFFFF);
    w.DrawBitmap(0, 0, GetUiBitmap(plat::codepage::K("유저인터페이스\\win_msgbox.bmp")), false);
}

/// The text viewer of the message boxes under the title bar, with one text in lines of at most
/// 38 bytes.
UITextViewer* AddViewer(UIWindow& w, int cx, int cy, const char* text) {
    UITextViewer* viewer = syswnd::AddViewer(&w, 10, 22, cx - 20, cy - 55);
    syswnd::AddViewerText(viewer, &w, text, 38);
    return viewer;
}

} // namespace

void UIWaitWnd::OnCreate(int cx, int cy) {
    m_cancelButton = MakeButton(*this, "btn_cancel", kCtlCancel);
    m_cancelButton->Move((cx - m_cancelButton->m_w) / 2, 50);
    m_viewer = AddViewer(*this, cx, cy, GetMsgString(121));
}

void UIWaitWnd::SetMessage(const char* text) {
    // A text that arrives before OnCreate has made the viewer is dropped. A null text shows as an
    // empty one.
    if (!m_viewer)
        return;
    m_viewer->ClearItems();
    syswnd::AddViewerText(m_viewer, this, text ? text : "", 38);
    m_viewer->Invalidate();
}

void UIWaitWnd::OnDraw() { DrawBoxPicture(*this); }

intptr_t UIWaitWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == MSG_MOVE_CANCEL) {
        // OnCreate places the button at a fixed height of 50; this message centres it again and
        // puts it 5 pixels above the present bottom. In a box 120 high, a button 20 high lands at
        // 95.
        if (m_cancelButton)
            m_cancelButton->Move((m_w - m_cancelButton->m_w) / 2, m_h - m_cancelButton->m_h - 5);
        return 0;
    }
    if (msg == 6 && a == kCtlCancel) {
        if (CMode* mode = g_modeMgr.m_mode)
            mode->SendMsg(10021, 0, 0, 0);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UINoticeConfirmWnd::OnCreate(int cx, int cy) {
    MakeButton(*this, "btn_ok", kCtlOk)->Move(189, 96);
    MakeButton(*this, "btn_cancel", kCtlCancel)->Move(234, 96);
    m_enterControlId = kCtlOk;
    m_viewer = AddViewer(*this, cx, cy, GetMsgString(0));
}

void UINoticeConfirmWnd::OnDraw() { DrawBoxPicture(*this); }

intptr_t UINoticeConfirmWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                     intptr_t d) {
    // Sets what OK will send. It has to come before the click; otherwise OK sends the initial
    // value of m_okMessage.
    if (msg == 80) {
        m_okMessage = static_cast<int>(a);
        return 0;
    }
    if (msg == 6 && (a == kCtlOk || a == kCtlCancel)) {
        // Cancel sends MSG_QUIT whatever OK has been set to.
        if (CMode* mode = g_modeMgr.m_mode)
            mode->SendMsg(a == kCtlOk ? m_okMessage : CMode::MSG_QUIT, 0, 0, 0);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
