/*
 * Shows a scrolling list from which the player picks one entry, and sends the choice or a
 * cancellation to the current mode. UIItemIdentifyWnd holds the shared work: rows, selection,
 * scrolling, drawing and the message switch. The other windows derive from it and override how a
 * row is added, what OK and Cancel send and, in some, how the list is drawn. Rows arrive by
 * message, a click sets m_selected, and the OK control reads the selected row before the window
 * deletes itself. GetStateRecords writes some of these lists out as records, and Restore reads
 * them back.
 */
#include "ui/windows/item/UIItemIdentifyWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "data/tables/SkillQuery.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateItems.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/StateRecord.h"

#include <algorithm>
#include <cstring>

namespace {
// The messages that carry a choice to the mode. The making and spell windows have two each and
// pick one by m_kind.
enum {
    kModeIdentify = 121,
    kModeCompose = 124,
    kModeHatchEgg = 146,
    kModeMakeArrow = 153,
    kModeSpell = 164,
    kModeMakeItem = 208,
    kModeSpellKind = 257,
};
// Record types for saved lists. A begin and an end record enclose the content, and Restore refuses
// data that does not start with the right begin type.
enum : uint16_t {
    kIdentifyBegin = 22300,
    kIdentifyEnd = 22301,
    kIdentifyList = 22303,
    kComposeBegin = 22350,
    kComposeEnd = 22351,
    kComposeList = 22353,
    kMakingBegin = 22100,
    kMakingEnd = 22101,
    kMakingKind = 22102,
    kMakingItem = 22103,
};
// Used twice: written at the head of a saved index list, and on restoring to find the handler for
// that list.
constexpr uint16_t kIdentifyPacket = 0x0177, kComposePacket = 0x017b;

// Low byte first, whatever the machine's own byte order: 0x0177 becomes 77 01. Get16 reads the
// same order back.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}
// Reads two bytes without a length check, so the caller must have made sure they are there.
uint32_t Get16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }

std::vector<uint8_t> Empty(uint16_t type) { return MakeStateRecord(type, nullptr, 0); }

// The bitmaps must be set before Create, because the button takes its size from them.
UIBitmapButton* AddButton(UIWindow* parent, const char* name, int x, int y, int id) {
    auto* b = new UIBitmapButton();
    const std::string base = UiFolderPrefix() + name;
    b->SetBitmapName((base + ".bmp").c_str(), 0);
    b->SetBitmapName((base + "_a.bmp").c_str(), 1);
    b->SetBitmapName((base + "_b.bmp").c_str(), 2);
    b->Create(b->m_bitmapWidth, b->m_bitmapHeight);
    b->Move(x, y);
    b->m_id = id;
    parent->AddChild(b);
    return b;
}

// Packs the colour with red in the lowest byte and full alpha on top: r 1, g 2, b 3 gives
// 0xFF030201.
uint32_t IdentifyChip(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(column, row, &r, &g, &b);
    return 0xFF000000u | static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16;
}
} // namespace

// ---- the shared list ---------------------------------------------------------------------------

void UIItemIdentifyWnd::OnCreate(int cx, int cy) {
    // Derived windows call this first and then set their own id and, where needed, title, so what
    // is set here are defaults for them.
    m_title = GetMsgString(521);
    m_firstRow = 0;
    m_selected = -1;
    m_columns = 1;
    m_visibleRows = 4;
    m_scrollable = 0;
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Create(cx - 15, 34, 1, cy - 55);
    AddChild(m_scrollBar);
    // Needs the scroll bar, the column count and the visible row count, so it comes after all
    // three are set.
    UpdateScrollRange();
    AddButton(this, "btn_ok", cx - 92, cy - 24, kCtlOk);
    m_enterControlId = kCtlOk;
    AddButton(this, "btn_cancel", cx - 46, cy - 24, kCtlCancel);
}

