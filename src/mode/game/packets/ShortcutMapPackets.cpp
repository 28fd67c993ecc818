// Single packets without a larger topic (camera information, the shortcut slots, the map's
// property bits, the material choice, two actor notices) and the small helpers other handlers
// share.
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MapPropertyMgr.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/StatusChange.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "mode/game/requests/ItemIdSets.h"
#include "net/Connection.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateJobs.h"
#include "state/GameStateMap.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateShops.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateWindows.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

constexpr uint32_t kYellowish = 0xFFFF64;

/// The status icon of each health bit and of each body state.
const std::map<int, int>& HealthBitIcons() {
    static const std::map<int, int> icons{{1, 883},  {2, 884},  {4, 885},   {8, 886},  {16, 887},
                                          {32, 888}, {64, 889}, {128, 890}, {256, 891}};
    return icons;
}
const std::map<int, int>& BodyStateIcons() {
    static const std::map<int, int> icons{{0, 0}, {1, 875}, {2, 876}, {3, 877}, {4, 878},
                                          {5, 0}, {6, 880}, {7, 881}, {8, 882}};
    return icons;
}

/// The player's status of an icon on or off, without end.
void SetPlayerIcon(CGameMode& mode, int icon, bool on) {
    if (icon > 0)
        ApplyStatusChange(mode, g_identityState.m_accountId, on ? 1 : 0, icon, 9999, 0, 0, 0, 0, 9999);
}

bool IsBaseJob4047(int job) { return job == 4047 || job == 4226 || job == 4239 || job == 4241; }

void OnShortcutList(int rotation, const PacketView& p, size_t slotsAt) {
    constexpr size_t kSlot = 7;
    g_shortcutState.ClearShortcuts();
    // The older list carries 27 slots: reads past its end give zeros, so the others end empty.
    p.Copy(slotsAt, g_shortcutState.m_shortcutSlots.data(), 36 * kSlot);
    g_shortcutState.ClearShortcutTail();
    p.Copy(slotsAt + 36 * kSlot, g_shortcutState.m_shortcutSlots.data() + 36 * kSlot, 2 * kSlot);
    // The bar turns by the rows between its own offset and the server's, so that both agree
    // afterwards: a list sent again at each map entry with the same offset turns nothing. The
    // hovered row has no part in it.
    if (UIWindow* bar = g_windowMgr.GetWindow(kWndShortCut))
        bar->SendMsg(nullptr, 143, (rotation % 4 + 4) % 4 - g_shortcutState.m_nShortcutRowOffset + 4, 0, 0,
                     0);
    // Both windows work from what they took of the slots at their last refresh.
    for (int id : {kWndQuikSlot, kWndShortCut})
        if (UIWindow* w = g_windowMgr.GetWindow(id))
            w->SendMsg(nullptr, 23, 0, 0, 0, 0);
}

void ShortcutList_02b9(CGameMode&, const uint8_t* packet, uint16_t length) {
    OnShortcutList(0, PacketView(packet, length), 2);
}
void ShortcutList_07d9(CGameMode&, const uint8_t* packet, uint16_t length) {
    OnShortcutList(0, PacketView(packet, length), 2);
}
void ShortcutList_0a00(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    OnShortcutList(static_cast<int8_t>(p.U8(2)), p, 3);
}

void ActorMark2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int id = static_cast<int>(p.U32(2));
    if (g_companionState.IsMyCompanionId(id) || !mode.m_world)
        return;
    if (CGameActor* actor = mode.m_world->FindActor(id))
        actor->SendMsg(nullptr, 34, static_cast<int32_t>(p.U32(6)), static_cast<int32_t>(p.U32(10)), 0, 0);
}

float FloatAt(const PacketView& p, size_t at) { return std::bit_cast<float>(p.U32(at)); }

