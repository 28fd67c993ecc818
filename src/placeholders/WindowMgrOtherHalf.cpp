// Stand-in operations of the window manager's other half (see placeholders/WindowMgr.h).
#include "placeholders/WindowMgr.h"

#include <algorithm>

namespace {
stand_in::UIWindowMgrObserver* Observer() { return g_windowMgr.m_observer; }
} // namespace

void UIWindowMgr::DrawBitmapAt(int x, int y, const char* name) {
    if (Observer())
        Observer()->OnDrawBitmap(x, y, name);
}
