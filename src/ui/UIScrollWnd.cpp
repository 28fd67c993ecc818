/*
 * Shows child windows through a view that two scroll bars move, each bar visible only while the
 * content outgrows the view. m_contentPos keeps every content window's unscrolled place, and
 * DrawTree moves the windows to that place less the scroll offset before it draws.
 * UpdateScrollBars works out view, ranges and offsets after a change of size or content. Bar
 * messages and the wheel end in ScrollBy, which changes an offset and asks for a redraw.
 */
#include "ui/UIScrollWnd.h"

#include "ui/WindowMessages.h"
#include "ui/controls/UIScrollBar.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
constexpr int kWheelStep = 3;
} // namespace

bool UIScrollWnd::IsBar(const UIWindow* w) const {
    // The test of w matters once the bars are cleared: a null window would otherwise equal a null
    // bar.
    return w && (w == static_cast<const UIWindow*>(m_hScrollBar) || w == static_cast<const UIWindow*>(m_vScrollBar));
}

UIScrollWnd::UIScrollWnd(int width, int height) : UIWindow(false) {
    UIWindow::Resize(width, height);
    // Virtual calls from a constructor reach this class's own operation, as intended here.
    UIScrollWnd::OnCreate(width, height);
}

UIScrollWnd::~UIScrollWnd() {
    for (UIScrollBar* bar : {m_hScrollBar, m_vScrollBar})
        if (bar)
            RemoveChild(bar, true);
    m_hScrollBar = m_vScrollBar = nullptr;
    m_contentPos.clear();
}

// Each bar stops short of the other's thickness, which leaves the corner free; UpdateScrollBars
// later fits them to the view.
void UIScrollWnd::OnCreate(int cx, int cy) {
    m_hScrollBar = new UIScrollBar();
    m_hScrollBar->Create(0, cy - m_hBarHeight, 0, cx - m_vBarWidth);
    m_vScrollBar = new UIScrollBar();
    m_vScrollBar->Create(cx - m_vBarWidth, 0, 1, cy - m_hBarHeight);
    AddChild(m_hScrollBar);
    AddChild(m_vScrollBar);
}

void UIScrollWnd::Resize(int cx, int cy) {
    UIWindow::Resize(cx, cy);
    // The bars are tested one by one because RemoveContentWindow can take away either alone.
    if (m_vScrollBar) {
        m_vScrollBar->Resize(m_vBarWidth, cy - m_hBarHeight);
        m_vScrollBar->Move(cx - m_vBarWidth, 0);
    }
    if (m_hScrollBar) {
        m_hScrollBar->Resize(cx - m_vBarWidth, m_hBarHeight);
        m_hScrollBar->Move(0, cy - m_hBarHeight);
    }
    UpdateScrollBars();
}

void UIScrollWnd::SetContentWindow(UIWindow* window) {
    if (!window)
        return;
    // The bars are taken off undeleted and put back after the content, so that they follow it in
    // the child list DrawTree walks and are drawn over it.
    for (UIScrollBar* bar : {m_hScrollBar, m_vScrollBar})
        if (bar) {
            RemoveChild(bar, false);
            m_contentPos.erase(bar);
        }
    AddChild(window);
    for (UIScrollBar* bar : {m_hScrollBar, m_vScrollBar})
        if (bar)
            AddChild(bar);
    for (UIWindow* c : m_children)
        if (!IsBar(c))
            m_contentPos[c] = {c->m_x, c->m_y};
    UpdateScrollBars();
}

// x and y are content coordinates, without scrolling. The move holds until the next DrawTree,
// which subtracts the offsets.
void UIScrollWnd::SetContentPos(UIWindow* window, int x, int y) {
    if (!window)
        return;
    window->Move(x, y);
    m_contentPos[window] = {x, y};
    UpdateScrollBars();
}

void UIScrollWnd::RemoveContentWindow(UIWindow* window, bool deleteIt) {
    // Forgotten in any case: a deleted child must not stay in the map.
    m_contentPos.erase(window);
    // The pointer is dropped before the bar can be deleted. From then on UpdateScrollBars returns
    // at once and ScrollBy does nothing on that axis.
    if (IsBar(window)) {
        if (window == m_hScrollBar)
            m_hScrollBar = nullptr;
        else
            m_vScrollBar = nullptr;
    }
    RemoveChild(window, deleteIt);
}

