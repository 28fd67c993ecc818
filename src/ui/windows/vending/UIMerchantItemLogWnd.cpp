/*
 * Lists a merchant's sales, one row per item with the other character's name, the price and the
 * time. Each list message appends to two parallel lists, the inherited m_itemList and m_entries,
 * and drawing pairs them by position, so they must grow together. Names may be unknown at first
 * and are looked up again while drawing. Only the height can be changed, in whole rows, and the
 * row count and scroll bar follow it.
 */
#include "ui/windows/vending/UIMerchantItemLogWnd.h"

#include "app/DateTime.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"
#include "ui/windows/shop/ShopCommon.h"

#include <algorithm>

using namespace itemgrid;

namespace {
enum { kGripBottom = 3 };
enum { kMsgSalesTitle = 2559 };
constexpr size_t kNameShown = 25;
} // namespace

// The kind is forced to 0 or 1 because it is added to both the title's message number, 2559 or
// 2560, and the window number used for closing, 257 or 258.
UIMerchantItemLogWnd::UIMerchantItemLogWnd(int kind) : m_kind(std::clamp(kind, 0, 1)) {}

void UIMerchantItemLogWnd::OnCreate(int cx, int cy) {
    shop::AddText(*this, 160, 16, 2, GetMsgString(kMsgSalesTitle + m_kind));
    m_resizer = shop::AddGrip(*this, kGripBottom);
    m_scrollBar = shop::AddScrollBar(*this, m_h - kFrame);
    m_buttons[0] = login_wnd::AddButton(this, "btn_close", kCtlClose, m_w - 61, m_h - 24);
    m_columns = 1;
    // Never negative, even when the window is lower than its frame.
    m_visibleRows = std::max(0, (cy - kFrame) / kCell);
    (void)cx;
}

// Fills the name on demand and keeps it. While it is still empty each call asks the game mode
// again, so a name that becomes known later appears at a later draw. The entry must exist, and the
// reference lasts only until m_entries grows.
const std::string& UIMerchantItemLogWnd::NameOf(size_t entry) {
    lcData& d = m_entries[entry];
    if (d.m_name.empty() && d.m_charId != 0)
        if (CGameMode* mode = itemlist::GameMode())
            d.m_name = mode->GetCharName(d.m_charId);
    return d.m_name;
}

void UIMerchantItemLogWnd::OnDraw() {
    DrawTitleBar(0, "", m_w);
    // At title height only the title bar is drawn.
    if (m_h == kTitle)
        return;
    FillBox(0, kTitle, m_w, m_h - kFrame, shop::Chip(2, 2));
    DrawSideStrips(*this, true);
    for (int r = 0; r < (m_h - kFrame) / kCell; ++r)
        DrawItemWinMid(kLeft, kCell * r + kTitle);
    int row = 0;
    size_t position = 0;
    // Two counters run here: position counts every list entry, hidden ones too, and so stays a
    // valid index into m_entries, while row counts only the rows drawn.
    for (auto it = m_itemList.begin(); it != m_itemList.end() && row < m_visibleRows; ++it, ++position) {
        if (static_cast<int>(position) < m_firstRow || IsHiddenEntry(*it))
            continue;
        DrawItemIconWithCount(44, kCell * row + 21, *it, 0, 0);
        const int y = kCell * row + 29;
        if (position < m_entries.size()) {
            const std::string name = NameOf(position).substr(0, kNameShown);
            TextOut(m_w - 370, y, name.c_str(), 0, 0, 12, 0);
            const std::string price = FormatMsgText(" %10s Diru", {shop::Commas(it->m_price)});
            TextOut(m_w - 220, y, price.c_str(), 0, 0, 12, 0);
            const CDateTime when(m_entries[position].m_time);
            const std::string date =
                FormatMsgText("%02d/%02d - %02d:%02d:%02d", {when.GetMonth(), when.GetDay(), when.GetHour(),
                                                             when.GetMinute(), when.GetSecond()});
            TextOut(m_w - 110, y, date.c_str(), 0, 0, 12, 0);
        }
        ++row;
    }
    DrawButtonBar(2, 0, 1);
}

void UIMerchantItemLogWnd::OnMouseHover(int x, int y) {
    const CItemRecord item = GetItemAtPoint(x, y);
    itemlist::ShowBalloon(*this, item, itemlist::BalloonText(item, 2551, GetMsgString(183)), x, y);
}

void UIMerchantItemLogWnd::OnRBtnDown(int x, int y) {
    const CItemRecord item = GetItemAtPoint(x, y);
    if (item.m_index != 0)
        itemlist::ShowDescription(item);
}

void UIMerchantItemLogWnd::ResizeByGrip(int height) {
    // Above 336 the height becomes 312, below 120 it becomes 120, and in between it is rounded
    // down to 120 plus whole cells. So 400 gives 312 and 100 gives 120.
    const int h = height > 336 ? 312 : height < 120 ? 120 : 120 + (height - 120) / kCell * kCell;
    if (h != m_h) {
        Resize(m_w, h);
        // The row count has to be renewed before the scroll bar is updated for the new height.
        m_visibleRows = std::max(0, (h - kFrame) / kCell);
        m_columns = 1;
        PlaceGripAndScrollBar();
        UpdateScrollBar();
        Invalidate();
    }
    if (m_buttons[0])
        m_buttons[0]->Move(m_w - 61, m_h - 24);
    g_windowMgr.UpdateSnapRect(this);
}

intptr_t UIMerchantItemLogWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                       intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCtlClose)
            g_windowMgr.DeleteWindow(257 + m_kind);
        return 0;
    case kMsgGrip:
        if (a == kGripBottom)
            ResizeByGrip(static_cast<int>(c));
        return 0;
    case kMsgListChanged: {
        const auto* item = reinterpret_cast<const CItemRecord*>(a);
        // A null item is ignored before either list changes, which keeps them equally long.
        if (!item)
            return 0;
        m_itemList.push_back(*item);
        lcData entry;
        entry.m_charId = static_cast<int>(b);
        entry.m_itemName = item->GetDisplayName();
        entry.m_time = static_cast<int>(c);
        m_entries.push_back(entry);
        // The result is not needed; the call asks for the name now instead of waiting for the
        // first draw.
        NameOf(m_entries.size() - 1);
        Invalidate();
        UpdateScrollBar();
        return 0;
    }
    default:
        return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
