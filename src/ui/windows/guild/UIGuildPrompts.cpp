/*
 * Runs the small guild windows: the reason prompts for leaving and banning, the helper with its
 * name prompt, and the tips. Buttons arrive in each SendMsg as kMsgControl, and confirmed text
 * goes to the mode as a pointer into a local string, which is gone once the handler returns. The
 * helper keeps the name prompt docked at its right edge and lowers its alpha target during a press
 * on the title strip. UICreateGuildWnd serves two prompts, chosen by m_mode.
 */
#include "ui/windows/guild/UIGuildPrompts.h"

#include "3dlib/Renderer.h"
#include "data/tables/TextTable.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/guild/UIGuildWnd.h"
#include "ui/windows/login/LoginShared.h"

#include <cstring>
#include <string>

using namespace guildwnd;

namespace {

// Without a renderer 640 by 480 is assumed, so the helper's layout check still has limits to test
// against.
int ScreenW() { return g_renderer ? g_renderer->GetWidth() : 640; }
int ScreenH() { return g_renderer ? g_renderer->GetHeight() : 480; }

/// Whether `part` starts at a character of the text (never inside a two-byte character).
bool ContainsAtCharacter(const std::string& text, const char* part) {
    // The bytes left are counted before memcmp, which keeps the comparison inside the text: a
    // 3-byte name is never compared with the 7 bytes of "<ITEML>".
    const size_t n = std::strlen(part);
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end;
         p = plat::codepage::CharNext(plat::codepage::Current(), p, end))
        if (static_cast<size_t>(end - p) >= n && std::memcmp(p, part, n) == 0)
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- reasons

void UIGuildLeaveReasonDescWnd::OnCreate(int, int) {
    m_reasonEdit = new UIEditCtrl();
    m_reasonEdit->Create(m_w - 32, 16);
    m_reasonEdit->Move(15, 22);
    m_reasonEdit->SetMaxLength(39);
    m_reasonEdit->SetBackColor(232, 232, 232);
    m_reasonEdit->SetText("");
    AddChild(m_reasonEdit);
    g_windowMgr.SetFocus(m_reasonEdit);
    // Kept as a member because the ban prompt runs this same OnCreate and then replaces the text.
    m_promptText = new UIStaticText();
    m_promptText->Create(m_w - 30, 15);
    m_promptText->Move(15, 6);
    m_promptText->SetText(Msg(523));
    AddChild(m_promptText);
    login_wnd::AddButton(this, "btn_ok", kCtlOk, m_w - 101, m_h - 32);
    login_wnd::AddButton(this, "btn_cancel", kCtlCancel, m_w - 55, m_h - 32);
    m_enterControlId = kCtlOk;
}

void UIGuildLeaveReasonDescWnd::OnDraw() { DrawSysBox(0, 0, m_w, m_h); }

intptr_t UIGuildLeaveReasonDescWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                            intptr_t d) {
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    if (a == kCtlOk) {
        // The text is copied so that the pointer passed on belongs to this function and not to the
        // edit.
        const std::string reason = m_reasonEdit ? m_reasonEdit->GetText() : "";
        ToMode(modemsg::kGuildRequest0159, reinterpret_cast<intptr_t>(reason.c_str()));
        g_windowMgr.DeleteWindow(kWndGuildLeaveReasonDesc);
    } else if (a == kCtlCancel) {
        g_windowMgr.DeleteWindow(kWndGuildLeaveReasonDesc);
    }
    return 0;
}

void UIGuildBanReasonDescWnd::OnCreate(int cx, int cy) {
    UIGuildLeaveReasonDescWnd::OnCreate(cx, cy);
    m_promptText->SetText(Msg(524));
}

intptr_t UIGuildBanReasonDescWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                          intptr_t d) {
    // The argument points to the guild, account and character ids in that order. They must arrive
    // before OK, which builds its request from them; a null pointer leaves the ids as they were.
    if (msg == kMsgLayout) {
        if (const auto* ids = reinterpret_cast<const int*>(a)) {
            m_guildId = ids[0];
            m_accountId = ids[1];
            m_characterId = ids[2];
        }
        return 0;
    }
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    if (a == kCtlOk) {
        // The reason and the ids are copied to locals because the window is deleted before the
        // request goes out. Read no member after DeleteWindow.
        const std::string reason = m_reasonEdit ? m_reasonEdit->GetText() : "";
        const uint32_t ids[3] = {static_cast<uint32_t>(m_guildId), static_cast<uint32_t>(m_accountId),
                                 static_cast<uint32_t>(m_characterId)};
        g_windowMgr.DeleteWindow(kWndGuildBanReasonDesc);
        ToMode(modemsg::kGuildRequest015B, reinterpret_cast<intptr_t>(ids),
               reinterpret_cast<intptr_t>(reason.c_str()));
    } else if (a == kCtlCancel) {
        g_windowMgr.DeleteWindow(kWndGuildBanReasonDesc);
    }
    return 0;
}

