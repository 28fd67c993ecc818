#pragma once
/// A card board titled "card book": six slots that take card items dragged from the inventory and
/// show their pictures; a reset button empties them. No window id makes it.
#include "ui/windows/frame/UIFrameWnd.h"

#include <map>

class UICardWnd : public UIFrameWnd {
  public:
    static constexpr int kSlots = 6;

    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The slot under a point; a point in no slot counts as slot 0.
    static int SlotAt(int x, int y);

    int m_restoreHeight = 0;
    UIBitmapButton* m_resetButton = nullptr;
    /// Card item id by slot, -1 for an empty one.
    std::map<int, int> m_cardSlots;
};
