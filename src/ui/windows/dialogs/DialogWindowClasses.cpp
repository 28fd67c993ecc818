/*
 * Maps window class names to factory functions, so that a window can be created from its name
 * without the caller knowing its type.
 */
#include "ui/windows/dialogs/DialogWindowClasses.h"

#include "ui/manager/WindowIdTable.h"
#include "ui/windows/dialogs/CompanionInfoWnds.h"
#include "ui/windows/dialogs/UIBank_NewWnd.h"
#include "ui/windows/dialogs/UIBargainSaleToolWnd.h"
#include "ui/windows/dialogs/UIChatRoomWnd.h"
#include "ui/windows/dialogs/UIEmotionListWnd.h"
#include "ui/windows/dialogs/UIGuild_Storage_Log.h"
#include "ui/windows/dialogs/UIMonsterInfoWnd.h"
#include "ui/windows/dialogs/UIShowWarpWnd.h"
#include "ui/windows/dialogs/UITalkboxTrapInputWnd.h"
#include "ui/windows/dialogs/UITransMenuWnd.h"

namespace {
// Each class gets its own instance of this factory. The int argument is ignored, the window is
// default-constructed, and nothing here keeps or frees the returned pointer.
template <class T> UIWindow* Make(int) { return new T; }
} // namespace

// The names are plain strings, so the compiler cannot catch one that does not match the class in
// its template argument. Keep both halves of a line in step.
void RegisterDialogWindowClasses() {
    RegisterWindowClass("UIBank_NewWnd", Make<UIBank_NewWnd>);
    RegisterWindowClass("UIBargainSaleToolWnd", Make<UIBargainSaleToolWnd>);
    RegisterWindowClass("UIChatRoomWnd", Make<UIChatRoomWnd>);
    RegisterWindowClass("UIEmotionListWnd", Make<UIEmotionListWnd>);
    RegisterWindowClass("UIGuild_Storage_Log", Make<UIGuild_Storage_Log>);
    RegisterWindowClass("UIMonsterInfoWnd", Make<UIMonsterInfoWnd>);
    RegisterWindowClass("UIPetInfoWnd", Make<UIPetInfoWnd>);
    RegisterWindowClass("UIHomunInfoWnd", Make<UIHomunInfoWnd>);
    RegisterWindowClass("UIMerInfoWnd", Make<UIMerInfoWnd>);
    RegisterWindowClass("UIShowWarpWnd", Make<UIShowWarpWnd>);
    RegisterWindowClass("UITalkboxTrapInputWnd", Make<UITalkboxTrapInputWnd>);
    RegisterWindowClass("UITransMenuWnd", Make<UITransMenuWnd>);
}
