// Items put on and taken off, offered in an exchange, leaving the swap set or coming back from a mail:
// the records move between the lists, the chat window gets the notice line, the windows refresh.
#include "data/tables/MsgString.h"
#include "state/GameState.h"
#include "state/ItemListOps.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/core/UIEquipWnd.h"

#include <algorithm>

using namespace state;

namespace {

constexpr uint32_t kPutOnColour = 0xC8FF00;
constexpr uint32_t kTakenOffColour = 0xFF;
constexpr int kNoticeChannel = 6;

void Notice(const CItemRecord& item, int msgId, uint32_t colour) {
    const std::string text = item.GetDisplayName() + GetMsgString(msgId);
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text.c_str()), colour, kNoticeChannel, 0);
}

void ClearLocation(ItemSlots& slots, int location) {
    int s[3];
    CGameStateEquip::GetEquipSlotIndices(location, s);
    for (int slot : s)
        if (slot >= 0 && slot <= 9)
            slots[size_t(slot)].Clear();
}

} // namespace

bool CGameStateEquip::OnItemEquipped(CItemRecord item) {
    Notice(item, 170, kPutOnColour);
    if (item.m_valueA == 1)
        item.m_valueA = 2;
    if (IsExtraEquipLocation(item.m_wearLocation))
        SetExtraEquipItem(item);
    else
        SetEquipItem(item);
    if (item.m_wearLocation != kAmmoLocation)
        Self().RemoveInventoryItem(item.m_index, 1);
    SendToWindow(kWndItemParamChangeDisplay, 60);
    return true;
}

namespace {
/// Takes the item worn at a location back into the inventory once and empties all its slots.
void TakeOff(CGameState& gs, ItemSlots& slots, int location) {
    int s[3];
    CGameStateEquip::GetEquipSlotIndices(location, s);
    if (s[0] < 0 || s[0] > 9)
        return;
    CItemRecord item = slots[size_t(s[0])];
    // A report for a location that holds nothing has nothing to give back: an empty record in
    // the inventory would show as an item of index 0.
    if (item.m_count == 0) {
        ClearLocation(slots, location);
        return;
    }
    Notice(item, 171, kTakenOffColour);
    item.m_wearLocation = 0;
    gs.AddInventoryItem(item, true);
    ClearLocation(slots, location);
}
} // namespace

bool CGameStateEquip::OnItemUnequipped(int location, int index) {
    if (location == kAmmoLocation) {
        if (auto it = FindIndex(Self().m_inventoryList, index); it != Self().m_inventoryList.end())
            Notice(*it, 171, kTakenOffColour);
        SetAmmoIndex(0);
    } else {
        TakeOff(Self(), m_equipSlots, location);
    }
    g_windowMgr.InvalidateDataWindows();
    SendToWindow(kWndItemParamChangeDisplay, 60);
    return true;
}

bool CGameStateEquip::OnExtraItemUnequipped(int location) {
    if (location == kAmmoLocation)
        SetAmmoIndex(0);
    else
        TakeOff(Self(), m_extraEquipSlots, location);
    RefreshWindows();
    SendToWindow(kWndItemParamChangeDisplay, 60);
    return true;
}

bool CGameStateShops::OnExchangeItemAdded(const CItemRecord& item) {
    if (IsExchangeFull())
        return false;
    Self().RemoveInventoryItem(item.m_index, item.m_count);
    AddExchangeItem(item);
    return true;
}

void CGameStateEquip::OnSwapItemRemoved(const CItemRecord& packet) {
    if (packet.m_wearLocation == kAmmoLocation) {
        CItemRecord owned;
        FindOwnedItem(owned, packet.m_index, packet.m_wearLocation);
        if (owned.m_index != 0)
            Notice(owned, 171, kTakenOffColour);
        SetSwapAmmoIndex(0);
    } else {
        ClearLocation(m_swapEquipSlots, packet.m_wearLocation);
    }
    RefreshOwnSwapPanel();
    g_windowMgr.NotifyItemListChanged();
}

void CGameStateEquip::OnSwapExtraItemRemoved(const CItemRecord& packet) {
    if (packet.m_wearLocation == kAmmoLocation)
        SetSwapAmmoIndex(0);
    else
        ClearLocation(m_swapExtraEquipSlots, packet.m_wearLocation);
    RefreshOwnSwapPanel();
    g_windowMgr.NotifyItemListChanged();
}

void CGameStateShops::OnAttachmentReturned(int index, int count) {
    auto it = std::find_if(m_attachments.begin(), m_attachments.end(),
                           [index](const CItemRecord& r) { return r.m_index == index && r.m_count != 0; });
    if (it != m_attachments.end()) {
        CItemRecord back = *it;
        back.m_count = count;
        Self().AddInventoryItem(back, false);
        // More than is attached empties the slot; a count never goes negative.
        it->m_count = count >= it->m_count ? 0 : it->m_count - count;
        g_windowMgr.NotifyItemListChanged();
    }
    SendToWindow(kWndZizozCompose, 23);
}

void CGameStateParty::RefreshFriendWindow() { SendToWindow(kWndMessengerGroup, 23); }

void CGameStateSkills::RefreshHomunSkillWindows() {
    SendToWindow(kWndSkillList, 23);
    SendToWindow(kWndShortCut, 23);
}

void CGameStateSkills::RefreshMercSkillWindows() {
    SendToWindow(kWndMercSkill, 23);
    SendToWindow(kWndShortCut, 23);
}

void CGameStateSkills::RefreshSkillWindows() {
    SendToWindow(kWndNewSkillList, 23);
    SendToWindow(kWndShortCut, 23);
    SendToWindow(kWndQuikSlot, 23);
}

void CGameStateLogin::ResetLoginValues() {
    Self().m_petActorId = -1;
    Self().m_serverTickOffset = 0;
    Self().m_nTickDriftCount = 0;
}
