/*
 * Builds and runs the common parts of the lapine boxes. A box places a list and three buttons; the
 * list stacks rows, each holding its own copy of an inventory entry. A selected row marks itself
 * and tells its parent, and the list then clears the other rows; drops and wheel turns on a row
 * are also handed to the parent. Rows leave in two steps, hidden first and then removed by the
 * next layout. Notices are timed by the millisecond clock, and the help text and numbers come from
 * script tables.
 */
#include "ui/windows/itemwork/LapineParts.h"

#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "platform/time/Time.h"
#include "res/BitmapRes.h"
#include "state/GameStateItems.h"
#include "ui/DragInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/core/ItemNamePieces.h"
#include "ui/windows/itemwork/ItemWorkShared.h"
#include "ui/windows/itemwork/UILapineScrollBar.h"

namespace lapine {

namespace {

constexpr uint32_t kListColour = 0xFFFFF7F7; // GDI 0xFFF7F7, opaque
constexpr uint32_t kNameColour = 0x000000, kGreyNameColour = 0x969696, kNameShadow = 0xE0E0E0;
constexpr uint32_t kLabelColour = 0xCD7A51, kHelpColour = 0x844A42, kNoticeColour = 0xFF0000;
constexpr int kWheelPixels = 15;
constexpr int kFirstRowY = 7;
constexpr int kMsgMaterialsLabel = 2896;

// The stem is joined with four endings, so "btn_make" loads "btn_make_out.bmp" and its three
// companions. The pictures are set before Create because the button takes its size from them.
UIBitmapButton* AddButton(UIWindow& parent, const char* stem, int id, int x, int y) {
    auto* button = new UIBitmapButton();
    const char* looks[4] = {"_out.bmp", "_over.bmp", "_press.bmp", "_dis.bmp"};
    for (int i = 0; i < 4; ++i)
        button->SetBitmapName(Picture((std::string(stem) + looks[i]).c_str()).c_str(), i);
    button->Create(button->m_bitmapWidth, button->m_bitmapHeight);
    button->Move(x, y);
    button->m_id = id;
    parent.AddChild(button);
    return button;
}

} // namespace

// Cut to the same 259 bytes as NameWithOptions, but without the option count.
std::string TitleOf(UIWindow* box, const CItemRecord& item) {
    return SplitItemDisplayName(box, item, true, false).text.substr(0, 259);
}

std::string Picture(const char* name) { return UiName((std::string("lapine\\") + name).c_str()); }

std::string AskHelpText(const char* table, int boxItemId) {
    const char* text = nullptr;
    // The null check matters even after a successful call: a std::string must not be built from a
    // null pointer.
    if (!LuaCallTableFunction(DataMainScript(), table, "get_need_source_string", "d>s", boxItemId, &text) ||
        !text)
        return {};
    return std::string(text);
}

int AskNumber(const char* table, const char* function, int boxItemId, int previous) {
    int value = 0;
    return LuaCallTableFunction(DataMainScript(), table, function, "d>d", boxItemId, &value) ? value
                                                                                             : previous;
}

// ---------------------------------------------------------------- a row

void Row::SetItem(int index) {
    g_itemState.FindInventoryItemByIndex(m_item, index);
    // The name is built from the fresh copy and only then stored in it as the extra name. OnDraw
    // shows the extra name, the hover balloon m_name.
    m_name = itemwork::NameWithOptions(this, m_item);
    m_item.SetExtraName(m_name);
    Invalidate();
}

// The row sets only its own flag; the message lets the list clear the others, which keeps the
// selection single.
void Row::Select() {
    m_selected = 1;
    Invalidate();
    if (m_parent)
        m_parent->SendMsg(this, kMsgControl, 0, 0, 0, 0);
}

// The point is shifted into the parent's coordinates: a drop at y 10 on a row at y 37 arrives as
// 47. Without a parent to take the drop, the drag is ended here.
void Row::OnDrop(int x, int y, const CDragInfo* info) {
    if (m_parent)
        m_parent->OnDrop(x + m_x, y + m_y, info);
    else
        itemwork::EndItemDrag();
}

// The selection picture is drawn before the icon and the name so that it lies behind them.
void Row::OnDraw() {
    ClearBitmap(kListColour);
    if (m_selected)
        if (CBitmapRes* selection = GetUiBitmap(Picture("list_selected_item.bmp")))
            DrawBitmap(32, 0, selection, true);
    if (m_unusable)
        DrawItemIconGreyWithCount(1, 4, 3, m_item, 0, 0);
    else
        DrawItemIconWithCount(4, 3, m_item, 0, 0);
    std::string shown;
    // The name starts at x 36 and gets 100 pixels, which ends exactly at the row width of 136.
    FitTextToWidth(shown, 100, m_item.m_extraName.c_str(), 0, 12, 0);
    TextOutShadow(36, 9, shown.c_str(), 0, m_unusable ? kGreyNameColour : kNameColour, kNameShadow, 0, 12, 0);
}

void Row::OnMouseHover(int x, int y) {
    UIFrameWnd::OnMouseMove(x, y);
    // Shows the full name, which the row itself may have shortened, 20 pixels above the row's top
    // edge.
    itemwork::ShowBalloon(*this, m_name, 0, -20, 0xFFFFFFFFu);
}

void Row::OnRBtnDown(int, int) {
    if (HasItem())
        itemwork::DescribeItem(this, m_item);
}

void Row::OnWheel(int delta) {
    if (m_parent)
        m_parent->OnWheel(delta);
}

// ---------------------------------------------------------------- the list

void List::OnCreate(int cx, int cy) {
    // The existing bar is removed first, while m_vScrollBar still points to it.
    if (m_vScrollBar)
        RemoveContentWindow(m_vScrollBar, true);
    // At the list's width of 150 the bar starts at x 141, clear of the 136-pixel rows.
    m_vBarWidth = 9;
    auto* bar = new UILapineScrollBar();
    bar->Create(cx - m_vBarWidth, 0, 1, cy - m_hBarHeight);
    m_vScrollBar = bar;
    AddChild(bar);
}

void List::OnDraw() { ClearBitmap(kListColour); }

void List::OnWheel(int delta) {
    // Sent as if the bar itself had moved. A negative delta scrolls by +15, half a row, and
    // nothing happens while no bar is needed.
    if (m_vScrollBar && m_vBarNeeded)
        SendMsg(m_vScrollBar, 7, delta < 0 ? kWheelPixels : -kWheelPixels, 0, 0, 0);
}

Row* List::GetSelectedRow() const {
    for (Row* row : m_rows)
        if (row->m_selected == 1)
            return row;
    return nullptr;
}

Row* List::FindRow(int index) const {
    for (Row* row : m_rows)
        if (row->m_item.m_index == index)
            return row;
    return nullptr;
}

// Does not place the row; its position is set at the next layout, which kMsgLapineLayout asks for.
void List::AppendRow(Row* row) {
    SetContentWindow(row);
    row->Invalidate();
    m_rows.push_back(row);
}

void List::DropVanishedRows() {
    for (Row* row : m_rows) {
        CItemRecord entry;
        g_itemState.FindInventoryItemByIndex(entry, row->m_item.m_index);
        // An index of 0 in the looked-up record means the stack is gone. The row is only hidden
        // here, since erasing it would upset the loop; Layout removes it.
        if (entry.m_index == 0)
            row->SetShow(0);
    }
    Layout();
}

void List::Layout() {
    // Visible rows are stacked without gaps at 7, 37, 67 and so on, so a removed row's place
    // closes up.
    int y = kFirstRowY;
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        Row* row = *it;
        if (row->m_show == 0) {
            // A hidden row leaves the list but stays a child until the list goes.
            row->Invalidate();
            it = m_rows.erase(it);
            continue;
        }
        SetContentPos(row, 0, y);
        y += kRowHeight;
        ++it;
    }
    UpdateScrollBars();
    Invalidate();
}

