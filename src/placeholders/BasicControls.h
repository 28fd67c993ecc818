#pragma once
/// Stand-in for the static text control until the basic-controls issue builds it: one line of
/// text in a colour and font, drawn into the control's bitmap.
#include "ui/UIWindow.h"

#include <cstdint>
#include <string>

namespace stand_in {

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

} // namespace stand_in
using stand_in::UIStaticText;