// Draws the rows from the first visible one on. Here index counts through the whole list to match
// m_selected, while k counts the drawn entries and gives the position. With m_firstRow 2, one
// column and 4 visible rows, entries 2 to 5 land on rows 0 to 3.
void UIItemIdentifyWnd::DrawRows() {
    const int top = DrawTitleBar(0, m_title.c_str(), 0);
    DrawBackground(top, 0, "");
    DrawButtonBar(2, 0, 1);
    int index = 0, k = 0;
    const int skip = m_firstRow * m_columns;
    for (const CItemRecord& r : m_rows) {
        const int listIndex = index++;
        if (listIndex < skip)
            continue;
        if (k >= m_visibleRows * m_columns)
            break;
        const int row = k / m_columns, y = 34 + kRowHeight * row;
        if (listIndex == m_selected)
            FillBox(5, 31 + kRowHeight * row, m_w - 24, 30, IdentifyChip(6, 2));
        DrawItemIcon(8, y, r, 0);
        DrawItemName(40, y, r, 0, 0, 12, 0);
        ++k;
    }
}

void UIItemIdentifyWnd::OnDraw() { DrawRows(); }

// Returns the list index under a point, or -1 outside the rows or below the last entry. The 34
// must match the top used in DrawRows, or clicks would pick a neighbouring row. x is only checked
// against the edges, so the result is the first entry of a row, which is the entry itself while
// there is one column.
int UIItemIdentifyWnd::HitTestEntry(int x, int y) {
    if (!(x > 3 && x <= m_w - 14 && y > 33 && y < m_visibleRows * kRowHeight + 34))
        return -1;
    const int wanted = (y - 34) / kRowHeight * m_columns;
    const int index = m_firstRow * m_columns + wanted;
    return index < static_cast<int>(m_rows.size()) ? index : -1;
}

void UIItemIdentifyWnd::OnLBtnDown(int x, int y) {
    // The top strip belongs to the frame, so a click there leaves the selection alone.
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // During playback the selection comes with the recorded control message, so live clicks must
    // not change it.
    if (g_replayPlaying)
        return;
    const int hit = HitTestEntry(x, y);
    // A click on empty space gives -1 and so clears the selection.
    if (hit != m_selected) {
        m_selected = hit;
        Invalidate();
    }
}

void UIItemIdentifyWnd::OnLBtnDblClk(int x, int y) {
    OnLBtnDown(x, y);
    // Goes through the control message instead of calling OnOk, so that a double click is recorded
    // like a press of the button.
    SendMsg(this, kMsgControl, kCtlOk, 0, 0, 0);
}

void UIItemIdentifyWnd::OnWheel(int delta) {
    if (!m_scrollable)
        return;
    // Keeps at least one old row in view when more than one is visible: 4 visible rows move by 3.
    // The scroll message then does the clamping.
    const int step = std::min(m_visibleRows - 1, 3);
    SendMsg(m_scrollBar, kMsgScroll, delta < 0 ? step : -step, 0, 0, 0);
}

// Recomputes the scroll state from the number of rows. It must run after rows are added or removed
// and after m_firstRow is changed, since it also brings m_firstRow back into range.
void UIItemIdentifyWnd::UpdateScrollRange() {
    if (!m_scrollBar)
        return;
    // Rounds up so that a part-filled last row counts: 7 entries in 2 columns make 4 rows. c is
    // then the number of rows that do not fit, which is also the highest first row.
    const int n = (static_cast<int>(m_rows.size()) + m_columns - 1) / m_columns;
    int c = n - m_visibleRows;
    if (c < 0) {
        m_scrollable = 0;
        c = 0;
    } else {
        m_scrollable = c != 0 ? 1 : 0;
    }
    if (m_scrollable) {
        m_scrollBar->SetRange(c, m_visibleRows, n);
        m_firstRow = std::clamp(m_firstRow, 0, n - m_visibleRows);
        m_scrollBar->SetPos(m_firstRow);
    } else {
        m_firstRow = 0;
        m_scrollBar->SetRange(0, m_visibleRows, n);
    }
    m_scrollBar->Invalidate();
}

