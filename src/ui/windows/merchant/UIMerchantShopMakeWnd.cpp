/*
 * Runs the window that sets up a vending shop or, when m_kind is 1, a buying store. Dragged items
 * move from the candidate list to the shared set-up list, and a list message makes Refresh copy
 * that list and fit the height. Row i of the edits belongs to entry i, so removing a vending item
 * shifts the prices up. OnDraw also places the edits, so scrolling takes effect on a redraw. In
 * place mode the window hides while a spot is chosen, and the open request follows later.
 */
#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"

#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "platform/window/Input.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "ui/Colours.h"
#include "ui/DragInfo.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/dialogs/UINoteWnd.h"
#include "ui/windows/frame/StateRecord.h"
#include "ui/windows/item/UIItemBaseWnd.h"
#include "ui/windows/login/LoginShared.h"
#include "ui/windows/merchant/ShopMakeRows.h"
#include "ui/windows/shop/ShopCommon.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace shopmake;

namespace {

enum : int { kCtlSafety = 190, kCtlShopInfo = 320 };
enum : int { kDragVendingSetup = 10, kDragVendingList = 11, kDragBuyingSetup = 19, kDragBuyingList = 20 };
enum : int { kPurposeIntoSetup = 9 };
enum : int {
    kMsgVendingTitle = 224,
    kMsgBuyingTitle = 1720,
    kMsgShopName = 282,
    kMsgVendingPrice = 369,
    kMsgBuyingPrice = 1721,
    kMsgPieces = 588,
    kMsgMoneyHeld = 1722,
    kMsgLimit = 1723,
    kMsgDuplicate = 1729,
    kMsgSameItemLimit = 1705,
    kMsgSafety = 2479,
    kMsgShopInfo = 3221,
    kMsgRealPrice = 3222,
    kMsgVendingNote = 3223,
    kMsgBuyingNote = 3224,
    kMsgChoosePlace = 2930,
};
// The edits of row i start at 54 + kRowHeight * i, both when they are made and when OnDraw moves
// them.
constexpr int kRowTop = 54;
// The most pieces of one item the vending set-up takes, counting those already in it.
constexpr int kSameItemLimit = 30000;
constexpr int kReplayPlaysBack = 6;
enum : uint16_t { kVendingBegin = 21300, kVendingEnd = 21301, kBuyingBegin = 21350, kBuyingEnd = 21351 };

void ToMode(int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) { shop::ModeMsg(msg, a, b, c); }

UIEditCtrlWheel* AddNumberEdit(UIWindow* parent, int w, int x, int y, int maxLength, const char* text) {
    auto* edit = new UIEditCtrlWheel();
    edit->Create(w, 16);
    edit->Move(x, y);
    edit->SetMaxLength(maxLength);
    edit->SetBackColor(232, 232, 232);
    parent->AddChild(edit);
    edit->SetText(text);
    return edit;
}

// No replay manager counts as not playing back.
bool ReplayPlaysBack() {
    CReplayMgr* replay = CReplayMgr::GetInstance();
    return replay && replay->GetState() == kReplayPlaysBack;
}

} // namespace

// ---------------------------------------------------------------- layout

