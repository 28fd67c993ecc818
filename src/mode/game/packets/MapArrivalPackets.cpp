// The map server's accept of a map entry, the name replies not kept by the name caches, the
// statistics dump, the boss information and the temporary map marks.
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "mode/LoginHelpers.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/names/PetNameWindow.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "net/Connection.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateClock.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateLogin.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "state/GameStatePosition.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstdio>
#include <string>

namespace {

// Small free functions with the signature the packet table takes pass each packet on to a
// CGameMode member, which can reach the mode's own name tables and boss position. Both forms of
// the accepted entry end in EnterAcceptedMap; the second first moves the replay state on and
// stores a display value. Name replies go to the mode, the friend list or the pet, while the
// status dump and the boss information become chat lines.
constexpr size_t kName = 24;

/// A name field stored whole: 24 bytes up to the first zero, a name of exactly 24 characters too.
std::string NameField(const PacketView& p, size_t at) { return p.Text(at, kName); }

/// A message string cut to a name field with room for its terminator, at a character boundary.
std::string FitName(const char* text) { return BoundPacketText(text ? text : "", kName - 1); }

void AcceptEnter(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    mode.OnAcceptEnter(packet, length);
}
void AcceptEnter2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    mode.OnAcceptEnter2(packet, length);
}
void CharNameResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    mode.OnCharNameResult(packet, length);
}
void ActorNameTitle(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    mode.OnActorNameTitle(packet, length);
}
void StatusDump(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    mode.OnStatusDump(packet, length);
}
void BossInfo(CGameMode& mode, const uint8_t* packet, uint16_t length) { mode.OnBossInfo(packet, length); }
void MapMark(CGameMode& mode, const uint8_t* packet, uint16_t length) { mode.OnMapMark(packet, length); }

/// Steps 2, 4, 5 and 6 of an accepted entry: the clock and start cell, the map's mode, sending
/// released, the ping log.
void EnterAcceptedMap(const PacketView& p) {
    g_clockState.SetServerTick(p.U32(2));
    // Three bytes hold two 10-bit coordinates and a 4-bit value. The bytes 0x19 0x0C 0x84 give x =
    // (25 << 2) | 0 = 100, y = (12 << 4) | 8 = 200 and 4 for the last.
    const uint32_t b0 = p.U8(6), b1 = p.U8(7), b2 = p.U8(8);
    g_positionState.SetStartPosition(static_cast<int>((b0 << 2) | (b1 >> 6)),
                        static_cast<int>(((b1 & 0x3F) << 4) | (b2 >> 4)), static_cast<int>(b2 & 0x0F));
    // The map name has to be in the map state already, since this packet does not bring it. The
    // clock and start cell are set above so that they are in place before the new mode needs them.
    g_modeMgr.Switch(CModeMgr::MODE_GAME, (g_mapState.m_curMapName + ".rsw").c_str());
    // Sending is released after the switch has been asked for, so the block still holds while the
    // entry is being set up.
    CVelConnection::GetInstance().SetBlock(false);
    AppendPingLogArrival();
}

} // namespace

void CGameMode::OnAcceptEnter(const uint8_t* packet, uint16_t length) {
    EnterAcceptedMap(PacketView(packet, length));
}

void CGameMode::OnAcceptEnter2(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (CReplayMgr* replay = CReplayMgr::GetInstance()) {
        // State 2 goes to 3 and state 7 to 8; other states are left as they are. The recording
        // control gets its message before it is deleted.
        if (replay->GetState() == 2) {
            replay->SetState(3);
            if (UIWindow* rec = g_windowMgr.GetWindow(kWndReplayRECControl))
                rec->SendMsg(nullptr, 87, 0, 0, 0, 0);
            g_windowMgr.DeleteWindow(kWndReplayRECControl);
        } else if (replay->GetState() == 7) {
            replay->SetState(8);
        }
    }
    // Stored ahead of EnterAcceptedMap, so it is there before the switch to the map's mode.
    g_loginState.m_account.playerDisplayValue = static_cast<int>(p.U8(11));
    EnterAcceptedMap(p);
}

void CGameMode::OnCharNameResult(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int result = p.I16(2);
    const uint32_t id = p.U32(4);
    std::string name = NameField(p, 8);
    // Results other than 2 clear the retry mark for this id, including those the switch below does
    // not handle.
    if (result != 2)
        CGameStateCompanions::SetNameRetry(false, id);
    switch (result) {
    case 2:
        CGameStateCompanions::SetNameRetry(true, id);
        // The unknown name's stand-in text fills the name field: no more than it holds.
        name = FitName(GetMsgString(581));
        [[fallthrough]];
    case 3:
        TakeCharName(static_cast<int>(id), name);
        return;
    case 4:
        // Here the name from the packet is not used: the friend is updated with an empty one.
        g_partyState.UpdateFriend(static_cast<int>(id), "");
        return;
    default:
        return;
    }
}

void CGameMode::OnActorNameTitle(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int id = static_cast<int>(p.U32(2));
    const std::string name = NameField(p, 10);
    // The name is kept both by itself and in the fuller record, so a change to one has to be made
    // to the other.
    m_actorNames[id] = name;
    CharInfoRecord& record = m_nameRecords[static_cast<uint32_t>(id)];
    record.name = name;
    record.text6 = NameField(p, 34);
    record.value = static_cast<int>(p.U32(6));
    ForgetActorNameRequest(id);
    // The player's own pet has a further copy of its name, and the pet window shows it, so both
    // follow the reply.
    if (g_companionState.IsMyPetId(id)) {
        g_companionState.m_szPetName = name;
        ShowPetNameInWindow(name);
    }
}

