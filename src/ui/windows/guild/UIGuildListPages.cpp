/*
 * Draws two scrolling lists and an editable notice from the shared g_guildInfo record. OnCreate
 * builds the controls and asks the game mode for data; kMsgRefresh then redraws, and on the list
 * pages also fits the scroll range to the new number of entries. The list pages keep no copy of
 * their entries: drawing, hit testing and scrolling all go through m_paging and EntryCount, which
 * reads the record at that moment. Their text controls are made once, one set per visible row, and
 * are filled and moved at each draw. The notice page reads its two edit fields when the send
 * button is pressed, checks the words and passes the text on.
 */
#include "ui/windows/guild/UIGuildListPages.h"

#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/WordFilter.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

#include <iterator>

using namespace guildwnd;

namespace {

constexpr int kRowHeight = 19;
// The top of a row's text: row 0 is at 68 and row 3 at 3 * 19 + 68 = 125. The row itself begins 3
// pixels higher, at 65, where the hit test starts.
int RowY(int row) { return row * kRowHeight + 68; }

// Sets the bar along the right edge. The pages' row hit test stops 14 pixels before that edge, so
// a press on the bar selects no row.
UIScrollBar* AddBar(UIWindow* parent) {
    auto* bar = new UIScrollBar();
    bar->Create(parent->m_w - 15, 63, 1, parent->m_h - 87);
    parent->AddChild(bar);
    return bar;
}

/// The row hit test of the two list pages: rows of 19 pixels from y 65, `rows` + 1 of them.
int HitRow(const UIWindow& page, int x, int y, int rows) {
    // The limit is counted from the title row at y 46. For 11 rows it is 19 * 12 + 46 = 274, the
    // same as 65 + 11 * 19, so the result runs from 0 to 10, or is -1 outside the rows.
    if (x <= 3 || x > page.m_w - 14 || y < 65 || y >= kRowHeight * (rows + 1) + 46)
        return -1;
    return (y - 65) / kRowHeight;
}

} // namespace

// ---------------------------------------------------------------- both list pages

UIGuildListPage::UIGuildListPage(int rows) {
    m_paging.selected = 0;
    m_paging.visibleRows = rows;
}

// Walks to the scroll position entry by entry and stops at the end of the list, so a scroll
// position past a shortened list draws nothing.
template <class List, class Draw> void UIGuildListPage::DrawShownRows(const List& list, int rows, Draw draw) {
    auto it = list.begin();
    for (int skip = 0; skip < m_paging.scrollPos && it != list.end(); ++skip)
        ++it;
    for (int row = 0; row < rows && it != list.end(); ++row, ++it) {
        const int y = RowY(row);
        // The selection is an index into the whole list, not a row: with scrollPos 4, row 2 is
        // highlighted when selected is 6. The bar is filled before draw runs, so the text lies on
        // top of it.
        if (m_paging.scrollPos + row == m_paging.selected)
            FillBox(5, y - 3, m_w - 24, 18, Chip(6, 2));
        draw(*it, row, y);
    }
}

void UIGuildListPage::UpdateScrollRange() { m_paging.UpdateScrollRange(EntryCount()); }

void UIGuildListPage::OnLBtnDown(int x, int y) {
    UIGuildWnd::OnLBtnDown(x, y);
    // HitRow knows only rows on the page; EntryAtRow turns the row into an entry of the list
    // before it is selected.
    SelectEntry(m_paging, m_paging.EntryAtRow(HitRow(*this, x, y, m_paging.visibleRows), EntryCount()));
}

void UIGuildListPage::OnWheel(int delta) { WheelRows(m_paging, delta); }

intptr_t UIGuildListPage::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a != kCtlClose)
            return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
        // The close button removes the window under kWndGuild, not this page's own id.
        g_windowMgr.DeleteWindow(kWndGuild);
        return 0;
    case kMsgScrollRows:
    case kMsgPageUp:
    case kMsgPageDown:
        return ScrollRows(m_paging, msg, a, EntryCount());
    default:
        return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---------------------------------------------------------------- expelled members

int UIGuildBanishedMemberWnd::EntryCount() const {
    return static_cast<int>(g_guildInfo.m_listBanished.size());
}

void UIGuildBanishedMemberWnd::OnCreate(int, int) {
    CreateTabs();
    // An empty master name is taken to mean that the guild's basic information has not come yet,
    // so page 0 is requested first.
    if (g_guildInfo.m_strMasterName.empty())
        ToMode(modemsg::kGuildPage, 0);
    g_guildInfo.m_bBanishedRequested = 1;
    ToMode(modemsg::kGuildPage, 4);
    m_paging.bar = AddBar(this);
    // The texts are made once, one pair per visible row. OnDraw gives them their contents and
    // places, so scrolling creates no controls.
    for (int i = 0; i < kRows; ++i) {
        m_nameText[i] = AddRowText(78, 8, 63 + kRowHeight * i);
        m_reasonText[i] = AddRowText(288, 156, 63 + kRowHeight * i);
    }
    // The range fits the entries known now; the answer to the request above is covered by the
    // refresh message.
    UpdateScrollRange();
}