void UIMerchantShopMakeWnd::OnCreate(int, int) {
    const int w = m_w, h = m_h;
    m_title = GetMsgString(m_kind == 1 ? kMsgBuyingTitle : kMsgVendingTitle);

    m_titleEdit = new UIEditCtrl();
    m_titleEdit->Create(w - 66, 16);
    m_titleEdit->Move(41, 22);
    m_titleEdit->SetMaxLength(36);
    m_titleEdit->SetBackColor(232, 232, 232);
    AddChild(m_titleEdit);
    m_titleEdit->SetText("");
    g_windowMgr.SetFocus(m_titleEdit);

    m_scrollBar = new UIScrollBar();
    m_scrollBar->Create(w - 15, 17, 1, std::max(h - 58, 0));
    AddChild(m_scrollBar);

    // The slots the player has are cut to the size of the edit arrays, so a row below m_rowCount
    // is a valid index into the arrays of its kind.
    m_rowCount = std::min(m_kind == 1 ? g_shopState.m_buyingSlots : g_shopState.m_vendingSlots,
                          m_kind == 1 ? static_cast<int>(kMaxBuyingRows) : static_cast<int>(kMaxVendingRows));
    m_rowCount = std::max(m_rowCount, 0);
    m_columns = 1;
    // The height the window is created with has room for this many rows, and FitHeightToRows
    // derives the rest from it.
    m_minRows = 4;
    for (int i = 0; i < m_rowCount; ++i) {
        const int y = kRowTop + kRowHeight * i;
        // Five characters hold "9,999", and the price's fourteen hold "1,000,000,000".
        if (m_kind == 1)
            m_countEdits[static_cast<size_t>(i)] = AddNumberEdit(this, 42, w - 231, y, 5, "0");
        UIEditCtrlWheel* price = AddNumberEdit(this, 94, w - 119, y, 14, "0,000");
        if (m_kind == 0) {
            // A vending row takes a price only once an item fills it.
            price->SetDisabled(true);
            price->SetBackColor(182, 182, 182);
        }
        m_priceEdits[static_cast<size_t>(i)] = price;
    }
    if (m_kind == 1) {
        const char* limit = GetMsgString(kMsgLimit);
        // This position holds only until the first drawing: OnDraw moves the limit edit along with
        // the bottom edge.
        m_limitEdit = AddNumberEdit(this, 74, GetTextWidth(limit, 0, 0, 12) + 10, h - 17, 11, "0,000");
    }

    m_okButton = login_wnd::AddButton(this, "btn_ok", kOk, w - 92, h - 24);
    m_cancelButton = login_wnd::AddButton(this, "btn_cancel", kCancel, w - 46, h - 24);
    m_enterControlId = kOk;

    // The window opens with an empty set-up list, except in playback, where the entries already
    // there are kept.
    if (!ReplayPlaysBack())
        g_shopState.ClearShopSetupList();
    if (m_kind == 0) {
        m_safetyCheck = new UICheckBox();
        m_safetyCheck->Create(140, 12);
        m_safetyCheck->SetBitmapsAndText((UiFolderPrefix() + "checkbox_1.bmp").c_str(),
                                         (UiFolderPrefix() + "checkbox_0.bmp").c_str(),
                                         GetMsgString(kMsgSafety));
        m_safetyCheck->FitToText();
        m_safetyCheck->m_id = kCtlSafety;
        m_safetyCheck->Move(12, h - 20);
        // Set by the silent call, since a control message from the box makes SendMsg flip the
        // option.
        m_safetyCheck->SetCheckSilent(g_optionState.m_bWarningPriceCheck);
        AddChild(m_safetyCheck);
    }
    // Must be set before the list message, because Refresh goes on to FitHeightToRows, which
    // measures from it.
    m_baseHeight = h;
    SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
    // One picture for all three states.
    login_wnd::AddButton(this, "basic_interface\\bt_shopinfo", "", "", kCtlShopInfo, w - 23, 20);
}

void UIMerchantShopMakeWnd::StoreInfo() { itemlist::StoreRect(m_layout, *this); }

