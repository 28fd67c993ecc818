#pragma once
/// The chat command list (window 112, Alt+Y): the switchable commands with their lamps on one
/// tab and the game state's command list on the second, two to a row; a click runs a command as
/// if it were typed, and resting on one shows its help text from the scripts.
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

class UITab;
class UIScrollBar;

class UICommandListWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Clamps the first row to the rows there are and gives the bar its range.
    virtual void UpdateScrollBar();
    /// The entry of the selected tab under a window point; −1 for none.
    int EntryAt(int x, int y) const;

    UITab* m_tabs = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    int m_hoveredEntry = -1;
    int m_columns = 2;
    int m_visibleRows = 0;
    int m_scrollable = 0;
    int m_firstRow = 0;

  private:
    int SelectedTab() const;
    int EntryCount() const;
    /// The entry's text and code, and on the first tab its current value (−1 elsewhere).
    bool Entry(int index, std::string* text, int* code, int* value) const;
    /// The entry under a window point becomes the hovered one (redrawn when it changes); then as
    /// Entry().
    bool HoverEntry(int x, int y, std::string* text, int* code, int* value);
};
