/*
 * Lists the guild's members and lets the master change their positions, working on m_members, a
 * copy of the list in g_guildInfo that can be sorted and edited freely. Chosen positions collect
 * in m_pendingPositions, keyed by character id, and go out together when OK is pressed: the map is
 * copied into g_guildInfo and the game mode is told. A refresh drops the pending changes and
 * copies the list again. The selection is an index into m_members in its current order, and
 * clicks, the position list and the member menu all act through it. Drawing takes two passes:
 * OnDraw fills the rows and notes the heads, and OnDrawDirect renders those heads.
 */
#include "ui/windows/guild/UIGuildMemberManageWnd.h"

#include "app/StringHelpers.h"
#include "base/DateFormat.h"
#include "base/MsgFormat.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateOptions.h"
#include "state/GameStateParty.h"
#include "state/GameStateSprites.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

#include <algorithm>
#include <iterator>

using namespace guildwnd;

namespace {

constexpr uint32_t kOnlineFill = 0xE4FFE2, kTitleFill = 0xEBD8CE, kLoginColour = 0x404040;
// The largest value a signed 32-bit int can hold. A contribution that has reached it is drawn in
// red, as it cannot grow further.
constexpr int kMaxContribution = 2147483647;

// Gives null for an empty name, a missing resource or one of another type, so callers need a
// single test.
template <class T> T* Fetch(const std::string& name) {
    return name.empty() ? nullptr : dynamic_cast<T*>(InstanceCResMgr().GetByString(name));
}

bool PlayerIsMaster(const CGuildMemberInfo* member = nullptr) {
    (void)member;
    return g_guildInfo.m_bIsMaster != 0;
}

} // namespace

UIGuildMemberManageWnd::UIGuildMemberManageWnd() {
    m_paging.selected = 10;
    m_paging.visibleRows = 6;
}

// Makes the small button that opens the position list of one row. It is stored by row, because
// OpenPositionList finds the row by comparing the sender with these pointers.
void UIGuildMemberManageWnd::MakePositionButton(int row, int y) {
    auto* b = new UIBitmapButton();
    const std::string base = UiName("basic_interface\\txtbox_btn_");
    b->SetBitmapName((base + "a.bmp").c_str(), 0);
    b->SetBitmapName((base + "b.bmp").c_str(), 1);
    b->SetBitmapName((base + "c.bmp").c_str(), 2);
    // If the bitmap gave no size, 16 by 18 is used, so the button still has an area to click.
    b->Create(b->m_bitmapWidth ? b->m_bitmapWidth : 16, b->m_bitmapHeight ? b->m_bitmapHeight : 18);
    b->Move(142, y);
    // The six buttons share one control id; only the sender tells them apart.
    b->m_id = kPositionButton;
    AddChild(b);
    m_positionButton[row] = b;
}

void UIGuildMemberManageWnd::OnCreate(int, int) {
    CreateTabs();
    if (g_guildInfo.m_strMasterName.empty())
        ToMode(modemsg::kGuildPage, 0);
    g_guildInfo.m_bMembersRequested = 1;
    ToMode(modemsg::kGuildPage, 1);
    // The list known now is shown at once; the answer to the request just sent replaces it through
    // kMsgRefresh.
    m_members = g_guildInfo.m_listMember;
    // Set before the controls are laid out, because the bar's height, the row count and the
    // drawing are all derived from it. An extra height of 8 leaves five rows visible instead of
    // six.
    m_extraRowHeight += 8;
    for (int i = 0; i < 6; ++i) {
        const int y = i * RowHeight() + 63;
        m_nameText[i] = AddRowText(51, 8, y);
        m_positionText[i] = AddRowText(49, 106, y);
        m_jobText[i] = AddRowText(39, 156, y);
        m_hiddenText[i] = AddRowText(39, 199, y);
        m_hiddenText[i]->SetShow(0);
    }
    // For a player who is not the master the pointers stay null, and the drawing code tests for
    // that. kMsgPositionsConfirmed makes the buttons later if they are needed.
    if (PlayerIsMaster())
        for (int i = 0; i < 6; ++i)
            MakePositionButton(i, 82 + 36 * i);
    m_paging.bar = new UIScrollBar();
    m_paging.bar->Create(m_w - 16, 43, 1, m_extraRowHeight + 241);
    AddChild(m_paging.bar);
    m_okButton = login_wnd::AddButton(this, "btn_ok", kCtlOk, -200, -200);
    m_enterControlId = kCtlOk;
    PlaceOkButton();
    m_onlineFirstBox = new UICheckBox();
    m_onlineFirstBox->Create(240, 12);
    m_onlineFirstBox->SetBitmapsAndText(UiName("checkbox_1.bmp").c_str(), UiName("checkbox_0.bmp").c_str(),
                                        Msg(2864));
    m_onlineFirstBox->FitToText();
    m_onlineFirstBox->Move(12, m_h - 18);
    // The box has to start equal to the option, because a click flips the stored option and does
    // not read the state of the box.
    m_onlineFirstBox->SetCheckSilent(g_optionState.m_bGuildMemberListSort ? 1 : 0);
    AddChild(m_onlineFirstBox);
    UpdateScrollRange();
}