void UIMerchantShopMakeWnd::FitHeightToRows() {
    // Everything but the minimum rows. If rows were 32 high and the base height 268, top would be
    // 268 - 128 = 140, and a 768 high screen would fit (768 - 140) / 32 = 19 rows.
    const int top = m_baseHeight - m_minRows * kRowHeight;
    // Until the screen height is known, 768 is assumed.
    const int screenHeight = g_windowMgr.m_screenHeight > 0 ? g_windowMgr.m_screenHeight : 768;
    m_fitRows = std::max(0, std::min(m_rowCount, (screenHeight - top) / kRowHeight));
    const int size = static_cast<int>(m_itemList.size());
    // With fewer items the height is left alone; when the list shrinks one item at a time, the
    // window is already back at its base height on reaching m_minRows.
    if (size >= m_minRows) {
        int height = 0;
        if (m_fitRows < size) {
            m_isScrollable = 1;
            if (m_scrollBar)
                m_scrollBar->SetRange(size - m_fitRows, m_fitRows, size);
            // After a removal the old first row may lie too far down, so it is pulled back until
            // the last page is full.
            m_firstRow = std::clamp(m_firstRow, 0, size - m_fitRows);
            height = top + m_fitRows * kRowHeight;
        } else {
            m_isScrollable = 0;
            m_firstRow = 0;
            height = top + size * kRowHeight;
        }
        // The bottom controls have fixed positions inside the window, so a new height means moving
        // each of them and stretching the scroll bar.
        if (height != m_h) {
            Resize(m_w, height);
            if (m_safetyCheck)
                m_safetyCheck->Move(12, m_h - 20);
            if (m_okButton)
                m_okButton->Move(m_okButton->m_x, m_h - 24);
            if (m_cancelButton)
                m_cancelButton->Move(m_cancelButton->m_x, m_h - 24);
            if (m_scrollBar)
                m_scrollBar->Resize(m_scrollBar->m_w, std::max(m_h - 58, 0));
        }
    }
    // Never below m_minRows, so empty rows are drawn in a short list too.
    m_visibleRows = std::max((m_h - top) / kRowHeight, m_minRows);
}

void UIMerchantShopMakeWnd::UpdateScrollBar() {
    const int size = static_cast<int>(m_itemList.size());
    if (m_fitRows < size) {
        m_isScrollable = 1;
        if (m_scrollBar) {
            m_scrollBar->SetRange(size - m_fitRows, m_fitRows, size);
            // The first row is cut to the range before the bar is told, so the bar and the drawn
            // rows agree.
            m_firstRow = std::clamp(m_firstRow, 0, size - m_fitRows);
            m_scrollBar->SetPos(m_firstRow);
        }
    } else {
        m_isScrollable = 0;
        m_firstRow = 0;
        if (m_scrollBar)
            m_scrollBar->SetRange(0, m_fitRows, size);
    }
}

// Gives back the rows really moved: from first row 2 a step of -3 stops at 0 and returns -2, and
// at either end the result is 0 and nothing is redrawn.
int UIMerchantShopMakeWnd::ScrollRows(int rows) {
    const int old = m_firstRow;
    m_firstRow += rows;
    UpdateScrollBar();
    if (m_firstRow != old)
        InvalidateAll();
    return m_firstRow - old;
}

void UIMerchantShopMakeWnd::OnWheel(int delta) {
    if (!m_isScrollable || delta == 0)
        return;
    // With four minimum rows a wheel step moves three; a negative delta scrolls down.
    const int n = std::min(m_minRows - 1, 3);
    SendMsg(m_scrollBar, kMsgRows, delta < 0 ? n : -n, 0, 0, 0);
}

// ---------------------------------------------------------------- list and rows

CItemRecord UIMerchantShopMakeWnd::GetItemAtPoint(int x, int y) const {
    if (x <= 0 || x >= m_w - 20 || y <= 26 || y >= m_visibleRows * kRowHeight + 44)
        return {};
    const int row = (y - 44) / kRowHeight;
    // Only the icon column picks an item. The empty record returned otherwise has index 0, which
    // is what callers test.
    if (x > 34 || row < 0)
        return {};
    // Skips scrolled and hidden entries just as the icon loop in OnDraw does; if the two differed,
    // a click would pick another item than the one drawn there.
    int shown = 0, position = 0;
    const int skipped = m_firstRow * std::max(m_columns, 1);
    for (const CItemRecord& r : m_itemList) {
        if (position++ < skipped || UIItemBaseWnd::IsHiddenEntry(r))
            continue;
        if (shown++ == row)
            return r;
    }
    return {};
}

