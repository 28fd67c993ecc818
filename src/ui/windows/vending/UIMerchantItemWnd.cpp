/*
 * Mirrors the cart held in g_itemState and turns mouse actions on it into requests to the game
 * mode. Rebuild copies m_cartList into the grid, while the numbers at the bottom are read from
 * m_cartValues at each paint. A drag out of the cart starts in OnLBtnDown; for a drop into it
 * OnDrop filters the source, and kMsgTakeDragged then reads the mode's current drag and sends the
 * move. No handler here edits the cart list itself: the moves go out as mode messages.
 */
#include "ui/windows/vending/UIMerchantItemWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/window/Input.h"
#include "replay/ReplayMgr.h"
#include "res/BitmapRes.h"
#include "state/GameStateItems.h"
#include "state/ItemListOps.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/DragInfo.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>

using namespace itemgrid;
using itemlist::GameMode;
using itemlist::ModeMsg;

namespace {
// Where a drag began. Inventory and storage are the two sources OnDrop accepts; kDragCart marks
// the drags that start in this window.
enum { kDragInventory = 1, kDragStorage = 6, kDragCart = 9 };
enum { kPurposeIntoCart = 8 };
constexpr uint32_t kGrey = 0x232323;

CBitmapRes* Inv(const char* name) {
    return GetBitmapRes(ResolveUiPath((UiFolderPrefix() + "inventory\\" + name).c_str()).c_str());
}
} // namespace

void UIMerchantItemWnd::OnCreate(int cx, int cy) {
    auto* title = new UIStaticText();
    title->Create(90, 15);
    title->Move(16, 2);
    title->SetText(GetMsgString(222));
    AddChild(title);
    m_statusText = new UIStaticText();
    m_statusText->Create(220, 15);
    m_statusText->Move(16, m_h - 19);
    AddChild(m_statusText);
    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetDirection(7);
    m_resizer->SetBitmap((UiFolderPrefix() + "btn_resize.bmp").c_str());
    m_resizer->SetColors(static_cast<int>(0xFFFF00FF), static_cast<int>(0xFFFF00FF));
    m_resizer->Move(m_w - 15, m_h - 15);
    AddChild(m_resizer);
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Create(m_w - 15, 14, 1, m_h - kFrame);
    AddChild(m_scrollBar);
    m_closeButton = AddCloseButton("Alt+W", 0);
    // Integer division keeps whole cells only, so a partly visible column or row is not counted.
    m_columns = (cx - kLeft) / kCell;
    m_visibleRows = (cy - kFrame) / kCell;
    UpdateStatus();
    // The text is kept up to date but stays hidden; OnDraw paints the same four values itself with
    // icons and colours.
    m_statusText->SetShow(0);
    // Goes last, when the scroll bar and the grid size that a rebuild works with are already set.
    SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
}

void UIMerchantItemWnd::UpdateStatus() {
    if (!m_statusText)
        return;
    // The order of the values is count, count limit, weight, weight limit; OnDraw relies on the
    // same order.
    const auto& v = g_itemState.m_cartValues;
    m_statusText->SetText(FormatMsgText("Num: %d/%d Weight: %d/%d", {v[0], v[1], v[2], v[3]}).c_str());
}

void UIMerchantItemWnd::OnDraw() {
    UIItemBaseWnd::OnDraw();
    // Rolled up to the title bar the window has no bottom strip to paint the numbers on.
    if (m_h == kTitle)
        return;
    const auto& v = g_itemState.m_cartValues;
    DrawBitmap(10, m_h - 22, Inv("icon_num.bmp"), true);
    // Paints "value/limit" in two pieces so that only the value changes colour: 99 of 100 is grey,
    // 100 of 100 is already red. The second piece starts one pixel after the measured width of the
    // first.
    const auto pair = [this](int x, int y, int value, int limit) {
        const std::string first = std::to_string(value), second = "/" + std::to_string(limit);
        TextOut(x, y, first.c_str(), static_cast<int>(first.size()), 0, 11, value < limit ? kGrey : kRed);
        const int w = GetTextWidth(first.c_str(), static_cast<int>(first.size()), 0, 11);
        TextOut(x + 1 + w, y, second.c_str(), static_cast<int>(second.size()), 0, 11, 0);
    };
    pair(23, m_h - 19, v[0], v[1]);
    DrawBitmap(75, m_h - 20, Inv("icon_weight.bmp"), true);
    pair(90, m_h - 19, v[2], v[3]);
}

void UIMerchantItemWnd::Rebuild() {
    m_itemList.clear();
    for (const CItemRecord& r : g_itemState.m_cartList)
        if (r.m_index != 0)
            m_itemList.push_back(r);
    Invalidate();
    UpdateScrollBar();
}

