#pragma once
/// The character's head-up display (window 0): name, job, levels, experience, HP, SP, money and
/// weight in a one-line mini layout or a full layout, the anchor of the snapping group, keeping
/// the menu icon bar (307) and the menu button row (182) glued under its bottom edge.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIStaticText;
class UIBarGraphPlayerHp;
class UIBarGraphPlayerSp;
class UIINT64BarGraph;
struct UIRectInfo;

class UIBasicInfoWnd : public UIFrameWnd {
  public:
    bool WantsDataRefresh() override { return true; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void StoreInfo() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The mini layout for the mini height, the full one for the full height; any other height
    /// only moves the menu icon bar.
    void SetLayout(int height);

    /// The maximum base level and job level of the player's display job (the level limits).
    static int MaxBaseLevel();
    static int MaxJobLevel();
    /// The experience share the mini layout shows: tenths cut, 100.0 at the maximum base level.
    static float ExpPercent();

    int m_miniHeight = 55;
    int m_fullHeight = 134;
    uint8_t m_buttonRowShown = 0;
    UIStaticText* m_nameText = nullptr;
    UIRectInfo* m_layout = nullptr;
    UIBarGraphPlayerHp* m_hpBar = nullptr;
    UIBarGraphPlayerSp* m_spBar = nullptr;
    UIINT64BarGraph* m_baseExpBar = nullptr;
    UIINT64BarGraph* m_jobExpBar = nullptr;
    int m_lineOffset = 13;

  private:
    void DrawMini();
    void DrawFull();
    /// Moves a window glued under this one to its lower left corner on the screen.
    void PlaceUnder(UIWindow* w);
    void ToggleLayout();
};
