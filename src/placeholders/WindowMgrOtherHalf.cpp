// Stand-in operations of the window manager's other half (see placeholders/WindowMgr.h).
#include "placeholders/WindowMgr.h"

#include <algorithm>

namespace {
stand_in::UIWindowMgrObserver* Observer() { return g_windowMgr.m_observer; }
} // namespace

UIWindow* UIWindowMgr::MakeWindow(int id) {
    if (id < 0 || id > WID_MAX)
        return nullptr;
    if (UIWindow* w = GetWindow(id))
        return w;
    std::unique_ptr<UIWindow> made;
    if (Observer())
        made = Observer()->MakeWindow(id);
    if (!made)
        made = std::make_unique<UIWindow>();
    UIWindow* w = made.release();
    w->m_id = id;
    AddWindow(w);
    m_idMap[id] = w;
    if (UIWindow** slot = MemberSlot(id))
        *slot = w;
    m_lastActivated = w->GetTopLevel();
    return w;
}

int UIWindowMgr::ProcessInput() {
    ProcessDeadWindows();
    return 0;
}

void UIWindowMgr::ProcessWindows() {
    // A window's pass may add or post others: the pass walks a copy.
    const std::list<UIWindow*> windows = m_topLevel;
    for (UIWindow* w : windows)
        if (std::find(m_topLevel.begin(), m_topLevel.end(), w) != m_topLevel.end())
            w->OnProcess();
}

bool UIWindowMgr::OnKeyDown(int key, intptr_t /*keyData*/, int firstPress) {
    // A hot key keeps the key from the text.
    m_textInputEnabled = Observer() && Observer()->IsHotKey(key) ? 0 : 1;
    return Observer() && Observer()->OnKeyDown(key, firstPress);
}

void UIWindowMgr::ResetChatInput() {
    if (Observer())
        Observer()->OnChatReset();
}

intptr_t UIWindowMgr::SendMsg(int msg, intptr_t a, intptr_t b, intptr_t /*c*/, intptr_t /*d*/) {
    return Observer() ? Observer()->OnSendMsg(msg, a, b) : 0;
}

void UIWindowMgr::AddMessageBox(const std::string& text, int kind, int flag, int, int,
                                const std::string& text2, int w, int h, int) {
    if (Observer())
        Observer()->OnMessageBox(text + "|" + text2 + "|" + std::to_string(kind) + "," +
                                 std::to_string(flag) + "|" + std::to_string(w) + "x" + std::to_string(h));
}

void UIWindowMgr::LoadUIRectInfo() {
    if (Observer())
        Observer()->OnCall("LoadUIRectInfo");
}

void UIWindowMgr::SaveUIRectInfo() {
    if (Observer())
        Observer()->OnCall("SaveUIRectInfo");
}

void UIWindowMgr::FreeBackground() {
    if (Observer())
        Observer()->OnCall("FreeBackground");
}

void UIWindowMgr::DrawBitmapAt(int x, int y, const char* name) {
    if (Observer())
        Observer()->OnDrawBitmap(x, y, name);
}
