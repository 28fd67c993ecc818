// Stand-in operations of the window manager's other half (see placeholders/WindowMgr.h).
#include "placeholders/WindowMgr.h"

#include <algorithm>

namespace {
stand_in::UIWindowMgrObserver* Observer() { return g_windowMgr.m_observer; }
} // namespace

bool UIWindowMgr::OnKeyDown(int key, intptr_t /*keyData*/, int firstPress) {
    // A hot key keeps the key from the text.
    m_textInputEnabled = Observer() && Observer()->IsHotKey(key) ? 0 : 1;
    return Observer() && Observer()->OnKeyDown(key, firstPress);
}

void UIWindowMgr::ResetChatInput() {
    if (Observer())
        Observer()->OnChatReset();
}

void UIWindowMgr::DrawBitmapAt(int x, int y, const char* name) {
    if (Observer())
        Observer()->OnDrawBitmap(x, y, name);
}
