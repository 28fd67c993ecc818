#pragma once
/// The cart (window 40): the cart's items as an icon grid with its count and weight; stacks move
/// between cart, inventory and storage by dragging or Alt+right-click.
#include "ui/windows/item/UIItemBaseWnd.h"

class UIStaticText;
struct UIRectInfo;

class UIMerchantItemWnd : public UIItemBaseWnd {
  public:
    static constexpr int kWindowId = 40;

    UIMerchantItemWnd() { m_useButtonBar2 = 1; }
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIRectInfo* m_layout = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UIStaticText* m_statusText = nullptr;

  private:
    void Rebuild();
    void ResizeByGrip(int width, int height);
    void UpdateStatus();
};
