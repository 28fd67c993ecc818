/*
 * Runs four small dialogs: a text for a ground skill, an away reply, a masked confirmation entry
 * and a list of chat bans. Each builds its controls in OnCreate and acts on control messages in
 * SendMsg, but the results leave by different ways: a record for the game mode, a field of the
 * login state, the manager's modal result, or a ban command. The graffiti request and the account
 * of the ban list are not known at creation; they come in messages that must arrive before OK or
 * the drawn records can mean anything. The ban list holds no records itself and filters the shared
 * log on each draw.
 */
#include "ui/windows/system/SmallPromptWnds.h"

#include "app/ClientInfo.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/requests/RequestPackets.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateLogin.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIMessageBox.h"
#include "ui/windows/system/SystemWndShared.h"
#include "world/SignBoard.h"

#include <algorithm>
#include <cstring>

using namespace syswnd;

namespace {

enum : int { kModeGraffiti = 131, kModeEmail = 10012, kModeEmailOpened = 10013 };
constexpr int kMsgGraffitiPrompt = 436, kMsgAutoPrompt = 944, kMsgAutoOn = 942, kMsgBirthDate = 1815;
constexpr int kMsgEmail = 299, kMsgBanTitle = 714, kMsgBanGive = 719, kMsgBanLift = 720, kMsgBanShorten = 721;
constexpr int kMsgAskLonger = 390, kMsgAskShorter = 389;
// Lifting and shortening share message 151 and differ in the amount: lifting sends a fixed 30000
// at once, while shortening asks for the number first.
enum : int { kModeBanLift = 151, kModeBanShorten = 151, kModeBanGive = 152 };
constexpr uint32_t kChatCyan = 0x64FFFF;

UIEditCtrl* PromptAddEdit(UIWindow* parent, int w, int x, int y, int maxBytes, int grey) {
    auto* edit = new UIEditCtrl();
    edit->Create(w, 16);
    edit->Move(x, y);
    edit->SetMaxLength(maxBytes);
    edit->SetBackColor(grey, grey, grey);
    parent->AddChild(edit);
    return edit;
}

UIBitmapButton* AddOk(UIWindow* parent, int x, int y) {
    return AddButton(parent, kCtlOk, x, y, Ui("btn_ok.bmp"), Ui("btn_ok_a.bmp"), Ui("btn_ok_b.bmp"));
}

/// The amount box of a chat-ban command: the mode message it sends with the amount, its prompt.
void AskBanMinutes(int modeMessage, int promptId, int withNumber) {
    auto* box = new UICntWnd();
    box->Create(182, 46);
    // Places the box 200 pixels into a 640-pixel column centred on the screen: a width of 1024
    // gives (1024 - 640) / 2 + 200 = 392.
    box->Move((g_windowMgr.m_screenWidth - 640) / 2 + 200, ScaleByViewHeight(200));
    g_windowMgr.AddWindow(box);
    // 80 hands over the mode message and 29 the prompt. 81 follows only when withNumber is set,
    // which giving a ban does and shortening one does not.
    box->SendMsg(nullptr, 80, modeMessage, 0, 0, 0);
    box->SendMsg(nullptr, 29, reinterpret_cast<intptr_t>(GetMsgString(promptId)), 0, 0, 0);
    if (withNumber)
        box->SendMsg(nullptr, 81, 1, 0, 0, 0);
}

// A binary search finds entries reliably only in a list sorted in ascending order, so whoever
// fills these lists must keep them sorted.
bool InList(const std::vector<uint32_t>& list, uint32_t aid) {
    return std::binary_search(list.begin(), list.end(), aid);
}

} // namespace

// ---------------------------------------------------------------- graffiti

void UIGraffiStrboxWnd::OnCreate(int, int) {
    m_edit = PromptAddEdit(this, 240, 22, 50, 78, 242);
    g_windowMgr.SetFocus(m_edit);
    AddOk(this, 189, 96);
    AddButton(this, kCtlCancel, 234, 96, Ui("btn_cancel.bmp"), Ui("btn_cancel_a.bmp"),
              Ui("btn_cancel_b.bmp"));
    m_enterControlId = kCtlOk;
}

void UIGraffiStrboxWnd::OnDraw() {
    const int top = DrawTitleBar(0, "", 0);
    // When the title bar reports no positive height, the background starts at 17.
    DrawBackground(top > 0 ? top : 17, 0, "");
    DrawButtonBar(2, 0, 1);
    TextOut(17, 23, GetMsgString(kMsgGraffitiPrompt), 0, 0, 12, 0xFFFFFF, 0);
    TextOut(16, 22, GetMsgString(kMsgGraffitiPrompt), 0, 0, 12, 0x000000, 0);
}