void UIScrollWnd::ClearContent() {
    m_scrollX = m_scrollY = 0;
    // Emptied along with the children, as DrawTree would otherwise move deleted windows. The bars
    // are children too, so their pointers go as well.
    m_contentPos.clear();
    DeleteAllChildren();
    m_hScrollBar = m_vScrollBar = nullptr;
    m_hBarNeeded = m_vBarNeeded = 0;
}

void UIScrollWnd::UpdateScrollBars() {
    if (!m_hScrollBar || !m_vScrollBar)
        return;
    // The content reaches from the origin to the farthest right and bottom edge of its windows;
    // hidden ones do not count.
    int right = 0, bottom = 0;
    for (const auto& [child, pos] : m_contentPos) {
        if (child->m_show == 0)
            continue;
        right = std::max(right, pos.first + child->m_w);
        bottom = std::max(bottom, pos.second + child->m_h);
    }
    m_hBarNeeded = m_vBarNeeded = 0;
    m_viewW = m_w;
    m_viewH = m_h;
    if (m_w < right) {
        m_hBarNeeded = 1;
        m_viewH = m_h - m_hBarHeight;
    }
    if (m_h < bottom) {
        m_vBarNeeded = 1;
        m_viewW = m_w - m_vBarWidth;
    }
    // One bar narrows the view and may make the other necessary, hence the second look. A 100 by
    // 100 window with bars 10 thick and content of 95 by 120 needs the vertical bar, which cuts
    // the width to 90; 95 no longer fits, so the horizontal bar comes too.
    if (!m_hBarNeeded && m_viewW < right) {
        m_hBarNeeded = 1;
        m_viewH = m_h - m_hBarHeight;
    }
    if (!m_vBarNeeded && m_viewH < bottom) {
        m_vBarNeeded = 1;
        m_viewW = m_w - m_vBarWidth;
    }
    m_contentW = std::max(m_viewW, right);
    m_contentH = std::max(m_viewH, bottom);
    if (m_hBarNeeded) {
        m_hScrollBar->Resize(m_viewW, m_hBarHeight);
        const int span = m_contentW - m_viewW;
        m_hScrollBar->SetRange(span, m_viewW, m_contentW);
        // Content that shrank may leave the offset beyond the new end: an offset of 30 with a span
        // of 5 becomes 5.
        m_scrollX = std::clamp(m_scrollX, 0, span);
        m_hScrollBar->SetPos(m_scrollX);
        m_hScrollBar->Invalidate();
    } else {
        // Everything fits now, and a leftover offset would keep the content shifted with no bar to
        // bring it back.
        m_scrollX = 0;
    }
    if (m_vBarNeeded) {
        m_vScrollBar->Resize(m_vBarWidth, m_viewH);
        const int span = m_contentH - m_viewH;
        m_vScrollBar->SetRange(span, m_viewH, m_contentH);
        m_scrollY = std::clamp(m_scrollY, 0, span);
        m_vScrollBar->SetPos(m_scrollY);
        m_vScrollBar->Invalidate();
    } else {
        m_scrollY = 0;
    }
    m_hScrollBar->SetShow(m_hBarNeeded);
    m_vScrollBar->SetShow(m_vBarNeeded);
}

int UIScrollWnd::ScrollBy(bool vertical, int change) {
    UIScrollBar* bar = vertical ? m_vScrollBar : m_hScrollBar;
    // Without its bar (cleared away) an axis does not scroll: nothing would show the position.
    if (!bar)
        return 0;
    int& pos = vertical ? m_scrollY : m_scrollX;
    const int span = vertical ? m_contentH - m_viewH : m_contentW - m_viewW;
    const int before = pos;
    // Added in 64 bits and cut to the int range first, so a huge change cannot overflow. The
    // return value is the distance really moved: from 28 with a span of 30, a change of 3 gives 2.
    pos = std::clamp(static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(pos) + change, INT32_MIN, INT32_MAX)),
                     0, std::max(span, 0));
    bar->SetPos(pos);
    bar->Invalidate();
    Invalidate();
    return pos - before;
}

