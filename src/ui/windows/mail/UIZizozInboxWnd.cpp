/*
 * Lists the stored mails page by page, with tabs, search, reply and deletion. The constructor
 * requests the mailbox and marks the list incomplete; until the manager marks it complete, OnDraw
 * shows a loading notice and SendMsg accepts nothing but the close button. Drawing is what fills
 * the rows: DrawMail sets the captions and notes in m_rowMails which mail each row stands for, and
 * clicks, replies and deletions read that table. Drawing also removes expired mails from the
 * manager's list. Changing the page or tab clears the table and leaves the refilling to the next
 * drawing.
 */
#include "ui/windows/mail/UIZizozInboxWnd.h"

#include "data/tables/MsgString.h"
#include "mode/game/ModeMessages.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/BitmapRes.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/TagCodec.h"
#include "ui/windows/mail/MailShared.h"
#include "ui/windows/mail/ZizozSystemMgr.h"

#include <algorithm>
#include <cstdio>

using namespace mailui;

namespace {
constexpr int kRowPitch = 44;
constexpr int kCaptionWidth = 140;
constexpr uint32_t kHoverColour = 0x51417E, kInboxSenderColour = 0x844A42, kReadColour = 0xC8C8C8;
constexpr uint32_t kCountColour = 0xC89482, kReturnedColour = 0x666673, kTimeColour = 0x0A0AE9;
constexpr int kMsgLoading = 3190, kMsgNowLoading = 3191, kMsgOfHundred = 3034, kMsgReturned = 2853;
constexpr int kMsgDeletedMail = 2907, kMsgAskDeleteMails = 2854, kMsgInboxAttachmentsFirst = 2612;
constexpr int kMsgSearchTitle = 3192, kMsgSearchSender = 3193;

CZizozSystemMgr* InboxMgr() { return CZizozSystemMgr::GetInstance(); }

// Writes the value low byte first; the buffer must already hold at least eight bytes from the
// given position.
void Put64(std::vector<uint8_t>& out, size_t at, int64_t value) {
    for (int i = 0; i < 8; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

void SendBytes(std::vector<uint8_t> bytes) {
    CVelConnection::GetInstance().SendPacket(static_cast<int>(bytes.size()), bytes.data());
}

intptr_t InboxModeMsg(int msg, intptr_t a = 0, intptr_t b = 0) { return itemlist::ModeMsg(msg, a, b); }

/// A caption cut to the row's width, its data the row number.
void SetCaption(UITextButton* button, const std::string& text, uint32_t colour, int height, int outlined,
                int row) {
    // Set ahead of the early return, so the button carries its row number even when its caption
    // stays the same.
    button->m_data = row;
    // The rows are filled at every drawing: an unchanged caption is left alone.
    if (button->m_show && button->m_caption == text && button->m_normalColor == colour)
        return;
    // The position is remembered and put back once the new text has changed the button's size.
    const int x = button->m_x, y = button->m_y;
    button->SetText(text.c_str(), colour, 0, height, outlined, 0);
    button->m_hoverColor = kHoverColour;
    button->ResetSize();
    button->FitWidth(kCaptionWidth, height);
    button->Move(x, y);
    button->m_data = row;
    button->Activate(true);
}
} // namespace

// Builds the 26-byte request for both the first load and a refresh: two bytes of packet id, low
// byte first, then three mail ids of eight bytes each. For 0x0ac1 the packet starts with c1 0a.
// Without a manager the ids stay zero.
std::vector<uint8_t> MakeMailboxRequest(uint16_t id) {
    std::vector<uint8_t> out(26, 0);
    out[0] = static_cast<uint8_t>(id);
    out[1] = static_cast<uint8_t>(id >> 8);
    if (CZizozSystemMgr* mgr = InboxMgr()) {
        // The ids go out in the order of tabs 0, 2 and 1, not in the order of the tab numbers.
        Put64(out, 2, mgr->OldestId(0));
        Put64(out, 10, mgr->OldestId(2));
        Put64(out, 18, mgr->OldestId(1));
    }
    return out;
}

UIZizozInboxWnd::UIZizozInboxWnd() {
    // Cleared before the request goes out, so a list left from an earlier opening is not drawn as
    // if it were complete.
    if (CZizozSystemMgr* mgr = InboxMgr())
        mgr->m_isListComplete = 0;
    SendBytes(MakeMailboxRequest(0x0ac0));
}

UIZizozInboxWnd::~UIZizozInboxWnd() = default;

// The inbox takes no items, so a drop just ends the drag.
void UIZizozInboxWnd::OnDrop(int, int, const CDragInfo*) { InboxModeMsg(modemsg::kEndDrag); }

UIBmpRadioBtn* UIZizozInboxWnd::MakeTab(int x, const char* stem) {
    auto* tab = new UIBmpRadioBtn();
    const char* suffixes[3] = {"_out.bmp", "_over.bmp", "_press.bmp"};
    // The images are loaded before Create, which takes its size from the tab's own width and
    // height; the minimum of 1 covers a tab left without a size.
    for (int which = 0; which < 3; ++which)
        tab->SetBitmap((UiFolderPrefix() + Stem(stem) + suffixes[which]).c_str(), which);
    tab->Create(std::max(tab->m_w, 1), std::max(tab->m_h, 1));
    tab->Move(x, 86);
    AddChild(tab);
    return tab;
}

void UIZizozInboxWnd::OnCreate(int, int) {
    AddBaseButton();
    AddCloseButton("", 0);
    m_tabAdmin = MakeTab(19, "btn_listtab_admin");
    m_tabNormal = MakeTab(87, "btn_listtab_default");
    m_tabReturned = MakeTab(155, "btn_listtab_return");
    m_tabSearch = MakeTab(223, "btn_listtab_search");
    m_refreshButton =
        AddTriStateButton(kCtlRefresh, 248, 20, Stem("btn_refresh").c_str(), GetMsgString(2849));
    m_writeButton = AddTriStateButton(kCtlWrite, 277, 18, Stem("btn_write").c_str(), GetMsgString(1026));
    const std::string on = UiFolderPrefix() + Stem("checkbox_on.bmp");
    const std::string off = UiFolderPrefix() + Stem("checkbox_off.bmp");
    // The controls of each row are made once, hidden or inactive, and reused for every page.
    // FillRow switches them on and EmptyRow switches them off again.
    for (int i = 0; i < kRows; ++i) {
        UICheckBox* box =
            AddCheckBox(190, 14, 14, "", 17, 128 + kRowPitch * i, 0, nullptr, 12, 0, on.c_str(), off.c_str());
        box->SetShow(0);
        m_checkBoxes[static_cast<size_t>(i)] = box;
        auto* title = new UITextButton();
        title->SetText("", 0, 0, 12, 0, 0);
        title->m_hoverColor = kHoverColour;
        // All title buttons share this id; the row they belong to is kept in m_data, which
        // SetCaption sets.
        title->m_id = kCtlTitle;
        title->SetToolTip(GetMsgString(2702));
        title->Move(69, 121 + kRowPitch * i);
        AddChild(title);
        title->Activate(false);
        m_titleButtons[static_cast<size_t>(i)] = title;
        auto* sender = new UITextButton();
        sender->SetText("", kInboxSenderColour, 0, 11, 1, 0);
        sender->m_hoverColor = kHoverColour;
        sender->m_id = kCtlSender;
        sender->SetToolTip(GetMsgString(2701));
        sender->Move(71, 141 + kRowPitch * i);
        AddChild(sender);
        sender->Activate(false);
        m_senderButtons[static_cast<size_t>(i)] = sender;
    }
    m_deleteButton = AddTriStateButton(kCtlDelete, 4, 392, Stem("btn_delete").c_str(), GetMsgString(2703));
    m_prevButton = AddTriStateButton(kCtlPrev, 255, 390, Stem("btn_prev").c_str(), GetMsgString(1297));
    m_nextButton = AddTriStateButton(kCtlNext, 279, 390, Stem("btn_next").c_str(), GetMsgString(1298));
    auto radio = [this](int x, int message, int checked) {
        auto* r = new UIRadioBtn();
        r->Create(51, 12);
        r->m_customOffBitmap = UiFolderPrefix() + Stem("checkbox_search_off.bmp");
        r->m_customOnBitmap = UiFolderPrefix() + Stem("checkbox_search_on.bmp");
        r->SetText(GetMsgString(message));
        r->m_textColor = 0x654939;
        // The kCtlRadio branch of SendMsg compares with this same value to tell the two search
        // radios from the tabs.
        r->m_value = kCtlSearch;
        r->m_state = checked;
        r->Move(x, 68);
        AddChild(r);
        return r;
    };
    m_searchTitleRadio = radio(22, kMsgSearchTitle, 1);
    m_searchSenderRadio = radio(73, kMsgSearchSender, 0);
    m_searchEdit = new UIEditCtrl();
    m_searchEdit->Create(132, 18);
    m_searchEdit->SetMaxLength(16);
    m_searchEdit->SetFrameColor(173, 173, 173);
    m_searchEdit->Move(133, 65);
    AddChild(m_searchEdit);
    m_searchButton = AddTriStateButton(kCtlSearch, 264, 65, Stem("btn_search").c_str(), nullptr);
    const int openTab = InboxMgr() ? InboxMgr()->m_openTab : 0;
    // The place in this array is the manager's tab number: 0 normal, 1 admin, 2 returned. It
    // differs from the order on screen, where admin is leftmost. Search comes last and has no list
    // of its own.
    UIBmpRadioBtn* tabs[4] = {m_tabNormal, m_tabAdmin, m_tabReturned, m_tabSearch};
    for (int i = 0; i < 4; ++i)
        tabs[i]->SendMsg(nullptr, kMsgCheck, i == openTab ? 1 : 0, 0, 0, 0);
    Invalidate();
}

void UIZizozInboxWnd::OnLBtnDown(int x, int y) {
    if (y <= 16)
        UIFrameWnd::OnLBtnDown(x, y);
}

// Overrides the base so that a double click does nothing.
void UIZizozInboxWnd::OnLBtnDblClk(int, int) {}

// ---------------------------------------------------------------- drawing

void UIZizozInboxWnd::OnDraw() {
    ClearBitmap(0xFFFF00FF);
    if (CBitmapRes* bg = Bitmap("bg_zizoz_list.bmp"))
        DrawBitmap(0, 0, bg, false);
    CZizozSystemMgr* mgr = InboxMgr();
    // While the list is incomplete the method returns before DrawRows, so no row is filled from a
    // half-loaded list.
    if (!mgr || !mgr->m_isListComplete) {
        if (CBitmapRes* notice = Bitmap("img_notice.bmp"))
            DrawBitmap(31, 154, notice, true);
        DrawTextWrapped(31, 229, GetMsgString(kMsgLoading), 248, 0, 0, 0, 12, 0, 0);
        TextOutCentered(31, 270, GetMsgString(kMsgNowLoading), 248, 0, 18, kCountColour, 1);
        return;
    }
    DrawRows();
    char count[16];
    std::snprintf(count, sizeof count, "%d", mgr->m_mailCount);
    // The number ends at x 273, exactly where the text after it begins, so the two read as one
    // whatever the number of digits.
    TextOutRight(273, 46, count, 0, 0, 10, kCountColour, 0);
    TextOut(273, 46, GetMsgString(kMsgOfHundred), 0, 0, 10, kCountColour, 0);
}

void UIZizozInboxWnd::DrawRows() {
    CZizozSystemMgr* mgr = InboxMgr();
    if (!mgr)
        return;
    if (m_isSearchMode) {
        for (int row = 0; row < kRows; ++row) {
            // Row 3 of page 2 shows result 2 * kRows + 3, all counted from zero.
            const size_t n = static_cast<size_t>(m_page) * kRows + static_cast<size_t>(row);
            if (n >= m_searchResults.size()) {
                EmptyRow(row);
                continue;
            }
            const SearchResult& r = m_searchResults[n];
            // A result whose mail has gone keeps what the row showed.
            if (mgr->Find(r.tab, r.id) && !DrawMail(row, r.tab, r.id))
                EmptyRow(row);
        }
        return;
    }
    const int tab = mgr->m_openTab;
    CZizozSystemMgr::MailList* list = mgr->ListOf(tab);
    if (!list) {
        for (int row = 0; row < kRows; ++row)
            EmptyRow(row);
        return;
    }
    auto it = list->begin();
    // The walk stops at the end of the list, so a page beyond the last mail simply gives empty
    // rows.
    for (uint32_t skipped = 0; skipped < m_page * kRows && it != list->end(); ++skipped)
        ++it;
    for (int row = 0; row < kRows; ++row) {
        // An expired mail leaves the list as it is met; the walk goes on from its successor, and
        // the row takes that one instead.
        bool filled = false;
        while (!filled && it != list->end()) {
            const int64_t id = it->first;
            // The iterator moves on before DrawMail is called, because DrawMail may erase the very
            // entry it pointed to.
            ++it;
            filled = DrawMail(row, tab, id);
        }
        if (!filled)
            EmptyRow(row);
    }
}

// Draws one mail and fills its row. False means that nothing was drawn, either because the mail is
// gone or because it has expired and was just removed from its list.
bool UIZizozInboxWnd::DrawMail(int row, int tab, int64_t id) {
    CZizozSystemMgr* mgr = InboxMgr();
    CZizozMailInfo* mail = mgr ? mgr->Find(tab, id) : nullptr;
    if (!mail)
        return false;
    const int returned = tab == 2 ? 1 : 0;
    // The time first: an expired mail draws nothing, so the row stays clean for the next one.
    DrawRowTime(row, mail->m_sortTime, mail->m_expireTime, returned);
    // DrawRowTime reports an expired mail through this member and never clears it. Without the
    // reset here the next mail drawn would be erased as well. After the erase the mail pointer is
    // dead and must not be used.
    if (m_expiredFound) {
        m_expiredFound = 0;
        mgr->ListOf(tab)->erase(id);
        return false;
    }
    DrawRowIcons(row, mail->m_flags, mail->m_isRead, returned);
    FillRow(row, tab, id, mail->m_senderName, mail->m_title, mail->m_isRead, mail->m_isDeleted);
    return true;
}

void UIZizozInboxWnd::DrawRowIcons(int row, uint8_t flags, uint8_t read, int returned) {
    const int y0 = kRowPitch * row;
    // The returned icon wins over the read state, so a returned mail looks the same whether it was
    // read or not.
    const char* status = returned ? "icon_status_mail_returned.bmp"
                         : read   ? "icon_status_mail_read.bmp"
                                  : "icon_status_mail_received.bmp";
    if (CBitmapRes* b = Bitmap(status))
        DrawBitmap(36, y0 + 124, b, true);
    const bool diru = flags & CZizozSystemMgr::kDiruAttached, items = flags & CZizozSystemMgr::kItemsAttached;
    if (!diru && !items)
        return;
    if (CBitmapRes* b = Bitmap("shadow_item_on.bmp"))
        DrawBitmap(216, y0 + 139, b, true);
    const char* icon = diru && items ? "icon_diru_n_item.bmp" : diru ? "icon_diru.bmp" : "icon_item.bmp";
    if (CBitmapRes* b = Bitmap(icon))
        DrawBitmap(219, y0 + 127, b, true);
}

void UIZizozInboxWnd::DrawRowTime(int row, int32_t, int64_t expiry, int returned) {
    const int64_t left = expiry - static_cast<int64_t>(plat::WallClock());
    // An expiry equal to the clock leaves 0 and counts as expired; with 1 left the mail is still
    // drawn.
    if (left < 1) {
        m_expiredFound = 1;
        return;
    }
    const int y0 = kRowPitch * row;
    const std::string text = ExpiryText(left);
    if (returned) {
        TextOutCentered(260, y0 + 125, GetMsgString(kMsgReturned), 0, 0, 11, kReturnedColour, 0);
        TextOutCentered(260, y0 + 138, text.c_str(), 0, 0, 11, kReturnedColour, 0);
    } else {
        TextOutCentered(260, y0 + 130, text.c_str(), 0, 0, 11, kTimeColour, 1);
    }
}

void UIZizozInboxWnd::FillRow(int row, int tab, int64_t id, const std::string& sender,
                              const std::string& title, uint8_t read, uint8_t deleted) {
    const size_t r = static_cast<size_t>(row);
    auto [noReply, shownTitle] = CTagCodec::TakeNrTag(title);
    UITextButton* senderButton = m_senderButtons[r];
    UITextButton* titleButton = m_titleButtons[r];
    // A sender who takes no replies gets no tool tip; Reply refuses such a mail by the same tag in
    // its title.
    senderButton->m_toolTip = noReply ? "" : GetMsgString(2701);
    const std::string senderText = CTagCodec::ExpandMsgTags(sender.c_str());
    shownTitle = CTagCodec::ExpandMsgTags(shownTitle);
    m_checkBoxes[r]->SetShow(1);
    // Ties the row to its mail. Clicks and deletions go by this record, not by the caption.
    m_rowMails[r] = {tab, id, deleted != 0};
    SetCaption(senderButton, senderText, kInboxSenderColour, 11, 1, row);
    SetCaption(titleButton, shownTitle, read ? kReadColour : 0, 12, 0, row);
    // Has to follow the SetCaption calls, since they may activate the sender button again. The
    // title gives way to a fixed message, and SendMsg ignores clicks on it because the record is
    // marked as deleted.
    if (deleted) {
        senderButton->Activate(false);
        SetCaption(titleButton, GetMsgString(kMsgDeletedMail), kReadColour, 12, 0, row);
    }
}

void UIZizozInboxWnd::EmptyRow(int row) {
    const size_t r = static_cast<size_t>(row);
    m_checkBoxes[r]->SetShow(0);
    m_checkBoxes[r]->SetCheckSilent(0);
    // Reset together with the controls, so that a later click or deletion cannot act on the mail
    // that stood here before.
    m_rowMails[r] = {};
    m_senderButtons[r]->Activate(false);
    m_titleButtons[r]->Activate(false);
}

// ---------------------------------------------------------------- paging

void UIZizozInboxWnd::ClearChecks() {
    // Forgets which mail each row stands for as well as the ticks, so the rows answer no clicks
    // until the next drawing fills the records again.
    for (size_t r = 0; r < kRows; ++r) {
        if (m_checkBoxes[r])
            m_checkBoxes[r]->SetCheckSilent(0);
        m_rowMails[r] = {};
    }
}

void UIZizozInboxWnd::ResetPage() {
    m_page = 0;
    ClearChecks();
    Invalidate();
}

// Does not test whether there is a next page; the kCtlNext branch of SendMsg does that before
// calling.
void UIZizozInboxWnd::NextPage() {
    ++m_page;
    ClearChecks();
    Invalidate();
}

void UIZizozInboxWnd::SetButtonsDisabled(int disabled) {
    // A refresh disables these buttons and kMsgRebuild enables them again, so no second refresh,
    // page change or deletion starts from them in between. The tabs and the search button are not
    // among them.
    for (UIBitmapButton* b : {m_prevButton, m_nextButton, m_refreshButton, m_deleteButton, m_writeButton})
        if (b) {
            b->m_disabled = static_cast<uint8_t>(disabled != 0);
            b->Invalidate();
        }
    Invalidate();
}

// ---------------------------------------------------------------- messages

intptr_t UIZizozInboxWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // While a compose or contents window is open the inbox ignores every message, its own close
    // button included. A window that wants the inbox to react must therefore be gone before it
    // sends.
    if (g_windowMgr.GetWindow(kWndZizozCompose) || g_windowMgr.GetWindow(kWndZizozContents))
        return 0;
    CZizozSystemMgr* mgr = InboxMgr();
    const bool complete = mgr && mgr->m_isListComplete;
    // A missing manager counts as incomplete too. Whatever gets past this line, other than the
    // close button, can use mgr without a null test.
    if (!complete && !(msg == kMsgControl && a == kCtlClose))
        return 0;
    // Larger message numbers go to the base class; smaller ones that the switch does not name end
    // here with 0.
    if (msg > kMsgLink)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (msg) {
    case kMsgEnter:
        // Enter in the search edit does the same as a press of the search button.
        if (sender && sender == m_searchEdit)
            SendMsg(this, kMsgControl, kCtlSearch, 0, 0, 0);
        return 0;
    case kMsgRebuild:
        // Fresh data may have moved or removed mails, so the view goes back to the first page and
        // the buttons locked by a refresh are released.
        ResetPage();
        SetButtonsDisabled(0);
        return 0;
    case kMsgRedraw:
        Invalidate();
        return 0;
    case kMsgLink:
        // For a link, b is the row number; it is checked before it is used as an index.
        if (b < 0 || b >= kRows)
            return 0;
        if (a == kCtlTitle) {
            const RowMail& row = m_rowMails[static_cast<size_t>(b)];
            if (row.id != 0 && !row.deleted)
                InboxModeMsg(modemsg::kMailRequest09EA, static_cast<intptr_t>(row.id), row.tab);
        } else if (a == kCtlSender) {
            Reply(static_cast<int>(b));
        }
        return 0;
    case kMsgControl:
        break;
    default:
        return 0;
    }
    switch (a) {
    case kCtlClose:
        // The two bytes are packet id 0x09e9, low byte first, sent before the window is deleted.
        SendBytes({0xe9, 0x09});
        g_windowMgr.DeleteWindow(kWindowId);
        return 0;
    case kCtlDelete:
        DeleteChecked();
        return 0;
    case kCtlRadio:
        if (b == kCtlSearch) {
            // The radio that sent the message is checked and the other one cleared in the same
            // loop.
            for (UIRadioBtn* r : {m_searchTitleRadio, m_searchSenderRadio})
                r->SendMsg(this, kMsgCheck, r == sender ? 1 : 0, 0, 0, 0);
        } else {
            SelectTab(sender);
        }
        Invalidate();
        return 0;
    case kCtlWrite:
        // The second argument is 0 because no name is known yet; Reply sends the same message with
        // a name.
        InboxModeMsg(modemsg::kCheckMailRecipient, 0);
        return 0;
    case kCtlPrev:
        if (m_page > 0) {
            --m_page;
            ClearChecks();
        }
        Invalidate();
        return 0;
    case kCtlNext: {
        // Paging counts the search results in search mode and the mails of the open tab otherwise.
        size_t count = m_searchResults.size();
        if (!m_isSearchMode) {
            CZizozSystemMgr::MailList* list = mgr->ListOf(mgr->m_openTab);
            count = list ? list->size() : 0;
        }
        // There is a next page only if entries remain after this one. With exactly 2 * kRows
        // mails, page 1 is the last, as 2 * kRows is not less than itself.
        if (static_cast<size_t>(m_page) * kRows + kRows < count)
            NextPage();
        return 0;
    }
    case kCtlSearch: {
        const std::string text = m_searchEdit ? m_searchEdit->GetText() : "";
        if (m_searchTitleRadio && m_searchTitleRadio->m_state)
            SearchByTitle(text);
        else if (m_searchSenderRadio && m_searchSenderRadio->m_state)
            SearchBySender(text);
        // Switches to the search tab as if it had been clicked. The sender is the search tab and b
        // is 0, so SelectTab runs, goes to the first page and turns search mode on. The results
        // must be ready by then.
        SendMsg(m_tabSearch, kMsgControl, kCtlRadio, 0, 0, 0);
        return 0;
    }
    case kCtlRefresh:
        ClearChecks();
        SendBytes(MakeMailboxRequest(0x0ac1));
        SetButtonsDisabled(1);
        return 0;
    default:
        return 0;
    }
}

// Clears all four tabs first and then checks the sender, so exactly the clicked one stays marked.
void UIZizozInboxWnd::SelectTab(UIWindow* sender) {
    UIBmpRadioBtn* tabs[4] = {m_tabNormal, m_tabAdmin, m_tabReturned, m_tabSearch};
    for (UIBmpRadioBtn* t : tabs)
        if (t)
            t->SendMsg(this, kMsgCheck, 0, 0, 0, 0);
    if (sender)
        sender->SendMsg(this, kMsgCheck, 1, 0, 0, 0);
    ClearChecks();
    m_page = 0;
    CZizozSystemMgr* mgr = InboxMgr();
    // The loop covers just the three tabs with a mail list. Choosing the search tab leaves
    // m_openTab at the list that was open before.
    for (int tab = 0; tab < 3 && mgr; ++tab)
        if (sender == tabs[tab])
            mgr->m_openTab = static_cast<uint8_t>(tab);
    m_isSearchMode = sender && sender == m_tabSearch ? 1 : 0;
}

void UIZizozInboxWnd::Reply(int row) {
    CZizozSystemMgr* mgr = InboxMgr();
    const RowMail& r = m_rowMails[static_cast<size_t>(row)];
    // Replies are for tab 0 only. The row's own tab is tested as well because a search result can
    // come from any list while m_openTab still names the last one opened.
    if (!mgr || mgr->m_openTab != 0 || r.tab != 0 || r.id == 0)
        return;
    const CZizozMailInfo* mail = mgr->Find(0, r.id);
    if (!mail || (mail->m_flags & CZizozSystemMgr::kNoReply) || mail->m_senderName.empty() ||
        CTagCodec::TakeNrTag(mail->m_title).first)
        return;
    // The sender field keeps its 24 bytes; the name ends at the first zero.
    const std::string name = mail->m_senderName.c_str();
    if (name.empty())
        return;
    // The pointer is to a local string and is good only during this call.
    InboxModeMsg(modemsg::kCheckMailRecipient, reinterpret_cast<intptr_t>(name.c_str()));
}

void UIZizozInboxWnd::DeleteChecked() {
    // The chosen rows are copied before the question, since ClearChecks resets m_rowMails and a
    // drawing in the meantime could refill it.
    std::vector<RowMail> chosen;
    for (size_t r = 0; r < kRows; ++r) {
        UICheckBox* box = m_checkBoxes[r];
        const RowMail& row = m_rowMails[r];
        if (box && box->m_state == 1 && box->m_show && row.id != 0 && !row.deleted)
            chosen.push_back(row);
    }
    // With nothing chosen the question is not asked at all.
    if (chosen.empty() || !AskYesNo(GetMsgString(kMsgAskDeleteMails)))
        return;
    ClearChecks();
    for (const RowMail& row : chosen)
        DeleteMail(row.tab, row.id);
}

// Each mail is judged alone: one that still has diru or items prints a message and is left out,
// and the caller goes on with the rest. The list is not changed here; only a request is sent.
void UIZizozInboxWnd::DeleteMail(int tab, int64_t id) {
    CZizozSystemMgr* mgr = InboxMgr();
    const CZizozMailInfo* mail = mgr ? mgr->Find(tab, id) : nullptr;
    if (!mail)
        return;
    if (mail->m_flags & (CZizozSystemMgr::kDiruAttached | CZizozSystemMgr::kItemsAttached)) {
        ChatLine(GetMsgString(kMsgInboxAttachmentsFirst));
        return;
    }
    InboxModeMsg(modemsg::kMailRequest09F5, static_cast<intptr_t>(id), tab);
    g_windowMgr.DeleteWindow(kWndZizozContents);
}

// ---------------------------------------------------------------- search

bool UIZizozInboxWnd::CompareSearchResults(const SearchResult& a, const SearchResult& b) {
    // Puts the larger sort time first. A result whose mail is no longer found never counts as
    // coming before another.
    CZizozSystemMgr* mgr = InboxMgr();
    const CZizozMailInfo* ma = mgr ? mgr->Find(a.tab, a.id) : nullptr;
    const CZizozMailInfo* mb = mgr ? mgr->Find(b.tab, b.id) : nullptr;
    return ma && mb && ma->m_sortTime > mb->m_sortTime;
}

void UIZizozInboxWnd::SearchByTitle(const std::string& text) { Search(true, text); }

void UIZizozInboxWnd::SearchBySender(const std::string& text) { Search(false, text); }

void UIZizozInboxWnd::Search(bool byTitle, const std::string& text) {
    // Old results go first, so a search without a manager ends with none. Results hold the tab and
    // id rather than pointers, because mails can leave the lists later; each use looks the mail up
    // again.
    m_searchResults.clear();
    CZizozSystemMgr* mgr = InboxMgr();
    if (!mgr)
        return;
    for (int tab = 0; tab < CZizozSystemMgr::kTabCount; ++tab)
        for (const auto& [id, mail] : *mgr->ListOf(tab)) {
            const std::string& field = byTitle ? mail.m_title : mail.m_senderName;
            // The sender keeps its zero bytes; the name is what comes before them.
            const std::string_view haystack =
                byTitle ? std::string_view(field) : std::string_view(field.c_str());
            // A plain, case-sensitive search for part of the stored text, before message tags are
            // expanded. An empty search text is found in every string, so it lists all mails.
            if (haystack.find(text) != std::string_view::npos)
                m_searchResults.push_back({tab, id});
        }
    // Nothing fills the sort time, so equal times keep the order of tabs and lists.
    std::stable_sort(m_searchResults.begin(), m_searchResults.end(), CompareSearchResults);
}