intptr_t UIGraffiStrboxWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    if (msg == kMsgRequest) {
        // The sender must supply four 32-bit values in the order skill id, x, y, level. They are
        // copied, so the source may go away afterwards; null keeps the previous request.
        if (const auto* values = reinterpret_cast<const int32_t*>(a))
            std::copy(values, values + 4, m_request);
        return 0;
    }
    // Both buttons close the window, but only OK builds and sends the record.
    if (msg == kMsgControl && (a == kCtlOk || a == kCtlCancel)) {
        if (a == kCtlOk) {
            gamereq::SSkillTextRecord record;
            record.skillId = m_request[0];
            record.x = m_request[1];
            record.y = m_request[2];
            record.level = m_request[3];
            const char* text = m_edit ? m_edit->GetText() : "";
            // Copies at most one byte less than the field holds, cutting a longer text; strncpy
            // fills the remainder with zeros when the text is shorter.
            std::strncpy(record.text, text, sizeof record.text - 1);
            ModeMsg(kModeGraffiti, reinterpret_cast<intptr_t>(&record));
        }
        g_windowMgr.PostDestroyWindow(this);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---------------------------------------------------------------- automatic reply

void UIAutoMessageWnd::OnCreate(int cx, int cy) {
    m_edit = PromptAddEdit(this, cx - 77, 15, 22, 100, 232);
    // Starts from the reply already stored, selected as a whole, so that typing replaces it and a
    // plain OK keeps it.
    m_edit->SetText(g_loginState.m_account.awayMessage.c_str());
    m_edit->SelectAll();
    AddOk(this, cx - 55, cy - 32);
    m_enterControlId = kCtlOk;
}

void UIAutoMessageWnd::OnDraw() {
    DrawSysBox(0, 0, 0, 0);
    TextOut(15, 6, GetMsgString(kMsgAutoPrompt), 0, 0, 12, 0, 0);
}

intptr_t UIAutoMessageWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    // From here each control message is consumed: OK stores the reply and closes, and other
    // controls have no effect.
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    if (a == kCtlOk) {
        // An empty text is stored too and replaces the earlier reply.
        g_loginState.m_account.awayMessage = m_edit ? m_edit->GetText() : "";
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(kMsgAutoOn)), kChatCyan, 0, 0);
        g_windowMgr.RestoreEditFocus();
        g_windowMgr.DeleteWindow(kWndAutoMessage);
    }
    return 0;
}

// ---------------------------------------------------------------- e-mail check

void UIEmailAddressWnd::OnCreate(int cx, int cy) {
    // The mode hears of the opening before the edit field exists, so its handler cannot count on
    // m_edit.
    ModeMsg(kModeEmailOpened);
    // At a width of 280 the field is 203 wide and ends at 218, leaving 7 pixels before the OK
    // button at 225.
    m_edit = PromptAddEdit(this, cx - 77, 15, 22, 49, 232);
    m_edit->SetText("");
    m_edit->SetMaskChar('*');
    g_windowMgr.SetFocus(m_edit);
    m_edit->SelectAll();
    AddOk(this, cx - 55, cy - 28);
    m_enterControlId = kCtlOk;
}

void UIEmailAddressWnd::OnDraw() {
    DrawSysBox(0, 0, 0, 0);
    // Service type 0 is asked for a birth date and the other types for an e-mail address; the
    // field and the message sent are the same for both.
    TextOut(15, 6, GetMsgString(g_serviceType == 0 ? kMsgBirthDate : kMsgEmail), 0, 0, 12, 0, 0);
}

intptr_t UIEmailAddressWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    // The window does not delete itself here; it only leaves the control id for the modal run.
    // This happens for each control, while the typed text goes out on OK alone.
    g_windowMgr.m_modalResult = static_cast<int>(a);
    if (a == kCtlOk)
        ModeMsg(kModeEmail, reinterpret_cast<intptr_t>(m_edit ? m_edit->GetText() : ""));
    return 0;
}

// ---------------------------------------------------------------- chat-ban list

void UIProhibitListWnd::OnCreate(int cx, int) {
    AddCloseButton("", 0);
    // The unseen area shares its id with the arrow button below, so a click on either opens the
    // same command list.
    auto* area = new UINoneVisibleButton();
    area->Create(120, 18);
    area->Move(350, 59);
    area->m_id = kCtlCommands;
    AddChild(area);
    const std::string list = Ui("basic_interface\\txtbox_btn");
    UIBitmapButton* menu =
        AddButton(this, kCtlCommands, 0, 44, list + "_a.bmp", list + "_b.bmp", list + "_c.bmp");
    // The button's width is known only once AddButton has loaded its pictures, so it is created at
    // 0 and then moved to end at 270; the fallback width of 42 would put it at 228.
    menu->Move(270 - menu->m_w, 44);
    menu->SetToolTip("Command");
    (void)cx;
}

