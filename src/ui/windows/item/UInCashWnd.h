#pragma once
/// The cash item shop (184), known in its drawing code as UIoCoinWnd: ten category tabs of items
/// the server lists, eight a page, a cart of chosen items beside them, the account's cash and
/// free cash, a name search and the buy request (0x0848) with its confirmation.
#include "ui/windows/item/UIItemBaseWnd.h"

#include <cstdint>
#include <list>
#include <string>

class UIEditCtrl2;
class UIScrollBar;
class UIStaticText;
class UIBitmapButton;
struct UIRectInfo;

class UInCashWnd : public UIItemBaseWnd {
  public:
    static constexpr int kTabs = 10;
    static constexpr int kPerPage = 8;
    static constexpr int kCartMax = 8;
    static constexpr int kLimitedTab = 8;
    static constexpr int kSearchTab = 9;

    ~UInCashWnd() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnWheel(int delta) override;
    bool WantsDataRefresh() override { return true; }
    void StoreInfo() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The item under a point (an empty record when none), updating the selection.
    void GetItemAt(CItemRecord& out, int x, int y);
    void DrawItemLists();

    /// The free cash typed into its field: false when the text is no whole number in range.
    bool ParseFreeCash(int64_t* out) const;
    /// The buy packet for the cart and a free-cash amount; empty when it would not be sent.
    std::vector<uint8_t> BuildBuyPacket(int32_t freeCash) const;
    /// "h:mm:ss" of a sale ending at `end` (multimedia-timer ms); 0:00:00 once it has ended.
    static std::string TimeLeft(int32_t end, uint32_t now);

    UIEditCtrl2* m_freeCashEdit = nullptr;
    UIEditCtrl2* m_searchEdit = nullptr;
    std::list<CItemRecord> m_cart;
    UIRectInfo* m_layout = nullptr;
    UIBitmapButton* m_buttons[19] = {};
    UIScrollBar* m_cartScroll = nullptr;
    UIStaticText* m_searchLabel = nullptr;
    int m_cartFirstRow = 0;
    int m_selection = 0;
    int m_pageCount = 1;
    int m_page = 1;
    int m_tab = 0;
    /// Entries of the current tab as last counted.
    uint32_t m_itemCount = 0;
    int32_t m_cash = 0;
    int64_t m_total = 0;
    int32_t m_freeCash = 0;
    int m_rowHeight = 106;
    int m_gridTop = 56;
    int m_topOffset = 32;

  private:
    void ChooseTab(int tab);
    void PlaceRefreshButton();
    void RebuildCart();
    void RebuildShown();
    void ClearCart();
    void Buy();
    void Search();
    void EndDrag();
    void CartScrollAfterRemove();
    int TabCount() const;
    int CartCount() const;
    void ToMode(int msg, intptr_t a = 0);
};

/// The one shop class under the drawing code's name.
using UIoCoinWnd = UInCashWnd;