// ---------------------------------------------------------------- helper

void UIGuildHelperWnd::OnCreate(int cx, int cy) {
    m_lastButton = login_wnd::AddButton(this, "guild_helper\\btn_help", kHelp, 8, cy - 24);
    m_lastButton = login_wnd::AddButton(this, "guild_helper\\create_guild", kCreate, 70, cy - 24);
    m_lastButton = login_wnd::AddButton(this, "guild_helper\\btn_ok", kCtlOk, cx - 52, cy - 24);
}

void UIGuildHelperWnd::OnDraw() {
    DrawTitleBar(0, Msg(2074), 0);
    DrawBackground(17, 0, "");
    DrawButtonBar(2, 0, 1);
    TextOut(15, 32, Msg(2075), 0, 0, 12, 0, 0);
}

// Writes back through the pointer kept from kMsgLayout, so that record must outlive the window.
// Before a layout has arrived nothing is stored.
void UIGuildHelperWnd::StoreInfo() {
    if (m_layout)
        m_layout->x = m_x, m_layout->y = m_y, m_layout->w = m_w, m_layout->h = m_h;
}

// Sets the prompt two pixels past the right edge with the tops level: a helper at x 230 and 200
// wide puts it at 432.
void UIGuildHelperWnd::PlaceNamePrompt() {
    if (UIWindow* prompt = g_windowMgr.GetWindow(kWndCreateGuild))
        prompt->Move(m_x + m_w + 2, m_y);
}

// Presses below y 16 are dropped here, so the base class sees only those on the title strip. The
// name prompt then heads for alpha 128 until OnLBtnUp sets it back to 255.
void UIGuildHelperWnd::OnLBtnDown(int x, int y) {
    if (y > 16)
        return;
    UIFrameWnd::OnLBtnDown(x, y);
    if (UIWindow* prompt = g_windowMgr.GetWindow(kWndCreateGuild)) {
        prompt->m_targetAlpha = 128;
        prompt->m_fadeStartTime = plat::TimeMs();
    }
}

void UIGuildHelperWnd::OnMouseMove(int x, int y) {
    UIFrameWnd::OnMouseMove(x, y);
    // This follows the base class call because that call may have moved the helper.
    PlaceNamePrompt();
}

void UIGuildHelperWnd::OnLBtnUp(int x, int y) {
    UIFrameWnd::OnLBtnUp(x, y);
    if (UIWindow* prompt = g_windowMgr.GetWindow(kWndCreateGuild)) {
        prompt->m_targetAlpha = 255;
        prompt->m_fadeStartTime = plat::TimeMs();
    }
}

intptr_t UIGuildHelperWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    if (msg == kMsgLayout) {
        m_layout = reinterpret_cast<UIRectInfo*>(a);
        if (!m_layout)
            return 0;
        UIRectInfo& r = *m_layout;
        // An empty rectangle or one not wholly on the screen is replaced, and through the
        // reference the caller's record changes too. On a 640-wide screen, x 500 with width 200
        // ends at 700 and gets the default.
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > ScreenW() || r.y + r.h > ScreenH())
            r.x = 230, r.y = 0, r.w = 200, r.h = 150;
        SendMsg(this, kMsgRebuild, 0, 0, 0, 0);
        Move(r.x, r.y);
        return 0;
    }
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
    case kCtlOk:
        // The helper goes last, after the two windows opened from it, and nothing touches its
        // members afterwards.
        g_windowMgr.DeleteWindow(kWndGuildTip);
        g_windowMgr.DeleteWindow(kWndCreateGuild);
        g_windowMgr.DeleteWindow(kWndGuildHelper);
        return 0;
    case kHelp:
        // DeleteWindow's result tells whether the window was open, so the button works as a
        // toggle; kCreate does the same with the name prompt.
        if (!g_windowMgr.DeleteWindow(kWndGuildTip))
            g_windowMgr.MakeWindow(kWndGuildTip);
        return 0;
    case kCreate:
        if (!g_windowMgr.DeleteWindow(kWndCreateGuild))
            if (UIWindow* prompt = g_windowMgr.MakeWindow(kWndCreateGuild))
                prompt->Move(m_x + m_w + 2, m_y);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---------------------------------------------------------------- name prompts