void UIGuildBanishedMemberWnd::OnDraw() {
    UIGuildWnd::OnDraw();
    // Every row's texts are parked off the page first, as a shorter list or a scroll would
    // otherwise leave old names standing in rows without an entry.
    for (int i = 0; i < kRows; ++i) {
        m_nameText[i]->Move(-200, -200);
        m_reasonText[i]->Move(-200, -200);
    }
    FillBox(4, 45, m_w - 22, m_h - 19 - 69, Chip(14, 6));
    // Grid row 0 is the title row at y 46, which leaves 11 rows, the value of kRows, for entries
    // from y 65 on.
    for (int row = 0; row < 12; ++row) {
        FillBox(5, row * kRowHeight + 46, 82, 18, Chip(2, 2));
        FillBox(88, row * kRowHeight + 46, 292, 18, Chip(2, 2));
    }
    TextOut(8, 49, Msg(407), 0, 0, 12, 0, 0);
    TextOut(91, 49, Msg(462), 0, 0, 12, 0, 0);
    DrawShownRows(g_guildInfo.m_listBanished, kRows, [&](const auto& member, int row, int y) {
        m_nameText[row]->SetTextFit(StripNamelessTag(member.m_strName).c_str());
        m_nameText[row]->Move(8, y);
        // The reason is cut to 259 bytes before the word filter sees it. Filter changes this local
        // copy, so the record keeps the text as received.
        std::string reason = member.m_strReason.substr(0, 259);
        if (g_wordFilter.HasBannedWord(reason.c_str()))
            g_wordFilter.Filter(reason);
        m_reasonText[row]->SetTextFit(reason.c_str());
        m_reasonText[row]->Move(91, y);
    });
}

intptr_t UIGuildBanishedMemberWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                           intptr_t d) {
    if (msg == kMsgRefresh) {
        InvalidateAll();
        UpdateScrollRange();
        return 0;
    }
    return UIGuildListPage::SendMsg(sender, msg, a, b, c, d);
}

// ---------------------------------------------------------------- notice

void UIGuildNoticeWnd::OnCreate(int, int) {
    CreateTabs();
    // The notice comes with the basic information: no request of its own.
    if (g_guildInfo.m_strMasterName.empty())
        ToMode(modemsg::kGuildPage, 0);
    m_subjectEdit = new UIEditCtrlVarId();
    m_subjectEdit->Create(m_w - 60, 16);
    m_subjectEdit->Move(50, 66);
    // The length limit is set before the stored subject is put in, and the same order is used for
    // the body.
    m_subjectEdit->SetMaxLength(60);
    m_subjectEdit->SetBackColor(242, 242, 242);
    m_subjectEdit->m_id = kSubject;
    AddChild(m_subjectEdit);
    g_windowMgr.SetFocus(m_subjectEdit);
    m_subjectEdit->SetText(g_guildInfo.m_strNoticeSubject.c_str());
    m_bodyEdit = new UIEditCtrl3();
    m_bodyEdit->Create(m_w - 10, 156);
    m_bodyEdit->Move(5, 104);
    m_bodyEdit->SetMaxLength(kMaxBody);
    m_bodyEdit->SetBackColor(242, 242, 242);
    AddChild(m_bodyEdit);
    m_bodyEdit->SetText(g_guildInfo.m_strNotice.c_str());
    // The button is created for everybody but lies off the page unless the player is the master at
    // this moment. Send tests the flag again, so the button's place is not what guards the
    // request.
    const bool master = g_guildInfo.m_bIsMaster != 0;
    m_sendButton =
        login_wnd::AddButton(this, "btn_send", kSend, master ? m_w - 46 : -200, master ? m_h - 24 : -200);
}

void UIGuildNoticeWnd::OnDraw() {
    UIGuildWnd::OnDraw();
    TextOut(5, 67, FormatMsgText("%s:", {Msg(515)}).c_str(), 0, 0, 12, 0, 0);
    TextOut(5, 86, Msg(516), 0, 0, 12, 0, 0);
    // Counts the body against kMaxBody, the same limit its edit field was given, so the two cannot
    // drift apart. Without an edit field the count is 0.
    const std::string count =
        FormatMsgText("[%d/%d]", {m_bodyEdit ? m_bodyEdit->GetTextLength() : 0, kMaxBody});
    TextOutRight(m_w - 7, 266, count.c_str(), 0, 0, 12, 0, 0);
}

