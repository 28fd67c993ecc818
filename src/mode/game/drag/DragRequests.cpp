/*
 * Drives one drag from start to release and sends the item requests that result from it or from
 * window messages. A Begin call fills the shared drag record, Release first offers it to the
 * window under the cursor and otherwise decides by its kind, and a finished drag is reported to
 * the mode as kEndDrag. The request methods check trade, death, timers and pending flags before
 * they send, and most refusals are silent. Timers, flags and the record are references to the
 * mode's own fields, so a request made here also holds back later ones elsewhere that read the
 * same fields.
 */
#include "mode/game/drag/DragRequests.h"

#include "app/StringHelpers.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mode/game/requests/RequestPackets.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateEquip.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/GameStateSprites.h"
#include "ui/Colours.h"
#include "ui/UIWindow.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/refining/UIRefiningWnd.h"

#include <algorithm>
#include <cstring>

namespace {

// Both intervals are in milliseconds and are compared with an unsigned difference, which stays
// right when the clock wraps: from 0xFFFFFF00 to 0x00000100 is 512 ms.
constexpr uint32_t kEquipInterval = 2000;
constexpr uint32_t kSwapInterval = 10000;

// Values of m_kind that Release or the Begin methods treat specially. Another kind is still
// offered to the windows, and over the scene its drag simply ends.
enum DragKind : int {
    kNothing = 0,
    kInventory = 1,
    kEquipment = 2,
    kShortCut = 7,
    kNameEntry = 14,
    kQuikSlot = 16,
    kRefining = 28,
};

bool Exists(int windowId) { return g_windowMgr.GetWindow(windowId) != nullptr; }

// The text travels as a raw pointer. SwapWaitOver passes one into a local string, so that pointer
// is good only until the function returns.
void ChatLine(const char* text, uint32_t colour, int channel = 0) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text), static_cast<intptr_t>(colour), channel, 0);
}

void ChatMsg(int msg) { ChatLine(GetMsgString(msg), kRed); }

/// Items a sitting player may not use (they would stand the player up on the server).
bool IsRefusedWhileSitting(int itemId) {
    static constexpr int kIds[] = {601, 602, 605, 606, 611, 22547};
    return std::find(std::begin(kIds), std::end(kIds), itemId) != std::end(kIds);
}

} // namespace

// The references are taken out of the struct one by one, so the struct may be a temporary, but the
// fields behind it must outlive this object.
CDragRequests::CDragRequests(DragModeHost& host, const SDragFields& f)
    : m_dragInfo(f.dragInfo), m_lastEquipReqTime(f.lastEquipReqTime),
      m_lastUnequipReqTime(f.lastUnequipReqTime), m_isItemUseReplyPending(f.isItemUseReplyPending),
      m_isItemDropPending(f.isItemDropPending), m_keepDragInfo(f.keepDragInfo), m_host(host) {}

void CDragRequests::ResetDragInfo() { m_dragInfo.Reset(); }

void CDragRequests::BeginDragItem(int kind, const CItemRecord& item, int amount, int extra) {
    // ConfirmAmount reads the index from the record, so a quantity prompt left over from an
    // earlier drag would apply its count to the new item.
    g_windowMgr.ShowWindow(kWndItemDropCnt, false);
    ResetDragInfo();
    if (item.m_index == 0)
        return;
    CDragInfo& d = m_dragInfo;
    d.m_kind = kind;
    d.m_isSkill = 0;
    d.m_index = item.m_index;
    d.m_amount = amount;
    d.m_iconName = g_spriteState.GetItemSpriteName(item.m_itemName, item.m_isIdentified != 0);
    d.m_name = item.m_itemName;
    d.m_location = item.m_location;
    d.m_location2 = item.m_wearLocation;
    d.m_itemType = item.m_type;
    d.m_identified = item.m_isIdentified;
    d.m_extra = extra;
    d.m_refine = item.m_refiningLevel;
    d.m_price = item.m_price;
    d.m_realPrice = item.m_realPrice;
    std::copy(std::begin(item.m_slot), std::end(item.m_slot), d.m_cards);
    // The record has room for five options. Clamping keeps the count within them, so 7 becomes 5
    // and a negative count becomes 0, while the loop below copies all five entries regardless.
    d.m_optionCount = std::clamp(item.m_optionCount, 0, 5);
    for (int i = 0; i < 5; ++i) {
        const ItemOption& o = item.m_options[i];
        // The id goes into the low half and the value into the high half: id 3 with value 10 gives
        // 0x000A0003. The 16-bit casts keep a sign extension from spilling into the other half.
        // The param follows the four packed bytes as the fifth.
        const uint32_t packed = static_cast<uint16_t>(o.id) | uint32_t(static_cast<uint16_t>(o.value)) << 16;
        std::memcpy(d.m_options[i], &packed, 4);
        d.m_options[i][4] = o.param;
    }
}

