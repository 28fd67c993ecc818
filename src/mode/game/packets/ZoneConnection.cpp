// The connection to one map server at a time: entering it, moving to another one when the
// current one says so, and the end of play when the server gives a reason for closing.
#include "3dlib/Renderer.h"
#include "actor/Player.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "mode/LoginMode.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "net/Connection.h"
#include "net/PacketIdGenerator.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameState.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/wait/UIWaitWnd.h"
#include "world/World.h"

#include <cstring>
#include <string>

namespace {

constexpr int kMsgWaitingForServer = 122;
// The answer on which ConnectZoneServer stays in this mode after a failed connection; with another
// answer it sends kBackToLoginMode.
constexpr int kNoAnswer = 246;

// The text is set only when the window made really is a UIWaitWnd, but the modal result is set
// either way, so a box already open ends as cancelled even if no wait window came up.
void ShowWaitBox(int msgId) {
    if (auto* w = dynamic_cast<UIWaitWnd*>(g_windowMgr.MakeWindow(kWndWait)))
        w->SetMessage(GetMsgString(msgId));
    // A box still waiting for its answer is closed as cancelled.
    g_windowMgr.m_modalResult = MB_RESULT_CANCEL;
}

/// The message of a disconnect reason; 0 where the reason has no text on this service.
int DisconnectMessage(int reason) {
    // Reasons without a case of their own share message 3 with reason 0. Only reason 15 can give
    // 0, when the service type is not 4, and OnDisconnectReason then falls back to message 1816.
    switch (reason) {
    case 0:
        return 3;
    case 1:
        return 4;
    case 2:
        return 5;
    case 3:
        return 241;
    case 4:
        return 264;
    case 5:
        return 305;
    case 9:
        return 529;
    case 10:
        return 530;
    case 15:
        return g_serviceType == 4 ? 579 : 0;
    case 110:
        return 1589;
    case 113:
        return 2021;
    case 115:
        return 2347;
    default:
        return 3;
    }
}

void ServerChange(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    mode.OnServerChange(packet, length);
}
void DisconnectReason(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    mode.OnDisconnectReason(packet, length);
}

/// The map, cell and address both server moves (0x0092, 0x0ac7) give from byte 2 on.
CGameMode::ZoneServerEntry ZoneServerOf(const PacketView& p) {
    // After the two id bytes come 16 bytes of map name (2 to 17), the cell at 18 and 20, four
    // address bytes at 22 and the port at 26. The host stays empty here; OnServerChange adds it
    // from byte 28.
    CGameMode::ZoneServerEntry entry;
    entry.mapName = p.Text(2, 16);
    entry.x = p.I16(18);
    entry.y = p.I16(20);
    entry.ip = p.U32(22);
    entry.port = static_cast<uint16_t>(p.U16(26));
    return entry;
}

} // namespace

// Cuts the last four characters without looking at them, so "abcd.gat" becomes "abcd". A name of
// four characters or fewer comes back whole, which also keeps the subtraction from wrapping below
// zero.
std::string MapNameWithoutExtension(const std::string& fileName) {
    return fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : fileName;
}

