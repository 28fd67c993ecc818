// The cash shop window and its goods cells, cart rows, cart and banner.
#include "ui/windows/shop/UICashShopWnd.h"

#include "3dlib/DC.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "net/Connection.h"
#include "platform/process/Process.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateShops.h"
#include "ui/NumberFormat.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITextButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/shop/ShopCommon.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

enum : int {
    kIdClose = 178,
    kIdTab = 192,
    // Used by two buttons without a clash: a goods cell handles its own add button and sends its
    // parent kMsgAdd, while the shop window takes the same id from its buy button as a purchase.
    kIdBuy = 201,
    kIdTopUp = 261,
    kIdPrev = 293,
    kIdNext = 294,
    kIdSearch = 298,
    kIdClearCart = 363,
    kIdFirst = 364,
    kIdLast = 365,
    kIdRefresh = 392,
    kIdRowClose = 188,
    kIdPlus = 256,
    kIdMinus = 257,
};
// The kind decides which way an entry travels. Goods dragged from a cell are accepted by the cart,
// which adds them; cart rows are accepted by the shop window, which takes them out.
enum : int { kDragCartRow = 4, kDragGoods = 6 };
constexpr int kTradeWindow = 31, kCountWindow = 15, kDescriptionWindow = 12;
// Tells the count window which question it asks: how many goods to put in the cart, or how many
// pieces of a row to take out.
constexpr int kCountModeGoods = 19, kCountModeCartRow = 20;
constexpr uint32_t kBannerPeriod = 5000;
// In bytes. At 10 for the header and 10 for each row, 203 rows still fit (2040 bytes).
constexpr size_t kMaxPurchaseLength = 2048;
// Compared with the low 16 bits of CashTab for goods of the limited category; Refill leaves out
// those that carry it.
constexpr uint16_t kLimitedSaleNotRunning = 0xFFFF;

std::string CashName(const char* name) { return UiName("cashshop\\") + name; }
CBitmapRes* CashBitmap(const char* name) { return GetUiBitmap(CashName(name)); }
std::string Title() { return std::string(BoxTitle()); }

void Notice(const std::string& text) { g_windowMgr.ShowMessageBox(text.c_str(), 0, 1, 0, 0, Title().c_str(), 280, 120, 0); }
void NoticeMsg(int id) { Notice(GetMsgString(id)); }

CMode* Mode() { return g_modeMgr.m_mode; }
CGameMode* Game() { return CurrentGameMode(); }

/// The game mode when a drop of `kind` goes on; while trading the window takes the drop as any
/// window does, and a drop of another kind ends the drag.
CGameMode* AcceptDrop(UIWindow& w, int x, int y, const CDragInfo* info, int kind) {
    if (g_windowMgr.GetWindow(kTradeWindow)) {
        // The qualified name calls the base version directly. A plain w.OnDrop would run the
        // override that called this function and recurse without end.
        w.UIWindow::OnDrop(x, y, info);
        return nullptr;
    }
    CGameMode* mode = Game();
    if (!mode)
        return nullptr;
    // Null tells the caller that the drop is already dealt with, so it just returns. Only the
    // wrong kind ends the drag here.
    if (mode->m_dragInfo.m_kind != kind) {
        mode->SendMsg(kMsgEndDrag, 0, 0, 0);
        return nullptr;
    }
    return mode;
}

// The item name of a record holds its number as text. Text without leading digits gives 0, so such
// records would count as the same item in the cart.
int ItemIdOf(const CItemRecord& r) { return std::atoi(r.m_itemName.c_str()); }
// Cash shop records keep their tab in the bind type field. Purchase sends it back with the row,
// and for the limited category it can also say that the sale is not running.
int CashTab(const CItemRecord& r) { return itemfield::BindType(r); }

UIBitmapButton* AddBitmapButton(UIWindow* parent, const char* normal, const char* hover, const char* pressed, int x,
                                int y, int id) {
    auto* b = new UIBitmapButton();
    // The pictures are set before Create, because the button takes its size from them. The lower
    // bound keeps it at 1 x 1 or more when no size is known.
    b->SetBitmapName(CashName(normal).c_str(), 0);
    b->SetBitmapName(CashName(hover).c_str(), 1);
    b->SetBitmapName(CashName(pressed).c_str(), 2);
    b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
    b->Move(x, y);
    b->m_id = id;
    parent->AddChild(b);
    return b;
}

UIBmpTextButton* AddTextButton(UIWindow* parent, const char* normal, const char* pressed, const char* disabled,
                               int caption, int x, int y, int id) {
    // The pressed picture fills both slot 1 and slot 2, so hovering and pressing look alike. Slot
    // 3 is set only for buttons that can be disabled.
    auto* b = new UIBmpTextButton();
    b->SetBitmapName(CashName(normal).c_str(), 0);
    b->SetBitmapName(CashName(pressed).c_str(), 1);
    b->SetBitmapName(CashName(pressed).c_str(), 2);
    if (disabled)
        b->SetBitmapName(CashName(disabled).c_str(), 3);
    b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
    b->SetCaption(GetMsgString(caption));
    b->Move(x, y);
    b->m_id = id;
    parent->AddChild(b);
    return b;
}

void OpenLink(const std::string& link) { plat::OpenUrl(link); }

void Describe(const CItemRecord& record) {
    // The record goes by address and belongs to the caller, so it is good only until SendMsg
    // returns.
    if (UIWindow* w = g_windowMgr.MakeWindow(kDescriptionWindow))
        w->SendMsg(nullptr, kMsgDescribe, reinterpret_cast<intptr_t>(&record), 0, 0, 0);
}

void ShowBalloon(UIWindow* window, const std::string& text, int dy) {
    CMode* mode = Mode();
    if (!mode)
        return;
    int x = 0, y = 0;
    window->LocalToScreen(&x, &y);
    mode->ShowHelpBalloon(text.c_str(), x, y + dy, 0, 0);
}

} // namespace

// Both times are on the 32-bit millisecond clock. The signed difference stays right when the clock
// wraps, as long as the end is less than about 24 days away. A difference of 3,725,000 is 3725
// seconds and reads "1:02:05".
std::string SaleTimeLeft(uint32_t end, uint32_t now) {
    // A sale whose end has passed before its end notice came shows no time left, not a wrapped
    // count of nearly fifty days.
    const int32_t left = static_cast<int32_t>(end - now);
    const uint32_t seconds = left > 0 ? static_cast<uint32_t>(left) / 1000 : 0;
    return FormatMsgText("%d:%02d:%02d",
                         {int64_t{seconds / 3600}, int64_t{seconds / 60 % 60}, int64_t{seconds % 60}});
}

