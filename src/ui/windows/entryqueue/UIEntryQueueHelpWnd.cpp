/*
 * Shows a fixed help text: OnCreate fills the viewer once, and OnDraw paints just the title bar
 * and background around it.
 */
#include "ui/windows/entryqueue/UIEntryQueueHelpWnd.h"

#include "data/tables/MsgString.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/entryqueue/EntryQueueShared.h"

using namespace entry_queue_wnd;

void UIEntryQueueHelpWnd::OnCreate(int, int) {
    Resize(280, 280);
    m_textViewer = AddTextViewer(this, 10, 22, 270, 225);
    // The messages are added in id order, so the order of the ids is the reading order.
    for (int id = 2116; id <= 2124; ++id)
        AddLine(m_textViewer, this, GetMsgString(id));
    m_closeButton = AddButton(this, "btn_close", kClose, 234, 256);
}

void UIEntryQueueHelpWnd::OnDraw() {
    DrawTitleBar(0, GetMsgString(2125), 0);
    DrawBackground(17, 0, "");
}

intptr_t UIEntryQueueHelpWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    // The message type is tested too, since kClose is 0 and another message could carry 0 in a.
    if (msg == kMsgControl && a == kClose)
        g_windowMgr.DeleteWindow(kWndEntryQueueHelp);
    return 0;
}
