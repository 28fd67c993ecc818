// The player's statistics and their costs, the on-screen timer, the homunculus's and the pet's
// status, an attack target out of range and the ammunition notices.
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "data/tables/MsgString.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/names/PetNameWindow.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/time/Time.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateEquip.h"
#include "state/GameStateJobs.h"
#include "state/GameStatePlayer.h"
#include "state/GameStatePosition.h"
#include "state/GameStateWindows.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/item/UIItemCollectionWnd.h"
#include "world/World.h"

#include <cstring>
#include <string>

namespace {

// Does nothing when GetWindow finds no status window, so handlers call it without a check of their
// own.
void ToStatusWindow() {
    if (UIWindow* w = g_windowMgr.GetWindow(kWndStatus))
        w->SendMsg(nullptr, 35, 0, 0, 0, 0);
}

/// A base statistic's value by its code (13 to 18).
int& Stat(int code) { return g_playerState.m_statusPointValues[static_cast<size_t>(code - 13)]; }
/// The cost of raising a statistic, by the statistic's code.
int& Cost(int statCode) { return g_playerState.m_statusVars[static_cast<size_t>(statCode - 13 + 32)]; }

// The table takes plain functions, so this one only passes the packet on to the member that does
// the work.
void HomunInfo(CGameMode& mode, const uint8_t* packet, uint16_t length) { mode.OnHomunInfo(packet, length); }
void HomunInfo2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    mode.OnHomunInfo2(packet, length);
}

/// Steps of both homunculus packets; the HP to experience fields differ in width.
struct HomunLayout {
    // When true, HP and maximum HP are read as unsigned 32-bit fields, otherwise as signed 16-bit
    // ones. SP and maximum SP are 16 bits wide either way.
    bool wideHp;
    // Byte offsets from the start of the packet, in the order the two handlers list them when they
    // fill this struct by position.
    size_t hp, maxHp, sp, maxSp, exp, nextExp, skillPoints, range;
};

// Fields before byte 51 lie at the same offsets in both packets and are read with fixed numbers;
// everything from the HP on is found through the layout.
void TakeHomunInfo(const PacketView& p, const HomunLayout& at) {
    HomunStatus& h = g_companionState.m_homunStatus;
    g_companionState.m_homunName = p.Text(2, 24);
    h.intimacy = p.I16(31);
    h.value2 = static_cast<int>(p.U16(33));
    h.flags = static_cast<uint8_t>(p.U8(26));
    // Eight 16-bit values at bytes 35, 37 and so on to 49, which end just before the HP at 51.
    for (size_t i = 0; i < 8; ++i)
        h.values[i] = p.I16(35 + 2 * i);
    h.level = p.I16(27);
    const auto wide = [&](size_t off) { return at.wideHp ? static_cast<int>(p.U32(off)) : p.I16(off); };
    h.hp = wide(at.hp);
    // The refresh follows each stored value, so whatever it reads of the SP, maximums and
    // experience at this point is still from before this packet.
    g_companionState.RefreshHomunInfoWnd();
    h.sp = p.I16(at.sp);
    g_companionState.RefreshHomunInfoWnd();
    h.maxHp = wide(at.maxHp);
    g_companionState.RefreshHomunInfoWnd();
    h.maxSp = p.I16(at.maxSp);
    g_companionState.RefreshHomunInfoWnd();
    h.exp = static_cast<int>(p.U32(at.exp));
    g_companionState.RefreshHomunInfoWnd();
    h.nextExp = static_cast<int>(p.U32(at.nextExp));
    g_companionState.RefreshHomunInfoWnd();
    const int hunger = p.I16(29);
    h.fullness = hunger;
    g_companionState.RefreshHomunInfoWnd();
    g_companionState.m_homunSkillPoints = p.I16(at.skillPoints);
    g_equipState.RefreshWindows();
    // Stored, like the skill points, before the skill list gets its message, so that window finds
    // the new values when it handles it.
    g_companionState.m_homunAttackRange = p.I16(at.range);
    if (UIWindow* w = g_windowMgr.GetWindow(kWndSkillList))
        w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    // Warns at exactly 1, 5 and 10, and not twice running for the same value: hunger 10, 10, 5
    // gives two notices. The remembered value changes only when a notice is shown.
    if ((hunger == 1 || hunger == 5 || hunger == 10) && hunger != g_companionState.m_homunLastHungerWarning) {
        ShowPacketChatMsg(1018, {}, 0x0000FF);
        g_companionState.m_homunLastHungerWarning = hunger;
    }
}

// Each use defines a free function with the signature the table takes, which calls the named
// member on the mode.
#define ZONE_HANDLER(Name, Method)                                                                           \
    void Name(CGameMode& mode, const uint8_t* packet, uint16_t length) { mode.Method(packet, length); }
