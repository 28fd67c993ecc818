/*
 * Shows a scrolling copy of the guild's positions and collects the master's edits until OK hands
 * them over. OnCreate builds one set of controls per visible row and OnDraw moves and refills
 * them, so a control's row plus the scroll position tells which position it stands for. Control
 * messages reach SendMsg and end in EditRow, which changes both the displayed copy and a map keyed
 * by position id. OK passes that map through g_guildInfo, since its message to the mode carries no
 * data.
 */
#include "ui/windows/guild/UIGuildPositionManageWnd.h"

#include "base/MsgFormat.h"
#include "mode/game/ModeMessages.h"
#include "res/BitmapRes.h"
#include "state/GameStateTypes.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

using namespace guildwnd;

namespace {

// Each start is the previous start plus its width plus one pixel, which leaves a grid line: 5 + 50
// + 1 = 56, 56 + 100 + 1 = 157. Change both arrays together.
constexpr int kColumnStart[6] = {5, 56, 157, 218, 279, 340};
constexpr int kColumnWidth[6] = {50, 100, 60, 60, 60, 60};
constexpr int kColumnTitle[6] = {510, 511, 512, 513, 2499, 514};
constexpr int kPositionRowHeight = 19;

int PositionRowY(int row) { return row * kPositionRowHeight + 68; }

// Empty slots are skipped, so a null sender gives -1 instead of matching a row that has no
// control.
template <class T, size_t N> int RowOf(T* const (&controls)[N], const UIWindow* sender) {
    for (size_t i = 0; i < N; ++i)
        if (controls[i] && controls[i] == sender)
            return static_cast<int>(i);
    return -1;
}

} // namespace

UIGuildPositionManageWnd::UIGuildPositionManageWnd() {
    m_paging.selected = 0;
    m_paging.visibleRows = kRows;
}

void UIGuildPositionManageWnd::OnCreate(int, int) {
    CreateTabs();
    m_positions = g_guildInfo.m_listPosition;
    if (g_guildInfo.m_strMasterName.empty())
        ToMode(modemsg::kGuildPage, 0);
    g_guildInfo.m_bPositionsRequested = 1;
    ToMode(modemsg::kGuildPage, 2);
    m_paging.bar = new UIScrollBar();
    m_paging.bar->Create(m_w - 15, 41, 1, m_h - 70);
    AddChild(m_paging.bar);
    const bool master = g_guildInfo.m_bIsMaster != 0;
    auto box = [this](int x, int y) {
        auto* b = new UICheckBox();
        b->Create(12, 12);
        b->SetBitmaps(UiName("checkbox_1.bmp").c_str(), UiName("checkbox_0.bmp").c_str());
        b->SetCheckSilent(0);
        b->Move(x, y);
        AddChild(b);
        return b;
    };
    auto edit = [this](int w, int maxLength, int id, int x, int y) {
        auto* e = new UIEditCtrlVarId();
        e->Create(w, 16);
        e->SetMaxLength(maxLength);
        e->SetBackColor(242, 242, 242);
        e->m_id = id;
        e->Move(x, y);
        AddChild(e);
        return e;
    };
    // The master gets boxes and edits, others get plain texts, and the slots of the unused kind
    // stay null. OnDraw and the handlers test for those nulls to tell the two layouts apart.
    for (int row = 0; row < kRows; ++row) {
        const int y = 66 + kPositionRowHeight * row;
        if (master) {
            m_joinRightBox[row] = box(m_w - 148, y);
            m_punishRightBox[row] = box(m_w - 48, y);
            m_storageRightBox[row] = box(m_w - 124, y);
            m_titleEdit[row] = edit(96, 30, kTitleEdit, 59, y);
            m_shareEdit[row] = edit(26, 2, kShareEdit, 343, y);
        } else {
            m_titleText[row] = AddRowText(96, 59, y);
            m_shareText[row] = AddRowText(26, 343, y);
        }
    }
    m_okButton = login_wnd::AddButton(this, "btn_ok", kCtlOk, -200, -200);
    m_enterControlId = kCtlOk;
    PlaceOkButton();
    UpdateScrollRange();
}

// OK is hidden by parking it at -200, -200 and appears only for a master with unsent edits. Call
// this after the pending map changes.
void UIGuildPositionManageWnd::PlaceOkButton() {
    if (!m_okButton)
        return;
    if (g_guildInfo.m_bIsMaster && !m_pendingPositions.empty())
        m_okButton->Move(m_w - 61, m_h - 23);
    else
        m_okButton->Move(-200, -200);
}

// Returns a copy. An index outside the list gives a default record and sets *found to false; found
// itself may be null.
CGuildPositionInfo UIGuildPositionManageWnd::GetPositionAt(int index, bool* found) const {
    const bool there = index >= 0 && index < Count();
    if (found)
        *found = there;
    return there ? *std::next(m_positions.begin(), index) : CGuildPositionInfo();
}

