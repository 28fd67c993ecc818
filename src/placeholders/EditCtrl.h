#pragma once
/// Stand-in for the edit control until the lists-and-edits controls are built: a window of type
/// 2 holding a text of limited length.
#include "ui/UIWindow.h"

#include <cstring>
#include <string>

namespace stand_in {
class UIEditCtrl : public UIWindow {
  public:
    int GetWindowType() override { return 2; }
    const char* GetText() const { return m_text.c_str(); }
    int GetTextLength() const { return static_cast<int>(m_text.size()); }
    /// Replaces the text, cut to the maximum length.
    void SetText(const char* text) {
        m_text = text ? text : "";
        if (m_text.size() > m_maxLength)
            m_text.resize(m_maxLength);
    }
    void SelectAll() {}
    bool CanTakeFocus() override { return true; }
    size_t m_maxLength = 255;

  private:
    std::string m_text;
};
} // namespace stand_in
using stand_in::UIEditCtrl;