void CameraInfo(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (p.U8(2) == 1) {
        UIWindow* info = g_windowMgr.GetWindow(kWndViewCameraInfo);
        if (!info)
            info = g_windowMgr.MakeWindow(kWndViewCameraInfo);
        // The one flag the window, the player's frame update and map entry read.
        g_windowState.m_cameraInfoShown = g_windowState.m_cameraInfoShown ? 0 : 1;
        const int shown = g_windowState.m_cameraInfoShown;
        ShowPacketChatLine(shown ? "Camera Info On" : "Camera Info Off", 0x64FFFF, 0, true);
        if (info)
            info->SetShow(shown);
        return;
    }
    if (!mode.m_view)
        return;
    // A value that is not a number or is infinite would wreck the camera: it is ignored.
    const float distance = FloatAt(p, 3), yaw = FloatAt(p, 7), pitch = FloatAt(p, 11);
    if (std::isfinite(distance))
        mode.m_view->m_wantDistance = distance;
    if (std::isfinite(yaw))
        mode.m_view->m_wantLongitude = yaw;
    if (std::isfinite(pitch))
        mode.m_view->m_wantLatitude = pitch;
}

void MaterialList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t kind = p.U32(2);
    g_itemState.ClearShopLists();
    for (int i = 0; i < g_itemState.GetInventoryCount(); ++i) {
        CItemRecord item;
        g_itemState.GetInventoryItemAt(item, i);
        const int id = std::atoi(item.m_itemName.c_str());
        if (id == 0)
            continue;
        if ((kind == 1 && !IsItemIdInSecondSet(id)) || (kind == 2 && !IsItemIdInFirstSet(id)))
            continue;
        if (item.m_index == g_itemState.m_excludedItemIndex)
            continue;
        // The goods of the material window (the NPC shop list it shows, emptied above): the
        // inventory entry at the nominal prices 1 and 2. The vending lists are another shop's.
        CItemRecord goods = item;
        goods.m_price = 1;
        goods.m_realPrice = 2;
        goods.m_listed = 1;
        g_itemState.AppendNpcShopItem(goods);
    }
    if (UIWindow* shop = g_windowMgr.MakeWindow(kWndItemShop2)) {
        shop->SendMsg(nullptr, 36, 1, 0, 0, 0);
        shop->SendMsg(nullptr, 23, 0, 0, 0, 0);
    }
    if (UIWindow* sell = g_windowMgr.MakeWindow(kWndItemSell2))
        sell->SendMsg(nullptr, 23, static_cast<intptr_t>(kind), 0, 0, 0);
}

void MapProperty(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int mapType = p.I16(2);
    const uint32_t bits = p.U32(4);
    CMapPropertyMgr* props = CMapPropertyMgr::GetInstance();
    if (props) {
        // Property of each bit from the lowest: 7, 8, 9, 15-19, 20, 40, 41.
        constexpr int kProperties[] = {7, 8, 9, 15, 16, 17, 18, 19, 20, 40, 41};
        for (size_t bit = 0; bit < std::size(kProperties); ++bit)
            props->SetProperty(mapType, kProperties[bit], (bits >> bit) & 1);
    }
    g_mapState.m_mapType = mapType;
    auto prop = [&](int n) { return props ? props->GetProperty(mapType, n) : 0; };
    g_displayState.m_isMinEffect = g_cmdSwitches.minEffectLevel;
    g_mapState.m_mapPropertyFlags = {};
    if (prop(15))
        g_displayState.m_isMinEffect = 1;
    for (int n = 16; n <= 18; ++n)
        if (prop(n))
            g_mapState.m_mapPropertyFlags[static_cast<size_t>(n - 16)] = 1;
    if (mode.m_world) {
        if (prop(9))
            mode.m_world->m_isGuildWarMap = 1;
        if (prop(19))
            mode.m_world->m_isBattleMap = 1;
    }
    if (!prop(41)) {
        const int job = g_jobState.GetDisplayJob();
        if (IsBaseJob4047(job))
            ShowPacketChatMsg(2381, {}, kYellowish);
        if (job == 4239 || job == 4241)
            ShowPacketChatMsg(2381, {}, kYellowish);
    }
    if (prop(20))
        ShowPacketChatMsg(1772, {}, kYellowish);
    CConnection& conn = CVelConnection::GetInstance();
    uint8_t ready[2] = {0x47, 0x04};
    conn.SendPacket(conn.GetPacketSize(0x0447), ready);
}