// The argument counts rows from 1, and 0 means that nothing was removed, as in the call from
// OnCreate.
void UIMerchantShopMakeWnd::Refresh(int removedRow) {
    m_itemList.clear();
    for (const CItemRecord& r : g_itemState.m_shopSetupList)
        if (r.m_index != 0)
            m_itemList.push_back(r);
    if (m_kind == 0 && removedRow > 0) {
        const int removed = removedRow - 1;
        // The focused row follows its price: when row 1 goes, a focus on row 3 becomes 2. If row 0
        // was focused and goes, the result is -1, no focused row.
        if (m_focusedRow >= removed)
            --m_focusedRow;
        const int size = static_cast<int>(m_itemList.size());
        if (size < m_rowCount)
            if (UIEditCtrlWheel* freed = m_priceEdits[static_cast<size_t>(size)]) {
                // The row behind the last item has become free, so it returns to the grey, closed
                // state OnCreate gives vending rows.
                freed->SetDisabled(true);
                freed->SetBackColor(182, 182, 182);
            }
        // Moves every later price up by one: 10, 20, 30 without row 1 becomes 10, 30 and "0,000".
        // Each reset text is overwritten by the following step, except in the last row.
        for (int row = std::max(removed, 0); row + 1 < m_rowCount; ++row) {
            UIEditCtrlWheel* edit = m_priceEdits[static_cast<size_t>(row)];
            UIEditCtrlWheel* next = m_priceEdits[static_cast<size_t>(row + 1)];
            if (!edit || !next)
                continue;
            edit->SetText(next->GetText());
            next->SetText("0,000");
            ColourPriceEdit(*edit);
            ColourPriceEdit(*next);
        }
        InvalidateAll();
    }
    FitHeightToRows();
    Invalidate();
}

// Opens a vending row for typing by undoing its closed state; the 0 is selected so that the first
// digit replaces it.
void UIMerchantShopMakeWnd::FocusPriceRow(int row) {
    if (row < 0 || row >= m_rowCount)
        return;
    UIEditCtrlWheel* edit = m_priceEdits[static_cast<size_t>(row)];
    if (!edit)
        return;
    edit->SetDisabled(false);
    edit->SetBackColor(232, 232, 232);
    edit->SetText("0");
    g_windowMgr.SetFocus(edit);
    edit->SelectAll();
}

void UIMerchantShopMakeWnd::OnDrop(int, int, const CDragInfo* info) {
    if (itemlist::EndDragDuringTrade())
        return;
    // No drag info gives kind 0, which matches no list, so info is read further only when it
    // exists.
    const int kind = info ? info->m_kind : 0;
    if (kind == kDragVendingList && info->m_amount != 1) {
        // A stack asks for the number first, and the purpose tells the prompt where the pieces go.
        // A single piece, or an item for a buying store, whose count is typed in the row, is taken
        // at once.
        g_windowMgr.ShowWindow(kWndItemDropCnt, true);
        if (UIWindow* prompt = g_windowMgr.GetWindow(kWndItemDropCnt))
            prompt->SendMsg(this, kMsgPurpose, kPurposeIntoSetup, 0, 0, 0);
    } else if (kind == kDragVendingList || kind == kDragBuyingList) {
        SendMsg(this, kMsgTakeDragged, 0, 0, 0, 0);
    } else {
        shop::EndDrag();
    }
}

