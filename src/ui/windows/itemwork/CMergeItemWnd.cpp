/*
 * Shows a scrolling grid of inventory stacks with a check box each and sends the ticked ones to
 * the map server as a merge request. SetItemList makes one box per stack, and that box's
 * m_secondNotifyId, the inventory index, is the key the drawing, clicking and sending code looks
 * stacks up by. FitToGrid turns the window size into columns and rows, which scrolling, hit
 * testing and drawing share through m_firstRow and m_columns. SendMsg routes button, scroll,
 * resize, list and count messages to these methods.
 */
#include "ui/windows/itemwork/CMergeItemWnd.h"

#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "platform/window/Input.h"
#include "state/GameStateItems.h"
#include "ui/Colours.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/itemwork/ItemWorkShared.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTitleBand = 17;
constexpr int kGridLeft = 10, kGridTop = 20;
// Serves both as the direction given to the resizer and as the value the resize message must carry
// to be obeyed.
constexpr int kGripBottomRight = 7;
constexpr int kMsgTitle = 2169, kMsgTooFew = 2170, kMsgCountBalloon = 183;

void RedChatLine(int msg) { g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(msg)), kRed, 0, 0); }

// The bitmaps are set before Create because the button takes its size from them.
UIBitmapButton* MakeButton(const char* stem, int id) {
    auto* button = new UIBitmapButton();
    button->SetBitmapName(UiName((std::string(stem) + ".bmp").c_str()).c_str(), 0);
    button->SetBitmapName(UiName((std::string(stem) + "_a.bmp").c_str()).c_str(), 1);
    button->SetBitmapName(UiName((std::string(stem) + "_b.bmp").c_str()).c_str(), 2);
    button->Create(button->m_bitmapWidth, button->m_bitmapHeight);
    button->m_id = id;
    return button;
}

// Returns a copy of the record; callers read an m_index of 0 as "no such stack".
CItemRecord HeldStack(int index) {
    CItemRecord r;
    g_itemState.FindInventoryItemByIndex(r, index);
    return r;
}

} // namespace

// The vector holds plain pointers, so clearing it frees no box.
CMergeItemWnd::~CMergeItemWnd() { m_checkBoxes.clear(); }

// The controls come first, since FitToGrid places them through Resize.
void CMergeItemWnd::OnCreate(int, int) {
    CreateControls();
    FitToGrid(m_w, m_h);
}

void CMergeItemWnd::CreateControls() {
    m_okButton = MakeButton("btn_ok", kOk);
    m_cancelButton = MakeButton("btn_cancel", kCancel);
    AddChild(m_okButton);
    AddChild(m_cancelButton);
    m_closeButton = AddCloseButton("", 240);
    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetDirection(kGripBottomRight);
    m_resizer->SetBitmap(UiName("btn_resize.bmp").c_str());
    m_resizer->SetColors(static_cast<int>(0xFFFF00FF), static_cast<int>(0xFFFF00FF));
    AddChild(m_resizer);
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Create(1, 1, 1, 1);
    AddChild(m_scrollBar);
}

// Keeps the controls pinned to the right and bottom edges. The null checks let it run before
// CreateControls has made them.
void CMergeItemWnd::Resize(int cx, int cy) {
    UIWindow::Resize(cx, cy);
    if (m_okButton)
        m_okButton->Move(cx - 110, cy - 25);
    if (m_cancelButton)
        m_cancelButton->Move(cx - 60, cy - 25);
    if (m_closeButton)
        m_closeButton->Move(cx - 14, 3);
    if (m_resizer)
        m_resizer->Move(cx - 15, cy - 15);
    if (m_scrollBar) {
        m_scrollBar->Move(cx - 15, kTitleBand);
        m_scrollBar->Resize(m_scrollBar->m_w, cy - 38);
    }
    UpdateScrollBar();
}

