#pragma once
/// Stand-ins for the controls the message boxes hold until their own issues build them: bitmap
/// button, static text and bitmap, text viewer (a list of lines) and bar graph. Each does the
/// least a box needs: a button reports its press to its parent as message 6 with its id.
#include "ui/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stand_in {

class UIBitmapButton : public UIWindow {
  public:
    /// The three state bitmaps; the button takes the normal bitmap's size (42 × 20 without one).
    void SetBitmapName(const std::string& normal, const std::string& hover, const std::string& pressed);
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnDraw() override;
    std::string m_bitmaps[3];
};

class UIStaticText : public UIWindow {
  public:
    void SetText(const char* text) {
        m_text = text ? text : "";
        Invalidate();
    }
    /// The text, cut to the control's width by the real control; the stand-in keeps it whole.
    void SetTextFit(const char* text) { SetText(text); }
    void SetColor(int red, int green, int blue) {
        m_colour = (static_cast<uint32_t>(blue & 0xFF) << 16) |
                   (static_cast<uint32_t>(green & 0xFF) << 8) | static_cast<uint32_t>(red & 0xFF);
        Invalidate();
    }
    void SetFont(int face, int height, int weight) {
        m_font = face;
        m_fontHeight = height;
        m_fontWeight = weight;
    }
    void OnDraw() override { TextOut(0, 0, m_text.c_str(), 0, m_font, m_fontHeight, m_colour); }

    std::string m_text;
    uint32_t m_colour = 0; ///< 0x00BBGGRR
    int m_font = 0, m_fontHeight = 12, m_fontWeight = 0;
};

class UIStaticBitmap : public UIWindow {
  public:
    void SetBitmap(const char* name);
    void OnDraw() override;
    std::string m_name;
};

/// Lines of text; message 29 (text, line length in characters) adds a text.
class UITextViewer : public UIWindow {
  public:
    void Create(int x, int y, int cx, int cy, bool transparent);
    void ClearItems() { m_lines.clear(); }
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    void OnDraw() override;
    std::vector<std::string> m_lines;
    uint32_t m_background = 0xFFFFFFFF;
    bool m_transparent = false;
};

class UIBarGraph2 : public UIWindow {
  public:
    void SetRatio(int percent);
    void OnDraw() override;
    int m_ratio = 0;
    uint32_t m_colours[2] = {};
};

} // namespace stand_in
using stand_in::UIBarGraph2;
using stand_in::UIBitmapButton;
using stand_in::UIStaticBitmap;
using stand_in::UIStaticText;
using stand_in::UITextViewer;
