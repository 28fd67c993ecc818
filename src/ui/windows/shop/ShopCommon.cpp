/*
 * Gives the shop windows their shared money texts, record conversion, drawing and mouse handling
 * as free functions. Nothing is stored here: the functions read globals such as the service type,
 * login state, replay flag, current mode and window manager, and they change the window they are
 * given. A selection belongs to the caller and comes in by reference, so a press updates it in
 * place. Painting starts with the frame, whose fills would cover the cells if they came later.
 * Mouse presses pick an entry first and then hand it to the game mode as a drag or to the
 * description window.
 */
#include "ui/windows/shop/ShopCommon.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/Input.h"
#include "replay/ReplayMgr.h"
#include "res/BitmapRes.h"
#include "state/GameStateItems.h"
#include "state/GameStateLogin.h"
#include "ui/Colours.h"
#include "ui/DragInfo.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/item/UIItemBaseWnd.h"

#include <algorithm>
#include <cstring>

namespace shop {

namespace {
enum { kMsgCash = 1307 };
constexpr int64_t kCommissionFrom = 10000000;

/// The cash points' word and mark by service: 6 "Koin", other services "Point", the home service
/// its cash or, for a portal account, the portal's own coin.
struct CashRow {
    int service; ///< -1: any other service
    // Null stands for the text of message kMsgCash, which MoneyOf looks up at the moment of use.
    const char* word;
    const char* mark;
};
// MoneyOf takes the first row that matches. The -1 row matches whatever the service is, so it has
// to stay last: a row placed after it would not be reached.
constexpr CashRow kCashRows[] = {{6, "Koin", "K"}, {0, nullptr, "C"}, {-1, "Point", "P"}};
constexpr const char* kPortalWord = "Portal Coin";
constexpr const char* kPortalMark = "T";

// Built again at each call, so the path follows the current value of g_setupKey.
std::string CashCategoryKey() { return g_setupKey + "\\Orbcoin"; }
constexpr const char kCashCategory[] = "CASH_CATEGORY";
} // namespace

int ReadCashCategory(int last) {
    plat::Registry key;
    uint32_t stored = 0;
    if (!key.Open(plat::Registry::LocalMachine, CashCategoryKey()) || !key.QueryDword(kCashCategory, stored))
        return 0;
    // The cast to a signed number comes before the clamp, so a stored 0xFFFFFFFF counts as -1 and
    // gives 0 instead of `last`. With `last` 8, a stored 12 gives 8. `last` must not be negative,
    // because std::clamp needs its bounds in order.
    return std::clamp(static_cast<int>(static_cast<int32_t>(stored)), 0, last);
}

void WriteCashCategory(int category) {
    plat::Registry key;
    if (key.Create(plat::Registry::LocalMachine, CashCategoryKey()))
        key.SetDword(kCashCategory, static_cast<uint32_t>(category));
}

Currency MoneyOf(bool cash) {
    if (!cash)
        return {"Diru", "Z"};
    // Tested before the table, since the row for service 0 would otherwise match a portal account
    // and give it the mark "C".
    if (g_serviceType == 0 && g_loginState.m_account.portalFlag == 1)
        return {kPortalWord, kPortalMark};
    for (const CashRow& row : kCashRows)
        if (row.service == g_serviceType || row.service == -1)
            return {row.word ? row.word : GetMsgString(kMsgCash), row.mark};
    return {"Point", "P"};
}

// The limit itself is free of commission: 10,000,000 gives 0, while 10,000,001 gives 50,000,005 /
// 100 = 500,000.
int64_t Commission(int64_t price) {
    // 5 % in whole numbers: the same truncation toward zero as the double product, without its
    // rounding at large values.
    return price > kCommissionFrom ? price * 5 / 100 : 0;
}

std::string Commas(int64_t value) {
    // The longest 64-bit value has 19 digits, 6 commas and a sign, 26 characters in all, so 40
    // bytes leave room for the terminator.
    char buffer[40];
    return FormatInt64WithCommas(value, buffer, sizeof buffer);
}

CItemRecord RecordFromDrag(const CDragInfo& drag) {
    ItemDataBlock b;
    b.index = drag.m_index;
    b.count = drag.m_amount;
    b.price = drag.m_price;
    b.secondPrice = drag.m_realPrice;
    b.type = drag.m_itemType;
    b.identified = static_cast<uint8_t>(drag.m_identified);
    b.refine = drag.m_refine;
    std::copy(std::begin(drag.m_cards), std::end(drag.m_cards), b.cards);
    b.itemId = drag.m_name;
    b.optionCount = drag.m_optionCount;
    // A dragged option is five bytes: the id in the low half of the first four, the value in the
    // high half, then the parameter. On this little-endian platform 05 00 0A 00 01 is read as
    // 0x000A0005, so id 5, value 10 and parameter 1.
    for (int i = 0; i < 5; ++i) {
        uint32_t packed = 0;
        std::memcpy(&packed, drag.m_options[i], 4);
        b.options[i].id = static_cast<int16_t>(packed & 0xFFFF);
        b.options[i].value = static_cast<int16_t>(packed >> 16);
        b.options[i].param = drag.m_options[i][4];
    }
    CItemRecord record;
    record.AssignFromItemData(b);
    return record;
}

int64_t Total(const std::list<CItemRecord>& list) {
    int64_t sum = 0;
    // Records with index 0 count as empty and are skipped. The count is widened before the
    // product, because 30,000 pieces at 1,000,000 already exceed 32 bits.
    for (const CItemRecord& r : list)
        if (r.m_index != 0)
            sum += int64_t(r.m_count) * r.m_realPrice;
    return sum;
}

int CutToSameItemLimit(const std::list<CItemRecord>& list, const CItemRecord& item) {
    constexpr int kSameItemLimit = 30000;
    constexpr int kMsgSameItemLimit = 1704;
    int held = 0;
    // The search ends at the first entry of the same name, so the list is expected to keep one
    // entry per name.
    for (const CItemRecord& r : list)
        if (r.m_itemName == item.m_itemName) {
            held = r.m_count;
            break;
        }
    int count = item.m_count;
    // With 29,990 held and 20 wanted the sum is 30,010, so 10 are allowed. A list that already
    // holds 30,000 allows 0, which the caller has to accept as an answer.
    if (int64_t(held) + count > kSameItemLimit) {
        count = kSameItemLimit - held;
        RedLine(FormatMsgText(GetMsgString(kMsgSameItemLimit), {kSameItemLimit}));
    }
    return count;
}

void RedLine(const std::string& text) {
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text.c_str()), kRed, 0, 0);
}

