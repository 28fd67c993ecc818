/*
 * Moves one inventory item between a list of candidates and a single slot, then asks the map
 * server to upgrade it. SetBoxItem loads the limits and candidates from the script table and has
 * the list fill itself. Clicks, drops and the move button all end as kMsgPutIn or kMsgGiveBack in
 * the box's SendMsg, which keeps the item either in the slot or in the list. Items are passed by
 * inventory index, and index 0 means no item.
 */
#include "ui/windows/itemwork/UILapineUpgradeBoxWnd.h"

#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "mode/game/GameMode.h"
#include "res/BitmapRes.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "ui/DragInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/itemwork/ItemWorkShared.h"

#include <algorithm>

using namespace lapine;

// ---------------------------------------------------------------- a row

void UILapineUpgradeBox_IngredientInfoWnd::OnLBtnDown(int, int) {
    if (HasItem())
        if (CGameMode* mode = CurrentGameMode())
            mode->BeginDragItem(kDragRow, m_item, 1, -1);
}

void UILapineUpgradeBox_IngredientInfoWnd::OnLBtnDblClk(int, int) {
    // Sent as kMsgGiveBack because the list swaps the two messages when it passes them on: the box
    // receives kMsgPutIn and moves this item into the slot.
    if (HasItem() && m_parent)
        m_parent->SendMsg(this, kMsgGiveBack, m_item.m_index, 0, 0, 0);
}

void UILapineUpgradeBox_IngredientInfoWnd::OnLBtnUp(int, int) { Select(); }

// ---------------------------------------------------------------- the list

bool UILapineUpgradeBox_IngredientListWnd::IsCandidate(int itemId) const {
    return std::any_of(m_candidates.begin(), m_candidates.end(),
                       [itemId](const CItemRecord& c) { return c.GetItemId() == itemId; });
}

// Both limits are inclusive: with a lowest refine level of 7, an item at 7 qualifies and one at 6
// doesn't.
bool UILapineUpgradeBox_IngredientListWnd::Qualifies(const CItemRecord& item) const {
    return item.m_refiningLevel >= m_minRefine && item.m_optionCount >= m_minOptions;
}

// Looks the item up afresh in the inventory, so an index that no longer exists leaves
// entry.m_index at 0 and is refused. Damaged pet eggs and items in the swap set are refused as
// well, even when their id is a candidate.
bool UILapineUpgradeBox_IngredientListWnd::AddStackRow(int index) {
    CItemRecord entry;
    g_itemState.FindInventoryItemByIndex(entry, index);
    if (entry.m_index == 0 || !Qualifies(entry))
        return false;
    if (CGameStateCompanions::IsPetEggItem(entry.GetItemId()) && entry.m_isDamaged)
        return false;
    if (g_equipState.IsInSwapSet(index) || !IsCandidate(entry.GetItemId()))
        return false;
    // Comes after the checks, so a listed item that has stopped qualifying still gives false; a
    // listed one that qualifies gets no second row.
    if (FindRow(index))
        return true;
    auto* row = new UILapineUpgradeBox_IngredientInfoWnd();
    row->Create(kRowWidth, kRowHeight);
    row->SetItem(index);
    AppendRow(row);
    SendMsg(this, kMsgLapineLayout, 0, 0, 0, 0);
    return true;
}

// Checks the copy held by the row, not the inventory. The row is hidden rather than deleted here,
// and the layout message follows so that the list can be arranged without it.
bool UILapineUpgradeBox_IngredientListWnd::TakeRow(int index) {
    Row* row = FindRow(index);
    if (!row || !IsCandidate(row->m_item.GetItemId()) || !Qualifies(row->m_item))
        return false;
    row->SetShow(0);
    SendMsg(this, kMsgLapineLayout, 0, 0, 0, 0);
    return true;
}

void UILapineUpgradeBox_IngredientListWnd::OnDrop(int, int, const CDragInfo* info) {
    // Only a drag that began in the box's slot counts; a row dropped back on its own list changes
    // nothing. The drag is ended in either case.
    if (info && info->m_kind == kDragMaterial)
        SendMsg(this, kMsgPutIn, info->m_index, 0, 0, 0);
    itemwork::EndItemDrag();
}

