/*
 * Registers one factory per window class; each call creates a new window for the caller and
 * ignores the integer argument.
 */
#include "ui/windows/party/PartyWindowClasses.h"

#include "ui/manager/WindowIdTable.h"
#include "ui/windows/party/UIFriendOptionWnd.h"
#include "ui/windows/party/UIMessengerGroupWnd.h"

void RegisterPartyWindowClasses() {
    RegisterWindowClass("UIMessengerGroupWnd", [](int) -> UIWindow* { return new UIMessengerGroupWnd; });
    RegisterWindowClass("UIFriendOptionWnd", [](int) -> UIWindow* { return new UIFriendOptionWnd; });
}
