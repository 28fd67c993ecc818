#pragma once
/// The passive children of windows (one line of text cut with "..." when too wide, one bitmap)
/// that hand the mouse on to their parent, and two small bitmap controls: a vertical strip of
/// tabs and the grip that resizes its window.
#include "ui/UIWindow.h"

#include <cstdint>
#include <string>

/// A child that takes no press of its own: the mouse goes on to its parent, in the parent's
/// coordinates.
class UIPassiveWindow : public UIWindow {
  public:
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;

  private:
    void Forward(void (UIWindow::*handler)(int, int), int x, int y);
};

class UIStaticText : public UIPassiveWindow {
  public:
    void SetText(const char* text, int outline = 0);
    /// The text, cut with "..." at a whole character of the code page when wider than the control.
    void SetTextFit(const char* text);
    /// The same, counting in UTF-16 units.
    void SetTextFitWide(const char* text);
    void SetTextAutoWidth(const char* text);
    void SetTextAndFit(const char* text, int outline);
    void SetNumber(int value);
    void SetColor(int red, int green, int blue);
    void SetFont(int face, int height, int weight);

    void OnDraw() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;

    int m_red = 0, m_green = 0, m_blue = 0;
    int m_shadow = 0;
    int m_outline = 0;
    uint32_t m_backColor = 0xFFFF00FF;
    uint32_t m_outlineColor = 0x969696;
    int m_fontHeight = 12;
    int m_fontFace = 0;
    uint8_t m_fontWeight = 0;
    int m_isCut = 0;
    std::string m_shownText;
    std::string m_fullText;

  private:
    int Measure(const std::string& text, int weight);
    /// Both cuts: by whole characters of the code page, or by UTF-16 units.
    void CutToWidth(const char* text, bool utf16);
};

class UIStaticBitmap : public UIPassiveWindow {
  public:
    /// Takes the bitmap's size as its own (without reallocating its picture); a missing bitmap
    /// leaves the size alone.
    void SetBitmap(const char* name);
    void SetToolTip(const char* text);

    void OnDraw() override;
    void OnMouseHover(int x, int y) override;

    std::string m_bitmapName;
    std::string m_toolTip;
    int m_passHover = 0;
};

/// Tabs stacked vertically, drawn as one picture per selection; message 13 selects, message 22
/// tells the parent.
class UITab : public UIWindow {
  public:
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int m_tabCount = 3;
    int m_style = 0;
};

/// The grip a resizable window is resized with; asks its parent for the new size (message 14).
class UIResizer : public UIWindow {
  public:
    UIResizer();
    void SetBitmap(const char* name);
    /// 0 left, 1 right, 2 top, 3 bottom edge; 4 top-left, 5 top-right, 6 bottom-left, 7
    /// bottom-right corner.
    void SetDirection(int direction) { m_direction = direction; }
    void SetColors(int bar, int background);

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int, int) override {}
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;

    std::string m_bitmapName;
    int m_pressX = 0, m_pressY = 0;
    int m_direction = 0;
    int m_parentW = 0, m_parentH = 0;
    uint32_t m_barColor = 0xFFFF00FF;
    uint32_t m_backColor = 0xFFFF00FF;
};
