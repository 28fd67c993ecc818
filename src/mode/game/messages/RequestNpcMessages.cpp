// NPC conversation, status and item-service requests. The ones whose whole work is one packet of
// their arguments are rows of the request table; these check the mode's state first.
#include "actor/Player.h"
#include "data/tables/ItemRecord.h"
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "mode/game/messages/RequestHelpers.h"
#include "mode/game/requests/RequestPackets.h"
#include "platform/time/Time.h"
#include "state/GameStateShortcuts.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using modereq::Text;

/// The contact kind that waits for the server before the next one.
constexpr uint32_t kWaitingContactKind = 45;
/// The repair window's entry: what 0x01fd carries after its id.
constexpr size_t kRepairEntrySize = 13;
/// The game state keeps 38 shortcut slots of 7 bytes.
constexpr int kShortcutSlotCount = 38;
constexpr size_t kShortcutEntrySize = 7;

bool ActorExists(const CGameMode& m, intptr_t id) {
    return m.m_world && m.m_world->FindActorOrPlayer(static_cast<int>(id)) != nullptr;
}

/// 10: a = ModeNpcContact.
intptr_t ContactNpc(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const auto* contact = reinterpret_cast<const ModeNpcContact*>(a);
    if (!contact)
        return 0;
    if (m.m_world && m.m_world->m_player)
        m.m_world->m_player->SendMsg(nullptr, 8, 0, 0, 0, 0);
    if (contact->kind == kWaitingContactKind) {
        if (m.m_isMoveBlocked == 1)
            return 0;
        m.m_isMoveBlocked = 1;
        m.m_moveBlockTime = plat::TimeMs();
    }
    gamereq::SendRequest(gamereq::NpcContact(contact->actorId, contact->value));
    return 0;
}

/// One status request at a time: the answer's handler clears the flag. A dead player sends
/// nothing and leaves the flag clear, so that the next request after revival still goes.
void StatusRequest(CGameMode& m, const std::vector<uint8_t>& packet) {
    if (m.m_isStatusUpPending || m.m_isPlayerDead)
        return;
    m.m_isStatusUpPending = 1;
    gamereq::SendRequest(packet);
}

/// 29.
intptr_t StatusRequest00BA(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    StatusRequest(m, {0xba, 0x00});
    return 0;
}

/// 30: a = status, b = amount.
intptr_t RaiseStatus(CGameMode& m, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    StatusRequest(m, gamereq::StatusUp(static_cast<int>(a), static_cast<int>(b)));
    return 0;
}

/// The status types of the queue's bytes: strength, agility, luck, intelligence, vitality,
/// dexterity.
constexpr int kQueuedStatTypes[] = {13, 14, 18, 16, 15, 17};

/// 89: a = NPC id.
intptr_t EndNpcConversation(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    m.m_isNpcTalking = 0;
    g_windowMgr.DeleteWindow(kWndSayDialog);
    g_windowMgr.DeleteWindow(kWndChoose);
    gamereq::SendRequest(gamereq::U32Request(0x0146, static_cast<uint32_t>(a)));
    return 0;
}

/// 99: a = NPC id, b = number.
intptr_t NpcNumberInput(CGameMode& m, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    if (ActorExists(m, a))
        gamereq::SendRequest(gamereq::NpcNumber(static_cast<uint32_t>(a), static_cast<uint32_t>(b)));
    return 0;
}

/// 123: a = the inventory index of the item chosen for a card.
intptr_t CardItem(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    m.m_chosenCardIndex = static_cast<int32_t>(a);
    gamereq::SendRequest(gamereq::U16Request(0x017a, static_cast<int>(a)));
    return 0;
}

/// 130: a = item id, b = the first two material slots (two records), c = the third; a missing
/// record is an empty slot.
intptr_t MakeItem(CGameMode&, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    const auto* pair = reinterpret_cast<const CItemRecord*>(b);
    const auto* third = reinterpret_cast<const CItemRecord*>(c);
    const std::string none;
    gamereq::SendRequest(gamereq::MakeItem(static_cast<int>(a), pair ? pair[0].m_itemName : none,
                                           pair ? pair[1].m_itemName : none,
                                           third ? third->m_itemName : none));
    return 0;
}

/// 165: a = NPC id (0: none in the world), b = the typed text, c = its link form or none.
intptr_t NpcTextInput(CGameMode& m, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    m.SendNpcTextInput(static_cast<uint32_t>(a), Text(b), reinterpret_cast<const char*>(c));
    return 0;
}

/// 175: a = the repair window's 13-byte entry, or -1 (or none) for no item.
intptr_t Repair(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const auto* entry = a == -1 ? nullptr : reinterpret_cast<const uint8_t*>(a);
    gamereq::SendRequest(gamereq::Repair(entry, entry ? kRepairEntrySize : 0));
    return 0;
}

/// 253: a = the shortcut slot whose entry changed.
intptr_t ShortcutSlot(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (a < 0 || a >= kShortcutSlotCount)
        return 0;
    const uint8_t* entry =
        g_shortcutState.m_shortcutSlots.data() + static_cast<size_t>(a) * kShortcutEntrySize;
    gamereq::SendRequest(gamereq::ShortcutSlot(static_cast<int>(a), entry));
    return 0;
}

} // namespace

void CGameMode::SendNpcTextInput(uint32_t npcId, const char* text, const char* linkForm) {
    if (npcId != 0 && !ActorExists(*this, npcId))
        return;
    const char* chosen = linkForm && *linkForm ? linkForm : (text ? text : "");
    gamereq::SendRequest(gamereq::NpcText(npcId, chosen));
}

void CGameMode::QueueStatRaise(int statusType, int amount) {
    if (amount <= 0)
        return;
    for (size_t i = 0; i < std::size(kQueuedStatTypes); ++i)
        if (kQueuedStatTypes[i] == statusType) {
            // A byte per stat: more than it holds waits for the next words. The typed number is
            // any int, so it is held to a byte before it is added.
            m_statusUpQueue[i] =
                static_cast<uint8_t>(std::min(255, m_statusUpQueue[i] + std::min(amount, 255)));
            return;
        }
}

void CGameMode::SendPendingStatRaises() {
    for (size_t i = 0; i < std::size(kQueuedStatTypes); ++i) {
        if (m_statusUpQueue[i] == 0 || m_isPlayerDead)
            continue;
        gamereq::SendRequest(gamereq::StatusUp(kQueuedStatTypes[i], 1));
        --m_statusUpQueue[i];
    }
}

void RegisterRequestNpcMessages(ModeMsgTable& table) {
    table.Set(modemsg::kContactNpc, ContactNpc);
    table.Set(modemsg::kStatusRequest00BA, StatusRequest00BA);
    table.Set(modemsg::kRaiseStatus, RaiseStatus);
    table.Set(modemsg::kEndNpcConversation, EndNpcConversation);
    table.Set(modemsg::kNpcNumberInput, NpcNumberInput);
    table.Set(modemsg::kCardItem, CardItem);
    table.Set(modemsg::kMakeItem, MakeItem);
    table.Set(modemsg::kNpcTextInput, NpcTextInput);
    table.Set(modemsg::kRepair, Repair);
    table.Set(modemsg::kShortcutSlot, ShortcutSlot);
}
