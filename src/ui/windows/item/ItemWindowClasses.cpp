/*
 * Pairs the class names of the item windows with functions that create them, and hands each pair
 * to RegisterWindowClass. Registering constructs no window; that happens when a factory is called.
 * Each factory takes an int and returns a new window as a UIWindow pointer. Most ignore the int,
 * while two pass it to the constructor.
 */
#include "ui/windows/item/ItemWindowClasses.h"

#include "ui/manager/WindowIdTable.h"
#include "ui/windows/item/UIBookWnd.h"
#include "ui/windows/item/UICartTamingWnds.h"
#include "ui/windows/item/UIItemCollectionWnd.h"
#include "ui/windows/item/UIItemDropCntWnd.h"
#include "ui/windows/item/UIItemIdentifyWnd.h"
#include "ui/windows/item/UIItemNoticeWnds.h"
#include "ui/windows/item/UIItemWnd.h"
#include "ui/windows/item/UIPictureWnds.h"
#include "ui/windows/item/UISkillListWnd.h"
#include "ui/windows/item/UInCashWnd.h"
#include "ui/windows/storage/ItemStoreWnds.h"
#include "ui/windows/vending/UIMerchantItemWnd.h"

namespace {
// Fits window classes that derive from UIWindow and can be built without arguments; the int is
// there only to share one signature with the factories that need it. The object comes from a plain
// new, so whoever calls the factory receives the raw pointer.
template <class T> UIWindow* Make(int) { return new T; }
} // namespace

void RegisterItemWindowClasses() {
    RegisterWindowClass("UIItemCollectionWnd", Make<UIItemCollectionWnd>);
    RegisterWindowClass("UICombinedCardItemCollectionWnd", Make<UICombinedCardItemCollectionWnd>);
    RegisterWindowClass("UIItemCollection_ComparisonWnd", Make<UIItemCollection_ComparisonWnd>);
    RegisterWindowClass("UICombinedCardItemCollection_ComparisonWnd",
                        Make<UICombinedCardItemCollection_ComparisonWnd>);
    RegisterWindowClass("UIItemParamChangeDisplayWnd", Make<UIItemParamChangeDisplayWnd>);
    RegisterWindowClass("UINotifyItemObtainWnd", Make<UINotifyItemObtainWnd>);
    RegisterWindowClass("UIBookWnd", Make<UIBookWnd>);
    RegisterWindowClass("UIItemIdentifyWnd", Make<UIItemIdentifyWnd>);
    RegisterWindowClass("UIItemCompositionWnd", Make<UIItemCompositionWnd>);
    RegisterWindowClass("UIPetEggListWnd", Make<UIPetEggListWnd>);
    RegisterWindowClass("UIMakingArrowListWnd", Make<UIMakingArrowListWnd>);
    RegisterWindowClass("UISpellListWnd", Make<UISpellListWnd>);
    RegisterWindowClass("UISelectCartWnd", Make<UISelectCartWnd>);
    RegisterWindowClass("UIPetTamingDeceiveWnd", Make<UIPetTamingDeceiveWnd>);
    RegisterWindowClass("UICardItemIllustWnd", Make<UICardItemIllustWnd>);
    RegisterWindowClass("UIMonsterDisplayWnd", Make<UIMonsterDisplayWnd>);
    RegisterWindowClass("UInCashWnd", Make<UInCashWnd>);
    RegisterWindowClass("UIItemWnd", Make<UIItemWnd>);
    RegisterWindowClass("UIItemDropCntWnd", Make<UIItemDropCntWnd>);
    RegisterWindowClass("UIItemStoreWnd", Make<UIItemStoreWnd>);
    // Make would drop the argument, so a lambda forwards it: the category is fixed at
    // construction.
    RegisterWindowClass("UIItemStoreSubWnd",
                        [](int category) -> UIWindow* { return new UIItemStoreSubWnd(category); });
    RegisterWindowClass("UIItemStoreFindWnd", Make<UIItemStoreFindWnd>);
    RegisterWindowClass("UIMerchantItemWnd", Make<UIMerchantItemWnd>);
    // Forwards its argument for the same reason, here as the owner kind, so one class name can
    // yield lists for different owners.
    RegisterWindowClass("UISkillListWnd",
                        [](int ownerKind) -> UIWindow* { return new UISkillListWnd(ownerKind); });
}
