/*
 * Runs the cash shop window: a paged two-column grid of goods on the left, a cart on the right,
 * and the purchase request. Goods come from g_shopState, and RebuildShown filters the current tab
 * into m_itemList. The cart itself is the purchase list in g_itemState; m_cart is a copy for
 * drawing and hit tests, and m_total is a running sum kept beside it, so every change of the cart
 * must update all three. Goods enter the cart by drag and drop through OnDrop and EndDrag, and Buy
 * sends the list after checking the balances. kMsgOpen must arrive after OnCreate to set the tab
 * and balances.
 */
#include "ui/windows/item/UInCashWnd.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/shop/ShopCommon.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {
// These must match the id column of kButtons. Tab buttons have consecutive ids, so id -
// kCtlFirstTab is the tab index.
enum {
    kCtlBuy = 201,
    kCtlPrev = 293,
    kCtlNext = 294,
    kCtlSearch = 342,
    kCtlClear = 363,
    kCtlFirst = 364,
    kCtlLast = 365,
    kCtlFirstTab = 366,
    kCtlRefresh = 392,
};
enum { kModeDrop = 18 };
// The first two are drag kinds that tell whether an item left the cart or the grid; the last two
// tell the count window which way the pieces go.
enum { kCashDragCart = 4, kDragGrid = 6, kCountFromCart = 20, kCountToCart = 19 };
constexpr uint16_t kPacketClose = 0x084A, kPacketBuy = 0x0848, kPacketStock = 0x09C3;
// Limits the cart to 203 entries: 10 + 10 * 203 = 2040 bytes fit, while 204 entries would need
// 2050.
constexpr size_t kBuyMax = 2048;

struct ButtonRow {
    // Images for button states 0, 1 and 2; state 3 uses the second one again.
    const char* names[3];
    int x, y; // y < 0: from the bottom edge by -y; x < 0: from the right edge by -x
    int id;
    int tip; // message id; 0 with a literal tip
    const char* literalTip;
    bool inBasic;
};
// Tab buttons stand at the top offset + 42 + 45 i (the tenth at + 447).
const ButtonRow kButtons[19] = {
    {{"신규b", "신규a", "신규a"}, 4, 74, 366, 1846, nullptr, true},
    {{"인기b", "인기a", "인기a"}, 4, 119, 367, 1847, nullptr, true},
    {{"한정b", "한정a", "한정a"}, 4, 164, 368, 1848, nullptr, true},
    {{"임대장비b", "임대장비a", "임대장비a"}, 4, 209, 369, 1849, nullptr, true},
    {{"영구장비b", "영구장비a", "영구장비a"}, 4, 254, 370, 1850, nullptr, true},
    {{"버프b", "버프a", "버프a"}, 4, 299, 371, 1851, nullptr, true},
    {{"회복b", "회복a", "회복a"}, 4, 344, 372, 1852, nullptr, true},
    {{"기타b", "기타a", "기타a"}, 4, 389, 373, 1853, nullptr, true},
    {{"특가b", "특가a", "특가a"}, 4, 434, 374, 2520, nullptr, true},
    {{"검색b", "검색a", "검색a"}, 4, 479, 375, 1095, nullptr, true},
    {{"OC_FirstPage", "OC_FirstPage", "OC_FirstPage"}, 203, -55, 364, 1844, nullptr, true},
    {{"OC_PrevPage", "OC_PrevPage", "OC_PrevPage"}, 216, -55, 293, 0, "<=", true},
    {{"OC_NextPage", "OC_NextPage", "OC_NextPage"}, 276, -55, 294, 0, "=>", true},
    {{"OC_LastPage", "OC_LastPage", "OC_LastPage"}, 290, -55, 365, 1845, nullptr, true},
    {{"btn_buy", "btn_buy_a", "btn_buy_b"}, -150, -40, 201, 1842, nullptr, false},
    {{"btn_cancel", "btn_cancel_a", "btn_cancel_b"}, -100, -40, 363, 1843, nullptr, false},
    {{"btn_close", "btn_close_a", "btn_close_b"}, -50, -40, 178, 1299, nullptr, false},
    {{"btn_find", "btn_find_a", "btn_find_b"}, 0, 22, 342, 1095, nullptr, false},
    {{"btn_refresh", "btn_refresh_a", "btn_refresh_b"}, -100, -100, 392, 2521, nullptr, false},
};
// Positions in kButtons; they have to follow when rows are added or moved there.
constexpr int kFindButton = 17, kRefreshButton = 18;