// Snaps the window to whole cells plus its borders, within the size limits. A width of five cells
// plus 20, or part of a sixth, gives w as five cells plus 10, a window of five cells plus 20 and
// so m_columns = 5. The 50 in the height works the same way: 20 goes back into h and 30 at Resize.
void CMergeItemWnd::FitToGrid(int cx, int cy) {
    if (cy <= 0)
        return;
    const int w = std::clamp((cx - 20) / kCell * kCell + 10, static_cast<int>(kMinWidth), static_cast<int>(kMaxWidth));
    const int h = std::clamp((cy - 50) / kCell * kCell + 20, static_cast<int>(kMinHeight), static_cast<int>(kMaxHeight));
    Resize(w + 10, h + 30);
    m_columns = (m_w - 20) / kCell;
    m_visibleRows = (m_h - 50) / kCell;
    m_visibleCells = m_columns * m_visibleRows;
    // The grid changed after the bar was set for the old one.
    UpdateScrollBar();
    g_windowMgr.UpdateSnapRect(this);
}

int CMergeItemWnd::TotalRows() const {
    if (m_columns <= 0)
        return 0;
    // Rounds up so a part-filled last row counts: 13 items in 6 columns give 18 / 6 = 3 rows.
    return (m_itemCount + m_columns - 1) / m_columns;
}

// Must run after a change to the item count, the grid or m_firstRow, as it brings m_firstRow back
// into range. With 10 rows and 4 visible the range is 6, so the first row stays within 0 to 6;
// when everything fits, it returns to 0.
void CMergeItemWnd::UpdateScrollBar() {
    if (!m_scrollBar)
        return;
    const int total = TotalRows();
    int range = total - m_visibleRows;
    if (range <= 0) {
        m_firstRow = 0;
        range = 0;
    } else {
        m_firstRow = std::clamp(m_firstRow, 0, range);
    }
    m_scrollRange = range;
    m_scrollBar->SetRange(range, m_visibleRows, total);
    m_scrollBar->SetPos(m_firstRow);
    m_scrollBar->Invalidate();
}

// Copies the indices into the boxes, so the array is not needed after the call. A null array or a
// negative count gives an empty list.
void CMergeItemWnd::SetItemList(const uint16_t* indices, int count) {
    // One list per merge: a second one replaces the boxes of the first.
    for (UICheckBox* box : m_checkBoxes)
        RemoveChild(box, true);
    m_checkBoxes.clear();
    m_firstRow = 0;
    m_itemCount = indices ? std::max(count, 0) : 0;
    for (int i = 0; i < m_itemCount; ++i) {
        auto* box = new UICheckBox();
        box->Create(120, 12);
        box->SetBitmaps(UiName("checkbox_1.bmp").c_str(), UiName("checkbox_0.bmp").c_str());
        box->m_secondNotifyId = indices[i];
        box->m_secondNotify = 1;
        box->m_hidden = 1;
        // A hidden box must not catch the clicks meant for the title band or another cell.
        box->SetShow(0);
        m_checkBoxes.push_back(box);
        AddChild(box);
    }
    FitToGrid(m_w, m_h);
    Invalidate();
}

int CMergeItemWnd::ItemIndexAt(int x, int y) const {
    // Needed before the divisions: they round toward zero, so a point just left of or above the
    // grid would otherwise count as column or row 0.
    if (x < kGridLeft || y < kGridTop || m_columns <= 0)
        return -1;
    const int col = (x - kGridLeft) / kCell, row = (y - kGridTop) / kCell;
    // Only the cells on show can be hit: a point beside or under the grid names no stack.
    if (col >= m_columns || row >= m_visibleRows)
        return -1;
    const int slot = (m_firstRow + row) * m_columns + col;
    if (slot >= m_itemCount || slot >= static_cast<int>(m_checkBoxes.size()))
        return -1;
    // The target is a circle around a point 15 right and 12 down from the cell's corner, (25, 32)
    // in the first cell. An offset of 8 across hits, one of 10 misses.
    const int dx = x - kCell * col - 25, dy = y - kCell * row - 32;
    if (std::sqrt(static_cast<double>(dx * dx + dy * dy)) >= 10.0)
        return -1;
    return m_checkBoxes[static_cast<size_t>(slot)]->m_secondNotifyId;
}

