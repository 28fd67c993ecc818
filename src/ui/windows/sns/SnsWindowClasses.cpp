/*
 * Registers one factory per window under its class name; each ignores its int argument and returns
 * a new window.
 */
#include "ui/windows/sns/SnsWindowClasses.h"

#include "ui/manager/WindowIdTable.h"
#include "ui/windows/sns/UIConnectTwitterWnd.h"
#include "ui/windows/sns/UIControlRectWnd.h"

void RegisterSnsWindowClasses() {
    RegisterWindowClass("UIConnectTwitterWnd", [](int) -> UIWindow* { return new UIConnectTwitterWnd; });
    RegisterWindowClass("UIControlRectWnd", [](int) -> UIWindow* { return new UIControlRectWnd; });
}
