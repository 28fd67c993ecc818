/*
 * Gives item windows a scrolling grid over a list of item records, together with free helpers for
 * dragging, balloons and frame drawing. Drawing and hit testing both go through VisibleCells,
 * which maps grid cells to list positions, so a click finds the item that was drawn there.
 * Scrolling input ends in ScrollRows, which relies on UpdateScrollBar to bring the first row back
 * into range. Resizing snaps the size to whole cells, then renews the column and row counts, and
 * only then the scroll bar, which depends on both.
 */
#include "ui/windows/item/UIItemBaseWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/window/Input.h"
#include "res/BitmapRes.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateItems.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>

using namespace itemgrid;

namespace {
constexpr int kGripCorner = 7;
constexpr int kMinWidth = 232, kMaxWidth = 320, kWidthBase = 280;
constexpr int kMinHeight = 102, kMaxHeight = 240;

// Rounds down for negative values too, given a positive b: -1 by 32 gives -1, where plain division
// gives 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Blue goes into the third byte and red into the lowest: red 0x10, green 0x20, blue 0x30 give
// 0xFF302010.
uint32_t ChipColour(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(column, row, &r, &g, &b);
    return 0xFF000000u | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(r);
}

CBitmapRes* Bitmap(const char* relative) {
    return GetBitmapRes(ResolveUiPath((UiFolderPrefix() + relative).c_str()).c_str());
}
} // namespace

namespace itemlist {

// Null when there is no mode or the current one is not the game mode, so callers must check.
CGameMode* GameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.m_mode); }

intptr_t ModeMsg(int msg, intptr_t a, intptr_t b) {
    CMode* mode = g_modeMgr.m_mode;
    return mode ? mode->SendMsg(msg, a, b, 0) : 0;
}

bool IsOpen(int windowId) { return g_windowMgr.GetWindow(windowId) != nullptr; }

bool EndDragDuringTrade() {
    if (!IsOpen(kWndExchange))
        return false;
    ModeMsg(modemsg::kEndDrag);
    return true;
}

// The high bit of the 16-bit key state tells that the key is down now.
bool KeyHeld(int vk) { return (plat::KeyState(vk) & 0x8000) != 0; }

void StoreRect(UIRectInfo* record, const UIWindow& window) {
    if (!record)
        return;
    record->x = window.m_x;
    record->y = window.m_y;
    record->w = window.m_w;
    record->h = window.m_h;
}

// A single piece needs no question, so the target is told at once. Any other amount opens the
// prompt, which receives the target as the sender and the purpose as its value.
void TakeOrAskCount(UIWindow& target, int amount, int purpose) {
    if (amount == 1) {
        target.SendMsg(&target, 38, 0, 0, 0, 0);
        return;
    }
    g_windowMgr.ShowWindow(15, true);
    if (UIWindow* prompt = g_windowMgr.GetWindow(15))
        prompt->SendMsg(&target, 13, purpose, 0, 0, 0);
}

