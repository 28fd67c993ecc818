#pragma once
/// The screen-area selector: a see-through window over the whole game in which the player drags
/// out the part of the screen a post shows (mode 1), or which takes the whole client area at its
/// first mouse move (mode 2). It darkens the screen and cuts the chosen box out of the shade.
#include "platform/gfx/Gfx.h"
#include "ui/Colours.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>

class UIControlRectWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 283;
    /// Widths of a drag selection are whole multiples of this many pixels.
    static constexpr int kWidthStep = 12;
    static constexpr uint32_t kShade = 0x80000000u;

    UIControlRectWnd() : UIFrameWnd(false) {}
    ~UIControlRectWnd() override = default;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override {}
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;

    /// Mode 1: fades in to half and shows the shade at once.
    void StartSelection();
    /// The shade with the current selection cut out (mode 2: the whole client area is handed
    /// over at once).
    void DrawSelection();
    /// The box from the press to (mx, my), its width cut to whole steps toward the press.
    plat::gfx::Rect SelectionRect(float mx, float my) const;

    uint8_t m_isDragging = 0;
    float m_startX = 0, m_startY = 0;
    float m_endX = 0, m_endY = 0;
    int m_suppress = 0;
    int m_mode = 1;
};
