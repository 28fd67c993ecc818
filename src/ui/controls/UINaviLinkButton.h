#pragma once
/// The clickable text of a navigation link inside an edit line or a chat line: a text button that
/// keeps the link exactly as written ("<NAVIL>" map, four base-62 digits, "</NAVIL>").
#include "ui/controls/UITextButton.h"

#include <string>

class UINaviLinkButton : public UITextButton {
  public:
    std::string GetLinkText() const { return m_linkText; }

    std::string m_linkText;
    /// The button's x within its display line and the line it belongs to (chat boxes and
    /// multi-line edits place it by them).
    int32_t m_xOffset = 0;
    int32_t m_lineIndex = 0;
};
