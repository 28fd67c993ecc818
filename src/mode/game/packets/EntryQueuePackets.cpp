// The battlefield queue's packets go to the entry-queue manager.
#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "mode/game/packets/ZonePacketTable.h"

namespace {

void ToEntryQueue(CGameMode&, const uint8_t* packet, uint16_t length) {
    if (g_entryQueueMgr)
        g_entryQueueMgr->HandlePacket(std::span<const uint8_t>(packet, length));
}

} // namespace

void RegisterEntryQueuePacketHandlers(ZonePacketTable& table) {
    for (int id : {0x08d8, 0x08d9, 0x08db, 0x08dc, 0x08de, 0x08df, 0x08e1, 0x090e})
        table.Set(id, ToEntryQueue);
}
