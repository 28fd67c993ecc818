// Quests the map server keeps for the player (added, switched, removed) and their hunting counts,
// the marks of quest NPCs and of the mini map, a map cell changing its type, the music the server
// picks, and the memorial dungeon's queue and state.
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "app/ModeMgr.h"
#include "app/SoundMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/balloons/StatusTooltip.h"
#include "mode/game/chat/ModeChat.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/PacketFileName.h"
#include "mode/game/packets/PacketWindows.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/Attr.h"
#include "state/GameStateWindows.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kQuestColour = 0x00FFFF;
constexpr int kQuestChannel = 18;
constexpr uint32_t kDungeonColour = 0x64FFFF;
/// 0x09F9 holds three hunting entries of 42 bytes after its 17-byte head.
constexpr size_t kQuestHead = 17, kHuntEntry = 42;

CRenewQuestMgr* Quests() { return CRenewQuestMgr::GetInstance(); }

void OnQuestActive(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (CRenewQuestMgr* q = Quests())
        q->SetOngoingState(p.U32(2), p.U8(6) != 0);
    CRenewQuestMgr::RefreshWindows();
}

/// The hunting entries a quest packet carries: its count, never below 0 nor above what the
/// record and the packet hold.
int HuntCount(const PacketView& p) {
    const int inPacket = p.Size() > kQuestHead ? static_cast<int>((p.Size() - kQuestHead) / kHuntEntry) : 0;
    return std::clamp<int>(p.I16(15), 0, std::min(CQuestInfo::kMaxHunts, inPacket));
}

void OnQuestAdded(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t questId = p.U32(2);
    const bool active = p.U8(6) != 0;
    CRenewQuestMgr* quests = Quests();
    if (quests && quests->SetOngoingState(questId, active)) {
        CRenewQuestMgr::RefreshWindows();
        return;
    }
    CQuestInfo record;
    record.active = active;
    record.SetEnd(p.U32(11));
    record.huntCount = static_cast<int8_t>(HuntCount(p));
    for (int i = 0; i < record.huntCount; ++i) {
        const size_t at = kQuestHead + static_cast<size_t>(i) * kHuntEntry;
        // The entry is the quest list's without its goal: the key, the condition bits, the
        // monster, the two levels and the count hunted so far. The goal comes with the first
        // hunting count. A hunt of no monster is named by its condition bits alone, so without
        // them it would show no target until the next full list.
        record.huntId[i] = p.U32(at);
        record.huntFlags[i] = p.U32(at + 4);
        record.huntMobId[i] = p.U32(at + 8);
        record.huntMinLevel[i] = p.I16(at + 12);
        record.huntMaxLevel[i] = p.I16(at + 14);
        record.huntCurrent[i] = static_cast<uint16_t>(p.U16(at + 16));
        const std::string name = p.Text(at + 18, 24);
        std::memcpy(record.huntMobName[i], name.data(), name.size());
    }
    if (quests)
        quests->LoadOngoingQuestInfo(questId, record);
    CRenewQuestMgr::RefreshWindows();
    g_windowMgr.MakeWindow(kWndNotifyQuest);
    ShowPacketChatMsg(1374, {}, kQuestColour, kQuestChannel);
}

void OnQuestRemoved(CGameMode&, const uint8_t* packet, uint16_t length) {
    const uint32_t questId = PacketView(packet, length).U32(2);
    CRenewQuestMgr* quests = Quests();
    std::string title;
    if (quests) {
        title = quests->GetQuestInfo(questId, nullptr).title;
        quests->RemoveOngoing(questId);
    }
    CRenewQuestMgr::RefreshWindows();
    ShowPacketChatLine(FormatServerMsg(1611, {title}), kQuestColour, kQuestChannel);
}

void RefreshQuestWindows() {
    if (UIWindow* display = g_windowMgr.GetWindow(kWndQuestDisplay))
        display->Invalidate();
    SendToOpenWindow(kWndRenewDetailQuestInfo, 23);
}

