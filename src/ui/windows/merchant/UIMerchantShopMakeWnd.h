#pragma once
/// The window in which the player sets up a shop of his own before it opens: a vending shop that
/// sells from the cart (kind 0, id 41) or a buying store (kind 1, id 174). It holds the shop name,
/// one price edit per row (and a count edit per row and a purchase limit for the buying store),
/// and, in the placed-shop flow, the map cell the user picks for the shop.
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class UIEditCtrl;
class UIEditCtrlWheel;
class UIBitmapButton;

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

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// 1: the windows hide while the user picks the cell; 0: they show again and the cell is
    /// forgotten. Nothing happens without the sellable list window.
    void SetSuspended(int flag);
    bool HasPlace() const { return m_placeX != -1 || m_placeY != -1; }
    void SetPlace(int x, int y);
    void GetPlace(int* x, int* y) const;
    /// Asks the game mode to open the shop at the chosen cell.
    void SendPlacedOpenRequest();
    /// Prints the buying store's wanted list to the chat once the store opened; answers nothing
    /// until the shops' windows are built.
    void PrintBuyList() {}

    const char* GetShopName() const;
    /// The purchase limit entered (commas removed), 0 when it is not a number.
    uint32_t GetLimit() const;

    int m_kind;
    std::string m_title;
    UIEditCtrl* m_titleEdit = nullptr;
    std::array<UIEditCtrlWheel*, kMaxVendingRows> m_priceEdits{};
    std::array<UIEditCtrlWheel*, kMaxBuyingRows> m_countEdits{};
    UIEditCtrlWheel* m_limitEdit = nullptr;
    int m_rowCount = 0;
    int m_baseHeight = 0;
    UIBitmapButton* m_okButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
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
};