// Gives null for no selection and for one past the end, which can happen when the list was emptied
// after the click. The pointer leads into m_rows, so use it before the rows change.
const CItemRecord* UIItemIdentifyWnd::SelectedRow() const {
    if (m_selected < 0 || m_selected >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &*std::next(m_rows.begin(), m_selected);
}

void UIItemIdentifyWnd::StoreInfo() { WriteLayout(m_layout, *this); }

void UIItemIdentifyWnd::ToMode(int msg, intptr_t a, intptr_t b) {
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SendMsg(msg, a, b, 0, 0);
}

// Without a selection the window stays open. DeleteWindow comes last, because no member may be
// used once the window is gone.
void UIItemIdentifyWnd::OnOk() {
    if (m_selected == -1)
        return;
    if (const CItemRecord* r = SelectedRow())
        ToMode(kModeIdentify, r->m_index);
    g_windowMgr.DeleteWindow(m_windowId);
}

void UIItemIdentifyWnd::OnCancel() {
    // An index of -1 tells the mode that nothing was picked.
    ToMode(kModeIdentify, -1);
    g_windowMgr.DeleteWindow(m_windowId);
}

// b is an inventory index and the first argument is unused. The row is a copy of the inventory
// record, so later changes to the inventory do not reach it.
void UIItemIdentifyWnd::AddRow(intptr_t, intptr_t b) {
    CItemRecord r;
    g_itemState.FindInventoryItemByIndex(r, static_cast<int>(b));
    // An index the inventory does not hold adds no row.
    if (r.m_itemName.empty())
        return;
    m_rows.push_back(r);
    m_rowCount = static_cast<uint32_t>(m_rows.size());
}

// Saves the list in the form of a packet: id, total length, then a 16-bit index per row. Three
// rows give a length of 4 + 2 * 3 = 10. RestoreIndexList can therefore hand it to the packet's
// normal handler.
std::vector<uint8_t> UIItemIdentifyWnd::IndexListRecords(uint16_t begin, uint16_t listType, uint16_t packetId,
                                                         uint16_t end) const {
    std::vector<uint8_t> out = Empty(begin);
    std::vector<uint8_t> packet;
    Put16(packet, packetId);
    Put16(packet, static_cast<uint32_t>(4 + 2 * m_rows.size()));
    for (const CItemRecord& r : m_rows)
        Put16(packet, static_cast<uint32_t>(r.m_index));
    AppendStateRecord(out, MakeStateRecordFromVector(listType, packet));
    AppendStateRecord(out, Empty(end));
    return out;
}

std::vector<uint8_t> UIItemIdentifyWnd::GetStateRecords() {
    return IndexListRecords(kIdentifyBegin, kIdentifyList, kIdentifyPacket, kIdentifyEnd);
}

// Does not add rows itself but passes the saved packet to its registered handler. The result is
// false only if the data does not start with the begin record; records that do not fit are
// skipped, and a missing end record is accepted.
bool UIItemIdentifyWnd::RestoreIndexList(const uint8_t* data, size_t size, uint16_t begin, uint16_t listType,
                                         uint16_t end, uint16_t packetId) {
    CStateRecordReader reader(data, size);
    SStateRecordHeader h;
    const uint8_t* payload = nullptr;
    if (!reader.Next(h, payload) || h.type != begin)
        return false;
    while (reader.Next(h, payload)) {
        if (h.type == end)
            return true;
        // At least 4 bytes are needed before the packet's id and length can be read below.
        if (h.type != listType || h.length < 4)
            continue;
        // The copied packet must lie within its record: its own length field is data too.
        const uint32_t length = Get16(payload + 2);
        if (Get16(payload) != packetId || length < 4 || length > h.length)
            continue;
        auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.m_mode);
        // Without a game mode or a handler for this id the packet is passed over and reading goes
        // on.
        if (ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(packetId); mode && handler) {
            const std::vector<uint8_t> copy(payload, payload + length);
            handler(*mode, copy.data(), static_cast<uint16_t>(length));
        }
    }
    return true;
}

bool UIItemIdentifyWnd::Restore(const uint8_t* data, size_t size) {
    return RestoreIndexList(data, size, kIdentifyBegin, kIdentifyList, kIdentifyEnd, kIdentifyPacket);
}