int CMergeItemWnd::GetItemIdOfIndex(int index) { return HeldStack(index).GetItemId(); }

// With Ctrl held, sets all boxes of one kind alike and clears those of other kinds. It expects the
// clicked box to be toggled already.
void CMergeItemWnd::SelectSameKind(int index) {
    if ((plat::AsyncKeyState(plat::VK_CONTROL) & 0x8000) == 0)
        return;
    const int kind = GetItemIdOfIndex(index);
    bool state = false;
    for (UICheckBox* box : m_checkBoxes) {
        if (GetItemIdOfIndex(box->m_secondNotifyId) != kind)
            continue;
        const bool clicked = box->m_secondNotifyId == index;
        // Undoes that toggle in thought: the group is ticked if any of it was unticked before the
        // click. With three stacks all ticked, the clicked one is now off and the others on, so
        // state stays false and all are cleared.
        if ((clicked && box->m_state) || (!clicked && !box->m_state)) {
            state = true;
            break;
        }
    }
    for (UICheckBox* box : m_checkBoxes)
        box->SetCheck(state && GetItemIdOfIndex(box->m_secondNotifyId) == kind ? 1 : 0);
}

// Boxes scrolled out of view count too, since hiding a box leaves its tick alone.
bool CMergeItemWnd::CollectSelected(std::vector<uint16_t>& out) const {
    for (const UICheckBox* box : m_checkBoxes)
        if (box->m_state)
            out.push_back(static_cast<uint16_t>(box->m_secondNotifyId));
    if (out.size() >= 2)
        return true;
    RedChatLine(kMsgTooFew);
    return false;
}

void CMergeItemWnd::SendMergeRequest() {
    std::vector<uint16_t> indices;
    if (!CollectSelected(indices))
        return;
    // Low byte first: id 0x096E, then the total length, filled in once the indices are added.
    // Three stacks make 4 + 3 * 2 = 10 bytes, so the length bytes are 0x0A, 0x00.
    std::vector<uint8_t> packet = {0x6E, 0x09, 0, 0};
    for (uint16_t index : indices) {
        packet.push_back(static_cast<uint8_t>(index));
        packet.push_back(static_cast<uint8_t>(index >> 8));
    }
    packet[2] = static_cast<uint8_t>(packet.size());
    packet[3] = static_cast<uint8_t>(packet.size() >> 8);
    itemwork::SendToMapServer(std::move(packet));
}

void CMergeItemWnd::Cancel() {
    itemwork::SendIdOnly(0x0974);
    // Kept last, so that nothing touches this window after its deletion.
    g_windowMgr.DeleteWindow(kWindowId);
}

void CMergeItemWnd::SetStackCount(int index, int count) {
    CItemRecord copy = HeldStack(index);
    if (copy.m_index == 0)
        return;
    // Takes the whole old count away first, so the new count replaces it instead of adding to it.
    // The copy above keeps the record's other data for the re-adding.
    g_itemState.RemoveInventoryItem(index, copy.m_count);
    copy.m_count = count;
    g_itemState.AddInventoryItem(copy, true);
}

void CMergeItemWnd::ShowItemToolTip(int x, int y, int index) {
    const CItemRecord entry = HeldStack(index);
    if (entry.m_index == 0)
        return;
    const std::string text =
        FormatMsgText(GetMsgString(kMsgCountBalloon), {entry.GetDisplayName(), entry.m_count});
    itemwork::ShowBalloon(*this, text, x, y, CGameStateItems::GetItemNameColor(entry));
}

