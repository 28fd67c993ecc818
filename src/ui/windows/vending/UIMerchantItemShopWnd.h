#pragma once
/// Another player's shop as the player browses it: the goods of a vending shop with their prices
/// (kind 0, window 43) or the items a buying store wants with its prices, counts and limit (kind
/// 1, 177); the list of goods chosen to buy there or of items to sell to it (windows 44 and 178,
/// `UIMerchantItemPurchaseWnd`); and the purchase confirmation (230).
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/item/UIItemListWnd.h"

class UIBitmapButton;
class UIStaticText;

class UIMerchantItemShopWnd : public UIItemListWnd {
  public:
    explicit UIMerchantItemShopWnd(int kind);

    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    void SetRemainingTime(int ms);
    /// Milliseconds the placed shop has left at the current time; 0 or less when it is over.
    int64_t RemainingMs() const;

    int m_extraHeight = 0;
    int m_selected = -1;
    /// The account id of the player whose shop this is.
    uint32_t m_ownerId = 0;
    UIStaticText* m_limitText = nullptr;
    int m_limit = 0;
    int m_kind;
    uint32_t m_timeStart = 0;
    int m_timeLeft = 0;

  private:
    UIRectInfo::Kind LayoutKind() const override;
    void Rebuild() override;
    void ResizeByGrip(int width, int height) override;
    void ShowLimit(int limit);
};

class UIMerchantItemPurchaseWnd : public UIItemListWnd {
  public:
    /// The chosen list starts empty with each new window.
    explicit UIMerchantItemPurchaseWnd(int kind);

    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    int m_extraHeight = 0;
    UIStaticText* m_totalText = nullptr;
    int m_ownerId = 0;
    int m_selected = -1;
    int m_storeId = 0;
    int m_kind;

  private:
    /// Message 38: the dragged goods join the chosen list after the count and money checks.
    void Choose();
    void BuyOrSell();
    void CloseBrowsing();
    UIRectInfo::Kind LayoutKind() const override;
    void Rebuild() override;
    void ResizeByGrip(int width, int height) override;
};

class UIMerchantItemPurchaseMSGWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    /// Keeps whose shop it is and shows the chosen goods' total.
    void SetPurchase(int ownerId, int storeId);

    UIStaticText* m_titleText = nullptr;
    UIStaticText* m_totalLabel = nullptr;
    UIStaticText* m_questionText = nullptr;
    UIStaticText* m_totalText = nullptr;
    UIBitmapButton* m_buyButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    int m_ownerId = 0;
    int m_storeId = 0;
};
