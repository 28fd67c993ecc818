// The main chat window's size levels, the places of its controls, its drawing and its mouse.
#include "ui/windows/chat/UINewChatWnd.h"

#include "3dlib/DC.h"
#include "3dlib/Renderer.h"
#include "3dlib/ScreenQuad.h"
#include "res/BitmapRes.h"
#include "state/GameStateOptions.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITabControl.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/chat/ChatWndShared.h"

#include <algorithm>

namespace {
using namespace chatwnd;
// Has to equal kCtlFollow in UISubChatMiniWnd.cpp, because Move sends it to the mini window to
// make it follow this one.
enum : int { kCtlMiniMove = 174 };
constexpr int kLayoutMaxLevel = 15;
} // namespace

// ---------------------------------------------------------------- size levels and layout

void UINewChatWnd::LayoutTopButtons() {
    // Listed from right to left: the first button stands nearest m_rightEdge. A null entry is
    // skipped without using up width, so the others close up.
    UIBitmapButton* row[4] = {m_closeTabButton, m_newTabButton, m_detachButton, m_optionButton};
    if (m_state == 0) {
        for (UIBitmapButton* b : row)
            if (b)
                b->Move(kParked, kParked);
        return;
    }
    int right = m_rightEdge;
    for (UIBitmapButton* b : row) {
        if (!b)
            continue;
        // With m_rightEdge at 560 and buttons 12 wide, the places are 546, 532 and so on, two
        // pixels apart.
        right -= b->m_w + 2;
        b->Move(right, 4);
    }
}

// Places the input controls by their distance from the bottom edge, so it must run after Resize
// has set m_h. While InputActive is false they are parked instead, and a null control is skipped.
void UINewChatWnd::LayoutInputBar() {
    const int h = m_h;
    const bool on = InputActive();
    auto place = [on](UIWindow* w, int x, int y) {
        if (w)
            w->Move(on ? x : kParked, on ? y : kParked);
    };
    place(m_whisperEdit, 6, h - 20);
    place(m_chatEdit, 110, h - 20);
    // The height is read before place can test the pointer, so the null check has to stand here
    // too.
    place(m_sizeGrip, 3, h - (m_sizeGrip ? m_sizeGrip->m_h : 0));
    place(m_inputButtons[0], 97, h - 21);
    place(m_inputButtons[1], 586, h - 17);
    place(m_inputButtons[2], 572, h - 17);
    Invalidate();
}

// Sets the height from a level: 0 leaves just the input bar, 1 to 15 add history rows. The level
// wraps at both ends, so 16 or more becomes 0 and a negative one becomes 15.
void UINewChatWnd::SetSizeLevel(int n) {
    if (g_windowMgr.GetWindow(kWndComboBox))
        g_windowMgr.DeleteWindow(kWndComboBox);
    // While this window holds the mouse capture the level stays as it is. An open combo box has
    // already been closed by then.
    if (g_windowMgr.GetCapture() == this)
        return;
    if (n >= 16)
        n = 0;
    if (n < 0)
        n = kLayoutMaxLevel;
    m_state = n;
    Invalidate();
    // Taken before Resize changes m_h. Both branches add the old height and subtract the new one,
    // which keeps the bottom edge still while the top edge moves.
    const int oldH = m_h;
    if (n == 0) {
        Resize(m_w, m_inputBarHeight);
        Move(m_x, m_y + oldH - m_inputBarHeight);
        for (UIChatHisBox* box : m_tabBoxes)
            ParkBox(box);
        if (m_detachButton)
            m_detachButton->Move(kParked, kParked);
        if (m_optionButton)
            m_optionButton->Move(kParked, kParked);
        if (m_tabCtrl)
            m_tabCtrl->Move(kParked, kParked);
    } else {
        // Level 1 gives 4 rows of 14 pixels, 56 in all, and level 15 gives 18 rows, 252, each on
        // top of the two bars.
        const int H = m_inputBarHeight + (n + 3) * 14 + m_tabBarHeight;
        Resize(m_w, H);
        Move(m_x, m_y + oldH - H);
        // Every box gets the new size, also the parked ones, so a box brought back by a tab change
        // already fits the window.
        for (size_t i = 0; i < m_tabBoxes.size(); ++i) {
            UIChatHisBox* box = m_tabBoxes[i];
            box->Resize(m_w - 8, H - m_inputBarHeight - m_tabBarHeight - 4, true);
            box->Invalidate();
            if (static_cast<int>(i) == m_curTab)
                box->Move(5, 18);
            else
                ParkBox(box);
        }
        Invalidate();
        if (m_tabCtrl)
            m_tabCtrl->Move(3, 0);
    }
    // Both layouts read m_state and m_h, so they come after the level and the size are set.
    LayoutTopButtons();
    LayoutInputBar();
}

