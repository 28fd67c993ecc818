#pragma once
/// Window snapping groups: frame windows that touch the basic-information window (the anchor)
/// edge to edge, directly or through a chain, move with it as one group and stay on the screen
/// together; a member that changes its height pushes the windows stacked on it.
#include <vector>

class UIWindow;

/// One registered window with the windows touching each of its edges (0 left, 1 top, 2 right,
/// 3 bottom).
class SnapObject {
  public:
    explicit SnapObject(UIWindow* window) : m_window(window) {}
    virtual ~SnapObject() = default;

    /// The edge of this window that lies on the other's opposite edge (touching spans count),
    /// or -1.
    int GetSharedEdge(const SnapObject& other) const;
    /// Replaces any link between the two by one on `edge` (-1: none).
    void Link(SnapObject* other, int edge);
    /// Removes the first entry of `other` from each edge list.
    void Unlink(SnapObject* other);
    bool ReachesFrom(SnapObject* target);
    bool IsLinkedTo(SnapObject* target);
    /// Moves this window and, unless passed already, the windows beyond it on `edge`.
    void ShiftChain(int dx, int dy, int edge);
    /// This window changed its height on `edge`: the stack on that edge follows, or the window
    /// grows the other way when its stack sits on the screen bottom or above the anchor.
    void ApplyEdgeResize(int dx, int dy, int edge);

    UIWindow* m_window;
    std::vector<SnapObject*> m_neighbours[4];
    int m_visited = 0;

  private:
    /// This window's height plus those of the windows stacked on `edge`, each window counted once.
    int ChainHeight(int edge) const;
    bool IsAboveAnchor() const;
};

class CSnapMgr {
  public:
    CSnapMgr() = default;
    virtual ~CSnapMgr();
    CSnapMgr(const CSnapMgr&) = delete;
    CSnapMgr& operator=(const CSnapMgr&) = delete;

    void SetAnchorWindow(UIWindow* window);
    void AddWindow(UIWindow* window);
    void RemoveWindow(UIWindow* window);
    void RemoveAll();

    /// A press on a window: the anchor's attached windows remember their positions.
    void OnAnchorPress(UIWindow* window);
    /// For the anchor: the largest snap corrections (per axis) that its attached windows need at
    /// their saved positions plus (dx, dy); (0, 0) for any other window.
    void ClampGroupMove(UIWindow* window, int* dx, int* dy);
    void MoveAttached(UIWindow* window, int dx, int dy);
    /// Recomputes every contact (after a registered window was released).
    void Relink(UIWindow* window);
    void CascadeResize(UIWindow* window, int dx, int dy, int edge);

    bool IsRegistered(const UIWindow* window) const { return Find(window) != nullptr; }
    bool IsAnchorWindow(const UIWindow* window) const;
    bool IsAttachedToAnchor(const UIWindow* window);
    bool AreLinked(const UIWindow* window, const UIWindow* other);

    SnapObject* Find(const UIWindow* window) const;
    void ClearVisited();

    SnapObject* m_anchor = nullptr;
    std::vector<SnapObject*> m_objects;
};

extern CSnapMgr g_snapMgr;
/// Snapping is on (1 at start; "/window" flips it); registration does nothing while it is off.
extern int g_snapEnabled;
