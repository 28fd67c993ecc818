/*
 * Drives the dialogs that create or alter a chat room, and the prompt that asks for a room's
 * password. OnCreate builds the option lists and the controls; clicks come back through SendMsg as
 * control messages, while a pick in the drop-down comes back as a bare index that m_openList
 * assigns to size or type. OK runs CheckEntry first, and only a zero result lets the fields be
 * packed into a record for the game mode. The change window reuses this whole path with its own
 * title, window id and mode message, plus one message that fills the fields from an existing room.
 */
#include "ui/windows/system/ChatRoomWnds.h"

#include "app/ClientInfo.h"
#include "data/tables/MsgString.h"
#include "data/tables/WordFilter.h"
#include "mode/game/GameMode.h"
#include "state/GameStateChat.h"
#include "state/GameStatePlayer.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/SystemWndShared.h"

#include <algorithm>

using namespace syswnd;

namespace {

enum : int { kModeJoinRoom = 45 };
constexpr int kMsgMakeTitle = 125, kMsgChangeTitle = 126, kMsgTypeRoom = 130, kMsgPeople = 131;
constexpr int kMsgPublic = 201, kMsgPrivate = 200, kMsgNoRoom = 661, kMsgAskPassword = 15;
constexpr int kSizes[] = {2, 3, 5, 10, 15, 20};

UIEditCtrl* AddEdit(UIWindow* parent, int w, int h, int x, int y, int maxBytes, int grey) {
    auto* edit = new UIEditCtrl();
    edit->Create(w, h);
    edit->Move(x, y);
    edit->SetMaxLength(maxBytes);
    edit->SetBackColor(grey, grey, grey);
    edit->SetText("");
    parent->AddChild(edit);
    return edit;
}

UIStaticText* AddStatic(UIWindow* parent, int w, int h, int x, int y, const std::string& text) {
    auto* t = new UIStaticText();
    t->Create(w, h);
    t->Move(x, y);
    t->SetText(text.c_str());
    parent->AddChild(t);
    return t;
}

} // namespace

// ---------------------------------------------------------------- room set-up

UIChatRoomMakeWnd::UIChatRoomMakeWnd() : m_title(GetMsgString(kMsgMakeTitle)) {}

// The base constructor has already stored the title for making a room, so it is overwritten here.
UIChatRoomChangeWnd::UIChatRoomChangeWnd() { m_title = GetMsgString(kMsgChangeTitle); }

void UIChatRoomMakeWnd::OnCreate(int, int) {
    m_typeTexts = {GetMsgString(kMsgTypeRoom)};
    m_types = {0};
    m_sizeTexts.clear();
    m_sizes.clear();
    // Texts and numbers are pushed in pairs so that one index serves both vectors: index 2 gives
    // the text starting with "5" and the limit 5.
    for (int n : kSizes) {
        m_sizeTexts.push_back(std::to_string(n) + " " + GetMsgString(kMsgPeople));
        m_sizes.push_back(n);
    }
    // A player who may not open a room hears why, and the window goes on the next pass.
    if (g_playerState.HasStatus29()) {
        // There is no early return, so the controls below are still built for a window that is
        // about to go.
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(kMsgNoRoom)), kRed, 0, 0);
        g_windowMgr.DeleteWindow(kWndChatRoomMake);
    }
    m_closeButton = AddCloseButton("Alt+C", 0);
    if (m_closeButton)
        m_closeButton->Move(266, 3);
    AddButton(this, kCtlOk, 189, 96, Ui("btn_ok.bmp"), Ui("btn_ok_a.bmp"), Ui("btn_ok_b.bmp"));
    AddButton(this, kCtlCancel, 234, 96, Ui("btn_cancel.bmp"), Ui("btn_cancel_a.bmp"),
              Ui("btn_cancel_b.bmp"));
    const std::string list = Ui("basic_interface\\txtbox_btn");
    AddButton(this, kCtlSizeList, 119, 46, list + "_a.bmp", list + "_b.bmp", list + "_c.bmp");
    AddButton(this, kCtlTypeList, 256, 46, list + "_a.bmp", list + "_b.bmp", list + "_c.bmp");
    m_titleEdit = AddEdit(this, 228, 16, 45, 24, 36, 242);
    g_windowMgr.SetFocus(m_titleEdit);
    m_passwordEdit = AddEdit(this, 90, 16, 182, 70, 8, 242);
    m_passwordEdit->SetMaskChar('*');
    const int texts[2] = {kMsgPublic, kMsgPrivate};
    const int widths[2] = {40, 52}, xs[2] = {44, 84};
    // Button 0 is public and starts selected, matching m_visibility's initial 0. The second button
    // starts where the first ends: 44 + 40 = 84.
    for (int i = 0; i < 2; ++i) {
        auto* radio = new UIRadioBtn();
        radio->Create(widths[i], 12);
        radio->Move(xs[i], 70);
        radio->SetText(GetMsgString(texts[i]));
        radio->SendMsg(nullptr, kMsgSelectRadio, i == 0 ? 1 : 0, 0, 0, 0);
        AddChild(radio);
        m_visibilityButtons[i] = radio;
    }
    // The last entry is the one for 20, the same value m_roomSize starts with, so the text and the
    // number agree before any pick.
    m_sizeText = AddStatic(this, 68, 14, 48, 49, m_sizeTexts.back());
    m_sizeText->m_backColor = 0xFFF2F2F2;
    m_typeText = AddStatic(this, 68, 14, 187, 49, m_typeTexts.front());
    m_typeText->m_backColor = 0xFFF2F2F2;
    m_enterControlId = kCtlOk;
}

