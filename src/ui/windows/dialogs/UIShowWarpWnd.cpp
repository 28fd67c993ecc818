/*
 * Fills a list box with one line per kMsgWarpEntries message, whose first argument is a C string
 * that talk::WarpEntryText turns into the shown text. Lines are only appended, and the up and down
 * messages go on to the list. OnCreate must run first, since an entry that arrives without a list
 * is dropped.
 */
#include "ui/windows/dialogs/UIShowWarpWnd.h"

#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIListBox.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/SystemWndShared.h"
#include "ui/windows/talk/NpcDialogWnds.h"

#include <algorithm>

namespace {
using syswnd::AddButton;
using syswnd::Ui;
} // namespace

void UIShowWarpWnd::OnCreate(int cx, int cy) {
    m_list = new UIListBox();
    // The lower limits keep the list usable in a small window: a height of 60 gives 30, not 10.
    m_list->Create(12, 20, std::max(cx - 24, 20), std::max(cy - 50, 30), 0);
    m_list->m_backRed = m_list->m_backGreen = m_list->m_backBlue = 240;
    m_list->m_selected = -1;
    // A list to read: a click picks no line.
    m_list->m_selectable = 0;
    AddChild(m_list);
    AddButton(this, kCtlClose, cx - 46, cy - 24, Ui("btn_close.bmp"), Ui("btn_close_a.bmp"),
              Ui("btn_close_b.bmp"));
}

void UIShowWarpWnd::OnDraw() { DrawSysBox(0, 0, m_w, m_h); }

intptr_t UIShowWarpWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgWarpEntries: {
        const char* text = reinterpret_cast<const char*>(a);
        if (!text || !m_list)
            return 0;
        m_list->AddItem(talk::WarpEntryText(text).c_str());
        Invalidate();
        return 0;
    }
    case kMsgUp:
    case kMsgDown:
        if (m_list)
            m_list->SendMsg(this, msg, 0, 0, 0, 0);
        return 0;
    case kMsgControl:
        // Records each control message before acting on it, including those of controls that do
        // nothing here, and before the window can be deleted.
        RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                          static_cast<int32_t>(d));
        if (a == kCtlClose)
            g_windowMgr.DeleteWindow(kWndShowWarp);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