// Steps through 0, 1, 4, 7, 10, 13 and back to 0. Going up from 13, n is 16, the level comes out
// as 16 and SetSizeLevel wraps it to 0. Going down from 4, n is 1 and the level 1; from 1, n is -2
// and the level 0; from 0, the level is -1, which wraps to 15. Down from 15, n is 12 and the level
// 13.
void UINewChatWnd::StepSizeLevel(int down) {
    const int L = m_state;
    const int s = down ? -1 : 1;
    const int n = L != 0 ? L + 3 * s : s;
    int level;
    if (n > 0)
        level = 3 * (n / 3) + 1;
    else
        level = L != 0 ? 0 : n;
    SetSizeLevel(level);
}

void UINewChatWnd::Restore() {
    UIInterfaceSettings& s = g_windowMgr.m_settings;
    int x = s.chatWndX, y = s.chatWndY;
    // A saved place that would put the window partly off the screen is replaced by the lower left
    // corner, in the settings as well.
    if (x < 0 || y < 0 || x > ScreenW() - m_w || y > ScreenH() - m_h) {
        x = 0;
        y = ScreenH() - m_h;
        s.chatWndX = x;
        s.chatWndY = y;
    }
    UIWindow::Move(x, y);
    SetSizeLevel(s.chatWndStatus);
    // SetSizeLevel holds the bottom edge and so shifts the top; this second move brings the top
    // left corner back to the saved place.
    Move(x, y);
}

// Restore rebuilds the size from chatWndStatus and does not read chatWndHeight.
void UINewChatWnd::StoreInfo() {
    UIInterfaceSettings& s = g_windowMgr.m_settings;
    s.chatWndStatus = m_state;
    s.chatWndHeight = m_h;
    s.chatWndX = m_x;
    s.chatWndY = m_y;
}

void UINewChatWnd::Move(int x, int y) {
    UIFrameWnd::Move(x, y);
    int sx = 0, sy = 0;
    LocalToScreen(&sx, &sy);
    // Kept in screen coordinates, because DrawOverlay passes the box on without converting it.
    m_overlayBox.x = sx + 3;
    m_overlayBox.y = sy + 16;
    // Sends the lower right corner; the mini window subtracts its own height. Resize sends
    // nothing, so a change of size has to be followed by Move, as in SetSizeLevel.
    if (UIWindow* mini = g_windowMgr.GetWindow(kWndSubChatMini))
        mini->SendMsg(this, kMsgControl, kCtlMiniMove, m_x + m_w, m_y + m_h, 0);
}

void UINewChatWnd::Resize(int cx, int cy) {
    UIFrameWnd::Resize(cx, cy);
    m_overlayBox.w = cx - 6;
    m_overlayBox.h = cy - 16;
}

void UINewChatWnd::SetShow(int flag) {
    m_show = flag;
    if (!flag) {
        g_windowMgr.RemoveSnapRect(this);
    } else {
        Invalidate();
        g_windowMgr.UpdateSnapRect(this);
    }
    for (UIChatHisBox* box : m_tabBoxes)
        box->SetShow(flag);
    // The detached windows are shown and hidden together with the main window.
    for (auto& [index, window] : g_windowMgr.m_subChatWnds)
        if (window)
            window->SetShow(flag);
}

// ---------------------------------------------------------------- drawing and mouse

