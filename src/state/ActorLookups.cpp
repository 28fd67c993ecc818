// The remaining small operations of the game state: the actor of an id, status and id predicates,
// the start cell, the item-list accessors that complete the lists, the per-actor and per-kind
// values, the hot-key slot mapping, the skill level-up records reported by the server and the
// item-type groups of the list filters.
#include "state/GameState.h"

#include "actor/Player.h"
#include "app/ClientInfo.h"
#include "data/lua/LuaScript.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/ModeChat.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "res/UIResourceMgr.h"
#include "state/ItemListOps.h"
#include "state/tables/ScriptAsk.h"
#include "ui/UIWindow.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Ids are the slot number plus 100, as MapHotKeySlot tests them, so 130 stands for slot 30.
constexpr int kHiddenHotKeyIds[] = {130, 133, 134, 136, 143, 145};

bool IsHiddenHotKeyId(int id) {
    return std::find(std::begin(kHiddenHotKeyIds), std::end(kHiddenHotKeyIds), id) !=
           std::end(kHiddenHotKeyIds);
}
} // namespace

bool CGameStatePlayer::HasStatus(int statusId) const { return IsStatusActive(statusId); }

// The ids are a static of CGameMode, so this needs no running game mode.
bool CGameStatePlayer::IsStatusActive(int statusId) const {
    const auto& ids = CGameMode::s_statusIds;
    return std::find(ids.begin(), ids.end(), statusId) != ids.end();
}

// Both conditions must hold, and the level must be exactly 7; a higher one does not pass.
bool CGameStateLogin::IsAdminAccount(int level) const { return IsAdminAid(Self().m_accountId) && level == 7; }

void CGameStatePosition::SetStartPosition(int x, int y, int direction) {
    m_playerPosX = x;
    m_playerPosY = y;
    m_playerDir = direction;
}

// Only the lowest bit counts, so 3 is stored as 1 and 2 as 0. Both copies are set together so they
// cannot differ.
void CGameStatePlayer::SetSex(int sex) { m_sex = m_sexCopy = sex & 1; }

// Reached through StoreVital after a value has changed. When HP goes from 100/100 to 150/150,
// SetHp(150) sees the maximum still at 100 and returns; SetMaxHp(150) then redraws both at once.
void CGameStatePlayer::OnHpSpChanged() {
    CGameMode* mode = CurrentGameMode();
    if (!mode)
        return;
    // A maximum below its value is a packet pair half arrived: wait for the other half.
    if (m_maxHp < m_hp || m_maxSp < m_sp)
        return;
    if (UIWindow* info = g_windowMgr.GetWindow(WID_BASICINFO))
        info->Invalidate();
    mode->Chat().RefreshPlayerVitals();
}

namespace {
// An unchanged value causes no redraw. The field is written before the call because OnHpSpChanged
// reads the members, not the argument.
void StoreVital(CGameState& gs, int& field, int value) {
    if (field == value)
        return;
    field = value;
    gs.OnHpSpChanged();
}
} // namespace

void CGameStatePlayer::SetHp(int value) { StoreVital(Self(), m_hp, value); }
void CGameStatePlayer::SetMaxHp(int value) { StoreVital(Self(), m_maxHp, value); }
void CGameStatePlayer::SetSp(int value) { StoreVital(Self(), m_sp, value); }
void CGameStatePlayer::SetMaxSp(int value) { StoreVital(Self(), m_maxSp, value); }

// Sets the bit in place, keeps the others, and returns the same pointer it was given.
int* CGameStatePlayer::SetOptionBit6(int* options) {
    *options |= 0x40;
    return options;
}

// ---------------------------------------------------------------- item lists

void CGameStateShops::FindShopSetupItem(CItemRecord& out, int inventoryIndex) const {
    state::CopyOf(state::FindIndex(Self().m_shopSetupList, inventoryIndex), Self().m_shopSetupList, out);
}

// Here n is a position in the list, unlike the inventory index that FindShopSetupItem takes. A
// position out of range is ignored.
void CGameStateShops::SetShopSetupItemCount(int n, int count) {
    if (n >= 0 && n < static_cast<int>(Self().m_shopSetupList.size()))
        std::next(Self().m_shopSetupList.begin(), n)->m_count = count;
}

void CGameStateShops::SetShopSetupItemPrice(int n, int price) {
    if (n >= 0 && n < static_cast<int>(Self().m_shopSetupList.size())) {
        CItemRecord& r = *std::next(Self().m_shopSetupList.begin(), n);
        // Both prices are set, so no earlier discount or markup between them survives.
        r.m_price = r.m_realPrice = price;
    }
}

