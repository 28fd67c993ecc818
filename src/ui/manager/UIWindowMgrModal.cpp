// Message boxes and the modal loop of the window manager.
#include "app/MainWnd.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "platform/time/Time.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIMessageBox.h"
#include "ui/windows/system/SmallPromptWnds.h"

int UIWindowMgr::ShowMessageBox(const char* text, int buttonSet, int defaultIsOk, int forward,
                                uint32_t countdownMs, const char* title, int width, int height,
                                uint8_t keep) {
    if (m_modal) {
        // A second question never stacks on the first; it may only pass its text on.
        if (m_modal->SendMsg(nullptr, kMsgAskKeep, 0, 0, 0, 0) != 1 && forward)
            m_modal->SendMsg(nullptr, kMsgReplaceShownText, reinterpret_cast<intptr_t>(text), 0, 0, 0);
        return MB_RESULT_CANCEL;
    }
    auto* box = new UIMessageBox();
    m_lastMessageBox = box;
    box->Setup(text, buttonSet, defaultIsOk, countdownMs, title, width, height, 1, nullptr);
    if (keep == 1)
        box->SendMsg(nullptr, kMsgSetKeep, 1, 0, 0, 0);
    return RunModalBox(box, true);
}

int UIWindowMgr::RunModalBox(UIWindow* box, bool takeFocus) {
    AddWindow(box);
    m_capture = nullptr;
    if (takeFocus && m_focus) {
        m_focus->OnKillFocus();
        m_focus = nullptr;
    }
    m_modal = box;
    const int result = RunModal(box);
    m_modal = nullptr;
    RestoreEditFocus();
    return result;
}

int UIWindowMgr::ShowMessageBoxAutoreturn(const char* text, uint32_t countdownMs) {
    if (m_modal)
        return MB_RESULT_CANCEL;
    auto* box = new UIMessageBoxAutoreturn();
    box->Setup(text, countdownMs);
    return RunModalBox(box, true);
}

int UIWindowMgr::RunModal(UIWindow* window) {
    const int serial = window ? window->m_serial : 0;
    m_modalResult = 0;
    if (g_quitApp)
        return MB_RESULT_OK;
    while (m_modalResult == 0) {
        if (CMode* mode = g_modeMgr.m_mode) {
            mode->OnUpdate();
        } else {
            // No mode to drive the frame (start-up, shutdown): the loop pumps and passes itself,
            // or it would wait for an answer nothing can give.
            PumpMessages();
            ProcessInput();
            ProcessWindows();
            plat::SleepMs(1);
        }
        if (g_quitApp)
            return MB_RESULT_OK;
    }
    // A pass may have removed every window, the box with them: only a live box is posted.
    if (window && FindWindowBySerial(serial) == window)
        PostDestroyWindow(window);
    return m_modalResult;
}

void UIWindowMgr::RestoreEditFocus() {
    for (UIWindow* top : m_topLevel) {
        if (!top->m_show)
            continue;
        for (UIWindow* child : top->Children())
            if (child->CanTakeFocus() && child->m_x > 0 && child->m_y > 0) {
                SetFocus(child);
                return;
            }
    }
}

int UIWindowMgr::ShowEmailAddressBox() {
    if (m_modal)
        return MB_RESULT_CANCEL;
    auto* box = new UIEmailAddressWnd();
    box->Create(280, 48);
    box->Move((m_screenWidth - 640) / 2 + 185, (m_screenHeight - 480) / 2 + 180);
    // The e-mail box leaves the focus where it was.
    return RunModalBox(box, false);
}