void ShowDescription(const CItemRecord& item) {
    // The record is passed by address, so the caller's item must live through the call.
    if (UIWindow* description = g_windowMgr.MakeWindow(12))
        description->SendMsg(nullptr, 24, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

// True only for a real item with Alt held. Without Alt the item's description opens instead and
// the caller gets false; index 0 means no item and does neither.
bool AltMoves(const CItemRecord& item) {
    if (item.m_index == 0)
        return false;
    if (KeyHeld(plat::VK_MENU))
        return true;
    ShowDescription(item);
    return false;
}

void ShowStackBalloon(UIItemBaseWnd& window, int x, int y) {
    enum { kMsgStackWithOptions = 2551, kMsgPieces = 588 };
    const CItemRecord item = window.GetItemAtPoint(x, y);
    ShowBalloon(window, item, BalloonText(item, kMsgStackWithOptions, "%s %d %s", GetMsgString(kMsgPieces)),
                x, y);
}

std::string BalloonText(const CItemRecord& item, int withOptions, const char* plain, const char* plainTail) {
    const std::string name = item.GetDisplayName();
    // The two formats take their values in different orders: option count before piece count here,
    // piece count before the closing word in the plain form.
    if (item.m_isIdentified && item.m_optionCount > 0)
        return FormatMsgText(GetMsgString(withOptions), {name, item.m_optionCount, item.m_count});
    return FormatMsgText(plain, {name, item.m_count, plainTail});
}

void ShowBalloon(UIWindow& window, const CItemRecord& item, const std::string& text, int x, int y) {
    CMode* mode = g_modeMgr.m_mode;
    if (item.m_index == 0 || !mode)
        return;
    // Integer division snaps the point to its cell, so the balloon stays put while the pointer
    // moves within it. The y lies kTitle - 1 above the cell's top edge.
    int sx = kLeft + kCell * ((x - kLeft) / kCell), sy = 1 + kCell * ((y - kTitle) / kCell);
    window.LocalToScreen(&sx, &sy);
    mode->ShowHelpBalloon(text.c_str(), sx, sy, CGameStateItems::GetItemNameColor(item), 0);
}

} // namespace itemlist

int SnapItemWindowWidth(int requested) {
    const int w = std::clamp(requested, kMinWidth, kMaxWidth);
    // Truncation toward zero: requests below 280 round up to 248, above it down to 280 or 312.
    return kWidthBase + kCell * ((w - kWidthBase) / kCell);
}

int SnapItemWindowHeight(int requested, int base) {
    // The base is applied after the range, so the difference below is never negative and the
    // height rounds down. With a base of 48 and cells of 32, a request of 150 gives 144.
    const int h = std::max(std::clamp(requested, kMinHeight, kMaxHeight), base);
    return base + kCell * ((h - base) / kCell);
}

UIItemBaseWnd::~UIItemBaseWnd() { m_itemList.clear(); }

bool UIItemBaseWnd::IsHiddenEntry(const CItemRecord& item) {
    return item.m_isDamaged && CGameStateCompanions::IsPetEggItem(item.GetItemId());
}

// Returns list positions, not items. Hidden entries take no cell but still count as positions:
// with 4 columns, first row 1 and a hidden entry at 5, the cells hold 4, 6, 7 and so on.
std::vector<int> UIItemBaseWnd::VisibleCells() const {
    std::vector<int> cells;
    if (m_columns <= 0 || m_visibleRows <= 0)
        return cells;
    const size_t capacity = static_cast<size_t>(m_columns) * static_cast<size_t>(m_visibleRows);
    const int skipped = std::max(m_firstRow, 0) * m_columns;
    int position = 0;
    for (auto it = m_itemList.begin(); it != m_itemList.end() && cells.size() < capacity; ++it, ++position)
        if (position >= skipped && !IsHiddenEntry(*it))
            cells.push_back(position);
    return cells;
}

int UIItemBaseWnd::EntryInCell(int cell) const {
    const std::vector<int> cells = VisibleCells();
    return cell >= 0 && static_cast<size_t>(cell) < cells.size() ? cells[static_cast<size_t>(cell)] : -1;
}

// A point to the right of the grid counts as the last column, unlike in GetItemAtPoint, which
// gives an empty record there.
int UIItemBaseWnd::GetItemIndexAt(int x, int y) const {
    if (x < kLeft || y < kTitle || y >= kTitle + kCell * m_visibleRows || m_columns <= 0)
        return -1;
    const int column = std::min((x - kLeft) / kCell, m_columns - 1);
    return EntryInCell(column + (y - kTitle) / kCell * m_columns);
}

CItemRecord UIItemBaseWnd::GetItemAtPoint(int x, int y) const {
    if (x < kLeft || x >= m_w - 20 || y < kTitle || y >= kTitle + kCell * m_visibleRows)
        return {};
    const int column = (x - kLeft) / kCell;
    if (column > m_columns - 1)
        return {};
    return GetItemAt(EntryInCell(column + (y - kTitle) / kCell * m_columns));
}

// Hands out a copy, so changes to it do not reach the list. A position outside the list, including
// the -1 of an empty cell, gives a default record.
CItemRecord UIItemBaseWnd::GetItemAt(int position) const {
    if (position < 0 || static_cast<size_t>(position) >= m_itemList.size())
        return {};
    return *std::next(m_itemList.begin(), position);
}

void UIItemBaseWnd::UpdateScrollBar() {
    if (!m_scrollBar)
        return;
    const int size = static_cast<int>(m_itemList.size());
    // Rounds up: 10 entries in 4 columns need 3 rows. Hidden entries are counted here as well.
    const int totalRows = m_columns > 0 ? (size + m_columns - 1) / m_columns : 0;
    SetRowRange(m_scrollBar, totalRows, m_visibleRows, m_firstRow, m_isScrollable);
}

// Returns the rows really moved. From row 2 with a limit of 3, a request for 5 sets 7, the scroll
// bar update cuts it to 3, and the result is 1.
int UIItemBaseWnd::ScrollRows(int rows) {
    const int old = m_firstRow;
    m_firstRow += rows;
    if (m_firstRow != old) {
        UpdateScrollBar();
        Invalidate();
    }
    return m_firstRow - old;
}

namespace itemgrid {

void DrawSideStrips(UIWindow& window, bool leftStrips) {
    const int bodyHeight = window.m_h - kFrame;
    // Rounds up so that the 8-pixel strips cover the whole body: a height of 20 takes 3.
    const int strips = bodyHeight > 0 ? (bodyHeight + 7) / 8 : 0;
    CBitmapRes* left = Bitmap("basic_interface\\itemwin_left.bmp");
    CBitmapRes* right = Bitmap("basic_interface\\itemwin_right.bmp");
    for (int k = 0; k < strips; ++k) {
        if (leftStrips)
            window.DrawBitmap(0, kTitle + 8 * k, left, false);
        if (right)
            window.DrawBitmap(window.m_w - right->GetWidth(), kTitle + 8 * k, right, false);
    }
}

void FillGridMargins(UIWindow& window, uint32_t colour) {
    const int bodyHeight = window.m_h - kFrame;
    window.FillBox(20, kTitle, (window.m_w - 60) % kCell, bodyHeight, colour);
    // Fills what is left below the last whole row: with cells of 32, a body of 100 has 3 rows and
    // a rest of 4 starting at 96.
    window.FillBox(20, kTitle + kCell * FloorDiv(bodyHeight, kCell), window.m_w - 24, bodyHeight % kCell,
                   colour);
}

// Both references belong to the caller and may change: the first row is forced into 0 to extra, or
// to 0 when everything fits. With 10 rows and 4 visible, the last allowed first row is 6.
void SetRowRange(UIScrollBar* bar, int totalRows, int visibleRows, int& firstRow, int& isScrollable) {
    if (!bar)
        return;
    const int extra = totalRows - visibleRows;
    if (extra > 0) {
        isScrollable = 1;
        bar->SetRange(extra, visibleRows, totalRows);
        firstRow = std::clamp(firstRow, 0, extra);
        bar->SetPos(firstRow);
    } else {
        isScrollable = 0;
        firstRow = 0;
        bar->SetRange(0, visibleRows, totalRows);
    }
    bar->Invalidate();
}

} // namespace itemgrid

void UIItemBaseWnd::DrawFrame(bool leftStrips) { DrawSideStrips(*this, leftStrips); }

void UIItemBaseWnd::DrawEmptyCells(const char* cellBitmap) {
    const int rows = std::max(0, (m_h - kFrame) / kCell);
    const int columns = std::max(0, (m_w - kLeft) / kCell);
    // No name, or a bitmap that cannot be had, falls back to the standard cell picture.
    CBitmapRes* cell = cellBitmap ? Bitmap(cellBitmap) : nullptr;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (cell)
                DrawBitmap(kLeft + kCell * c, kTitle + kCell * r, cell, false);
            else
                DrawItemWinMid(kLeft + kCell * c, kTitle + kCell * r);
        }
}