// m_itemName holds the item id as text and is compared as text: "501" does not find "0501",
// whereas FindCashShopItem compares the numbers.
void CGameStateItems::FindPurchaseItem(CItemRecord& out, const std::string& itemIdText) const {
    auto it = std::find_if(m_purchaseList.begin(), m_purchaseList.end(),
                           [&](const CItemRecord& r) { return r.m_itemName == itemIdText; });
    state::CopyOf(it, m_purchaseList, out);
}

void CGameStateItems::FindStorageItem(CItemRecord& out, int inventoryIndex) const {
    state::CopyOf(state::FindIndex(m_storageList, inventoryIndex), m_storageList, out);
}

void CGameStateItems::GetStorageItemAt(CItemRecord& out, int n) const { state::CopyAt(m_storageList, n, out); }

// A result of 0 also means that the item is not in storage.
int CGameStateItems::GetStorageItemCount(int inventoryIndex) const {
    auto it = state::FindIndex(m_storageList, inventoryIndex);
    return it == m_storageList.end() ? 0 : it->m_count;
}

void CGameStateItems::ClearNewItemFlags(int index) {
    // Only the new-item byte: the pending-move mark keeps a move in flight from being dragged.
    if (auto it = state::FindIndex(m_inventoryList, index); it != m_inventoryList.end())
        itemfield::IsNewItem(*it) = 0;
}

void CGameStateItems::UnmarkInventoryItem(int index) {
    if (auto it = state::FindIndex(m_inventoryList, index); it != m_inventoryList.end())
        state::MarkFlag(*it) = 0;
}
void CGameStateItems::UnmarkCartItem(int index) {
    if (auto it = state::FindIndex(m_cartList, index); it != m_cartList.end())
        state::MarkFlag(*it) = 0;
}
void CGameStateItems::UnmarkStorageItem(int index) {
    if (auto it = state::FindIndex(m_storageList, index); it != m_storageList.end())
        state::MarkFlag(*it) = 0;
}

bool CGameStateEquip::IsInSwapSet(int inventoryIndex) const {
    // Index 0 is refused up front, since any slot record whose m_index is 0 would otherwise match.
    if (inventoryIndex == 0)
        return false;
    auto holds = [&](const ItemSlots& slots) {
        return std::any_of(slots.begin(), slots.end(),
                           [&](const CItemRecord& r) { return r.m_index == inventoryIndex; });
    };
    return holds(m_swapEquipSlots) || holds(m_swapExtraEquipSlots);
}

// The amount is stored before the message goes out, so a window that reads it back on message 23
// gets the new one. The other exchange setters keep the same order.
void CGameStateShops::SetExchangeMoney(int money) {
    m_exchangeMoney = money;
    state::SendToWindow(kWndExchange, 23);
}

void CGameStateShops::SetExchangeOtherMoney(int money) {
    m_exchangeOtherMoney = money;
    state::SendToWindow(kWndExchange, 23);
}

// A slot is free while its m_count is 0, and the first free one takes the item. With no slot free
// nothing is stored, but the window is still told.
void CGameStateShops::AddExchangeOtherItem(const CItemRecord& item) {
    auto free = std::find_if(Self().m_exchangeOtherSlots.begin(), Self().m_exchangeOtherSlots.end(),
                             [](const CItemRecord& r) { return r.m_count == 0; });
    if (free != Self().m_exchangeOtherSlots.end())
        *free = item;
    state::SendToWindow(kWndExchange, 23);
}

const CItemRecord* CGameStateShops::FindCashShopItem(int tab, int itemId) const {
    if (tab < 0 || tab >= static_cast<int>(m_cashShopTabs.size()))
        return nullptr; // the cash shop has ten tabs
    // The id is kept as text, so it is converted for each comparison. The first match wins, and
    // the pointer leads into the tab's own list.
    for (const CItemRecord& r : m_cashShopTabs[size_t(tab)])
        if (std::atoi(r.m_itemName.c_str()) == itemId)
            return &r;
    return nullptr;
}

CItemRecord* CGameStateShops::FindCashShopItem(int tab, int itemId) {
    // std::as_const selects the const overload; without it this function would call itself without
    // end. Casting const away is allowed because this object is not const here.
    return const_cast<CItemRecord*>(std::as_const(Self()).FindCashShopItem(tab, itemId));
}

// ---------------------------------------------------------------- values and slots

void CGameStateHelpers::SetActorValue(int actorId, int value) {
    // Overwrites an existing pair before thinking of appending, so an actor never gets two entries
    // through this method.
    for (auto& [id, v] : m_actorValues)
        if (id == actorId) {
            v = value;
            return;
        }
    m_actorValues.emplace_back(actorId, value);
}

// The value comes first and the kind second. Kinds outside 0 to 2 are ignored.
void CGameStatePlayer::SetKindValue(int value, int kind) {
    if (kind >= 0 && kind < 3)
        m_kindValues[size_t(kind)] = value;
}

