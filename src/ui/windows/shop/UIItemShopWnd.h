#pragma once
/// The left-hand list of an NPC shop: the goods it sells with their prices (buy mode, also in
/// cash points) or the player's items it takes (sell mode). Goods are dragged from here into the
/// purchase or sell list and dragged back to take them out. Window 22 is the ordinary shop, 160
/// (`UIItemShopWnd2`) the item conversion's sell-only list.
#include "ui/windows/item/UIItemListWnd.h"

class UICheckBox;
class UIStaticText;

class UIItemShopWnd : public UIItemListWnd {
  public:
    /// 0 the ordinary shop (22), 1 the conversion list (160).
    explicit UIItemShopWnd(int kind = 0);

    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The hover text of an entry in the current mode.
    std::string BalloonTextOf(const CItemRecord& item) const;

    UIStaticText* m_title = nullptr;
    UICheckBox* m_noCountCheck = nullptr;
    int m_isSellMode = 0;
    int m_selectedIndex = -1;
    int m_footerHeight = 29;
    int m_cashLineHeight = 0;
    int m_isCashShop = 0;

  protected:
    int PartnerSellId() const;
    void SetMode(int sell, int cash);
    UIRectInfo::Kind LayoutKind() const override { return UIRectInfo::ITEMSHOP; }
    void Rebuild() override;
    void ResizeByGrip(int width, int height) override;
    void TakeBack(int fromSellList);
    int m_kind;
};

class UIItemShopWnd2 : public UIItemShopWnd {
  public:
    UIItemShopWnd2() : UIItemShopWnd(1) {}
};