int Box(const std::string& text, int buttonSet) {
    return g_windowMgr.ShowMessageBox(text.c_str(), buttonSet, 1, 0, 0, BoxTitle(), 280, 120, 0);
}

// A result of 0 can also be the mode's own answer, so callers can't use it to learn whether a mode
// exists.
intptr_t ModeMsg(int msg, intptr_t a, intptr_t b, intptr_t c) {
    CMode* mode = g_modeMgr.m_mode;
    return mode ? mode->SendMsg(msg, a, b, c) : 0;
}

void EndDrag() { ModeMsg(modemsg::kEndDrag); }

UIStaticText* AddText(UIWindow& parent, int w, int x, int y, const char* text, bool shadow) {
    auto* t = new UIStaticText();
    t->Create(w, 15);
    t->Move(x, y);
    parent.AddChild(t);
    t->m_shadow = shadow ? 1 : 0;
    t->SetText(text);
    return t;
}

UIResizer* AddGrip(UIWindow& parent, int direction) {
    auto* grip = new UIResizer();
    grip->Create(16, 16);
    grip->SetDirection(direction);
    grip->SetBitmap((UiFolderPrefix() + "btn_resize.bmp").c_str());
    grip->SetColors(static_cast<int>(0xFFFF00FF), static_cast<int>(0xFFFF00FF));
    // The place is taken from the parent's present size, so the parent must be sized before this
    // call. ResizeGoodsList keeps the same 15-pixel offset from the corner.
    grip->Move(parent.m_w - 15, parent.m_h - 15);
    parent.AddChild(grip);
    return grip;
}

