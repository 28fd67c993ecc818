/*
 * Pairs the name of each mail window with a factory lambda that ignores its int argument and
 * returns a newly allocated window, so the windows can be made by name.
 */
#include "ui/windows/mail/MailWindowClasses.h"

#include "ui/manager/WindowIdTable.h"
#include "ui/windows/mail/UIZizozComposeWnd.h"
#include "ui/windows/mail/UIZizozContentsWnd.h"
#include "ui/windows/mail/UIZizozInboxWnd.h"

void RegisterMailWindowClasses() {
    RegisterWindowClass("UIZizozInboxWnd", [](int) -> UIWindow* { return new UIZizozInboxWnd; });
    RegisterWindowClass("UIZizozComposeWnd", [](int) -> UIWindow* { return new UIZizozComposeWnd; });
    RegisterWindowClass("UIZizozContentsWnd", [](int) -> UIWindow* { return new UIZizozContentsWnd; });
}
