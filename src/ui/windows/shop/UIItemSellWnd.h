#pragma once
/// The right-hand list of an NPC shop in sell mode: the player's items chosen for sale with their
/// counts, prices and total, and the sell and cancel buttons (window 24), or the items chosen for
/// an item conversion, which carries the offer's key (window 161, `UIItemSellWnd2`).
#include "ui/windows/item/UIItemListWnd.h"

class UIStaticText;

class UIItemSellWnd : public UIItemListWnd {
  public:
    /// 0 the sale (24), 1 the conversion (161).
    explicit UIItemSellWnd(int kind = 0);

    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    UIStaticText* m_totalText = nullptr;
    int m_selectedIndex = -1;
    uint32_t m_conversionKey = 0;

  protected:
    int WindowId() const;
    int PartnerId() const;
    UIRectInfo::Kind LayoutKind() const override { return UIRectInfo::ITEMSELL; }
    void Rebuild() override;
    void ResizeByGrip(int width, int height) override;
    void Commit();
    void Sell();
    void Convert(bool accept);
    /// Message 44 with its bytes and their count.
    void Restore(intptr_t data, intptr_t size);
    int m_kind;
};

class UIItemSellWnd2 : public UIItemSellWnd {
  public:
    UIItemSellWnd2() : UIItemSellWnd(1) {}
};
