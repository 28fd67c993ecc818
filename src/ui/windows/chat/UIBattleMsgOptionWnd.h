#pragma once
/// The channel switches of one chat tab (window 132): a scrolling list of 22 labelled on/off rows
/// and an "all on" box, written straight into the tab's record.
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIScrollBar;
class UICheckBox;

class UIBattleMsgOptionWnd : public UIFrameWnd {
  public:
    UIBattleMsgOptionWnd();
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    virtual void UpdateScroll();
    /// The row under a point, -1 for none.
    int RowAt(int x, int y) const;

    UIScrollBar* m_scrollBar = nullptr;
    int m_hoverRow = -1;
    int m_visibleRows = 0;
    int m_needScroll = 0;
    int m_firstRow = 0;
    std::vector<std::string> m_labels;
    std::string m_title;
    std::array<uint8_t, 22> m_switches{};
    int m_tabIndex = -1;
    int m_allOn = 0;
    uint8_t m_isAttached = 1;
    UICheckBox* m_allOnBox = nullptr;

  private:
    void ShowTab(int key, bool attached, int reason);
    void SetAll(bool on);
};
