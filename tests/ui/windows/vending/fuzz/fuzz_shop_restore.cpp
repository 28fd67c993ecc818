// Arbitrary bytes as the state records the shop windows restore from (message 123): the sale and
// conversion lists with their key, the purchase list, the own shop with its limit, the sellable
// list and the set-up window each walk their records; no read may leave the input.
#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"
#include "ui/windows/shop/UIItemPurchaseWnd.h"
#include "ui/windows/shop/UIItemSellWnd.h"
#include "ui/windows/vending/UIMerchantItemMyShopWnd.h"
#include "ui/windows/vending/UIMerchantMirrorItemWnd.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that a read past the end is one past the allocation.
    std::vector<uint8_t> copy(data, data + size);
    UIItemSellWnd sale;
    UIItemSellWnd2 conversion;
    UIItemPurchaseWnd purchase;
    UIMerchantItemMyShopWnd own(0), store(1);
    UIMerchantMirrorItemWnd mirror(0);
    UIMerchantShopMakeWnd setup(1);
    for (UIWindow* w :
         {static_cast<UIWindow*>(&sale), static_cast<UIWindow*>(&conversion),
          static_cast<UIWindow*>(&purchase), static_cast<UIWindow*>(&own), static_cast<UIWindow*>(&store),
          static_cast<UIWindow*>(&mirror), static_cast<UIWindow*>(&setup)})
        w->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(copy.data()), static_cast<intptr_t>(copy.size()),
                   0, 0);
    return 0;
}
