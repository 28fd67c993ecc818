#pragma once
/// The cart (window 40): the cart's items as an icon grid with its count and weight; stacks move
/// between cart, inventory and storage by dragging or Alt+right-click.
#include "ui/windows/item/UIItemListWnd.h"

class UIStaticText;

class UIMerchantItemWnd : public UIItemListWnd {
  public:
    static constexpr int kWindowId = 40;

    UIMerchantItemWnd() : UIItemListWnd(kGrip) {}
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIBitmapButton* m_closeButton = nullptr;
    UIStaticText* m_statusText = nullptr;

  private:
    static constexpr int kGrip = 7;
    UIRectInfo::Kind LayoutKind() const override { return UIRectInfo::MERCHANTITEM; }
    void Rebuild() override;
    void ResizeByGrip(int width, int height) override;
    void UpdateStatus();
};
