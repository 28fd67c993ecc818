/*
 * Shows one party member in a small panel and keeps that panel in a slot of a screen grid numbered
 * down each column in turn. The panel holds the member's record, slot and display mode, while its
 * child entry reads the record back from it and draws the icon, text and HP gauge. Mouse presses
 * and releases on the entry are passed to the panel in the panel's coordinates; rebuild, HP and
 * menu messages go the other way, from panel to entry. The display mode is shared: resizing one
 * panel sets it for the listed panels and for those created later.
 */
#include "ui/windows/party/UIMiniPartyWnd.h"

#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "res/BitmapRes.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "ui/WindowIds.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/SnapMgr.h"
#include "ui/controls/UIGage.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>

using namespace partyui;

namespace {
// Slots lie 154 apart across and 40 apart down; a cell 151 wide leaves a gap of 3 between columns.
constexpr int kPitchW = 154, kPitchH = 40, kCellW = 151;
constexpr int kMsgLastSlotTaken = 3145, kMsgNoMenu = 3236;
/// The gauge keeps the place the HP refreshes give it (the full panel's drawing place differs).
constexpr int kGaugeX = 52, kGaugeY = 32;
const char* const kBackgrounds[3] = {"img_partymini_bg.tga", "img_partymini_bg_mini.tga",
                                     "img_partymini_bg_maxmini.tga"};

// The display mode is the index into the background table, and the clamp keeps an odd value inside
// its three entries.
std::string Background(int mode) {
    return UiFolderPrefix() + "renewalparty\\" + kBackgrounds[std::clamp(mode, 0, 2)];
}

/// The top of the panel grid and its rows and columns, as the window manager places them.
void Grid(int* top, int* rows, int* columns) {
    // Without the menu window the grid starts at 30% of the screen height. On a 1024 x 768 screen
    // that is top 230, then 538 / 40 = 13 rows less the 3 left free at the bottom, so 10, and 921
    // / 154 = 5 columns. At least one row remains however low the menu sits.
    UIWindow* menu = g_windowMgr.GetWindow(kWndMenuIcon);
    *top = menu ? menu->m_y + menu->m_h : static_cast<int>(ScreenHeight() * 0.3);
    *rows = std::max(1, (ScreenHeight() - *top) / kPitchH - 3);
    *columns = static_cast<int>(ScreenWidth() * 0.9 / kPitchW);
}
} // namespace

// ---------------------------------------------------------------- panel

void UIMiniPartyWnd::OnCreate(int, int) {
    m_backgroundName = Background(0);
    // The entry gets its owner before it is created, because its handlers reach the member and the
    // display mode only through that pointer.
    m_entry = new UIMiniPartyInfoWnd();
    m_entry->m_owner = this;
    m_entry->Create(174, 52);
    m_entry->Move(0, 0);
    AddChild(m_entry);
    // The grip over the entry: dragged narrower, every panel takes the smaller display mode.
    auto* grip = new UIResizer();
    grip->Create(16, 16);
    grip->SetBitmap((UiFolderPrefix() + "btn_resize.bmp").c_str());
    // The resize message carries this direction back in its first argument, and SendMsg acts only
    // on 7, so the two must stay equal.
    grip->SetDirection(7);
    grip->SetColors(static_cast<int>(0xFFFF00FF), static_cast<int>(0xFFFF00FF));
    AddChild(grip);
    m_grip = grip;
    m_grip->Move(m_w - 35, 25);
    // A panel opened after the user picked a smaller mode joins the others in it. This has to come
    // last, since the mode change also resizes the entry and moves the grip.
    if (s_chosenMode != 0)
        SetDisplayMode(s_chosenMode);
}

void UIMiniPartyWnd::OnDraw() {
    ClearQuads();
    // An online member's panel is the background three times over; an offline one's is fainter.
    const int layers = m_member.m_bOffline ? 1 : 3;
    for (int i = 0; i < layers; ++i)
        AddTextureQuad(0, -1, m_backgroundName.c_str(), 0xFFFFFFFF, 0, 0);
}

// Clamps the mode to 0..2, the range both the width and background lookups need. The frame is
// resized before the entry, which takes over the new m_w; the grip then sits 23 from the new right
// edge in mode 1 and 35 from it otherwise.
void UIMiniPartyWnd::SetDisplayMode(int mode) {
    m_displayMode = std::clamp(mode, 0, 2);
    const int width = m_widths[static_cast<size_t>(m_displayMode)];
    Resize(width, m_h);
    if (m_entry)
        m_entry->Resize(m_w, m_h);
    m_backgroundName = Background(m_displayMode);
    if (m_grip)
        m_grip->Move(m_displayMode == 1 ? width - 23 : width - 35, 25);
    Invalidate();
}

