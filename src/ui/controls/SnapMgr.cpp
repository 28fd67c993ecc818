/*
 * Keeps a graph of windows whose edges touch and uses it to move or push them together. g_snapMgr
 * owns a SnapObject per registered window, and a contact is stored on both sides, in each
 * partner's list for the facing edge. A drag of the anchor runs OnAnchorPress first, then
 * ClampGroupMove and MoveAttached, which work from the positions saved at the press; Relink
 * rebuilds the contacts afterwards. Height changes enter through CascadeResize. The recursive
 * walks share the m_visited marks, so ClearVisited has to run before each of them.
 */
#include "ui/controls/SnapMgr.h"

#include "3dlib/Renderer.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <cstdlib>
#include <set>

CSnapMgr g_snapMgr;
int g_snapEnabled = 1;

namespace {
constexpr int kOpposite[4] = {2, 3, 0, 1};
enum { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

bool Overlaps(int a0, int a1, int b0, int b1) { return a0 <= b1 && b0 <= a1; }

void MoveBy(UIWindow* w, int dx, int dy) {
    // A plain move: the frame's own Move would snap the window away from its stack.
    w->UIWindow::Move(w->m_x + dx, w->m_y + dy);
    g_windowMgr.UpdateSnapRect(w);
}
} // namespace

int SnapObject::GetSharedEdge(const SnapObject& other) const {
    const UIWindow& a = *m_window;
    const UIWindow& b = *other.m_window;
    const int L = a.m_x, R = a.m_x + a.m_w, T = a.m_y, B = a.m_y + a.m_h;
    const int L2 = b.m_x, R2 = b.m_x + b.m_w, T2 = b.m_y, B2 = b.m_y + b.m_h;
    // The sides are tested before top and bottom, which settles corners: a window at (0,0) sized
    // 100x50 and one at (100,50) meet in one point, and the first reports kRight.
    if (L == R2 && Overlaps(T, B, T2, B2))
        return kLeft;
    if (R == L2 && Overlaps(T, B, T2, B2))
        return kRight;
    if (T == B2 && Overlaps(L, R, L2, R2))
        return kTop;
    if (B == T2 && Overlaps(L, R, L2, R2))
        return kBottom;
    return -1;
}

void SnapObject::Unlink(SnapObject* other) {
    for (auto& list : m_neighbours) {
        auto it = std::find(list.begin(), list.end(), other);
        if (it != list.end())
            list.erase(it);
    }
}

void SnapObject::Link(SnapObject* other, int edge) {
    // Dropping the old link from both sides first keeps a repeated Link from leaving duplicates,
    // and turns edge -1 into a plain removal.
    Unlink(other);
    other->Unlink(this);
    if (edge < 0 || edge > 3)
        return;
    m_neighbours[edge].push_back(other);
    other->m_neighbours[kOpposite[edge]].push_back(this);
}

// Searches depth first over all four edges. The mark stops cycles, and an early success leaves
// marks behind, so a second walk without ClearVisited could miss its target.
bool SnapObject::ReachesFrom(SnapObject* target) {
    if (m_visited)
        return false;
    if (this == target)
        return true;
    m_visited = 1;
    for (auto& list : m_neighbours)
        for (SnapObject* n : list)
            if (n->ReachesFrom(target))
                return true;
    return false;
}

bool SnapObject::IsLinkedTo(SnapObject* target) { return this != target && ReachesFrom(target); }

void SnapObject::ShiftChain(int dx, int dy, int edge) {
    if (m_visited)
        return;
    // Marked before recursing so that a window reached by two routes is shifted once. Only the
    // given edge is followed, so windows beside the stack stay put.
    m_visited = 1;
    MoveBy(m_window, dx, dy);
    for (SnapObject* n : m_neighbours[edge])
        n->ShiftChain(dx, dy, edge);
}

int SnapObject::ChainHeight(int edge) const {
    // Links go stale when a window moves outside a drag; a cycle among them must not hang us.
    std::set<const SnapObject*> passed{this};
    int height = m_window->m_h;
    const SnapObject* cur = this;
    for (;;) {
        const SnapObject* next = nullptr;
        // The last neighbour with a positive height wins, so one window per level is counted: 120
        // with 80 and then 17 stacked on it gives 217.
        for (const SnapObject* n : cur->m_neighbours[edge])
            if (n->m_window->m_h > 0)
                next = n;
        if (!next || !passed.insert(next).second)
            return height;
        height += next->m_window->m_h;
        cur = next;
    }
}

bool SnapObject::IsAboveAnchor() const {
    SnapObject* anchor = g_snapMgr.m_anchor;
    if (!anchor)
        return false;
    // Walks upward from the anchor with a set of its own, because m_visited is already in use by
    // the resize that calls this.
    std::set<const SnapObject*> passed;
    std::vector<const SnapObject*> todo{anchor};
    while (!todo.empty()) {
        const SnapObject* cur = todo.back();
        todo.pop_back();
        if (!passed.insert(cur).second)
            continue;
        for (const SnapObject* n : cur->m_neighbours[kTop]) {
            if (n == this)
                return true;
            todo.push_back(n);
        }
    }
    return false;
}

void SnapObject::ApplyEdgeResize(int dx, int dy, int edge) {
    if (edge < 0 || edge > 3 || m_visited)
        return;
    m_visited = 1;
    UIWindow* w = m_window;
    const int up = ChainHeight(kTop);
    const int down = ChainHeight(kBottom);
    const int screenHeight = g_renderer ? g_renderer->GetHeight() : 0;
    // With the changed height already in down, subtracting dy gives the stack's lower end before
    // the change: y 400, down 300 and dy 100 give 600, the bottom of a screen 600 high.
    const bool touchesBottom = w->m_y - dy + down == screenHeight;
    const bool isAnchor = g_snapMgr.m_anchor == this;
    // A stack that starts at y 0 has m_y equal to the heights above this window (up minus its
    // own), so it cannot move up. The anchor holds its place unless its stack sat on the bottom.
    if (w->m_y != up - w->m_h && (!isAnchor || touchesBottom)) {
        // Pushing down would leave the screen or shove the anchor, so the growth is turned round:
        // dy 100 becomes -100, and this window and those above it rise.
        if (edge == kBottom && (IsAboveAnchor() || touchesBottom)) {
            dy = -dy;
            edge = kTop;
        }
        if (edge == kTop)
            MoveBy(w, dx, dy);
    }
    // Copied: a neighbour's move does not change the lists, but keep the walk independent of them.
    const std::vector<SnapObject*> neighbours = m_neighbours[edge];
    for (SnapObject* n : neighbours)
        n->ShiftChain(dx, dy, edge);
}

CSnapMgr::~CSnapMgr() { RemoveAll(); }

SnapObject* CSnapMgr::Find(const UIWindow* window) const {
    if (!window)
        return nullptr;
    for (SnapObject* o : m_objects)
        if (o->m_window == window)
            return o;
    return nullptr;
}

void CSnapMgr::ClearVisited() {
    for (SnapObject* o : m_objects)
        o->m_visited = 0;
}

void CSnapMgr::SetAnchorWindow(UIWindow* window) {
    if (!g_snapEnabled || !window || m_anchor || Find(window))
        return;
    m_anchor = new SnapObject(window);
    m_objects.push_back(m_anchor);
}

void CSnapMgr::AddWindow(UIWindow* window) {
    if (!g_snapEnabled || !window || Find(window))
        return;
    auto* added = new SnapObject(window);
    for (SnapObject* o : m_objects)
        added->Link(o, added->GetSharedEdge(*o));
    m_objects.push_back(added);
}

void CSnapMgr::RemoveWindow(UIWindow* window) {
    SnapObject* gone = Find(window);
    if (!gone)
        return;
    if (gone == m_anchor)
        m_anchor = nullptr;
    m_objects.erase(std::find(m_objects.begin(), m_objects.end(), gone));
    // The other objects hold raw pointers to this one, so their lists must be purged before the
    // delete.
    for (SnapObject* o : m_objects)
        for (auto& list : o->m_neighbours)
            list.erase(std::remove(list.begin(), list.end(), gone), list.end());
    delete gone;
}

void CSnapMgr::RemoveAll() {
    for (SnapObject* o : m_objects)
        delete o;
    m_objects.clear();
    m_anchor = nullptr;
}

bool CSnapMgr::IsAnchorWindow(const UIWindow* window) const {
    return m_anchor && window && m_anchor->m_window == window;
}

bool CSnapMgr::IsAttachedToAnchor(const UIWindow* window) {
    if (!m_anchor || !window || m_anchor->m_window == window)
        return false;
    ClearVisited();
    SnapObject* o = Find(window);
    return o && o->IsLinkedTo(m_anchor);
}

bool CSnapMgr::AreLinked(const UIWindow* window, const UIWindow* other) {
    ClearVisited();
    SnapObject* a = Find(window);
    SnapObject* b = Find(other);
    return a && b && a->IsLinkedTo(b);
}

void CSnapMgr::OnAnchorPress(UIWindow* window) {
    if (!IsAnchorWindow(window))
        return;
    for (SnapObject* o : m_objects)
        if (IsAttachedToAnchor(o->m_window))
            o->m_window->SavePosition();
}

void CSnapMgr::ClampGroupMove(UIWindow* window, int* dx, int* dy) {
    const int mx = *dx, my = *dy;
    int cx = 0, cy = 0;
    if (IsAnchorWindow(window)) {
        for (SnapObject* o : m_objects) {
            if (!IsAttachedToAnchor(o->m_window))
                continue;
            UIWindow* w = o->m_window;
            // The window is moved only to measure: the snap offset is asked for at the saved
            // position plus the drag, then the old place is restored.
            const int keepX = w->m_x, keepY = w->m_y;
            w->MoveFromSavedPosition(mx, my);
            int ox = 0, oy = 0;
            g_windowMgr.GetScreenSnapOffset(w, &ox, &oy, 1);
            w->UIWindow::Move(keepX, keepY);
            // The larger magnitude wins and keeps its sign: corrections 5 and -12 give -12.
            if (std::abs(ox) > std::abs(cx))
                cx = ox;
            if (std::abs(oy) > std::abs(cy))
                cy = oy;
        }
    }
    *dx = cx;
    *dy = cy;
}

void CSnapMgr::MoveAttached(UIWindow* window, int dx, int dy) {
    if (!IsAnchorWindow(window))
        return;
    for (SnapObject* o : m_objects)
        if (IsAttachedToAnchor(o->m_window)) {
            o->m_window->MoveFromSavedPosition(dx, dy);
            g_windowMgr.UpdateSnapRect(o->m_window);
        }
}

void CSnapMgr::Relink(UIWindow* window) {
    if (!IsRegistered(window))
        return;
    for (SnapObject* a : m_objects)
        for (SnapObject* b : m_objects)
            if (a != b) // a window never touches itself
                a->Link(b, a->GetSharedEdge(*b));
}

void CSnapMgr::CascadeResize(UIWindow* window, int dx, int dy, int edge) {
    ClearVisited();
    SnapObject* o = Find(window);
    if (!o)
        return;
    o->ApplyEdgeResize(dx, dy, edge);
    Relink(window);
}