intptr_t UIScrollWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Only the two step messages use this value; the page and side messages move by 1.
    const int change = static_cast<int>(std::clamp<intptr_t>(a, INT32_MIN, INT32_MAX));
    switch (msg) {
    case kMsgVerticalStep:
        return ScrollBy(true, change);
    case kMsgHorizontalStep:
        return ScrollBy(false, change);
    case kMsgPageUp:
        return ScrollBy(true, -1);
    case kMsgPageDown:
        return ScrollBy(true, 1);
    case kMsgLeft:
        return ScrollBy(false, -1);
    case kMsgRight:
        return ScrollBy(false, 1);
    default:
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIScrollWnd::OnWheel(int delta) {
    if (!m_vScrollBar || !m_vBarNeeded)
        return;
    // The sign of delta alone sets the direction: a negative one adds 3 to the offset, which moves
    // the content up.
    SendMsg(m_vScrollBar, kMsgVerticalStep, delta < 0 ? kWheelStep : -kWheelStep, 0, 0, 0);
}

// Brings a child's bitmap up to date without copying it to this window; the result tells DrawTree
// whether a copy is due. After the child's own redraw, `changed` makes its children draw onto the
// fresh bitmap again.
bool UIScrollWnd::DrawContent(UIWindow* child, bool changed) {
    if (child->m_isDirty == 1) {
        child->OnDraw();
        child->m_isDirty = 0;
        changed = true;
    }
    bool grandChildChanged = false;
    for (UIWindow* g : child->m_children)
        if (g->m_show == 1 && g->DrawTree(changed))
            grandChildChanged = true;
    return changed || grandChildChanged;
}

bool UIScrollWnd::DrawTree(bool changed) {
    for (const auto& [child, pos] : m_contentPos)
        child->Move(pos.first - m_scrollX, pos.second - m_scrollY);
    // A redraw of this window covers what was copied onto it, so `changed` then has every visible
    // child copied again.
    if (m_isDirty == 1) {
        OnDraw();
        m_isDirty = 0;
        changed = true;
    }
    bool any = changed;
    // The loop runs over a copy, so a child list altered while drawing does not upset it.
    const std::vector<UIWindow*> children(m_children.begin(), m_children.end());
    for (UIWindow* c : children) {
        if (c->m_show != 1)
            continue;
        if (IsBar(c)) {
            if (c->DrawTree(changed))
                any = true;
            continue;
        }
        const int x = c->m_x, y = c->m_y;
        // A child wholly outside the view is skipped and keeps its dirty mark until it scrolls
        // into sight.
        if (x + c->m_w < 1 || x >= m_w || y + c->m_h < 1 || y >= m_h)
            continue;
        if (!DrawContent(c, changed))
            continue;
        any = true;
        if (!m_dc || !c->m_dc)
            continue;
        // The part left of or above the view is skipped in the source: a child 100 wide at x = -30
        // in a window 50 wide is read from 30, written at 0, and min(70, 50) = 50 wide.
        const int srcX = std::max(0, -x), srcY = std::max(0, -y);
        const int dstX = std::max(0, x), dstY = std::max(0, y);
        // Cut to both pictures: a child's size may differ from its bitmap's.
        const int w = std::min(c->m_dc->GetWidth() - srcX, m_dc->GetWidth() - dstX);
        const int h = std::min(c->m_dc->GetHeight() - srcY, m_dc->GetHeight() - dstY);
        if (w > 0 && h > 0)
            m_dc->CopyRect(dstX, dstY, srcX, srcY, w, h, c->m_dc.get());
    }
    // With nothing changed, no parent, or a texture window as parent, the finished picture stays
    // in this window's own bitmap and the caller is told that nothing was drawn.
    if (!m_parent || m_parent->m_isTextureWindow || !any)
        return false;
    if (m_parent->m_dc && m_dc)
        m_parent->m_dc->PutPixels(m_x, m_y, m_dc->GetWidth(), m_dc->GetHeight(), m_dc->GetPixels(), 1);
    return true;
}
