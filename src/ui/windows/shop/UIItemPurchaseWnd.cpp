/*
 * Collects the goods a player picks in an NPC or cash shop and sends the order. A drop passes
 * through TakeGoodsDrop, which sends equipment straight on and asks a quantity for the rest;
 * kMsgTakeDragged then runs Commit, which checks limits and money before adding to the purchase
 * list in g_itemState. That shared list is the real order, and Rebuild only copies it into the
 * rows on display. kMsgMode switches between ordinary money and cash points, which changes the
 * total's wording, the free cash field and the path Buy takes.
 */
#include "ui/windows/shop/UIItemPurchaseWnd.h"

#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateItems.h"
#include "state/GameStateWallet.h"
#include "ui/ControlIds.h"
#include "ui/DragInfo.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/StateRecord.h"
#include "ui/windows/login/LoginShared.h"
#include "ui/windows/shop/ShopCommon.h"

#include <algorithm>
#include <cstdlib>

using namespace itemgrid;

namespace {
enum { kCtlBuy = 161, kCtlEnter = 248, kGripBottom = 3 };
enum { kDragShopList = 3, kDragPurchaseList = 4, kPurposeBuy = 1 };
enum { kMsgTitle = 166, kMsgOneEquipment = 119, kMsgNoMoney = 55, kMsgNoCash = 1254 };
enum { kMsgConfirm = 1253, kMsgConfirmFree = 1312, kMsgEnterFree = 1329 };
enum { kMsgUseFree = 1306, kMsgPurchaseCash = 1307 };
enum : uint16_t { kRecordBegin = 20700, kRecordEnd = 20701 };
constexpr size_t kCashLines = 10;

CGameMode* PurchaseMode() { return itemlist::GameMode(); }
} // namespace

UIItemPurchaseWnd::UIItemPurchaseWnd() : UIItemListWnd(kGripBottom) {}

void UIItemPurchaseWnd::OnCreate(int cx, int cy) {
    m_freeCashEdit = new UIEditCtrl();
    m_freeCashEdit->Create(64, 16);
    // Parked outside the window until PlaceChildren brings it in for the cash shop; an ordinary
    // shop leaves it there.
    m_freeCashEdit->Move(-100, -100);
    // Nine digits keep the typed number within a 32-bit int.
    m_freeCashEdit->SetMaxLength(9);
    m_freeCashEdit->SetBackColor(232, 232, 232);
    AddChild(m_freeCashEdit);
    m_freeCashEdit->SetText("0");
    g_windowMgr.SetFocus(m_freeCashEdit);
    m_enterControlId = kCtlEnter;
    m_totalText = shop::AddText(*this, 160, 12, m_h - 21, "");
    shop::AddText(*this, 160, 16, 2, GetMsgString(kMsgTitle), true);
    m_resizer = shop::AddGrip(*this, kGripBottom);
    m_scrollBar = shop::AddScrollBar(*this, m_h - 38);
    m_buttons[0] = login_wnd::AddButton(this, "btn_buy", kCtlBuy, m_w - 106, m_h - 24);
    m_buttons[1] = login_wnd::AddButton(this, "btn_cancel", kCtlCancel, m_w - 61, m_h - 24);
    // A window lower than 38 pixels gets zero rows, not a negative count.
    m_visibleRows = std::max(0, (cy - 38) / kCell);
    m_columns = 1;
    (void)cx;
    SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
}

void UIItemPurchaseWnd::ShowTotal(int64_t total) {
    if (m_totalText)
        m_totalText->SetText(
            FormatMsgText("Total : %s %s", {shop::Commas(total), shop::MoneyOf(m_isCashShop != 0).word})
                .c_str());
}

// Records with index 0 are empty and get no row. The total comes from g_itemState, not from the
// copied rows.
void UIItemPurchaseWnd::Rebuild() {
    m_itemList.clear();
    for (const CItemRecord& r : g_itemState.m_purchaseList)
        if (r.m_index != 0)
            m_itemList.push_back(r);
    ShowTotal(g_itemState.GetPurchaseTotal());
    Invalidate();
    UpdateScrollBar();
}

void UIItemPurchaseWnd::OnDraw() {
    DrawTitleBar(0, "", m_w);
    // At title height the window shows nothing but its bar, so the list and the cash labels are
    // skipped.
    if (m_h == kTitle)
        return;
    shop::DrawListFrame(*this, m_h - 38);
    FillBox(kLeft, kTitle, m_w - 50, kCell * std::max(0, (m_h - 38) / kCell), shop::Chip(2, 2));
    for (int i = 0; i < (m_h - 58) / kCell; ++i)
        DrawItemWinMid(kLeft, kTitle + kCell * i);
    const std::string word = shop::MoneyOf(m_isCashShop != 0).word;
    shop::DrawGoodsCells(*this, m_selectedIndex, true, [&](const CItemRecord& item, int x, int y) {
        DrawItemName(x + 36, y + 12, item, 0, 0, 12, 1);
        shop::DrawRowPrice(*this, y, item, word);
    });
    if (m_isCashShop) {
        TextOut(12, m_h - 48, GetMsgString(kMsgUseFree), 0, 0, 12, 0);
        TextOut(179, m_h - 48, GetMsgString(kMsgPurchaseCash), 0, 0, 12, 0);
        // One pixel larger on each side than the 64 by 16 edit that PlaceChildren puts at 110, m_h
        // - 50, so it shows as a border. Move the two together.
        FillBox(109, m_h - 51, 66, 18, 0xFF8E8E8E);
    }
}

