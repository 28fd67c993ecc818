/*
 * Registers five window classes under their names, each with a factory that makes a new window of
 * that class.
 */
#include "ui/windows/hotkey/HotKeyWindowClasses.h"

#include "ui/manager/WindowIdTable.h"
#include "ui/windows/hotkey/UIHotKeyWnd.h"
#include "ui/windows/menu/UIEscOptionWnd.h"
#include "ui/windows/shortcut/UIQuikSlotWnd.h"
#include "ui/windows/shortcut/UIShortCutWnd.h"

namespace {
// The int argument is ignored; each call returns a newly allocated, default-constructed window.
template <class T> UIWindow* Make(int) { return new T; }
} // namespace

void RegisterHotKeyWindowClasses() {
    RegisterWindowClass("UIShortCutWnd", Make<UIShortCutWnd>);
    RegisterWindowClass("UIQuikSlotWnd", Make<UIQuikSlotWnd>);
    RegisterWindowClass("UIHotKeyWnd", Make<UIHotKeyWnd>);
    RegisterWindowClass("UIEscOptionWnd", Make<UIEscOptionWnd>);
    RegisterWindowClass("UIRebirthWnd", Make<UIRebirthWnd>);
}
