#pragma once
/// Stand-ins for the controls the message boxes hold until their own issues build them: text
/// viewer (a list of lines). It does the least a box needs.
#include "ui/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stand_in {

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

} // namespace stand_in
using stand_in::UITextViewer;