// ---------------------------------------------------------------- goods cell

UICashShopWnd_Item::~UICashShopWnd_Item() = default;

// Passed up to the shop window, so a cart row dropped on a goods cell leaves the cart just as it
// does over the window's background.
void UICashShopWnd_Item::OnDrop(int x, int y, const CDragInfo* info) {
    if (m_parent)
        m_parent->OnDrop(x, y, info);
}

void UICashShopWnd_Item::OnCreate(int, int) {
    m_addButton = AddTextButton(this, "btn_add_normal.bmp", "btn_add_press.bmp", "btn_add_disable.bmp", 1779, 83, 85,
                                kIdBuy);
}

void UICashShopWnd_Item::OnDraw() {
    DrawBitmap(0, 0, CashBitmap("img_shop_itemBg.bmp"), true);
    // An empty record shows the bare background; the other handlers of the cell make the same test
    // before they use the record.
    if (m_record.m_index == 0)
        return;
    const std::string name = CutTextToWidth(m_record.m_extraName.c_str(), 168, 0, 12, 1);
    TextOutCentered(0, 6, name.c_str(), m_w, 0, 12, 0xA44F3B, 1);
    const std::string picture =
        UiName("collection\\") + (m_record.GetResName() ? m_record.GetResName() : "") + ".bmp";
    DrawBitmap(5, 23, GetUiBitmap(picture), true);
    const std::string price = FormatNumber(m_record.m_price, 0);
    TextOutRight(160, 50, price.c_str(), 0, 0, 12, 0xFFFFFF, 1);
    if (!m_isLimitedSale)
        return;
    const std::string count = m_record.m_count < 0
                                  ? FormatMsgText("%s : ^b??^/b", {GetMsgString(1855)})
                                  : FormatMsgText("%s : ^b%d^/b", {GetMsgString(1855), int64_t{m_record.m_count}});
    TextOutMarkup(160, 30, count.c_str(), 0, 2, 0, 12, 0x313131, 0);
    const char* label = GetMsgString(2522);
    // Centred in the 80 pixels on the left, where the picture is: a label 50 wide starts at 15.
    const int labelW = GetTextWidth(label, 0, 0, 12, 0);
    TextOutOutlined((80 - labelW) / 2, 96, label, 0, 0xFFFFFF, 0, 0, 12, 0);
    // For a limited sale the expiry field is an end time on the plat::TimeMs clock, not a calendar
    // date. The text counts down because the shop's OnProcess keeps repainting the visible cells
    // of that category.
    const std::string time = SaleTimeLeft(static_cast<uint32_t>(itemfield::ExpireTime(m_record)), plat::TimeMs());
    const int timeW = GetTextWidth(time.c_str(), 0, 0, 12, 0);
    TextOutOutlined((80 - timeW) / 2, 110, time.c_str(), 0, 0xFFFFFF, 0, 0, 12, 0);
}

void UICashShopWnd_Item::OnLBtnDown(int, int) {
    if (m_record.m_index == 0)
        return;
    // The drag starts with one piece; the real number is asked for when the cart takes the drop.
    if (CGameMode* mode = Game())
        mode->BeginDragItem(kDragGoods, m_record, 1, -1);
}

void UICashShopWnd_Item::OnMouseHover(int, int y) {
    // Only the name strip at the top reacts. The balloon gives the full name, which OnDraw may
    // have cut to 168 pixels.
    if (m_record.m_index != 0 && y <= 23)
        ShowBalloon(this, m_record.m_extraName, -20);
}

void UICashShopWnd_Item::OnRBtnUp(int x, int y) {
    if (m_record.m_index != 0 && x >= 5 && x <= 80 && y >= 23 && y <= 123)
        Describe(m_record);
}