void UIMerchantShopMakeWnd::TakeDragged() {
    CGameMode* mode = itemlist::GameMode();
    if (!mode) {
        shop::EndDrag();
        return;
    }
    const CDragInfo& drag = mode->m_dragInfo;
    CItemRecord item = shop::RecordFromDrag(drag);
    const int size = g_shopState.GetShopSetupCount();
    if (drag.m_kind == kDragVendingList && m_kind == 0) {
        // With 29,000 pieces set up, a drag of 2,000 is cut to 1,000. At the full 30,000 the count
        // becomes 0 and nothing is added, though the drag still ends below.
        const int held = g_shopState.GetShopSetupItemCount(item.m_index);
        if (int64_t(held) + item.m_count > kSameItemLimit) {
            item.m_count = kSameItemLimit - held;
            shop::RedLine(FormatMsgText(GetMsgString(kMsgSameItemLimit), {kSameItemLimit}));
        }
        if (item.m_count != 0) {
            const bool room = size < m_rowCount;
            // With a free row the item has to be among the candidates; with all rows taken, only
            // an item already in the set-up can grow.
            const bool accepted = room ? g_shopState.GetShopCandidateItemCount(item.m_index) > 0 : held > 0;
            if (accepted) {
                // Both lists change together, so the pieces leave the candidates as they enter the
                // set-up.
                g_shopState.AddShopSetupItem(item, false);
                g_shopState.TakeShopCandidate(item, 0);
            }
            const int rows = g_shopState.GetShopSetupCount();
            FocusPriceRow(std::min(std::max(rows - 1, 0), kMaxVendingRows - 1));
        }
    } else if (drag.m_kind == kDragBuyingList && m_kind == 1) {
        if (size < m_rowCount) {
            // A buying store lists an item once: a second drag of it is refused.
            if (!g_shopState.AddShopSetupItem(item, true))
                shop::Box(GetMsgString(kMsgDuplicate));
            else
                g_shopState.TakeShopCandidate(item, 1);
            const int row = std::min(std::max(g_shopState.GetShopSetupCount() - 1, 0), kMaxBuyingRows - 1);
            UIEditCtrlWheel* price = row < m_rowCount ? m_priceEdits[static_cast<size_t>(row)] : nullptr;
            UIEditCtrlWheel* count = row < m_rowCount ? m_countEdits[static_cast<size_t>(row)] : nullptr;
            // The price is asked for first, then the count; when both are filled in, the focus
            // stays where it is.
            UIEditCtrlWheel* empty = price && IsBlankPrice(price->GetText())   ? price
                                     : count && IsBlankPrice(count->GetText()) ? count
                                                                               : nullptr;
            if (empty) {
                empty->SetText("0");
                g_windowMgr.SetFocus(empty);
                empty->SelectAll();
            }
        }
    }
    // Reached by refused items too, so no drag is left hanging after this message.
    shop::EndDrag();
}

void UIMerchantShopMakeWnd::OnLBtnDown(int x, int y) {
    // The top strip belongs to the frame, which handles the press itself.
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (g_replayPlaying)
        return;
    const CItemRecord item = GetItemAtPoint(x, y);
    if (item.m_index == 0)
        return;
    CItemRecord listed;
    // The drag carries the record as the shop state holds it now, with its whole count, and not
    // the copy shown in this window.
    g_shopState.FindShopSetupItem(listed, item.m_index);
    if (listed.m_index == 0)
        return;
    if (CGameMode* mode = itemlist::GameMode())
        mode->BeginDragItem(m_kind == 1 ? kDragBuyingSetup : kDragVendingSetup, listed, listed.m_count, -1);
}

void UIMerchantShopMakeWnd::OnRBtnDown(int x, int y) {
    const CItemRecord item = GetItemAtPoint(x, y);
    if (!itemlist::AltMoves(item))
        return;
    CItemRecord listed;
    g_shopState.FindShopSetupItem(listed, item.m_index);
    CGameMode* mode = itemlist::GameMode();
    UIWindow* list = g_windowMgr.GetWindow(ListWindowId());
    // Everything the move needs is checked before the drag begins, since a drag without a window
    // to take it would stay open.
    if (listed.m_index == 0 || !mode || !list)
        return;
    // A drag out of the set-up without the mouse: it starts here and the list window is told at
    // once to take it.
    mode->BeginDragItem(m_kind == 1 ? kDragBuyingSetup : kDragVendingSetup, listed, listed.m_count, -1);
    list->SendMsg(this, kMsgTakeDragged, 0, 0, 0, 0);
    // Vending prices move up a row after a removal, so no edit keeps the focus across it.
    if (m_kind == 0)
        g_windowMgr.SetFocus(nullptr);
}

// ---------------------------------------------------------------- drawing