std::string CGameStateJobs::GetResourceNameAt(int index) const {
    // The third of the seven file-name tables: the weapon folders of the jobs.
    if (index < 0 || static_cast<size_t>(index) >= m_jobWeaponFolders.size())
        return {};
    return m_jobWeaponFolders[size_t(index)];
}

// Shifts the index past the reserved keys, then in mode 1 steps over hidden ids. For b = 33, ids
// 133 and 134 are hidden and 135 is not, so the slot becomes 35.
int CGameStateOptions::MapHotKeySlot(int mode, int index) const {
    int b = index + CountReservedHotKeys(mode, index);
    if (mode == 1)
        while (IsHiddenHotKeyId(b + 100))
            ++b;
    int n = 0;
    CLuaScript* lua = Self().m_luaScript.get();
    // A missing script function or a failed call leaves the list size at 0, which makes the range
    // test below answer -1 for slots from 0 up.
    if (!gametables::HasFunction(lua, "GetOriginalHotKeyListSize") ||
        !LuaCallFunction(lua, "GetOriginalHotKeyListSize", "d>d", mode + 1, &n))
        n = 0;
    return b < n ? b : -1;
}

// Rows hold 9 slots and the index wraps at 36. With offset 2, slot 5 gives 23; with offset 3, slot
// 12 gives 39, which wraps to 3. A single subtraction is enough while the sum stays below 72.
int CGameStateShortcuts::ShortcutSlotIndex(int slot) const {
    if (m_nShortcutRowOffset == 0)
        return slot;
    int i = slot + 9 * m_nShortcutRowOffset;
    if (i > 35)
        i -= 36;
    return i;
}

// Returns -1 when the script has no effect data for the skill. *motionType is written only when
// the script names a motion, so the caller presets it; the pointer may be null.
int CGameStateSkills::GetSkillBeginEffectFromLua(int skillId, int* motionType) const {
    CLuaScript* lua = Self().m_luaScript.get();
    if (!gametables::AskBool(lua, "HaveSkillEffectInfo", skillId))
        return -1;
    const int effect = gametables::AskInt(lua, "GetBeginEffectID", -1, skillId);
    const int motion = gametables::AskInt(lua, "GetBeginMotionType", -1, skillId);
    if (motion != -1 && motionType)
        *motionType = motion;
    return effect;
}

// ---------------------------------------------------------------- skill level-ups and groups

void CGameStateSkills::MarkSkillLevelUpsPending() {
    for (auto& [id, pending] : m_skillLevelUpPending)
        pending = 1;
}

// Matches a reported level against a requested raise and may change the record. With oldLevel 3
// and newLevel 5, a report of 4 moves oldLevel to 4 and shows 5, and the raise stays open. A
// report of 5 or more ends it, as does 3, which means no progress; the record then keeps the
// reported level.
void CGameStateSkills::OnSkillLevelReported(CSkillInfo& record) {
    auto it = m_skillLevelUps.find(record.m_nId);
    if (it != m_skillLevelUps.end()) {
        SkillLevelUp& e = it->second;
        const int level = record.m_nLevel;
        if (level == e.oldLevel || level >= e.newLevel) {
            m_skillLevelUpDone.push_back(record.m_nId);
        } else if (level > e.oldLevel) {
            e.oldLevel = level;
            record.m_nLevel = e.newLevel; // the windows keep showing the level asked for
        }
    }
    // Runs whether or not an entry matched, and only after the last use of the reference into
    // m_skillLevelUps.
    ForgetSkillLevelUps();
}

void CGameStateSkills::FindGrantedSkill(CSkillInfo& out, int skillId) const {
    for (const CSkillInfo& s : m_grantedSkillList)
        if (s.m_nId == skillId) {
            out = s;
            return;
        }
    out = CSkillInfo();
    // Callers recognise a miss by the id -1, which a default record alone would not promise.
    out.m_nId = -1;
}

// The highest layer that is set wins: layers 4, -1, 7 give 7, and 4, -1, -1 give 4. Layer 0 is
// returned even when it is -1.
int CGameStatePlayer::GetActionSetKind() const {
    if (m_actionSetLayers[2] != -1)
        return m_actionSetLayers[2];
    if (m_actionSetLayers[1] != -1)
        return m_actionSetLayers[1];
    return m_actionSetLayers[0];
}

// The three predicates split types 0 to 19 without overlap: four usable, nine equipment and seven
// others. Keep them disjoint when adding a type; one outside that range belongs to no group.
bool CGameStateItems::IsUsableItemType(int type) { return type == 0 || type == 1 || type == 2 || type == 18; }

bool CGameStateItems::IsEquipItemType(int type) {
    return type == 4 || type == 5 || type == 8 || type == 9 || (type >= 11 && type <= 15);
}

bool CGameStateItems::IsEtcItemType(int type) {
    return type == 3 || type == 6 || type == 7 || type == 10 || type == 16 || type == 17 || type == 19;
}
