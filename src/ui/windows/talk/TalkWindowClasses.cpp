/*
 * Ties each window class name to a function that creates that window, so a window can be made from
 * its name alone. One template supplies all these functions, and a single call to
 * RegisterTalkWindowClasses hands them over in pairs of name and function.
 */
#include "ui/windows/talk/TalkWindowClasses.h"

#include "ui/manager/WindowIdTable.h"
#include "ui/windows/menu/UIComboBoxWnd.h"
#include "ui/windows/menu/UIToolTipWnd.h"
#include "ui/windows/talk/AcceptDialogs.h"
#include "ui/windows/talk/NpcDialogWnds.h"
#include "ui/windows/talk/UIExchangeWnd.h"
#include "ui/windows/talk/UIPartyWnds.h"
#include "ui/windows/talk/UIWhisperWnd.h"

namespace {
// The int argument is ignored. Each T needs a default constructor and must derive from UIWindow.
// The result is a bare new object, so whoever calls the function has to take ownership of it.
template <class T> UIWindow* Make(int) { return new T; }
} // namespace

// The names are plain strings, so the compiler cannot notice one that differs from its class; keep
// both halves of a line in step when renaming or adding a window.
void RegisterTalkWindowClasses() {
    RegisterWindowClass("UISayDialogWnd", Make<UISayDialogWnd>);
    RegisterWindowClass("UIChooseWnd", Make<UIChooseWnd>);
    RegisterWindowClass("UIChooseWarpWnd", Make<UIChooseWarpWnd>);
    RegisterWindowClass("UINpcEditDialogWnd", Make<UINpcEditDialogWnd>);
    RegisterWindowClass("UINpcTextEditDialogWnd", Make<UINpcTextEditDialogWnd>);
    RegisterWindowClass("UIChooseSellBuyWnd", Make<UIChooseSellBuyWnd>);
    RegisterWindowClass("UIExchangeAcceptWnd", Make<UIExchangeAcceptWnd>);
    RegisterWindowClass("UIJoinPartyAcceptWnd", Make<UIJoinPartyAcceptWnd>);
    RegisterWindowClass("UIJoinGuildAcceptWnd", Make<UIJoinGuildAcceptWnd>);
    RegisterWindowClass("UIAllyGuildAcceptWnd", Make<UIAllyGuildAcceptWnd>);
    RegisterWindowClass("UICoupleAcceptWnd", Make<UICoupleAcceptWnd>);
    RegisterWindowClass("UIBabyAcceptWnd", Make<UIBabyAcceptWnd>);
    RegisterWindowClass("UIJoinFriendAcceptWnd", Make<UIJoinFriendAcceptWnd>);
    RegisterWindowClass("UIBabyAcceptWnd2", Make<UIBabyAcceptWnd2>);
    RegisterWindowClass("UIStarPlaceAcceptWnd", Make<UIStarPlaceAcceptWnd>);
    RegisterWindowClass("UIYourItemWnd", Make<UIYourItemWnd>);
    RegisterWindowClass("UIMixAcceptWnd", Make<UIMixAcceptWnd>);
    RegisterWindowClass("UIExchangeWnd", Make<UIExchangeWnd>);
    RegisterWindowClass("UIPartySettingWnd", Make<UIPartySettingWnd>);
    RegisterWindowClass("UIPartyInvitationToWnd", Make<UIPartyInvitationToWnd>);
    RegisterWindowClass("UIWhisperWnd", Make<UIWhisperWnd>);
    RegisterWindowClass("UIComboBoxIDWnd", Make<UIComboBoxIDWnd>);
    RegisterWindowClass("UIToolTipWnd", Make<UIToolTipWnd>);
}
