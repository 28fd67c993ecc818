/*
 * Lets the player name a new party, set party options and invite a character by name, with the
 * results going to the game mode through ToMode. One class serves three forms, told apart by the
 * height the window is created with, and the invitation window reuses its frame and its OK and
 * cancel buttons. Radio clicks change only the window's own copies of the options. OK sends those
 * copies, and an options message overwrites them from g_partyState, which stays the reference for
 * what the party really uses.
 */
#include "ui/windows/talk/UIPartyWnds.h"

#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "state/GameStateParty.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"
#include "ui/windows/talk/TalkShared.h"

#include <string>

namespace {

enum : int { kModeInvite = 59, kModeCreate = 169, kModeSettings = 260, kModePartyName = 284 };
constexpr uint32_t kLeaderOnlyColour = 0xFFFF64;
constexpr int kLeaderOnlyChannel = 9;
constexpr int kServiceTallRadios = 12;
constexpr int kDefaultX = 280, kDefaultY = 246;

using talk::ToMode;

// The message text travels as a pointer inside an integer argument; the channel defaults to 0, and
// only the leader-only notice passes another one.
void ChatLine(int msgId, uint32_t colour, int channel = 0) {
    g_windowMgr.SendMsg(kMsgChatLine, reinterpret_cast<intptr_t>(GetMsgString(msgId)), colour, channel, 0);
}

bool InParty() { return g_partyState.GetPartyMemberCount() > 0; }
/// Options may be changed before there is a party, and then only by its leader.
bool MayChangeOptions() { return !InParty() || g_partyState.m_isPartyLeader; }

// Shared by the party name and the invited name, so both get the same limit of 23. The field is
// focused last, after it has joined its parent.
UIEditCtrl* AddNameEdit(UIWindow* parent, int w, int x, int y) {
    auto* edit = new UIEditCtrl();
    edit->Create(w, 20);
    edit->Move(x, y);
    edit->SetMaxLength(23);
    edit->SetBackColor(230, 230, 230);
    parent->AddChild(edit);
    g_windowMgr.SetFocus(edit);
    return edit;
}

} // namespace

// The result doubles as radio indices: button i is marked when the value equals i. That is why an
// experience option of 2 has to be folded into 0, as it would otherwise mark neither button. All
// three pointers are written without a check.
void UIPartySettingWnd::CurrentOptions(int32_t* experience, int32_t* pickup, int32_t* distribution) {
    *experience = g_partyState.m_partyOption == 2 ? 0 : g_partyState.m_partyOption;
    *pickup = g_partyState.m_partyOptionFlags[0];
    *distribution = g_partyState.m_partyOptionFlags[1];
}

void UIPartySettingWnd::AddOkCancel(int cx, int cy) {
    login_wnd::AddButton(this, "btn_ok", kCtlOk, cx - 92, cy - 24);
    login_wnd::AddButton(this, "btn_cancel", kCtlCancel, cx - 46, cy - 24);
}

void UIPartySettingWnd::OnCreate(int cx, int cy) {
    // The creation height picks the form, and its offset then shifts everything in the item
    // section. A height of 245 gives 70, so the pickup radios sit at 107 and 127; 220 gives 50, so
    // 87 and 107; any other height gives 5, so 42 and 62.
    m_layoutOffset = cy == 245 ? kLeaderSettings : cy == 220 ? kCreation : kOptionsOnly;
    CurrentOptions(&m_experience, &m_pickup, &m_distribution);
    const int radioHeight = g_serviceType == kServiceTallRadios ? 17 : 12;
    const struct {
        UIRadioBtn** buttons;
        int32_t value;
        int y0, y1, text0, text1;
        bool enabled;
        bool shown;
    } groups[] = {
        {m_expButtons, m_experience, 42, 62, 287, 288, g_partyState.m_isPartyLeader != 0,
         m_layoutOffset == kLeaderSettings},
        {m_pickupButtons, m_pickup, m_layoutOffset + 37, m_layoutOffset + 57, 289, 290, MayChangeOptions(),
         true},
        {m_distributionButtons, m_distribution, m_layoutOffset + 102, m_layoutOffset + 122, 739, 740,
         MayChangeOptions(), true},
    };
    for (const auto& g : groups) {
        // A group that is not shown gets no buttons, so its pointers stay null. SetButtons and
        // RadioClicked have to allow for that.
        if (!g.shown)
            continue;
        for (int i = 0; i < 2; ++i) {
            auto* radio = new UIRadioBtn();
            radio->Create(160, radioHeight);
            radio->Move(20, i == 0 ? g.y0 : g.y1);
            radio->SetText(GetMsgString(i == 0 ? g.text0 : g.text1));
            // The first argument carries the mark: 1 for the button whose index equals the stored
            // value, 0 for its partner.
            radio->SendMsg(this, kMsgRadio, g.value == i ? 1 : 0, 0, 0, 0);
            radio->m_enabled = g.enabled ? 1 : 0;
            AddChild(radio);
            g.buttons[i] = radio;
        }
    }
    if (m_layoutOffset == kCreation)
        m_nameEdit = AddNameEdit(this, 100, 20, 38);
    AddOkCancel(cx, cy);
    AddCloseButton("Alt+P", cx);
}

