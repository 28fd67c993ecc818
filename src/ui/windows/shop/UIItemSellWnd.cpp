/*
 * Holds the goods a player gives up, either sold to an NPC or handed in for a conversion; m_kind
 * picks the row of kKinds that sets the two apart. Goods dropped from the partner window reach
 * Commit through kMsgTakeDragged, which moves them from the sellable list to the sell list, both
 * kept in g_itemState, and has both windows refresh. Sell or Convert then reports the outcome to
 * the game mode, closes both windows and clears the shared lists, in that order. A conversion also
 * carries a key that arrives with kMsgListChanged or a restore and goes back with the answer.
 */
#include "ui/windows/shop/UIItemSellWnd.h"

#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateItems.h"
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
enum { kCtlSell = 161, kGripBottom = 3 };
enum { kDragShopList = 3, kDragSellList = 5 };
enum { kMsgConsumed = 1584 };

/// What the sale and the conversion differ in.
struct SellKind {
    int windowId, partnerId, titleMsg, purpose;
    const char* button;
    uint16_t begin, end;
};
// Indexed by m_kind: row 0 is the sale, row 1 the conversion. The begin and end record types
// differ between rows, so a restore of one kind does not accept the block of the other.
constexpr SellKind kKinds[] = {{24, 22, 168, 2, "btn_sell", 20750, 20751},
                               {161, 160, 1569, 16, "btn_exchange", 20800, 20801}};
constexpr uint16_t kRecordKey = 20802;

CGameMode* Mode() { return itemlist::GameMode(); }
} // namespace

// The clamp keeps m_kind a valid index into the two rows of kKinds: -3 becomes 0 and 5 becomes 1.
UIItemSellWnd::UIItemSellWnd(int kind) : UIItemListWnd(kGripBottom), m_kind(std::clamp(kind, 0, 1)) {}

int UIItemSellWnd::WindowId() const { return kKinds[m_kind].windowId; }
int UIItemSellWnd::PartnerId() const { return kKinds[m_kind].partnerId; }

void UIItemSellWnd::OnCreate(int cx, int cy) {
    m_totalText = shop::AddText(*this, 160, 12, m_h - 21, "Total : 0 Diru");
    shop::AddText(*this, 90, 16, 2, GetMsgString(kKinds[m_kind].titleMsg), true);
    m_resizer = shop::AddGrip(*this, kGripBottom);
    m_scrollBar = shop::AddScrollBar(*this, m_h - 38);
    m_buttons[0] = login_wnd::AddButton(this, kKinds[m_kind].button, kCtlSell, m_w - 106, m_h - 24);
    m_buttons[1] = login_wnd::AddButton(this, "btn_cancel", kCtlCancel, m_w - 61, m_h - 24);
    m_visibleRows = std::max(0, (cy - 38) / kCell);
    m_columns = 1;
    (void)cx;
    // Sent last, because it runs Rebuild, which writes the total text and updates the scroll bar
    // made above.
    SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
}

void UIItemSellWnd::Rebuild() {
    m_itemList.clear();
    int64_t total = 0;
    for (const CItemRecord& r : g_itemState.m_sellList)
        if (r.m_index != 0) {
            m_itemList.push_back(r);
            // Widened before multiplying: 30,000 pieces at 100,000 make 3,000,000,000, which an
            // int cannot hold.
            total += int64_t(r.m_count) * r.m_realPrice;
        }
    if (m_kind == 0 && m_totalText)
        m_totalText->SetText(FormatMsgText("Total : %s Diru", {shop::Commas(total)}).c_str());
    Invalidate();
    UpdateScrollBar();
}

void UIItemSellWnd::OnDraw() {
    DrawTitleBar(0, "", m_w);
    if (m_h == kTitle)
        return;
    shop::DrawListFrame(*this, m_h - 38);
    const int rows = std::max(0, (m_h - 38) / kCell);
    for (int r = 0; r < rows; ++r)
        DrawItemWinMid(kLeft, kTitle + kCell * r);
    FillBox(72, kTitle, kCell * ((m_w - kLeft) / kCell) - kCell, kCell * rows, shop::Chip(2, 2));
    shop::DrawGoodsCells(*this, m_selectedIndex, true, [&](const CItemRecord& item, int x, int y) {
        // A conversion has no price to show, so its rows end after the name.
        if (m_kind == 1) {
            DrawItemName(x + 36, y + 12, item, 0, 0, 12, 1);
            return;
        }
        DrawItemNameFitted(x + 36, y + 12, 100, item, 0, 12, 12);
        shop::DrawRowPrice(*this, y, item, "Diru");
    });
}

