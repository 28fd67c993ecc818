// The player's own HP or SP recovery: the value raised, the amount shown above the player and
// the recovery's effect; and the mark an item index carries in the inventory, cart and storage,
// cleared in all three.
#include "actor/GameActor.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameState.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>
#include <limits>

namespace {

/// The recovered value in 64 bits, kept within what the game state holds.
int AddClamped(int value, int64_t amount) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{value} + amount, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

void Recover(CGameMode& mode, uint32_t kind, int32_t amount) {
    struct Kind {
        uint32_t kind;
        int CGameState::*value;
        uint32_t colour;
        int effect;
    };
    static constexpr Kind kKinds[] = {{5, &CGameStatePlayer::m_hp, 0xFF00FF00u, 331},
                                      {7, &CGameStatePlayer::m_sp, 0xFF0000FFu, 332}};
    for (const Kind& k : kKinds) {
        if (k.kind != kind)
            continue;
        int& value = g_gameState.*k.value;
        const int before = value;
        value = AddClamped(value, amount);
        if (value != before)
            g_playerState.OnHpSpChanged();
        CGameActor* player = mode.m_world
                                 ? mode.m_world->FindActorOrPlayer(static_cast<int>(g_identityState.m_accountId))
                                 : nullptr;
        if (!player)
            return;
        player->SendMsg(nullptr, 88, amount, static_cast<intptr_t>(k.colour), 114, 0);
        player->LaunchEffect(k.effect, 0, 0, 0, 0);
        return;
    }
}

void OnRecovery(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    Recover(mode, p.U16(2), p.I16(4));
}
void OnRecovery32(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    Recover(mode, p.U16(2), p.I32(4));
}

/// 0x0aa7: the index's mark leaves the three item lists, each list's window redrawn after it.
void OnItemFlagClear(CGameMode&, const uint8_t* packet, uint16_t length) {
    const int index = PacketView(packet, length).U16(2);
    g_itemState.UnmarkInventoryItem(index);
    g_windowMgr.NotifyItemListChanged();
    g_itemState.UnmarkCartItem(index);
    g_itemState.RefreshCartWnd();
    g_itemState.UnmarkStorageItem(index);
    g_itemState.RefreshStorageWnd();
}

} // namespace

void RegisterRecoveryPacketHandlers(ZonePacketTable& table) {
    table.Set(0x013d, OnRecovery);
    table.Set(0x0a27, OnRecovery32);
    table.Set(0x0aa7, OnItemFlagClear);
}