void UIItemPurchaseWnd::OnLBtnDown(int x, int y) {
    const CItemRecord item = shop::PressRow(*this, m_selectedIndex, x, y, false);
    if (item.m_index == 0)
        return;
    CItemRecord listed;
    // The row is only a display copy, so the drag starts from the record in the shared list,
    // looked up by name, and takes its whole count.
    g_itemState.FindPurchaseItem(listed, item.m_itemName);
    if (listed.m_index == 0)
        return;
    if (CGameMode* mode = PurchaseMode())
        mode->BeginDragItem(kDragPurchaseList, listed, listed.m_count, -1);
}

void UIItemPurchaseWnd::OnMouseHover(int x, int y) {
    const CItemRecord item = GetItemAtPoint(x, y);
    if (item.m_index != 0)
        itemlist::ShowBalloon(
            *this, item, shop::CountedPriceBalloon(item, shop::MoneyOf(m_isCashShop != 0).word, false), x, y);
}

void UIItemPurchaseWnd::OnRBtnDown(int x, int y) { shop::DescribeGoodsAt(*this, x, y); }

void UIItemPurchaseWnd::OnDrop(int, int, const CDragInfo* info) { TakeGoodsDrop(info, kPurposeBuy); }

void UIItemPurchaseWnd::TakeGoodsDrop(const CDragInfo* info, int purpose) {
    if (itemlist::EndDragDuringTrade())
        return;
    // Only goods from the shop list are taken; a row of this window dropped back on itself merely
    // ends the drag.
    if (!info || info->m_kind != kDragShopList) {
        shop::EndDrag();
        return;
    }
    if (CGameStateItems::IsEquipItemType(info->m_itemType)) {
        SendMsg(this, kMsgTakeDragged, 0, 0, 0, 0);
        return;
    }
    // Even a stack of one asks: the prompt's answer is what the purchase checks take.
    g_windowMgr.ShowWindow(15, true);
    // The drag is left running here, because Commit reads the goods from mode->m_dragInfo after
    // the prompt is answered.
    if (UIWindow* prompt = g_windowMgr.GetWindow(15))
        prompt->SendMsg(this, 13, purpose, 0, 0, 0);
}

// Reached through kMsgTakeDragged. Every way out ends the drag, whether or not the goods were
// added.
void UIItemPurchaseWnd::Commit() {
    CGameMode* mode = PurchaseMode();
    if (!mode) {
        shop::EndDrag();
        return;
    }
    const CDragInfo& drag = mode->m_dragInfo;
    // Equipment is limited to one piece of a name per order, so a second one is refused with a
    // message.
    if (CGameStateItems::IsEquipItemType(drag.m_itemType) &&
        g_itemState.GetPurchaseItemCount(drag.m_name) != 0) {
        shop::EndDrag();
        shop::RedLine(GetMsgString(kMsgOneEquipment));
        return;
    }
    CItemRecord item = shop::RecordFromDrag(drag);
    // Counts lines, not pieces, and looks before adding: with nine lines a tenth is accepted, with
    // ten the drop is refused.
    if (m_isCashShop && g_itemState.m_purchaseList.size() >= kCashLines) {
        shop::RedLine(plat::codepage::K("한 번에 10개 이상 구매 할 수 없습니다."));
        // The refused drag must not stay on the pointer.
        shop::EndDrag();
        return;
    }
    // The count is cut to what one purchase may hold before the money is tested, so the test is
    // made on what is actually added.
    const int count = shop::CutToSameItemLimit(m_itemList, item);
    if (count > 0) {
        // Summed in 64 bits, since two balances of 1,500,000,000 together no longer fit an int.
        const int64_t money = m_isCashShop
                                  ? int64_t(g_walletState.m_cashPoint) + g_walletState.m_freeCashPoint
                                  : int64_t(g_walletState.m_money);
        // The new goods are tested on top of what is already listed: with 900 listed, 3 at 50 make
        // 1050, so a purse of 1000 refuses the whole addition, while exactly 1050 passes.
        const int64_t total = g_itemState.GetPurchaseTotal() + int64_t(count) * item.m_realPrice;
        if (money >= total) {
            item.m_count = count;
            g_itemState.AddPurchaseItem(item);
            SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
        } else {
            shop::RedLine(GetMsgString(m_isCashShop ? kMsgNoCash : kMsgNoMoney));
        }
    }
    shop::EndDrag();
}

