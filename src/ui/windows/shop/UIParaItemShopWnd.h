#pragma once
/// The special shop: goods with a stock and a weight (window 254) and the purchase list checked
/// against stock, weight and money before an order is listed (255). They keep the NPC shop's
/// lists' drawing, layout and mouse handling and take drags their own way.
#include "ui/windows/shop/UIItemPurchaseWnd.h"
#include "ui/windows/shop/UIItemShopWnd.h"

class UIParaItemShopWnd : public UIItemShopWnd {
  public:
    void OnDrop(int x, int y, const CDragInfo* info) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
};

class UIParaItemPurchaseWnd : public UIItemPurchaseWnd {
  public:
    void OnDrop(int x, int y, const CDragInfo* info) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

  protected:
    /// Without the free-cash line the rows reach down to the bottom bar.
    void ResizeByGrip(int width, int height) override { ResizeRows(width, height, 38); }

  private:
    /// Message 38: the dragged goods join the purchase list after the count, stock, money and
    /// weight checks; `typed` is the amount the prompt was given.
    void Order(int typed);
};