/// The objective of the quest that hunts the monster, -1 when none does. Only the objectives the
/// quest holds are searched: an unused one would take the counts of a monster id 0.
int ObjectiveOf(const CQuestInfo& quest, uint32_t monster) {
    const int held = std::clamp<int>(quest.huntCount, 0, CQuestInfo::kMaxHunts);
    for (int j = 0; j < held; ++j)
        if (quest.huntMobId[j] == monster)
            return j;
    return -1;
}

void OnQuestHuntCountsUpdate(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CRenewQuestMgr* quests = Quests();
    std::vector<std::string> lines;
    const size_t n = length > 6 ? (length - 6u) / 12 : 0;
    for (size_t i = 0; quests && i < n; ++i) {
        const size_t at = 6 + i * 12;
        const uint32_t questId = p.U32(at);
        bool found = false;
        CQuestInfo copy = quests->GetQuestInfo(questId, &found);
        const int j = found ? ObjectiveOf(copy, p.U32(at + 4)) : -1;
        if (j < 0)
            continue;
        const int goal = p.I16(at + 8), count = p.I16(at + 10);
        copy.huntCurrent[j] = static_cast<uint16_t>(count);
        copy.huntRequired[j] = static_cast<uint16_t>(goal);
        lines.push_back(FormatHuntObjective(copy, j));
        // A hunt is named by its monster when it has one and by its conditions otherwise; its key
        // says nothing of that (a hunt described by conditions has a key too).
        const std::string target =
            copy.huntMobId[j] != 0
                ? std::string(copy.huntMobName[j], strnlen(copy.huntMobName[j], CQuestInfo::kMobNameSize))
                : CRenewQuestMgr::BuildQuestText(copy.huntFlags[j], copy.huntMinLevel[j],
                                                 copy.huntMaxLevel[j]);
        ShowPacketChatLine(FormatServerMsg(1610, {copy.title, target, count, goal}), kQuestColour,
                           kQuestChannel);
        quests->OngoingAt(questId) = copy;
    }
    if (!lines.empty())
        mode.Chat().ShowCenterBalloon(lines);
    RefreshQuestWindows();
}

void OnQuestHuntCounts(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CRenewQuestMgr* quests = Quests();
    const size_t n = length > 4 ? (length - 4u) / 12 : 0;
    for (size_t i = 0; quests && i < n; ++i) {
        const size_t at = 4 + i * 12;
        bool found = false;
        CQuestInfo copy = quests->GetQuestInfo(p.U32(at), &found);
        const int j = found ? ObjectiveOf(copy, p.U32(at + 4)) : -1;
        if (j < 0)
            continue;
        copy.huntCurrent[j] = static_cast<uint16_t>(p.U16(at + 10));
        copy.huntRequired[j] = static_cast<uint16_t>(p.U16(at + 8));
        quests->OngoingAt(p.U32(at)) = copy;
    }
    RefreshQuestWindows();
}

void OnQuestNpcMark(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ModeQuestNpcMark mark;
    mark.icon = p.I16(10);
    mark.second = p.I16(12);
    const bool noPlace = mark.icon == 9999;
    mark.x = noPlace ? -1 : p.I16(6);
    mark.y = noPlace ? -1 : p.I16(8);
    mode.m_questNpcMarks[static_cast<int>(p.U32(2))] = mark;
    mode.ShowQuestNpcMarks();
}

void OnMinimapMark(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ModeMiniMapMark mark;
    mark.id = static_cast<int32_t>(p.U8(18));
    mode.m_miniMapMarks.erase(mark);
    mark.kind = p.I32(6);
    if (mark.kind == 2)
        return;
    mark.x = p.I32(10);
    mark.y = p.I32(14);
    mark.colour = p.U32(19) | 0xFF000000u;
    mark.createdAt = plat::TimeMs();
    mode.m_miniMapMarks.insert(mark);
}

void OnCellTypeChange(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    auto* game = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode());
    C3dAttr* attr = game && game->m_world ? game->m_world->m_attr : nullptr;
    if (!attr)
        return;
    const int x = p.I16(2), y = p.I16(4);
    // A cell outside the map is not written.
    if (CAttrCell* cell =
            x >= 0 && y >= 0 && x < attr->m_width && y < attr->m_height ? attr->GetCell(x, y) : nullptr)
        cell->type = p.I16(6);
}