// The formatter is given 32 bits, so larger amounts are cut to the limit instead of wrapping:
// 3000000000 shows as 2,147,483,647.
std::string Commas(int64_t v) {
    char digits[32];
    const int32_t clamped = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    return FormatIntWithCommas(clamped, digits);
}

// Low byte first, whatever the machine's own order: 0x0848 becomes 48 08.
void CashPut16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
// The low half goes first, so 0x00012345 becomes 45 23 01 00.
void CashPut32(std::vector<uint8_t>& v, uint32_t x) {
    CashPut16(v, x & 0xFFFF);
    CashPut16(v, x >> 16);
}
void CashSendBytes(std::vector<uint8_t> bytes) {
    CVelConnection::GetInstance().SendPacket(static_cast<int>(bytes.size()), bytes.data());
}

void ChatRed(int msgId) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(msgId)), kRed, 0, 0);
}
void OkBox(const std::string& text) {
    g_windowMgr.ShowMessageBox(text.c_str(), 0, 1, 0, 0, nullptr, 280, 120, 0);
}
} // namespace

UInCashWnd::~UInCashWnd() { m_cart.clear(); }

// Counts what RebuildShown kept, which can be fewer than the shop's own count for the tab.
int UInCashWnd::TabCount() const { return static_cast<int>(m_itemCount); }
// Asks the purchase list and not m_cart, so between a change and the next RebuildCart the two may
// differ.
int UInCashWnd::CartCount() const { return g_itemState.GetPurchaseCount(); }

void UInCashWnd::ToMode(int msg, intptr_t a) {
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SendMsg(msg, a, 0, 0, 0);
}

void UInCashWnd::OnCreate(int cx, int cy) {
    // Each new window starts with an empty cart and no old search results.
    g_itemState.ClearShopLists();
    m_cart.clear();
    m_pageCount = 1;
    m_page = 1;
    g_shopState.ClearCashShopTab(kSearchTab);
    // This runs before any control exists, which works because RebuildShown touches only the
    // lists.
    SendMsg(this, kMsgRefresh, 0, 0, 0, 0);
    AddCloseButton("Alt+X", 0);

    const char* label = GetMsgString(2071);
    m_searchLabel = new UIStaticText();
    m_searchLabel->Create(std::max(GetTextWidth(label, 0, 0, 12, 1), 1), 12);
    m_searchLabel->SetText(label, 1);
    m_searchLabel->Move(20, 26);
    AddChild(m_searchLabel);
    m_searchEdit = new UIEditCtrl2();
    m_searchEdit->Create(64, 18);
    // The label's width depends on its message text, so the field is placed behind it, and the
    // find button behind the field in the loop below. This order of creation is needed.
    m_searchEdit->Move(m_searchLabel->m_x + m_searchLabel->m_w, 22);
    m_searchEdit->SetMaxLength(20);
    m_searchEdit->SetBackColor(215, 215, 215);
    AddChild(m_searchEdit);

    for (int i = 0; i < 19; ++i) {
        const ButtonRow& row = kButtons[i];
        auto* b = new UIBitmapButton();
        const std::string folder = UiFolderPrefix() + (row.inBasic ? "basic_interface\\" : "");
        for (int s = 0; s < 4; ++s)
            // The folder is in the code page already; only the names are written here in UTF-8.
            b->SetBitmapName((folder + plat::codepage::K(row.names[s == 3 ? 1 : s]) + ".bmp").c_str(), s);
        // The size comes from the loaded bitmaps, so the names must be set first; a missing bitmap
        // still gives a 1 x 1 button.
        b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
        // A negative offset counts from the far edge: the buy button stands at cx - 150. The
        // refresh button is the exception, as its -100 is a real position outside the window until
        // PlaceRefreshButton brings it in.
        int x = row.x < 0 && i != kRefreshButton ? cx + row.x : row.x;
        int y = row.y < 0 && i != kRefreshButton ? cy + row.y : row.y;
        if (i < kTabs)
            y = m_topOffset + (i < 9 ? 42 + 45 * i : 447);
        if (i == kFindButton)
            x = m_searchEdit->m_x + m_searchEdit->m_w + 10;
        b->Move(x, y);
        b->m_id = row.id;
        b->SetToolTip(row.tip ? GetMsgString(row.tip) : row.literalTip);
        AddChild(b);
        m_buttons[i] = b;
    }

    m_freeCashEdit = new UIEditCtrl2();
    m_freeCashEdit->Create(64, 14);
    m_freeCashEdit->Move(358, cy - 38);
    m_freeCashEdit->SetMaxLength(64);
    m_freeCashEdit->SetBackColor(215, 215, 215);
    AddChild(m_freeCashEdit);

    m_cartScroll = new UIScrollBar();
    m_cartScroll->Create(cx - 15, 17, 1, m_topOffset + 431);
    // The bar stays hidden while the cart has fewer than four entries; EndDrag sets the real range
    // when the fourth comes in.
    m_cartScroll->SetRange(4, 4, 8);
    m_cartScroll->SetPos(0);
    m_cartFirstRow = 0;
    AddChild(m_cartScroll);
    m_cartScroll->SetShow(0);
}