// The button is on the page only while the master has unsent changes. It has to be called after
// anything that alters m_pendingPositions, or the button shows the wrong state.
void UIGuildMemberManageWnd::PlaceOkButton() {
    if (!m_okButton)
        return;
    if (PlayerIsMaster() && !m_pendingPositions.empty())
        m_okButton->Move(m_w - 61, m_h - 23);
    else
        m_okButton->Move(-200, -200);
}

// Copies the member out, so later changes to the list do not reach the caller's record. On a bad
// index it returns false and leaves out as it was.
bool UIGuildMemberManageWnd::GetMemberAt(int index, CGuildMemberInfo& out) const {
    if (index < 0 || index >= MemberCount())
        return false;
    out = *std::next(m_members.begin(), index);
    return true;
}

void UIGuildMemberManageWnd::UpdateScrollRange() {
    // Integer arithmetic: an extra height of 0 gives 6 rows, and 8 gives 6 - 48 / 36 = 5. The
    // drawing code uses the same expression, so the two have to be changed together.
    m_paging.visibleRows = 6 - m_extraRowHeight * 6 / 36;
    m_paging.UpdateScrollRange(MemberCount());
}

// Queues one member's head for rendering. drawn becomes true only at the end; a missing resource,
// clip or image leaves early with false and queues nothing.
void UIGuildMemberManageWnd::DrawHead(const CGuildMemberInfo& m, int top, bool* drawn) {
    *drawn = false;
    int style = m.m_nHairStyle;
    CActRes* act = Fetch<CActRes>(g_spriteState.GetHeadActName(m.m_nJob, m.m_nSex, style));
    // The variable is set again because the first lookup was given it and may have changed it;
    // both lookups must start from the member's own hair style.
    style = m.m_nHairStyle;
    CSprRes* spr = Fetch<CSprRes>(g_spriteState.GetHeadSprName(m.m_nJob, m.m_nSex, style));
    if (!act || !spr)
        return;
    const CSprClip& clip = act->GetMotion(0, 0).GetClip(1);
    if (clip.sprIndex < 0)
        return;
    const CSprImage* image = spr->GetImage(clip.clipType, clip.sprIndex);
    if (!image)
        return;
    // The sprite's own palette serves for hair colour 0 and also when the palette of another
    // colour cannot be loaded, so the head is still drawn.
    const uint32_t* palette = spr->m_pal;
    if (m.m_nHairColor != 0)
        if (CPaletteRes* pal = Fetch<CPaletteRes>(
                g_spriteState.GetHeadPaletteName(m.m_nHairStyle, m.m_nJob, m.m_nSex, m.m_nHairColor)))
            palette = pal->m_pal1555;
    // The frame unscaled, its top-left where the row wants it.
    CSprClip plain;
    plain.sprIndex = clip.sprIndex;
    plain.clipType = clip.clipType;
    // The width is used to centre the head in a space as wide as the row is high. If RowHeight()
    // is 44 and the image is 30 wide, x is 6 + 14 / 2 = 13.
    const int width = image->FullWidth();
    QueueSpriteRender(6 + (RowHeight() - width) / 2, top + 70, image, plain, 1.0f, 0.0f, GetFadeColor(),
                      palette, 1.0f);
    *drawn = true;
}

