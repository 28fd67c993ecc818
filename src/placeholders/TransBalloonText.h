#pragma once
/// Stand-in for the translucent help balloon until the controls are built: it sizes itself from
/// the wrapped text (7 pixels a character, 14 a line) so placement can be checked.
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <string>

namespace stand_in {
class UITransBalloonText : public UIWindow {
  public:
    void SetWrappedText(const std::string& text, int width) {
        m_text = text;
        int chars = static_cast<int>(text.size());
        int perLine = std::max(1, width);
        int lines = std::max(1, (chars + perLine - 1) / perLine);
        m_w = std::min(chars, perLine) * 7 + 8;
        m_h = lines * 14 + 8;
    }
    void SetBackColor(uint32_t argb) { m_backColor = argb; }
    std::string m_text;
    uint32_t m_backColor = 0;
    uint32_t m_textColor = 0; // GDI order: red in the low byte
    int m_userValue = 0;
};
} // namespace stand_in
using stand_in::UITransBalloonText;
