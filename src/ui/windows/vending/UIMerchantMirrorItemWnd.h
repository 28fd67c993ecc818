#pragma once
/// The items that may go into a player shop: the cart's for a vending shop being set up (kind 0,
/// window 42), the inventory's that buying stores take (kind 1, 175), or the inventory's that a
/// browsed buying store wants, at its prices (kind 2, 179). Items are dragged from here into the
/// set-up window or the list of items to sell, and dragged back to return them.
#include "ui/windows/item/UIItemListWnd.h"

class UIMerchantMirrorItemWnd : public UIItemListWnd {
  public:
    explicit UIMerchantMirrorItemWnd(int kind);

    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    int m_kind;

  private:
    UIRectInfo::Kind LayoutKind() const override;
    void Rebuild() override;
    void ResizeByGrip(int width, int height) override;
    void TakeBack();
};