// For a skill m_index holds the skill id, not an inventory index, so m_isSkill has to be set.
// Release tests that flag for the slot kinds before it would look the index up in the inventory.
void CDragRequests::BeginDragSkill(int kind, int skillId, const std::string& skillName, int level,
                                   int extra) {
    g_windowMgr.ShowWindow(kWndItemDropCnt, false);
    ResetDragInfo();
    CDragInfo& d = m_dragInfo;
    d.m_kind = kind;
    d.m_index = skillId;
    d.m_identified = 0;
    d.m_iconName = CGameStateSprites::GetItemActName(skillName);
    d.m_name = d.m_skillName = skillName;
    d.m_skillLevel = level;
    d.m_isSkill = 1;
    d.m_extra = extra;
}

// The record carries no index, so a name entry cannot reach the ground: over the scene Release
// just ends its drag.
void CDragRequests::BeginDragName(const std::string& name) {
    ResetDragInfo();
    m_dragInfo.m_kind = kNameEntry;
    m_dragInfo.m_name = name;
    m_dragInfo.m_iconName = g_spriteState.GetItemSpriteName(name, true);
}

bool CDragRequests::CanDropItemNow() const {
    if (m_host.IsNpcTalking())
        return false;
    for (int id : {kWndExchange, kWndEquip, kWndItemStore, kWndZizozCompose, kWndLapineBox,
                   kWndLapineUpgradeBox, kWndRefining})
        if (Exists(id))
            return false;
    return !Exists(kWndDropBlocking);
}

// The index must match the equipped ammunition and still be in the inventory, so a stale
// ammunition index does not block the drop.
bool CDragRequests::CheckAmmoEquipped() {
    if (m_dragInfo.m_index != g_equipState.m_ammoIndex || !g_itemState.HasInventoryIndex(m_dragInfo.m_index))
        return false;
    // During playback EndDrag returns early while this flag is set, so it is cleared first to let
    // the message below really end the drag.
    if (g_replayPlaying)
        m_keepDragInfo = 0;
    m_host.SendModeMsg(modemsg::kEndDrag, 0, 0, 0);
    g_windowMgr.ShowMessageBox(GetMsgString(657), 0, 1, 0, 0, BoxTitle(), 280, 120,
                               0);
    return true;
}

// The drag ends whether or not the request was sent, and a refused drop gives no chat line.
void CDragRequests::DropOnGround(int index, int count) {
    const uint32_t now = plat::TimeMs();
    if (now - m_lastEquipReqTime >= kEquipInterval && !m_isItemDropPending && !m_isItemUseReplyPending &&
        index != 0 && !m_host.IsPlayerDead()) {
        // From here on further drops and UseItem are refused until the flag is zeroed, which this
        // class leaves to the owner of the field.
        m_isItemDropPending = 1;
        gamereq::SendRequest(gamereq::DropItem(index, count));
    }
    m_host.SendModeMsg(modemsg::kEndDrag, 0, 0, 0);
}

