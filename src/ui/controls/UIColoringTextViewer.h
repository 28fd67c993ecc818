#pragma once
/// A list of lines that keep their colour codes, drawn with the colour carried from line to line
/// (the rounded tooltip's text).
#include "ui/controls/UIListBox.h"

#include <cstdint>

class UIColoringTextViewer : public UIListBox {
  public:
    void OnDraw() override;
    /// 29 adds a text (a = text, c = carriage returns also end lines) in lines of 35 bytes.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The colour drawing starts in; drawing leaves the last colour used in it.
    uint32_t m_textColor = 0;
    /// When not 0, the number of lines drawn from the first visible one.
    int32_t m_lineLimit = 0;
    /// The fill when the list is not transparent (0xAABBGGRR).
    uint32_t m_backgroundColor = 0;
};