void UIItemSellWnd::OnLBtnDown(int x, int y) {
    const CItemRecord item = shop::PressRow(*this, m_selectedIndex, x, y, false);
    if (item.m_index == 0)
        return;
    CItemRecord listed;
    // Looked up by item index, not by name, so two entries of the same goods are told apart.
    g_itemState.FindSellItemByIndex(listed, item.m_index);
    if (listed.m_index == 0)
        return;
    if (CGameMode* mode = Mode())
        mode->BeginDragItem(kDragSellList, listed, listed.m_count, -1);
}

// A shortcut for dragging the row back to the partner window. It works only with the shop drop
// option on and the partner open.
void UIItemSellWnd::OnLBtnDblClk(int x, int y) {
    UIWindow* partner = g_windowMgr.GetWindow(PartnerId());
    CGameMode* mode = Mode();
    if (!g_windowMgr.m_shopDropOption || !partner || !mode)
        return;
    // The ordinary press handler starts the drag; if the click hit no listed goods, the kind test
    // below stops the shortcut.
    OnLBtnDown(x, y);
    if (mode->m_dragInfo.m_kind != kDragSellList)
        return;
    // Recorded before the drop, while m_dragInfo still describes the goods.
    RecordReplayItemEvent(x, y, mode->m_dragInfo, PartnerId());
    partner->OnDrop(x, y, &mode->m_dragInfo);
}

void UIItemSellWnd::OnMouseHover(int x, int y) {
    const CItemRecord item = GetItemAtPoint(x, y);
    if (item.m_index == 0)
        return;
    // Options are asked for only on a sale, and only for identified goods that have some.
    const bool options = m_kind == 0 && item.m_isIdentified && item.m_optionCount != 0;
    itemlist::ShowBalloon(*this, item, shop::CountedPriceBalloon(item, "Diru", options), x, y);
}

void UIItemSellWnd::OnRBtnDown(int x, int y) { shop::DescribeGoodsAt(*this, x, y); }

void UIItemSellWnd::OnDrop(int, int, const CDragInfo* info) {
    if (itemlist::EndDragDuringTrade())
        return;
    if (!info || info->m_kind != kDragShopList) {
        shop::EndDrag();
        return;
    }
    // A single piece, or any amount with the drop option on, moves at once; otherwise the count is
    // asked under this kind's purpose, 2 for the sale and 16 for the conversion.
    if (info->m_amount == 1 || g_windowMgr.m_shopDropOption)
        SendMsg(this, kMsgTakeDragged, 0, 0, 0, 0);
    else
        itemlist::TakeOrAskCount(*this, info->m_amount, kKinds[m_kind].purpose);
}

void UIItemSellWnd::Commit() {
    if (CGameMode* mode = Mode()) {
        CItemRecord item = shop::RecordFromDrag(mode->m_dragInfo);
        // The goods must still be in the sellable list, so a drag that has outlived its entry adds
        // nothing.
        if (item.m_index != 0 && g_itemState.IsInNpcShopList(item.m_index)) {
            // Only what the sell list took leaves the sellable list: a refused addition (more than
            // the inventory holds) must not make the items vanish from both lists.
            const int before = g_itemState.GetSellItemCount(item.m_index);
            g_itemState.AddSellItem(item);
            // With 3 already listed and 5 dragged, a list that stops at 5 gives added = 2, and
            // only those 2 are taken from the sellable list.
            const int added = g_itemState.GetSellItemCount(item.m_index) - before;
            if (added > 0) {
                item.m_count = added;
                g_itemState.TakeNpcShopItem(item);
            }
            // The partner shows the sellable list that has just shrunk, so it refreshes too, if it
            // is open.
            if (UIWindow* partner = g_windowMgr.GetWindow(PartnerId()))
                partner->SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
            SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
        }
    }
    shop::EndDrag();
}

void UIItemSellWnd::Sell() {
    // An invalid list is not sent, but the windows still close and the lists are still cleared.
    // The sale message must come before that clearing.
    if (g_itemState.IsSellListValid())
        shop::ModeMsg(modemsg::kSellToNpcShop);
    g_windowMgr.DeleteWindow(PartnerId());
    g_windowMgr.DeleteWindow(WindowId());
    shop::ModeMsg(modemsg::kCloseNpcShopWindows);
    g_itemState.ClearShopLists();
}

