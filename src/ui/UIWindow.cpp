/*
 * Keeps a tree of windows in which each parent owns the children in its list, and gives the
 * default behaviour that derived windows override. Positions are relative to the parent, so hit
 * tests subtract offsets on the way down and screen positions add them on the way up. Enter,
 * Escape and dirty marks travel upward through m_parent, while refreshes, resets and deletion
 * travel down through m_children. Create must run before anything draws, because the constructor
 * makes no bitmap.
 */
#include "ui/UIWindow.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "mode/game/ModeMessages.h"
#include "platform/time/Time.h"
#include "ui/UIRedrawCount.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>

int g_windowSerial = 0;

// ---------------------------------------------------------------- UIRPData

UIRPData::~UIRPData() { delete m_texture; }

// ---------------------------------------------------------------- life cycle

UIWindow::UIWindow(bool textureWindow)
    : m_fadeStartTime(plat::TimeMs()), m_serial(++g_windowSerial), m_isTextureWindow(textureWindow ? 1 : 0) {}

UIWindow::~UIWindow() {
    // The derived part is already gone here, so this call reaches UIWindow's own empty OnDestroy.
    // A derived class must release its resources in its own destructor; only Destroy reaches its
    // override.
    OnDestroy();
    m_dc.reset();
    DeleteAllChildren();
    g_windowMgr.RemoveWindowRef(this);
    ForgetRedrawCount(this);
    // However it was deleted, the manager keeps no pointer to a freed window.
    g_windowMgr.OnWindowDeleted(this);
    // Render items are borrowed from the renderer's per-frame pool: only the references go.
    m_renderItems.clear();
}

void UIWindow::Create(int cx, int cy) {
    m_dc = g_3dDevice.CreateDCBitmap(cx, cy);
    m_w = cx;
    m_h = cy;
    Invalidate();
    // Bitmap and size are set before the hooks, so an OnCreate override can draw, read m_w and
    // m_h, and add children.
    OnCreate(cx, cy);
    OnPostCreate(cx, cy);
}

void UIWindow::Resize(int cx, int cy) {
    // The new bitmap replaces the old picture, hence the Invalidate below. OnCreate is not run
    // again, so an override must lay out its children itself.
    m_dc = g_3dDevice.CreateDCBitmap(cx, cy);
    m_w = cx;
    m_h = cy;
    Invalidate();
}

void UIWindow::Destroy() {
    OnDestroy();
    m_dc.reset();
    DeleteAllChildren();
}

void UIWindow::Move(int x, int y) {
    m_x = x;
    m_y = y;
}

// ---------------------------------------------------------------- tree

void UIWindow::AddChild(UIWindow* child) {
    if (!child)
        return;
    child->m_parent = this;
    // The list order is the stacking order for hit tests: the last child added is asked first.
    // From here on this window deletes the child, so it must not stay in another parent's list.
    m_children.push_back(child);
}

void UIWindow::RemoveChild(UIWindow* child, bool deleteIt) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    // Deleting a window that is not ours would free what another owner still holds.
    if (it == m_children.end())
        return;
    // Unlinked before the delete, so the list never holds a freed pointer. Without deleteIt,
    // ownership passes to the caller.
    m_children.erase(it);
    if (!deleteIt)
        return;
    // Must come before the delete, as the manager is handed the still living window.
    g_windowMgr.ForgetWindowTree(child);
    delete child;
}

void UIWindow::DeleteAllChildren() {
    // Each child deletes its own subtree; the list is emptied first so that no destructor below
    // finds a half-deleted sibling through its parent.
    std::list<UIWindow*> children;
    children.swap(m_children);
    for (UIWindow* c : children)
        delete c;
}

UIWindow* UIWindow::GetTopLevel() {
    UIWindow* w = this;
    while (w->m_parent)
        w = w->m_parent;
    return w;
}

bool UIWindow::IsDescendantOf(const UIWindow* window) const {
    // The walk starts at the parent, so a window is not its own descendant; IsInSubtree adds that
    // case.
    for (const UIWindow* p = m_parent; p; p = p->m_parent)
        if (p == window)
            return true;
    return false;
}

bool UIWindow::IsInSubtree(const UIWindow* window) const {
    if (!window)
        return false;
    return window == this || window->IsDescendantOf(this);
}

void UIWindow::LocalToScreen(int* x, int* y) const {
    // Adds to the values passed in, so the caller must set them first. The window's own position
    // counts too: 5 in a window at 10 whose top-level parent is at 100 gives 115.
    for (const UIWindow* w = this; w; w = w->m_parent) {
        if (x)
            *x += w->m_x;
        if (y)
            *y += w->m_y;
    }
}