void ActorTimer(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (!mode.m_world)
        return;
    // Seconds in 64 bits: a large count must not wrap into a short or negative time.
    const int64_t ms = static_cast<int64_t>(p.U32(10)) * 1000;
    if (CGameActor* actor = mode.m_world->FindActor(static_cast<int>(p.U32(2))))
        actor->SendMsg(nullptr, 82, static_cast<intptr_t>(std::min<int64_t>(ms, INT32_MAX)), 0, 0, 0);
}

} // namespace

int CGameMode::GetJobSex(int job, int sex) {
    constexpr int kMale[] = {19, 4020, 4042, 4068, 4075, 4104};
    constexpr int kFemale[] = {20, 4021, 4043, 4069, 4076, 4105};
    if (std::find(std::begin(kMale), std::end(kMale), job) != std::end(kMale))
        return 1;
    if (std::find(std::begin(kFemale), std::end(kFemale), job) != std::end(kFemale))
        return 0;
    return sex;
}

void CGameMode::ShowMonsterTalk(CGameActor* actor, int index, int a, int b, int c) {
    const std::string line = g_companionState.GetEnemyMonsterTalk(index, a, b, c);
    if (line.empty() || !actor)
        return;
    const std::string bounded = BoundPacketText(line);
    actor->SendMsg(nullptr, 7, reinterpret_cast<intptr_t>(bounded.c_str()), 0, 0, 0);
    if (!g_cmdSwitches.hideTalkMsg && !g_cmdSwitches.hideTalkMsg2)
        ShowPacketChatLine(bounded, 0xFAFAFA);
}

void CGameMode::SetActorValue(int id, int value) {
    if (!m_world)
        return;
    if (CGameActor* actor = m_world->FindActor(id))
        actor->SetStatusValue(value);
}

void CGameMode::ApplyBodyStateIcons(int bodyState, uint32_t healthBits) {
    for (const auto& [bit, icon] : HealthBitIcons())
        if (icon != 887 && icon != 888 && icon != 889)
            SetPlayerIcon(*this, icon, (healthBits & static_cast<uint32_t>(bit)) != 0);
    const auto& body = BodyStateIcons();
    if (const auto old = body.find(g_playerState.m_bodyStates[0]); old != body.end())
        SetPlayerIcon(*this, old->second, false);
    if (bodyState != 0)
        if (const auto now = body.find(bodyState); now != body.end())
            SetPlayerIcon(*this, now->second, true);
}

void CGameMode::ShowQuestNpcMarks(UIWindow* making) {
    if (making) {
        m_miniMapMarkCounts[0] = m_miniMapMarkCounts[1] = -1;
        m_lastPlayerMarkCell[0] = m_lastPlayerMarkCell[1] = -1;
        m_lastBossMarkCell[0] = m_lastBossMarkCell[1] = -1;
    }
    UIWindow* miniMap = making ? making : g_windowMgr.GetWindow(kWndMiniMap);
    if (!miniMap)
        return;
    // Every mark is sent again, a changed one with its new look and cell: the window lets the
    // marks it shows go first, so that each NPC keeps one button.
    miniMap->SendMsg(nullptr, kMsgClearQuestMarks, 0, 0, 0, 0);
    for (const auto& [npcId, mark] : m_questNpcMarks)
        if (mark.second != 0)
            miniMap->SendMsg(nullptr, kMsgQuestMark, mark.icon, mark.second, mark.x, mark.y);
}

void RegisterShortcutMapPacketHandlers(ZonePacketTable& table) {
    table.Set(0x0a0e, ActorMark2);
    table.Set(0x0a78, CameraInfo);
    table.Set(0x02b9, ShortcutList_02b9);
    table.Set(0x07d9, ShortcutList_07d9);
    table.Set(0x0a00, ShortcutList_0a00);
    table.Set(0x07e3, MaterialList);
    table.Set(0x099b, MapProperty);
    table.Set(0x09d1, ActorTimer);
}