void UIGuildNoticeWnd::Send() {
    // The texts are held in local strings because the request below passes plain pointers, which
    // must stay valid until ToMode returns.
    const std::string subject = m_subjectEdit ? m_subjectEdit->GetText() : "";
    const std::string body = m_bodyEdit ? m_bodyEdit->GetText() : "";
    // One banned word in either field stops the whole notice. The message box is shown and nothing
    // is sent, while the fields keep their text for correction.
    if (g_wordFilter.HasBannedWord(subject.c_str()) || g_wordFilter.HasBannedWord(body.c_str())) {
        g_windowMgr.ShowMessageBox(Msg(14), 0, 1, 0, 0, BoxTitle(), 280, 120, 0);
        return;
    }
    if (g_guildInfo.m_bIsMaster)
        ToMode(modemsg::kGuildNotice, g_guildInfo.m_nGuildId, reinterpret_cast<intptr_t>(subject.c_str()),
               reinterpret_cast<intptr_t>(body.c_str()));
    InvalidateAll();
}

intptr_t UIGuildNoticeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    if (msg == kMsgControl && a == kCtlClose) {
        g_windowMgr.DeleteWindow(kWndGuild);
        return 0;
    }
    if (msg == kMsgControl && a == kSend) {
        Send();
        return 0;
    }
    if (msg == kMsgRefresh) {
        // Only a redraw: the edit fields are not filled again, so a refresh does not overwrite
        // what is being typed.
        InvalidateAll();
        return 0;
    }
    return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---------------------------------------------------------------- guild list

int UIGuildTotalInfoWnd::EntryCount() const { return static_cast<int>(g_guildInfo.m_listRanking.size()); }

void UIGuildTotalInfoWnd::OnCreate(int, int) {
    CreateTabs();
    if (g_guildInfo.m_strMasterName.empty())
        ToMode(modemsg::kGuildPage, 0);
    // The list is requested each time the page is created, even when the record already holds one;
    // until an answer comes, the earlier entries are shown.
    ToMode(modemsg::kGuildPage, 5);
    m_paging.bar = AddBar(this);
    for (int i = 0; i < kRows; ++i)
        m_nameText[i] = AddRowText(147, 8, 63 + kRowHeight * i);
    UpdateScrollRange();
}

void UIGuildTotalInfoWnd::OnDraw() {
    UIGuildWnd::OnDraw();
    for (UIStaticText* t : m_nameText)
        t->Move(-200, -200);
    FillBox(4, 45, m_w - 22, m_h - 69, Chip(14, 6));
    // The three arrays share the column index. A column starts one pixel after the previous one
    // ends, which leaves the grid line: 5 + 151 + 1 = 157, then 157 + 82 + 1 = 240 and 240 + 70 +
    // 1 = 311.
    constexpr int kStart[4] = {5, 157, 240, 311}, kWidth[4] = {151, 82, 70, 70},
                  kTitle[4] = {517, 518, 519, 520};
    for (int row = 0; row < 12; ++row)
        for (int k = 0; k < 4; ++k)
            FillBox(kStart[k], row * kRowHeight + 46, kWidth[k], 18, Chip(2, 2));
    for (int k = 0; k < 4; ++k)
        TextOut(kStart[k] + 3, 49, Msg(kTitle[k]), 0, 0, 12, 0, 0);
    DrawShownRows(g_guildInfo.m_listRanking, kRows, [&](const auto& guild, int row, int y) {
        // The name goes through a text control so that it can be fitted to its width; the short
        // numbers are drawn straight onto the page.
        m_nameText[row]->SetTextFit(guild.m_strName.c_str());
        m_nameText[row]->Move(8, y);
        TextOut(160, y, FormatMsgText("%d", {guild.m_nLevel}).c_str(), 0, 0, 12, 0, 0);
        TextOut(243, y, FormatMsgText("%d/%d", {guild.m_nMemberCount, guild.m_nMaxMembers}).c_str(), 0, 0, 12,
                0, 0);
        TextOut(314, y, FormatMsgText("%d", {guild.m_nRank}).c_str(), 0, 0, 12, 0, 0);
    });
}

intptr_t UIGuildTotalInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    // A longer list after a refresh scrolls as far as it reaches, as on the expelled page.
    if (msg == kMsgRefresh)
        UpdateScrollRange();
    // The refresh message is passed on after the range is set, so the base classes still do their
    // own part of it.
    return UIGuildListPage::SendMsg(sender, msg, a, b, c, d);
}
