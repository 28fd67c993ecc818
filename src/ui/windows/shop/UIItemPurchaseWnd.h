#pragma once
/// The right-hand list of an NPC shop in buy mode (window 23): the goods chosen for buying with
/// their counts, prices and running total, and the buy and cancel buttons. Goods arrive dragged
/// from the goods list, which is also where they go back.
#include "ui/windows/item/UIItemListWnd.h"

class UIEditCtrl;
class UIStaticText;

class UIItemPurchaseWnd : public UIItemListWnd {
  public:
    static constexpr int kWindowId = 23;

    UIItemPurchaseWnd();

    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    UIStaticText* m_totalText = nullptr;
    int m_selectedIndex = -1;
    int m_isCashShop = 0;
    UIEditCtrl* m_freeCashEdit = nullptr;

  protected:
    /// The list's total as "Total : ... <money>".
    void ShowTotal(int64_t total);
    /// A drop from the goods list: equipment joins at once, other goods ask the quantity prompt
    /// under `purpose`; any other drop, or one during a trade, ends the drag.
    void TakeGoodsDrop(const CDragInfo* info, int purpose);
    UIRectInfo::Kind LayoutKind() const override { return UIRectInfo::ITEMPURCHASE; }
    void Rebuild() override;
    /// Snaps to the grip, keeping the bar and the totals under the rows.
    void ResizeByGrip(int width, int height) override { ResizeRows(width, height, 58); }
    /// Snaps to the grip; `belowRows` is the height kept under the rows.
    void ResizeRows(int width, int height, int belowRows);
    /// The goods the drag holds joins the list after the money and count checks.
    void Commit();
    void Buy();
    /// The free cash typed, clamped to 0 .. the free cash points (and the total when given),
    /// written back.
    int ClampFreeCash(int64_t total);
    void PlaceChildren();
};