void UIMerchantShopMakeWnd::OnDraw() {
    ClearBitmap(0xFFFFFFFF);
    DrawTitleBar(0, "", m_w);
    FillBox(0, 17, m_w, m_h - 38, shop::Chip(2, 2));
    const int bar = DrawButtonBar(2, 0, m_kind == 1 ? 2 : 1);

    for (int i = 0; i < m_rowCount; ++i) {
        // With first row 2 and four visible rows, the edits of rows 2 to 5 are shown, row 2 at the
        // top position; the others are hidden but keep their texts.
        const bool shown = i >= m_firstRow && i < m_firstRow + m_visibleRows;
        const int y = (i - m_firstRow) * kRowHeight + kRowTop;
        if (UIEditCtrlWheel* price = m_priceEdits[static_cast<size_t>(i)]) {
            price->SetShow(shown ? 1 : 0);
            if (shown)
                price->Move(m_w - 119, y);
        }
        UIEditCtrlWheel* count = i < kMaxBuyingRows ? m_countEdits[static_cast<size_t>(i)] : nullptr;
        if (count) {
            // A hidden count edit also moves out to the right.
            count->SetShow(shown ? 1 : 0);
            count->Move(shown ? m_w - 221 : m_w - 221 + 340, y);
        }
    }

    const int slots = m_kind == 1 ? std::max(static_cast<int>(m_itemList.size()), m_minRows) : m_visibleRows;
    for (int k = 0; k < slots; ++k) {
        const int row = m_kind == 1 ? k : m_firstRow + k;
        const int y = 72 + kRowHeight * k;
        const int labelX = m_kind == 1 ? m_w - 155 : m_w - 165;
        if (m_kind == 1) {
            TextOut(labelX, y - 15, GetMsgString(kMsgBuyingPrice), 0, 0, 12, 0);
            TextOut(m_w - 176, y - 15, GetMsgString(kMsgPieces), 0, 0, 12, 0);
        } else {
            TextOut(labelX, y - 15, GetMsgString(kMsgVendingPrice), 0, 0, 12, 0);
        }
        DrawItemWinMid(3, y - 18);
        if (row < 0 || row >= m_rowCount || !m_priceEdits[static_cast<size_t>(row)])
            continue;
        int64_t value = 0;
        // A price that is 0 or unreadable has no real price to show, so the row keeps its label
        // only.
        if (!ParsePrice(m_priceEdits[static_cast<size_t>(row)]->GetText(), &value) || value <= 0)
            continue;
        const char* label = GetMsgString(kMsgRealPrice);
        TextOut(labelX, y, label, 0, 0, 12, 0);
        const std::string real = shop::Commas(RealPrice(value));
        const PriceColor c = GetPriceColor(RealPrice(value));
        const int x = labelX + GetTextWidth(label, 0, 0, 12);
        // A second colour of 0xFFFFFFFF means there is none, so the text is plain; otherwise it is
        // bold in two colours.
        if (c.second == 0xFFFFFFFFu)
            TextOut(x, y, real.c_str(), 0, 0, 12, c.text);
        else
            TextOutBold(x, y, real.c_str(), c.text, c.second, 0, 0, 12);
    }

    // White first and black over it one pixel up and left, which gives the title a light edge.
    TextOut(17, 4, m_title.c_str(), 0, 0, 12, 0x00FFFFFF);
    TextOut(16, 3, m_title.c_str(), 0, 0, 12, 0);
    TextOut(2, 25, GetMsgString(kMsgShopName), 0, 0, 12, 0);

    if (m_kind == 1) {
        TextOut(5, m_h - bar + 5, GetMsgString(kMsgLimit), 0, 0, 12, 0);
        if (m_limitEdit) {
            // Moved at each drawing, because FitHeightToRows does not move this edit when the
            // height changes.
            m_limitEdit->Move(GetTextWidth(GetMsgString(kMsgLimit), 0, 0, 12) + 10, m_h - bar + 5);
            TextOut(m_limitEdit->m_x + m_limitEdit->m_w + 4, m_h - bar + 5, "Diru", 0, 0, 12, 0);
        }
        TextOut(5, m_h - 2 * bar + 5, GetMsgString(kMsgMoneyHeld), 0, 0, 12, 0);
        const std::string money = FormatMsgText("%s Diru", {shop::Commas(g_walletState.m_money)});
        TextOutRight(155, m_h - 2 * bar + 5, money.c_str(), 0, 0, 12, 0, 0);
        const int current = g_walletState.m_weight, most = g_walletState.m_maxWeight;
        const std::string weight = m_placeMode ? FormatMsgText("Max Weight : %3d", {most})
                                               : FormatMsgText("Weight : %3d / %3d", {current, most});
        // Red starts at exactly half: 1,000 of 2,000 gives 50. The multiplication runs in 64 bits
        // and before the division, and a maximum of 0 divides by 1.
        const bool heavy = int64_t(current) * 100 / std::max(most, 1) >= 50;
        TextOutRight(m_w - 20, m_h - 2 * bar + 5, weight.c_str(), 0, 0, 12, heavy ? kRed : 0, 0);
    }
    TextOut(5, m_kind == 1 ? m_h - 72 : m_h - 43,
            GetMsgString(m_kind == 1 ? kMsgBuyingNote : kMsgVendingNote), 0, 0, 12, kRed);

    int k = 0, position = 0;
    const int skipped = m_firstRow * std::max(m_columns, 1);
    for (const CItemRecord& r : m_itemList) {
        if (position++ < skipped || UIItemBaseWnd::IsHiddenEntry(r))
            continue;
        // Entries below the last visible row are not drawn; they come into view by scrolling.
        if (k >= m_visibleRows * std::max(m_columns, 1))
            break;
        const int c = k % std::max(m_columns, 1), row = k / std::max(m_columns, 1);
        DrawItemIconWithCount(kRowHeight * c + 7, kRowHeight * row + 48, r, 0, 0);
        DrawItemNameFitted(kRowHeight * c + 39, kRowHeight * row + 57, 100, r, 0, 12, 12);
        ++k;
    }
}