void UIMiniPartyWnd::OnLBtnDown(int x, int y) {
    // A panel moves at the opacity it has: the press only restarts the fade clock (the frame's
    // drag fade would never be undone, since the panel's release does not end a frame drag).
    const int target = m_targetAlpha;
    UIFrameWnd::OnLBtnDown(x, y);
    StartFade(target);
}

// Turns the release point into a grid slot and moves the panel there if the slot is free to take.
// The arranging, the capture release and the snap relinking at the end run even when the slot
// stays the same or the drop is refused.
void UIMiniPartyWnd::OnLBtnUp(int x, int y) {
    g_windowMgr.m_lastPressedWindowId = -1;
    if (GameMode()) {
        int top = 0, rows = 1, columns = 1;
        Grid(&top, &rows, &columns);
        const int X = m_x + x, Y = m_y + y;
        int target = Y > top ? (Y - top) / kPitchH : 0;
        // The column counts only beyond 171, so a drop at X = 160 still belongs to the first
        // column although 160 / 154 is 1. With 10 rows, a drop at X = 320 and 85 below the top
        // gives row 2 and column 2, hence slot 2 + 2 * 10 = 22.
        if (X > kCellW + 20)
            target += X / kPitchW * rows;
        const int last = rows * columns - 1;
        if (target != m_slot && target >= 0 && target <= last) {
            // An occupied last slot is refused because its holder would have to move one further,
            // past the end of the grid.
            if (target == last && g_windowMgr.FindListedWindowByKey(target)) {
                Notice(kMsgLastSlotTaken);
            } else {
                // Whatever holds the target moves one slot on, and the chain behind it.
                g_windowMgr.ReorderMiniParty(nullptr, nullptr, target, m_member.m_accountId);
                // The slot is kept in the panel and, by account id, in the party state; change
                // both together.
                m_slot = target;
                g_partyState.SetMiniPartySlot(m_member.m_accountId, target);
            }
        }
    }
    g_windowMgr.ArrangeMiniPartyWindows();
    g_windowMgr.ReleaseCapture();
    g_snapMgr.Relink(this);
}