ZONE_HANDLER(StatusBlock, OnStatusBlock)
ZONE_HANDLER(StatusPointCost, OnStatusPointCost)
ZONE_HANDLER(StatusRaiseResult, OnStatusRaiseResult)
ZONE_HANDLER(BaseStat, OnBaseStat)
ZONE_HANDLER(ScreenTimer, OnScreenTimer)
ZONE_HANDLER(PetInfo, OnPetInfo)
ZONE_HANDLER(TargetOutOfRange, OnTargetOutOfRange)
ZONE_HANDLER(AmmoNotice, OnAmmoNotice)
#undef ZONE_HANDLER

} // namespace

// The packet holds a 16-bit value at byte 2, six pairs of value and cost bytes at 4 to 15, and
// fourteen 16-bit values at 16 to 43.
void CGameMode::OnStatusBlock(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    for (int i = 0; i < 6; ++i) {
        // For i = 0, byte 4 goes to the value of code 13 and byte 5 to its cost, slot 32 of
        // m_statusVars; for i = 5, bytes 14 and 15 go to code 18 and slot 37.
        Stat(13 + i) = static_cast<int>(p.U8(4 + 2 * static_cast<size_t>(i)));
        g_equipState.RefreshWindows();
        Cost(13 + i) = static_cast<int>(p.U8(5 + 2 * static_cast<size_t>(i)));
        g_equipState.RefreshWindows();
    }
    g_playerState.m_statusVars[9] = p.I16(2);
    g_equipState.RefreshWindows();
    // Here the code is itself the index into m_statusVars: code 41 comes from byte 16 and code 54
    // from byte 42.
    for (size_t code = 41; code <= 54; ++code) {
        g_playerState.m_statusVars[code] = p.I16(16 + 2 * (code - 41));
        g_equipState.RefreshWindows();
    }
    ToStatusWindow();
}

void CGameMode::OnStatusPointCost(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int code = static_cast<int>(p.U16(2));
    // Codes 32 to 37 are the slots Cost() reaches for statistics 13 to 18. The check also keeps a
    // code from the packet from indexing elsewhere in the array.
    if (code >= 32 && code <= 37) {
        g_playerState.m_statusVars[static_cast<size_t>(code)] = static_cast<int>(p.U8(4));
        g_equipState.RefreshWindows();
    }
    ToStatusWindow();
}

void CGameMode::OnStatusRaiseResult(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Cleared before the result is looked at, so a refused raise ends the wait as well; a refusal
    // changes nothing else.
    m_isStatusUpPending = 0;
    if (p.U8(4) == 0)
        return;
    const int code = static_cast<int>(p.U16(2));
    const int value = static_cast<int>(p.U8(5));
    // The code picks the store: 13 to 18 a base statistic, 41 to 54 a slot of m_statusVars, 55 the
    // job level. Other codes are ignored.
    if (code >= 13 && code <= 18) {
        Stat(code) = value;
        g_equipState.RefreshWindows();
        ToStatusWindow();
    } else if (code >= 41 && code <= 54) {
        g_playerState.m_statusVars[static_cast<size_t>(code)] = value;
        g_equipState.RefreshWindows();
    } else if (code == 55) {
        g_playerState.m_jobLevel = value;
        g_equipState.RefreshWindows();
        g_windowMgr.MakeWindow(kWndNotifyJobLevelUp);
    }
}

void CGameMode::OnBaseStat(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t code = p.U32(2);
    // Must come before the writes below, since both arrays are indexed by code less 13: code 15
    // uses element 2 of each.
    if (code < 13 || code > 18)
        return;
    Stat(static_cast<int>(code)) = static_cast<int>(p.U32(6));
    g_equipState.RefreshWindows();
    g_playerState.m_statBonuses[code - 13] = static_cast<int>(p.U32(10));
    g_equipState.RefreshWindows();
}

void CGameMode::OnScreenTimer(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int mode = static_cast<int>(p.U8(2));
    // In 64 bits: a count of seconds times 1000 (or 30) does not fit 32.
    const int64_t value = p.U32(3);
    const int64_t now = plat::TimeMs();
    switch (mode) {
    // Mode 0 keeps a plain length in milliseconds: 10 seconds become 10000.
    case 0:
        g_windowState.m_screenTimerValue = value * 1000;
        break;
    // Mode 1 keeps a moment ahead on the TimeMs clock, and mode 2 a moment the same distance
    // behind it.
    case 1:
        g_windowState.m_screenTimerValue = now + value * 1000;
        break;
    case 2:
        g_windowState.m_screenTimerValue = now - value * 1000;
        break;
    case 3:
        // Counts 30 to a second, with 29 added so that whole division by 30 still gives the
        // seconds sent: 10 becomes 329, and 329 / 30 is 10.
        g_windowState.m_screenTimerValue = value * 30 + 29;
        break;
    // An unknown mode turns the timer on but leaves the earlier mode and value in place.
    default:
        g_windowState.m_screenTimerOn = 1;
        return;
    }
    g_windowState.m_screenTimerMode = mode;
    g_windowState.m_screenTimerOn = 1;
}

void CGameMode::OnHomunInfo(const uint8_t* packet, uint16_t length) {
    // HP and maximum HP take two bytes each here, so the SP follows at 55.
    TakeHomunInfo(PacketView(packet, length), {false, 51, 53, 55, 57, 59, 63, 67, 69});
}

