#pragma once
/// The special shop's receipt (window 256): the goods a purchase brought, one row each with its
/// price, and their total. It opens sized to its rows and centred; OK closes the shop.
#include "ui/windows/item/UIItemBaseWnd.h"

class UIStaticText;

class UIParaResultWnd : public UIItemBaseWnd {
  public:
    static constexpr int kWindowId = 256;

    UIParaResultWnd();
    /// The shop's lists go with the receipt, however it is closed.
    ~UIParaResultWnd() override;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    /// Nothing is dropped here; the drag goes on.
    void OnDrop(int, int, const CDragInfo*) override {}
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int, int) override {}
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Appends a copy of a bought item.
    virtual void AddResult(const CItemRecord& item);
    /// Appends a bought item told by a market's short entry and the count bought.
    virtual void AddResultEntry(const ItemListEntry& entry, int count);

    /// What the rows cost together, in 64 bits.
    int64_t Total() const;
    /// The hover text of a row.
    static std::string BalloonTextOf(const CItemRecord& item);

    UIStaticText* m_title = nullptr;
    UIStaticText* m_totalText = nullptr;
    int m_selectedIndex = -1;
    int m_footerHeight = 29;
    int m_extraLineHeight = 0;

  private:
    void ShowTotal(int64_t total);
    /// The grip's size snapped as the shop lists', the children placed, the window centred.
    void ResizeByGrip(int width, int height);
};
