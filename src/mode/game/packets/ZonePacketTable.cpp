/*
 * Maps each packet id from 0x0073 to 0x0b00 to a kind and, for handled ids, a function, in two
 * arrays indexed by the id less 0x0073. The constructor marks the ignored ids, then Get lets the
 * registration functions add their handlers through Set, once for the whole run. The pump asks
 * KindOf first and calls HandlerOf only for handled ids; an unknown id makes it reset the
 * connection's queues.
 */
#include "mode/game/packets/ZonePacketTable.h"

#include "mode/game/GameMode.h"
#include "mode/game/replay/ReplayUiPlayback.h"
#include "world/World.h"

namespace {

// Ids the map server sends that the client takes and does nothing with.
constexpr int kIgnored[] = {0x0075, 0x0076, 0x0077, 0x007a, 0x0083, 0x0084, 0x0098, 0x0164,
                            0x0187, 0x01cc, 0x01e0, 0x01e9, 0x0227, 0x0283, 0x0851, 0x0853,
                            0x0855, 0x090d, 0x09b7, 0x09b9, 0x09cc, 0x09cf, 0x0a7b, 0x0ab1,
                            0x0ac3, 0x0ad2, 0x0ad3, 0x0ad4, 0x0ad6, 0x0ad9, 0x0afd, 0x0b00};

} // namespace

ZonePacketTable::ZonePacketTable() {
    // Every id starts unknown, the length table's own included: an id no handler takes means the
    // stream is out of step, and what else arrived with it is dropped.
    m_kinds.fill(Kind::Unknown);
    // Must follow the fill, which would wipe these marks. The index is not checked here, so a new
    // entry has to lie between kFirstId and kLastId; the present ones give indices 2 to 2701.
    for (int id : kIgnored)
        m_kinds[static_cast<size_t>(id - kFirstId)] = Kind::Ignored;
}

// Id 0x0081 lands at index 14. A second call for the same id replaces the first, and a handler
// also takes an id off the ignored list; a null handler makes the id unknown again.
bool ZonePacketTable::Set(int id, ZonePacketHandler handler) {
    if (id < kFirstId || id > kLastId)
        return false;
    const auto i = static_cast<size_t>(id - kFirstId);
    m_kinds[i] = handler ? Kind::Handler : Kind::Unknown;
    m_handlers[i] = handler;
    return true;
}

// The id is narrowed to a signed 16-bit value first, so ids from 0x8000 up turn negative and fall
// below kFirstId: 0x8001 becomes -32767 and is unknown.
ZonePacketTable::Kind ZonePacketTable::KindOf(int id) const {
    const int signedId = static_cast<int16_t>(static_cast<uint16_t>(id));
    if (signedId < kFirstId || signedId > kLastId)
        return Kind::Unknown;
    return m_kinds[static_cast<size_t>(signedId - kFirstId)];
}

// Null for unknown and ignored ids alike, so a caller that must tell them apart needs KindOf.
ZonePacketHandler ZonePacketTable::HandlerOf(int id) const {
    return KindOf(id) == Kind::Handler ? m_handlers[static_cast<size_t>(id - kFirstId)] : nullptr;
}

const ZonePacketTable& ZonePacketTable::Get() {
    // Built on the first call, and constant afterwards. Since Set replaces, the order of the calls
    // matters where two groups register the same id: the later one wins.
    static const ZonePacketTable table = [] {
        ZonePacketTable t;
        RegisterCorePacketHandlers(t);
        RegisterNamePacketHandlers(t);
        RegisterEntryQueuePacketHandlers(t);
        RegisterAirshipPacketHandlers(t);
        RegisterShortcutMapPacketHandlers(t);
        RegisterPumpPacketHandlers(t);
        RegisterZoneConnectionPacketHandlers(t);
        RegisterMapArrivalPacketHandlers(t);
        RegisterStatusValuePacketHandlers(t);
        RegisterPlayerStatusPacketHandlers(t);
        RegisterMapMovePacketHandlers(t);
        RegisterSkillUsePacketHandlers(t);
        RegisterSkillCastPacketHandlers(t);
        RegisterStatusChangePacketHandlers(t);
        RegisterGroundSkillPacketHandlers(t);
        RegisterSkillDamagePacketHandlers(t);
        RegisterEffectPacketHandlers(t);
        RegisterSkillListPacketHandlers(t);
        RegisterSkillUnitPacketHandlers(t);
        RegisterReplayPacketHandlers(t);
        RegisterActorEntryPacketHandlers(t);
        RegisterActorPacketHandlers(t);
        RegisterActorStatePacketHandlers(t);
        RegisterActorLookPacketHandlers(t);
        RegisterActorDisplayPacketHandlers(t);
        RegisterItemListPacketHandlers(t);
        RegisterItemGainPacketHandlers(t);
        RegisterItemActionPacketHandlers(t);
        RegisterCartStoragePacketHandlers(t);
        RegisterExchangeShopPacketHandlers(t);
        RegisterShopSwapPacketHandlers(t);
        RegisterWhisperPacketHandlers(t);
        RegisterChatLinePacketHandlers(t);
        RegisterBroadcastPacketHandlers(t);
        RegisterPartyPacketHandlers(t);
        RegisterGuildPacketHandlers(t);
        RegisterSocialRequestPacketHandlers(t);
        RegisterRecoveryPacketHandlers(t);
        RegisterNpcDialogPacketHandlers(t);
        RegisterBankRankPacketHandlers(t);
        RegisterGuildStorageLogPacketHandlers(t);
        RegisterQuestPacketHandlers(t);
        RegisterChatRoomSkillPacketHandlers(t);
        RegisterVendingMarketPacketHandlers(t);
        RegisterCashSearchBookingPacketHandlers(t);
        RegisterMailPacketHandlers(t);
        RegisterNoticeStatePacketHandlers(t);
        RegisterAchievementQuestPacketHandlers(t);
        RegisterItemChangePacketHandlers(t);
        RegisterItemBoxPacketHandlers(t);
        RegisterCaptchaMacroPacketHandlers(t);
        RegisterRoulettePacketHandlers(t);
        return t;
    }();
    return table;
}

CGameActor* ActorOrPlayer(CGameMode& mode, uint32_t id) {
    return mode.m_world ? mode.m_world->FindActorOrPlayer(static_cast<int>(id)) : nullptr;
}