// Also draws the invitation window, which is why the title comes in as a message number.
void UIPartySettingWnd::DrawFrame(int titleMsg) {
    const int top = DrawTitleBar(1, GetMsgString(titleMsg), 0);
    DrawBackground(top, 0, "");
    DrawButtonBar(2, 0, 1);
}

void UIPartySettingWnd::OnDraw() {
    DrawFrame(m_layoutOffset == kCreation ? 2054 : 291);
    if (m_layoutOffset == kLeaderSettings)
        TextOut(10, 22, GetMsgString(292), 0, 0, 12, 0, 0);
    else if (m_layoutOffset == kCreation)
        TextOut(10, 22, GetMsgString(2057), 0, 0, 12, 0, 0);
    // Each caption sits 20 pixels above its first radio: the offset plus 17 against plus 37 here,
    // and plus 82 against plus 102 for the next line.
    TextOut(10, m_layoutOffset + 17, GetMsgString(293), 0, 0, 12, 0, 0);
    TextOut(10, m_layoutOffset + 82, GetMsgString(738), 0, 0, 12, 0, 0);
}

// Only clicks in the top 17 rows, y up to 16, reach the frame's handling; clicks lower down on the
// window itself are dropped.
void UIPartySettingWnd::OnLBtnDown(int x, int y) {
    if (y <= 16)
        UIFrameWnd::OnLBtnDown(x, y);
}

void UIPartySettingWnd::StoreInfo() { WriteLayout(m_layout, *this); }

// Brings the marks in line with the stored values after these were reloaded. The null test skips
// the experience pair in the forms that lack it.
void UIPartySettingWnd::SetButtons() {
    const struct {
        UIRadioBtn* const* buttons;
        int32_t value;
    } groups[] = {
        {m_expButtons, m_experience}, {m_pickupButtons, m_pickup}, {m_distributionButtons, m_distribution}};
    for (const auto& g : groups)
        for (int i = 0; i < 2; ++i)
            if (g.buttons[i])
                g.buttons[i]->SendMsg(this, kMsgRadio, g.value == i ? 1 : 0, 0, 0, 0);
    Invalidate();
}

void UIPartySettingWnd::RadioClicked(UIWindow* sender) {
    // The right to change is checked again at the click, because the buttons were enabled from the
    // party state at creation and that state may have changed since.
    if (!MayChangeOptions()) {
        g_windowMgr.SendMsg(kMsgShowChat, 0, 0, 0, 0);
        ChatLine(294, kLeaderOnlyColour, kLeaderOnlyChannel);
        return;
    }
    const struct {
        UIRadioBtn* const* buttons;
        int32_t* value;
    } groups[] = {{m_expButtons, &m_experience},
                  {m_pickupButtons, &m_pickup},
                  {m_distributionButtons, &m_distribution}};
    // The test for a null sender matters: buttons that were not created are null too and would
    // otherwise match it, and the sends below would go through a null pointer.
    for (const auto& g : groups)
        for (int i = 0; i < 2; ++i)
            if (sender && g.buttons[i] == sender) {
                *g.value = i;
                // Both buttons are told their state, so exactly one of the pair ends up marked.
                g.buttons[0]->SendMsg(this, kMsgRadio, i == 0 ? 1 : 0, 0, 0, 0);
                g.buttons[1]->SendMsg(this, kMsgRadio, i == 1 ? 1 : 0, 0, 0, 0);
                Invalidate();
                return;
            }
}

