/*
 * Shows the goods of an NPC shop and runs the drags that take entries back into this list. One
 * class serves the ordinary shop and the conversion list: `m_kind` picks a row of `kShopKinds` and
 * the branches that differ. A mode message sets the sell and cash flags, and these decide the
 * layout, the balloon text and which drags `OnDrop` accepts. An accepted drop ends in `TakeBack`,
 * which changes the shared lists in `g_itemState` first and then sends a list-changed message to
 * the windows concerned, so the windows hold only copies.
 */
#include "ui/windows/shop/UIItemShopWnd.h"

#include "app/ClientInfo.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateItems.h"
#include "state/GameStateLogin.h"
#include "state/GameStateWallet.h"
#include "ui/DragInfo.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/shop/ShopCommon.h"

#include <algorithm>

using namespace itemgrid;

namespace {
enum { kCtlNoCount = 190, kShopGripCorner = 7 };
// The drag info names the list in which a drag began; `OnDrop` decides by this value together with
// the mode.
enum { kShopDragShopList = 3, kShopDragPurchaseList = 4, kShopDragSellList = 5 };
// Each kind of drop hands its own purpose to `TakeOrAskCount`, so a count asked for there can be
// told apart from the others.
enum { kPurposeBackFromPurchase = 3, kPurposeBackFromSell = 4, kPurposeBackFromConversion = 15 };
enum { kMsgShopTitleText = 167, kMsgSellTitle = 185, kMsgBuyTitle = 186, kMsgConversionTitle = 1568 };
enum { kMsgNoCount = 295, kMsgCashOwned = 1210, kMsgPortalOwned = 1290, kMsgFreeCash = 1305 };

/// What the two kinds differ in.
struct ShopKind {
    // The partner that gets double-clicked goods and is told when an entry leaves the sell list.
    // The purchase list is not in this table; `TakeBack` looks it up as window 23.
    int sellWindowId;
    bool prices; ///< drawn prices, options in the balloon and the cash mode
};
// Indexed by `m_kind`. A further row also needs the clamp in the constructor widened.
constexpr ShopKind kShopKinds[] = {{24, true}, {161, false}};

CGameMode* ShopMode() { return itemlist::GameMode(); }

std::string Price(int value) { return shop::Commas(value); }
} // namespace

// The clamp keeps `m_kind` a valid index into `kShopKinds`: 5 becomes 1 and -1 becomes 0.
UIItemShopWnd::UIItemShopWnd(int kind) : UIItemListWnd(kShopGripCorner), m_kind(std::clamp(kind, 0, 1)) {
    m_showCount = 0;
}

int UIItemShopWnd::PartnerSellId() const { return kShopKinds[m_kind].sellWindowId; }

void UIItemShopWnd::OnCreate(int cx, int cy) {
    m_title = shop::AddText(*this, 70, 16, 2, GetMsgString(kMsgShopTitleText), true);
    m_resizer = shop::AddGrip(*this, kShopGripCorner);
    m_noCountCheck = new UICheckBox();
    m_noCountCheck->Create(200, 12);
    m_noCountCheck->SetBitmapsAndText((UiFolderPrefix() + "checkbox_1.bmp").c_str(),
                                      (UiFolderPrefix() + "checkbox_0.bmp").c_str(),
                                      GetMsgString(kMsgNoCount));
    m_noCountCheck->m_id = kCtlNoCount;
    m_noCountCheck->Move(12, m_h - 20);
    // The option lives in the window manager, so the box starts from the choice left by an earlier
    // shop window.
    m_noCountCheck->SetCheckSilent(g_windowMgr.m_shopDropOption);
    AddChild(m_noCountCheck);
    m_scrollBar = shop::AddScrollBar(*this, m_h - m_cashLineHeight - m_footerHeight - 17);
    // Only whole rows count: the division drops a partial row, and a window too small for its
    // fixed parts gets 0 rows instead of a negative number.
    m_visibleRows = std::max(0, (cy - m_cashLineHeight - m_footerHeight - 17) / kCell);
    m_columns = 1;
    (void)cx;
    // Sent last, so that the scroll bar and the row count exist when the list is filled.
    SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
}

