#pragma once
/// The underlined move-information link of the item description window: while the mouse rests on
/// it the rounded tooltip (window 276) lists the item's move restrictions; leaving hides it.
#include "ui/controls/UITextButton.h"

#include "data/tables/ItemRecord.h"

#include <cstdint>

class UIItemMoveInfo : public UITextButton {
  public:
    /// Control id of the link in the description window.
    static constexpr int kId = 464;

    /// Caption message 2796, black and underlined, the control id, and the caption's size.
    void SetupCaption();
    /// Makes window 276 when needed and sends it message 147 with the info value. The text
    /// button's own hover (parent hover, help balloon) does not run.
    void OnMouseHover(int x, int y) override;
    /// Hides window 276 and redraws.
    void OnMouseLeave() override;

    int32_t m_infoValue = 0;
    CItemRecord m_item;
};