void OnPlayBgm(CGameMode&, const uint8_t* packet, uint16_t length) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    if (!sound || !sound->m_isBGMOn)
        return;
    const std::string name = PacketFileName(PacketView(packet, length), 2, 24);
    if (name.empty())
        return;
    sound->PlayBGM(("bgm\\" + name + ".mp3").c_str(), 1);
    sound->m_isServerBgm = 1;
}

// ---- the memorial dungeon

/// The dungeon's state after its second time limit: 1 while it runs, else 2.
void StoreDungeonLimit(uint32_t second) {
    g_windowState.m_memorialLimits[1] = second;
    g_windowState.m_memorialState = second != 0 ? 1 : 2;
}

void ShowDungeonWindow(int oldState) {
    if (g_windowState.m_memorialState == oldState && g_windowState.m_memorialState == 2 &&
        g_windowState.m_memorialWndShown == 0)
        return;
    MakeWindowAndSend(kWndMemorialDun, 60);
}

void OnMemorialDungeonInfo(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int oldState = g_windowState.m_memorialState;
    g_windowState.m_instanceName = p.Text(2, 61);
    g_windowState.m_memorialLimits[0] = p.U32(63);
    StoreDungeonLimit(p.U32(67));
    ShowDungeonWindow(oldState);
}

void OnMemorialDungeonState(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int oldState = g_windowState.m_memorialState;
    StoreDungeonLimit(p.U32(6));
    const uint32_t result = p.U32(2);
    if (result == 0) {
        ShowDungeonWindow(oldState);
        return;
    }
    g_windowMgr.DeleteWindow(kWndMemorialDun);
    if (result >= 1 && result <= 3)
        ShowPacketChatMsg(1345 + static_cast<int>(result), {}, kDungeonColour);
}

void OnMemorialDungeonQueue(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_windowState.m_instanceName = p.Text(2, 61);
    g_windowState.m_memorialWaitPos = p.I16(63);
    g_windowState.m_memorialState = 0;
    MakeWindowAndSend(kWndMemorialDun, 60);
}

void OnMemorialDungeonQueuePos(CGameMode&, const uint8_t* packet, uint16_t length) {
    const int position = PacketView(packet, length).I16(2);
    g_windowState.m_memorialWaitPos = position;
    UIWindow* w = g_windowMgr.MakeWindow(kWndMemorialDun);
    if (!w)
        return;
    if (position < 0) {
        g_windowMgr.DeleteWindow(kWndMemorialDun);
        ShowPacketChatMsg(1345, {}, kDungeonColour);
        return;
    }
    g_windowState.m_memorialState = 0;
    w->SendMsg(nullptr, 60, 0, 0, 0, 0);
}

void OnMemorialDungeonError(CGameMode& mode, const uint8_t*, uint16_t) {
    if (!g_windowMgr.GetWindow(kWndMemorialDun))
        return;
    g_windowMgr.DeleteWindow(kWndMemorialDun);
    CVelConnection::GetInstance().Disconnect();
    const int answer = g_windowMgr.ShowMessageBox(GetMsgString(1349), 0, 1, 1, 0, BoxTitle(), 280, 120, 0);
    if (answer != 246)
        mode.SendMsg(modemsg::kBackToLoginMode, 0, 0, 0);
}

} // namespace

void RegisterQuestPacketHandlers(ZonePacketTable& table) {
    table.Set(0x02b7, OnQuestActive);
    table.Set(0x09f9, OnQuestAdded);
    table.Set(0x02b4, OnQuestRemoved);
    table.Set(0x09fa, OnQuestHuntCountsUpdate);
    table.Set(0x08fe, OnQuestHuntCounts);
    table.Set(0x0446, OnQuestNpcMark);
    table.Set(0x0144, OnMinimapMark);
    table.Set(0x0192, OnCellTypeChange);
    table.Set(0x07fe, OnPlayBgm);
    table.Set(0x02cd, OnMemorialDungeonInfo);
    table.Set(0x02ce, OnMemorialDungeonState);
    table.Set(0x02cb, OnMemorialDungeonQueue);
    table.Set(0x02cc, OnMemorialDungeonQueuePos);
    table.Set(0x02d5, OnMemorialDungeonError);
}