void UIPartySettingWnd::Ok() {
    if (m_layoutOffset != kCreation)
        g_windowMgr.DeleteWindow(kWindowId);
    if (!InParty()) {
        if (m_layoutOffset == kCreation) {
            // Each check reports its own message and returns before anything is sent, which leaves
            // the creation form open with the typed name. A '#' is refused first, then item link
            // tags, then an empty name.
            const std::string name = m_nameEdit ? m_nameEdit->GetText() : "";
            if (name.find('#') != std::string::npos) {
                ChatLine(2839, kRed);
                return;
            }
            if (name.find("<ITEML>") != std::string::npos || name.find("</ITEML>") != std::string::npos) {
                ChatLine(2812, kRed);
                return;
            }
            if (name.empty()) {
                ChatLine(2073, kRed);
                return;
            }
            // The pointer refers to the local string, so it is good only for the duration of this
            // call. The name goes out before the create request below, which does not carry it.
            ToMode(kModePartyName, reinterpret_cast<intptr_t>(name.c_str()));
            g_windowMgr.DeleteWindow(kWindowId);
            g_windowMgr.DeleteWindow(kCreationWindowId);
        }
        ToMode(kModeCreate, 0, m_pickup, m_distribution);
        return;
    }
    // For a member who is not the leader, OK sends nothing.
    if (!g_partyState.m_isPartyLeader)
        return;
    // The party's options are read afresh and compared with the window's copies, so confirming
    // without a change causes no request. An experience option of 2 compares as 0 here.
    int32_t experience = 0, pickup = 0, distribution = 0;
    CurrentOptions(&experience, &pickup, &distribution);
    if (experience != m_experience || pickup != m_pickup || distribution != m_distribution)
        ToMode(kModeSettings, m_experience, m_pickup, m_distribution);
}

intptr_t UIPartySettingWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCtlOk) {
            Ok();
        } else if (a == kCtlCancel || a == kCtlClose) {
            // The class runs under either window number, so cancelling asks for both to be
            // deleted.
            g_windowMgr.DeleteWindow(kWindowId);
            g_windowMgr.DeleteWindow(kCreationWindowId);
        } else if (a == kCtlRadio) {
            RadioClicked(sender);
        }
        return 0;
    case kMsgLayout: {
        m_layout = reinterpret_cast<UIRectInfo*>(a);
        if (!m_layout)
            return 0;
        // Held against the window's own size: it is never the 280 x 180 of the other dialogs.
        UIRectInfo& r = *m_layout;
        // A stored layout that does not fit is overwritten in place with the default position and
        // the window's present size, so the record itself is corrected as well.
        if (!talk::LayoutFits(r, m_w, m_h))
            r.x = kDefaultX, r.y = kDefaultY, r.w = m_w, r.h = m_h;
        Move(r.x, r.y);
        return 0;
    }
    case kMsgOptions:
        // The form without a party has nothing to reload and closes itself. It returns at once, so
        // no member is touched after the deletion.
        if (m_layoutOffset == kOptionsOnly) {
            g_windowMgr.DeleteWindow(kWindowId);
            return 0;
        }
        CurrentOptions(&m_experience, &m_pickup, &m_distribution);
        SetButtons();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// The base version is not called, so the radios, the party name field and the close button do not
// exist in this window.
void UIPartyInvitationToWnd::OnCreate(int cx, int cy) {
    m_inviteEdit = AddNameEdit(this, 120, 20, 42);
    AddOkCancel(cx, cy);
}

void UIPartyInvitationToWnd::OnDraw() {
    DrawFrame(2056);
    TextOut(10, 22, GetMsgString(2058), 0, 0, 12, 0, 0);
}

intptr_t UIPartyInvitationToWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                         intptr_t d) {
    // Other messages go straight to UIFrameWnd, past UIPartySettingWnd, so its layout, options and
    // radio handling does not run for this window.
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    if (a == kCtlOk && m_inviteEdit) {
        const std::string name = m_inviteEdit->GetText();
        // OK leaves the window open. The name is copied first and the field's text is then
        // selected, whether or not the name is accepted.
        m_inviteEdit->SelectAll();
        if (name.empty())
            ChatLine(2072, kRed);
        else
            ToMode(kModeInvite, reinterpret_cast<intptr_t>(name.c_str()));
    } else if (a == kCtlCancel) {
        // This is the number declared in this class, 208, which hides the 53 of the base class.
        g_windowMgr.DeleteWindow(kWindowId);
    }
    return 0;
}