bool UIProhibitListWnd::Shows(const ProhibitionLogEntry& record) const {
    // The log keeps the name of the character that gave the ban (at most 31 bytes of it).
    const std::string& own = g_characterState.GetCharName();
    // The player's own name is cut to the same 31 bytes before comparing, otherwise a 40-byte name
    // could not match its logged form. Shorter names are compared whole.
    return record.ownName == own.substr(0, std::min<size_t>(own.size(), 31)) && record.targetId == m_accountId;
}

void UIProhibitListWnd::OnDraw() {
    const int top = DrawTitleBar(1, GetMsgString(kMsgBanTitle), 0);
    DrawBackground(top > 0 ? top : 17, 0, "");
    // Each lower corner picture is placed by its own size against the window's bottom edge, and is
    // left out if it could not be loaded.
    CBitmapRes* ld = GetUiBitmap(Ui("sysboxs_ld.bmp"));
    CBitmapRes* rd = GetUiBitmap(Ui("sysboxs_rd.bmp"));
    if (ld)
        DrawBitmap(0, m_h - ld->GetHeight(), ld, false);
    if (rd)
        DrawBitmap(m_w - rd->GetWidth(), m_h - rd->GetHeight(), rd, false);
    // Counts drawn rows, not log entries, so skipped records leave no gaps. The heading comes with
    // the first match, and without a match neither heading nor rows appear.
    int k = 0;
    for (const ProhibitionLogEntry& e : g_chatState.m_prohibitionLog) {
        if (!Shows(e))
            continue;
        if (k == 0) {
            TextOut(10, 25,
                    FormatMsgText("AID : %d        CharacterName : %s", {int64_t{m_accountId}, e.targetName})
                        .c_str(),
                    0, 0, 12, 0, 0);
            TextOut(10, 41, FormatMsgText("ServerName : %s", {g_loginState.m_strWorldName}).c_str(), 0, 0, 12, 0,
                    0);
        }
        // Date and time are packed numbers, with the high part above bit 16 and two single bytes
        // below. A date of 0x07D90A1F reads as 2009, 10, 31 and a time of 0x0E1E05 as 14:30:05.
        // The shift binds tighter than the mask, so no brackets are needed.
        const std::string line = FormatMsgText(
            plat::codepage::K("ProhibitTime : %d분   LogTime : %d년 %d월 %d일   %d시 %d분 %d초"),
            {int64_t{e.minutes}, int64_t{e.date >> 16}, int64_t{e.date >> 8 & 0xFF}, int64_t{e.date & 0xFF},
             int64_t{e.time >> 16}, int64_t{e.time >> 8 & 0xFF}, int64_t{e.time & 0xFF}});
        // Rows are 18 pixels apart: the third one (k = 2) stands at 65 + 36 = 101.
        TextOut(10, 65 + 18 * k, line.c_str(), 0, 0, 12, 0, 0);
        ++k;
    }
}

void UIProhibitListWnd::OnProcess() {
    // Asks for a redraw only when the number of log entries has changed, instead of on each pass.
    const int count = static_cast<int>(g_chatState.m_prohibitionLog.size());
    if (count != m_recordCount) {
        m_recordCount = count;
        Invalidate();
    }
}

intptr_t UIProhibitListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    switch (msg) {
    case kMsgAccount:
        m_accountId = static_cast<int>(a);
        Invalidate();
        return 0;
    case kMsgChoice: {
        // The row index must match the order in which the command list is filled below: 0 gives, 1
        // lifts, 2 shortens. Giving needs the player's account in g_yellowAids, the other two need
        // it in g_adminAids; without that the choice is dropped silently.
        const uint32_t aid = g_identityState.GetAccountId();
        if (a == 0 && InList(g_yellowAids, aid))
            AskBanMinutes(kModeBanGive, kMsgAskLonger, 1);
        else if (a == 1 && InList(g_adminAids, aid))
            ModeMsg(kModeBanLift, 30000);
        else if (a == 2 && InList(g_adminAids, aid))
            AskBanMinutes(kModeBanShorten, kMsgAskShorter, 0);
        return 0;
    }
    case kMsgControl:
        if (a == kCtlClose) {
            g_windowMgr.DeleteWindow(kWndProhibitList);
            return 0;
        }
        if (a == kCtlCommands) {
            UIWindow* host = g_windowMgr.MakeWindow(kWndComboBox);
            if (!host)
                return 0;
            for (int id : {kMsgBanGive, kMsgBanLift, kMsgBanShorten})
                host->SendMsg(this, kMsgListAdd, reinterpret_cast<intptr_t>(GetMsgString(id)), 0, 0, 0);
            host->SendMsg(this, kMsgListSelect, 0, 0, 0, 0);
            // Three rows of 16 pixels make 48, so the whole list is visible.
            host->Resize(130, 48);
            host->SendMsg(this, kMsgListTarget, kWndProhibitList, 0, 0, 0);
            int x = 160, y = 44;
            LocalToScreen(&x, &y);
            host->Move(x, y);
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
