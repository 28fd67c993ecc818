/*
 * Displays help text obtained from the Lua scripts in a scrollable viewer. The text is fetched
 * once, when the window is created, and drawing adds only the title and background.
 */
#include "ui/windows/partybooking/UIPartyBookingHelpWnd.h"

#include "app/ClientInfo.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "state/GameStateData.h"
#include "ui/controls/UITextViewer.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/partybooking/PartyBookingShared.h"

using namespace party_booking_wnd;

void UIPartyBookingHelpWnd::OnCreate(int cx, int cy) {
    AddBaseButton();
    AddCloseButton("", 0);
    m_textViewer = new UITextViewer();
    m_textViewer->Create(10, 25, cx - 20, cy - 35, 1);
    AddChild(m_textViewer);
    const char* text = nullptr;
    // The script function takes one number, here -1, and returns a string. A failed call, a null
    // result or an empty string leaves the window open with an empty viewer.
    if (!LuaCallFunction(g_dataState.m_luaScript.get(), "GetPartyBookingHelp", "d>s", -1, &text) || !text ||
        !*text)
        return;
    // The charset tag goes in front of the script's text when a language object exists. The joined
    // string is local, so its pointer is good only during the message call below.
    const std::string tagged = (g_language ? g_language->GetCharsetTag(true) : "") + std::string(text);
    m_textViewer->SendMsg(this, kMsgAddText, reinterpret_cast<intptr_t>(tagged.c_str()), 0, 1, 1);
}

void UIPartyBookingHelpWnd::OnDraw() {
    DrawTitleBar(0, GetMsgString(1716), 0);
    DrawBackground(17, 0, "");
}

intptr_t UIPartyBookingHelpWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                        intptr_t d) {
    if (msg == kMsgControl && a == kClose) {
        g_windowMgr.DeleteWindow(kWndPartyBookingHelp);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
