#pragma once
/// The road-icon picker (id 306): the eight path-image styles in a 4 × 2 grid; a click sets the
/// style through the navigation window.
#include "ui/windows/frame/UIFrameWnd.h"

class UIStaticBitmap;

class UINavigationroadiconWnd : public UIFrameWnd {
  public:
    /// Column 1..4 and row 1..2 of a style 1..8.
    static int StyleCellX(int style);
    static int StyleCellY(int style);
    /// The style under a window point, or 0 where no cell is.
    static int HitTestStyle(int x, int y);

    ~UINavigationroadiconWnd() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnUp(int x, int y) override;
    /// 6 with the close id deletes the window.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIStaticBitmap* m_selection = nullptr;

  private:
    void PlaceSelection(int style);
};