// Draws one member and returns true, or returns false for a member above or below the visible
// part. counter is the member's index in the list and row its place on the page.
bool UIGuildMemberManageWnd::DrawMemberRow(CGuildMemberInfo& record, int& counter, int row) {
    const int e = m_extraRowHeight;
    const int top = RowHeight() * row;
    const int base = e / 2 + top + 79;
    // Members scrolled past are counted here, while the caller counts the drawn ones. With
    // scrollPos 2 and one column, the first two calls raise counter to 2, and the third member is
    // drawn in row 0 with index 2, ready to compare with the selection.
    if (counter < m_paging.scrollPos * m_paging.columns) {
        ++counter;
        return false;
    }
    // Once the page is full, the remaining members end here and neither number moves on.
    if (row >= 6 - e * 6 / 36)
        return false;
    if (CGameMode* mode = CurrentGameMode()) {
        // A name the member list brought stays until the name cache knows better.
        const std::string cached = mode->GetCharName(record.m_charId);
        if (!cached.empty())
            record.m_strName = cached;
        // The tag marks a name that is still unknown. It is stripped when drawn, but stays in the
        // record so that DoMenuCommand can refuse to act on such a member.
        if (record.m_strName.empty())
            record.m_strName = std::string(Msg(581)) + "<NAMELESS>";
    }
    if (record.m_nOnline == 1)
        FillBox(6, top + 67, 375, e + 35, kOnlineFill);
    // The selection is filled after the online colour and so covers it. The fill uses the list
    // index, so the highlight moves with its member when the page scrolls.
    if (m_paging.selected == counter)
        FillBox(6, top + 67, 375, e + 35, Chip(6, 2));
    // A head without a picture leaves its place empty: the row stays the member's, as clicks count
    // rows.
    if (record.m_nOnline == 1)
        m_heads.emplace_back(record, top);
    // The record is a reference into m_members, so a name or title found here stays there for
    // later draws, sorting and the menu.
    m_nameText[row]->SetTextFit(StripNamelessTag(record.m_strName).c_str());
    m_nameText[row]->Move(43, base - e / 2);
    // The member list leaves titles empty: a member shows the title of its position.
    if (record.m_strPositionTitle.empty())
        if (auto title = g_guildInfo.m_mapPositionTitle.find(record.m_nPositionId);
            title != g_guildInfo.m_mapPositionTitle.end())
            record.m_strPositionTitle = title->second;
    m_positionText[row]->SetTextFit(record.m_strPositionTitle.c_str());
    m_positionText[row]->Move(109, base);
    // Buttons exist only if they were made for a master; otherwise the row shows the position as
    // plain text.
    if (m_positionButton[row])
        m_positionButton[row]->Move(150, base - 4);
    m_jobText[row]->SetTextFit(GetJobDisplayName(record.m_nJob, record.m_nSex).c_str());
    m_jobText[row]->Move(175, base);
    const std::string level = FormatMsgText("%d", {record.m_nLevel});
    TextOutRight(260, base, level.c_str(), 0, 0, 12, 0, 0);
    const std::string share = FormatMsgText("%3.0f%%", {static_cast<double>(record.m_fExpShare)});
    TextOutRight(300, base, share.c_str(), 0, 0, 12, 0, 0);
    const std::string exp = FormatMsgText("%d", {record.m_nExp});
    TextOutRight(377, base, exp.c_str(), 0, 0, 12, record.m_nExp >= kMaxContribution ? kRed : 0, 0);
    const std::string date = FormatDatePattern(Msg(3011), plat::LocalTimeOf(record.m_lastLogin), 128);
    const std::string login = FormatMsgText(Msg(3012), {date});
    TextOut(8, base + 17, login.c_str(), 0, 0, 11, kLoginColour, 0);
    return true;
}

// Renders the heads that OnDraw noted. The queue is flushed before the base class draws, so the
// heads are sent out ahead of what it adds.
void UIGuildMemberManageWnd::OnDrawDirect() {
    for (const auto& [member, top] : m_heads) {
        bool drawn = false;
        DrawHead(member, top, &drawn);
    }
    FlushRenderItems();
    UIGuildWnd::OnDrawDirect();
}