void UIGuildPositionManageWnd::UpdateScrollRange() { m_paging.UpdateScrollRange(Count()); }

void UIGuildPositionManageWnd::Invalidate() {
    UIGuildWnd::Invalidate();
    // An edit of the page being typed in loses the focus, and so reports its text, whenever the
    // page redraws; the report redraws the page again while the focus is still being taken.
    UIWindow* focus = g_windowMgr.m_focus;
    if (focus && focus->IsDescendantOf(this) && !m_takingFocus) {
        // The flag goes up before SetFocus because the edit's report calls Invalidate again while
        // m_focus may still name that edit; the nested call then skips this block.
        m_takingFocus = true;
        g_windowMgr.SetFocus(nullptr);
        m_takingFocus = false;
    }
}

void UIGuildPositionManageWnd::OnDraw() {
    UIGuildWnd::OnDraw();
    // The row controls are parked outside the page first, because the filling loop stops at the
    // end of the list. With four positions and no scrolling, rows 4 to 10 stay hidden instead of
    // keeping old contents.
    for (int row = 0; row < kRows; ++row)
        for (UIWindow* w :
             {static_cast<UIWindow*>(m_joinRightBox[row]), static_cast<UIWindow*>(m_punishRightBox[row]),
              static_cast<UIWindow*>(m_storageRightBox[row]), static_cast<UIWindow*>(m_shareEdit[row]),
              static_cast<UIWindow*>(m_titleEdit[row]), static_cast<UIWindow*>(m_shareText[row]),
              static_cast<UIWindow*>(m_titleText[row])})
            if (w)
                w->Move(-200, -200);
    FillBox(4, 45, m_w - 22, m_h - 19 - 69, Chip(14, 6));
    // The twelve rows are the title row plus kRows, with tops from 46 to 11 * 19 + 46 = 255. A
    // change of kRows needs the same change here and in RowAt.
    for (int row = 0; row < 12; ++row)
        for (int k = 0; k < 6; ++k)
            FillBox(kColumnStart[k], row * kPositionRowHeight + 46, kColumnWidth[k], 18, Chip(2, 2));
    for (int k = 0; k < 6; ++k)
        TextOut(kColumnStart[k] + 3, 49, Msg(kColumnTitle[k]), 0, 0, 12, 0, 0);
    CBitmapRes* checked = GetUiBitmap(UiName("checkbox_1.bmp"));
    CBitmapRes* unchecked = GetUiBitmap(UiName("checkbox_0.bmp"));
    for (int row = 0; row < kRows; ++row) {
        const int index = m_paging.scrollPos + row;
        bool found = false;
        const CGuildPositionInfo p = GetPositionAt(index, &found);
        if (!found)
            break;
        const int y = PositionRowY(row);
        if (index == m_paging.selected)
            FillBox(5, y - 3, m_w - 24, 18, Chip(6, 2));
        const std::string ranking = FormatMsgText("%d", {p.m_nRanking});
        TextOut(8, y, ranking.c_str(), 0, 0, 12, 0, 0);
        if (m_titleEdit[row]) {
            m_titleEdit[row]->SetText(p.m_strTitle.c_str());
            m_titleEdit[row]->Move(59, y - 2);
        } else if (m_titleText[row]) {
            m_titleText[row]->SetTextFit(p.m_strTitle.c_str());
            m_titleText[row]->Move(59, y - 2);
        }
        const struct {
            UICheckBox* box;
            int right, x;
        } rights[] = {{m_joinRightBox[row], p.m_bInvite, 160},
                      {m_punishRightBox[row], p.m_bExpel, 221},
                      {m_storageRightBox[row], p.m_bStorage, 282}};
        // Without a box the viewer is not the master, so the right is painted as a bitmap in the
        // place the box would take.
        for (const auto& r : rights) {
            if (r.box) {
                r.box->SetCheckSilent(r.right ? 1 : 0);
                r.box->Move(r.x, y);
            } else {
                DrawBitmap(r.x, y, r.right ? checked : unchecked, false);
            }
        }
        // The edit holds the bare number for OnShare to read back, with the percent sign painted
        // beside it. The plain text carries the sign itself, so 5 reads "5 %".
        if (m_shareEdit[row]) {
            m_shareEdit[row]->SetText(FormatMsgText("%d", {p.m_nTaxPercent}).c_str());
            m_shareEdit[row]->Move(343, y - 2);
            TextOut(373, y, "%", 0, 0, 12, 0, 0);
        } else if (m_shareText[row]) {
            m_shareText[row]->SetTextFit(FormatMsgText("%d %s", {p.m_nTaxPercent, "%"}).c_str());
            m_shareText[row]->Move(343, y - 2);
        }
    }
}

// Gives the entry under a point, or -1 outside the rows. The title row ends at 65 and the last row
// before 19 * 12 + 46 = 274, so the division yields 0 to 10: y 84 gives (84 - 65) / 19 = 1.
int UIGuildPositionManageWnd::RowAt(int x, int y) const {
    if (x <= 3 || x > m_w - 14 || y < 65 || y >= kPositionRowHeight * 12 + 46)
        return -1;
    return m_paging.EntryAtRow((y - 65) / kPositionRowHeight, Count());
}

