/*
 * Shows chat lines in a history box and turns an entered line into a game command. The window
 * manager's chat mode flag, not a member of this window, decides whether the input stands inside
 * the window or off it. Enter in the input arrives at SendMsg, and the text then goes through the
 * chat-line parser to the game mode.
 */
#include "placeholders/NewChatWnd.h"

#include "3dlib/Renderer.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "state/GameState.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/manager/UIWindowMgr.h"

#include <array>
#include <string>

namespace stand_in {
namespace {
enum { kMsgEnter = 0, kMsgOpened = 16, kMsgChatLine = 37 };
constexpr int kRunChatCommand = 42;
constexpr int kInputHeight = 16, kInputMax = 70;
} // namespace

void UINewChatWnd::OnCreate(int cx, int cy) {
    m_history = new UIChatHisBox();
    // With cy = 200 the history covers y 4 to 176 and the input 180 to 196, which leaves 4 pixels
    // between them and below.
    m_history->Create(4, 4, cx - 8, cy - kInputHeight - 12, 1);
    AddChild(m_history);
    m_input = new UIChatEditCtrl();
    m_input->Create(cx - 8, kInputHeight);
    m_input->SetMaxLength(kInputMax);
    // Enter comes back to the window, which sends the line.
    m_input->SetKeepTextOnEnter(true);
    AddChild(m_input);
    PlaceInput();
    // The chat stands at the bottom left of the screen.
    if (g_renderer)
        Move(0, g_renderer->GetHeight() - cy);
}

void UINewChatWnd::OnDraw() { DrawSysBox(0, 0, 0, 0); }

void UINewChatWnd::LayoutInput() {
    PlaceInput();
    Invalidate();
}

void UINewChatWnd::PlaceInput() {
    if (!m_input)
        return;
    if (g_windowMgr.m_chatMode)
        m_input->Move(4, m_h - kInputHeight - 4);
    else
        m_input->Move(-100, -100);
}

void UINewChatWnd::ToggleInput() {
    if (!m_input)
        return;
    if (!g_windowMgr.m_chatMode) {
        g_windowMgr.m_chatMode = 1;
        m_input->SetText("");
        g_windowMgr.SetFocus(m_input);
    } else if (m_input->GetTextLength() == 0) {
        // Only an empty line closes, so toggling never discards text already typed.
        g_windowMgr.m_chatMode = 0;
    }
    LayoutInput();
}

void UINewChatWnd::SendLine() {
    // The text is copied first because the input is cleared before the line is parsed.
    const std::string line = m_input->GetText() ? m_input->GetText() : "";
    if (line.empty())
        return;
    m_input->AddToHistory();
    m_input->SetText("");
    g_windowMgr.SetLastChatInput(line);
    int code = 0;
    std::array<std::string, 3> texts;
    g_gameState.ParseChatCommand(line.c_str(), &code, texts);
    // The mode gets the address of a local array, so the texts are valid only during this call.
    if (CMode* mode = g_modeMgr.GetGameMode())
        mode->SendMsg(kRunChatCommand, code, reinterpret_cast<intptr_t>(texts.data()), 0);
}

intptr_t UINewChatWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgEnter:
        if (sender && sender == m_input) {
            SendLine();
            return 0;
        }
        break;
    case kMsgChatLine:
        if (m_history && a) {
            m_history->AddWrappedText(reinterpret_cast<const char*>(a), static_cast<uint32_t>(b), nullptr);
            Invalidate();
        }
        return 0;
    case kMsgOpened:
        SetShow(1);
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

} // namespace stand_in
