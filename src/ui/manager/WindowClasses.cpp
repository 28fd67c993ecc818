// The window classes that are built, bound to their names in the window id table.
#include "placeholders/TipboxWnd.h"
#include "ui/controls/UIRoundBoxTooltipWnd.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/ime/UIImeWnds.h"
#include "ui/windows/login/UILoginWnd.h"
#include "ui/windows/login/UIMakeCharWnd.h"
#include "ui/windows/login/UINoticeWnd.h"
#include "ui/windows/login/UISelectServerWnd.h"
#include "ui/windows/replay/UIReplayControlWnd.h"
#include "ui/windows/replay/UIReplayRECControlWnd.h"
#include "ui/windows/replay/UISelectReplayDataWnd.h"

namespace {
template <class T> UIWindow* Make(int) { return new T; }
} // namespace

void RegisterWindowClasses() {
    RegisterWindowClass("UICandidateWnd", Make<UICandidateWnd>);
    RegisterWindowClass("UICompositionWnd", Make<UICompositionWnd>);
    RegisterWindowClass("UIKeyStrokeWnd", Make<UIKeyStrokeWnd>);
    RegisterWindowClass("UILoginWnd", Make<UILoginWnd>);
    RegisterWindowClass("UIMakeCharWnd", Make<UIMakeCharWnd>);
    RegisterWindowClass("UINoticeWnd", Make<UINoticeWnd>);
    RegisterWindowClass("UIReplayControlWnd", Make<UIReplayControlWnd>);
    // The manager passes 1 while the replay manager records, and the window opens recording.
    RegisterWindowClass("UIReplayRECControlWnd", [](int arg) -> UIWindow* { return new UIReplayRECControlWnd(arg); });
    RegisterWindowClass("UISelectReplayDataWnd", Make<UISelectReplayDataWnd>);
    RegisterWindowClass("UISelectServerWnd", Make<UISelectServerWnd>);
    RegisterWindowClass("UITipboxWnd", Make<UITipboxWnd>);
    RegisterWindowClass("UIRoundBoxTooltipWnd", Make<UIRoundBoxTooltipWnd>);
}
