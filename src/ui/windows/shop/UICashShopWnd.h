#pragma once
/// The cash shop: nine goods a page in nine category tabs and a search, a cart of at most eight
/// goods paid with cash and points and sent as one purchase, an advertisement banner fed from the
/// data scripts, and the remaining counts of the limited sales.
#include "data/tables/ItemRecord.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class UIBmpTextButton;
class UIBitmapButton;
class UIBmpRadioBtn;
class UIEditCtrl;
class UIEditCtrl_Custom;
class UIScrollBar_Custom;
class UICashShopWnd_Banner;
class UICashShopWnd_Cart;

/// "h:mm:ss" left of a limited sale at `now`; "0:00:00" once its end has passed (the clock is a
/// 32-bit millisecond count, compared as a signed difference).
std::string SaleTimeLeft(uint32_t end, uint32_t now);

/// One goods cell of a page.
class UICashShopWnd_Item : public UIWindow {
  public:
    ~UICashShopWnd_Item() override;
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIBmpTextButton* m_addButton = nullptr;
    CItemRecord m_record;
    uint8_t m_isLimitedSale = 0;
};

/// One of the six visible rows of the cart.
class UICashShopWnd_CartItem : public UIWindow {
  public:
    ~UICashShopWnd_CartItem() override;
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    CItemRecord m_record;
};

class UICashShopWnd_Cart : public UIWindow {
  public:
    static constexpr int kMaxGoods = 8;
    static constexpr int kMaxQuantity = 100;

    ~UICashShopWnd_Cart() override;
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void Clear();
    /// The sum of price × quantity; 64 bits, as eight goods of a hundred each can pass 32.
    int64_t Total() const;
    const CItemRecord* FindRecord(int itemId) const;

    std::vector<UICashShopWnd_CartItem*> m_rows;
    std::vector<CItemRecord> m_records;
    UIScrollBar_Custom* m_scrollBar = nullptr;
    int m_visibleRows = 6;
    int m_scrollPos = 0;

  private:
    void Scroll(int delta);
    void ReportTotal();
};

class UICashShopWnd_Banner : public UIWindow {
  public:
    UICashShopWnd_Banner();
    ~UICashShopWnd_Banner() override;
    void OnProcess() override;
    void OnDraw() override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void AddEntry(const std::string& bitmapName, const std::string& link);
    void BuildDots();

    std::vector<std::pair<std::string, std::string>> m_entries;
    std::vector<UIBmpRadioBtn*> m_dots;
    int m_current = 0;
    uint32_t m_lastSwitchTime = 0;
};

class UICashShopWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 318;
    static constexpr int kSearchCategory = 9;
    static constexpr int kLimitedCategory = 8;

    UICashShopWnd();
    ~UICashShopWnd() override;
    bool WantsDataRefresh() override { return true; }
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void RefreshPage();
    void AddBanner(const std::string& bitmapName, const std::string& link);

    std::vector<CItemRecord> m_goods;
    UICashShopWnd_Banner* m_banner = nullptr;
    std::map<int, UIWindow*> m_tabs;
    int m_category = 0;
    int m_goodsPerPage = 9;
    int m_columns = 3;
    int m_page = 0;
    int m_pageCount = 0;
    UIEditCtrl* m_searchEdit = nullptr;
    UIBmpTextButton* m_refreshButton = nullptr;
    int64_t m_cash = 0;
    int64_t m_points = 0;
    int64_t m_cartTotal = 0;
    UIEditCtrl_Custom* m_pointsEdit = nullptr;
    std::vector<UICashShopWnd_Item*> m_cells;
    UICashShopWnd_Cart* m_cart = nullptr;

  private:
    void SelectCategory(UIWindow* tab, bool remember);
    void Refill();
    void Search();
    void Purchase();
    void FinishDrop();
    void SetPage(int page);
};