void CDragRequests::EndDrag() {
    if (g_replayPlaying && m_keepDragInfo)
        return;
    // Kind 0 is enough to make Release ignore the record. The names and cards stay behind until
    // the next Begin call resets them.
    m_dragInfo.m_kind = 0;
    m_dragInfo.m_index = 0;
    m_dragInfo.m_amount = 0;
    g_windowMgr.ShowWindow(kWndItemDropCnt, false);
}

// Works in three steps: check that the dragged item still exists, offer it to the window at the
// position, then treat it as released over the scene. The order matters, because a window may
// accept what the scene would refuse.
void CDragRequests::Release(int x, int y) {
    CDragInfo& d = m_dragInfo;
    const uint32_t now = plat::TimeMs();
    switch (d.m_kind) {
    case kNothing:
        return;
    case kInventory:
        // The item may have left the inventory since the drag began. Within 2 s of the last equip
        // request the drag is dropped too, without a message.
        if (!g_itemState.HasInventoryIndex(d.m_index) || now - m_lastEquipReqTime < kEquipInterval) {
            d.m_kind = 0;
            return;
        }
        break;
    case kEquipment:
        if (!g_equipState.IsEquippedIndex(d.m_index)) {
            d.m_kind = 0;
            return;
        }
        break;
    default:
        break;
    }
    if (g_windowMgr.DropAt(x, y, &d))
        return;

    // Released over the scene.
    if (d.m_kind == kQuikSlot || d.m_kind == kShortCut) {
        if (d.m_isSkill) {
            // The slot's own window takes the skill back, which empties the slot.
            if (UIWindow* w = g_windowMgr.GetWindow(d.m_kind == kQuikSlot ? kWndQuikSlot : kWndShortCut)) {
                // The window's origin converted to screen coordinates gives its offset: with the
                // window at x 250, a release at x 300 reaches OnDrop as 50.
                int ox = 0, oy = 0;
                w->LocalToScreen(&ox, &oy);
                w->OnDrop(x - ox, y - oy, &d);
            }
        } else if (g_itemState.HasInventoryIndex(d.m_index)) {
            g_windowMgr.SendMsg(3, 0, 0, 0, 0);
            ChatMsg(1696);
        }
        m_host.SendModeMsg(modemsg::kEndDrag, 0, 0, 0);
        return;
    }
    if (d.m_kind == kInventory && !Exists(kWndItem)) {
        ChatMsg(690);
        m_host.SendModeMsg(modemsg::kEndDrag, 0, 0, 0);
        return;
    }
    // Tested only after DropAt, so the lock stops drops on the scene but not drops on a window.
    if (d.m_kind == kInventory && g_optionState.m_bLockItemDropFromItemWnd) {
        d.m_kind = 0;
        return;
    }
    if (d.m_kind == kRefining) {
        // Let go over the scene, the item leaves the refining window.
        if (auto* refining = dynamic_cast<UIRefiningWnd*>(g_windowMgr.GetWindow(kWndRefining)))
            refining->Reset();
        m_host.SendModeMsg(modemsg::kEndDrag, 0, 0, 0);
        return;
    }
    if (CanDropItemNow()) {
        if (d.m_kind != kInventory) {
            m_host.SendModeMsg(modemsg::kEndDrag, 0, 0, 0);
        } else if (!CheckAmmoEquipped()) {
            // A single item is dropped at once. Otherwise the prompt asks for the count, and no
            // kEndDrag is sent, because ConfirmAmount still needs the index in the record.
            if (d.m_amount == 1) {
                m_host.SendModeMsg(modemsg::kDropItemOnGround, d.m_index, 1, 0);
            } else {
                g_windowMgr.ShowWindow(kWndItemDropCnt, true);
                if (UIWindow* prompt = g_windowMgr.GetWindow(kWndItemDropCnt))
                    prompt->SendMsg(nullptr, 13, 0, 0, 0, 0);
            }
        }
    } else {
        m_host.SendModeMsg(modemsg::kEndDrag, 0, 0, 0);
        // With the drop-blocking window open the refusal stays silent. Otherwise each of the two
        // windows below that is open adds its own line.
        if (!Exists(kWndDropBlocking)) {
            if (Exists(kWndEquip))
                ChatMsg(189);
            if (Exists(kWndZizozCompose))
                ChatMsg(2736);
        }
    }
    g_windowMgr.CloseFinishedPopup();
}