void UIChatRoomMakeWnd::OnDraw() {
    DrawBitmap(0, 0, GetUiBitmap(Ui("basic_interface\\titlebar_fix.bmp")), false);
    DrawBitmap(0, 17, GetUiBitmap(Ui("basic_interface\\chatwin0_bg.bmp")), false);
    // The white copy lies one pixel right of and below the black one, which is drawn last and
    // stays on top.
    TextOut(9, 4, m_title.c_str(), 0, 0, 12, 0xFFFFFF, 0);
    TextOut(8, 3, m_title.c_str(), 0, 0, 12, 0x000000, 0);
}

// The checks run in a fixed order and the first failure decides the message id, which SendMsg
// passes to ShowOkBox. A missing edit field counts as empty text.
int UIChatRoomMakeWnd::CheckEntry() const {
    const std::string title = m_titleEdit ? m_titleEdit->GetText() : "";
    const std::string password = m_passwordEdit ? m_passwordEdit->GetText() : "";
    if (title.empty())
        return 13;
    if (g_wordFilter.HasBannedWord(title.c_str()))
        return 14;
    if (g_serviceType == 1 && !CGameStateChat::IsAsciiText(title.c_str()))
        return 190;
    // Only a private room needs a password, of at least four bytes: an empty one gives 15, "abc"
    // gives 16 and "abcd" passes. A public room's password is not looked at.
    if (m_visibility == 1 && password.size() <= 3)
        return password.empty() ? 15 : 16;
    return 0;
}

// Keeps the number and both radio buttons in step, whether the change comes from a click or from
// the data of an existing room.
void UIChatRoomMakeWnd::SetVisibility(int visibility) {
    m_visibility = visibility;
    for (int i = 0; i < 2; ++i)
        if (m_visibilityButtons[i]) {
            m_visibilityButtons[i]->Invalidate();
            m_visibilityButtons[i]->SendMsg(this, kMsgSelectRadio, i == visibility ? 1 : 0, 0, 0, 0);
        }
}

void UIChatRoomMakeWnd::OpenList(int list) {
    if (g_windowMgr.GetWindow(kWndComboBox))
        g_windowMgr.DeleteWindow(kWndComboBox);
    UIWindow* host = g_windowMgr.MakeWindow(kWndComboBox);
    if (!host)
        return;
    // The choice message carries only a row index, so the list being shown has to be remembered
    // here. It is set after the window is known to exist, leaving the old value when creation
    // fails.
    m_openList = list;
    const std::vector<std::string>& texts = list == kListSizes ? m_sizeTexts : m_typeTexts;
    for (const std::string& t : texts)
        host->SendMsg(this, kMsgListAdd, reinterpret_cast<intptr_t>(t.c_str()), 0, 0, 0);
    host->SendMsg(this, kMsgListSelect, 0, 0, 0, 0);
    const int n = static_cast<int>(texts.size());
    // Rows are 16 pixels high. One or two rows get their exact height and longer lists stop at 48,
    // so the single type gives 16 and the six sizes give 48.
    host->Resize(74, 16 * n <= 32 ? 16 * n : 48);
    // OwnId is virtual, so the change window names itself (30) here and not the making window
    // (27).
    host->SendMsg(this, kMsgListTarget, OwnId(), 0, 0, 0);
    // The list index picks the column: 44 for sizes and 44 + 137 = 181 for types, in window
    // coordinates until LocalToScreen converts them.
    int x = 44 + 137 * list, y = 64;
    LocalToScreen(&x, &y);
    host->Move(x + 1, y);
}