void UIMerchantItemWnd::ResizeByGrip(int width, int height) {
    const int w = SnapItemWindowWidth(width);
    const int hClamped = std::min(height, 240);
    // The height runs from 120 to 240 and grows in whole cells above 120. A request of 100 gives
    // 120; a request of 300 is first cut to 240 and then gives 120 plus as many whole cells as fit
    // into the other 120.
    const int h = 120 + kCell * ((hClamped < 120 ? 0 : hClamped - 120) / kCell);
    // Grip movements within one cell snap to the present size and cause no new layout. The column
    // and row counts must be renewed before UpdateScrollBar.
    if (w != m_w || h != m_h) {
        Resize(w, h);
        m_columns = (w - kLeft) / kCell;
        m_visibleRows = (h - kFrame) / kCell;
        m_resizer->Move(m_w - 15, m_h - 15);
        m_scrollBar->Move(m_w - 15, 14);
        m_scrollBar->Resize(m_scrollBar->m_w, m_h - kFrame);
        UpdateScrollBar();
        Invalidate();
    }
    if (m_statusText)
        m_statusText->Move(16, m_h - 19);
    if (m_closeButton)
        m_closeButton->Move(m_w - 14, 3);
    g_windowMgr.UpdateSnapRect(this);
}

void UIMerchantItemWnd::OnLBtnDown(int x, int y) {
    if (y < kTitle)
        UIFrameWnd::OnLBtnDown(x, y);
    // While a replay plays, the cart can be looked at but no drag or item link starts.
    if (g_replayPlaying)
        return;
    CItemRecord item = GetItemAtPoint(x, y);
    // Nothing leaves the cart by dragging while the shop set-up window is open, nor does an item
    // with a mark flag.
    if (item.m_index != 0 && !itemlist::IsOpen(kWndMerchantShopMake) && state::MarkFlag(item) == 0) {
        // The grid holds copies, so the drag takes the record with the same index from the cart
        // list, whose count may be newer. The copy serves only when the list no longer has that
        // index.
        CItemRecord current = item;
        for (const CItemRecord& r : g_itemState.m_cartList)
            if (r.m_index == item.m_index)
                current = r;
        if (CGameMode* mode = GameMode())
            mode->BeginDragItem(kDragCart, current, current.m_count, -1);
    }
    if (itemlist::KeyHeld(plat::VK_SHIFT) && item.m_index != 0 && item.m_isIdentified)
        InsertItemLinkAtFocus(item);
}

void UIMerchantItemWnd::OnMouseHover(int x, int y) { itemlist::ShowStackBalloon(*this, x, y); }

void UIMerchantItemWnd::OnRBtnDown(int x, int y) {
    const CItemRecord item = GetItemAtPoint(x, y);
    if (!itemlist::AltMoves(item))
        return;
    CGameMode* mode = GameMode();
    if (!mode || itemlist::IsOpen(kWndExchange) || itemlist::IsOpen(kWndMerchantShopMake) ||
        !mode->m_isStoreQueryReady)
        return;
    // An open storage takes precedence over an open inventory. With neither open the message is 0
    // and nothing is sent.
    const int message = itemlist::IsOpen(kWndItemStore) ? modemsg::kCartToStorage
                        : itemlist::IsOpen(kWndItem)    ? modemsg::kCartToInventory
                                                        : 0;
    if (message == 0)
        return;
    // Cleared before the request, so another Alt+right-click does nothing until the flag is set
    // again. The clicks refused above leave it as it was.
    mode->m_isStoreQueryReady = 0;
    ModeMsg(message, item.m_index, item.m_count);
}

void UIMerchantItemWnd::OnDrop(int, int, const CDragInfo* info) {
    CGameMode* mode = GameMode();
    if (!info || !mode || itemlist::IsOpen(kWndExchange) || itemlist::IsOpen(kWndSayDialog) ||
        itemlist::IsOpen(kWndChoose) || (info->m_kind != kDragInventory && info->m_kind != kDragStorage)) {
        // A refused drop still has to end the drag, or the mode would go on carrying the item.
        ModeMsg(modemsg::kEndDrag);
        return;
    }
    if (mode->CheckEquippedAmmoDrag())
        return;
    itemlist::TakeOrAskCount(*this, info->m_amount, kPurposeIntoCart);
}

intptr_t UIMerchantItemWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCtlClose) {
            g_windowMgr.DeleteWindow(kWindowId);
            return 0;
        }
        return UIItemListWnd::SendMsg(sender, msg, a, b, c, d);
    case kMsgTakeDragged:
        if (CGameMode* mode = GameMode()) {
            // The message brings no item: source, index and amount come from the mode's drag
            // record, which must therefore be read before kEndDrag below.
            const CDragInfo& dr = mode->m_dragInfo;
            if (dr.m_kind == kDragInventory)
                ModeMsg(modemsg::kInventoryToCart, dr.m_index, dr.m_amount);
            else if (dr.m_kind == kDragStorage)
                ModeMsg(modemsg::kStorageToCart, dr.m_index, dr.m_amount);
        }
        ModeMsg(modemsg::kEndDrag);
        return 0;
    case kMsgStatus:
        UpdateStatus();
        Invalidate();
        return 0;
    default:
        return UIItemListWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