// A negative total means no cap by price. With 500 free points and 800 typed, a total of 300 gives
// 300 and a total of -1 gives 500. Empty or non-numeric text counts as 0.
int UIItemPurchaseWnd::ClampFreeCash(int64_t total) {
    int64_t amount = m_freeCashEdit ? std::atoll(m_freeCashEdit->GetText()) : 0;
    // The upper bound is kept at 0 or more because std::clamp needs its low bound not to exceed
    // the high one.
    amount = std::clamp<int64_t>(amount, 0, std::max(g_walletState.m_freeCashPoint, 0));
    if (total >= 0)
        amount = std::min(amount, total);
    if (m_freeCashEdit)
        m_freeCashEdit->SetText(std::to_string(amount).c_str());
    return static_cast<int>(amount);
}

void UIItemPurchaseWnd::Buy() {
    if (!m_isCashShop) {
        // The message carries no goods itself, so the shared lists are cleared only after it has
        // been sent.
        shop::ModeMsg(modemsg::kBuyFromNpcShop);
        shop::ModeMsg(modemsg::kCloseNpcShopWindows);
        g_itemState.ClearShopLists();
        return;
    }
    if (g_itemState.m_purchaseList.empty())
        return;
    const int64_t total = g_itemState.GetPurchaseTotal();
    const int amount = ClampFreeCash(total);
    if (int64_t(g_walletState.m_cashPoint) + g_walletState.m_freeCashPoint < total) {
        shop::RedLine(GetMsgString(kMsgNoCash));
        return;
    }
    // Both balances together suffice here, but none of the free cash was entered: for a total of
    // 1000 with 700 cash and 400 free points, the player is asked to type an amount.
    if (amount == 0 && g_walletState.m_cashPoint < total) {
        shop::Box(GetMsgString(kMsgEnterFree));
        return;
    }
    // With free cash the question names both parts: a total of 1000 with 300 free asks about 700
    // and 300.
    const std::string question = amount == 0
                                     ? FormatMsgText(GetMsgString(kMsgConfirm), {shop::Commas(total)})
                                     : FormatMsgText(GetMsgString(kMsgConfirmFree),
                                                     {shop::Commas(total - amount), shop::Commas(amount)});
    if (shop::Box(question, 2) != MB_RESULT_YES)
        return;
    if (m_freeCashEdit)
        m_freeCashEdit->SetText("0");
    shop::ModeMsg(modemsg::kSpecialShopBuyList, amount);
    // Unlike the ordinary shop, this path neither closes the windows nor clears the lists.
    SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
}

void UIItemPurchaseWnd::PlaceChildren() {
    shop::PlaceTotalAndButtons(*this, m_totalText);
    if (m_freeCashEdit) {
        if (m_isCashShop)
            m_freeCashEdit->Move(110, m_h - 50);
        else
            m_freeCashEdit->Move(-100, -100);
    }
}

void UIItemPurchaseWnd::ResizeRows(int width, int height, int belowRows) {
    // The resize goes first because PlaceChildren positions everything from the new m_h.
    shop::ResizeGoodsList(*this, width, height, belowRows);
    PlaceChildren();
    g_windowMgr.UpdateSnapRect(this);
}

std::vector<uint8_t> UIItemPurchaseWnd::GetStateRecords() { return SavedBlock(kRecordBegin, kRecordEnd); }

intptr_t UIItemPurchaseWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    switch (msg) {
    case kMsgControl:
        RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), 0, 0);
        if (a == kCtlBuy) {
            Buy();
        } else if (a == kCtlCancel) {
            // This also closes the window handling the message, so the rest of the branch works on
            // globals alone.
            g_windowMgr.DeleteWindow(kWndItemShop);
            g_windowMgr.DeleteWindow(kWindowId);
            shop::ModeMsg(modemsg::kCloseNpcShopWindows);
            g_itemState.ClearShopLists();
        } else if (a == kCtlEnter && m_isCashShop) {
            // Enter only limits the field to the free points held; the cap by the order's total is
            // applied in Buy.
            ClampFreeCash(-1);
            g_windowMgr.SetFocus(nullptr);
        }
        return 0;
    case kMsgMode:
        m_isCashShop = a ? 1 : 0;
        PlaceChildren();
        // Shows zero in the new currency until the next list change brings the real sum.
        ShowTotal(0);
        Invalidate();
        return 0;
    case kMsgTakeDragged:
        Commit();
        return 0;
    case kMsgRestore:
        if (ReadSavedBlock(a, b, kRecordBegin, kRecordEnd)) {
            if (UIWindow* goods = g_windowMgr.MakeWindow(kWndItemShop)) {
                goods->SendMsg(this, kMsgMode, 0, 0, 0, 0);
                goods->SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
            }
            // Restored as an ordinary shop. The mode goes before the list change, because kMsgMode
            // sets the shown total back to 0.
            SendMsg(this, kMsgMode, 0, 0, 0, 0);
            SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
        }
        return 0;
    default:
        return UIItemListWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
