/*
 * Runs a visit to another player's shop through three windows: the goods on offer, the goods
 * chosen, and the question before a purchase. The first two serve a vending shop to buy from (kind
 * 0) or a buying store to sell to (kind 1). They show copies of m_shopItemList and m_shopBuyList
 * in g_itemState, so a change there is followed by kMsgListChanged. A dropped item reaches Choose
 * through kMsgTakeDragged, sometimes after its count was asked for. BuyOrSell sends a sale at
 * once, but leaves a purchase to the confirmation, which needs SetPurchase first.
 */
#include "ui/windows/vending/UIMerchantItemShopWnd.h"

#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/time/Time.h"
#include "platform/window/Input.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/DragInfo.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/StateRecord.h"
#include "ui/windows/login/LoginShared.h"
#include "ui/windows/shop/ShopCommon.h"

#include <algorithm>
#include <cstring>

using namespace itemgrid;

namespace {
enum { kShopGripBottom = 3, kCtlBuy = 161 };
enum { kDragShopGoods = 12, kDragChosen = 13, kDragSaleList = 21, kDragWanted = 22 };
enum { kMsgShopLimitText = 1735, kMsgPieces = 182, kMsgWithOptions = 2600 };
enum { kMsgOneEquipment = 119, kMsgNoMoney = 55, kMsgTooMuchMoney = 694, kMsgAboveLimit = 1740 };
constexpr int kSameItemLimit = 30000;
// The largest signed 32-bit value, which the wallet plus the proceeds of a sale may reach but not
// pass.
constexpr int64_t kMoneyMax = 2147483647;

/// What the two kinds of each window differ in.
struct BrowseKind {
    int goodsWnd, chosenWnd, titleMsg, chosenTitleMsg, chosenDrag;
    const char* button;
    int availMsg, sameItemMsg, purposeBack, purposeChoose;
    uint16_t goodsBegin, goodsEnd, chosenBegin, chosenEnd;
};
// Row 0 is the vending shop, row 1 the buying store, picked by m_kind. The values are matched to
// the fields by position alone, so a new field needs its value at the same place in both rows.
constexpr BrowseKind kKinds[] = {{kWndMerchantItemShop, kWndMerchantItemPurchase, 227, 228, kDragChosen,
                                  "btn_buy", 1706, 1704, 11, 12, 21200, 21201, 21150, 21151},
                                 {kWndStoreGoods, kWndStorePurchase, 1737, 168, kDragSaleList, "btn_sell",
                                  1739, 1705, 0, 17, 21250, 21251, 21100, 21101}};
// An extra record in the store's goods block that carries m_limit; GetStateRecords writes it and
// kMsgRestore reads it back.
constexpr uint16_t kRecordLimit = 21253;

/// Items bought one at a time in a player's shop: types 4 to 15 but 6, 7 and 10.
bool IsSingleItem(int type) { return type >= 4 && type <= 15 && type != 6 && type != 7 && type != 10; }

/// Width and height a grip asks for, snapped as the browsing windows snap them.
std::pair<int, int> SnapBrowse(int width, int height, int maxWidth) {
    // A width of 200 gives 248 and 280 stays 280, while above that only whole cells are added.
    // Between 232 and 279 the negative difference is cut toward zero, so the width rounds up
    // toward 280, not down.
    const int w = std::min(width, maxWidth);
    const int snappedW = w < 232 ? 248 : 280 + kCell * ((w - 280) / kCell);
    // Heights lie between 120 and 336: 100 gives 120, and above that a partial cell is dropped.
    const int h = std::min(height, 336);
    return {snappedW, 120 + kCell * ((h < 120 ? 0 : h - 120) / kCell)};
}

/// Rows shown for a list: its size, but room for four when it has fewer than five.
int RowsFor(size_t size) { return size < 5 ? 4 : static_cast<int>(size); }

/// A browsing window takes the height of the rows its list needs.
void FitToRows(UIItemBaseWnd& w, int extraHeight) {
    // extraHeight is what the window needs besides its rows, as OnCreate measured it. Three items
    // give 4 rows and seven give 7; since each entry has a visible row, nothing is left to scroll
    // to.
    w.Resize(w.m_w, RowsFor(w.m_itemList.size()) * kCell + extraHeight);
    w.m_visibleRows = RowsFor(w.m_itemList.size());
}

/// The title bar and, unless the window is folded to it, the list's frame and rows of cells;
/// false when folded.
bool DrawListBody(UIItemBaseWnd& w) {
    w.DrawTitleBar(0, "", w.m_w);
    if (w.m_h == kTitle)
        return false;
    shop::DrawListFrame(w, w.m_h - kFrame);
    const int rows = std::max(0, (w.m_h - kFrame) / kCell);
    for (int i = 0; i < rows; ++i)
        w.DrawItemWinMid(kLeft, kCell * i + kTitle);
    // Drawn after the cells, this covers them from x = 72 on, leaving the first column for the
    // icon and the rest of the row for name and price.
    w.FillBox(72, kTitle, kCell * ((w.m_w - kLeft) / kCell) - kCell, kCell * rows, shop::Chip(2, 2));
    return true;
}
} // namespace