void UIGuildMemberManageWnd::OnDraw() {
    UIGuildWnd::OnDraw();
    // The list of heads is rebuilt with the rows; otherwise heads of members scrolled away would
    // still be rendered.
    m_heads.clear();
    // All six sets of controls are parked off the page, including the one beyond the visible rows.
    // DrawMemberRow moves back those it uses.
    for (int i = 0; i < 6; ++i) {
        for (UIWindow* w : {static_cast<UIWindow*>(m_hiddenText[i]), static_cast<UIWindow*>(m_nameText[i]),
                            static_cast<UIWindow*>(m_positionText[i]), static_cast<UIWindow*>(m_jobText[i]),
                            static_cast<UIWindow*>(m_positionButton[i])})
            if (w)
                w->Move(-200, -200);
    }
    // Sorting changes m_members itself before the rows are drawn, so the indexes used by clicks
    // and menus follow the order on screen.
    if (g_optionState.m_bGuildMemberListSort)
        SortGuildMembersOnlineFirst(m_members);
    const int e = m_extraRowHeight;
    const uint32_t frame = Chip(14, 6);
    DrawBox(5, 46, 377, e / 2 + 237, frame);
    FillBox(5, 66, 377, 1, frame);
    for (int i = 1; i <= 6 - e * 6 / 36; ++i)
        FillBox(5, i * RowHeight() + 66, 377, 1, frame);
    // Column 0 is handled alone because it has no dividing line on its left; the loop draws a line
    // and, if sorted, a title fill for columns 1 to 5.
    if (m_sortColumn == 0)
        FillBox(6, 47, kColumnWidth[0], 19, kTitleFill);
    for (int k = 0; k < 5; ++k) {
        FillBox(kColumnStart[k + 1] - 1, 46, 1, e / 2 + 237, frame);
        if (m_sortColumn == k + 1)
            FillBox(kColumnStart[k + 1], 47, kColumnWidth[k + 1], 19, kTitleFill);
    }
    static constexpr int kTitles[6] = {407, 503, 504, 408, 506, 507};
    for (int k = 0; k < 6; ++k) {
        const char* title = Msg(kTitles[k]);
        TextOut(kColumnStart[k] + 4, 51, title, 0, 0, 12, 0, 0);
        if (k == m_sortColumn) {
            // Direction 1 shows the up arrow and 2 the down arrow, placed right after the measured
            // title; another value shows none.
            const int direction = m_sortDirection[k];
            const char* arrow = direction == 1   ? "guild\\guild_arrow_up.bmp"
                                : direction == 2 ? "guild\\guild_arrow_down.bmp"
                                                 : nullptr;
            if (arrow)
                DrawBitmap(kColumnStart[k] + 4 + GetTextWidth(title, 0, 0, 12, 0), 53,
                           GetUiBitmap(UiName(arrow)), true);
        }
    }
    int counter = 0, row = 0;
    for (CGuildMemberInfo& m : m_members)
        if (DrawMemberRow(m, counter, row))
            ++counter, ++row;
}

// Returns an index into the whole list, or -1 outside the rows and below the last member. If
// RowHeight() is 44, scrollPos 3 and columns 1, a y of 160 gives 94 / 44 = 2, plus 3, so entry 5.
int UIGuildMemberManageWnd::HitRow(int x, int y) const {
    if (x < 5 || x > 382 || y < 66 || y > 283)
        return -1;
    const int index = (y - 66) / RowHeight() + m_paging.scrollPos * m_paging.columns;
    return index < MemberCount() ? index : -1;
}

void UIGuildMemberManageWnd::OnLBtnDown(int x, int y) {
    UIGuildWnd::OnLBtnDown(x, y);
    // A press on the titles sorts and returns, so the selection index is not touched. At y 66,
    // where titles and rows meet, the title wins because it is tested first.
    if (x >= 6 && x <= 381 && y >= 47 && y <= 66) {
        for (int k = 0; k < 6; ++k)
            if (x >= kColumnStart[k] && x <= kColumnStart[k] + kColumnWidth[k]) {
                Sort(k);
                break;
            }
        return;
    }
    SelectEntry(m_paging, HitRow(x, y));
}

// The press selects the member and the release opens the menu, so the menu is built for the row
// under the pointer.
void UIGuildMemberManageWnd::OnRBtnDown(int x, int y) { SelectEntry(m_paging, HitRow(x, y)); }

void UIGuildMemberManageWnd::OnRBtnUp(int, int) { SendMsg(this, kMsgOpenMenu, 0, 0, 0, 0); }

void UIGuildMemberManageWnd::OnWheel(int delta) { WheelRows(m_paging, delta); }