// Declining is reported as well, with its own message and the same key. The key is read before
// this window is closed.
void UIItemSellWnd::Convert(bool accept) {
    shop::ModeMsg(accept ? modemsg::kSellList07E4 : modemsg::kEmptyList07E4,
                  static_cast<intptr_t>(m_conversionKey));
    g_windowMgr.DeleteWindow(PartnerId());
    g_windowMgr.DeleteWindow(WindowId());
    g_itemState.ClearShopLists();
}

void UIItemSellWnd::ResizeByGrip(int width, int height) {
    // Sets the new size first; the total, the buttons and the snap rectangle are then worked out
    // from it.
    shop::ResizeGoodsList(*this, width, height, kFrame);
    shop::PlaceTotalAndButtons(*this, m_totalText);
    g_windowMgr.UpdateSnapRect(this);
}

// A conversion stores its key as an extra record in the block; a sale has none and passes an empty
// one.
std::vector<uint8_t> UIItemSellWnd::GetStateRecords() {
    return SavedBlock(kKinds[m_kind].begin, kKinds[m_kind].end,
                      m_kind == 1 ? MakeStateRecord(kRecordKey, &m_conversionKey, sizeof m_conversionKey)
                                  : std::vector<uint8_t>());
}

void UIItemSellWnd::Restore(intptr_t data, intptr_t size) {
    if (m_kind == 0) {
        if (ReadSavedBlock(data, size, kKinds[0].begin, kKinds[0].end)) {
            if (UIWindow* goods = g_windowMgr.MakeWindow(PartnerId())) {
                goods->SendMsg(this, kMsgMode, 1, 0, 0, 0);
                goods->SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
            }
            SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
        }
        return;
    }
    // A negative size becomes 0, since the cast to size_t would turn it into a huge length. The
    // conversion walks the records itself because it needs the key stored among them.
    CStateRecordReader reader(reinterpret_cast<const uint8_t*>(data),
                              static_cast<size_t>(std::max<intptr_t>(size, 0)));
    SStateRecordHeader header;
    const uint8_t* payload = nullptr;
    // Data that does not open with the conversion's begin record is ignored, and no partner window
    // is made for it.
    if (!reader.Next(header, payload) || header.type != kKinds[m_kind].begin)
        return;
    UIWindow* goods = g_windowMgr.MakeWindow(PartnerId());
    if (goods) {
        goods->SendMsg(this, kMsgMode, 1, 0, 0, 0);
        goods->SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
    }
    // Ends at the end record, or when the reader has no more to give.
    while (reader.Next(header, payload) && header.type != kKinds[1].end) {
        // A key record too short for its four bytes is passed over.
        if (header.type != kRecordKey || header.length < sizeof m_conversionKey)
            continue;
        std::memcpy(&m_conversionKey, payload, sizeof m_conversionKey);
        if (goods)
            goods->SendMsg(this, kMsgListChanged, static_cast<intptr_t>(m_conversionKey), 0, 0, 0);
    }
}

intptr_t UIItemSellWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (m_kind == 0) {
            RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), 0, 0);
            if (a == kCtlSell) {
                Sell();
            } else if (a == kCtlCancel) {
                g_windowMgr.DeleteWindow(PartnerId());
                g_windowMgr.DeleteWindow(WindowId());
                shop::ModeMsg(modemsg::kCloseNpcShopWindows);
                g_itemState.ClearShopLists();
            }
        } else if (a == kCtlSell) {
            // With an empty list the button does nothing and the window stays. Otherwise answering
            // no has the same effect as cancel: Convert(false) closes both windows.
            if (!g_itemState.m_sellList.empty())
                Convert(shop::Box(GetMsgString(kMsgConsumed), 2) == MB_RESULT_YES);
        } else if (a == kCtlCancel) {
            Convert(false);
        }
        return 0;
    case kMsgListChanged:
        // Zero means no key was sent, so the plain refresh from Commit keeps the key already held.
        if (m_kind == 1 && a != 0)
            m_conversionKey = static_cast<uint32_t>(a);
        Rebuild();
        return 0;
    case kMsgTakeDragged:
        Commit();
        return 0;
    case kMsgRestore:
        Restore(a, b);
        return 0;
    default:
        return UIItemListWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
