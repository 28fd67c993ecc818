#pragma once
/// The cart selection window (95): the cart designs the character may use as animated buttons in
/// rows of five; and the pet taming slot machine (91), whose reels run until a click asks the
/// server for the result and stop on its picture, closing two seconds after they stand.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UISelectCartWnd : public UIFrameWnd {
  public:
    static constexpr int kDesigns = 12;
    static constexpr int kFirstCartId = 9000;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnProcess() override {}
    /// 34 (design bytes, count, server value) replaces the buttons; 6 a cart button or the close.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    static const char* GetCartName(int design);
    static void GetCartButtonPos(int slot, int design, int* x, int* y);
    /// The designs the character's base level allows: 1 to 9 by nine level thresholds.
    static int CartCountForLevel(int level);
    void AddCartsForLevel();
    void AddCartButton(int slot, int design);
    void SetCarts(const uint8_t* designs, int count, intptr_t serverValue);
    void SelectCart(int id);

    int m_count = 0;
    intptr_t m_value = 0;
};

class UIPetTamingDeceiveWnd : public UIFrameWnd {
  public:
    static constexpr uint32_t kCloseAfterMs = 1999;

    void OnCreate(int, int) override {}
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnProcess() override;
    /// 80 (flag, value): with the flag the server's result, else the request value.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int m_divisor = 1;
    int m_action = 0;
    int m_tick = 0;
    intptr_t m_request = 0;
    int m_target = -1;
    int m_limit = 10000;
    uint32_t m_stopTime = 0xFFFFFFFFu;
    int m_clicked = 0;
};