// ---------------------------------------------------------------- the browsed shop's goods

UIMerchantItemShopWnd::UIMerchantItemShopWnd(int kind)
    : UIItemListWnd(kShopGripBottom), m_kind(std::clamp(kind, 0, 1)) {
    m_columns = 1;
}

void UIMerchantItemShopWnd::OnCreate(int cx, int cy) {
    if (m_kind == 1)
        m_limitText = shop::AddText(*this, 160, 12, m_h - 21,
                                    FormatMsgText(GetMsgString(kMsgShopLimitText), {"0"}).c_str());
    m_visibleRows = std::max(0, (cy - kFrame) / kCell);
    m_columns = 1;
    // The height that isn't rows, measured before the first list change is announced because
    // Rebuild sizes the window with it.
    m_extraHeight = m_h - m_visibleRows * kCell;
    (void)cx;
    SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
}

void UIMerchantItemShopWnd::OnProcess() { Invalidate(); }

void UIMerchantItemShopWnd::SetRemainingTime(int ms) {
    m_timeStart = plat::TimeMs();
    m_timeLeft = ms;
}

int64_t UIMerchantItemShopWnd::RemainingMs() const { return shop::RemainingMs(m_timeStart, m_timeLeft); }

void UIMerchantItemShopWnd::OnDraw() {
    if (!DrawListBody(*this))
        return;

    std::string title = GetMsgString(m_kind == 1 ? kKinds[1].titleMsg : kKinds[0].titleMsg);
    std::string owner;
    // The name is asked for again at each draw. While it is empty the title stands alone and the
    // window is registered with the window manager.
    if (CGameMode* mode = itemlist::GameMode())
        owner = mode->GetActorName(static_cast<int>(m_ownerId));
    if (!owner.empty())
        title = FormatMsgText("%s - %s", {title, owner});
    else
        g_windowMgr.AddUniqueWindowRef(this);
    TextOut(17, 3, title.c_str(), 0, 0, 12, 0xFFFFFF);
    TextOut(16, 2, title.c_str(), 0, 0, 12, 0);

    // A sample price fixes the space kept for prices, so the column doesn't shift from row to row.
    // A price wider than the sample would run into the text on its left.
    const int priceColumn = GetTextWidth("  100,000,000Z", 0, 0, 12);
    shop::DrawGoodsCells(*this, m_selected, m_kind == 0, [&](const CItemRecord& item, int x, int y) {
        int nameRight = m_w - priceColumn - 18;
        if (m_kind == 1) {
            const std::string wanted = FormatMsgText(GetMsgString(kMsgPieces), {item.m_count});
            const int width = GetTextWidth(wanted.c_str(), 0, 0, 12);
            nameRight -= width;
            TextOut(nameRight, y + 12, wanted.c_str(), 0, 0, 12, kRed);
        }
        TextOutRight(m_w - 18, y + 12, "Z", 0, 0, 12, 0, 0);
        const std::string price = shop::PriceText(item, "");
        const int zWidth = GetTextWidth("Z", 0, 0, 12);
        DrawPriceText(item.m_price, price.c_str(), m_w - 18 - zWidth - GetTextWidth(price.c_str(), 0, 0, 12),
                      y + 12);
        DrawItemNameFitted(x + 36, y + 12, std::max(0, nameRight - x - 36), item, 0, 12, 12);
    });

    const int64_t r = RemainingMs();
    // The time is drawn at the lower left, where the limit text stands, so that text is moved
    // aside to x = 170. Rebuild puts it back at 12, and the next draw with time left moves it
    // again.
    if (r > 0) {
        TextOut(20, m_h - 20, shop::TimeLeftText(r).c_str(), 0, 0, 12, r > 60000 ? 0 : kRed);
        if (m_kind == 1 && m_limitText)
            m_limitText->Move(170, m_h - 20);
    }
}

