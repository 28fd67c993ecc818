// The crafting windows: the list of makeable items, the process window with its additive slots,
// and the result panel.
#include "ui/windows/itemwork/MakeTargetWnds.h"

#include "base/MsgFormat.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "mode/game/ModeMessages.h"
#include "res/BitmapRes.h"
#include "state/GameStateItems.h"
#include "state/GameStatePlayer.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIListBox.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/StateRecord.h"
#include "ui/windows/itemwork/ItemChoiceWnds.h"
#include "ui/windows/system/SystemWndShared.h"

#include <cstring>
#include <string>

namespace {

// Ids of the saved state: a begin record, payload records and an end record per window.
// GetStateRecords writes them and Restore looks for the same ids, so a changed value no longer
// matches state saved before.
enum : uint16_t {
    kListBegin = 22050,
    kListEnd = 22051,
    kListLine = 22052,
    kProcessBegin = 22000,
    kProcessEnd = 22001,
    kProcessTarget = 22002,
};
enum : int {
    kTitleMakeList = 425,
    kMake = 426,
    kMaterialsNeeded = 427,
    kMakeFailed = 428,
    kMakeSucceeded = 429,
    kMakeFailedLine = 430,
    kMakeSucceededLine = 431,
};
constexpr int kDragInventory = 1;

// Copies with memcpy because a payload pointer need not be aligned for a 32-bit read. The bytes
// are taken in the machine's own order, which agrees with Le32Bytes on a little-endian processor.
int32_t MakeLe32(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v);
}
// Lowest byte first, shifted as unsigned so that a negative value splits the same way: 994 is
// 0x3E2 and becomes E2 03 00 00.
std::vector<uint8_t> Le32Bytes(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

// The test for an occupied slot: name and id must both be set. Empty and cleared records have to
// fail it, or a slot would count as taken.
bool Filled(const CItemRecord& r) { return !r.m_itemName.empty() && r.GetItemId() != 0; }

CItemRecord IdentifiedRecord(int itemId) {
    CItemRecord r;
    r.SetItemId(itemId);
    r.m_isIdentified = 1;
    return r;
}

void RefreshInventoryWindow() {
    if (UIWindow* items = g_windowMgr.GetWindow(kWndItem))
        items->SendMsg(nullptr, kMsgInventoryChanged, 0, 0, 0, 0);
}

/// The crafting request: the target and the three slots (the game mode reads the first two as a
/// pair and the third apart).
void SendMakeRequest(int target, const CItemRecord (&slots)[UIMakeTargetProcessWnd::kSlots]) {
    // Only addresses travel in the message, so the three records must stay in place until the call
    // returns. The array reference in the signature fixes the length at kSlots, which keeps
    // slots[2] in range.
    syswnd::ModeMsg(modemsg::kMakeItem, target, reinterpret_cast<intptr_t>(&slots[0]),
                    reinterpret_cast<intptr_t>(&slots[2]));
}

/// An item name drawn piece by piece and a white shadowed text right after it.
void NameThenText(UIFrameWnd& w, int y, const CItemRecord& item, const char* text) {
    const int width = w.DrawItemName(16, y, item, 0, 0, 12, 0);
    w.TextOutShadow(16 + width, y, text ? text : "", 0, kWhite, kBlack, 0, 12, 0);
}

} // namespace

// ---- the list of makeable items ------------------------------------------------------------------

bool UIMakeTargetListWnd::MakesWithoutMaterials(int job) { return job == 4054 || job == 4060 || job == 4096; }

void UIMakeTargetListWnd::OnCreate(int cx, int cy) {
    m_listBox = itemchoice::CreateListLayout(*this, cx, cy);
}

void UIMakeTargetListWnd::OnDraw() { itemchoice::DrawListFrame(*this, 1, GetMsgString(kTitleMakeList)); }