// ---- drawing ------------------------------------------------------------------------------------

std::string UInCashWnd::TimeLeft(int32_t end, uint32_t now) {
    // An ended sale shows zero, not the wrapped-around difference.
    const int64_t left = std::max<int64_t>(static_cast<int64_t>(end) - static_cast<int64_t>(now), 0) / 1000;
    // Hours are not wrapped into days. 3725000 ms left are 3725 seconds and give 1:02:05.
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(left / 3600),
                  static_cast<int>(left / 60 % 60), static_cast<int>(left % 60));
    return text;
}

void UInCashWnd::OnDraw() {
    if (CBitmapRes* bg = GetUiBitmap(UiFolderPrefix() + "basic_interface\\OC_BackGround3.bmp"))
        DrawBitmap(0, 0, bg, false);
    const std::string pages = std::to_string(m_page) + " / " + std::to_string(m_pageCount);
    TextOutRight(270, m_h - 55, pages.c_str(), 0, 0, 12, 0, 0);
    const std::string free = FormatMsgText(GetMsgString(1857), {Commas(m_freeCash)});
    const std::string cash = FormatMsgText(GetMsgString(1858), {Commas(m_cash)});
    TextOutShadow(74, m_h - 36, free.c_str(), 0, 0, 0xFFFFFF, 0, 12, 0);
    TextOutShadow(74, m_h - 17, cash.c_str(), 0, 0, 0xFFFFFF, 0, 12, 0);
    TextOut(260, m_h - 36, GetMsgString(1306), 0, 0, 12, 0, 0);
    TextOut(427, m_h - 36, "C", 0, 0, 12, 0, 0);
    // m_total is not summed up here; it is whatever EndDrag, OnLBtnDblClk and ClearCart have left
    // in it.
    const std::string total = "Total              :      " + Commas(m_total);
    TextOutShadow(260, m_h - 17, total.c_str(), 0, 0, 0xFFFFFF, 0, 12, 0);
    TextOut(427, m_h - 17, "C", 0, 0, 12, 0, 0);
    DrawItemLists();
}

void UInCashWnd::DrawItemLists() {
    const auto rowY = [this](int k) { return m_gridTop + k * m_rowHeight; };
    const auto picture = [](const CItemRecord& r) {
        const char* res = r.GetResName();
        return GetUiBitmap(UiFolderPrefix() + "collection\\" + (res ? res : "") + ".bmp");
    };
    const auto centredName = [this](const CItemRecord& r, int centre, int y) {
        // The first call draws at y = -30, above the window, just to learn the width; the second
        // draws the name centred.
        const int w = DrawItemName(centre, -30, r, 0, 0, 12, 0);
        DrawItemNameFitted(centre - w / 2, y, w, r, 0, 12, 12);
    };
    int c = 0;
    int index = 0;
    const int first = (m_page - 1) * kPerPage;
    // Skips the earlier pages, then fills the cells column by column: cells 0 to 3 go down the
    // left column, 4 to 7 down the right. Cell 5 is therefore at x 257 in the second row.
    // GetItemAt must use the same numbering.
    for (const CItemRecord& r : m_itemList) {
        if (index++ < first)
            continue;
        if (c >= kPerPage)
            break;
        const int x0 = c <= 3 ? 71 : 257, y = rowY(c % 4);
        DrawBitmap(x0, y, picture(r), true);
        centredName(r, x0 + 90, y + 4);
        TextOut(x0 + 112, y + 64, GetMsgString(1854), 0, 0, 12, 0, 0);
        const std::string price = " " + Commas(r.m_price) + " C";
        TextOutRight(x0 + 152, y + 84, price.c_str(), 0, 0, 12, 0, 0);
        if (m_tab == kLimitedTab) {
            const std::string stock = r.m_count < 0
                                          ? std::string(GetMsgString(1855)) + " : ??"
                                          : FormatMsgText("%s : %d", {GetMsgString(1855), r.m_count});
            TextOutOpaque(x0 + 10, y + 85, stock.c_str(), 0, 0, 12, 0x0096FF, 0xA0A0A0);
            TextOut(x0 + 110, y + 20, GetMsgString(2522), 0, 0, 12, 0, 0);
            const std::string left = TimeLeft(itemfield::ExpireTime(r), plat::TimeMs());
            TextOutRight(x0 + 160, y + 40, left.c_str(), 0, 0, 12, 0, 0);
        }
        ++c;
    }
    int d = 0;
    index = 0;
    // Draws at most four entries, starting at the scroll position.
    for (const CItemRecord& r : m_cart) {
        if (index++ < m_cartFirstRow)
            continue;
        if (d >= 4)
            break;
        const int y = rowY(d);
        DrawBitmap(453, y, picture(r), true);
        centredName(r, 535, y + 4);
        TextOut(565, y + 24, GetMsgString(1854), 0, 0, 12, 0, 0);
        const std::string price = " " + Commas(r.m_price) + " C";
        TextOut(550, y + 42, price.c_str(), 0, 0, 12, 0, 0);
        TextOut(565, y + 66, GetMsgString(1855), 0, 0, 12, 0, 0);
        const std::string count = " " + std::to_string(r.m_count) + " " + GetMsgString(1856);
        TextOutRight(590, y + 84, count.c_str(), 0, 0, 12, 0, 0);
        ++d;
    }
}

