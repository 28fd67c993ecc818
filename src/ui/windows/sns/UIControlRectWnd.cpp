/*
 * Turns a mouse drag, or the whole client area, into the rectangle that the posting window
 * captures. A press fixes the start, each move repaints the shade with the box cut out, and the
 * release hands the box to the manager. Moves and the release both use SelectionRect, so the box
 * seen is the box captured.
 */
#include "ui/windows/sns/UIControlRectWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "platform/time/Time.h"
#include "ui/windows/party/PartyShared.h"
#include "ui/windows/sns/ConnectSnsMgr.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kCursorCapture = 9;
} // namespace

void UIControlRectWnd::OnCreate(int, int) {}

plat::gfx::Rect UIControlRectWnd::SelectionRect(float mx, float my) const {
    // The end moves back toward the press by what exceeds a whole step (the sign of the drag).
    const int over = static_cast<int>(std::trunc(mx - m_startX)) % kWidthStep;
    // Pressed at 100 and now at 130, the excess is 30 % 12 = 6 and the end 124. Dragged left to 70
    // it is -6 and the end 76: 24 wide both ways. The height is not stepped.
    const float endX = mx - static_cast<float>(over), endY = my;
    return {static_cast<int>(std::min(m_startX, endX)), static_cast<int>(std::min(m_startY, endY)),
            static_cast<int>(std::max(m_startX, endX)), static_cast<int>(std::max(m_startY, endY))};
}

void UIControlRectWnd::OnLBtnDown(int, int) {
    // A second press during a drag keeps the first start point.
    if (!m_isDragging) {
        m_isDragging = 1;
        m_startX = static_cast<float>(g_mouse.GetX());
        m_startY = static_cast<float>(g_mouse.GetY());
    }
    Invalidate();
}

void UIControlRectWnd::OnMouseMove(int, int) { DrawSelection(); }

void UIControlRectWnd::OnSetCursor(int, int) {
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SetCursorAction(kCursorCapture);
}

void UIControlRectWnd::OnLBtnUp(int, int) {
    // A release without a press in this window has no start point and is ignored.
    if (!m_isDragging)
        return;
    const float mx = static_cast<float>(g_mouse.GetX()), my = static_cast<float>(g_mouse.GetY());
    const plat::gfx::Rect r = SelectionRect(mx, my);
    m_endX = mx - static_cast<float>(static_cast<int>(std::trunc(mx - m_startX)) % kWidthStep);
    m_endY = my;
    // The hand-over comes last because SetCaptureRect deletes the selector window.
    if (g_connectSnsMgr)
        g_connectSnsMgr->SetCaptureRect(&m_suppress, r);
}

void UIControlRectWnd::StartSelection() {
    if (m_mode != 1)
        return;
    m_targetAlpha = 128;
    m_fadeStartTime = plat::TimeMs();
    DrawSelection();
}

void UIControlRectWnd::DrawSelection() {
    // The whole shade is painted anew each time, which wipes out the box cut for the previous
    // mouse position.
    ClearBitmap(kShade);
    if (m_mode == 2 && g_connectSnsMgr) {
        const plat::gfx::Rect client{0, 0, partyui::ScreenWidth(), partyui::ScreenHeight()};
        g_connectSnsMgr->SetCaptureRect(&m_suppress, client);
    }
    if (m_isDragging) {
        const plat::gfx::Rect r =
            SelectionRect(static_cast<float>(g_mouse.GetX()), static_cast<float>(g_mouse.GetY()));
        // A box touching the top or left edge is not cut out (it is still handed over).
        if (r.left >= 1 && r.right >= 1 && r.top >= 1 && r.bottom != 0)
            FillRect(kColourKey, r);
    }
    Invalidate();
}
