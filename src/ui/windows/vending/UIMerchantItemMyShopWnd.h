#pragma once
/// The player's own open shop: the goods still for sale in his vending shop (kind 0, window 45)
/// or the items his buying store still wants (kind 1, 176), with their prices, the store's
/// limit, a placed shop's remaining time, the sale sound's check box and the close button.
#include "ui/windows/item/UIItemListWnd.h"

class UIBasicButton;
class UICheckBox;
class UIStaticText;

class UIMerchantItemMyShopWnd : public UIItemListWnd {
  public:
    explicit UIMerchantItemMyShopWnd(int kind);

    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    /// A placed shop that runs without its owner: a withdraw button instead of the sale sound.
    void AddOwnerButton();
    void SetRemainingTime(int ms);
    /// Milliseconds the placed shop has left at the current time; 0 or less when it is over.
    int64_t RemainingMs() const;

    int m_limit = 0;
    UIStaticText* m_titleText = nullptr;
    UIStaticText* m_limitText = nullptr;
    int m_kind;
    UICheckBox* m_soundCheck = nullptr;
    uint8_t m_isPlaced = 0;
    int m_shopId = 0;
    uint32_t m_timeStart = 0;
    int m_timeLeft = 0;

  private:
    int WindowId() const { return m_kind == 1 ? 176 : 45; }
    void Close();
    void ShowLimit(int limit);
    UIRectInfo::Kind LayoutKind() const override;
    void Rebuild() override;
    void ResizeByGrip(int width, int height) override;
    UIBasicButton* m_withdrawButton = nullptr;
};
