#pragma once
/// The small controls the achievement pages are built from: a framed gauge with a hover balloon,
/// the narrow scroll bar of the achievement bitmaps, the text viewer of the detail page (plain,
/// outlined or struck-through lines, a click reporting its control id) and the reward icon.
#include "ui/UIWindow.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITextViewer.h"

#include <cstdint>
#include <string>

/// An achievement bitmap "유저인터페이스\achievement_re\<name>"; null when it cannot be loaded.
CBitmapRes* AchBitmap(const char* name);

class UICustomGageBar : public UIWindow {
  public:
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    /// Value and maximum, the gauge redrawn.
    void SetValue(int value, int maximum);
    void SetColors(uint32_t fill, uint32_t background, uint32_t outer, uint32_t inner);

    int m_value = -1;
    int m_maximum = -1;
    std::string m_label;
    uint32_t m_fillColor = 0xCE7B52;
    uint32_t m_backColor = 0xFFFFFF;
    uint32_t m_outerColor = 0xEFE7E7;
    uint32_t m_innerColor = 0xADADAD;
};

class UIAchScrollBar : public UIScrollBar {
  public:
    UIAchScrollBar() {
        m_arrowSize = 11;
        m_thickness = 11;
    }
    void OnDraw() override;
};

class UIAchTV : public UITextViewer {
  public:
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void ClearItems() override;

    int m_noClick = 0;
    /// The text colour is the list box's own; 0 draws plain text.
    uint32_t m_outlineColor = 0;
    int m_strikeThrough = 0;
};

class UIToolTipBitmapWnd : public UIWindow {
  public:
    /// A given text becomes the balloon; a bitmap that loads sizes the window.
    void SetData(const char* bitmapName, const char* text, int itemId);
    void DrawItemIcon(int itemId, int x, int y);

    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;

    std::string m_balloon;
    // The name, looked up at each draw: the resource manager frees unlocked bitmaps (skin change).
    std::string m_bitmapName;
    int m_itemId = 0;
    int m_iconX = 0, m_iconY = 0;
};