// The conversion list ignores both arguments and stays in sell mode with counts shown. The
// ordinary shop reduces them to 0 or 1. The child pointers are tested because they stay null until
// `OnCreate` has run.
void UIItemShopWnd::SetMode(int sell, int cash) {
    if (m_kind == 1) {
        m_isSellMode = 1;
        m_showCount = 1;
        if (m_title)
            m_title->SetTextAutoWidth(GetMsgString(kMsgConversionTitle));
        if (m_noCountCheck)
            m_noCountCheck->m_disabled = 0;
    } else {
        m_isCashShop = cash ? 1 : 0;
        m_isSellMode = sell ? 1 : 0;
        m_showCount = m_isSellMode;
        if (m_title)
            m_title->SetTextAutoWidth(GetMsgString(m_isSellMode ? kMsgSellTitle : kMsgBuyTitle));
        // The box is live only when selling, since the double click and the drop read the option
        // only in sell mode.
        if (m_noCountCheck)
            m_noCountCheck->m_disabled = m_isSellMode ? 0 : 1;
    }
    m_cashLineHeight = m_isCashShop ? 20 : 0;
    // The cash line takes its 20 pixels from the rows. With a height of 240 and the footer of 29,
    // the body is 194 normally and 174 in a cash shop.
    const int body = m_h - m_footerHeight - m_cashLineHeight - 17;
    m_visibleRows = std::max(0, body / kCell);
    if (m_scrollBar)
        m_scrollBar->Resize(m_scrollBar->m_w, std::max(body, 0));
    UpdateScrollBar();
    Invalidate();
}

// Copies the shared shop list in its order. A record with index 0 is an empty one and is left out,
// as in the other methods here.
void UIItemShopWnd::Rebuild() {
    m_itemList.clear();
    for (const CItemRecord& r : g_itemState.m_npcShopList)
        if (r.m_index != 0)
            m_itemList.push_back(r);
    Invalidate();
    UpdateScrollBar();
}

void UIItemShopWnd::OnDraw() {
    if (!shop::DrawGoodsFrame(*this, m_footerHeight, m_cashLineHeight, m_isCashShop != 0))
        return;
    const shop::Currency money = shop::MoneyOf(m_isCashShop != 0);
    shop::DrawGoodsCells(*this, m_selectedIndex, m_showCount != 0,
                         [&](const CItemRecord& item, int x, int y) {
                             // The conversion list has no price column, so the name is drawn
                             // without the width limit of 100.
                             if (!kShopKinds[m_kind].prices) {
                                 DrawItemName(x + 36, y + 12, item, 0, 0, 12, 1);
                                 return;
                             }
                             DrawItemNameFitted(x + 36, y + 12, 100, item, 0, 12, 12);
                             shop::DrawRowPrice(*this, y, item, money.mark);
                         });
    // The free points stand in the cash line and the owned points in the footer below it. With a
    // height of 240 and the footer of 29 they are drawn at y 190 and 219.
    if (m_kind == 0 && m_isCashShop) {
        const bool portal = g_serviceType == 0 && g_loginState.m_account.portalFlag == 1;
        const std::string name = CutTextToWidth(g_characterState.GetCharName().c_str(), 100);
        const std::string owned = FormatMsgText(GetMsgString(portal ? kMsgPortalOwned : kMsgCashOwned),
                                                {name, g_walletState.m_cashPoint});
        TextOut(12, m_h - 21, owned.c_str(), 0, 0, 12, 0);
        const std::string free =
            FormatMsgText(GetMsgString(kMsgFreeCash), {name, g_walletState.m_freeCashPoint});
        TextOut(12, m_h - m_footerHeight - 21, free.c_str(), 0, 0, 12, 0);
    }
}

void UIItemShopWnd::OnLBtnDown(int x, int y) { shop::PressGoods(*this, m_selectedIndex, x, y); }

// Moves goods to the sell list without a drag by the user: the press fills the mode's drag info,
// which is then dropped on the partner directly.
void UIItemShopWnd::OnLBtnDblClk(int x, int y) {
    if (!m_isSellMode || !g_windowMgr.m_shopDropOption)
        return;
    UIWindow* partner = g_windowMgr.GetWindow(PartnerSellId());
    CGameMode* mode = ShopMode();
    if (!partner || !mode)
        return;
    OnLBtnDown(x, y);
    // A press that hit no goods leaves no drag from this list, so nothing may be recorded or
    // dropped.
    if (mode->m_dragInfo.m_kind != kShopDragShopList)
        return;
    // Recorded before the drop, while the drag info still describes the item.
    RecordReplayItemEvent(x, y, mode->m_dragInfo, PartnerSellId());
    partner->OnDrop(x, y, &mode->m_dragInfo);
}

// In buy mode the text depends on whether the real price differs from the list price. A price of
// 100 with a real price of 90 reads "name 100 -> 90 word"; equal prices show one number.
std::string UIItemShopWnd::BalloonTextOf(const CItemRecord& item) const {
    // The conversion list counts in Diru and names no options.
    const std::string word = m_kind == 1 ? "Diru" : shop::MoneyOf(m_isCashShop != 0).word;
    const bool options = m_kind == 0 && item.m_isIdentified && item.m_optionCount != 0;
    if (m_isSellMode)
        return shop::CountedPriceBalloon(item, word, options);
    const std::string name = item.GetDisplayName();
    const std::string price = Price(item.m_realPrice);
    const int n = item.m_optionCount;
    if (item.m_price == item.m_realPrice)
        return options ? FormatMsgText(GetMsgString(2761), {name, n, price, word})
                       : FormatMsgText("%s %s %s", {name, price, word});
    return options ? FormatMsgText(GetMsgString(2760), {name, n, item.m_price, price, word})
                   : FormatMsgText("%s %d -> %s %s", {name, item.m_price, price, word});
}

