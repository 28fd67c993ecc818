/*
 * Shows the candidates for a shop list and moves them out and back by dragging. One class serves
 * three windows: m_kind selects a row of kMirrorKinds and the way OnCreate fills the candidate
 * list in the shared state. The grid is a copy of that list, so clicks look the item up again
 * before a drag begins. Items come back through OnDrop and kMsgTakeDragged to TakeBack, which
 * returns them to the candidates and takes them off the list they came from.
 */
#include "ui/windows/vending/UIMerchantMirrorItemWnd.h"

#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/window/Input.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "ui/DragInfo.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/StateRecord.h"
#include "ui/windows/shop/ShopCommon.h"

#include <algorithm>

using namespace itemgrid;

namespace {
enum { kMirrorGripCorner = 7 };
// Source of a drag. The two set-up kinds and kMirrorDragSaleList are what OnDrop takes back; the
// two list kinds and kDragWantedList are the drags begun in this window.
enum { kDragVendingSetup = 10, kDragVendingList = 11, kDragBuyingSetup = 19, kDragBuyingList = 20 };
enum { kMirrorDragSaleList = 21, kDragWantedList = 22 };
enum : uint16_t { kRecordBegin = 21400, kRecordEnd = 21401 };
constexpr int kReplayPlaysBack = 6;

/// What the three kinds differ in.
struct MirrorKind {
    int titleMsg, dragKind, purpose;
    UIRectInfo::Kind layout;
};
// Indexed by m_kind, so the order of the rows must match the kinds 0, 1 and 2.
const MirrorKind kMirrorKinds[] = {{232, kDragVendingList, 10, UIRectInfo::MERCHANTMIRRORITEM},
                                   {1733, kDragBuyingList, 0, UIRectInfo::BUYINGSTOREMIRRORITEM},
                                   {1738, kDragWantedList, 18, UIRectInfo::BUYINGSTOREMIRRORSELLLIST}};
} // namespace

// Clamping keeps each lookup in kMirrorKinds inside its three rows: -1 becomes 0 and 5 becomes 2.
UIMerchantMirrorItemWnd::UIMerchantMirrorItemWnd(int kind)
    : UIItemListWnd(kMirrorGripCorner), m_kind(std::clamp(kind, 0, 2)) {}

void UIMerchantMirrorItemWnd::OnCreate(int cx, int cy) {
    shop::AddText(*this, 150, 16, 2, GetMsgString(kMirrorKinds[m_kind].titleMsg));
    m_resizer = shop::AddGrip(*this, kMirrorGripCorner);
    m_scrollBar = shop::AddScrollBar(*this, m_h - kFrame);
    // Even a window narrower than one cell counts one column; the row count may drop to 0 but not
    // below.
    m_columns = std::max(1, (cx - kLeft) / kCell);
    m_visibleRows = std::max(0, (cy - kFrame) / kCell);
    if (m_kind == 1) {
        g_shopState.FillShopCandidatesForBuyingStore();
    } else if (m_kind == 2) {
        g_shopState.FilterShopCandidatesByBrowsedStore();
    } else {
        // During playback of a replay the vending candidates are not drawn from the cart and the
        // list stays as it stands. Without a replay manager the cart is used as usual.
        CReplayMgr* replay = CReplayMgr::GetInstance();
        if (!replay || replay->GetState() != kReplayPlaysBack)
            g_shopState.FillShopCandidatesFromCart();
    }
    // Follows the filling above, so that the first rebuild copies the new candidates.
    SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
}

UIRectInfo::Kind UIMerchantMirrorItemWnd::LayoutKind() const { return kMirrorKinds[m_kind].layout; }

void UIMerchantMirrorItemWnd::Rebuild() {
    m_itemList.clear();
    for (const CItemRecord& r : g_itemState.m_shopCandidateList)
        if (r.m_index != 0)
            m_itemList.push_back(r);
    Invalidate();
    UpdateScrollBar();
}

void UIMerchantMirrorItemWnd::ResizeByGrip(int width, int height) {
    if (ResizeToCells(width, height, 120))
        Invalidate();
    g_windowMgr.UpdateSnapRect(this);
}

void UIMerchantMirrorItemWnd::OnLBtnDown(int x, int y) {
    if (y < kTitle)
        UIFrameWnd::OnLBtnDown(x, y);
    if (g_replayPlaying)
        return;
    const CItemRecord item = GetItemAtPoint(x, y);
    if (item.m_index == 0)
        return;
    // The grid may be older than the candidate list. A record that is still at index 0 after the
    // lookup means the item is gone, and no drag starts.
    CItemRecord listed;
    g_shopState.FindShopCandidateByIndex(listed, item.m_index);
    if (listed.m_index == 0)
        return;
    if (CGameMode* mode = itemlist::GameMode())
        mode->BeginDragItem(kMirrorKinds[m_kind].dragKind, listed, listed.m_count, -1);
}

