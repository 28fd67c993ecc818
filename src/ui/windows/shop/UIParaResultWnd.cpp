/*
 * Shows the goods of a finished purchase as rows, with their prices and their sum. Rows are only
 * appended by the two add methods; kMsgListChanged then works out the total and the scroll bar,
 * and kMsgOpenResult gives the window its height and centres it. The OK button asks the mode to
 * close the shop windows, and both OK and the destructor clear the shop's lists.
 */
#include "ui/windows/shop/UIParaResultWnd.h"

#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/ModeMessages.h"
#include "state/GameStateItems.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"
#include "ui/windows/shop/ShopCommon.h"

#include <algorithm>

using namespace itemgrid;

namespace {
enum { kGripCorner = 7, kMsgTitle = 2530 };
} // namespace

UIParaResultWnd::UIParaResultWnd() {
    m_showCount = 0;
    m_useButtonBar2 = 1;
}

UIParaResultWnd::~UIParaResultWnd() { g_itemState.ClearShopLists(); }

void UIParaResultWnd::OnCreate(int cx, int cy) {
    m_totalText = shop::AddText(*this, 160, 12, m_h - 21, "");
    m_title = shop::AddText(*this, 70, 16, 2, GetMsgString(kMsgTitle), true);
    m_resizer = shop::AddGrip(*this, kGripCorner);
    // What is left for rows after the extra line, the footer and 17 more pixels: a height of 200
    // with the default 0 and 29 leaves 154. ResizeByGrip hands the same sum to the list's
    // resizing, so the two have to change together.
    const int body = m_h - m_extraLineHeight - m_footerHeight - 17;
    m_scrollBar = shop::AddScrollBar(*this, body);
    m_buttons[0] = login_wnd::AddButton(this, "btn_ok", kCtlOk, m_w - 61, m_h - 24);
    // The division drops a row that would fit only in part, and the lower bound keeps a very small
    // window from getting a negative row count.
    m_visibleRows = std::max(0, (cy - m_extraLineHeight - m_footerHeight - 17) / kCell);
    m_columns = 1;
    (void)cx;
    SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
}

// Neither this nor AddResultEntry refreshes anything: after the last row the caller has to send
// kMsgListChanged, or the total and the scroll bar stay as they were.
void UIParaResultWnd::AddResult(const CItemRecord& item) { m_itemList.push_back(item); }

void UIParaResultWnd::AddResultEntry(const ItemListEntry& entry, int count) {
    CItemRecord item;
    item.AssignFromListEntry(entry);
    item.m_count = count;
    // The id text is written again from its number, so "0501" and "501" name one item.
    item.SetItemId(item.GetItemId());
    m_itemList.push_back(item);
}

void UIParaResultWnd::ShowTotal(int64_t total) {
    if (m_totalText)
        m_totalText->SetText(FormatMsgText("Total : %s Diru", {shop::Commas(total)}).c_str());
}

int64_t UIParaResultWnd::Total() const {
    // Every row counts, whatever index the server gave it.
    int64_t total = 0;
    for (const CItemRecord& r : m_itemList)
        total += int64_t(r.m_realPrice) * r.m_count;
    return total;
}

void UIParaResultWnd::OnDraw() {
    if (!shop::DrawGoodsFrame(*this, m_footerHeight, m_extraLineHeight, false))
        return;
    shop::DrawGoodsCells(*this, m_selectedIndex, m_showCount != 0, [&](const CItemRecord& item, int x, int y) {
        DrawItemName(x + 36, y + 12, item, 0, 0, 12, 1);
        // One price is shown when the two agree, otherwise both: 1200 and 1000 give " 1200 ->
        // 1,000 Z". Only the price really paid gets commas.
        const std::string price =
            item.m_price == item.m_realPrice
                ? FormatMsgText(" %s Z", {shop::Commas(item.m_realPrice)})
                : FormatMsgText(" %d -> %s Z", {item.m_price, shop::Commas(item.m_realPrice)});
        TextOutRight(m_w - 18, y + 12, price.c_str(), 0, 0, 12, 0, 0);
    });
}

void UIParaResultWnd::OnLBtnDown(int x, int y) { shop::PressGoods(*this, m_selectedIndex, x, y); }

std::string UIParaResultWnd::BalloonTextOf(const CItemRecord& item) {
    const std::string name = item.GetDisplayName();
    const std::string price = shop::Commas(item.m_realPrice);
    return item.m_price == item.m_realPrice ? FormatMsgText("%s %s Diru", {name, price})
                                            : FormatMsgText("%s %d -> %s Diru", {name, item.m_price, price});
}

void UIParaResultWnd::OnMouseHover(int x, int y) {
    const CItemRecord item = GetItemAtPoint(x, y);
    if (item.m_index != 0)
        itemlist::ShowBalloon(*this, item, BalloonTextOf(item), x, y);
}

void UIParaResultWnd::OnRBtnDown(int x, int y) { shop::DescribeGoodsAt(*this, x, y); }

// The list's resizing may settle on another size than the one asked for, so the children are
// placed by m_w and m_h read after it. Centring follows for the same reason: on a screen 1024 wide
// a window of 280 goes to x 372. The snap rectangle is updated last, from the final position.
void UIParaResultWnd::ResizeByGrip(int width, int height) {
    shop::ResizeGoodsList(*this, width, height, m_extraLineHeight + m_footerHeight + 17);
    const int w = m_w, h = m_h;
    if (m_totalText)
        m_totalText->Move(12, h - 20);
    if (m_buttons[0])
        m_buttons[0]->Move(w - 61, h - 24);
    Move((g_windowMgr.m_screenWidth - m_w) / 2, (g_windowMgr.m_screenHeight - m_h) / 2);
    g_windowMgr.UpdateSnapRect(this);
}

intptr_t UIParaResultWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), 0, 0);
        if (a == kCtlOk) {
            // The window isn't deleted here; closing is left to the mode's handling of the second
            // message.
            shop::ModeMsg(modemsg::kRequest09D8);
            shop::ModeMsg(modemsg::kCloseNpcShopWindows);
            g_itemState.ClearShopLists();
        }
        return 0;
    case kMsgGrip:
        if (a == kGripCorner)
            ResizeByGrip(static_cast<int>(b), static_cast<int>(c));
        return 0;
    case kMsgListChanged:
        ShowTotal(Total());
        Invalidate();
        UpdateScrollBar();
        return 0;
    case kMsgZeroTotal:
        ShowTotal(0);
        return 0;
    case kMsgOpenResult:
        m_showCount = 0;
        if (m_title)
            m_title->SetTextAutoWidth(GetMsgString(kMsgTitle));
        // The caller passes the wanted height in `a`; the width stays as it is.
        ResizeByGrip(m_w, static_cast<int>(a));
        return 0;
    default:
        return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