intptr_t UIMiniPartyWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgRebuild: {
        // The first argument is a pointer to a member record. A null or invalid one leaves the
        // panel showing what it had.
        const auto* record = reinterpret_cast<const CPartyMemberInfo*>(a);
        if (!record || !record->m_bValid)
            return 0;
        // The record must be stored before the entry is refreshed, as the entry reads it through
        // its owner and would otherwise place the gauge for the old data.
        m_member = *record;
        if (m_entry)
            m_entry->SendMsg(this, kMsgRebuild, 0, 0, 0, 0);
        InvalidateAll();
        return 0;
    }
    case kMsgControl:
        // The second argument is the account id, so an HP change for another member, or for an
        // offline one, goes to the frame's own handling instead.
        if (a == kCtlHp && b == m_member.m_accountId && !m_member.m_bOffline) {
            if (m_entry)
                m_entry->SendMsg(this, msg, a, b, c, d);
            InvalidateAll();
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    case kMsgResize:
        if (a == 7) {
            // The dragged width picks the mode: up to 64 the smallest, up to 101 the name-only
            // one, up to 174 the normal one. A width of 90 gives mode 1; anything above 174 keeps
            // the current mode.
            const int mode = b <= 64 ? 2 : b <= 101 ? 1 : b <= 174 ? 0 : m_displayMode;
            if (mode != m_displayMode) {
                s_chosenMode = mode;
                for (UIMiniPartyWnd* panel : g_windowMgr.m_miniPartyWnds)
                    panel->SetDisplayMode(mode);
            }
        }
        return 0;
    case kMsgMenuChoice:
    case kMsgOpenMenu:
        return m_entry ? m_entry->SendMsg(this, msg, a, b, c, d) : 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---------------------------------------------------------------- entry

void UIMiniPartyInfoWnd::OnCreate(int cx, int) {
    // A repeated creation keeps the existing gauge instead of adding a second child.
    if (m_gauge)
        return;
    m_gauge = new UIPcGage();
    m_gauge->Create(static_cast<int>(cx * 0.38), 5);
    m_gauge->Move(35, 23);
    AddChild(m_gauge);
}

// Mode 1 shows the bare name, the others a text such as "Lv.50 Name(Map)". Mode 2 draws no text,
// but the hover balloon still uses the long form there.
std::string UIMiniPartyInfoWnd::ShownText(const CPartyMemberInfo& m) {
    const int mode = m_owner ? m_owner->m_displayMode : 0;
    const std::string whole =
        mode == 1 ? m.m_strName
                  : FormatMsgText("Lv.%d %s(%s)", {static_cast<int>(m.m_level), m.m_strName,
                                                   g_mapState.GetMapDisplayName(m.m_strMapName.c_str())});
    return whole;
}

void UIMiniPartyInfoWnd::OnDraw() {
    ClearBitmap(0xFFFF00FF);
    if (!m_owner)
        return;
    const CPartyMemberInfo m = m_owner->GetMemberInfo();
    if (!m.m_bValid)
        return;
    const bool offline = m.m_bOffline != 0, leader = m.m_nRole == 0;
    auto draw = [&](int x, int y, CBitmapRes* b) {
        if (!b)
            return;
        if (offline)
            DrawBitmapTinted(0, x, y, b, true, false);
        else
            DrawBitmap(x, y, b, true);
    };
    // A leader, role 0, has the job icon 2 lower, with the crown drawn over it at the top.
    draw(7, leader ? 8 : 6, JobIcon(m));
    if (leader)
        draw(9, 0, PartyBitmap("ico_partyCrown.bmp"));
    const int mode = m_owner->m_displayMode;
    // In the smaller modes the gauge is parked at -1000, which doubles as the mark that it was
    // hidden by the mode. Back in mode 0 the mark triggers one rebuild, which puts the gauge at
    // its place or at -100 when no HP is known, so later draws do not repeat it.
    if (m_gauge && mode != 0)
        m_gauge->Move(-1000, -1000);
    else if (m_gauge && m_gauge->m_x == -1000)
        SendMsg(this, kMsgRebuild, 0, 0, 0, 0); // back from a smaller mode: the HP refresh places it
    if (mode == 2)
        return;
    std::string cut;
    FitTextToWidth(cut, static_cast<int>(m_w * (mode == 1 ? 0.532 : 0.6)), ShownText(m).c_str(), 0, 12, 1);
    TextOut(35, 9, cut.c_str(), 0, 0, 12, offline ? 0xAAAAAA : 0xFFFFFF, 1);
}

// The lock stops only the drag; the click on the member is still reported to the game mode,
// provided the member is valid and online.
void UIMiniPartyInfoWnd::OnLBtnDown(int x, int y) {
    if (!m_owner)
        return;
    if (!g_partyWndLocked)
        m_owner->OnLBtnDown(x + m_x, y + m_y);
    // Even a locked panel hands its member to a skill waiting for a target.
    const CPartyMemberInfo m = m_owner->GetMemberInfo();
    if (CGameMode* mode = GameMode(); mode && m.m_bValid && !m.m_bOffline)
        mode->OnPartyMemberClick(m.m_accountId);
}

void UIMiniPartyInfoWnd::OnLBtnUp(int x, int y) {
    // Only a release that ends a press captured by this entry counts as a drop, so letting go of
    // something else over the panel does not move it.
    if (!g_partyWndLocked && m_owner && g_windowMgr.GetCapture() == this)
        m_owner->OnLBtnUp(x + m_x, y + m_y);
}

void UIMiniPartyInfoWnd::OnRBtnUp(int, int) {
    if (!g_partyWndLocked)
        SendMsg(this, kMsgOpenMenu, 0, 0, 0, 0);
}

void UIMiniPartyInfoWnd::OnMouseHover(int, int) {
    CGameMode* mode = GameMode();
    if (!mode || !m_owner)
        return;
    const CPartyMemberInfo m = m_owner->GetMemberInfo();
    if (!m.m_bValid)
        return;
    const std::string text = ShownText(m);
    std::string cut;
    // The width factors and font arguments must match those in OnDraw: the balloon appears exactly
    // when the drawn text was cut, which is detected by comparing the cut text with the whole.
    FitTextToWidth(cut, static_cast<int>(m_w * (m_owner->m_displayMode == 1 ? 0.532 : 0.6)), text.c_str(), 0,
                   12, 1);
    if (cut == text)
        return;
    int x = 15, y = -12;
    LocalToScreen(&x, &y);
    mode->ShowHelpBalloon(text.c_str(), x, y, 0xFFFFFFFFu, 0);
}

void UIMiniPartyInfoWnd::OpenMenu() {
    // The entries outlive this call because the choice comes back as a line number into them.
    // Clearing first means a failed opening leaves an empty list, which OnMenuChoice answers with
    // a notice.
    m_menuEntries.clear();
    if (g_windowMgr.GetWindow(kWndMenu))
        g_windowMgr.DeleteWindow(kWndMenu);
    if (!m_owner)
        return;
    const CPartyMemberInfo m = m_owner->GetMemberInfo();
    if (!m.m_bValid)
        return;
    AddMemberActions(m_menuEntries, IsOwnRecord(m));
    m_menuEntries.push_back({GetMsgString(3102), kActClosePanel});
    ::OpenMenu(m_menuEntries, UIMiniPartyWnd::kMenuOwnerId, m_owner->m_slot);
}

void UIMiniPartyInfoWnd::OnMenuChoice(int line) {
    if (!m_owner)
        return;
    const CPartyMemberInfo m = m_owner->GetMemberInfo();
    if (!m.m_bValid)
        return;
    if (m_menuEntries.empty()) {
        Notice(kMsgNoMenu);
        return;
    }
    if (line < 0 || line >= static_cast<int>(m_menuEntries.size()))
        return;
    switch (m_menuEntries[static_cast<size_t>(line)].code) {
    case kActExpel:
        // Expel, whisper and leave go through the control messages, so the lock, own-record and
        // confirmation checks there apply to the menu as well.
        SendMsg(this, kMsgControl, kCtlRemove, 0, 0, 0);
        break;
    case kActWhisper:
        SendMsg(this, kMsgControl, kCtlWhisper, 0, 0, 0);
        break;
    case kActLeave:
        SendMsg(this, kMsgControl, kCtlLeave, 0, 0, 0);
        break;
    case kActLeader:
        MakeLeader(m);
        break;
    case kActMail:
        // The name pointer belongs to the local copy of the record and is valid only until this
        // method returns.
        ModeMsg(modemsg::kCheckMailRecipient, reinterpret_cast<intptr_t>(m.m_strName.c_str()));
        break;
    case kActClosePanel:
        // Uses the local record, and nothing after this call touches the entry or its owner, so
        // the panel may go away during it.
        g_windowMgr.RemoveMiniPartyWindow(m.m_accountId);
        break;
    default:
        break;
    }
}

intptr_t UIMiniPartyInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                     intptr_t d) {
    const CPartyMemberInfo m = m_owner ? m_owner->GetMemberInfo() : CPartyMemberInfo();
    switch (msg) {
    case kMsgRebuild: {
        int hp = 0, maxHp = 0;
        if (m_gauge) {
            if (m.m_bValid && !m.m_bOffline && MemberHp(m, &hp, &maxHp)) {
                m_gauge->Move(kGaugeX, kGaugeY);
                m_gauge->SetHp(hp, maxHp);
            } else {
                // The gauge is 5 high and about 66 wide, so at -100 it lies wholly outside the
                // entry.
                m_gauge->Move(-100, -100);
            }
        }
        return 0;
    }
    case kMsgControl:
        switch (a) {
        case kCtlHp: {
            int hp = 0, maxHp = 0;
            if (!m_gauge)
                return 0;
            // MemberHp only decides whether the gauge is shown; the values drawn are the ones the
            // message brings in its last two arguments.
            if (MemberHp(m, &hp, &maxHp)) {
                m_gauge->Move(kGaugeX, kGaugeY);
                m_gauge->SetHp(static_cast<int>(c), static_cast<int>(d));
            } else {
                m_gauge->Move(-100, -100);
            }
            return 0;
        }
        case kCtlWhisper:
            // As the messenger's own whisper: a menu left open does not get round the lock.
            if (!g_partyWndLocked)
                WhisperTo(m);
            return 0;
        case kCtlRemove:
            // You can expel anyone but yourself, and below leave only as yourself. The question
            // comes last in the condition, so it is asked only when the request could go ahead.
            if (!g_partyWndLocked && m.m_bValid && !IsOwnRecord(m) && Ask(363))
                ModeMsg(modemsg::kExpelPartyMember, reinterpret_cast<intptr_t>(m.m_strName.c_str()));
            return 0;
        case kCtlLeave:
            if (!g_partyWndLocked && IsOwnRecord(m) && Ask(357))
                ModeMsg(modemsg::kLeaveParty);
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        }
    case kMsgOpenMenu:
        OpenMenu();
        return 0;
    case kMsgMenuChoice:
        OnMenuChoice(static_cast<int>(a));
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
