/*
 * Shows the player's own open shop, with one class serving both the selling shop (kind 0) and the
 * buying store (kind 1). The rows are a copy of g_itemState.m_myShopList that Rebuild takes anew,
 * while the limit, shop id and remaining time arrive separately through messages and setters.
 * AddOwnerButton marks the shop as placed, and m_isPlaced then decides how Close leaves: a placed
 * shop goes on without its window, any other is ended and its log opened.
 */
#include "ui/windows/vending/UIMerchantItemMyShopWnd.h"

#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/ModeMessages.h"
#include "platform/time/Time.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/GameStateShops.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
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
enum { kGripCorner = 7 };
enum { kCtlSound = 190, kCtlWithdraw = 483 };
enum { kMsgMyStore = 1734, kMsgMyStall = 226, kMsgMySaleStall = 3237, kMsgLimitText = 1735 };
enum { kMsgSoundBought = 2698, kMsgSoundSold = 2642, kMsgWithdraw = 2925, kMsgWithdrawAsk = 2926 };
// Milliseconds: with 60000 or less remaining the time is drawn in red, with 60001 still in black.
constexpr int kRedFrom = 60000;

// Record types of one kind's saved state: begin and end bracket the block, limit marks the record
// with the store's limit.
struct ShopRecords {
    uint16_t begin, end, limit;
};
// Only the buying store keeps its limit in a record (0: none).
constexpr ShopRecords kRecords[] = {{21000, 21001, 0}, {21050, 21051, 21052}};
} // namespace

// The kind is clamped because it indexes kRecords: a kind of 5 becomes 1, a kind of -1 becomes 0.
UIMerchantItemMyShopWnd::UIMerchantItemMyShopWnd(int kind)
    : UIItemListWnd(kGripCorner), m_kind(std::clamp(kind, 0, 1)) {}

// m_w and m_h must hold the window's size already, as the controls at the lower and right edges
// are placed from them. ResizeByGrip repeats these offsets, so the two must be changed together.
void UIMerchantItemMyShopWnd::OnCreate(int cx, int cy) {
    if (m_kind == 1)
        m_limitText = shop::AddText(*this, 160, 12, m_h - 26,
                                    FormatMsgText(GetMsgString(kMsgLimitText), {"0"}).c_str());
    m_titleText = shop::AddText(*this, 240, 16, 2, GetMsgString(m_kind == 1 ? kMsgMyStore : kMsgMySaleStall));
    m_resizer = shop::AddGrip(*this, kGripCorner);
    m_scrollBar = shop::AddScrollBar(*this, m_h - kFrame);
    m_soundCheck = new UICheckBox();
    m_soundCheck->Create(240, 12);
    m_soundCheck->SetBitmapsAndText((UiFolderPrefix() + "checkbox_1.bmp").c_str(),
                                    (UiFolderPrefix() + "checkbox_0.bmp").c_str(),
                                    GetMsgString(m_kind == 1 ? kMsgSoundBought : kMsgSoundSold));
    m_soundCheck->FitToText();
    m_soundCheck->m_id = kCtlSound;
    m_soundCheck->Move(12, m_kind == 1 ? m_h - 12 : m_h - 18);
    // The box has to be set without a control message, because kCtlSound flips the option instead
    // of reading the box.
    m_soundCheck->SetCheckSilent(g_optionState.m_bSoundEffectInItemSellWnd);
    AddChild(m_soundCheck);
    m_buttons[0] = login_wnd::AddButton(this, "btn_close", kCtlClose, m_w - 61, m_h - 24);
    m_columns = std::max(1, (cx - kLeft) / kCell);
    m_visibleRows = std::max(0, (cy - kFrame) / kCell);
    SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
}

void UIMerchantItemMyShopWnd::OnProcess() { Invalidate(); }

int64_t UIMerchantItemMyShopWnd::RemainingMs() const { return shop::RemainingMs(m_timeStart, m_timeLeft); }