void CGameMode::OnHomunInfo2(const uint8_t* packet, uint16_t length) {
    // HP and maximum HP take four bytes each, which moves every field after them four bytes
    // further than in the other packet.
    TakeHomunInfo(PacketView(packet, length), {true, 51, 55, 59, 61, 63, 67, 71, 73});
}

void CGameMode::OnPetInfo(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_companionState.m_petJob = p.I16(35);
    const int level = p.I16(27);
    if (level > 9999) {
        // The packet describes the pet of an egg item: the item window's pet block shows it (its
        // level is the field less 10000); the player's own pet stays as it is.
        if (auto* w = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.MakeWindow(kWndItemCollection))) {
            // A level field of 10025 shows as level 25.
            w->m_petLevel = static_cast<int16_t>(level - 10000);
            w->m_petHunger = static_cast<int16_t>(p.I16(29));
            w->m_petIntimacy = static_cast<int16_t>(p.I16(31));
            w->m_petAccessory = static_cast<int16_t>(p.U16(33));
            w->m_petRenamed = p.U8(26);
            const std::string name = p.Text(2, sizeof w->m_petName);
            // The copy below writes only the new name's bytes, so without this the tail of a
            // longer earlier name would remain.
            std::memset(w->m_petName, 0, sizeof w->m_petName);
            std::memcpy(w->m_petName, name.data(), name.size());
            // Sent last, when all the pet fields of the window are filled.
            w->SendMsg(nullptr, 29, 0, 0, 0, 0);
        }
        return;
    }
    g_companionState.m_szPetName = p.Text(2, 24);
    // The old hunger has to be saved before the next line overwrites it.
    g_companionState.m_petPrevHunger = g_companionState.m_petHunger;
    g_companionState.m_petHunger = p.I16(29);
    g_companionState.m_petIntimacy = p.I16(31);
    g_companionState.m_petAccessory = static_cast<int>(p.U16(33));
    ShowPetNameInWindow(g_companionState.m_szPetName);
    g_companionState.m_petRenamed = static_cast<int>(p.U8(26));
    g_companionState.m_petLevel = level;
    // The pet's gauge shows its hunger and repaints only with the data windows.
    g_windowMgr.InvalidateDataWindows();
}

void CGameMode::OnTargetOutOfRange(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Stored before the world is checked, so the range is kept even when there is no world to find
    // actors in.
    g_positionState.m_attackRange = static_cast<int>(p.U16(14));
    if (!m_world)
        return;
    const uint32_t target = p.U32(2);
    // A target that is not found is skipped, and the player still gets both messages below.
    if (CGameActor* actor = m_world->FindActor(static_cast<int>(target)))
        actor->SendMsg(nullptr, 61, static_cast<intptr_t>(p.U16(6)), static_cast<intptr_t>(p.U16(8)), 0, 0);
    if (CPlayer* player = m_world->m_player) {
        // The player gets its own pair of values first, then the target's id in message 60.
        player->SendMsg(nullptr, 61, static_cast<intptr_t>(p.U16(10)), static_cast<intptr_t>(p.U16(12)), 0,
                        0);
        player->SendMsg(nullptr, 60, static_cast<intptr_t>(target), 0, 0, 0);
    }
}

void CGameMode::OnAmmoNotice(const uint8_t* packet, uint16_t length) {
    const int notice = static_cast<int>(PacketView(packet, length).U16(2));
    constexpr uint32_t kYellowish = 0xFFFF64;
    switch (notice) {
    case 0:
        ShowPacketChatMsg(242, {}, 0x0000FF, 0, true);
        return;
    case 1:
        ShowPacketChatMsg(243, {}, kYellowish, 0, true);
        return;
    case 2:
        ShowPacketChatMsg(244, {}, kYellowish, 0, true);
        return;
    case 3: {
        // Only this notice depends on the job: 245 is the general message, six jobs get 1040, job
        // 24 gets 1175, and jobs 25 and 4222 get none.
        const int job = g_jobState.GetDisplayJob();
        int msg = 245;
        if (job == 12 || job == 4013 || job == 4035 || job == 4059 || job == 4065 || job == 4101)
            msg = 1040;
        else if (job == 24)
            msg = 1175;
        else if (job == 25 || job == 4222)
            return;
        ShowPacketChatMsg(msg, {}, kYellowish);
        return;
    }
    default:
        return;
    }
}

// Each id is tied to the byte offsets its handler reads, so a packet of another layout needs its
// own handler, as the two homunculus packets show.
void RegisterPlayerStatusPacketHandlers(ZonePacketTable& table) {
    table.Set(0x00bd, StatusBlock);
    table.Set(0x00be, StatusPointCost);
    table.Set(0x00bc, StatusRaiseResult);
    table.Set(0x0141, BaseStat);
    table.Set(0x01b1, ScreenTimer);
    table.Set(0x022e, HomunInfo);
    table.Set(0x09f7, HomunInfo2);
    table.Set(0x01a2, PetInfo);
    table.Set(0x0139, TargetOutOfRange);
    table.Set(0x013b, AmmoNotice);
}