// ---- mouse --------------------------------------------------------------------------------------

void UInCashWnd::GetItemAt(CItemRecord& out, int x, int y) {
    // Finds the item under a point and leaves its place in m_selection. A grid item sets its cell
    // number on the page; a cart entry sets -1 - index, so that even entry 0 is negative (-1) and
    // entry 2 becomes -3. The sign is how the mouse handlers tell the two sides apart. When
    // nothing is hit, out stays cleared and m_selection may be old or point at an empty row, so
    // callers must test the item id first.
    out.Clear();
    if (x < 64 || x > 620 || y < 50 || y > m_topOffset + 440)
        return;
    int k = -1;
    for (int row = 0; row < 4; ++row)
        if (y >= m_gridTop + row * m_rowHeight && y <= m_gridTop + (row + 1) * m_rowHeight) {
            k = row; // a boundary belongs to the upper row
            break;
        }
    if (k < 0)
        return;
    const auto gridItem = [&](int cell) {
        const int index = cell + kPerPage * (m_page - 1);
        if (index >= TabCount())
            return;
        m_selection = cell;
        out = *std::next(m_itemList.begin(), index);
    };
    if (x <= 251) {
        gridItem(k);
    } else if (x <= 443) {
        gridItem(k + 4);
    } else {
        const int index = m_cartFirstRow + k;
        m_selection = index;
        // Both counts are checked because the copy may lag behind the purchase list.
        if (index < CartCount() && index < static_cast<int>(m_cart.size())) {
            out = *std::next(m_cart.begin(), index);
            m_selection = -1 - index;
        }
    }
}

void UInCashWnd::OnLBtnDown(int x, int y) {
    if (y <= 16)
        UIFrameWnd::OnLBtnDown(x, y);
    CItemRecord r;
    GetItemAt(r, x, y);
    // A press in the title strip also gets here, but GetItemAt finds nothing above y = 50.
    if (r.GetItemId() == 0)
        return;
    auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.m_mode);
    if (m_selection < 0) {
        // Undoes the cart encoding: -3 becomes index 2 again. From here on m_selection no longer
        // says which side was hit.
        m_selection = -1 - m_selection;
        if (mode)
            mode->BeginDragItem(kCashDragCart, r, 1, -1);
    } else {
        if (mode)
            mode->BeginDragItem(kDragGrid, r, 1, -1);
    }
}