// Choosing the sorted column again swaps directions 1 and 2, while another column starts at 1. The
// column also indexes m_sortDirection, so it must lie in the range 0 to 5.
void UIGuildMemberManageWnd::Sort(int column) {
    int& direction = m_sortDirection[column];
    if (column == m_sortColumn) {
        direction = direction == 1 ? 2 : 1;
    } else {
        m_sortColumn = column;
        direction = 1;
    }
    SortGuildMembers(m_members, column, direction);
    Invalidate();
}

// Sorts by position without reversing a position sort already in use, then stores that order in
// the guild record.
void UIGuildMemberManageWnd::ResortByPosition() {
    if (m_sortColumn >= 0) {
        // Sort flips the direction when the column is unchanged, so it is flipped here beforehand.
        // Column 1 in direction 2 becomes 1 here and 2 again in Sort; another column gives way to
        // column 1 in direction 1.
        int& direction = m_sortDirection[m_sortColumn];
        direction = direction == 1 ? 2 : 1;
    }
    Sort(1);
    // The record is emptied and filled again from m_members. This works because m_members is a
    // separate copy that clearing the record does not touch.
    g_guildInfo.ClearMembers();
    for (const CGuildMemberInfo& m : m_members)
        g_guildInfo.AddMember(m);
}

void UIGuildMemberManageWnd::OpenPositionList(UIWindow* sender) {
    if (!m_positionButton[0])
        return;
    // The row is found by comparing the sender with the stored buttons; a sender that is none of
    // them counts as row 0.
    int row = 0;
    for (int i = 0; i < 6; ++i)
        if (m_positionButton[i] == sender)
            row = i;
    // The row becomes a list index and is stored as the selection, because the combo box's answer
    // carries only the position, and ChoosePosition takes the member from here.
    m_paging.selected = row + m_paging.scrollPos;
    Invalidate();
    if (g_windowMgr.GetWindow(kWndComboBox))
        g_windowMgr.DeleteWindow(kWndComboBox);
    UIWindow* list = g_windowMgr.MakeWindow(kWndComboBox);
    if (!list)
        return;
    const int count = static_cast<int>(g_guildInfo.m_mapPositionTitle.size());
    // Line k has to stand for position k, since the line index comes back as the position. A
    // number without a title therefore gets an empty line, not a gap that would shift the later
    // ones.
    for (int k = 0; k < count; ++k) {
        auto it = g_guildInfo.m_mapPositionTitle.find(k);
        const std::string title =
            FormatMsgText("%s", {it == g_guildInfo.m_mapPositionTitle.end() ? "" : it->second});
        list->SendMsg(nullptr, kMsgAddLine, reinterpret_cast<intptr_t>(title.c_str()), 0, 0, 0);
    }
    list->SendMsg(nullptr, kMsgSelectLine, 0, 0, 0, 0);
    // A line takes 16 pixels, up to 80: 3 positions give 48, 5 or more give 80. The lower limit of
    // 1 keeps the height positive when there are none.
    list->Resize(150, std::max(1, std::min(16 * count, 80)));
    list->SendMsg(nullptr, kMsgAnswerTo, kWndGuildMemberManage, 0, 0, 0);
    int x = 88, y = RowHeight() * row + m_extraRowHeight + 101;
    LocalToScreen(&x, &y);
    list->Move(x + 1, y + 1);
}

// Changes the selected member in the local copy only. The server hears of it when OK is pressed,
// and a refresh before that discards it.
void UIGuildMemberManageWnd::ChoosePosition(int position) {
    if (m_paging.selected < 0 || m_paging.selected >= MemberCount())
        return;
    CGuildMemberInfo& m = *std::next(m_members.begin(), m_paging.selected);
    // The master's position 0 is neither taken away nor given this way.
    if (position != 0 && m.m_nPositionId != 0 && position != m.m_nPositionId) {
        m.m_nPositionId = position;
        m.m_strPositionTitle = g_guildInfo.m_mapPositionTitle[position];
        // The map is keyed by character id, so a second choice for the same member replaces the
        // first and one change per member is sent.
        m_pendingPositions[m.m_charId] = {m.m_accountId, m.m_charId, position};
    }
    PlaceOkButton();
    Invalidate();
}

