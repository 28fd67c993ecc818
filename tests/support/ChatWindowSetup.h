#pragma once
// The chat window as map entry makes it (one "General" tab with every option on), registered
// with the window manager, and a line typed into it as the keyboard routing does.
#include "ui/controls/UIEditVariants.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/chat/ChatTabs.h"
#include "ui/windows/chat/UINewChatWnd.h"

#include <string>

namespace vel::test {

inline UINewChatWnd* MakeGeneralChatWindow() {
    ChatTabInfo general;
    general.name = "General";
    general.options.fill(1);
    chat::AppendTab(true, general);
    auto* chat = new UINewChatWnd;
    chat->Create(600, 98);
    g_windowMgr.AddWindow(chat);
    if (UIWindowMgr::HasMember(WID_CHAT))
        g_windowMgr.m_members[WID_CHAT] = chat;
    else
        g_windowMgr.m_idMap[WID_CHAT] = chat;
    return chat;
}

/// Types a line and presses Enter: Enter opens a closed input line first.
inline void TypeIntoChat(UINewChatWnd& chat, const std::string& line) {
    if (!g_windowMgr.m_chatMode)
        chat.ToggleInput();
    chat.m_chatEdit->SetText(line.c_str());
    chat.ToggleInput();
    chat.m_chatEdit->SendMsg(nullptr, 0, 0, 0, 0, 0);
}

} // namespace vel::test
