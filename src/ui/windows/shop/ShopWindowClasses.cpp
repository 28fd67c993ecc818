/*
 * Connects class names to functions that construct the shop windows, so that code holding just a
 * name can have the window made. The entries are added when RegisterShopWindowClasses runs, and
 * the names must match those used by the window id table.
 */
#include "ui/windows/shop/ShopWindowClasses.h"

#include "ui/manager/WindowIdTable.h"
#include "ui/windows/shop/UIItemPurchaseWnd.h"
#include "ui/windows/shop/UIItemSellWnd.h"
#include "ui/windows/shop/UIItemShopWnd.h"
#include "ui/windows/shop/UIParaItemShopWnd.h"
#include "ui/windows/shop/UIParaResultWnd.h"
#include "ui/windows/vending/UIMerchantItemLogWnd.h"
#include "ui/windows/vending/UIMerchantItemMyShopWnd.h"
#include "ui/windows/vending/UIMerchantItemShopWnd.h"
#include "ui/windows/vending/UIMerchantMirrorItemWnd.h"

namespace {
// Both templates have the same signature, so one table can hold them. This one ignores the number
// it is given.
template <class T> UIWindow* Make(int) { return new T; }
// For classes that serve several kinds of window: the number goes on to the constructor.
template <class T> UIWindow* MakeKind(int kind) { return new T(kind); }
} // namespace

void RegisterShopWindowClasses() {
    RegisterWindowClass("UIItemShopWnd", Make<UIItemShopWnd>);
    RegisterWindowClass("UIItemShopWnd2", Make<UIItemShopWnd2>);
    RegisterWindowClass("UIItemPurchaseWnd", Make<UIItemPurchaseWnd>);
    RegisterWindowClass("UIItemSellWnd", Make<UIItemSellWnd>);
    RegisterWindowClass("UIItemSellWnd2", Make<UIItemSellWnd2>);
    RegisterWindowClass("UIParaItemShopWnd", Make<UIParaItemShopWnd>);
    RegisterWindowClass("UIParaItemPurchaseWnd", Make<UIParaItemPurchaseWnd>);
    RegisterWindowClass("UIParaResultWnd", Make<UIParaResultWnd>);
    RegisterWindowClass("UIMerchantMirrorItemWnd", MakeKind<UIMerchantMirrorItemWnd>);
    RegisterWindowClass("UIMerchantItemMyShopWnd", MakeKind<UIMerchantItemMyShopWnd>);
    RegisterWindowClass("UIMerchantItemLogWnd", MakeKind<UIMerchantItemLogWnd>);
    RegisterWindowClass("UIMerchantItemShopWnd", MakeKind<UIMerchantItemShopWnd>);
    RegisterWindowClass("UIMerchantItemPurchaseWnd", MakeKind<UIMerchantItemPurchaseWnd>);
    RegisterWindowClass("UIMerchantItemPurchaseMSGWnd", Make<UIMerchantItemPurchaseMSGWnd>);
}