void UIMerchantItemMyShopWnd::OnDraw() {
    UIItemBaseWnd::OnDraw();
    if (m_h == kTitle)
        return;
    const int64_t r = RemainingMs();
    if (r <= 0)
        return;
    const std::string text = shop::TimeLeftText(r);
    const uint32_t colour = r > kRedFrom ? 0 : kRed;
    // The time takes the place of the sound check box at the lower left, which AddOwnerButton
    // hides for a placed shop.
    if (m_kind == 1)
        TextOut(12, m_h - 12, text.c_str(), 0, 0, 11, colour);
    else
        TextOut(20, m_h - 20, text.c_str(), 0, 0, 12, colour);
}

// Only a press in the top strip, down to y = 16, reaches the frame. A press on the goods ends here
// and isn't passed to the base class, so this handler starts no selection or drag.
void UIMerchantItemMyShopWnd::OnLBtnDown(int x, int y) {
    if (y <= 16)
        UIFrameWnd::OnLBtnDown(x, y);
}

void UIMerchantItemMyShopWnd::OnMouseHover(int x, int y) {
    const CItemRecord item = GetItemAtPoint(x, y);
    if (item.m_index == 0)
        return;
    const std::string name = item.GetDisplayName(), price = shop::Commas(item.m_realPrice);
    std::string text;
    if (m_kind == 1)
        text = FormatMsgText(GetMsgString(1736), {name, price, item.m_count});
    else if (item.m_isIdentified && item.m_optionCount != 0)
        text = FormatMsgText(GetMsgString(2757), {name, item.m_optionCount, price});
    else
        text = FormatMsgText("%s %s Diru", {name, price});
    itemlist::ShowBalloon(*this, item, text, x, y);
}

void UIMerchantItemMyShopWnd::OnRBtnDown(int x, int y) {
    const CItemRecord item = GetItemAtPoint(x, y);
    if (item.m_index != 0)
        itemlist::ShowDescription(item);
}

void UIMerchantItemMyShopWnd::AddOwnerButton() {
    m_isPlaced = 1;
    // Made on the first call only; later calls just place it again. Its right edge lies at m_w -
    // 66, five pixels left of the close button at m_w - 61.
    if (!m_withdrawButton) {
        m_withdrawButton = new UIBasicButton();
        m_withdrawButton->Create(42, 20);
        m_withdrawButton->SetCaption(42, GetMsgString(kMsgWithdraw));
        m_withdrawButton->m_id = kCtlWithdraw;
        AddChild(m_withdrawButton);
    }
    m_withdrawButton->Move(m_w - m_withdrawButton->m_w - 66, m_h - 24);
    // A placed shop sells without its owner and silently (the sale sound asks m_isPlaced); the
    // saved sale-sound option stays the player's own choice for the shops to come.
    if (m_soundCheck)
        m_soundCheck->SetShow(0);
    Invalidate();
}

// The start is stored with the duration so that RemainingMs works from the clock and doesn't
// depend on how often the window is processed.
void UIMerchantItemMyShopWnd::SetRemainingTime(int ms) {
    m_timeStart = plat::TimeMs();
    m_timeLeft = ms;
}

void UIMerchantItemMyShopWnd::ShowLimit(int limit) {
    m_limit = limit;
    shop::ShowLimitText(m_limitText, limit, m_h - 26);
}

void UIMerchantItemMyShopWnd::Close() {
    // A placed shop keeps running: only its window and the local list go, and no close message for
    // the shop itself is sent.
    if (m_isPlaced) {
        g_windowMgr.DeleteWindow(WindowId());
        shop::ModeMsg(modemsg::kCloseNpcShopWindows);
        g_shopState.ClearMyVendingList();
        return;
    }
    const int x = m_x, y = m_y;
    shop::ModeMsg(m_kind == 1 ? modemsg::kCloseBuyingStore : modemsg::kCloseVendingShop);
    shop::ModeMsg(modemsg::kCloseNpcShopWindows);
    g_windowMgr.DeleteWindow(WindowId());
    // 257 is the log of the selling shop and 258 that of the buying store, opened where this
    // window stood.
    if (UIWindow* log = g_windowMgr.MakeWindow(257 + m_kind)) {
        log->SetShow(1);
        log->Move(x, y);
    }
    g_shopState.ClearMyVendingList();
}

