#pragma once
/// The bank: the balance and the money on hand, an amount typed, stepped or set to "Max", checked
/// against the 32-bit limit on both sides before a deposit or withdrawal goes to the map server.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIEditCtrl;

class UIBank_NewWnd : public UIFrameWnd {
  public:
    static constexpr int64_t kMoneyLimit = 2147483647;
    enum : int {
        kDepositId = 439,
        kWithdrawId = 440,
        kUpId = 256,
        kDownId = 257,
        kPlus100kId = 369,
        kPlus1mId = 368,
        kPlus10mId = 367,
        kMaxId = 366,
    };

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Adds k to the edit's amount (an amount that is not all digits counts as none), kept
    /// within 0 and the limit.
    void StepAmount(int64_t k);
    /// The edit's amount for a deposit or a withdrawal; 0, with its chat line and status, when
    /// nothing may be sent. The edit is emptied either way.
    int64_t ReadAmount(bool deposit);
    void Deposit();
    void Withdraw();

    UIEditCtrl* m_amountEdit = nullptr;
    std::string m_statusText;

  private:
    void Refuse(int chatMsg, int statusMsg);
};