void UINewChatWnd::OnDraw() {
    const int w = m_w, h = m_h;
    ClearBitmap(kDCColorKey);
    FillBox(0, h - m_inputBarHeight, w, m_inputBarHeight, kDCColorKey);
    FillBox(4, h - m_inputBarHeight, w - 8, 1, Opaque(kGrey));
    // False at level 0, where the height is just the input bar, so no history frame is drawn.
    if (h > m_inputBarHeight + m_tabBarHeight) {
        const int tabs = m_tabCtrl ? m_tabCtrl->GetTabCount() : 0;
        FillBox(3, 16, 1, h - 16, Opaque(kWhite));
        FillBox(3 + tabs * m_tabWidth, 16, w - tabs * m_tabWidth - 10, 1, Opaque(kWhite));
        FillBox(w - 6, 16, 1, 1, Opaque(kGrey));
        FillBox(w - 5, 17, 1, 1, Opaque(kGrey));
        FillBox(w - 4, 18, 1, h - 16 - 2, Opaque(kGrey));
    }
    if (InputActive())
        if (CBitmapRes* bg = Bitmap(BasicInterface("dialog_bg.bmp")))
            DrawBitmap(0, h - bg->GetHeight(), bg, false);
    if (m_state > 0) {
        if (ChatModeOption()) {
            CBitmapRes* icon = Bitmap(BasicInterface(InputActive() ? "chatmode_on.bmp" : "chatmode_off.bmp"));
            const int iconW = icon ? icon->GetWidth() : 0;
            // Remembered for OnLBtnDown, which tests clicks against the place where the icon was
            // last drawn. A picture that does not load counts as width 0.
            m_chatModeIconX = (m_optionButton ? m_optionButton->m_x : m_rightEdge) - iconW - 2;
            if (icon)
                DrawBitmap(m_chatModeIconX, 4, icon, true);
        }
        if (CBitmapRes* lock =
                Bitmap(BasicInterface(g_optionState.m_bCanDragWnd ? "unlock_dragwnd.bmp" : "lock_dragwnd.bmp")))
            DrawBitmap(m_rightEdge, 4, lock, true);
    }
}

bool UINewChatWnd::HasOverlay(int*) { return true; }

void UINewChatWnd::DrawOverlay() {
    if (m_state > 0) {
        int X = 3, Y = 0;
        LocalToScreen(&X, &Y);
        const int tabs = m_tabCtrl ? m_tabCtrl->GetTabCount() : 0;
        for (int i = 0; i < tabs; ++i) {
            // Other tabs start one pixel lower and are one pixel shorter, so all of them end at Y
            // + 17.
            const int d = i == m_curTab ? 0 : 1;
            DrawColorRect(X + 1 + m_tabWidth * i, Y + 1 + d, m_tabWidth - 1, 16 - d,
                          i == m_curTab ? 0x66000000u : 0x99000000u);
        }
    }
    const OverlayBox& b = m_overlayBox;
    DrawColorRect(b.x + 1, b.y + 1, b.w - 2, b.h - 1, b.colour);
}

void UINewChatWnd::OnLBtnDown(int x, int y) {
    // Rows 1 to 20 belong to the tabs and icons. A press elsewhere returns the focus to the last
    // edit and goes on to the frame.
    if (y < 1 || y > 20) {
        if (m_focusEdit)
            g_windowMgr.SetFocus(m_focusEdit);
        UIFrameWnd::OnLBtnDown(x, y);
        m_busy = 1;
        return;
    }
    if (m_state == 0)
        return;
    // The tests are strict: with m_rightEdge at 560, x from 561 to 568 and y up to 13 hit the lock
    // icon.
    if (y < 14 && x > m_rightEdge && x < m_rightEdge + 9) {
        g_optionState.m_bCanDragWnd = g_optionState.m_bCanDragWnd ? 0 : 1;
        ClearKeyed(m_rightEdge, 4, m_rightEdge + 15, 13);
        Invalidate();
    } else if (ChatModeOption() && y < 14 && x > m_chatModeIconX && x < m_chatModeIconX + 14) {
        g_windowMgr.m_chatMode = g_windowMgr.m_chatMode ? 0 : 1;
        // Places the input controls anew, since InputActive is asked again there.
        LayoutInputBar();
        Invalidate();
    }
}

void UINewChatWnd::OnMouseMove(int x, int y) {
    if (g_windowMgr.GetCapture() == this)
        UIFrameWnd::OnMouseMove(x, y);
}

void UINewChatWnd::OnLBtnUp(int x, int y) {
    // Cleared before the capture test, so the mark set by OnLBtnDown goes away even when the
    // capture is already lost.
    m_busy = 0;
    if (g_windowMgr.GetCapture() == this)
        UIFrameWnd::OnLBtnUp(x, y);
}