// The controls hung from the lower and right edges are placed again even when the size stays the
// same. The withdraw button and the limit text exist in some windows only, hence the tests.
void UIMerchantItemMyShopWnd::ResizeByGrip(int width, int height) {
    if (ResizeToCells(width, height, 120))
        Invalidate();
    if (m_soundCheck)
        m_soundCheck->Move(12, m_kind == 1 ? m_h - 12 : m_h - 18);
    if (m_buttons[0])
        m_buttons[0]->Move(m_w - 61, m_h - 24);
    if (m_withdrawButton)
        m_withdrawButton->Move(m_w - m_withdrawButton->m_w - 66, m_h - 24);
    if (m_limitText)
        m_limitText->Move(12, m_h - 26);
    UpdateScrollBar();
    g_windowMgr.UpdateSnapRect(this);
}

std::vector<uint8_t> UIMerchantItemMyShopWnd::GetStateRecords() {
    return SavedBlock(kRecords[m_kind].begin, kRecords[m_kind].end);
}

UIRectInfo::Kind UIMerchantItemMyShopWnd::LayoutKind() const {
    return m_kind == 1 ? UIRectInfo::BUYINGSTOREITEMMYSHOP : UIRectInfo::MERCHANTITEMMYSHOP;
}

void UIMerchantItemMyShopWnd::Rebuild() {
    m_itemList.assign(g_itemState.m_myShopList.begin(), g_itemState.m_myShopList.end());
    Invalidate();
    UpdateScrollBar();
}

intptr_t UIMerchantItemMyShopWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                          intptr_t d) {
    switch (msg) {
    case kMsgControl:
        RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), 0, 0);
        if (a == kCtlClose) {
            Close();
        } else if (a == kCtlSound) {
            g_optionState.m_bSoundEffectInItemSellWnd = g_optionState.m_bSoundEffectInItemSellWnd ? 0 : 1;
        } else if (a == kCtlWithdraw) {
            // Nothing is sent unless the player agrees. m_shopId must have come by kMsgShopId
            // before, otherwise the request carries 0.
            if (shop::Box(GetMsgString(kMsgWithdrawAsk), 2) == MB_RESULT_YES) {
                shop::ModeMsg(modemsg::kStoreRequest0A80, m_shopId);
                shop::ModeMsg(modemsg::kCloseNpcShopWindows);
                g_windowMgr.DeleteWindow(WindowId());
            }
        }
        return 0;
    case kMsgShopId:
        m_shopId = static_cast<int>(a);
        return 0;
    case kMsgShopTitle:
        if (m_titleText)
            m_titleText->SetText(
                FormatMsgText("%s : %s", {GetMsgString(m_kind == 1 ? kMsgMyStore : kMsgMyStall),
                                          g_shopState.m_myShopTitle})
                    .c_str());
        return 0;
    case kMsgShowLimit:
        ShowLimit(static_cast<int>(a));
        return 0;
    case kMsgRestore: {
        const ShopRecords& records = kRecords[m_kind];
        WalkSavedBlock(a, b, records.begin, records.begin,
                       [&](uint16_t type, const uint8_t* payload, uint32_t length) {
                           int32_t limit = 0;
                           // The end record triggers the refresh of list and title. The test for a
                           // non-zero records.limit keeps a selling shop, which has no limit
                           // record, from matching a record of type 0.
                           if (type == records.end) {
                               SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
                               SendMsg(this, kMsgShopTitle, 0, 0, 0, 0);
                           } else if (records.limit != 0 && type == records.limit &&
                                      LimitFromRecord(payload, length, limit)) {
                               ShowLimit(limit);
                           }
                           return true;
                       });
        return 0;
    }
    default:
        return UIItemListWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