void CGameMode::OnStatusDump(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The stats are single unsigned bytes in pairs, the even offset for the first line and the odd
    // one after it for the second: STR is at 2 and its standard value at 3. From 14 on the values
    // are signed 16-bit.
    auto b = [&](size_t at) { return static_cast<int>(p.U8(at)); };
    auto s = [&](size_t at) { return static_cast<int>(p.I16(at)); };
    char line[256];
    std::snprintf(line, sizeof line,
                  "             STR=%3d      AGI=%3d      VIT=%3d      INT=%3d      DEX=%3d      LUK=%d",
                  b(2), b(4), b(6), b(8), b(10), b(12));
    ShowPacketChatLine(line, 0x00FFFF);
    std::snprintf(line, sizeof line,
                  "standard STR=%3d      AGI=%3d      VIT=%3d      INT=%3d      DEX=%3d      LUK=%2d", b(3),
                  b(5), b(7), b(9), b(11), b(13));
    ShowPacketChatLine(line, 0x00FF37);
    // The last column is taken out of sequence: ASPD is at 38 and plusASPD at 40, behind the
    // values of the final line. The value at 36 is not printed.
    std::snprintf(line, sizeof line,
                  "    attPower=%3d    refiningPow=%3d    MAXmatPow=%3d    MINmatPower=%3d       ASPD=%3d",
                  s(14), s(16), s(18), s(20), s(38));
    ShowPacketChatLine(line, 0x00FFFF);
    std::snprintf(line, sizeof line,
                  "itemdefPow=%3d     plusdefPow=%3d    mdefPower=%3d    plusmdefPow=%3d    plusASPD=%3d",
                  s(22), s(24), s(26), s(28), s(40));
    ShowPacketChatLine(line, 0x00FF37);
    std::snprintf(line, sizeof line, "hitSuccessVal=%3d    avoidSuccessVal=%3d    plusAvoidSuccessValue=%3d",
                  s(30), s(32), s(34));
    ShowPacketChatLine(line, 0x00FFFF);
}

void CGameMode::OnBossInfo(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int kind = static_cast<int>(p.U8(2));
    // The name runs to the packet's end: bounded like any packet text.
    const std::string name = BoundPacketText(p.Text(19, p.Size() > 19 ? p.Size() - 19 : 0), 128);
    // Reset before the kind is looked at, so a position survives only for kinds 1 and 2, which set
    // it again below.
    m_bossPos[0] = m_bossPos[1] = -1;
    if (kind > 3)
        return;
    if (kind == 0) {
        g_windowMgr.SendMsg(3, 0, 0, 0, 0);
        const std::string text = BoundPacketText(GetMsgString(1223));
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text.c_str()), 0xFFFFFF, 0, 0);
        g_windowMgr.SendMsg(19, reinterpret_cast<intptr_t>(text.c_str()), 0xFFFFFF, 0, 0);
        return;
    }
    std::string text;
    if (kind == 3) {
        const int hours = static_cast<int>(p.U16(11)), minutes = static_cast<int>(p.U16(13));
        // With no hours left, exactly 1 minute has a text of its own; 0 hours and 5 minutes use
        // the same text as 2 hours and 5 minutes.
        if (hours != 0)
            text = FormatPacketMsg(1224, {name, hours, minutes});
        else if (minutes == 1)
            text = FormatPacketMsg(1261, {name});
        else
            text = FormatPacketMsg(1224, {name, 0, minutes});
    } else {
        m_bossPos[0] = static_cast<int32_t>(p.U32(3));
        m_bossPos[1] = static_cast<int32_t>(p.U32(7));
        // Kind 1 just moves the position, without a chat line; kind 2 sets it and announces the
        // boss as well.
        if (kind == 1)
            return;
        text = FormatPacketMsg(1225, {name});
    }
    // Bounded again after formatting, since the message text adds to a name that was bounded by
    // itself.
    text = BoundPacketText(text);
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    // The pointer refers to the local string, so the windows have to be done with it or copy it
    // before the handler returns.
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text.c_str()), 0xFFFFFF, 0, 0);
    g_windowMgr.SendMsg(19, reinterpret_cast<intptr_t>(text.c_str()), 0xFFFFFF, 0, 0);
}

void CGameMode::OnMapMark(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Marks are kept by the number at offset 2: a later packet with the same number moves its mark
    // and starts the 120 afresh.
    CGameStateMap::MapMark& mark = g_mapState.m_mapMarks[p.U32(2)];
    mark.remaining = 120;
    mark.x = static_cast<int>(p.U16(6));
    mark.y = static_cast<int>(p.U16(8));
}

// The two entry ids need separate handlers because 0x02eb carries the display value at offset 11
// and 0x0073 is not read for one.
void RegisterMapArrivalPacketHandlers(ZonePacketTable& table) {
    table.Set(0x0073, AcceptEnter);
    table.Set(0x02eb, AcceptEnter2);
    table.Set(0x0af7, CharNameResult);
    table.Set(0x0adf, ActorNameTitle);
    table.Set(0x0214, StatusDump);
    table.Set(0x0293, BossInfo);
    table.Set(0x09c1, MapMark);
}