intptr_t UIChatRoomMakeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    if (msg == kMsgChoice) {
        const int i = static_cast<int>(a);
        // The index is tested against the matching vector before use; one outside it changes
        // nothing, and the message still counts as handled.
        if (m_openList == kListSizes && i >= 0 && i < static_cast<int>(m_sizes.size())) {
            m_sizeText->SetText(m_sizeTexts[static_cast<size_t>(i)].c_str());
            m_roomSize = m_sizes[static_cast<size_t>(i)];
        } else if (m_openList == kListTypes && i >= 0 && i < static_cast<int>(m_types.size())) {
            m_typeText->SetText(m_typeTexts[static_cast<size_t>(i)].c_str());
            m_roomType = m_types[static_cast<size_t>(i)];
        }
        return 0;
    }
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (static_cast<int>(a)) {
    case kCtlOk: {
        if (const int refusal = CheckEntry()) {
            ShowOkBox(refusal);
            return 0;
        }
        // CheckEntry returns 13 when there is no title field, so m_titleEdit is known to be set
        // from here on.
        ModeChatRoomInfo settings;
        settings.title = m_titleEdit->GetText();
        settings.password = m_passwordEdit->GetText();
        // The record counts the other way round from m_visibility: public is 0 in the window and 1
        // in the record, private is 1 in the window and 0 in the record.
        settings.values[0] = m_visibility != 1 ? 1 : 0;
        settings.values[1] = 0;
        settings.values[2] = m_roomSize;
        settings.values[3] = -1;
        // The record is a local variable, so its address is good only until this case ends.
        ModeMsg(RequestMessage(), reinterpret_cast<intptr_t>(&settings));
        g_windowMgr.DeleteWindow(OwnId());
        return 0;
    }
    case kCtlCancel:
    case kCtlClose:
        g_windowMgr.DeleteWindow(OwnId());
        return 0;
    // Both radio buttons report the same control id; the sender pointer tells which one was
    // pressed.
    case kCtlRadio:
        for (int i = 0; i < 2; ++i)
            if (sender == m_visibilityButtons[i])
                SetVisibility(i);
        return 0;
    case kCtlSizeList:
        OpenList(kListSizes);
        return 0;
    case kCtlTypeList:
        OpenList(kListTypes);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

intptr_t UIChatRoomChangeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    if (msg != kMsgFillFromRoom)
        return UIChatRoomMakeWnd::SendMsg(sender, msg, a, b, c, d);
    // The pointer is read only during this call; title and password go straight into the edit
    // fields. Null leaves the window as it was.
    const auto* room = reinterpret_cast<const ModeChatRoomInfo*>(a);
    if (!room)
        return 0;
    m_roomSize = room->values[2];
    m_sizeText->SetText(m_sizeTexts.back().c_str());
    m_passwordEdit->SetText(room->password.c_str());
    m_titleEdit->SetText(room->title.c_str());
    g_windowMgr.SetFocus(m_titleEdit);
    m_titleEdit->SelectAll();
    // Turns the record's flag back into the window's numbering, the reverse of what OK does:
    // nonzero becomes 0 (public), zero becomes 1 (private).
    SetVisibility(room->values[0] != 0 ? 0 : 1);
    if (m_closeButton)
        m_closeButton->SetToolTip("");
    Invalidate();
    return 0;
}

// ---------------------------------------------------------------- room password

void UIPasswordWnd::OnCreate(int cx, int cy) {
    // The inherited m_countEdit and m_nameText are filled here without running the base OnCreate,
    // so the password field takes the place of the quantity field.
    m_countEdit = AddEdit(this, 90, 16, 15, 22, 8, 232);
    m_countEdit->SetMaskChar('*');
    g_windowMgr.SetFocus(m_countEdit);
    m_nameText = AddStatic(this, cx - 30, 15, 15, 6, GetMsgString(kMsgAskPassword));
    AddButton(this, kCtlOk, cx - 55, cy - 32, Ui("btn_ok.bmp"), Ui("btn_ok_a.bmp"), Ui("btn_ok_b.bmp"));
    m_enterControlId = kCtlOk;
    // The room id arrives later in its own message, which has to come before OK; until then OK
    // would send room 0.
    m_value = 0;
}

intptr_t UIPasswordWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgRoomId) {
        m_value = static_cast<int>(a);
        return 0;
    }
    if (msg == kMsgControl && a == kCtlOk) {
        const std::string password = m_countEdit ? m_countEdit->GetText() : "";
        // The password is sent as typed, even when empty. The local string keeps the text alive
        // for the length of the call.
        ModeMsg(kModeJoinRoom, m_value, reinterpret_cast<intptr_t>(password.c_str()));
        g_windowMgr.DeleteWindow(kWndPassword);
        return 0;
    }
    return UIItemDropCntWnd::SendMsg(sender, msg, a, b, c, d);
}