void UICreateGuildWnd::OnCreate(int, int) {
    m_nameEdit = new UIEditCtrl();
    m_nameEdit->Create(120, 20);
    m_nameEdit->Move(20, 42);
    m_nameEdit->SetMaxLength(23);
    m_nameEdit->SetBackColor(230, 230, 230);
    AddChild(m_nameEdit);
    login_wnd::AddButton(this, "btn_ok", kCtlOk, m_w - 92, m_h - 24);
    login_wnd::AddButton(this, "btn_cancel", kCtlCancel, m_w - 46, m_h - 24);
    g_windowMgr.SetFocus(m_nameEdit);
    m_enterControlId = kCtlOk;
}

void UICreateGuildWnd::OnDraw() {
    DrawBackground(17, 0, "");
    DrawButtonBar(2, 0, 1);
    DrawTitleBar(0, Msg(m_mode == 0 ? 2076 : 2088), 0);
    TextOut(10, 22, Msg(m_mode == 0 ? 2077 : 2089), 0, 0, 12, 0, 0);
}

// The text is selected before the checks, so after a refusal the user can type straight over it. A
// missing edit counts as an empty name. Empty names and names holding an item tag get a red chat
// line and the prompt stays open.
void UICreateGuildWnd::Confirm() {
    const std::string name = m_nameEdit ? m_nameEdit->GetText() : "";
    if (m_nameEdit)
        m_nameEdit->SelectAll();
    if (name.empty()) {
        RedChatLine(Msg(2080));
        return;
    }
    if (ContainsAtCharacter(name, "<ITEML>") || ContainsAtCharacter(name, "</ITEML>")) {
        RedChatLine(Msg(2812));
        return;
    }
    // In mode 0 the prompt stays open after sending, so another name can be tried. In the other
    // mode it closes at once, under its own window id.
    if (m_mode == 0) {
        ToMode(modemsg::kCreateGuild, reinterpret_cast<intptr_t>(name.c_str()));
        return;
    }
    ToMode(modemsg::kGuildNameConfirmation, reinterpret_cast<intptr_t>(name.c_str()));
    g_windowMgr.DeleteWindow(kWndBreakPrompt);
}

intptr_t UICreateGuildWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    if (a == kCtlOk)
        Confirm();
    else if (a == kCtlCancel)
        g_windowMgr.DeleteWindow(m_mode == 0 ? kWndCreateGuild : kWndBreakPrompt);
    return 0;
}

// ---------------------------------------------------------------- foundation help

void UIGuildTipWnd::OnCreate(int cx, int cy) {
    m_viewer = new UITextViewer();
    m_viewer->Create(10, 22, cx - 15, cy - 55, 0);
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(2, 2, &r, &g, &b);
    m_viewer->m_backRed = static_cast<uint32_t>(r);
    m_viewer->m_backGreen = static_cast<uint32_t>(g);
    m_viewer->m_backBlue = static_cast<uint32_t>(b);
    // Redraws the viewer after its background channels were set directly as fields.
    m_viewer->Invalidate();
    AddChild(m_viewer);
    std::vector<TipLines> tips;
    GetGuildTips(tips);
    // Page boundaries are dropped here: the lines of all the pages go into the one viewer in
    // order.
    for (const TipLines& page : tips)
        for (const std::string& line : page)
            m_viewer->SendMsg(nullptr, kMsgAddText, reinterpret_cast<intptr_t>(line.c_str()), 50, 0, 0);
    m_closeButton = login_wnd::AddButton(this, "btn_close", kCtlClose, cx - 50, cy - 24);
}

void UIGuildTipWnd::OnDraw() {
    DrawTitleBar(0, Msg(2078), 0);
    DrawBackground(17, 0, "");
    DrawButtonBar(2, 0, 1);
}

// Only the close button has an effect. Other messages return 0 and do not reach the base class.
intptr_t UIGuildTipWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == kMsgControl && a == kCtlClose)
        g_windowMgr.DeleteWindow(kWndGuildTip);
    return 0;
}
