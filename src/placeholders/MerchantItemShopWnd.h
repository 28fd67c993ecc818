#pragma once
/// Stand-in for the browsed shop window (windows 43 and 177) until it is built: it keeps whose
/// shop it shows, which a seller leaving sight asks, and draws as the other unbuilt windows do.
#include "ui/manager/WindowIdTable.h"

namespace stand_in {
class UIMerchantItemShopWnd : public UIPlaceholderFrameWnd {
  public:
    explicit UIMerchantItemShopWnd(int kind)
        : UIPlaceholderFrameWnd(kind == 1 ? 177 : 43, "UIMerchantItemShopWnd") {}
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 28) {
            m_ownerId = static_cast<uint32_t>(a);
            return 0;
        }
        return UIPlaceholderFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    /// The account id of the player whose shop this is.
    uint32_t m_ownerId = 0;
};
} // namespace stand_in
using stand_in::UIMerchantItemShopWnd;