int64_t UIMerchantShopMakeWnd::RealPrice(int64_t value) const {
    // The owner of a buying store is the one who pays, and a vendor the one who receives. The
    // figure is only for display: OnOk stores the price as typed.
    return m_kind == 1 ? shop::BuyerPays(value) : shop::SellerReceives(value);
}

// ---------------------------------------------------------------- messages

void UIMerchantShopMakeWnd::OpenShopInfo() {
    auto* note = new UINoteWnd();
    note->Create(358, 275);
    note->Move(m_x + m_w + 5, m_y);
    note->SetText(GetMsgString(kMsgShopInfo));
    g_windowMgr.AddWindow(note);
}

// The record is just a begin and an end mark of the window's kind; it holds no items, prices or
// name.
std::vector<uint8_t> UIMerchantShopMakeWnd::GetStateRecords() {
    std::vector<uint8_t> out = MakeStateRecord(m_kind == 1 ? kBuyingBegin : kVendingBegin, nullptr, 0);
    AppendStateRecord(out, MakeStateRecord(m_kind == 1 ? kBuyingEnd : kVendingEnd, nullptr, 0));
    return out;
}

void UIMerchantShopMakeWnd::Restore(const uint8_t* data, size_t size) {
    CStateRecordReader reader(data, size);
    SStateRecordHeader header;
    const uint8_t* payload = nullptr;
    // Data that does not start with a begin mark is ignored.
    if (!reader.Next(header, payload) || (header.type != kVendingBegin && header.type != kBuyingBegin))
        return;
    while (reader.Next(header, payload)) {
        // Records up to an end mark are passed over. The mark's kind decides which list window is
        // opened and refreshed; without an end mark nothing opens.
        const int list = header.type == kVendingEnd  ? kVendingListWindowId
                         : header.type == kBuyingEnd ? kBuyingListWindowId
                                                     : 0;
        if (list == 0)
            continue;
        if (UIWindow* w = g_windowMgr.MakeWindow(list))
            w->SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
        return;
    }
}

