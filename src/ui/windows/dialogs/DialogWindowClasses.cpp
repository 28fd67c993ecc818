#include "ui/windows/dialogs/DialogWindowClasses.h"

#include "ui/manager/WindowIdTable.h"
#include "ui/windows/dialogs/UIChatRoomWnd.h"
#include "ui/windows/dialogs/UIShowWarpWnd.h"
#include "ui/windows/dialogs/UITransMenuWnd.h"

namespace {
template <class T> UIWindow* Make(int) { return new T; }
} // namespace

void RegisterDialogWindowClasses() {
    RegisterWindowClass("UIChatRoomWnd", Make<UIChatRoomWnd>);
    RegisterWindowClass("UIShowWarpWnd", Make<UIShowWarpWnd>);
    RegisterWindowClass("UITransMenuWnd", Make<UITransMenuWnd>);
}
