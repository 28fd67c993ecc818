/*
 * Moves goods between two lists kept in g_itemState, the shop's stock and the purchase list. A
 * drop from the other list starts a move, and kMsgTakeDragged carries it out: the item is rebuilt
 * from the mode's drag record, taken from one list and added to the other, and the windows are
 * told to refresh. An order has to pass the stock, money and weight checks first, while goods
 * going back need none of them. Buying and cancelling tell the mode first and clear the shop lists
 * afterwards.
 */
#include "ui/windows/shop/UIParaItemShopWnd.h"

#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "state/GameStateItems.h"
#include "state/GameStateWallet.h"
#include "state/ItemListOps.h"
#include "ui/ControlIds.h"
#include "ui/DragInfo.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/shop/ShopCommon.h"

#include <algorithm>

namespace {
enum { kCtlBuy = 161 };
enum { kParaDragPurchaseList = 4, kPurposeOrder = 21, kPurposeBack = 22 };
enum { kMsgOneEquipment = 119, kMsgNoMoney = 55, kMsgAboveStock = 2531 };
enum { kMsgTooHeavy = 2536 };

using state::Key;

/// Goods of an indexed list are told apart by their list index; the others, which all stand at
/// no index, by their item id text (a lookup by index alone would find the first of them).
const CItemRecord* ShopEntry(const CItemRecord& probe) {
    auto it = state::Find(g_itemState.m_npcShopList, probe, Key::IndexOrText);
    return it == g_itemState.m_npcShopList.end() ? nullptr : &*it;
}

} // namespace

// ---------------------------------------------------------------- the goods

void UIParaItemShopWnd::OnDrop(int, int, const CDragInfo* info) {
    if (itemlist::EndDragDuringTrade())
        return;
    if (info && info->m_kind == kParaDragPurchaseList)
        itemlist::TakeOrAskCount(*this, info->m_amount, kPurposeBack);
    else
        shop::EndDrag();
}

intptr_t UIParaItemShopWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    switch (msg) {
    case kMsgMode:
        // There is no cash mode here.
        SetMode(a == 1 ? 1 : 0, 0);
        return 0;
    case kMsgTakeDragged:
        // Only a result of 0 puts the goods back; any other value, or no game mode, just ends the
        // drag.
        if (a == 0)
            if (CGameMode* mode = itemlist::GameMode()) {
                CItemRecord item = shop::RecordFromDrag(mode->m_dragInfo);
                if (const CItemRecord* goods = ShopEntry(item))
                    item.m_listed = goods->m_listed;
                g_itemState.RemovePurchaseItemByKey(item);
                state::Merge(g_itemState.m_npcShopList, item, Key::IndexOrText);
                if (UIWindow* purchase = g_windowMgr.GetWindow(kWndParaItemPurchase))
                    purchase->SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
                SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
            }
        shop::EndDrag();
        return 0;
    default:
        return UIItemShopWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---------------------------------------------------------------- the purchase list

void UIParaItemPurchaseWnd::OnDrop(int, int, const CDragInfo* info) { TakeGoodsDrop(info, kPurposeOrder); }

void UIParaItemPurchaseWnd::Order(int typed) {
    CGameMode* mode = itemlist::GameMode();
    if (!mode) {
        shop::EndDrag();
        return;
    }
    CItemRecord item = shop::RecordFromDrag(mode->m_dragInfo);
    const CItemRecord* goods = ShopEntry(item);
    // The purchase row takes over the shop entry's list mark, because the buy button later chooses
    // its message by the mark of the first row.
    if (goods)
        item.m_listed = goods->m_listed;
    // A piece of equipment may stand in the purchase list only once; a second drop of the same one
    // is refused before a count is looked at.
    if (CGameStateItems::IsEquipItemType(item.m_type) &&
        state::Find(g_itemState.m_purchaseList, item, Key::IndexOrText) != g_itemState.m_purchaseList.end()) {
        shop::EndDrag();
        shop::RedLine(GetMsgString(kMsgOneEquipment));
        return;
    }
    int count = shop::CutToSameItemLimit(m_itemList, item);
    // With 3 in stock and 5 typed, the order shrinks to 3 and a red line says so. Goods that are
    // no longer in the shop list count as a stock of 0, so a typed amount above 0 orders nothing.
    const int stock = goods ? goods->m_count : 0;
    if (stock < typed) {
        count = stock;
        shop::RedLine(GetMsgString(kMsgAboveStock));
    }
    if (count > 0) {
        // The money is tested on the count that is actually ordered, after its cuts.
        const int64_t cost = g_itemState.GetPurchaseTotal() + int64_t(count) * item.m_realPrice;
        // Widened before multiplying, as the cost is: 30,000 pieces at 100,000 make 3,000,000,000,
        // more than a signed 32-bit number holds. The weight is judged only once the money
        // suffices, so a buyer short of both reads the money line.
        const int64_t weight = int64_t(goods ? state::SecondUnitValue(*goods) : 0) * count +
                               g_itemState.GetPurchaseSecondTotal();
        if (cost > g_walletState.m_money) {
            shop::RedLine(GetMsgString(kMsgNoMoney));
        } else if (weight + g_walletState.m_weight > g_walletState.m_maxWeight) {
            shop::RedLine(GetMsgString(kMsgTooHeavy));
        } else {
            item.m_count = count;
            // Read before Subtract, which changes the list that `goods` points into.
            state::SecondUnitValue(item) = goods ? state::SecondUnitValue(*goods) : 0;
            state::Subtract(g_itemState.m_npcShopList, item, count, Key::IndexOrText);
            g_itemState.AddPurchaseItemByKey(item);
            SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
            if (UIWindow* shopWnd = g_windowMgr.GetWindow(kWndParaItemShop))
                shopWnd->SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
        }
    }
    shop::EndDrag();
}

intptr_t UIParaItemPurchaseWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                        intptr_t d) {
    switch (msg) {
    case kMsgControl:
        RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), 0, 0);
        if (a == kCtlBuy) {
            // The first row speaks for the whole list. It has to be read before ClearShopLists
            // empties the list, and an empty list counts as not indexed.
            const bool indexed =
                !g_itemState.m_purchaseList.empty() && g_itemState.m_purchaseList.front().m_listed;
            shop::ModeMsg(indexed ? modemsg::kSpecialShopPurchase0AAA : modemsg::kSpecialShopPurchase09D6);
            g_itemState.ClearShopLists();
        } else if (a == kCtlCancel) {
            shop::ModeMsg(modemsg::kRequest09D8);
            shop::ModeMsg(modemsg::kCloseNpcShopWindows);
            g_itemState.ClearShopLists();
        }
        return 0;
    case kMsgMode:
        if (m_totalText)
            m_totalText->SetText("Total : 0 Diru");
        return 0;
    case kMsgTakeDragged:
        Order(static_cast<int>(a));
        return 0;
    default:
        return UIItemPurchaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