UIWindow* UIWindow::FindChildBySerial(int serial) const {
    for (UIWindow* c : m_children)
        if (c->m_serial == serial)
            return c;
    return nullptr;
}

UIWindow* UIWindow::GetNextFocusChild(UIWindow* current) {
    bool found = false;
    for (UIWindow* c : m_children) {
        if (!c->CanTakeFocus())
            continue;
        if (found)
            return c;
        // Set only once `current` has been passed, so the next focusable child is returned. There
        // is no wrap-around: the last focusable child gives null.
        found = c == current;
    }
    return nullptr;
}

UIWindow* UIWindow::GetPrevFocusChild(UIWindow* current) {
    bool found = false;
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        if (!(*it)->CanTakeFocus())
            continue;
        if (found)
            return *it;
        found = *it == current;
    }
    return nullptr;
}

void UIWindow::InvalidateAll() {
    // Sets the flag directly rather than through Invalidate, so the parent is not marked. A hidden
    // child is skipped with its whole subtree.
    m_isDirty = 1;
    OnRefresh();
    for (UIWindow* c : m_children)
        if (c->m_show != 0)
            c->InvalidateAll();
}

void UIWindow::ResetState() {
    m_state = 0;
    Invalidate();
    // Unlike InvalidateAll, this reaches hidden children as well.
    for (UIWindow* c : m_children)
        c->ResetState();
}

namespace {
/// The window and its direct children as they were before the first message: a page key's
/// handler may add or take children.
void SendToWindowAndChildren(UIWindow& w, int msg) {
    const std::vector<UIWindow*> children(w.Children().begin(), w.Children().end());
    w.SendMsg(nullptr, msg, 0, 0, 0, 0);
    for (UIWindow* c : children)
        c->SendMsg(nullptr, msg, 0, 0, 0, 0);
}
} // namespace

void UIWindow::BroadcastMsg3() { SendToWindowAndChildren(*this, kMsgPageUpKey); }

void UIWindow::BroadcastMsg4() { SendToWindowAndChildren(*this, kMsgPageDownKey); }

// ---------------------------------------------------------------- events and messages

void UIWindow::OnDrop(int, int, const CDragInfo*) {
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SendMsg(modemsg::kEndDrag, 0, 0, 0);
}

void UIWindow::OnSetCursor(int, int) {
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SetCursorAction(0);
}

intptr_t UIWindow::SendMsg(UIWindow*, int msg, intptr_t, intptr_t, intptr_t, intptr_t) {
    if ((msg == 0 || msg == 1) && m_parent)
        m_parent->SendMsg(this, msg, 0, 0, 0, 0);
    return 0;
}

void UIWindow::Invalidate() {
    m_isDirty = 1;
    // A texture window's picture contains its children, so it must be composed again. The climb
    // stops at the first parent that is not a texture window.
    if (m_parent && m_parent->m_isTextureWindow)
        m_parent->Invalidate();
}

UIWindow* UIWindow::HitTest(int x, int y) {
    if (!IsHitTestable() || m_show == 0)
        return nullptr;
    // Right and bottom edges are exclusive: x 10 with width 20 covers 10 to 29. A child reaching
    // beyond this rectangle cannot be hit there, since the test ends before the children are
    // asked.
    if (x < m_x || x >= m_x + m_w || y < m_y || y >= m_y + m_h)
        return nullptr;
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if (UIWindow* hit = (*it)->HitTest(x - m_x, y - m_y))
            return hit;
    return this;
}

void UIWindow::OnDrawDirect() {
    for (UIWindow* c : m_children)
        c->OnDrawDirect();
}

// ---------------------------------------------------------------- fade

void UIWindow::StartFade(int alpha) {
    m_targetAlpha = alpha;
    m_fadeStartTime = plat::TimeMs();
}

uint32_t UIWindow::GetFadeColor() {
    // The start time is not renewed: later calls take larger steps.
    const uint32_t step = (plat::TimeMs() - m_fadeStartTime) / 16;
    // Signed 64-bit values let alpha minus step go below zero and be clamped to the target, where
    // unsigned arithmetic would wrap. Fading from 255 to 0, a call 160 ms after StartFade takes a
    // step of 10 and leaves 245; one at 176 ms takes 11 more and leaves 234.
    const int64_t alpha = m_alpha, target = m_targetAlpha;
    if (alpha < target)
        m_alpha = static_cast<int>(std::min<int64_t>(alpha + step, target));
    else if (alpha > target)
        m_alpha = static_cast<int>(std::max<int64_t>(alpha - step, target));
    // Alpha fills the top byte over white: 128 gives 0x80FFFFFF.
    return (static_cast<uint32_t>(m_alpha) << 24) + 0xFFFFFFu;
}