// Drops what belonged to the old server, stores the new place and address in the globals, closes
// the old connection and only then opens the new one and sends the enter packet. The globals are
// filled before the replay check, so a replay gets the new map name and cell too.
void CGameMode::ConnectZoneServer(const ZoneServerEntry& entry) {
    CGameState& gs = g_gameState;
    m_actorNames.clear();
    m_charNames.clear();
    g_shopState.ClearStoreSearchResults();
    g_shortcutState.ClearShortcuts();
    g_positionState.m_status856Value = 0;
    gs.ClearInventoryAndEquipment();
    g_mapState.m_curMapName = MapNameWithoutExtension(entry.mapName);
    g_positionState.m_playerPosX = entry.x;
    g_positionState.m_playerPosY = entry.y;
    // The address comes first octet in the lowest byte.
    const uint32_t ip = entry.ip;
    // An ip of 0x04030201 gives the octets 1, 2, 3 and 4 in that order. The last shift needs no
    // mask because the value is unsigned and has 32 bits.
    const std::string text = std::to_string(ip & 0xFF) + "." + std::to_string((ip >> 8) & 0xFF) + "." +
                             std::to_string((ip >> 16) & 0xFF) + "." + std::to_string(ip >> 24);
    std::memset(g_zoneServerAddr.ip, 0, sizeof g_zoneServerAddr.ip);
    // strncpy writes no end mark when the source fills the count, so the field is zeroed first and
    // its last byte is left out of the copy.
    std::strncpy(g_zoneServerAddr.ip, text.c_str(), sizeof g_zoneServerAddr.ip - 1);
    g_zoneServerAddr.port = entry.port;
    std::memset(g_zoneServerAddr.host, 0, sizeof g_zoneServerAddr.host);
    std::strncpy(g_zoneServerAddr.host, entry.host.c_str(),
                 std::min<size_t>(128, sizeof g_zoneServerAddr.host - 1));
    g_zoneServerAddr.rawIp = ip;
    CConnection& conn = CVelConnection::GetInstance();
    conn.Disconnect();
    s_statusRecords.clear();
    m_isMoveBlocked = 1;
    m_moveBlockTime = plat::TimeMs();
    if (m_world && m_world->m_player)
        m_world->m_player->SendMsg(nullptr, 8, 0, 0, 0, 0);
    if (g_screenEffectValue > 0 && g_screenEffectMode == 2)
        g_screenEffectValue = 10001;
    // A replay opens no connection: the old one is already closed, and the wait box is all that
    // follows.
    if (g_replayPlaying) {
        ShowWaitBox(kMsgWaitingForServer);
        return;
    }
    // The stored address has the connection's own field sizes: copied whole, its texts stay ended.
    SERVER_ADDR addr{};
    static_assert(sizeof addr.ip == sizeof g_zoneServerAddr.ip && sizeof addr.host == sizeof g_zoneServerAddr.host);
    std::memcpy(addr.ip, g_zoneServerAddr.ip, sizeof addr.ip);
    addr.ip[sizeof addr.ip - 1] = 0;
    addr.port = g_zoneServerAddr.port;
    std::memcpy(addr.host, g_zoneServerAddr.host, sizeof addr.host);
    addr.host[sizeof addr.host - 1] = 0;
    // On failure the function returns before the enter packet, whatever the answer; the answer
    // only decides whether the mode goes back to login.
    if (!conn.Connect(addr)) {
        conn.Disconnect();
        const int answer = g_windowMgr.ShowMessageBox(GetMsgString(1), 1, 1, 1, 0,
                                                      BoxTitle(), 280, 120, 0);
        if (answer != kNoAnswer)
            SendMsg(modemsg::kBackToLoginMode, 0, 0, 0);
        return;
    }
    if (g_packetIdGenerator)
        g_packetIdGenerator->Next(true);
    conn.SetSendDelayTime(plat::TimeMs() + 1000);
    // The enter packet is 19 bytes: id 0x0436 low byte first, four 32-bit fields at 2, 6, 10 and
    // 14, and the sex at 18. SendPacket takes its size from GetPacketSize, so this array must be
    // at least as long as that size.
    uint8_t enter[19] = {};
    // Writes the low byte first on any host: 0x11223344 goes out as 44 33 22 11.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            enter[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    enter[0] = 0x36;
    enter[1] = 0x04;
    put32(2, g_identityState.GetAccountId());
    put32(6, static_cast<uint32_t>(g_characterState.m_charId));
    put32(10, g_loginState.m_account.loginId1);
    put32(14, plat::TimeMs());
    enter[18] = static_cast<uint8_t>(g_jobState.GetSex());
    conn.SendPacket(conn.GetPacketSize(0x0436), enter);
    conn.SetBlock(true);
    ShowWaitBox(kMsgWaitingForServer);
}

// This form carries no host name, so the stored host is emptied and only the numeric address is
// passed on.
void CGameMode::OnServerMove_0092(const uint8_t* packet, uint16_t length) {
    ConnectZoneServer(ZoneServerOf(PacketView(packet, length)));
}

void CGameMode::OnServerChange(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ZoneServerEntry entry = ZoneServerOf(p);
    entry.host = p.Text(28, 128);
    ConnectZoneServer(entry);
}

// The connection is closed before the box opens, because a modal box runs further frames of the
// packet pump. The quit message is sent once the box returns, whatever was answered.
void CGameMode::OnDisconnectReason(const uint8_t* packet, uint16_t length) {
    const int reason = static_cast<int>(PacketView(packet, length).U8(2));
    CVelConnection::GetInstance().Disconnect();
    const int msgId = DisconnectMessage(reason);
    std::string text;
    // Reason 2, for example, shows message 5 followed by "(2)", bounded to 1024 bytes; the
    // fallback text shows no number.
    if (msgId != 0)
        text = BoundPacketText(std::string(GetMsgString(msgId)) + "(" + std::to_string(reason) + ")", 1024);
    else
        text = GetMsgString(1816);
    g_windowMgr.ShowMessageBox(text.c_str(), 0, 1, 1, 0, BoxTitle(), 280, 120, 0);
    SendMsg(modemsg::kQuit, 0, 0, 0);
}

void RegisterZoneConnectionPacketHandlers(ZonePacketTable& table) {
    table.Set(0x0ac7, ServerChange);
    table.Set(0x0081, DisconnectReason);
}
