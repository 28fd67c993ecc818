#pragma once
/// A text menu of short entries on a translucent black box: the entry under the mouse is lit, and
/// a press on an enabled one reports its value (message 48) to the menu itself.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UITransMenuWnd : public UIFrameWnd {
  public:
    struct Item {
        char text[24];
        int32_t value;
        uint8_t enabled;
    };
    UITransMenuWnd();

    void Resize(int cx, int cy) override;
    void Move(int x, int y) override;
    bool GetBackgroundBox(UIBackgroundBox* out) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Appends an entry and fits the window to the entries; a text of 24 bytes or more is ignored.
    void AddItem(const char* text, int32_t value, bool enabled);
    void ClearItems() { m_items.clear(); }
    /// The entry under window y, -1 when none.
    int ItemAt(int y) const;

    std::vector<Item> m_items;
    UIBackgroundBox m_box;
    int m_fontHeight = 12;
    int m_margin = 5;
    int m_hovered = -1;

  private:
    int RowPitch() const;
};