void UIMerchantItemShopWnd::OnLBtnDown(int x, int y) {
    if (y < kTitle)
        UIFrameWnd::OnLBtnDown(x, y);
    // Goods of a buying store can be neither selected nor dragged here: they are what the store
    // wants, not what it sells.
    if (m_kind == 1)
        return;
    const int selected = GetItemIndexAt(x, y);
    if (selected != m_selected) {
        m_selected = selected;
        Invalidate();
    }
    // GetItemAtPoint gives no item for a press beside the icon, on the row's name, so the selected
    // row's entry is used instead and its description opened.
    CItemRecord item = GetItemAtPoint(x, y);
    if (item.m_index == 0) {
        item = GetItemAt(m_selected);
        // The description gets the address of a local record, which is valid only until this
        // handler returns.
        if (item.m_index != 0)
            if (UIWindow* description = g_windowMgr.MakeWindow(kWndItemCollection))
                description->SendMsg(this, kMsgShowItem, reinterpret_cast<intptr_t>(&item), 1, 0, 0);
    }
    if (item.m_index != 0 && !g_replayPlaying)
        if (CGameMode* mode = itemlist::GameMode())
            mode->BeginDragItem(kDragShopGoods, item, 1, -1);
}

void UIMerchantItemShopWnd::OnRBtnDown(int x, int y) {
    shop::DescribeOrMove(*this, x, y, kWndMerchantItemPurchase, kDragShopGoods, m_kind == 0);
}

void UIMerchantItemShopWnd::OnDrop(int, int, const CDragInfo* info) {
    if (itemlist::EndDragDuringTrade())
        return;
    // Only a vending shop's chosen goods can be put back. A sale list is dragged as kDragSaleList
    // and ends here without effect, which is why row 0 is named outright.
    if (info && info->m_kind == kDragChosen)
        itemlist::TakeOrAskCount(*this, info->m_amount, kKinds[0].purposeBack);
    else
        shop::EndDrag();
}

void UIMerchantItemShopWnd::OnMouseHover(int x, int y) {
    CItemRecord item = GetItemAtPoint(x, y);
    int by = y;
    if (item.m_index == 0 && x >= 72) {
        // Over a row's name: the row's entry, its balloon below the row.
        item = GetItemAt(GetItemIndexAt(x, y));
        by = kTitle + kCell * ((y - kTitle) / kCell) + 24;
    }
    if (item.m_index == 0)
        return;
    const std::string text =
        item.m_isIdentified && item.m_optionCount != 0
            ? FormatMsgText(GetMsgString(kMsgWithOptions), {item.GetDisplayName(), item.m_optionCount})
            : item.GetDisplayName();
    itemlist::ShowBalloon(*this, item, text, by == y ? x : 70, by);
}

// m_limit is also read by the other window's BuyOrSell, which refuses a sale list worth more than
// it.
void UIMerchantItemShopWnd::ShowLimit(int limit) {
    m_limit = limit;
    shop::ShowLimitText(m_limitText, limit, m_h - 21);
}

// A height set by hand lasts until the next Rebuild, which fits it to the list again and keeps the
// width.
void UIMerchantItemShopWnd::ResizeByGrip(int width, int height) {
    const auto [w, h] = SnapBrowse(width, height, m_kind == 1 ? 426 : 320);
    if (w != m_w || h != m_h) {
        Resize(w, h);
        m_visibleRows = std::max(0, (h - kFrame) / kCell);
        Invalidate();
    }
    g_windowMgr.UpdateSnapRect(this);
}

