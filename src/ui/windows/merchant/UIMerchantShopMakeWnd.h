#pragma once
/// The window in which the player sets up a shop of his own before it opens: a vending shop that
/// sells from the cart (kind 0, id 41) or a buying store (kind 1, id 174). It holds the shop name,
/// one row per item slot with a price edit (and a count edit and a purchase limit for the buying
/// store), the registered items dragged in from the sellable list, their real prices after the
/// commission, and, in the placed-shop flow, the map cell the user picks for the shop.
#include "data/tables/ItemRecord.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

class UICheckBox;
class UIEditCtrl;
class UIEditCtrlWheel;
class UIBitmapButton;
class UIScrollBar;
struct UIRectInfo;

class UIMerchantShopMakeWnd : public UIFrameWnd {
  public:
    enum : int {
        kVendingWindowId = 41,
        kBuyingWindowId = 174,
        kVendingListWindowId = 42,
        kBuyingListWindowId = 175,
        kOk = 161,
        kCancel = 162,
        kMaxVendingRows = 13,
        kMaxBuyingRows = 5,
        kRowHeight = 42,
    };

    explicit UIMerchantShopMakeWnd(int kind) : m_kind(kind) {}

    void OnDrop(int x, int y, const CDragInfo* info) override;
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    /// 1: the windows hide while the user picks the cell; 0: they show again and the cell is
    /// forgotten. Nothing happens without the sellable list window.
    void SetSuspended(int flag);
    bool HasPlace() const { return m_placeX != -1 || m_placeY != -1; }
    void SetPlace(int x, int y);
    void GetPlace(int* x, int* y) const;
    /// Asks the game mode to open the shop at the chosen cell.
    void SendPlacedOpenRequest();
    /// The placed-shop flow: for vending the sellable list becomes the cart items of the given
    /// cart indexes.
    void ApplyItemList(int count, const uint16_t* indexes);
    /// The opened shop's items with their prices and commissions, into the chat.
    void PrintSaleList();
    void PrintBuyList();

    const char* GetShopName() const;
    /// The purchase limit entered (commas removed), 0 when it is not a number.
    uint32_t GetLimit() const;
    /// The registered item under a window point (icon column only), or an empty record.
    CItemRecord GetItemAtPoint(int x, int y) const;
    /// The price row `row`'s edit confirmed before the focus moves to `newRow` (-1: none); false
    /// when the user refused or the text was no number.
    bool ConfirmPriceEdit(int newRow);
    /// The real price a row's value shows: a seller gets the commission less, a buying store pays
    /// it more.
    int64_t RealPrice(int64_t value) const;

    int m_kind;
    std::string m_title;
    UIEditCtrl* m_titleEdit = nullptr;
    int m_focusedRow = -1;
    UICheckBox* m_safetyCheck = nullptr;
    std::array<UIEditCtrlWheel*, kMaxVendingRows> m_priceEdits{};
    int m_rowCount = 0;
    std::array<UIEditCtrlWheel*, kMaxBuyingRows> m_countEdits{};
    UIEditCtrlWheel* m_limitEdit = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    int m_firstRow = 0;
    int m_columns = 1;
    int m_minRows = 4;
    int m_isScrollable = 0;
    std::list<CItemRecord> m_itemList;
    UIRectInfo* m_layout = nullptr;
    int m_baseHeight = 0;
    int m_fitRows = 4;
    int m_visibleRows = 4;
    UIBitmapButton* m_okButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    int m_lastTextLength = 0;
    std::string m_savedPriceText;
    uint8_t m_placeMode = 0;
    uint8_t m_choosingPlace = 0;
    int16_t m_placeX = -1;
    int16_t m_placeY = -1;

  private:
    int ListWindowId() const { return m_kind == 1 ? kBuyingListWindowId : kVendingListWindowId; }
    int OwnWindowId() const { return m_kind == 1 ? kBuyingWindowId : kVendingWindowId; }
    void OnOk();
    void OnCancel();
    /// Each item row's price and count, checked; false after the refusal's box.
    bool ReadRowValues(std::vector<std::pair<int32_t, int32_t>>* values) const;
    void StoreRowValues(const std::vector<std::pair<int32_t, int32_t>>& values);
    /// Message 23: the list copied again; a removed vending row moves the later prices up.
    void Refresh(int removedRow);
    void FitHeightToRows();
    void UpdateScrollBar();
    int ScrollRows(int rows);
    /// Message 38: the drag held by the game mode registered in a row.
    void TakeDragged();
    /// A row's price edit enabled, set to "0" and focused with its text selected.
    void FocusPriceRow(int row);
    void OpenShopInfo();
    void Restore(const uint8_t* data, size_t size);
    /// The text typed into a vending price edit checked each frame.
    void WatchPriceEdit(int row);
};