UIScrollBar* AddScrollBar(UIWindow& parent, int length) {
    auto* bar = new UIScrollBar();
    bar->Create(parent.m_w - 15, 14, 1, std::max(length, 0));
    parent.AddChild(bar);
    return bar;
}

// The window colour has red in its lowest byte and blue in the third, under a full alpha byte: red
// 0x11, green 0x22 and blue 0x33 give 0xFF332211.
uint32_t Chip(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(column, row, &r, &g, &b);
    return 0xFF000000u | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(r);
}

void DrawListFrame(UIItemBaseWnd& w, int bodyHeight) {
    using namespace itemgrid;
    // Rounded up so that the sides have no gap: a body of 100 needs 13 strips, which reach 104.
    // The footer fill further down is drawn later and covers the overhang.
    const int strips = bodyHeight > 0 ? (bodyHeight + 7) / 8 : 0;
    CBitmapRes* left =
        GetBitmapRes(ResolveUiPath((UiFolderPrefix() + "basic_interface\\itemwin_left.bmp").c_str()).c_str());
    CBitmapRes* right = GetBitmapRes(
        ResolveUiPath((UiFolderPrefix() + "basic_interface\\itemwin_right.bmp").c_str()).c_str());
    for (int k = 0; k < strips; ++k) {
        if (left)
            w.DrawBitmap(0, kTitle + 8 * k, left, false);
        if (right)
            w.DrawBitmap(w.m_w - right->GetWidth(), kTitle + 8 * k, right, false);
    }
    const uint32_t chip = Chip(2, 2);
    const int body = std::max(bodyHeight, 0);
    w.FillBox(20, kTitle, (w.m_w - 60) % kCell, body, chip);
    // Covers what is left under the last whole row: for a body of three cells and 10 pixels, the
    // 10 pixels below the third row.
    w.FillBox(20, kTitle + kCell * (body / kCell), w.m_w - 24, body % kCell, chip);
    // The footer above a bar lower than it stays the background, not the see-through key.
    w.FillBox(0, kTitle + body, w.m_w, std::max(w.m_h - kTitle - body, 0), chip);
    w.DrawButtonBar(w.m_useButtonBar2 ? 2 : 0, w.m_w, 1);
}

bool DrawGoodsFrame(UIItemBaseWnd& w, int footerHeight, int cashLineHeight, bool cash) {
    using namespace itemgrid;
    w.DrawTitleBar(0, "", w.m_w);
    // A window as high as its title bar is minimised. The false result tells the caller to leave
    // out the cells as well.
    if (w.m_h == kTitle)
        return false;
    const int body = w.m_h - footerHeight - 17;
    DrawListFrame(w, body);
    const uint32_t chip = Chip(2, 2);
    int rows = std::max(0, (w.m_h - cashLineHeight - footerHeight - 17) / kCell);
    for (int r = 0; r < rows; ++r)
        w.DrawItemWinMid(kLeft, kTitle + kCell * r);
    if (cash)
        rows = std::max(0, body / kCell);
    w.FillBox(72, kTitle, kCell * ((w.m_w - kLeft) / kCell) - kCell, kCell * rows, chip);
    if (cash)
        w.FillBox(kLeft, kCell * rows - 15, kCell, kCell, chip);
    return true;
}