void UIItemBaseWnd::OnDraw() {
    DrawTitleBar(0, "", m_w);
    if (m_h == kTitle)
        return;
    DrawFrame(true);
    FillGridMargins(*this, ChipColour(2, 2));
    DrawButtonBar(m_useButtonBar2 ? 2 : 0, m_w, 1);
    // Empty cells are painted before the icons, which would otherwise be covered.
    DrawEmptyCells(nullptr);
    const std::vector<int> cells = VisibleCells();
    auto it = m_itemList.begin();
    int position = 0;
    for (size_t k = 0; k < cells.size(); ++k) {
        // Positions in cells only rise, so the iterator moves forward by the difference and the
        // list is walked once. The icon's place comes from k, not from the list position.
        std::advance(it, cells[k] - position);
        position = cells[k];
        const int x = kLeft + 4 + kCell * (static_cast<int>(k) % m_columns);
        const int y = kTitle + 4 + kCell * (static_cast<int>(k) / m_columns);
        if (m_showCount)
            DrawItemIconWithCount(x, y, *it, 0, 0);
        else
            DrawItemIcon(x, y, *it, 0);
    }
}

void UIItemBaseWnd::OnWheel(int delta) {
    if (!m_isScrollable || delta == 0)
        return;
    // Moves at most 3 rows and keeps one old row in view: 6 visible rows give 3, 3 visible rows
    // give 2. A negative delta moves down the list.
    const int step = std::min(m_visibleRows - 1, 3);
    SendMsg(m_scrollBar, kMsgRows, delta < 0 ? step : -step, 0, 0, 0);
}

