#pragma once
/// A container whose content children may reach beyond its rectangle: it keeps each child's
/// unscrolled position, shows a scroll bar along an edge only when the content needs it, and
/// copies the visible part of each child into its own picture.
#include "ui/UIWindow.h"

#include <map>
#include <utility>

class UIScrollBar;

class UIScrollWnd : public UIWindow {
  public:
    /// Ready after construction: sized and with both bars.
    UIScrollWnd(int width, int height);
    ~UIScrollWnd() override;

    void Resize(int cx, int cy) override;
    void OnCreate(int cx, int cy) override;
    void OnWheel(int delta) override;
    /// Messages 7 to 12 scroll and answer the change of the position.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    bool DrawTree(bool changed) override;
    RPQuad* GetScreenQuad() override { return UIWindow::GetScreenQuad(); }
    /// Recomputes the view and content sizes and the bars.
    virtual void UpdateScrollBars();

    /// Adds a child placed (with Move) in unscrolled coordinates.
    void SetContentWindow(UIWindow* window);
    void SetContentPos(UIWindow* window, int x, int y);
    void RemoveContentWindow(UIWindow* window, bool deleteIt);
    /// Deletes every child, the bars too; OnCreate makes the bars again.
    void ClearContent();

    int m_viewW = 0, m_viewH = 0;
    int m_contentW = 0, m_contentH = 0;
    UIScrollBar* m_hScrollBar = nullptr;
    UIScrollBar* m_vScrollBar = nullptr;
    int m_vBarWidth = 13;
    int m_hBarHeight = 13;
    int m_scrollX = 0, m_scrollY = 0;
    uint8_t m_hBarNeeded = 0, m_vBarNeeded = 0;
    std::map<UIWindow*, std::pair<int, int>> m_contentPos;

  private:
    bool IsBar(const UIWindow* w) const;
    /// Scrolls one axis by `change`, clamped; the change made.
    int ScrollBy(bool vertical, int change);
    /// Repaints a content child and its shown children; true when anything changed.
    static bool DrawContent(UIWindow* child, bool changed);
};