// Builds the menu from who is selected and what the player may do. Without a valid selection the
// menu has no entries.
void UIGuildMemberManageWnd::OpenMemberMenu() {
    m_menu.clear();
    CGuildMemberInfo m;
    if (m_paging.selected >= 0 && GetMemberAt(m_paging.selected, m)) {
        const int a = m.m_charId, b = g_characterState.m_charId, master = g_guildInfo.m_nMasterCharId;
        const std::string& masterName = g_guildInfo.m_strMasterName;
        // The master is recognised by character id if the record has one; an id of 0 means it is
        // not known, and names are compared instead.
        const bool memberIsMaster = master != 0 ? a == master : m.m_strName == masterName;
        const bool playerIsMaster = master != 0 ? b == master : masterName == g_characterState.GetCharName();
        // On the player's own row there is just the entry for leaving, and the master does not get
        // even that.
        if (a == b) {
            if (!memberIsMaster)
                m_menu.push_back({Msg(508), kCmdLeave});
        } else {
            // The master may expel a member or hand over the mastership. A player who merely has
            // the right to expel gets that one entry, and not for the master's row.
            if (playerIsMaster) {
                m_menu.push_back({Msg(509), kCmdExpel});
                m_menu.push_back({Msg(2923), kCmdMaster});
            } else if (g_guildInfo.m_bCanExpel && !memberIsMaster) {
                m_menu.push_back({Msg(509), kCmdExpel});
            }
            if (m.m_nOnline) {
                CPartyMemberInfo party;
                g_partyState.FindPartyMemberByName(party, m.m_strName);
                // The party entry appears when the player has a party and this member was not
                // found in it.
                if (!g_partyState.m_partyList.empty() && !party.m_bValid)
                    m_menu.push_back({Msg(1330), kCmdParty});
                m_menu.push_back({Msg(2043), kCmdWhisper});
            }
            // Mail does not need the member to be online, so it stands outside the test above.
            m_menu.push_back({Msg(2808), kCmdMail});
        }
    }
    OpenMenu(m_menu, kWndGuildMemberManage);
}

void UIGuildMemberManageWnd::DoMenuCommand(int index) {
    // Both indexes are checked again, because the list can have been replaced between opening the
    // menu and the answer.
    if (index < 0 || index >= static_cast<int>(m_menu.size()) || m_paging.selected < 0 ||
        m_paging.selected >= MemberCount())
        return;
    CGuildMemberInfo& m = *std::next(m_members.begin(), m_paging.selected);
    // The commands below address the member by name or act on that person, so a member whose name
    // is still the placeholder gets a red chat line instead.
    if (m.m_strName.find("<NAMELESS>") != std::string::npos) {
        RedChatLine(Msg(3041));
        return;
    }
    switch (m_menu[static_cast<size_t>(index)].code) {
    case kCmdParty:
        ToMode(modemsg::kPartyInvitationName, reinterpret_cast<intptr_t>(m.m_strName.c_str()));
        break;
    case kCmdExpel:
        if (UIWindow* prompt = g_windowMgr.MakeWindow(kWndGuildBanReasonDesc)) {
            // The array lives only in this block, so the prompt has to read the three ids during
            // the SendMsg call.
            const int ids[3] = {g_guildInfo.m_nGuildId, m.m_accountId, m.m_charId};
            prompt->SendMsg(this, kMsgLayout, reinterpret_cast<intptr_t>(ids), 0, 0, 0);
        }
        break;
    case kCmdLeave:
        // Leaving is offered only for the player's own row, and the account is compared once more
        // before the prompt opens.
        if (static_cast<uint32_t>(m.m_accountId) == g_identityState.GetAccountId())
            g_windowMgr.MakeWindow(kWndGuildLeaveReasonDesc);
        break;
    case kCmdWhisper: {
        std::string tag;
        // A friend who is also in the guild gets the friend tag, as that test comes first;
        // somebody who is neither gets an empty one.
        if (g_partyState.IsFriendNameExact(m.m_strName))
            tag = Msg(102);
        else if (g_partyState.IsGuildMemberGid(m.m_charId))
            tag = "GuildMember";
        const std::string id = CGameStateHelpers::FormatIdCode(static_cast<uint32_t>(m.m_charId));
        g_windowMgr.SendMsg(kMsgWhisper, reinterpret_cast<intptr_t>(m.m_strName.c_str()),
                            reinterpret_cast<intptr_t>(tag.c_str()), reinterpret_cast<intptr_t>(id.c_str()),
                            0);
        break;
    }
    case kCmdMail:
        ToMode(modemsg::kCheckMailRecipient, reinterpret_cast<intptr_t>(m.m_strName.c_str()));
        break;
    case kCmdMaster: {
        // Both numbers are copied before the box opens, since afterwards neither the reference m
        // nor this window can be relied on.
        const int charId = m.m_charId;
        const int serial = m_serial;
        const std::string question = FormatMsgText(Msg(2924), {m.m_strName, m.m_strName});
        const int answer = g_windowMgr.ShowMessageBox(question.c_str(), 2, 1, 0, 0, BoxTitle(), 280, 120, 0);
        // The box runs frames: they may have removed every window, this one with them.
        if (g_windowMgr.FindWindowBySerial(serial) != this)
            return;
        // Only a yes hands the mastership over: a quit answers the box too, and the page is then
        // usually still alive.
        if (answer != MB_RESULT_YES)
            break;
        // The box runs frames: a member list may have replaced the rows meanwhile, so the member
        // asked about is found again by character id, and nothing changes when it has left.
        const auto asked = std::find_if(m_members.begin(), m_members.end(),
                                        [charId](const CGuildMemberInfo& e) { return e.m_charId == charId; });
        if (asked == m_members.end())
            break;
        asked->m_nPositionId = 0;
        asked->m_strPositionTitle = g_guildInfo.m_mapPositionTitle[0];
        m_pendingPositions[asked->m_charId] = {asked->m_accountId, asked->m_charId, 0};
        // The handover is sent at once, without the OK button, and position changes that were
        // still pending go out in the same request.
        g_guildInfo.m_mapMemberPositionChange = m_pendingPositions;
        ToMode(modemsg::kGuildMemberPositions);
        break;
    }
    default:
        break;
    }
}