void CMergeItemWnd::DrawCells() {
    for (int i = 0; i < m_visibleCells; ++i)
        DrawItemWinMid(kGridLeft + kCell * (i % m_columns), kGridTop + kCell * (i / m_columns));
}

// Also decides which boxes are visible and where they sit: all are hidden first, then those in
// view are shown again, so a scroll takes effect at the next draw.
void CMergeItemWnd::DrawItems() {
    for (UICheckBox* box : m_checkBoxes) {
        box->m_hidden = 1;
        box->SetShow(0);
    }
    for (int i = 0; i < m_visibleCells; ++i) {
        const int slot = m_firstRow * m_columns + i;
        if (slot >= m_itemCount || slot >= static_cast<int>(m_checkBoxes.size()))
            break;
        UICheckBox* box = m_checkBoxes[static_cast<size_t>(slot)];
        const CItemRecord entry = HeldStack(box->m_secondNotifyId);
        // Skips rather than stops: a stack no longer held leaves its cell empty and the later ones
        // keep their places, matching ItemIndexAt.
        if (entry.m_index == 0)
            continue;
        const int x = kGridLeft + kCell * (i % m_columns), y = kGridTop + kCell * (i / m_columns);
        box->m_hidden = 0;
        box->SetShow(1);
        box->Move(x, y + 20);
        DrawItemIconWithCount(x + 5, y + 2, entry, 0, 0);
    }
}

void CMergeItemWnd::OnDraw() {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(2, 2, &r, &g, &b);
    // Red goes in the lowest byte: r = 0x10, g = 0x20, b = 0x30 give 0x302010, and the fill adds
    // 0xFF on top.
    const uint32_t colour = static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
    DrawTitleBar(1, GetMsgString(kMsgTitle), m_w);
    FillBox(0, kTitleBand, m_w, m_h, colour | 0xFF000000u);
    DrawCells();
    DrawItems();
    DrawButtonBar(2, 0, 1);
}

void CMergeItemWnd::OnLBtnDown(int x, int y) {
    if (y < kTitleBand) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int index = ItemIndexAt(x, y);
    for (UICheckBox* box : m_checkBoxes)
        if (index >= 0 && box->m_secondNotifyId == index) {
            // Toggled before SelectSameKind, which reads the new state.
            box->SetCheck(box->m_state ? 0 : 1);
            break;
        }
    SelectSameKind(index);
}

void CMergeItemWnd::OnMouseHover(int x, int y) { ShowItemToolTip(x, y, ItemIndexAt(x, y)); }

void CMergeItemWnd::OnWheel(int delta) {
    if (m_scrollRange == 0)
        return;
    // Keeps at least one old row in view: 3 visible rows move by 2, and 4 or more by 3.
    const int step = std::min(m_visibleRows - 1, 3);
    SendMsg(m_scrollBar, kMsgScroll, delta < 0 ? step : -step, 0, 0, 0);
}

intptr_t CMergeItemWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    switch (msg) {
    case kMsgSameKind:
        SelectSameKind(static_cast<int>(a));
        break;
    case kMsgControl:
        if (a == kOk)
            SendMergeRequest();
        else if (a == kCancel || a == kClose)
            Cancel();
        break;
    case kMsgScroll:
        if (a != 0) {
            // Clamped before the cast so a large value can't wrap when narrowed to int;
            // UpdateScrollBar then limits the row to the real range.
            m_firstRow += static_cast<int>(std::clamp<intptr_t>(a, -100000, 100000));
            UpdateScrollBar();
            Invalidate();
        }
        break;
    case kMsgResize:
        if (a == kGripBottomRight)
            FitToGrid(static_cast<int>(b), static_cast<int>(c));
        break;
    case kMsgList:
        SetItemList(reinterpret_cast<const uint16_t*>(a), static_cast<int>(b));
        break;
    case kMsgMergeCount:
        SetStackCount(static_cast<int>(a), static_cast<int>(b));
        break;
    default:
        break;
    }
    return 0;
}
