// The guild storage's log, which comes in parts: entries are collected until the last part opens
// the log window.
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GuildStorageLog.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>

namespace {

constexpr size_t kHeader = 8, kEntryBytes = 83;

GuildStorageLogEntry ReadEntry(const PacketView& p, size_t at) {
    GuildStorageLogEntry e;
    e.logId = p.U32(at);
    e.amount = p.I32(at + 6);
    e.action = static_cast<uint8_t>(p.U8(at + 10));
    e.refineLevel = p.U32(at + 11);
    e.identified = static_cast<uint8_t>(p.U8(at + 23));
    e.itemType = p.I16(at + 24);
    for (size_t c = 0; c < 4; ++c)
        e.cards[c] = static_cast<uint16_t>(p.U16(at + 26 + 2 * c));
    e.charName = p.Text(at + 34, 24);
    e.dateText = p.Text(at + 58, 24);
    e.marked = static_cast<uint8_t>(p.U8(at + 82));
    CItemRecord item;
    item.m_itemName = std::to_string(p.U16(at + 4));
    item.m_isIdentified = e.identified;
    item.m_type = e.itemType;
    item.m_refiningLevel = static_cast<int32_t>(e.refineLevel);
    for (size_t c = 0; c < 4; ++c)
        item.m_slot[c] = e.cards[c];
    e.itemName = item.GetDisplayName();
    return e;
}

/// 0x09da: a part of the log (result 0), its last part (1), or no log (anything else).
void OnGuildStorageLog(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U16(4);
    if (result > 1) {
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(result == 2 ? 2543 : 1816)), kRed, 0,
                            0);
        ClearGuildStorageLog();
        return;
    }
    // Only the entries the packet's length holds are read, whatever count it claims.
    const int claimed = p.I16(6);
    const size_t held = length > kHeader ? (length - kHeader) / kEntryBytes : 0;
    const size_t count = std::min(static_cast<size_t>(std::max(claimed, 0)), held);
    for (size_t i = 0; i < count; ++i)
        g_guildStorageLog.push_back(ReadEntry(p, kHeader + i * kEntryBytes));
    if (result == 1) {
        SortAndSplitGuildStorageLog();
        g_windowMgr.MakeWindow(kWndGuild_Storage_Log);
    }
}

} // namespace

void RegisterGuildStorageLogPacketHandlers(ZonePacketTable& table) { table.Set(0x09da, OnGuildStorageLog); }