intptr_t UIItemIdentifyWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    switch (msg) {
    case kMsgEmpty:
        m_rows.clear();
        m_rowCount = 0;
        return 0;
    case kMsgAddRow:
        AddRow(a, b);
        SendMsg(this, kMsgRefresh, 0, 0, 0, 0);
        return 0;
    case kMsgRefresh:
        UpdateScrollRange();
        Invalidate();
        return 0;
    case kMsgScroll:
    case kMsgPageUp:
    case kMsgPageDown: {
        // Returns how many rows the list really moved after clamping. With 6 rows, 4 visible and
        // the first at 1, a page down asks for 4, is held at 2 and returns 1.
        const int before = m_firstRow;
        if (msg == kMsgScroll)
            m_firstRow += static_cast<int>(a);
        else if (msg == kMsgPageUp)
            m_firstRow -= m_visibleRows - 1;
        else
            m_firstRow += m_visibleRows - 1;
        if (m_firstRow < 0)
            m_firstRow = 0;
        UpdateScrollRange();
        if (m_firstRow != before)
            Invalidate();
        return m_firstRow - before;
    }
    case kMsgLayout:
        // Only these two windows have a saved layout; for the others the message does nothing
        // here.
        if (m_windowId == kWndItemIdentify || m_windowId == kWndItemComposition)
            m_layout = TakeLayout(this, a,
                                  m_windowId == kWndItemIdentify ? UIRectInfo::ITEMIDENTIFY
                                                                 : UIRectInfo::ITEMCOMPOSITION);
        return 0;
    case kMsgRestore:
        if (a && b > 0)
            Restore(reinterpret_cast<const uint8_t*>(a), static_cast<size_t>(b));
        return 0;
    case kMsgControl: {
        RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                          m_selected);
        // In playback c carries the selected row, with -1 for none. It is checked against the rows
        // first, so OnOk works on the recorded choice.
        if (g_replayPlaying) {
            // A recorded selection that names no row does nothing.
            if (c != -1 && (c < 0 || c >= static_cast<intptr_t>(m_rows.size())))
                return 0;
            m_selected = static_cast<int>(c);
            if (m_windowId == kWndMakingArrowList)
                Invalidate();
        }
        // OnOk and OnCancel are the derived window's own versions, so this switch serves the whole
        // family. Both may delete the window, hence the immediate return.
        if (a == kCtlOk) {
            OnOk();
            return 0;
        }
        if (a == kCtlCancel) {
            OnCancel();
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---- card insertion -----------------------------------------------------------------------------

void UIItemCompositionWnd::OnCreate(int cx, int cy) {
    // The base goes first, because it sets the title that is replaced below.
    UIItemIdentifyWnd::OnCreate(cx, cy);
    m_windowId = kWndItemComposition;
    m_title = GetMsgString(522);
    m_cardIndex = 0;
}

// Sends the chosen item together with the card that is to go into it. A selection that no longer
// names a row sends the same pair of -1 as Cancel, and the window still closes.
void UIItemCompositionWnd::OnOk() {
    if (m_selected == -1)
        return;
    if (const CItemRecord* r = SelectedRow())
        ToMode(kModeCompose, r->m_index, m_cardIndex);
    else
        ToMode(kModeCompose, -1, -1);
    g_windowMgr.DeleteWindow(kWndItemComposition);
}

void UIItemCompositionWnd::OnCancel() {
    ToMode(kModeCompose, -1, -1);
    g_windowMgr.DeleteWindow(kWndItemComposition);
}

std::vector<uint8_t> UIItemCompositionWnd::GetStateRecords() {
    return IndexListRecords(kComposeBegin, kComposeList, kComposePacket, kComposeEnd);
}

bool UIItemCompositionWnd::Restore(const uint8_t* data, size_t size) {
    return RestoreIndexList(data, size, kComposeBegin, kComposeList, kComposeEnd, kComposePacket);
}

intptr_t UIItemCompositionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                       intptr_t d) {
    if (msg == kMsgCardIndex) {
        // The card's index must arrive before OK, which sends it along. A 0 is stored too but
        // leaves the title as it is; any other index puts the card's name in brackets after the
        // title.
        m_cardIndex = static_cast<int>(a);
        if (a != 0) {
            CItemRecord card;
            g_itemState.FindInventoryItemByIndex(card, m_cardIndex);
            m_title = std::string(GetMsgString(522)) + " (" + card.GetDisplayName() + ")";
            Invalidate();
        }
        return 0;
    }
    return UIItemIdentifyWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---- pet eggs -----------------------------------------------------------------------------------

void UIPetEggListWnd::OnCreate(int cx, int cy) {
    UIItemIdentifyWnd::OnCreate(cx, cy);
    m_windowId = kWndPetEggList;
}

void UIPetEggListWnd::OnDraw() {
    // Set on each draw, and before DrawRows, which uses m_title for the title bar.
    m_title = GetMsgString(599);
    DrawRows();
}

// Marks the chosen egg in the inventory and notes its index before the mode is told, so both are
// in place when the message is handled. An open item window is redrawn to show the mark.
void UIPetEggListWnd::OnOk() {
    const CItemRecord* row = SelectedRow();
    if (!row)
        return;
    CItemRecord egg = *row;
    egg.m_isDamaged = 1; // the egg of the pet that is out
    g_itemState.UpdateInventoryItem(egg, true);
    g_companionState.m_petEggIndex = egg.m_index;
    if (UIWindow* items = g_windowMgr.GetWindow(kWndItem))
        items->Invalidate();
    ToMode(kModeHatchEgg, egg.m_index);
    g_windowMgr.DeleteWindow(kWndPetEggList);
}

// Sends nothing to the mode, unlike Cancel in the other lists.
void UIPetEggListWnd::OnCancel() { g_windowMgr.DeleteWindow(kWndPetEggList); }

// ---- making -------------------------------------------------------------------------------------

void UIMakingArrowListWnd::OnCreate(int cx, int cy) {
    UIItemIdentifyWnd::OnCreate(cx, cy);
    m_windowId = kWndMakingArrowList;
}

void UIMakingArrowListWnd::OnDraw() {
    m_title = "LIST";
    DrawRows();
}

// a is a pointer to a 32-bit item id, not an inventory index. It is read during the call and not
// kept, so a caller may pass the address of a local, as Restore does. The record is made from the
// low 16 bits of the id and set as identified.
void UIMakingArrowListWnd::AddRow(intptr_t a, intptr_t) {
    const auto* id = reinterpret_cast<const int32_t*>(a);
    if (!id)
        return;
    CItemRecord r;
    r.Clear();
    r.SetItemId(*id & 0xFFFF);
    r.m_isIdentified = 1;
    m_rows.push_back(r);
    m_rowCount = static_cast<uint32_t>(m_rows.size());
}

void UIMakingArrowListWnd::OnOk() {
    const CItemRecord* r = SelectedRow();
    if (!r)
        return;
    // Kind 2 has a message of its own; the other kinds share one and send the kind as its second
    // value. OnCancel must split them the same way.
    if (m_kind == 2)
        ToMode(kModeMakeArrow, r->GetItemId());
    else
        ToMode(kModeMakeItem, r->GetItemId(), m_kind);
    g_windowMgr.DeleteWindow(kWndMakingArrowList);
}

void UIMakingArrowListWnd::OnCancel() {
    if (m_kind == 2)
        ToMode(kModeMakeArrow, -1);
    else
        ToMode(kModeMakeItem, -1, m_kind);
    g_windowMgr.DeleteWindow(kWndMakingArrowList);
}

// Writes a record per item id and then the kind. Restore goes by record type, so it does not
// depend on this order.
std::vector<uint8_t> UIMakingArrowListWnd::GetStateRecords() {
    std::vector<uint8_t> out = Empty(kMakingBegin);
    for (const CItemRecord& r : m_rows) {
        std::vector<uint8_t> id;
        Put32(id, static_cast<uint32_t>(r.GetItemId()));
        AppendStateRecord(out, MakeStateRecordFromVector(kMakingItem, id));
    }
    std::vector<uint8_t> kind;
    Put16(kind, static_cast<uint16_t>(m_kind));
    AppendStateRecord(out, MakeStateRecordFromVector(kMakingKind, kind));
    AppendStateRecord(out, Empty(kMakingEnd));
    return out;
}

// Feeds the saved values back through SendMsg, so restored rows take the same path as live ones.
// Records of another type or too short are skipped.
bool UIMakingArrowListWnd::Restore(const uint8_t* data, size_t size) {
    CStateRecordReader reader(data, size);
    SStateRecordHeader h;
    const uint8_t* payload = nullptr;
    if (!reader.Next(h, payload) || h.type != kMakingBegin)
        return false;
    while (reader.Next(h, payload)) {
        if (h.type == kMakingEnd)
            break;
        if (h.type == kMakingKind && h.length >= 2) {
            // The cast to int16_t keeps the sign of the stored kind: 0xFFFF comes back as -1.
            SendMsg(this, kMsgLayout, static_cast<int16_t>(Get16(payload)), 0, 0, 0);
        } else if (h.type == kMakingItem && h.length >= 4) {
            int32_t id = 0;
            // Copied bytewise, because the payload need not be aligned for an int32_t.
            std::memcpy(&id, payload, 4);
            SendMsg(this, kMsgAddRow, reinterpret_cast<intptr_t>(&id), 0, 0, 0);
        }
    }
    return true;
}

intptr_t UIMakingArrowListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                       intptr_t d) {
    // In this window the layout message carries the kind, so it must be caught before the base,
    // which gives it another meaning.
    if (msg == kMsgLayout) {
        m_kind = static_cast<int16_t>(a & 0xFFFF);
        return 0;
    }
    return UIItemIdentifyWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---- spells -------------------------------------------------------------------------------------

void UISpellListWnd::OnCreate(int cx, int cy) {
    UIItemIdentifyWnd::OnCreate(cx, cy);
    m_windowId = kWndSpellList;
}

// Draws from m_skillIds, since the matching entries in m_rows are blank. It can start right at the
// first visible index, and uses the same row positions as DrawRows so that HitTestEntry fits both.
void UISpellListWnd::OnDraw() {
    const int top = DrawTitleBar(1, GetMsgString(697), 0);
    DrawBackground(top, 0, "");
    DrawButtonBar(2, 0, 1);
    const int skip = m_firstRow * m_columns;
    int k = 0;
    for (int i = skip; i < static_cast<int>(m_skillIds.size()) && k < m_visibleRows * m_columns; ++i, ++k) {
        const int row = k / m_columns, y = 34 + kRowHeight * row;
        if (i == m_selected)
            FillBox(5, y - 3, m_w - 24, 30, IdentifyChip(6, 2));
        const int skill = m_skillIds[static_cast<size_t>(i)];
        // Either name can be null for a skill; empty text takes its place below, as a null must
        // not go into the string.
        const char* idName = GetSkillIdName(skill);
        DrawBitmap(8, y, GetUiBitmap(UiFolderPrefix() + "item\\" + (idName ? idName : "") + ".bmp"), true);
        const char* name = GetSkillName(skill);
        TextOut(40, y + 4, name ? name : "", 0, 0, 12, 0, 0);
    }
}

// Adds a blank row beside each skill id, because scrolling, hit testing and the playback check
// count m_rows. Without it the list could not be scrolled or clicked.
void UISpellListWnd::AddRow(intptr_t a, intptr_t) {
    m_skillIds.push_back(static_cast<int32_t>(a));
    CItemRecord empty;
    empty.Clear();
    m_rows.push_back(empty);
    m_rowCount = static_cast<uint32_t>(m_rows.size());
}

void UISpellListWnd::OnOk() {
    // Checks against m_skillIds and not m_rows, as the id is what gets sent.
    if (m_selected < 0 || m_selected >= static_cast<int>(m_skillIds.size()))
        return;
    const int skill = m_skillIds[static_cast<size_t>(m_selected)];
    // Kind 0 sends the skill alone; any other kind uses the second message and goes along with it.
    if (m_kind == 0)
        ToMode(kModeSpell, skill);
    else
        ToMode(kModeSpellKind, skill, m_kind);
    g_windowMgr.DeleteWindow(kWndSpellList);
}

// Here 0 in place of a skill id stands for no choice, where the item lists send -1.
void UISpellListWnd::OnCancel() {
    if (m_kind == 0)
        ToMode(kModeSpell, 0);
    else
        ToMode(kModeSpellKind, 0, m_kind);
    g_windowMgr.DeleteWindow(kWndSpellList);
}

intptr_t UISpellListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // The kind decides which message OK and Cancel send, so it must be set before either is
    // pressed.
    if (msg == kMsgKind) {
        m_kind = static_cast<int16_t>(a);
        return 0;
    }
    return UIItemIdentifyWnd::SendMsg(sender, msg, a, b, c, d);
}