bool CDragRequests::RefusedInTrade() const {
    if (!Exists(kWndExchange))
        return false;
    ChatMsg(1699);
    return true;
}

void CDragRequests::Equip(int index, int location) {
    if (RefusedInTrade())
        return;
    const uint32_t now = plat::TimeMs();
    if (now - m_lastEquipReqTime < kEquipInterval || m_host.IsPlayerDead())
        return;
    int slots[3];
    CGameStateEquip::GetEquipSlotIndices(location, slots);
    // Only the first slot of the location is examined, and -1 means there is none. A damaged item
    // worn there refuses the equip.
    if (slots[0] != -1) {
        CItemRecord worn;
        g_equipState.GetEquipSlotItem(worn, slots[0]);
        if (worn.m_isDamaged) {
            ChatMsg(699);
            return;
        }
    }
    CItemRecord item;
    g_itemState.FindInventoryItemByIndex(item, index);
    // An item that binds on equipping asks first.
    if (item.m_valueA == 1) {
        if (UIWindow* w = g_windowMgr.MakeWindow(kWndYourItem))
            w->SendMsg(nullptr, 91, index, location, 0, 0);
    } else {
        gamereq::SendRequest(gamereq::EquipItem(index, static_cast<uint32_t>(location)));
    }
    // Stamped on both paths, so a question counts as a request for the 2 s wait that Release,
    // DropOnGround and EquipDirect check as well.
    m_lastEquipReqTime = now;
}

void CDragRequests::EquipDirect(int index, int location) {
    const uint32_t now = plat::TimeMs();
    if (now - m_lastEquipReqTime < kEquipInterval || m_host.IsPlayerDead())
        return;
    m_lastEquipReqTime = now;
    gamereq::SendRequest(gamereq::EquipItem(index, static_cast<uint32_t>(location)));
}

// Taking off has its own timer, so it is not held back by an equip just before it.
bool CDragRequests::TakeOff(int slot, bool extraSet) {
    if (RefusedInTrade())
        return false;
    const uint32_t now = plat::TimeMs();
    if (now - m_lastUnequipReqTime < kEquipInterval || m_host.IsPlayerDead())
        return false;
    CItemRecord worn;
    if (extraSet)
        g_equipState.GetExtraEquipSlotItem(worn, slot);
    else
        g_equipState.GetEquipSlotItem(worn, slot);
    // An empty slot returns before the timer is stamped and so does not start the 2 s wait.
    if (worn.m_index == 0 || worn.m_count <= 0)
        return false;
    m_lastUnequipReqTime = now;
    return gamereq::SendRequest(gamereq::TakeOffItem(worn.m_index));
}

void CDragRequests::UseItem(int index) {
    if (RefusedInTrade())
        return;
    // There is no interval here: the pending flags alone keep a second use from going out before
    // the first is settled.
    if (m_isItemUseReplyPending || m_isItemDropPending || index == 0 || m_host.IsPlayerDead())
        return;
    CItemRecord item;
    g_itemState.FindInventoryItemByIndex(item, index);
    if (m_host.GetPlayerOption() & 2)
        return;
    // The item name is the id written as digits, so "501" becomes 501. Text without leading digits
    // gives 0.
    const int itemId = std::atoi(item.m_itemName.c_str());
    const int body = m_host.GetPlayerBodyState();
    // In body states 1 and 4 every item is refused except 12725.
    if ((body == 1 || body == 4) && itemId != 12725)
        return;
    if (m_host.GetPlayerActionState() == 6 && IsRefusedWhileSitting(itemId)) {
        ChatMsg(663);
        return;
    }
    m_isItemUseReplyPending = 1;
    gamereq::SendRequest(gamereq::UseItem(index, g_identityState.GetAccountId()));
}