intptr_t UICashShopWnd_Item::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgCashShopShow) {
        const auto* record = reinterpret_cast<const CItemRecord*>(a);
        // Without a record the cell is still shown, with the one it had before.
        if (record)
            m_record.Assign(*record);
        m_show = 1;
        m_isLimitedSale = b == UICashShopWnd::kLimitedCategory ? 1 : 0;
        if (m_addButton) {
            // Cells are reused from page to page, so the button is enabled first and then disabled
            // again for a limited sale with nothing left. Without the first step a sold-out entry
            // would leave its button dead for the next goods shown here.
            m_addButton->Activate(true);
            if (m_isLimitedSale && m_record.m_count <= 0)
                m_addButton->m_disabled = 1;
        }
        Invalidate();
        return 0;
    }
    if (msg == kMsgControl && a == kIdBuy) {
        // The cell's own record is passed by address. The shop hands it to the cart, which stores
        // a copy.
        if (m_parent)
            m_parent->SendMsg(this, kMsgAdd, reinterpret_cast<intptr_t>(&m_record), 0, 0, 0);
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

// ---------------------------------------------------------------- cart row

UICashShopWnd_CartItem::~UICashShopWnd_CartItem() = default;

// Passed on to the cart, so goods can be dropped on a filled row as well as on the free area.
void UICashShopWnd_CartItem::OnDrop(int x, int y, const CDragInfo* info) {
    if (m_parent)
        m_parent->OnDrop(x, y, info);
}

void UICashShopWnd_CartItem::OnCreate(int, int) {
    AddBitmapButton(this, "btn_close.bmp", "btn_close.bmp", "btn_close.bmp", 161, 2, kIdRowClose);
    AddBitmapButton(this, "btn_plus_normal.bmp", "btn_plus_over.bmp", "btn_plus_press.bmp", 82, 29, kIdPlus);
    AddBitmapButton(this, "btn_minus_normal.bmp", "btn_minus_over.bmp", "btn_minus_press.bmp", 82, 38, kIdMinus);
}

void UICashShopWnd_CartItem::OnDraw() {
    DrawBitmap(0, 0, CashBitmap("img_shop_itemBg2.bmp"), true);
    const std::string name = CutTextToWidth(m_record.m_extraName.c_str(), 112, 0, 11, 0);
    TextOut(48, 12, name.c_str(), 0, 0, 11, 0x902418, 0);
    const std::string picture =
        UiName("collection\\") + (m_record.GetResName() ? m_record.GetResName() : "") + ".bmp";
    if (CBitmapRes* bitmap = GetUiBitmap(picture); bitmap && bitmap->GetData() && m_dc) {
        const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
        // The picture is drawn at half size, 75 x 100 as 37 x 50. A side below 2 would halve to
        // zero, hence the test.
        if (w >= 2 && h >= 2)
            m_dc->PutPixelsStretched(4, 0, w, h, w / 2, h / 2, bitmap->GetData(), 1);
    }
    const std::string price = FormatMsgText("%d C", {int64_t{m_record.m_price}});
    TextOutRight(160, 34, price.c_str(), 0, 0, 12, 0, 0);
    const std::string count = FormatNumber(m_record.m_count, 0);
    TextOutCentered(50, 33, count.c_str(), 32, 0, 11, 0, 0);
}

void UICashShopWnd_CartItem::OnLBtnDown(int, int) {
    if (m_record.m_index == 0)
        return;
    // The drag carries the full count of the row, which is the most that can be taken out. The
    // shop's OnDrop asks how many when it is more than one.
    if (CGameMode* mode = Game())
        mode->BeginDragItem(kDragCartRow, m_record, m_record.m_count, -1);
}

// A double click acts as the row's close button and removes the whole row, whatever its count.
void UICashShopWnd_CartItem::OnLBtnDblClk(int, int) { SendMsg(this, kMsgControl, kIdRowClose, 0, 0, 0); }

void UICashShopWnd_CartItem::OnMouseHover(int x, int y) {
    if (x >= 48 && x <= 160 && y >= 12 && y <= 23)
        ShowBalloon(this, m_record.m_extraName, -10);
}

void UICashShopWnd_CartItem::OnRBtnUp(int x, int) {
    if (m_record.m_index != 0 && x >= 4 && x <= 41)
        Describe(m_record);
}

void UICashShopWnd_CartItem::OnWheel(int delta) {
    if (m_parent)
        m_parent->OnWheel(delta);
}

intptr_t UICashShopWnd_CartItem::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                         intptr_t d) {
    if (msg == kMsgCashShopShow) {
        if (const auto* record = reinterpret_cast<const CItemRecord*>(a))
            m_record.Assign(*record);
        m_show = 1;
        Invalidate();
        return 0;
    }
    if (msg == kMsgControl && m_parent) {
        // A copy: the cart may erase the record this row shows while it handles the message.
        const CItemRecord record = m_record;
        // Removal needs only the item number, while plus and minus send the record with a change
        // of 1 or -1. Minus stops at one piece, because the cart's kMsgAdd does not go lower; only
        // the close button takes the row out.
        if (a == kIdRowClose)
            m_parent->SendMsg(this, kMsgRemove, ItemIdOf(record), 0, 0, 0);
        else if (a == kIdPlus)
            m_parent->SendMsg(this, kMsgAdd, reinterpret_cast<intptr_t>(&record), 1, 0, 0);
        else if (a == kIdMinus)
            m_parent->SendMsg(this, kMsgAdd, reinterpret_cast<intptr_t>(&record), -1, 0, 0);
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

// ---------------------------------------------------------------- cart

UICashShopWnd_Cart::~UICashShopWnd_Cart() = default;

void UICashShopWnd_Cart::OnCreate(int cx, int cy) {
    m_scrollBar = new UIScrollBar_Custom();
    // Seven pixels thick along the cart's right edge; the arrows take as much of it as their
    // pictures are high.
    const auto* upArrow = GetBitmapRes(CashName("shop_scroll_up.bmp").c_str());
    const int arrowSize = upArrow && upArrow->GetHeight() > 0 ? upArrow->GetHeight() : 7;
    m_scrollBar->CreateWithMetrics(cx - 7, 0, cy, 1, arrowSize, 7);
    m_scrollBar->SetArrowBitmaps(CashName("shop_scroll_up.bmp").c_str(), CashName("shop_scroll_down.bmp").c_str());
    m_scrollBar->SetThumbBitmaps(CashName("shop_bar_up.bmp").c_str(), CashName("shop_bar_mid.bmp").c_str(),
                                 CashName("shop_bar_down.bmp").c_str());
    AddChild(m_scrollBar);
    // The rows are made once and stay hidden until OnDraw gives them a record. Scrolling changes
    // the records they show, not their places, which are 57 pixels apart: 54 of row and 3 of gap.
    for (int i = 0; i < m_visibleRows; ++i) {
        auto* row = new UICashShopWnd_CartItem();
        row->Create(172, 54);
        row->Move(3, 5 + 57 * i);
        row->m_show = 0;
        AddChild(row);
        m_rows.push_back(row);
    }
}

// Records are bound to rows at each paint: row i shows record m_scrollPos + i, so at position 2
// the first row shows the third record. Code that changes m_records therefore needs only a valid
// scroll position and an Invalidate.
void UICashShopWnd_Cart::OnDraw() {
    DrawBitmap(0, 0, CashBitmap("img_shop_cart_bg.bmp"), true);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const size_t at = static_cast<size_t>(m_scrollPos) + i;
        if (at < m_records.size())
            m_rows[i]->SendMsg(this, kMsgCashShopShow, reinterpret_cast<intptr_t>(&m_records[at]), 0, 0, 0);
        else
            m_rows[i]->m_show = 0;
    }
}

// One row per call, whatever the size of the delta; a negative delta moves down the list.
void UICashShopWnd_Cart::OnWheel(int delta) { Scroll(delta < 0 ? 1 : -1); }

void UICashShopWnd_Cart::OnDrop(int x, int y, const CDragInfo* info) {
    // Nothing is added yet. The drag is left running while the count window is open, because
    // FinishDrop takes the item and the amount from it.
    if (!AcceptDrop(*this, x, y, info, kDragGoods))
        return;
    g_windowMgr.ShowWindow(kCountWindow, true);
    if (UIWindow* count = g_windowMgr.GetWindow(kCountWindow))
        count->SendMsg(this, kMsgCountMode, kCountModeGoods, 0, 0, 0);
}

void UICashShopWnd_Cart::Clear() {
    m_records.clear();
    // With no records left this sets the position to 0. The total is not reported here; the shop's
    // kIdClearCart branch sets its own copy to zero before it calls Clear.
    Scroll(0);
    Invalidate();
}

int64_t UICashShopWnd_Cart::Total() const {
    int64_t total = 0;
    // The price is widened first, so the product of price and count is taken in 64 bits.
    for (const CItemRecord& r : m_records)
        total += int64_t{r.m_price} * r.m_count;
    return total;
}

// The result points into the vector, so it is good only until the next add or remove. FinishDrop
// copies the record before it changes the cart.
const CItemRecord* UICashShopWnd_Cart::FindRecord(int itemId) const {
    for (const CItemRecord& r : m_records)
        if (ItemIdOf(r) == itemId)
            return &r;
    return nullptr;
}

// The shop draws and buys with the total it was last told, not with a fresh sum, so a change to
// the records has to end with this call, or reset that total as the clear button does.
void UICashShopWnd_Cart::ReportTotal() {
    if (m_parent)
        m_parent->SendMsg(this, kMsgTotal, static_cast<intptr_t>(Total()), 0, 0, 0);
}

// Also called with 0 after a change in the list, to bring the position and the bar back into
// range.
void UICashShopWnd_Cart::Scroll(int delta) {
    const int n = static_cast<int>(m_records.size());
    if (n == 0) {
        m_scrollPos = 0;
        return;
    }
    // The furthest first row: with 8 records and 6 visible rows it is 2. If one record is then
    // removed it becomes 1, and a position of 2 is pulled back to 1.
    const int max = std::max(n - m_visibleRows, 0);
    if (max == 0 && m_scrollPos > 0) {
        m_scrollPos = 0;
    } else {
        m_scrollPos = std::clamp(m_scrollPos + delta, 0, max);
    }
    if (m_scrollBar) {
        m_scrollBar->SetRange(max, m_visibleRows, n);
        m_scrollBar->SetPos(m_scrollPos);
    }
    Invalidate();
}

intptr_t UICashShopWnd_Cart::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    // `b` is the change in count and may be negative. The result is 0 when the record was taken in
    // or changed and -1 when it was refused.
    case kMsgAdd: {
        const auto* record = reinterpret_cast<const CItemRecord*>(a);
        if (!record)
            return -1;
        const int id = ItemIdOf(*record);
        auto it = std::find_if(m_records.begin(), m_records.end(),
                               [&](const CItemRecord& r) { return ItemIdOf(r) == id; });
        if (it == m_records.end()) {
            // The limit is on different goods, so it is tested only for an item the cart does not
            // have yet. More pieces of one already there are still accepted.
            if (static_cast<int>(m_records.size()) >= kMaxGoods) {
                Notice(FormatMsgText(GetMsgString(3312), {int64_t{kMaxGoods}}));
                return -1;
            }
            CItemRecord copy = *record;
            // A new row starts with 1 to kMaxQuantity pieces, so a zero or negative change still
            // gives one.
            copy.m_count = static_cast<int32_t>(std::clamp<intptr_t>(b, 1, kMaxQuantity));
            m_records.push_back(copy);
            // New rows go to the end of the list, so the view moves one row toward it where there
            // is room.
            Scroll(1);
        } else {
            // Added in 64 bits so that the sum can't overflow before it is tested. Too many pieces
            // are cut to the limit with a notice, not refused.
            const int64_t wanted = int64_t{it->m_count} + b;
            if (wanted > kMaxQuantity) {
                Notice(FormatMsgText(GetMsgString(1704), {int64_t{kMaxQuantity}}));
                it->m_count = kMaxQuantity;
            } else {
                // A row keeps at least one piece: 3 pieces with a change of -5 become 1. Taking a
                // row out needs kMsgRemove.
                it->m_count = static_cast<int32_t>(std::max<int64_t>(wanted, 1));
            }
            Scroll(0);
        }
        ReportTotal();
        Invalidate();
        return 0;
    }
    case kMsgRemove: {
        if (!sender)
            return 0;
        auto it = std::find_if(m_records.begin(), m_records.end(),
                               [&](const CItemRecord& r) { return ItemIdOf(r) == static_cast<int>(a); });
        // An unknown number erases nothing, yet the total and the scroll position are brought up
        // to date all the same.
        if (it != m_records.end())
            m_records.erase(it);
        ReportTotal();
        Scroll(0);
        Invalidate();
        return 0;
    }
    case kMsgScroll:
    case kMsgScroll9:
    case kMsgScroll10:
        // The parameter is a number of rows to move by, not a position to go to.
        Scroll(static_cast<int>(a));
        return 0;
    default:
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---------------------------------------------------------------- banner

UICashShopWnd_Banner::UICashShopWnd_Banner() : m_lastSwitchTime(plat::TimeMs()) {}
UICashShopWnd_Banner::~UICashShopWnd_Banner() = default;

void UICashShopWnd_Banner::AddEntry(const std::string& bitmapName, const std::string& link) {
    m_entries.emplace_back(bitmapName, link);
}

void UICashShopWnd_Banner::BuildDots() {
    // The dots are made once, so later calls change nothing. The entries have to be added before
    // the first call, since their number sets how many dots there are.
    if (!m_dots.empty())
        return;
    const int n = static_cast<int>(m_entries.size());
    for (int i = 0; i < n; ++i) {
        auto* dot = new UIBmpRadioBtn();
        dot->SetBitmap(CashName("btn_ad_off.bmp").c_str(), 0);
        dot->SetBitmap(CashName("btn_ad_off.bmp").c_str(), 1);
        dot->SetBitmap(CashName("btn_ad_on.bmp").c_str(), 2);
        dot->Create(std::max(dot->m_w, 8), std::max(dot->m_h, 8));
        // Laid out from the right edge, 12 pixels apart: with three entries in a banner 531 wide
        // the dots start at 483, 495 and 507.
        dot->Move(m_w - 12 * (n - i) - 12, 41);
        dot->SendMsg(nullptr, kMsgCheck, i == m_current ? 1 : 0, 0, 0, 0);
        AddChild(dot);
        m_dots.push_back(dot);
    }
    Invalidate();
}

void UICashShopWnd_Banner::OnProcess() {
    // The unsigned difference stays right when the clock wraps. The shop's OnProcess calls this,
    // so the banner turns only while the shop is processed.
    if (m_entries.empty() || plat::TimeMs() - m_lastSwitchTime <= kBannerPeriod)
        return;
    const size_t next = (static_cast<size_t>(m_current) + 1) % m_entries.size();
    // Goes the same way as a click on the dot, so the checks, the picture and the timer change in
    // one place. Without a dot for the entry, the other branch sets the picture and the timer
    // itself.
    if (next < m_dots.size())
        SendMsg(m_dots[next], kMsgControl, kIdTab, 0, 0, 0);
    else {
        m_current = static_cast<int>(next);
        m_lastSwitchTime = plat::TimeMs();
        Invalidate();
    }
}

void UICashShopWnd_Banner::OnDraw() {
    if (m_entries.empty() || m_current < 0 || static_cast<size_t>(m_current) >= m_entries.size())
        return;
    DrawBitmap(0, 0, CashBitmap(m_entries[static_cast<size_t>(m_current)].first.c_str()), false);
}

void UICashShopWnd_Banner::OnSetCursor(int, int) {
    if (CMode* mode = Mode())
        mode->SetCursorAction(2);
}

void UICashShopWnd_Banner::OnLBtnUp(int, int) {
    if (m_entries.empty() || m_current < 0 || static_cast<size_t>(m_current) >= m_entries.size())
        return;
    OpenLink(m_entries[static_cast<size_t>(m_current)].second);
}

intptr_t UICashShopWnd_Banner::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                       intptr_t d) {
    if (msg == kMsgControl && a == kIdTab) {
        for (size_t i = 0; i < m_dots.size(); ++i) {
            // The sender is recognised by its address, and the index of a dot is the index of its
            // entry. A sender that is not one of the dots clears the checks but leaves the picture
            // as it was.
            const bool chosen = m_dots[i] == sender;
            m_dots[i]->SendMsg(nullptr, kMsgCheck, chosen ? 1 : 0, 0, 0, 0);
            if (chosen)
                m_current = static_cast<int>(i);
        }
        // Restarted here, so an entry picked by hand also stays for the full period.
        m_lastSwitchTime = plat::TimeMs();
        Invalidate();
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

// ---------------------------------------------------------------- the shop

UICashShopWnd::UICashShopWnd() = default;
UICashShopWnd::~UICashShopWnd() = default;

void UICashShopWnd::OnCreate(int, int) {
    AddBaseButton();
    AddCloseButton("", 0);
    m_banner = new UICashShopWnd_Banner();
    m_banner->Create(531, 51);
    m_banner->Move(3, 18);
    AddChild(m_banner);

    // The bound gives i from 0 to 9: the tenth tab starts at 530, and an eleventh would start at
    // 588, which is no longer below the limit.
    for (int i = 0; 8 + 58 * i < 588; ++i) {
        if (i == kSearchCategory) {
            // The search results have no tab button. The entry is kept as null, which is why the
            // loops over m_tabs test the button before they use it.
            m_tabs[i] = nullptr;
            continue;
        }
        auto* tab = new UIBmpRadioBtn();
        const std::string off = CashName(("img_shop_tap" + std::to_string(i) + "_off.bmp").c_str());
        tab->SetBitmap(off.c_str(), 0);
        tab->SetBitmap(off.c_str(), 1);
        tab->SetBitmap(CashName(("img_shop_tap" + std::to_string(i) + "_on.bmp").c_str()).c_str(), 2);
        tab->SetBitmap(CashName(("img_shop_tap" + std::to_string(i) + "_disable.bmp").c_str()).c_str(), 3);
        tab->Create(std::max(tab->m_w, 56), std::max(tab->m_h, 28));
        tab->Move(8 + 58 * i, 72);
        tab->m_helpText = GetMsgString(3290 + i);
        if (i == m_category)
            tab->SendMsg(nullptr, kMsgCheck, 1, 0, 0, 0);
        AddChild(tab);
        m_tabs[i] = tab;
    }
    AddBitmapButton(this, "bt_arrowL_off.bmp", "bt_arrowL_off.bmp", "bt_arrowL_on.bmp", 236, 493, kIdPrev);
    AddBitmapButton(this, "bt_arrowR_off.bmp", "bt_arrowR_off.bmp", "bt_arrowR_on.bmp", 290, 493, kIdNext);
    AddBitmapButton(this, "bt_arrowL2_off.bmp", "bt_arrowL2_off.bmp", "bt_arrowL2_on.bmp", 217, 493, kIdFirst);
    AddBitmapButton(this, "bt_arrowR2_off.bmp", "bt_arrowR2_off.bmp", "bt_arrowR2_on.bmp", 304, 493, kIdLast);
    AddTextButton(this, "btn_charge_normal.bmp", "btn_charge_press.bmp", nullptr, 3299, 654, 46, kIdTopUp);
    m_refreshButton =
        AddTextButton(this, "btn_refresh_normal.bmp", "btn_refresh_press.bmp", nullptr, 3306, 452, 516, kIdRefresh);

    m_searchEdit = new UIEditCtrl();
    m_searchEdit->Create(291, 14);
    m_searchEdit->Move(94, 518);
    // The hint is ordinary text in the field. Search and OnProcess tell it from real input by
    // comparing with this same message, so the three places must keep using one id.
    m_searchEdit->SetText(GetMsgString(3302));
    m_searchEdit->SetTextColor(177, 177, 177, static_cast<uint32_t>(-1));
    AddChild(m_searchEdit);
    AddBitmapButton(this, "btn_searchbar_normal.bmp", "btn_searchbar_over.bmp", "btn_searchbar_press.bmp", 392, 516,
                    kIdSearch);
    AddTextButton(this, "btn_buy_normal.bmp", "btn_buy_press.bmp", nullptr, 3300, 552, 508, kIdBuy);

    m_pointsEdit = new UIEditCtrl_Custom();
    m_pointsEdit->Create(62, 14);
    m_pointsEdit->Move(636, 448);
    m_pointsEdit->m_alignment = 1;
    m_pointsEdit->SetBackColor(206, 214, 235);
    // Ten characters are enough for the largest amount Purchase accepts, 2,147,483,647.
    m_pointsEdit->SetMaxLength(10);
    m_pointsEdit->SetText(FormatNumber(0, 0).c_str());
    AddChild(m_pointsEdit);

    // Three columns and three rows: k = 5 is the third cell of the second row, at 358, 234. The
    // page arithmetic in Refill, RefreshPage and Search uses the same nine.
    for (int k = 0; k < 9; ++k) {
        auto* cell = new UICashShopWnd_Item();
        cell->Create(172, 126);
        cell->Move(8 + 175 * (k % 3), 107 + 127 * (k / 3));
        cell->m_show = 0;
        AddChild(cell);
        m_cells.push_back(cell);
    }
    m_cart = new UICashShopWnd_Cart();
    m_cart->Create(185, 350);
    m_cart->Move(537, 72);
    AddChild(m_cart);

    // Marks the tab and sets the refresh button without storing the choice. The category does not
    // change here, so SelectCategory doesn't fill the goods and the message that follows has to do
    // it.
    SelectCategory(m_tabs[m_category], false);
    SendMsg(this, kMsgCashShopShow, 0, 0, 0, 0);
}

void UICashShopWnd::SelectCategory(UIWindow* tab, bool remember) {
    // A sender that is not among the tabs leaves the category as it is.
    int chosen = m_category;
    for (const auto& [key, button] : m_tabs)
        if (key != kSearchCategory && button && button == tab)
            chosen = key;
    // A click on the tab already chosen skips this block, so the goods and the page stay. Without
    // `remember` the checks are set again even when the category is the same.
    if (chosen != m_category || !remember) {
        for (const auto& [key, button] : m_tabs)
            if (key != kSearchCategory && button)
                button->SendMsg(nullptr, kMsgCheck, key == chosen ? 1 : 0, 0, 0, 0);
        const bool changed = chosen != m_category;
        m_category = chosen;
        if (changed)
            Refill();
    }
    // Asking for the remaining stock makes sense only for the limited sale, so the button follows
    // the category even when nothing else changed.
    if (m_refreshButton)
        m_refreshButton->Activate(m_category == kLimitedCategory);
    if (!remember)
        return;
    shop::WriteCashCategory(m_category);
}

void UICashShopWnd::Refill() {
    m_goods.clear();
    const int n = g_shopState.GetCashShopTabCount(m_category);
    for (int i = 0; i < n; ++i) {
        CItemRecord r;
        g_shopState.GetCashShopItemAt(r, m_category, i);
        // Entries that come back empty, and limited sales marked as not running, are left out
        // before the pages are counted, so the pages have no holes.
        if (r.m_index == 0)
            continue;
        if (m_category == kLimitedCategory && static_cast<uint16_t>(CashTab(r)) == kLimitedSaleNotRunning)
            continue;
        m_goods.push_back(r);
    }
    m_page = 0;
    // Rounded up: 10 goods give 18 / 9 = 2 pages. No goods give 0 pages, which OnDraw shows as "0
    // / 0".
    m_pageCount = static_cast<int>((m_goods.size() + 8) / 9);
    RefreshPage();
}

void UICashShopWnd::RefreshPage() {
    // All cells are hidden first, so a short last page does not keep goods from the page before.
    // The loop below shows only those that get a record.
    for (UICashShopWnd_Item* cell : m_cells)
        cell->m_show = 0;
    // Page numbers start at 0, so page 2 begins with the goods at index 18.
    const size_t first = static_cast<size_t>(std::max(m_page, 0)) * 9;
    for (size_t k = 0; k < m_cells.size() && first + k < m_goods.size(); ++k)
        m_cells[k]->SendMsg(this, kMsgCashShopShow, reinterpret_cast<intptr_t>(&m_goods[first + k]),
                            m_category, 0, 0);
    Invalidate();
}

void UICashShopWnd::SetPage(int page) {
    // The lower bound is applied last. With no pages m_pageCount - 1 is -1, and the result still
    // has to be 0.
    m_page = std::max(std::min(page, m_pageCount - 1), 0);
    RefreshPage();
}

void UICashShopWnd::AddBanner(const std::string& bitmapName, const std::string& link) {
    if (m_banner)
        m_banner->AddEntry(bitmapName, link);
}

void UICashShopWnd::Search() {
    const std::string text = m_searchEdit ? m_searchEdit->GetText() : "";
    if (text.empty() || text == GetMsgString(3302))
        return;
    // The results are kept in the shop state as a category of their own, so the last search has to
    // be cleared before new matches go in.
    g_shopState.ClearCashShopTab(kSearchCategory);
    for (int category = 0; category <= 7; ++category) {
        const int n = g_shopState.GetCashShopTabCount(category);
        for (int i = 0; i < n; ++i) {
            CItemRecord r;
            g_shopState.GetCashShopItemAt(r, category, i);
            // A match is a part of the name in exactly the same letters, upper and lower case
            // included.
            if (r.m_extraName.find(text) == std::string::npos)
                continue;
            if (!g_shopState.IsCashShopItem(ItemIdOf(r)))
                g_shopState.AddCashShopItem(kSearchCategory, r);
        }
    }
    const int found = g_shopState.GetCashShopTabCount(kSearchCategory);
    if (found == 0) {
        // The goods, the page and the chosen tab stay as they were when nothing is found.
        NoticeMsg(1069);
        return;
    }
    m_goods.clear();
    for (int i = 0; i < found; ++i) {
        CItemRecord r;
        g_shopState.GetCashShopItemAt(r, kSearchCategory, i);
        m_goods.push_back(r);
    }
    m_category = kSearchCategory;
    m_page = 0;
    m_pageCount = static_cast<int>((m_goods.size() + 8) / 9);
    // No tab stands for the results, so none stays marked. A later click on a tab, even the one
    // used before, then counts as a change and fills the goods again.
    for (const auto& [key, button] : m_tabs)
        if (button)
            button->SendMsg(nullptr, kMsgCheck, 0, 0, 0, 0);
    RefreshPage();
}

void UICashShopWnd::Purchase() {
    if (!m_cart || m_cart->m_records.empty())
        return;
    // The points come from a text field: a negative amount or one past the 32-bit range spends
    // nothing the server could agree to, so it is refused like an amount above the total.
    const char* text = m_pointsEdit ? m_pointsEdit->GetText() : "0";
    // strtoll sets errno on overflow but does not clear it on success, so an old value would make
    // a good amount look wrong.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    const bool valid = errno == 0 && end != text && parsed >= 0 && parsed <= INT32_MAX;
    const int64_t spend = valid ? parsed : 0;
    const int64_t total = m_cartTotal;
    if (!valid || total < spend) {
        NoticeMsg(1860);
        return;
    }
    // With a total of 500 and 120 points to spend, the question names 380 and 120. Without points
    // it uses the message that names only the total.
    const std::string question = spend > 0 ? FormatMsgText(GetMsgString(1312), {total - spend, spend})
                                           : FormatMsgText(GetMsgString(1253), {total});
    // The points entered lower what the cash has to cover: for a total of 500 with 120 points, a
    // balance of 380 is enough and 379 is refused before the question appears.
    if (m_cash + spend < total) {
        NoticeMsg(1254);
        return;
    }
    if (g_windowMgr.ShowMessageBox(question.substr(0, 2047).c_str(), 2, 1, 0, 0, Title().c_str(), 280, 120, 0) !=
        MB_RESULT_YES)
        return;
    const size_t n = m_cart->m_records.size();
    // The header takes as much room as one row, so three rows need 40 bytes.
    const size_t length = 10 * (n + 1);
    if (length > kMaxPurchaseLength)
        return;
    std::vector<uint8_t> packet(length, 0);
    // Writes the low byte first, so 0x0848 goes out as 48 08. The bytes are placed one by one,
    // which keeps the layout free of struct padding.
    const auto put16 = [&](size_t at, uint32_t v) {
        packet[at] = static_cast<uint8_t>(v);
        packet[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    const auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    // The header holds the packet id, the total length, the number of rows and the points to
    // spend. The rows start at byte 10, each with a 4-byte item number, a 4-byte count and a
    // 2-byte tab.
    put16(0, 0x0848);
    put16(2, static_cast<uint32_t>(length));
    put16(4, static_cast<uint32_t>(n));
    put32(6, static_cast<uint32_t>(spend));
    for (size_t i = 0; i < n; ++i) {
        const CItemRecord& r = m_cart->m_records[i];
        const size_t at = 10 + 10 * i;
        put32(at, static_cast<uint32_t>(ItemIdOf(r)));
        put32(at + 4, static_cast<uint32_t>(r.m_count));
        put16(at + 8, static_cast<uint16_t>(CashTab(r)));
    }
    // The cart is not emptied here; that happens when kMsgOpen or kMsgBalance arrives with new
    // balances.
    CVelConnection::GetInstance().SendPacket(static_cast<int>(length), packet.data());
}

void UICashShopWnd::OnDrop(int x, int y, const CDragInfo* info) {
    // Only cart rows are taken here: dropping one outside the cart means taking it out.
    CGameMode* mode = AcceptDrop(*this, x, y, info, kDragCartRow);
    if (!mode)
        return;
    const CDragInfo& drag = mode->m_dragInfo;
    // With several pieces the user is asked how many to take out, and the drag stays alive for
    // FinishDrop. A single piece needs no question and is finished at once.
    if (drag.m_amount > 1) {
        g_windowMgr.ShowWindow(kCountWindow, true);
        if (UIWindow* count = g_windowMgr.GetWindow(kCountWindow))
            count->SendMsg(this, kMsgCountMode, kCountModeCartRow, drag.m_amount, 0, 0);
        return;
    }
    SendMsg(this, kMsgFinishDrop, 0, 0, 0, 0);
}

void UICashShopWnd::FinishDrop() {
    CGameMode* mode = Game();
    if (!mode || !m_cart)
        return;
    // A reference, because the limited sale branch below may lower the amount before it is used.
    CDragInfo& drag = mode->m_dragInfo;
    const int itemId = std::atoi(drag.m_name.c_str());
    if (drag.m_kind == kDragCartRow) {
        if (const CItemRecord* row = m_cart->FindRecord(itemId)) {
            const CItemRecord copy = *row;
            // Taking 2 from a row of 5 sends a change of -2 and leaves 3. Taking all 5 has to go
            // through kMsgRemove, since kMsgAdd would leave one piece.
            if (copy.m_count > drag.m_amount)
                m_cart->SendMsg(this, kMsgAdd, reinterpret_cast<intptr_t>(&copy), -drag.m_amount, 0, 0);
            else
                m_cart->SendMsg(this, kMsgRemove, itemId, 0, 0, 0);
        }
    } else if (drag.m_kind == kDragGoods) {
        // Looked up in the goods shown now, so nothing is added if the list has changed since the
        // drag began and no longer has the item.
        const auto goods = std::find_if(m_goods.begin(), m_goods.end(),
                                        [&](const CItemRecord& r) { return ItemIdOf(r) == itemId; });
        bool ok = true;
        if (m_category == kLimitedCategory && goods != m_goods.end()) {
            const int remaining = goods->m_count;
            const CItemRecord* inCart = m_cart->FindRecord(itemId);
            if (remaining <= 0) {
                NoticeMsg(2523);
                ok = false;
            } else if (inCart && remaining < drag.m_amount + inCart->m_count) {
                Notice(FormatMsgText(GetMsgString(2524), {int64_t{remaining}}));
                // What the cart already holds counts against the stock: with 10 remaining, 7 in
                // the cart and 5 dragged, the notice appears and 3 are added.
                drag.m_amount = remaining - inCart->m_count;
            }
        }
        if (ok && goods != m_goods.end())
            m_cart->SendMsg(this, kMsgAdd, reinterpret_cast<intptr_t>(&*goods), drag.m_amount, 0, 0);
    }
    // Reached from both kinds of drop, refused ones included, so the drag does not stay on the
    // cursor.
    mode->SendMsg(kMsgEndDrag, 0, 0, 0);
}

void UICashShopWnd::OnProcess() {
    if (m_searchEdit) {
        const std::string text = m_searchEdit->GetText();
        // The hint comes back only after the field has lost the focus; otherwise it would appear
        // while the user is clearing the text to type again.
        if (text.empty() && !m_searchEdit->HasInputFocus()) {
            m_searchEdit->SetText(GetMsgString(3302));
            m_searchEdit->SetTextColor(177, 177, 177, static_cast<uint32_t>(-1));
        } else if (text != GetMsgString(3302)) {
            m_searchEdit->SetTextColor(0, 0, 0, static_cast<uint32_t>(-1));
        }
    }
    if (m_pointsEdit && m_pointsEdit->GetTextLength() == 0 && !m_pointsEdit->HasInputFocus())
        m_pointsEdit->SetText("0");
    if (m_banner)
        m_banner->OnProcess();
    // The visible cells are repainted all the time so that the time left of a limited sale counts
    // down; the other categories show nothing that moves by itself.
    if (m_category == kLimitedCategory)
        for (UICashShopWnd_Item* cell : m_cells)
            if (cell->m_show)
                cell->Invalidate();
}

void UICashShopWnd::OnDraw() {
    DrawBitmap(0, 0, CashBitmap("img_shop_bg.bmp"), false);
    DrawTitleBar(1, GetMsgString(3288), m_w);
    // Pages are counted from 0 inside and from 1 on the screen.
    const std::string indicator =
        m_pageCount > 0 ? FormatMsgText("^b%d^/b / %d", {int64_t{m_page + 1}, int64_t{m_pageCount}}) : "0 / 0";
    TextOutMarkup(247, 494, indicator.c_str(), 43, 6, 0, 12, 0x6B2921, 0);
    const char* cartTitle = GetMsgString(3289);
    // Drawn twice, black first and white one pixel up and to the left, which gives the title a
    // shadow.
    TextOutCentered(538, 27, cartTitle, 185, 0, 14, 0x000000, 1);
    TextOutCentered(537, 26, cartTitle, 185, 0, 14, 0xFFFFFF, 1);
    TextOutRight(627, 51, std::to_string(m_cash).c_str(), 0, 0, 12, 0xFFFFFF, 1);
    TextOut(550, 434, GetMsgString(3303), 0, 0, 12, 0, 0);
    TextOut(550, 450, GetMsgString(3304), 0, 0, 12, 0, 0);
    TextOut(550, 466, GetMsgString(3305), 0, 0, 12, 0, 0);
    const char* spend = m_pointsEdit ? m_pointsEdit->GetText() : "0";
    TextOutRight(708, 434, (std::to_string(m_points) + " C").c_str(), 0, 0, 12, 0, 0);
    TextOutRight(708, 450, (std::string(spend) + " C").c_str(), 0, 0, 12, 0, 0);
    TextOutRight(708, 466, (std::to_string(m_cash) + " C").c_str(), 0, 0, 12, 0, 0);
    TextOutCentered(552, 492, (std::to_string(m_cartTotal) + " C").c_str(), 154, 0, 14, 0xFFFFFF, 1);
}

intptr_t UICashShopWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgEnter:
        // Enter counts as a search only when it comes from the search field; from elsewhere it
        // goes on to the base class.
        if (sender && sender == m_searchEdit) {
            Search();
            return 0;
        }
        break;
    case kMsgControl:
        switch (a) {
        case kIdClose:
            g_windowMgr.DeleteWindow(kWindowId);
            return 0;
        case kIdTab:
            SelectCategory(sender, true);
            return 0;
        case kIdBuy:
            Purchase();
            return 0;
        case kIdTopUp:
            OpenLink(GetMsgString(3301));
            return 0;
        case kIdPrev:
            SetPage(m_page - 1);
            return 0;
        case kIdNext:
            SetPage(m_page + 1);
            return 0;
        case kIdFirst:
            SetPage(0);
            return 0;
        case kIdLast:
            SetPage(m_pageCount - 1);
            return 0;
        case kIdSearch:
            Search();
            return 0;
        case kIdClearCart:
            // Set here because the cart's Clear does not report a total. Purchase and OnDraw would
            // otherwise go on with the old sum.
            m_cartTotal = 0;
            if (m_cart)
                m_cart->Clear();
            Invalidate();
            return 0;
        case kIdRefresh: {
            // Sends one request for each entry of the limited category: the packet id, the account
            // number in four bytes and the low 16 bits of the item number, low byte first. Item
            // 501 ends the packet with F5 01. The size registered for 0x09C3 has to match these 8
            // bytes.
            const int n = g_shopState.GetCashShopTabCount(kLimitedCategory);
            for (int i = 0; i < n; ++i) {
                CItemRecord r;
                g_shopState.GetCashShopItemAt(r, kLimitedCategory, i);
                uint8_t ask[8] = {0xC3, 0x09};
                const uint32_t account = g_identityState.GetAccountId();
                for (int k = 0; k < 4; ++k)
                    ask[2 + k] = static_cast<uint8_t>(account >> (8 * k));
                const uint32_t id = static_cast<uint32_t>(ItemIdOf(r));
                ask[6] = static_cast<uint8_t>(id);
                ask[7] = static_cast<uint8_t>(id >> 8);
                CVelConnection::GetInstance().SendPacket(CConnection::GetPacketSize(0x09C3), ask);
            }
            return 0;
        }
        default:
            break;
        }
        break;
    case kMsgCashShopShow:
        Refill();
        return 0;
    case kMsgAdd:
        // The change is fixed at one piece, so a click on a cell's add button adds one whatever
        // count the cell's record holds, which for a limited sale is the stock.
        if (m_cart)
            m_cart->SendMsg(this, kMsgAdd, a, 1, 0, 0);
        return 0;
    case kMsgBanner: {
        CLuaScript* lua = DataMainScript();
        if (lua && lua->IsFunction("set_cashshop_banner") && LuaCallFunctionArgs(lua, "set_cashshop_banner", "", {}) &&
            m_banner) {
            // The dots come after the script call, because BuildDots counts the entries only once.
            m_banner->BuildDots();
            Invalidate();
        }
        return 0;
    }
    case kMsgFinishDrop:
        FinishDrop();
        return 0;
    case kMsgOpen:
    case kMsgBalance: {
        // Both messages carry the cash in `a` and the points in `b`, and both go back to the
        // remembered tab and empty the cart.
        const int category = shop::ReadCashCategory(kSearchCategory);
        // Selecting as a tab click would: the search results have no tab, so they are shown as such.
        if (category == kSearchCategory) {
            for (const auto& [k, button] : m_tabs)
                if (button)
                    button->SendMsg(nullptr, kMsgCheck, 0, 0, 0, 0);
            m_category = category;
            // SelectCategory can't be used without a tab button, so this branch does its steps by
            // hand: it clears the checks, fills the goods, turns the refresh button off and stores
            // the choice.
            Refill();
            if (m_refreshButton)
                m_refreshButton->Activate(false);
            shop::WriteCashCategory(category);
        } else {
            const int before = m_category;
            // No tab has the key -1, so SelectCategory sees a change and fills the goods even when
            // the remembered tab is the current one. If no tab matches, the old category is put
            // back afterwards.
            m_category = -1;
            SelectCategory(m_tabs[category], true);
            if (m_category == -1)
                m_category = before;
        }
        m_cash = static_cast<uint32_t>(a);
        m_points = static_cast<uint32_t>(b);
        if (m_pointsEdit)
            m_pointsEdit->SetText("0");
        // Goes through the same branch as the clear button, so the cart and its total are reset
        // together once the new balances are in.
        SendMsg(this, kMsgControl, kIdClearCart, 0, 0, 0);
        return 0;
    }
    case kMsgTotal:
        m_cartTotal = static_cast<int64_t>(a);
        Invalidate();
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