void UIMerchantMirrorItemWnd::OnMouseHover(int x, int y) { itemlist::ShowStackBalloon(*this, x, y); }

void UIMerchantMirrorItemWnd::OnRBtnDown(int x, int y) {
    const CItemRecord item = GetItemAtPoint(x, y);
    if (!itemlist::AltMoves(item))
        return;
    CGameMode* mode = itemlist::GameMode();
    CItemRecord listed;
    g_shopState.FindShopCandidateByIndex(listed, item.m_index);
    if (!mode || listed.m_index == 0)
        return;
    // Alt+right-click plays a whole drag and drop at once. The drag must begin before
    // kMsgTakeDragged is sent, because that message names no item. The drag kind follows the
    // window that receives it, with vending set-up tried first; when neither window is open
    // nothing happens.
    if (UIWindow* vending = g_windowMgr.GetWindow(kWndMerchantShopMake)) {
        mode->BeginDragItem(kDragVendingList, listed, listed.m_count, -1);
        vending->SendMsg(this, kMsgTakeDragged, 0, 0, 0, 0);
    } else if (UIWindow* buying = g_windowMgr.GetWindow(kWndBuyingSetup)) {
        mode->BeginDragItem(kDragBuyingList, listed, listed.m_count, -1);
        buying->SendMsg(this, kMsgTakeDragged, 0, 0, 0, 0);
    }
}

void UIMerchantMirrorItemWnd::OnDrop(int, int, const CDragInfo* info) {
    if (itemlist::EndDragDuringTrade())
        return;
    // A missing drag record counts as kind 0, which matches no accepted source and ends in
    // EndDrag. The later reads of info are thus reached only when it exists.
    const int kind = info ? info->m_kind : 0;
    // A stack from the vending set-up or the sale list asks how many to return: 5 pieces open the
    // prompt, a single one goes back at once. Items from the buying set-up go back without a
    // question, whatever their amount.
    if ((kind == kDragVendingSetup || kind == kMirrorDragSaleList) && info->m_amount > 1) {
        g_windowMgr.ShowWindow(kWndItemDropCnt, true);
        if (UIWindow* prompt = g_windowMgr.GetWindow(kWndItemDropCnt))
            prompt->SendMsg(this, kMsgPurpose, kind == kMirrorDragSaleList ? 18 : 10, 0, 0, 0);
    } else if (kind == kDragVendingSetup || kind == kMirrorDragSaleList || kind == kDragBuyingSetup) {
        SendMsg(this, kMsgTakeDragged, 0, 0, 0, 0);
    } else {
        shop::EndDrag();
    }
}

void UIMerchantMirrorItemWnd::TakeBack() {
    CGameMode* mode = itemlist::GameMode();
    if (mode) {
        const CDragInfo& drag = mode->m_dragInfo;
        const CItemRecord item = shop::RecordFromDrag(drag);
        if (drag.m_kind == kDragVendingSetup) {
            // The item must still be in the set-up. Without this test a drag that outlived its
            // entry would add a candidate that was never taken out.
            if (g_shopState.GetShopSetupItemCount(item.m_index) > 0) {
                g_shopState.AddShopCandidate(item, 0);
                g_shopState.TakeShopSetupItem(item, false);
            }
        } else if (drag.m_kind == kDragBuyingSetup) {
            // Taken off the set-up only when the candidates accepted it, so a refused item stays
            // where it was.
            if (g_shopState.AddShopCandidate(item, 1))
                g_shopState.TakeShopSetupItem(item, true);
        } else if (drag.m_kind == kMirrorDragSaleList) {
            g_shopState.AddShopCandidate(item, 2);
            g_shopState.RemoveShopBuyItem(item);
            // The sale list belongs to another window, which has to be told to show the removal.
            if (UIWindow* sale = g_windowMgr.GetWindow(kWndStorePurchase))
                sale->SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
        }
    }
    // Runs for each source, also one not handled above, so no drag stays open after the message.
    shop::EndDrag();
}

std::vector<uint8_t> UIMerchantMirrorItemWnd::GetStateRecords() {
    // The same pair of record numbers frames the block here and in kMsgRestore; they must change
    // together or a saved list is not found again.
    return SavedBlock(kRecordBegin, kRecordEnd);
}

intptr_t UIMerchantMirrorItemWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                          intptr_t d) {
    switch (msg) {
    case kMsgControl:
        return 0;
    case kMsgTakeDragged:
        TakeBack();
        return 0;
    case kMsgRestore:
        if (ReadSavedBlock(a, b, kRecordBegin, kRecordEnd))
            SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
        return 0;
    default:
        return UIItemListWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