void UIMakeTargetListWnd::Choose() {
    if (m_itemIds.empty()) {
        g_windowMgr.DeleteWindow(kWindowId);
        return;
    }
    const int selected = itemchoice::Selection(m_listBox);
    // The row number of the list box serves as index into m_itemIds, which works only while
    // kMsgAddLine fills both in step. No selection, or a row beyond the ids, leaves the window
    // open.
    if (selected < 0 || selected >= static_cast<int>(m_itemIds.size()))
        return;
    const int itemId = m_itemIds[static_cast<size_t>(selected)];
    // These jobs skip the process window: the request leaves at once with three empty records in
    // place of additives.
    if (MakesWithoutMaterials(g_playerState.m_job)) {
        const CItemRecord none[UIMakeTargetProcessWnd::kSlots]{};
        SendMakeRequest(itemId, none);
        g_windowMgr.DeleteWindow(kWindowId);
        return;
    }
    // The process window gets its target and then the place where the list stands. The list is
    // deleted last because m_x and m_y are still read here.
    if (UIWindow* process = g_windowMgr.MakeWindow(UIMakeTargetProcessWnd::kWindowId)) {
        process->SendMsg(this, kMsgTarget, itemId, 0, 0, 0);
        process->Move(m_x, m_y);
    }
    g_windowMgr.DeleteWindow(kWindowId);
}

std::vector<uint8_t> UIMakeTargetListWnd::GetStateRecords() {
    std::vector<uint8_t> out = MakeStateRecord(kListBegin, nullptr, 0);
    for (int id : m_itemIds)
        AppendStateRecord(out, MakeStateRecordFromVector(kListLine, Le32Bytes(id)));
    AppendStateRecord(out, MakeStateRecord(kListEnd, nullptr, 0));
    return out;
}

void UIMakeTargetListWnd::Restore(const uint8_t* data, size_t size) {
    // Each saved id goes through kMsgAddLine instead of straight into m_itemIds, so that the list
    // box gets its row too.
    itemchoice::WalkStateBlock(
        data, size, kListBegin, kListLine, kListEnd, 4,
        [this](const uint8_t* payload) { SendMsg(this, kMsgAddLine, MakeLe32(payload), 0, 0, 0); });
}