intptr_t List::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgControl) {
        // Control messages from senders other than a row give null here and leave the selection
        // alone.
        if (auto* selected = dynamic_cast<Row*>(sender)) {
            for (Row* row : m_rows)
                if (row != selected) {
                    row->m_selected = 0;
                    row->Invalidate();
                }
            Invalidate();
        }
    } else if (msg == kMsgLapineLayout) {
        Layout();
    }
    // Handled messages still go on to the scroll window.
    return UIScrollWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---------------------------------------------------------------- the box frame

void Box::CreateParts(List* list, int makeId) {
    AddBaseButton();
    AddCloseButton("", m_w);
    // The list covers y 17 to 221, so the bottom buttons at y 226 clear it.
    list->Create(kListWidth, kListHeight);
    list->Move(241, 17);
    AddChild(list);
    m_cancelButton = AddButton(*this, "btn_cancel", kCancel, 280, 226);
    m_makeButton = AddButton(*this, "btn_make", makeId, 340, 226);
    m_moveButton = AddButton(*this, "btn_moveitem", kMove, 213, 110);
}

void Box::SetOkDisabled(int flag) {
    m_waiting = flag ? 1 : 0;
    if (m_makeButton) {
        m_makeButton->m_disabled = m_waiting;
        m_makeButton->Invalidate();
    }
    Invalidate();
}

void Box::SetButtonDisabled(UIBitmapButton* button, bool disabled) {
    if (!button || (button->m_disabled != 0) == disabled)
        return;
    button->m_disabled = disabled ? 1 : 0;
    button->Invalidate();
    Invalidate();
}

// Restarts the time on each call; a null or empty text takes the notice away at once.
void Box::ShowNotice(const char* text) {
    m_noticeStart = plat::TimeMs();
    m_noticeText = text ? text : "";
    Invalidate();
}

bool Box::NoticeShowing() const {
    // Unsigned difference: the millisecond clock wraps.
    return !m_noticeText.empty() && plat::TimeMs() - m_noticeStart < m_noticeDuration;
}

intptr_t Box::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgLapineNotice)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    ShowNotice(reinterpret_cast<const char*>(a));
    return 0;
}

void Box::ExpireNotice() {
    // Clears strictly after the duration, while NoticeShowing already stops at it: at exactly 3000
    // ms the text is hidden but still stored.
    if (plat::TimeMs() - m_noticeStart > m_noticeDuration)
        m_noticeText.clear();
}

void Box::DrawNotice() {
    if (!NoticeShowing())
        return;
    if (CBitmapRes* icon = GetUiBitmap(Picture("icon_notify.bmp")))
        DrawBitmap(6, 229, icon, true);
    TextOut(25, 230, m_noticeText.c_str(), 0, 0, 12, kNoticeColour, 0);
}

void Box::DrawLabels(int x, int width) {
    TextOutCentered(x, 47, GetMsgString(kMsgMaterialsLabel), width, 0, 11, kLabelColour, 0);
    TextOutCentered(x, 63, m_helpText.c_str(), width, 0, 11, kHelpColour, 0);
}

} // namespace lapine
