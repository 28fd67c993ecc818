/*
 * Supplies the window id table with one creator per recruitment window class, so that a window can
 * be made from its class name.
 */
#include "ui/windows/partybooking/PartyBookingWindowClasses.h"

#include "ui/manager/WindowIdTable.h"
#include "ui/windows/partybooking/UIJobListWnd.h"
#include "ui/windows/partybooking/UIPartyBookingHelpWnd.h"
#include "ui/windows/partybooking/UISeekPartyListWnd.h"
#include "ui/windows/partybooking/UISeekPartyMBWnd.h"
#include "ui/windows/partybooking/UISeekPartyWnd.h"

namespace {
// T needs a default constructor; the integer argument is ignored. Each call returns a fresh
// window.
template <class T> UIWindow* Make(int) { return new T; }
} // namespace

void RegisterPartyBookingWindowClasses() {
    RegisterWindowClass("UISeekPartyListWnd", Make<UISeekPartyListWnd>);
    RegisterWindowClass("UISeekPartyMBWnd", Make<UISeekPartyMBWnd>);
    RegisterWindowClass("UISeekPartyWnd", Make<UISeekPartyWnd>);
    RegisterWindowClass("UIJobListWnd", Make<UIJobListWnd>);
    RegisterWindowClass("UIPartyBookingHelpWnd", Make<UIPartyBookingHelpWnd>);
}