// The base window takes nothing from a drop; it only ends the drag.
void UIItemBaseWnd::OnDrop(int, int, const CDragInfo*) { itemlist::ModeMsg(modemsg::kEndDrag); }

void UIItemBaseWnd::PlaceGripAndScrollBar() {
    if (m_resizer)
        m_resizer->Move(m_w - 15, m_h - 15);
    if (m_scrollBar) {
        m_scrollBar->Move(m_w - 15, kTitle);
        m_scrollBar->Resize(m_scrollBar->m_w, std::max(m_h - kFrame, 0));
    }
}

bool UIItemBaseWnd::ResizeToCells(int width, int height, int base) {
    const int w = SnapItemWindowWidth(width);
    const int h = SnapItemWindowHeight(height, base);
    if (w == m_w && h == m_h)
        return false;
    // The order matters: the counts follow from the new size, and the scroll bar update at the end
    // needs the new column and row counts.
    Resize(w, h);
    m_columns = (w - kLeft) / kCell;
    m_visibleRows = (h - kFrame) / kCell;
    PlaceGripAndScrollBar();
    UpdateScrollBar();
    return true;
}

intptr_t UIItemBaseWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgPageUpKey:
    case kMsgPageDownKey:
        if (m_isScrollable)
            SendMsg(m_scrollBar, kMsgRows, msg == kMsgPageUpKey ? -m_visibleRows : m_visibleRows, 0, 0, 0);
        return 0;
    // Both messages stop here with 0 and do not reach the frame window.
    case kMsgControl:
    case kMsgListChanged:
        return 0;
    case kMsgRows:
        return ScrollRows(static_cast<int>(a));
    case kMsgTrackUp:
        // A click on the track moves one row less than a page, so one row stays in view; the page
        // keys above move a full page.
        return ScrollRows(-(m_visibleRows - 1));
    case kMsgTrackDown:
        return ScrollRows(m_visibleRows - 1);
    case kMsgGrip:
        if (a == kGripCorner) {
            // b and c are the wanted width and height in pixels. The window is redrawn only if the
            // snapped size differs, while the snap rectangle is renewed either way.
            if (ResizeToCells(static_cast<int>(b), static_cast<int>(c), kFrame))
                Invalidate();
            g_windowMgr.UpdateSnapRect(this);
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
