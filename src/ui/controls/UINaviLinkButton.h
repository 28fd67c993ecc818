#pragma once
/// The clickable text of a navigation link inside an edit line or a chat line: a text button that
/// keeps the link exactly as written ("<NAVIL>" map, four base-62 digits, "</NAVIL>").
#include "ui/controls/UITextButton.h"

#include <string>

class UINaviLinkButton : public UITextButton {
  public:
    std::string GetLinkText() const { return m_linkText; }
    /// Starts route guidance to the map and cell the link names; a link without "</NAVIL>",
    /// without its four digits or without a map name does nothing.
    void RunLink();
    /// Runs the link at once: the button takes no capture and shows no pressed state, so its
    /// release tells the parent nothing.
    void OnLBtnDown(int x, int y) override;

    std::string m_linkText;
    /// The button's x within its display line and the line it belongs to (chat boxes and
    /// multi-line edits place it by them).
    int32_t m_xOffset = 0;
    int32_t m_lineIndex = 0;
};