void UIGuildPositionManageWnd::OnLBtnDown(int x, int y) {
    UIGuildWnd::OnLBtnDown(x, y);
    OnRBtnDown(x, y);
}

void UIGuildPositionManageWnd::OnRBtnDown(int x, int y) { SelectEntry(m_paging, RowAt(x, y)); }

void UIGuildPositionManageWnd::OnWheel(int delta) { WheelRows(m_paging, delta); }

// Row 2 at scroll position 3 is entry 5; an index past the list changes nothing. The whole record
// is stored under its position id, so several edits of one position make a single pending entry.
template <class Edit> void UIGuildPositionManageWnd::EditRow(int row, Edit edit) {
    const int index = row + m_paging.scrollPos;
    if (index < 0 || index >= Count())
        return;
    CGuildPositionInfo& shown = *std::next(m_positions.begin(), index);
    CGuildPositionInfo p = shown;
    // A later edit of the same position starts from the copy kept of the earlier one.
    if (auto it = m_pendingPositions.find(p.m_nPositionId); it != m_pendingPositions.end())
        p = it->second;
    edit(p);
    m_pendingPositions[p.m_nPositionId] = p;
    // The row shows what was entered (a share as clamped) until the server's list replaces it.
    shown = p;
}

void UIGuildPositionManageWnd::OnCheck(UIWindow* sender, int state) {
    if (!m_joinRightBox[0])
        return;
    if (const int row = RowOf(m_joinRightBox, sender); row >= 0)
        EditRow(row, [state](CGuildPositionInfo& p) { p.m_bInvite = state; });
    else if (const int row2 = RowOf(m_punishRightBox, sender); row2 >= 0)
        EditRow(row2, [state](CGuildPositionInfo& p) { p.m_bExpel = state; });
    else if (const int row3 = RowOf(m_storageRightBox, sender); row3 >= 0)
        EditRow(row3, [state](CGuildPositionInfo& p) { p.m_bStorage = state; });
}

void UIGuildPositionManageWnd::OnTitle(UIWindow* sender) {
    if (!m_titleEdit[0])
        return;
    const int row = std::max(0, RowOf(m_titleEdit, sender));
    const std::string title = m_titleEdit[row]->GetText();
    EditRow(row, [&title](CGuildPositionInfo& p) { p.m_strTitle = title; });
}

// Empty or non-numeric text becomes 0 through atoi and is stored without a message. A number
// outside the range is reported and pulled to the nearer limit, so 75 is stored as 50; the next
// draw puts the stored value back into the edit.
void UIGuildPositionManageWnd::OnShare(UIWindow* sender) {
    if (!m_shareEdit[0])
        return;
    const int row = std::max(0, RowOf(m_shareEdit, sender));
    int share = std::atoi(m_shareEdit[row]->GetText());
    if (share < 0 || share > kMaxShare) {
        RedChatLine(FormatMsgText(Msg(3486), {kMaxShare}));
        share = std::clamp(share, 0, kMaxShare);
    }
    EditRow(row, [share](CGuildPositionInfo& p) { p.m_nTaxPercent = share; });
}

intptr_t UIGuildPositionManageWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                           intptr_t d) {
    switch (msg) {
    case kMsgControl:
        switch (a) {
        case kCtlOk:
            if (!m_pendingPositions.empty()) {
                // The map must be in g_guildInfo before the mode is told, as the message has no
                // arguments. Clearing the page's own map afterwards starts a new round of edits.
                g_guildInfo.m_mapPositionChange = m_pendingPositions;
                ToMode(modemsg::kGuildPositionRecords);
                m_pendingPositions.clear();
                if (m_okButton)
                    m_okButton->Move(-200, -200);
                InvalidateAll();
            }
            return 0;
        case kCtlClose:
            g_windowMgr.DeleteWindow(kWndGuild);
            return 0;
        case kCtlCheckBox:
            OnCheck(sender, static_cast<int>(b));
            break;
        case kTitleEdit:
            OnTitle(sender);
            break;
        case kShareEdit:
            OnShare(sender);
            break;
        default:
            return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
        }
        // The check box, title and share cases break to here: the edit may have been the first
        // pending one, so OK may have to appear.
        PlaceOkButton();
        InvalidateAll();
        return 0;
    case kMsgScrollRows:
    case kMsgPageUp:
    case kMsgPageDown:
        return ScrollRows(m_paging, msg, a, Count());
    case kMsgRefresh:
        // Only the displayed copy is replaced. Unsent edits stay in the pending map, so OK can
        // remain visible, and the next edit of such a position still builds on them.
        m_positions = g_guildInfo.m_listPosition;
        InvalidateAll();
        PlaceOkButton();
        UpdateScrollRange();
        return 0;
    default:
        return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