// Dropping a cart entry on the grid side takes pieces out, and dropping a grid item on the cart
// side puts pieces in. While the exchange window is open the base class handles the drop instead.
// Every other drop just ends the drag.
void UInCashWnd::OnDrop(int x, int y, const CDragInfo* info) {
    if (g_windowMgr.GetWindow(kWndExchange)) {
        UIWindow::OnDrop(x, y, info);
        return;
    }
    const int kind = info ? info->m_kind : 0;
    if (kind == kCashDragCart && x <= 444) {
        const int held = g_itemState.GetPurchaseItemCount(info->m_name);
        // With a single piece there is nothing to ask, so the removal runs at once; with more, the
        // count window opens and is told how many are held.
        if (held <= 1) {
            SendMsg(this, kMsgDragEnd, 0, 0, 0, 0);
        } else {
            g_windowMgr.ShowWindow(kWndItemDropCnt, true);
            if (UIWindow* count = g_windowMgr.GetWindow(kWndItemDropCnt))
                count->SendMsg(this, kMsgCount, kCountFromCart, held, 0, 0);
        }
        return;
    }
    if (kind == kDragGrid && x > 444) {
        g_windowMgr.ShowWindow(kWndItemDropCnt, true);
        if (UIWindow* count = g_windowMgr.GetWindow(kWndItemDropCnt))
            count->SendMsg(this, kMsgCount, kCountToCart, 0, 0, 0);
        return;
    }
    ToMode(kModeDrop);
}

// A double click takes a whole cart entry out, with all its pieces; grid items do not react.
void UInCashWnd::OnLBtnDblClk(int x, int y) {
    CItemRecord r;
    GetItemAt(r, x, y);
    if (r.GetItemId() == 0 || m_selection >= 0)
        return;
    m_selection = -1 - m_selection;
    g_itemState.RemovePurchaseItem(r);
    // r is a copy made before the removal, so its count and price are still right: 3 pieces at 500
    // lower the total by 1500.
    m_total -= static_cast<int64_t>(r.m_count) * r.m_price;
    RebuildCart();
    CartScrollAfterRemove();
    Invalidate();
}