void UIItemShopWnd::OnMouseHover(int x, int y) {
    const CItemRecord item = GetItemAtPoint(x, y);
    if (item.m_index != 0)
        itemlist::ShowBalloon(*this, item, BalloonTextOf(item), x, y);
}

void UIItemShopWnd::OnRBtnDown(int x, int y) { shop::DescribeGoodsAt(*this, x, y); }

void UIItemShopWnd::OnDrop(int, int, const CDragInfo* info) {
    if (itemlist::EndDragDuringTrade())
        return;
    // Without drag info the kind is 0, which matches no list, so the drop just ends the drag.
    const int kind = info ? info->m_kind : 0;
    const int amount = info ? info->m_amount : 0;
    if (m_kind == 1) {
        if ((kind == kShopDragPurchaseList || kind == kShopDragSellList) && m_isSellMode)
            itemlist::TakeOrAskCount(*this, amount, kPurposeBackFromConversion);
        else
            shop::EndDrag();
        return;
    }
    // A drag from the other list of the wrong mode is refused like any other: the drag ends and
    // nothing moves.
    if (kind == kShopDragPurchaseList && !m_isSellMode) {
        if (amount == 1)
            SendMsg(this, kMsgTakeDragged, 0, 0, 0, 0);
        else
            itemlist::TakeOrAskCount(*this, amount, kPurposeBackFromPurchase);
    } else if (kind == kShopDragSellList && m_isSellMode) {
        // The argument 1 marks the sell list as the source. With the option set a stack goes back
        // without the count prompt.
        if (amount == 1 || g_windowMgr.m_shopDropOption)
            SendMsg(this, kMsgTakeDragged, 1, 0, 0, 0);
        else
            itemlist::TakeOrAskCount(*this, amount, kPurposeBackFromSell);
    } else {
        shop::EndDrag();
    }
}

// Every path ends the drag. Goods from the purchase list are only removed there, since nothing has
// to be returned to the shop list for them.
void UIItemShopWnd::TakeBack(int fromSellList) {
    CGameMode* mode = ShopMode();
    if (!mode) {
        shop::EndDrag();
        return;
    }
    const CItemRecord item = shop::RecordFromDrag(mode->m_dragInfo);
    if (!fromSellList) {
        g_itemState.RemovePurchaseItem(item);
        if (UIWindow* purchase = g_windowMgr.GetWindow(23))
            purchase->SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
    } else if (item.m_index != 0) {
        // The two calls belong together: the item enters one shared list and leaves the other.
        // Doing only one would show it twice or lose it.
        g_itemState.ReturnNpcShopItem(item);
        g_itemState.RemoveSellItem(item);
        if (UIWindow* sell = g_windowMgr.GetWindow(PartnerSellId()))
            sell->SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
    }
    SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
    shop::EndDrag();
}

void UIItemShopWnd::ResizeByGrip(int width, int height) {
    // The reserved height must match the one in `OnCreate` and `SetMode`. The checkbox is placed
    // from the bottom edge, so it has to follow a resize.
    if (shop::ResizeGoodsList(*this, width, height, m_cashLineHeight + m_footerHeight + 17) && m_noCountCheck)
        m_noCountCheck->Move(12, m_h - 20);
    g_windowMgr.UpdateSnapRect(this);
}

intptr_t UIItemShopWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (m_kind == 0)
            RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), 0, 0);
        if (a == kCtlNoCount) {
            // In a replay no click has changed the box, so the recorded state is put into it here.
            if (m_kind == 0 && g_replayPlaying && m_noCountCheck) {
                m_noCountCheck->SetCheckSilent(static_cast<int>(b));
                m_noCountCheck->Invalidate();
            }
            g_windowMgr.m_shopDropOption = static_cast<int32_t>(b);
        }
        return 0;
    case kMsgMode:
        SetMode(static_cast<int>(a), static_cast<int>(b));
        return 0;
    case kMsgTakeDragged:
        // The conversion list takes back only into what may be sold, whatever the flag.
        if (a == 0 && m_kind == 0)
            TakeBack(0);
        else if (a == 1 || m_kind == 1)
            TakeBack(1);
        else
            shop::EndDrag();
        return 0;
    default:
        return UIItemListWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