std::vector<uint8_t> UIMerchantItemShopWnd::GetStateRecords() {
    return SavedBlock(kKinds[m_kind].goodsBegin, kKinds[m_kind].goodsEnd,
                      m_kind == 1 ? MakeStateRecord(kRecordLimit, &m_limit, sizeof m_limit)
                                  : std::vector<uint8_t>());
}

UIRectInfo::Kind UIMerchantItemShopWnd::LayoutKind() const {
    return m_kind == 1 ? UIRectInfo::BUYINGSTOREITEMSHOP : UIRectInfo::MERCHANTITEMSHOP;
}

// Entries with index 0 are left out, as index 0 stands for no item throughout these windows. The
// limit text is moved after FitToRows, because that changes m_h.
void UIMerchantItemShopWnd::Rebuild() {
    m_itemList.clear();
    for (const CItemRecord& r : g_itemState.m_shopItemList)
        if (r.m_index != 0)
            m_itemList.push_back(r);
    FitToRows(*this, m_extraHeight);
    if (m_limitText)
        m_limitText->Move(12, m_h - 21);
    Invalidate();
}

intptr_t UIMerchantItemShopWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                        intptr_t d) {
    switch (msg) {
    case kMsgOwner:
        m_ownerId = static_cast<uint32_t>(a);
        return 0;
    case kMsgTakeDragged:
        // Takes a chosen item back out. The chosen goods are shared state, so the other window is
        // told of the change as well as this one. The record is read from the drag before EndDrag
        // closes it.
        if (m_kind == 0)
            if (CGameMode* mode = itemlist::GameMode()) {
                g_shopState.RemoveShopBuyItem(shop::RecordFromDrag(mode->m_dragInfo));
                if (UIWindow* chosen = g_windowMgr.GetWindow(kWndMerchantItemPurchase))
                    chosen->SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
                SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
            }
        shop::EndDrag();
        return 0;
    case kMsgShowLimit:
        ShowLimit(static_cast<int>(a));
        return 0;
    case kMsgRestore:
        // Either kind's block restores the limit it carries.
        WalkSavedBlock(a, b, kKinds[0].goodsBegin, kKinds[1].goodsBegin,
                       [&](uint16_t type, const uint8_t* payload, uint32_t length) {
                           int32_t limit = 0;
                           if (type == kRecordLimit && LimitFromRecord(payload, length, limit))
                               ShowLimit(limit);
                           return true;
                       });
        return 0;
    default:
        return UIItemListWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---------------------------------------------------------------- the goods chosen there

UIMerchantItemPurchaseWnd::UIMerchantItemPurchaseWnd(int kind)
    : UIItemListWnd(kShopGripBottom), m_kind(std::clamp(kind, 0, 1)) {
    m_columns = 1;
    // The chosen goods live outside the window, so leftovers of an earlier visit are cleared here.
    // Anything chosen before the window is made would be lost.
    g_shopState.ClearShopBuyList();
}

void UIMerchantItemPurchaseWnd::OnCreate(int cx, int cy) {
    m_totalText = shop::AddText(*this, 160, 12, m_h - 21, "Total : 0 Diru");
    shop::AddText(*this, 160, 16, 2, GetMsgString(kKinds[m_kind].chosenTitleMsg));
    m_buttons[0] = login_wnd::AddButton(this, kKinds[m_kind].button, kCtlBuy, m_w - 106, m_h - 24);
    m_buttons[1] = login_wnd::AddButton(this, "btn_cancel", kCtlCancel, m_w - 61, m_h - 24);
    m_visibleRows = std::max(0, (cy - kFrame) / kCell);
    m_columns = 1;
    m_extraHeight = m_h - m_visibleRows * kCell;
    (void)cx;
    SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
}

void UIMerchantItemPurchaseWnd::OnDraw() {
    if (!DrawListBody(*this))
        return;
    shop::DrawGoodsCells(*this, m_selected, true, [&](const CItemRecord& item, int x, int y) {
        DrawItemNameFitted(x + 36, y + 12, 90, item, 0, 12, 12);
        shop::DrawRowPrice(*this, y, item, "Diru");
    });
}

void UIMerchantItemPurchaseWnd::OnLBtnDown(int x, int y) {
    const CItemRecord item = shop::PressRow(*this, m_selected, x, y, true);
    if (item.m_index == 0)
        return;
    // The pressed row is a copy, so the item is looked up in the shared list by its id, and the
    // drag carries the whole chosen count. Nothing is dragged if the lookup finds no item.
    CItemRecord chosen;
    g_shopState.FindShopBuyItemById(chosen, item.m_itemName);
    if (chosen.m_index != 0)
        if (CGameMode* mode = itemlist::GameMode())
            mode->BeginDragItem(kKinds[m_kind].chosenDrag, chosen, chosen.m_count, -1);
}

void UIMerchantItemPurchaseWnd::OnRBtnDown(int x, int y) {
    shop::DescribeOrMove(*this, x, y, kWndMerchantItemShop, kDragChosen, m_kind == 0);
}

void UIMerchantItemPurchaseWnd::OnMouseHover(int x, int y) {
    const CItemRecord item = GetItemAtPoint(x, y);
    if (item.m_index == 0)
        return;
    itemlist::ShowBalloon(
        *this, item,
        FormatMsgText("%s %d %s %s Diru", {item.GetDisplayName(), item.m_count, GetMsgString(588),
                                           shop::Commas(item.m_realPrice)}),
        x, y);
}

void UIMerchantItemPurchaseWnd::OnDrop(int, int, const CDragInfo* info) {
    if (itemlist::EndDragDuringTrade())
        return;
    const int kind = info ? info->m_kind : 0;
    if (kind == kDragShopGoods) {
        // An item that comes in numbers, such as type 6, has its count asked for. Of a single
        // item, such as type 5, one is taken directly and a second is refused while the first is
        // held.
        if (!IsSingleItem(info->m_itemType)) {
            itemlist::TakeOrAskCount(*this, 0, kKinds[m_kind].purposeChoose);
        } else if (g_shopState.GetShopBuyItemCount(info->m_index) > 0) {
            shop::EndDrag();
            shop::RedLine(GetMsgString(kMsgOneEquipment));
        } else {
            SendMsg(this, kMsgTakeDragged, 0, 0, 0, 0);
        }
    } else if (kind == kDragWanted) {
        // An amount below 2 leaves nothing to ask, so the item is taken at once.
        if (info->m_amount < 2)
            SendMsg(this, kMsgTakeDragged, 0, 0, 0, 0);
        else
            itemlist::TakeOrAskCount(*this, info->m_amount, kKinds[1].purposeChoose);
    } else {
        shop::EndDrag();
    }
}

// Moves the dragged item to the chosen list. A count that is too large is lowered with a notice,
// but a price that doesn't fit the money refuses the item altogether. The drag is ended on each
// way out, whether the item was taken or not.
void UIMerchantItemPurchaseWnd::Choose() {
    CGameMode* mode = itemlist::GameMode();
    if (!mode) {
        shop::EndDrag();
        return;
    }
    CItemRecord item = shop::RecordFromDrag(mode->m_dragInfo);
    const int held = g_shopState.GetShopBuyItemCount(item.m_index);
    int avail = 0;
    // A vending shop's goods are matched by index, a buying store's by item id. With no match
    // avail stays 0, so the count below falls to 0 or less and nothing is added.
    for (const CItemRecord& r : g_itemState.m_shopItemList)
        if (m_kind == 0 ? r.m_index == item.m_index : r.m_itemName == item.m_itemName) {
            avail = r.m_count;
            break;
        }
    int count = item.m_count;
    // With 10 available and 7 held, asking for 5 makes 12, so 3 are taken and the notice names 10.
    // The sum is made in 64 bits because two large ints could overflow.
    if (int64_t(held) + count > avail) {
        count = avail - held;
        shop::RedLine(FormatMsgText(GetMsgString(kKinds[m_kind].availMsg), {avail}));
    }
    // Applied to the count already reduced: 29990 held and 50 more leave 10. Whatever comes out at
    // 0 or below is dropped by the next test.
    if (int64_t(held) + count > kSameItemLimit) {
        count = kSameItemLimit - held;
        shop::RedLine(FormatMsgText(GetMsgString(kKinds[m_kind].sameItemMsg), {kSameItemLimit}));
    }
    if (count > 0) {
        // The total doesn't include this item yet, so its own price is added in the tests. In 64
        // bits 30000 pieces at 100000 make 3000000000, more than a 32-bit int can hold.
        const int64_t total = shop::Total(g_itemState.m_shopBuyList);
        const int64_t more = int64_t(item.m_realPrice) * count;
        item.m_count = count;
        if (m_kind == 0) {
            // Spending exactly all the money is allowed: 900 chosen and 100 more pass with 1000 in
            // the wallet.
            if (total + more > g_walletState.m_money) {
                shop::Box(GetMsgString(kMsgNoMoney));
            } else {
                g_shopState.AddShopBuyItem(item);
                SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
            }
        } else if (int64_t(g_walletState.m_money) + more + total > kMoneyMax) {
            // A sale is bounded from above: wallet, list and new item together must not pass
            // kMoneyMax.
            shop::Box(GetMsgString(kMsgTooMuchMoney));
        } else {
            g_shopState.AddShopBuyItem(item);
            g_shopState.TakeShopCandidate(item, 2);
            SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
        }
    }
    shop::EndDrag();
}

// This window is among those deleted, so callers use no member after the call.
void UIMerchantItemPurchaseWnd::CloseBrowsing() {
    if (m_kind == 0) {
        g_windowMgr.DeleteWindow(kWndMerchantItemShop);
        g_windowMgr.DeleteWindow(kWndMerchantItemPurchase);
    } else {
        for (int id : {kWndStoreGoods, kWndStorePurchase, kWndStoreMirror})
            g_windowMgr.DeleteWindow(id);
    }
}

void UIMerchantItemPurchaseWnd::BuyOrSell() {
    if (m_kind == 1) {
        auto* store = dynamic_cast<UIMerchantItemShopWnd*>(g_windowMgr.GetWindow(kWndStoreGoods));
        // Too dear a list returns before anything is closed, so the windows and the choice stay as
        // they are. A total equal to the limit passes.
        if (store && shop::Total(g_itemState.m_shopBuyList) > store->m_limit) {
            shop::Box(GetMsgString(kMsgAboveLimit));
            return;
        }
        shop::ModeMsg(modemsg::kSellToBuyingStore, m_ownerId, m_storeId);
    } else if (auto* confirm = dynamic_cast<UIMerchantItemPurchaseMSGWnd*>(
                   g_windowMgr.MakeWindow(kWndMerchantItemPurchaseMSG))) {
        // The confirmation gets the ids now because this window is gone before the player answers.
        // The chosen list isn't cleared here, as the confirmation takes its total from it and
        // clears the lists itself.
        confirm->SetPurchase(m_ownerId, m_storeId);
    }
    shop::ModeMsg(modemsg::kCloseNpcShopWindows);
    CloseBrowsing();
}

void UIMerchantItemPurchaseWnd::Rebuild() {
    m_itemList.assign(g_itemState.m_shopBuyList.begin(), g_itemState.m_shopBuyList.end());
    // The total of a dear list is kept in 64 bits, so it is never shown wrapped.
    if (m_totalText)
        m_totalText->SetText(
            FormatMsgText("Total : %s Diru", {shop::Commas(shop::Total(g_itemState.m_shopBuyList))}).c_str());
    // The size comes first, for the buttons and the total hang from the new m_h; the buttons keep
    // their x.
    FitToRows(*this, m_extraHeight);
    for (int i = 0; i < 2; ++i)
        if (m_buttons[i])
            m_buttons[i]->Move(m_buttons[i]->m_x, m_h - 24);
    if (m_totalText)
        m_totalText->Move(12, m_h - 21);
    Invalidate();
}

void UIMerchantItemPurchaseWnd::ResizeByGrip(int width, int height) {
    const auto [w, h] = SnapBrowse(width, height, 320);
    if (w != m_w || h != m_h) {
        Resize(w, h);
        m_visibleRows = std::max(0, (h - kFrame) / kCell);
        Invalidate();
    }
    shop::PlaceTotalAndButtons(*this, m_totalText);
    g_windowMgr.UpdateSnapRect(this);
}

std::vector<uint8_t> UIMerchantItemPurchaseWnd::GetStateRecords() {
    return SavedBlock(kKinds[m_kind].chosenBegin, kKinds[m_kind].chosenEnd);
}

UIRectInfo::Kind UIMerchantItemPurchaseWnd::LayoutKind() const {
    return m_kind == 1 ? UIRectInfo::BUYINGSTOREITEMSELL : UIRectInfo::MERCHANTITEMPURCHASE;
}

intptr_t UIMerchantItemPurchaseWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                            intptr_t d) {
    switch (msg) {
    case kMsgControl:
        RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), 0, 0);
        if (a == kCtlBuy) {
            BuyOrSell();
        } else if (a == kCtlCancel) {
            // Cancelling drops the chosen goods as well, whereas a purchase leaves them for the
            // confirmation.
            CloseBrowsing();
            shop::ModeMsg(modemsg::kCloseNpcShopWindows);
            g_shopState.ClearVendingLists();
        }
        return 0;
    case kMsgOwner:
        m_ownerId = static_cast<int>(a);
        m_storeId = static_cast<int>(b);
        return 0;
    case kMsgTakeDragged:
        Choose();
        return 0;
    case kMsgRestore:
        if (ReadSavedBlock(a, b, kKinds[m_kind].chosenBegin, kKinds[m_kind].chosenEnd)) {
            // A restored sale to a buying store forgets whom it was for; a purchase from a
            // vending shop keeps the owner and shop its confirmation will name.
            if (m_kind == 1) {
                m_ownerId = 0;
                m_storeId = 0;
            }
            SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
        }
        return 0;
    default:
        return UIItemListWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---------------------------------------------------------------- the purchase confirmation

void UIMerchantItemPurchaseMSGWnd::OnCreate(int, int) {
    m_titleText = shop::AddText(*this, 100, 16, 2, GetMsgString(2326));
    m_buyButton = login_wnd::AddButton(this, "btn_buy", kCtlBuy, m_w - 106, m_h - 24);
    m_cancelButton = login_wnd::AddButton(this, "btn_cancel", kCtlCancel, m_w - 61, m_h - 24);
    m_totalLabel = shop::AddText(*this, 200, 10, 20, GetMsgString(2327));
    // Empty until SetPurchase fills it, so that call must follow the window's creation.
    m_totalText = shop::AddText(*this, 200, 10, 40, "");
    m_questionText = shop::AddText(*this, 200, 10, 60, GetMsgString(2329));
}

void UIMerchantItemPurchaseMSGWnd::OnDraw() {
    ClearBitmap(0xFFFFFFFF);
    DrawTitleBar(0, "", m_w);
    DrawButtonBar(2, 0, 1);
}

void UIMerchantItemPurchaseMSGWnd::SetPurchase(int ownerId, int storeId) {
    m_ownerId = ownerId;
    m_storeId = storeId;
    if (m_totalText)
        m_totalText->SetText(
            (shop::Commas(shop::Total(g_itemState.m_shopBuyList)) + GetMsgString(2328)).c_str());
    Invalidate();
}

intptr_t UIMerchantItemPurchaseMSGWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                               intptr_t d) {
    if (msg == kMsgControl && (a == kCtlBuy || a == kCtlCancel)) {
        // The message names only owner and shop, not the goods, so it goes out while the chosen
        // list still stands. Either answer then closes the window and clears the lists.
        if (a == kCtlBuy)
            shop::ModeMsg(modemsg::kBuyFromVendingShop, m_ownerId, m_storeId);
        g_windowMgr.DeleteWindow(kWndMerchantItemPurchaseMSG);
        g_shopState.ClearVendingLists();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