intptr_t UILapineUpgradeBox_IngredientListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b,
                                                       intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgFill:
        // Runs over a copy of the candidates, so a change to m_candidates while rows are being
        // added can't break the loop. AddStackRow filters each index, which lets this pass offer
        // whatever the inventory has of an item id.
        for (const CItemRecord& candidate : std::vector<CItemRecord>(m_candidates))
            for (int index : g_itemState.GetInventoryIndicesOfItem(candidate.GetItemId(), true))
                AddStackRow(index);
        DropVanishedRows();
        break;
    case kMsgPutIn:
        // Here 31 takes the equipment out of the box's slot and 104 puts a row's item in.
        if (m_parent)
            m_parent->SendMsg(this, kMsgGiveBack, a, 0, 0, 0);
        break;
    case kMsgGiveBack:
        if (m_parent)
            m_parent->SendMsg(this, kMsgPutIn, a, 0, 0, 0);
        break;
    default:
        break;
    }
    // Messages handled above still reach the base list afterwards.
    return List::SendMsg(sender, msg, a, b, c, d);
}

// ---------------------------------------------------------------- the box

UILapineUpgradeBoxWnd::~UILapineUpgradeBoxWnd() { itemwork::SendIdOnly(0x0AB5); }

// The list must exist before CreateParts, which receives it together with the id of the make
// button.
void UILapineUpgradeBoxWnd::OnCreate(int, int) {
    m_list = new UILapineUpgradeBox_IngredientListWnd();
    CreateParts(m_list, kMake);
}

// The order matters: the limits are copied into the list and the script names the candidates
// before kMsgFill, since the fill tests each item against both. A fill sent earlier would list
// items by old limits or find no candidates.
void UILapineUpgradeBoxWnd::SetBoxItem(int boxItemId) {
    // The id is kept to 16 bits, the width it has in the request to the server; 70000 would become
    // 4464.
    m_boxItemId = static_cast<uint16_t>(boxItemId);
    const int id = m_boxItemId;
    CItemRecord box;
    box.SetItemId(id);
    m_title = TitleOf(this, box);
    m_minRefine = AskNumber(kTable, "get_min_need_refine", id, m_minRefine);
    m_minOptions = AskNumber(kTable, "get_min_need_option_num", id, m_minOptions);
    if (m_list) {
        m_list->m_minRefine = m_minRefine;
        m_list->m_minOptions = m_minOptions;
    }
    LuaCallTableFunction(DataMainScript(), kTable, "set_resource_item_list", "d", id);
    if (m_list)
        m_list->SendMsg(this, kMsgFill, 0, 0, 0, 0);
    m_helpText = AskHelpText(kTable, id);
    Invalidate();
}

void UILapineUpgradeBoxWnd::AddCandidate(int itemId) {
    // A repeated id is ignored, so the fill searches the inventory once per item id.
    if (!m_list || m_list->IsCandidate(itemId))
        return;
    CItemRecord candidate;
    candidate.SetItemId(itemId);
    m_list->m_candidates.push_back(candidate);
}

// Puts a fresh copy of the inventory item into the slot. An unknown index returns false and leaves
// the slot as it was.
bool UILapineUpgradeBoxWnd::SetEquipment(int index) {
    CItemRecord entry;
    g_itemState.FindInventoryItemByIndex(entry, index);
    if (entry.m_index == 0)
        return false;
    // The name with its options is built once here and kept in the record; OnMouseHover shows it
    // from there.
    entry.SetExtraName(itemwork::NameWithOptions(this, entry));
    m_equipment = entry;
    Invalidate();
    return true;
}

// The index has to match the item in the slot, so a message about some other item can't empty it.
bool UILapineUpgradeBoxWnd::ClearEquipment(int index) {
    if (!HoldsEquipment() || m_equipment.m_index != index)
        return false;
    // A new record has index 0, which HoldsEquipment reads as an empty slot.
    m_equipment = CItemRecord();
    Invalidate();
    return true;
}

void UILapineUpgradeBoxWnd::OnDrop(int, int, const CDragInfo* info) {
    // A row may be dropped anywhere on the box, not just on the slot, but only while the slot is
    // empty.
    if (info && !HoldsEquipment() && info->m_kind == kDragRow)
        SendMsg(this, kMsgPutIn, info->m_index, 0, 0, 0);
    itemwork::EndItemDrag();
}