intptr_t UIMakeTargetListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    if (itemchoice::SharedListMsg(m_listBox, sender, msg, a, b, c, d,
                                  [this](const uint8_t* data, size_t size) { Restore(data, size); }))
        return 0;
    switch (msg) {
    case kMsgAddLine:
        m_itemIds.push_back(static_cast<int>(a));
        if (m_listBox)
            m_listBox->AddItem(itemchoice::IdentifiedName(static_cast<int>(a)).c_str());
        Invalidate();
        return 0;
    case kMsgControl:
        itemchoice::RecordControl(*this, m_listBox, a, b, c);
        if (a == kCtlOk) {
            if (itemchoice::TakeRecordedSelection(m_listBox, d))
                Choose();
            return 0;
        }
        if (a == kCtlCancel) {
            // Cancel still sends a request, with target 0 and empty records, before the window
            // goes.
            const CItemRecord none[UIMakeTargetProcessWnd::kSlots]{};
            SendMakeRequest(0, none);
            g_windowMgr.DeleteWindow(kWindowId);
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---- the process window --------------------------------------------------------------------------

UIMakeTargetProcessWnd::~UIMakeTargetProcessWnd() {
    // OK and Cancel set m_settled before they delete the window, so the slots are returned here
    // only for other ways of closing. After OK the slots are still filled, and without the flag
    // the items just sent with the request would come back.
    if (!m_settled && ReturnMaterials(false))
        g_windowMgr.NotifyItemListChanged();
}

// Clearing each slot right after its item goes back keeps a second call from adding the same item
// twice. The result lets the caller give one list notice for all slots together.
bool UIMakeTargetProcessWnd::ReturnMaterials(bool notify) {
    bool any = false;
    for (CItemRecord& r : m_materials) {
        if (!Filled(r))
            continue;
        g_itemState.AddInventoryItem(r, notify);
        r.Clear();
        any = true;
    }
    return any;
}

void UIMakeTargetProcessWnd::OnCreate(int cx, int cy) { itemchoice::AddOkCancel(*this, cx, cy, true); }

void UIMakeTargetProcessWnd::OnDrop(int, int, const CDragInfo* info) {
    // The first empty slot wins: with slot 0 filled and 1 and 2 empty, the loop stops at slot = 1.
    // When all three are filled, slot stays -1 and the item is refused below.
    if (!IsAdditiveTarget(m_targetItemId) && info && info->m_kind == kDragInventory) {
        int slot = -1;
        for (int i = 0; i < kSlots && slot < 0; ++i)
            if (!Filled(m_materials[i]))
                slot = i;
        // At most one of the three additives may be an element item; other additives may repeat
        // while slots are free.
        bool elementTaken = false;
        for (const CItemRecord& r : m_materials)
            elementTaken = elementTaken || (Filled(r) && r.IsForgeElementItem());
        CItemRecord item;
        g_itemState.FindInventoryItemByIndex(item, info->m_index);
        if (slot >= 0 && Filled(item) && item.IsForgeAddition() &&
            !(item.IsForgeElementItem() && elementTaken)) {
            m_materials[slot] = item;
            // The copied record carries the count of the whole stack, but a slot holds one piece:
            // from a stack of 5 the slot gets 1 and the inventory gives up 1. The two must stay
            // equal, since ReturnMaterials adds the slot's record back as it stands.
            m_materials[slot].m_count = 1;
            g_itemState.RemoveInventoryItem(info->m_index, 1);
            RefreshInventoryWindow();
            Invalidate();
        }
    }
    // A target without slots takes nothing, but the drag still ends here rather than running on.
    syswnd::ModeMsg(modemsg::kEndDrag);
}

int UIMakeTargetProcessWnd::GetMaterialSlotAt(int x, int y) const {
    // Both limits are exclusive: with m_h = 200 the strip covers y 145 to 167. Targets without
    // slots give -1 everywhere, matching OnDraw, which draws no slots for them.
    if (IsAdditiveTarget(m_targetItemId) || !(m_h - 56 < y && y < m_h - 32))
        return -1;
    // The columns start where OnDraw puts the slot backgrounds, at x = 4, 36 and 68. Both edges
    // count, so 34 is still slot 0, 35 lies in the gap and 36 begins slot 1.
    static constexpr struct { int left, right; } kColumns[kSlots] = {{4, 34}, {36, 66}, {68, 98}};
    for (int i = 0; i < kSlots; ++i)
        if (x >= kColumns[i].left && x <= kColumns[i].right)
            return i;
    return -1;
}

CItemRecord UIMakeTargetProcessWnd::GetMaterialAt(int x, int y) const {
    const int slot = GetMaterialSlotAt(x, y);
    return slot >= 0 ? m_materials[slot] : CItemRecord();
}

void UIMakeTargetProcessWnd::OnLBtnDown(int x, int y) {
    const CItemRecord r = GetMaterialAt(x, y);
    if (!Filled(r)) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    syswnd::ModeMsg(modemsg::kDragNameEntry, reinterpret_cast<intptr_t>(r.m_itemName.c_str()));
}

void UIMakeTargetProcessWnd::OnDraw() {
    itemchoice::DrawListFrame(*this, 0, "");
    if (!IsAdditiveTarget(m_targetItemId)) {
        const std::string bar =
            ResolveUiPath((UiFolderPrefix() + "basic_interface\\btnbar_right2.bmp").c_str());
        const CBitmapRes* right = GetBitmapRes(bar.c_str());
        const int barHeight = right ? right->GetHeight() : 0;
        for (int i = 0; i < kSlots; ++i) {
            const int x = 8 + 32 * i;
            DrawItemWinMid(x - 4, m_h - barHeight - 32);
            if (Filled(m_materials[i]))
                DrawItemIcon(x, m_h - barHeight - 28, m_materials[i], 0);
        }
    }
    const CItemRecord target = IdentifiedRecord(m_targetItemId);
    NameThenText(*this, 2, target, GetMsgString(kMake));
    NameThenText(*this, 22, target, GetMsgString(kMaterialsNeeded));
    const std::vector<const char*>& lines = FindMetalProcessLines(m_targetItemId);
    // Lines stand 20 pixels apart, so the third (i = 2) is drawn at y = 82. A null entry is drawn
    // as empty text and keeps its row.
    for (size_t i = 0; i < lines.size(); ++i)
        TextOut(16, 42 + 20 * static_cast<int>(i), lines[i] ? lines[i] : "", 0, 0, 12, kBlack, 0);
}

void UIMakeTargetProcessWnd::Send(int target) { SendMakeRequest(target, m_materials); }

// The slots are left out of the state: a restored window learns its target but not the additives.
std::vector<uint8_t> UIMakeTargetProcessWnd::GetStateRecords() {
    std::vector<uint8_t> out = MakeStateRecord(kProcessBegin, nullptr, 0);
    AppendStateRecord(out, MakeStateRecordFromVector(kProcessTarget, Le32Bytes(m_targetItemId)));
    AppendStateRecord(out, MakeStateRecord(kProcessEnd, nullptr, 0));
    return out;
}

void UIMakeTargetProcessWnd::Restore(const uint8_t* data, size_t size) {
    itemchoice::WalkStateBlock(data, size, kProcessBegin, kProcessTarget, kProcessEnd, 4,
                               [this](const uint8_t* payload) {
                                   m_targetItemId = MakeLe32(payload);
                                   SendMsg(this, kMsgTarget, m_targetItemId, 0, 0, 0);
                               });
}

intptr_t UIMakeTargetProcessWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                         intptr_t d) {
    switch (msg) {
    case kMsgTarget:
        m_targetItemId = static_cast<int>(a);
        Invalidate();
        return 0;
    case kMsgReturnMaterial: {
        const char* idText = reinterpret_cast<const char*>(a);
        if (!idText)
            return 0;
        // One message empties one slot at most. The search runs from the last slot and compares
        // names, not inventory indices, so with the same item in slots 0 and 2 it is slot 2 that
        // is emptied.
        for (int i = kSlots - 1; i >= 0; --i) {
            CItemRecord& r = m_materials[i];
            if (Filled(r) && r.m_itemName == idText) {
                g_itemState.AddInventoryItem(r, true);
                r.Clear();
                break;
            }
        }
        Invalidate();
        return 0;
    }
    case kMsgRestore:
        // b is signed, so the test for a positive size must come before the cast; a negative value
        // would turn into a huge size_t.
        if (a && b > 0)
            Restore(reinterpret_cast<const uint8_t*>(a), static_cast<size_t>(b));
        return 0;
    case kMsgControl:
        RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                          static_cast<int32_t>(d));
        if (a == kCtlOk) {
            // The slots' items stay taken: the server's inventory update follows.
            Send(m_targetItemId);
            m_settled = true;
            g_windowMgr.DeleteWindow(kWindowId);
            return 0;
        }
        if (a == kCtlCancel) {
            // The request goes first because it points at m_materials, which ReturnMaterials
            // clears. m_settled is set before the window is deleted, as the destructor reads it.
            Send(0);
            if (ReturnMaterials(false))
                g_windowMgr.NotifyItemListChanged();
            RefreshInventoryWindow();
            m_settled = true;
            g_windowMgr.DeleteWindow(kWindowId);
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---- the result panel ----------------------------------------------------------------------------

void UIMakeTargetResultWnd::OnCreate(int cx, int cy) { itemchoice::AddOkCancel(*this, cx, cy, false); }

void UIMakeTargetResultWnd::OnDraw() {
    itemchoice::DrawListFrame(*this, 0, "");
    const CItemRecord item = IdentifiedRecord(m_itemId);
    NameThenText(*this, 2, item, GetMsgString(m_success == 1 ? kMakeSucceeded : kMakeFailed));
    // The name drawn in its pieces stands where the message puts its placeholder.
    const char* line = GetMsgString(m_success == 1 ? kMakeSucceededLine : kMakeFailedLine);
    NameThenText(*this, 42, item, FormatMsgText(line ? line : "", {""}).c_str());
}

intptr_t UIMakeTargetResultWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                        intptr_t d) {
    switch (msg) {
    case kMsgControl:
        // Any control closes the panel: the value of a is not looked at, and no request is sent.
        g_windowMgr.DeleteWindow(kWindowId);
        return 0;
    case kMsgTarget:
        m_itemId = static_cast<int>(a);
        // A zero b leaves m_success as it was, 0 from the start, and OnDraw shows the failure
        // texts for any value but 1.
        if (b != 0)
            m_success = 1;
        Invalidate();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