void DrawGoodsCells(UIItemBaseWnd& w, int selectedIndex, bool withCount,
                    const std::function<void(const CItemRecord&, int x, int y)>& drawTexts) {
    using namespace itemgrid;
    // At least one column, because the place of a cell is found by dividing by this number.
    const int columns = std::max(w.m_columns, 1);
    const std::vector<int> cells = w.VisibleCells();
    // `j` is the place on the screen and cells[j] the index in the list. With two columns, j = 5
    // lies in column 1 of row 2, whatever entry is scrolled there.
    for (size_t j = 0; j < cells.size(); ++j) {
        const CItemRecord item = w.GetItemAt(cells[j]);
        const int x = kLeft + kCell * (static_cast<int>(j) % columns);
        const int y = kTitle + kCell * (static_cast<int>(j) / columns);
        // The bar is painted before the icon and the texts, which would otherwise lie under it.
        if (cells[j] == selectedIndex)
            w.FillBox(x + 32, y + 2, 191, 28, Chip(6, 2));
        if (withCount)
            w.DrawItemIconWithCount(x + 4, y + 4, item, 0, 0);
        else
            w.DrawItemIcon(x + 4, y + 4, item, 0);
        drawTexts(item, x, y);
    }
}

void PressGoods(UIItemBaseWnd& w, int& selectedIndex, int x, int y) {
    enum { kDragShopList = 3 };
    const CItemRecord item = PressRow(w, selectedIndex, x, y, false);
    if (item.m_index == 0)
        return;
    // The whole count is dragged only for an entry whose index is in the inventory; other goods
    // start with one piece.
    const int count = g_itemState.HasInventoryIndex(item.m_index) ? item.m_count : 1;
    if (CGameMode* mode = itemlist::GameMode())
        mode->BeginDragItem(kDragShopList, item, count, -1);
}