void UInCashWnd::OnRBtnDown(int x, int y) {
    CItemRecord r;
    GetItemAt(r, x, y);
    // Only grid items open the description; a negative m_selection is a cart entry.
    if (r.GetItemId() == 0 || m_selection < 0)
        return;
    if (UIWindow* description = g_windowMgr.MakeWindow(kWndItemCollection))
        description->SendMsg(this, kMsgShowItem, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
}

void UInCashWnd::OnWheel(int delta) {
    // Three entries or fewer always fit, so the wheel does nothing for them.
    if (CartCount() > 3)
        SendMsg(this, delta < 0 ? kMsgPageDown : kMsgPageUp, 0, 0, 0, 0);
}

void UInCashWnd::StoreInfo() { WriteLayout(m_layout, *this); }

// ---- lists --------------------------------------------------------------------------------------

void UInCashWnd::RebuildShown() {
    m_itemList.clear();
    const int n = g_shopState.GetCashShopTabCount(m_tab);
    for (int i = 0; i < n; ++i) {
        CItemRecord r;
        g_shopState.GetCashShopItemAt(r, m_tab, i);
        if (r.GetItemId() == 0)
            continue;
        // In the limited tab, entries whose bind type reads 0xFFFF are not listed.
        if (m_tab == kLimitedTab && static_cast<uint16_t>(itemfield::BindType(r)) == 0xFFFF)
            continue;
        m_itemList.push_back(r);
    }
    // TabCount reads this number, and GetItemAt trusts it as the bound for m_itemList, so it is
    // set right after the list.
    m_itemCount = static_cast<uint32_t>(m_itemList.size());
    Invalidate();
}

// Has to run after every change of the purchase list, or drawing and hit tests show the old cart.
void UInCashWnd::RebuildCart() {
    m_cart.clear();
    const int n = CartCount();
    for (int i = 0; i < n; ++i) {
        CItemRecord r;
        g_itemState.GetPurchaseItemAt(r, i);
        if (r.GetItemId() != 0)
            m_cart.push_back(r);
    }
}

void UInCashWnd::CartScrollAfterRemove() {
    // Call this after the removal, since it works from the new count. At three entries the bar is
    // hidden; below that it already is.
    const int entries = CartCount();
    if (entries == 3) {
        m_cartFirstRow = 0;
        m_cartScroll->SetPos(0);
        m_cartScroll->SetRange(4, 4, 4);
        m_cartScroll->Invalidate();
        m_cartScroll->SetShow(0);
    } else if (entries >= 4 && entries <= 6) {
        m_cartScroll->SetRange(4, 4, entries + 1);
        // The last scroll position leaves three entries and one blank row: with 5 entries left, a
        // first row of 4 is pulled back to 2.
        m_cartFirstRow = std::min(m_cartFirstRow, entries - 3);
        m_cartScroll->SetPos(m_cartFirstRow);
        m_cartScroll->Invalidate();
    }
}

// Empties the purchase list, its copy and the total together, so no RebuildCart is needed
// afterwards.
void UInCashWnd::ClearCart() {
    m_total = 0;
    g_itemState.ClearPurchaseList();
    m_cart.clear();
    m_cartFirstRow = 0;
    m_cartScroll->SetPos(0);
    m_cartScroll->Invalidate();
    m_cartScroll->SetShow(0);
    Invalidate();
}

void UInCashWnd::PlaceRefreshButton() {
    UIBitmapButton* refresh = m_buttons[kRefreshButton];
    if (!refresh)
        return;
    // Refreshing asks for stock numbers, which only the limited tab shows.
    if (m_tab == kLimitedTab)
        refresh->Move(m_w - refresh->m_w - 10, 22);
    else
        refresh->Move(-100, -100);
}

void UInCashWnd::ChooseTab(int tab) {
    // The button of the tab being left is released while m_tab still names it. The new index is
    // not checked here; callers must pass one below kTabs.
    if (m_tab >= 0 && m_tab < kTabs && m_buttons[m_tab]) {
        m_buttons[m_tab]->m_disabled = 0;
        m_buttons[m_tab]->SetState(0);
    }
    m_tab = tab;
    if (m_buttons[m_tab])
        m_buttons[m_tab]->m_disabled = 1;
    // This and kMsgTabChosen both read m_tab, so it has to be set before them.
    PlaceRefreshButton();
    shop::WriteCashCategory(m_tab);
    SendMsg(this, kMsgTabChosen, 0, 0, 0, 0);
}

void UInCashWnd::Search() {
    const std::string text = m_searchEdit->GetText() ? m_searchEdit->GetText() : "";
    if (text.empty())
        return;
    g_shopState.ClearCashShopTab(kSearchTab);
    // Looks through tabs 0 to 7 only. The match is on part of the name and case matters: "potion"
    // does not find "Red Potion".
    for (int tab = 0; tab < 8; ++tab) {
        const int n = g_shopState.GetCashShopTabCount(tab);
        for (int i = 0; i < n; ++i) {
            CItemRecord r;
            g_shopState.GetCashShopItemAt(r, tab, i);
            if (r.GetDisplayName().find(text) != std::string::npos &&
                !g_shopState.IsCashShopItem(r.GetItemId()))
                g_shopState.AddCashShopItem(kSearchTab, r);
        }
    }
    if (g_shopState.GetCashShopTabCount(kSearchTab) == 0)
        OkBox(GetMsgString(1069));
    m_searchEdit->SetText("");
    // Switches tabs as if the search tab had been clicked, so the button, the page count and the
    // list all follow.
    SendMsg(this, kMsgControl, kCtlFirstTab + kSearchTab, 0, 0, 0);
}

bool UInCashWnd::ParseFreeCash(int64_t* out) const {
    const char* text = m_freeCashEdit ? m_freeCashEdit->GetText() : nullptr;
    const std::string s = text ? text : "";
    // An empty field means that no free cash is to be spent.
    if (s.empty()) {
        *out = 0;
        return true;
    }
    int64_t v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be a number: "12a" stops early and fails, as do "-5" and 3000000000. The
    // upper limit is needed because the packet carries 32 bits. On failure out is not written.
    if (error != std::errc() || end != s.data() + s.size() || v < 0 || v > INT32_MAX)
        return false;
    *out = v;
    return true;
}

std::vector<uint8_t> UInCashWnd::BuildBuyPacket(int32_t freeCash) const {
    const int entries = CartCount();
    // The head is 2 + 2 + 2 + 4 bytes and each entry 4 + 4 + 2, so three entries make 40 bytes. An
    // empty or oversized cart gives an empty vector, and Buy then sends nothing.
    const size_t length = 10 + 10 * static_cast<size_t>(entries);
    if (entries <= 0 || length > kBuyMax)
        return {};
    std::vector<uint8_t> p;
    CashPut16(p, kPacketBuy);
    CashPut16(p, static_cast<uint32_t>(length));
    CashPut16(p, static_cast<uint32_t>(entries));
    CashPut32(p, static_cast<uint32_t>(freeCash));
    for (int i = 0; i < entries; ++i) {
        CItemRecord r;
        g_itemState.GetPurchaseItemAt(r, i);
        CashPut32(p, static_cast<uint32_t>(r.GetItemId()));
        CashPut32(p, static_cast<uint32_t>(r.m_count));
        CashPut16(p, 0);
    }
    return p;
}

// Checks the amounts, asks the player and sends the request. With a total of 5000, 1000 free cash
// entered and 3500 cash, 4500 does not cover it and the red message appears; with 4000 cash the
// question names 4000 and 1000. The cart is not emptied here, but when kMsgBalance arrives.
void UInCashWnd::Buy() {
    if (m_total <= 0)
        return;
    int64_t f = 0;
    // A free-cash text that is no number in range cannot be covered.
    if (!ParseFreeCash(&f) || f > m_freeCash || f + m_cash < m_total) {
        ChatRed(1254);
        return;
    }
    // More free cash than the total is refused, so the cash part in the question below is never
    // negative.
    if (f > m_total) {
        ChatRed(1860);
        return;
    }
    const std::string ask = f > 0 ? FormatMsgText(GetMsgString(1312), {static_cast<long long>(m_total - f),
                                                                       static_cast<long long>(f)})
                                  : FormatMsgText(GetMsgString(1253), {static_cast<long long>(m_total)});
    if (g_windowMgr.ShowMessageBox(ask.c_str(), 2, 1, 0, 0, nullptr, 280, 120, 0) != MB_RESULT_YES)
        return;
    std::vector<uint8_t> packet = BuildBuyPacket(static_cast<int32_t>(f));
    if (!packet.empty())
        CashSendBytes(std::move(packet));
}

// Carries out a finished drag in either direction, with the kind, name and amount taken from the
// mode's drag record. Each path ends by sending kModeDrop, and only after the record has been
// read, because drag refers to the mode's own data.
void UInCashWnd::EndDrag() {
    auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.m_mode);
    if (!mode) {
        ToMode(kModeDrop);
        return;
    }
    const CDragInfo& drag = mode->m_dragInfo;
    const int entries = CartCount();
    if (drag.m_kind == kCashDragCart) {
        CItemRecord r;
        g_itemState.FindPurchaseItem(r, drag.m_name);
        // Takes out no more than the entry holds and never a negative number: an amount of 10 with
        // 3 held gives 3. The same count goes to the purchase list and the total, which keeps them
        // in step.
        const int count = std::min(std::max(drag.m_amount, 0), r.m_count);
        r.m_count = count;
        g_itemState.RemovePurchaseItem(r);
        m_total -= static_cast<int64_t>(r.m_price) * count;
        CartScrollAfterRemove();
    } else if (drag.m_kind == kDragGrid) {
        // The limit counts entries, not pieces, and is tested first, so a full cart also takes no
        // further pieces of an item it already holds.
        if (entries >= kCartMax) {
            ToMode(kModeDrop);
            return;
        }
        const CItemRecord* listed = nullptr;
        for (const CItemRecord& r : m_itemList)
            if (r.m_itemName == drag.m_name)
                listed = &r;
        if (!listed) {
            ToMode(kModeDrop);
            return;
        }
        CItemRecord entry = *listed;
        int count = std::max(drag.m_amount, 1);
        if (m_tab == kLimitedTab) {
            // This also refuses items with an unknown, negative stock.
            if (listed->m_count < 1) {
                OkBox(GetMsgString(2523));
                ToMode(kModeDrop);
                return;
            }
            const int already = g_itemState.GetPurchaseItemCount(listed->m_itemName);
            // Pieces already in the cart count against the stock. With 5 in stock, 3 in the cart
            // and 4 asked for, the message appears and 2 are added. The sum is made in 64 bits so
            // that a huge amount cannot overflow.
            if (static_cast<int64_t>(already) + count > listed->m_count) {
                OkBox(FormatMsgText(GetMsgString(2524), {listed->m_count}));
                count = listed->m_count - already;
            }
            // Everything in stock is in the cart already: nothing more is added.
            if (count <= 0) {
                RebuildCart();
                ToMode(kModeDrop);
                Invalidate();
                return;
            }
        }
        entry.m_count = count;
        itemfield::BindType(entry) = 0;
        g_itemState.AddPurchaseItem(entry);
        m_total += static_cast<int64_t>(entry.m_price) * count;
        // Scrolls to the end so that the new entry is visible: with 6 entries the first row
        // becomes 3, showing entries 3, 4 and 5 above a blank row.
        const int now = CartCount();
        if (now == 4) {
            m_cartFirstRow = 1;
            m_cartScroll->SetPos(1);
            m_cartScroll->SetRange(4, 4, 5);
            m_cartScroll->SetShow(1);
        } else if (now >= 5 && now <= 7) {
            m_cartFirstRow = now - 3;
            m_cartScroll->SetPos(now - 3);
            m_cartScroll->SetRange(4, 4, now + 1);
        }
    }
    RebuildCart();
    ToMode(kModeDrop);
    Invalidate();
}