// Keeps the buttons in step with the selection and the slot. With a row selected and the slot
// full, the move button keeps its present state; kMsgPutIn does nothing then, so a press has no
// effect.
void UILapineUpgradeBoxWnd::OnProcess() {
    if (!m_list || !m_list->GetSelectedRow())
        SetButtonDisabled(m_moveButton, true);
    else if (m_moveButton && m_moveButton->m_disabled && !HoldsEquipment())
        SetButtonDisabled(m_moveButton, false);
    // While an answer is awaited the make button is left alone; otherwise it is enabled exactly
    // when the slot is filled.
    if (!m_waiting)
        SetButtonDisabled(m_makeButton, !HoldsEquipment());
    ExpireNotice();
}

void UILapineUpgradeBoxWnd::OnDraw() {
    ClearBitmap(0xFFFF00FF);
    if (CBitmapRes* bg = GetUiBitmap(Picture("bg_lapineUpgrade.bmp")))
        DrawBitmap(0, 0, bg, true);
    if (!m_title.empty())
        DrawTitleBar(0, m_title.c_str(), m_w);
    DrawLabels(35, 156);
    if (HoldsEquipment())
        DrawItemIcon(101, 165, m_equipment, 0);
    DrawNotice();
}

void UILapineUpgradeBoxWnd::OnLBtnDown(int x, int y) {
    // Presses in the top 17 pixel rows go to the frame. Below them, a press on a filled slot
    // starts a kDragMaterial drag, the kind the list's OnDrop accepts.
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (InSlot(x, y) && HoldsEquipment())
        if (CGameMode* mode = CurrentGameMode())
            mode->BeginDragItem(kDragMaterial, m_equipment, 1, -1);
}

void UILapineUpgradeBoxWnd::OnLBtnDblClk(int x, int y) {
    if (InSlot(x, y) && HoldsEquipment())
        SendMsg(this, kMsgGiveBack, m_equipment.m_index, 0, 0, 0);
}

void UILapineUpgradeBoxWnd::OnMouseHover(int x, int y) {
    UIFrameWnd::OnMouseMove(x, y);
    if (InSlot(x, y) && HoldsEquipment())
        itemwork::ShowBalloon(*this, m_equipment.m_extraName, 101, 145, 0xFFFFFFFFu);
}

void UILapineUpgradeBoxWnd::OnRBtnDown(int x, int y) {
    if (InSlot(x, y) && HoldsEquipment())
        itemwork::DescribeItem(this, m_equipment);
}

intptr_t UILapineUpgradeBoxWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                        intptr_t d) {
    const int index = static_cast<int>(a);
    switch (msg) {
    case kMsgControl:
        if (a == kCancel) {
            g_windowMgr.DeleteWindow(kWindowId);
        } else if (a == kMove && m_list) {
            // Takes the same path as a dropped row, so the checks in TakeRow apply here too.
            if (Row* row = m_list->GetSelectedRow())
                SendMsg(this, kMsgPutIn, row->m_item.m_index, 0, 0, 0);
        } else if (a == kMake && HoldsEquipment()) {
            const int box = m_boxItemId, slot = m_equipment.m_index;
            // Four bytes follow the two-byte opcode: the box id and the inventory index, each low
            // byte first. Index 300 goes out as 2C 01.
            itemwork::SendToMapServer({0xB6, 0x0A, static_cast<uint8_t>(box), static_cast<uint8_t>(box >> 8),
                                       static_cast<uint8_t>(slot), static_cast<uint8_t>(slot >> 8)});
            SetOkDisabled(1);
        }
        return 0;
    case kMsgFill:
        SetBoxItem(index);
        return 0;
    case kMsgPutIn:
        // TakeRow goes first: if the item isn't listed or doesn't qualify, the slot stays empty.
        if (!HoldsEquipment() && m_list && m_list->TakeRow(index))
            SetEquipment(index);
        return 0;
    case kMsgGiveBack:
        // The slot is emptied before the item is offered to the list, where AddStackRow checks it
        // again as it would any other item.
        if (HoldsEquipment() && ClearEquipment(index) && m_list)
            m_list->AddStackRow(index);
        return 0;
    default:
        return Box::SendMsg(sender, msg, a, b, c, d);
    }
}
