#pragma once
/// The strip of buttons under the corner mini map: zoom in and out, the mini map and world map
/// toggles, town-object marks, and one button per town object of the map that starts route
/// guidance to it. The world under its empty parts keeps the mouse.
#include "ui/windows/frame/UIFrameWnd.h"

#include <map>
#include <string>
#include <vector>

class UIBitmapButton;

class UIMinimapZoomWnd : public UIFrameWnd {
  public:
    static constexpr float kMaxZoom = 4.0f, kMinZoom = 1.0f;
    static constexpr int kFirstTownObject = 1000;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    bool IsInputTransparent() override { return true; }
    void OnLBtnDown(int, int) override {}
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    /// " x  y": the cell the player stands on now.
    static std::string CellText();

    std::vector<UIBitmapButton*> m_buttons;
    /// Control id to the town-object button.
    std::map<int, UIBitmapButton*> m_townButtons;

  private:
    void ShowButtons(bool show);
    void ShowTownButtons(bool show);
};