intptr_t UIMerchantShopMakeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                        intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kOk)
            OnOk();
        else if (a == kCancel)
            OnCancel();
        else if (a == kCtlSafety)
            g_optionState.m_bWarningPriceCheck = g_optionState.m_bWarningPriceCheck ? 0 : 1;
        else if (a == kCtlShopInfo)
            OpenShopInfo();
        return 0;
    case kMsgRows:
        return ScrollRows(static_cast<int>(a));
    case kMsgPageUp:
        // A page is one row less than the minimum, so a row of the old view remains as a guide.
        return ScrollRows(-(m_minRows - 1));
    case kMsgPageDown:
        return ScrollRows(m_minRows - 1);
    case kMsgListChanged:
        Refresh(static_cast<int>(a));
        return 0;
    case kMsgLayout:
        // The pointer is kept, not a copy: StoreInfo hands the same record on later, so it has to
        // outlive the window.
        m_layout = reinterpret_cast<UIRectInfo*>(a);
        if (m_layout) {
            UIRectInfo::Validate(m_kind == 1 ? UIRectInfo::BUYINGSTOREMAKE : UIRectInfo::MERCHANTSHOPMAKE,
                                 *m_layout, g_windowMgr.RectContext());
            Move(m_layout->x, m_layout->y);
        }
        return 0;
    case kMsgTakeDragged:
        TakeDragged();
        return 0;
    case kMsgRestore:
        // A negative size is treated as 0 instead of turning into a huge unsigned one.
        Restore(reinterpret_cast<const uint8_t*>(a), static_cast<size_t>(std::max<intptr_t>(b, 0)));
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---------------------------------------------------------------- the placed-shop flow

void UIMerchantShopMakeWnd::SetSuspended(int flag) {
    UIWindow* list = g_windowMgr.GetWindow(ListWindowId());
    // Both windows hide and return together, so without the list window neither the flag nor this
    // window changes.
    if (!list)
        return;
    if (flag == 1) {
        m_choosingPlace = 1;
        SetShow(0);
        list->SetShow(0);
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(kMsgChoosePlace)), 0xFFFF, 0, 0);
    } else {
        m_choosingPlace = 0;
        SetShow(1);
        list->SetShow(1);
        // -1 in both stands for no place chosen, so an earlier spot does not carry over to the
        // next attempt.
        m_placeX = -1;
        m_placeY = -1;
    }
}

void UIMerchantShopMakeWnd::SetPlace(int x, int y) {
    m_placeX = static_cast<int16_t>(x);
    m_placeY = static_cast<int16_t>(y);
}

void UIMerchantShopMakeWnd::GetPlace(int* x, int* y) const {
    // Either pointer may be null when the caller needs one coordinate only.
    if (x)
        *x = m_placeX;
    if (y)
        *y = m_placeY;
}

// Sends the name and, for a buying store, the limit. Prices and counts are not passed: OnOk wrote
// them into the set-up list before it hid the window.
void UIMerchantShopMakeWnd::SendPlacedOpenRequest() {
    const auto name = reinterpret_cast<intptr_t>(GetShopName());
    if (m_kind == 1)
        ToMode(modemsg::kNewStyleBuyingStoreSetUp, name, static_cast<intptr_t>(GetLimit()));
    else
        ToMode(modemsg::kNewStyleVendingSetUp, name);
}

void UIMerchantShopMakeWnd::ApplyItemList(int count, const uint16_t* indexes) {
    // From here on OK hides the window to choose a place instead of opening the shop directly.
    m_placeMode = 1;
    if (m_kind == 0) {
        // The vending candidates are built anew from the given cart indexes; an index not found in
        // the cart is left out, and a null array leaves the list empty.
        g_itemState.m_shopCandidateList.clear();
        for (int i = 0; indexes && i < count; ++i) {
            CItemRecord cart;
            g_itemState.FindCartItemByIndex(cart, indexes[i]);
            if (cart.m_index != 0)
                g_itemState.m_shopCandidateList.push_back(cart);
        }
    }
    if (UIWindow* list = g_windowMgr.GetWindow(ListWindowId()))
        list->SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
}

// The text belongs to the edit, so a caller that needs it for longer copies it, as OnOk does.
const char* UIMerchantShopMakeWnd::GetShopName() const { return m_titleEdit ? m_titleEdit->GetText() : ""; }

uint32_t UIMerchantShopMakeWnd::GetLimit() const {
    int64_t v = 0;
    // A vending shop has no limit edit and gets 0, as does a text that is not a number.
    if (!m_limitEdit || !ParsePrice(m_limitEdit->GetText(), &v))
        return 0;
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, kPriceMax));
}