// The first matching reason wins and only its line is shown: a dead player in a trade gets 3001,
// not 2999.
bool CDragRequests::SwapSetRefused() const {
    int refusal = 0;
    if (Exists(kWndExchange))
        refusal = 3001;
    else if (m_host.IsPlayerDead())
        refusal = 2999;
    else if (m_host.IsVendingOpen())
        refusal = 3002;
    else if (m_host.IsPlayerCasting())
        refusal = 3000;
    else if (m_host.IsNpcTalking())
        refusal = 3003;
    if (refusal)
        ChatMsg(refusal);
    return refusal != 0;
}

void CDragRequests::PutIntoSwapSet(int index, int location) {
    if (SwapSetRefused())
        return;
    CItemRecord item;
    g_equipState.FindOwnedItem(item, index, location);
    if (item.m_index == 0 || item.m_isDamaged)
        return;
    // Identified ammunition is compared with the swap set's ammunition index, anything else with
    // the slots of its location.
    const bool ammunition = item.m_type == 10 || item.m_type == 16 || item.m_type == 17 || item.m_type == 19;
    if (item.m_isIdentified && ammunition) {
        if (index == g_equipState.m_swapAmmoIndex)
            return;
    } else {
        const bool extra = CGameStateEquip::IsExtraEquipLocation(location);
        int slots[3];
        CGameStateEquip::GetEquipSlotIndices(location, slots);
        // A location can cover up to three slots, with -1 for unused ones. Finding the item in one
        // of them means nothing would change, so no request is sent.
        for (int slot : slots) {
            if (slot == -1)
                continue;
            CItemRecord held;
            if (extra)
                g_equipState.GetSwapExtraEquipSlotItem(held, slot);
            else
                g_equipState.GetSwapEquipSlotItem(held, slot);
            if (held.m_index == index)
                return;
        }
    }
    // The equip timer is started here but not checked, so puts may follow one another while an
    // equip or a ground drop has to wait.
    m_lastEquipReqTime = plat::TimeMs();
    gamereq::SendRequest(gamereq::SwapSetPut(index, static_cast<uint32_t>(location)));
}

void CDragRequests::TakeFromSwapSet(int slot, bool extraSet) {
    if (SwapSetRefused())
        return;
    CItemRecord item;
    if (extraSet)
        g_equipState.GetSwapExtraEquipSlotItem(item, slot);
    else
        g_equipState.GetSwapEquipSlotItem(item, slot);
    if (item.m_index != 0 && item.m_count >= 1)
        gamereq::SendRequest(gamereq::SwapSetTake(item.m_index));
}

bool CDragRequests::SwapWaitOver(uint32_t now) const {
    const uint32_t elapsed = now - g_equipState.m_lastSwapTime;
    if (elapsed >= kSwapInterval)
        return true;
    // Whole elapsed seconds are taken from 10: after 3400 ms the line shows 7, and at 9999 ms it
    // shows 1, so it never reaches 0.
    const std::string text = std::to_string(10 - static_cast<int>(elapsed / 1000)) + GetMsgString(3230);
    ChatLine(text.c_str(), 0xC8FF00, 6);
    return false;
}

void CDragRequests::SwapSets() {
    const uint32_t now = plat::TimeMs();
    if (!SwapWaitOver(now))
        return;
    // The time lives in the equipment state. RequestSwapSet checks the same time but does not
    // restart it.
    g_equipState.m_lastSwapTime = now;
    gamereq::SendRequest(gamereq::SwapSets());
}

void CDragRequests::RequestSwapSet(const CItemRecord& item) {
    if (SwapWaitOver(plat::TimeMs()))
        gamereq::SendRequest(gamereq::SwapSetRequest(item.m_index));
}