void DescribeGoodsAt(UIItemBaseWnd& w, int x, int y) {
    const CItemRecord item = w.GetItemAtPoint(x, y);
    if (item.m_index == 0)
        return;
    if (UIWindow* description = g_windowMgr.MakeWindow(kWndItemCollection))
        description->SendMsg(&w, kMsgShowItem, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

bool ResizeGoodsList(UIItemBaseWnd& w, int width, int height, int belowRows) {
    const int cx = SnapShopWidth(width);
    const int cy = SnapShopHeight(height);
    // Compared after snapping, so grip movements smaller than a step cause neither a layout nor a
    // repaint.
    if (cx == w.m_w && cy == w.m_h)
        return false;
    w.Resize(cx, cy);
    w.m_columns = 1;
    const int body = cy - belowRows;
    // Only whole rows count, and a body below zero gives none.
    w.m_visibleRows = std::max(0, body / itemgrid::kCell);
    if (w.m_resizer)
        w.m_resizer->Move(cx - 15, cy - 15);
    if (w.m_scrollBar) {
        w.m_scrollBar->Move(cx - 15, 14);
        w.m_scrollBar->Resize(w.m_scrollBar->m_w, std::max(body, 0));
    }
    w.UpdateScrollBar();
    w.Invalidate();
    return true;
}

// The first price of the arrow form is printed without commas: 1500 and 1200 with the word "Z"
// give " 1500 -> 1,200 Z".
std::string PriceText(const CItemRecord& item, const std::string& word) {
    return item.m_price == item.m_realPrice
               ? FormatMsgText(" %s %s", {Commas(item.m_realPrice), word})
               : FormatMsgText(" %d -> %s %s", {item.m_price, Commas(item.m_realPrice), word});
}

void DrawRowPrice(UIItemBaseWnd& w, int y, const CItemRecord& item, const std::string& word) {
    w.TextOutRight(w.m_w - 18, y + 12, PriceText(item, word).c_str(), 0, 0, 12, 0, 0);
}

std::string CountedPriceBalloon(const CItemRecord& item, const std::string& word, bool withOptions) {
    enum { kMsgPieces = 588, kMsgOptionsPrice = 2759, kMsgOptionsPrices = 2758 };
    const std::string name = item.GetDisplayName(), price = Commas(item.m_realPrice);
    const char* pieces = GetMsgString(kMsgPieces);
    if (item.m_price == item.m_realPrice)
        return withOptions ? FormatMsgText(GetMsgString(kMsgOptionsPrice),
                                           {name, item.m_optionCount, item.m_count, pieces, price, word})
                           : FormatMsgText("%s %d %s %s %s", {name, item.m_count, pieces, price, word});
    return withOptions
               ? FormatMsgText(GetMsgString(kMsgOptionsPrices),
                               {name, item.m_optionCount, item.m_count, pieces, item.m_price, price, word})
               : FormatMsgText("%s %d %s %d -> %s %s",
                               {name, item.m_count, pieces, item.m_price, price, word});
}

CItemRecord PressRow(UIItemBaseWnd& w, int& selectedIndex, int x, int y, bool makeDescription) {
    if (y < itemgrid::kTitle)
        w.UIFrameWnd::OnLBtnDown(x, y);
    const int selected = w.GetItemIndexAt(x, y);
    if (selected != selectedIndex) {
        selectedIndex = selected;
        w.Invalidate();
    }
    // Placed after the selection change, so a replay still lets the user select a row but gets an
    // empty record, which starts no drag.
    if (g_replayPlaying)
        return {};
    CItemRecord item = w.GetItemAtPoint(x, y);
    // GetItemAtPoint found no entry under the point, so the entry that was just selected is taken.
    // Its address is that of a local record and is valid only during the SendMsg call.
    if (item.m_index == 0) {
        item = w.GetItemAt(selectedIndex);
        if (item.m_index != 0)
            if (UIWindow* description = makeDescription ? g_windowMgr.MakeWindow(kWndItemCollection)
                                                        : g_windowMgr.GetWindow(kWndItemCollection))
                description->SendMsg(&w, kMsgShowItem, reinterpret_cast<intptr_t>(&item), 1, 0, 0);
    }
    return item;
}

void DescribeOrMove(UIItemBaseWnd& w, int x, int y, int partnerId, int dragKind, bool canMove) {
    const CItemRecord item = w.GetItemAtPoint(x, y);
    if (!itemlist::AltMoves(item))
        return;
    UIWindow* partner = g_windowMgr.GetWindow(partnerId);
    CGameMode* mode = itemlist::GameMode();
    if (!canMove || !partner || !mode)
        return;
    // The drag has to begin first: the message to the partner carries no item, so the entry must
    // already be in the mode's drag.
    mode->BeginDragItem(dragKind, item, item.m_count, -1);
    partner->SendMsg(&w, kMsgTakeDragged, 0, 0, 0, 0);
}

void PlaceTotalAndButtons(UIItemBaseWnd& w, UIStaticText* total) {
    if (total)
        total->Move(12, w.m_h - 20);
    if (w.m_buttons[0])
        w.m_buttons[0]->Move(w.m_w - 106, w.m_h - 24);
    if (w.m_buttons[1])
        w.m_buttons[1]->Move(w.m_w - 61, w.m_h - 24);
}

void ShowLimitText(UIStaticText* text, int limit, int y) {
    enum { kMsgLimitText = 1735 };
    if (!text)
        return;
    text->SetText(FormatMsgText(GetMsgString(kMsgLimitText), {Commas(limit)}).c_str());
    text->Move(12, y);
}

int64_t RemainingMs(uint32_t start, int left) {
    if (left == 0)
        return 0;
    // The clock's 32 bits wrap: the time gone is the difference taken in 32 bits.
    const uint32_t gone = plat::TimeMs() - start;
    // Widened before the subtraction so that the result can go below zero: 5000 left and 7000 gone
    // give -2000.
    return int64_t(left) - int64_t(gone);
}

// 93,784,000 ms is shown as 1 day, 2 hours, 3 minutes and 4 seconds. Callers should test for a
// finished shop first, since a negative time gives zero or negative parts.
std::string TimeLeftText(int64_t ms) {
    enum { kMsgTimeLeft = 2927 };
    return FormatMsgText(GetMsgString(kMsgTimeLeft),
                         {static_cast<int>(ms / 86400000), static_cast<int>(ms / 3600000 % 24),
                          static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60)});
}

int SnapShopWidth(int requested) { return SnapItemWindowWidth(requested); }

// A request of 200 gives 120 + 32 * 2 = 184. The upper bound 336 is not a step itself and comes
// out as 312.
int SnapShopHeight(int requested) {
    const int h = std::clamp(requested, 120, 336);
    return 120 + 32 * ((h - 120) / 32);
}

} // namespace shop