intptr_t UInCashWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        // The tab ids form a range and are handled before the switch, which deals with the single
        // buttons.
        if (a >= kCtlFirstTab && a < kCtlFirstTab + kTabs) {
            ChooseTab(static_cast<int>(a - kCtlFirstTab));
            return 0;
        }
        switch (a) {
        // The server is told before the window goes, and nothing of this object is used after
        // DeleteWindow.
        case kCtlClose: {
            std::vector<uint8_t> p;
            CashPut16(p, kPacketClose);
            CashSendBytes(std::move(p));
            g_windowMgr.DeleteWindow(kWndnCash);
            return 0;
        }
        case kCtlBuy:
            Buy();
            return 0;
        case kCtlPrev:
        case kCtlNext:
        case kCtlFirst:
        case kCtlLast:
            // Previous and next stop at the first and last page. Turning a page only needs a
            // redraw, as m_itemList holds the whole tab.
            if (a == kCtlPrev && m_page > 1)
                --m_page;
            else if (a == kCtlNext && m_page < m_pageCount)
                ++m_page;
            else if (a == kCtlFirst)
                m_page = 1;
            else if (a == kCtlLast)
                m_page = m_pageCount;
            Invalidate();
            return 0;
        case kCtlSearch:
            Search();
            return 0;
        case kCtlClear:
            ClearCart();
            return 0;
        case kCtlRefresh:
            // Sends one request for each item listed in the tab, not just for those on the page.
            for (const CItemRecord& r : m_itemList) {
                std::vector<uint8_t> p;
                CashPut16(p, kPacketStock);
                CashPut32(p, g_identityState.GetAccountId());
                CashPut16(p, static_cast<uint32_t>(r.GetItemId()));
                CashSendBytes(std::move(p));
            }
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        }
    case kMsgScroll:
    case kMsgPageUp:
    case kMsgPageDown: {
        const int entries = CartCount();
        if (msg == kMsgScroll) {
            if (entries < 4)
                return 0;
            // Only the sign of a counts, so each message moves one row. With 6 entries the first
            // row stays within 0 to 3.
            m_cartFirstRow += a < 0 ? -1 : a > 0 ? 1 : 0;
            m_cartFirstRow = std::clamp(m_cartFirstRow, 0, std::max(entries - 3, 0));
        } else if (msg == kMsgPageUp) {
            m_cartFirstRow = std::max(m_cartFirstRow - 1, 0);
        } else {
            // Below three entries, entries - 3 is negative; the next line brings it back to 0.
            m_cartFirstRow = std::min({m_cartFirstRow + 1, entries - 3, 4});
            m_cartFirstRow = std::max(m_cartFirstRow, 0);
        }
        m_cartScroll->SetPos(m_cartFirstRow);
        m_cartScroll->Invalidate();
        Invalidate();
        return 0;
    }
    case kMsgLayout:
        m_layout = TakeLayout(this, a, UIRectInfo::NCASH);
        return 0;
    case kMsgDragEnd:
        EndDrag();
        return 0;
    case kMsgRefresh:
        RebuildShown();
        return 0;
    // Opens on the tab saved last time. This does not go through ChooseTab, as no earlier tab has
    // to be released and the saved value need not be written again.
    case kMsgOpen: {
        m_tab = shop::ReadCashCategory(kTabs - 1);
        if (m_buttons[m_tab])
            m_buttons[m_tab]->m_disabled = 1;
        PlaceRefreshButton();
        m_cash = static_cast<int32_t>(a);
        m_freeCash = static_cast<int32_t>(b);
        SendMsg(this, kMsgTabChosen, 0, 0, 0, 0);
        return 0;
    }
    case kMsgTabChosen:
        // Rounds up to full pages of eight and keeps at least one: 17 items give 3 pages, none
        // give 1.
        m_pageCount = std::max((g_shopState.GetCashShopTabCount(m_tab) + 7) / 8, 1);
        m_page = 1;
        SendMsg(this, kMsgRefresh, 0, 0, 0, 0);
        return 0;
    // New balances also reset the order: the free cash field goes back to 0 and the cart is
    // emptied as if the clear button had been pressed.
    case kMsgBalance:
        m_cash = static_cast<int32_t>(a);
        m_freeCash = static_cast<int32_t>(b);
        m_freeCashEdit->SetText("0");
        SendMsg(this, kMsgControl, kCtlClear, 0, 0, 0);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