intptr_t UIGuildMemberManageWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                         intptr_t d) {
    switch (msg) {
    case kMsgControl:
        switch (a) {
        case kCtlOk:
            if (!m_pendingPositions.empty()) {
                // The request carries no data of its own, so the map has to be in the guild record
                // before ToMode is called. After that the local map is emptied, which also takes
                // the OK button off the page.
                g_guildInfo.m_mapMemberPositionChange = m_pendingPositions;
                ToMode(modemsg::kGuildMemberPositions);
                m_pendingPositions.clear();
                PlaceOkButton();
            }
            return 0;
        case kCtlClose:
            g_windowMgr.DeleteWindow(kWndGuild);
            return 0;
        case kCtlCheckBox:
            // The option is shared state, so the choice outlasts this page. The redraw that
            // follows does the sorting.
            g_optionState.m_bGuildMemberListSort = g_optionState.m_bGuildMemberListSort ? 0 : 1;
            Invalidate();
            return 0;
        case kPositionButton:
            OpenPositionList(sender);
            return 0;
        default:
            return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
        }
    case kMsgScrollRows:
    case kMsgPageUp:
    case kMsgPageDown:
        return ScrollRows(m_paging, msg, a, MemberCount());
    case kMsgListChoice:
        ChoosePosition(static_cast<int>(a));
        return 0;
    case kMsgMenuChoice:
        DoMenuCommand(static_cast<int>(a));
        return 0;
    case kMsgOpenMenu:
        OpenMemberMenu();
        return 0;
    case kMsgRefresh:
        // The fresh list overwrites the edited rows, so the pending changes are dropped with them;
        // otherwise OK would send positions the page no longer shows.
        m_pendingPositions.clear();
        m_members = g_guildInfo.m_listMember;
        InvalidateAll();
        PlaceOkButton();
        // The number of members may have changed, so the scroll range is computed after the new
        // list is in place.
        UpdateScrollRange();
        return 0;
    case kMsgPositionsConfirmed:
        m_members = g_guildInfo.m_listMember;
        for (int i = 0; i < 6; ++i) {
            // A player who was not the master when the page was made has no buttons yet. They are
            // created here and then switched on or off by the current master flag.
            if (!m_positionButton[i])
                MakePositionButton(i, i * RowHeight() + m_extraRowHeight + 82);
            m_positionButton[i]->Activate(PlayerIsMaster());
        }
        // Comes after the list has been copied, because it sorts m_members and writes the result
        // back to the guild record.
        ResortByPosition();
        return 0;
    default:
        return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
