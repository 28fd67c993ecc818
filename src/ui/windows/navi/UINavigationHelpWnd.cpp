/*
 * Fills a text viewer once, when the window is created, with a fixed run of message lines, then
 * only draws the frame around it and waits for the close button.
 */
#include "ui/windows/navi/UINavigationHelpWnd.h"

#include "data/tables/MsgString.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIWindowMgr.h"

namespace {
constexpr int kWrapWidth = 48;
/// The help's lines by message id; 0 is a blank line.
constexpr int kLines[] = {2241, 0, 2242, 2243, 2244, 0,    2245, 2246, 2247, 0, 2248, 0, 2249, 0,   2250, 0,
                          2251, 0, 2252, 0,    2253, 2254, 0,    2255, 2256, 0, 3216, 0, 3217, 3218};
} // namespace

void UINavigationHelpWnd::OnCreate(int cx, int cy) {
    m_textViewer = new UITextViewer();
    // Leaves 5 pixels at the left, right and bottom: a 310 by 200 window gets a 300 by 173 viewer.
    m_textViewer->Create(5, 22, cx - 10, cy - 27, 0);
    m_textViewer->m_backColor = 0xFFD2D2D2;
    AddChild(m_textViewer);
    for (int id : kLines) {
        // A blank line goes in as a single space, not as empty text.
        const char* text = id ? GetMsgString(id) : " ";
        m_textViewer->SendMsg(this, kMsgAddText, reinterpret_cast<intptr_t>(text), kWrapWidth, 0, 0);
    }
    AddCloseButton(GetMsgString(2202), 0);
}

void UINavigationHelpWnd::OnDraw() {
    DrawTitleBar(0, GetMsgString(2240), 0);
    DrawBackground(17, 0, "");
}

intptr_t UINavigationHelpWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == kMsgControl && a == kCtlClose)
        g_windowMgr.DeleteWindow(kWndNavigationHelp);
    return 0;
}
