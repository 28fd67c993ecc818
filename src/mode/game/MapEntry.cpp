// What entering a map sets: the background colour by map name, the per-map fields, the ready
// packet and the keep-alive.
#include "mode/game/MapEntry.h"
#include "3dlib/Renderer.h"
#include "Contents/AccountLinkedUserData/AccountLinkedUserDataMgr.h"
#include "actor/Player.h"
#include "app/ClientInfo.h"
#include "app/DeviceSettings.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/SoundMgr.h"
#include "data/tables/MsgString.h"
#include "mode/LoginMode.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/ModeChat.h"
#include "mode/game/replay/ModeReplayPlayback.h"
#include "navi/NavigationMgr.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "res/Attr.h"
#include "state/GameStateClock.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateLogin.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateShops.h"
#include "state/GameStateWindows.h"
#include "state/GuildInfo.h"
#include "ui/controls/SnapMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/ActorPickNode.h"
#include "world/PathFinder.h"
#include "world/SignBoard.h"
#include "world/View.h"
#include "world/Weather.h"
#include "world/World.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Stage 1 of the background colours: the first row naming the map wins; names ending in '*' are
// compared by their instance base name.
struct ColourRow {
    uint32_t colour;
    // Unused slots are null and end the list. The first row below fills all 24, so one more name
    // there needs a larger array.
    const char* names[24];
};

const ColourRow kStageOne[] = {
    {0xFF99CCFF, {"yuno.rsw",        "valkyrie.rsw",   "rwc01.rsw",      "himinn.rsw",     "airplane.rsw",
                  "airplane_01.rsw", "sch_gld.rsw",    "bat_fild02.rsw", "que_qsch01.rsw", "gld2_ald.rsw",
                  "que_qsch02.rsw",  "que_qsch03.rsw", "que_qsch04.rsw", "que_qsch05.rsw", "que_qaru01.rsw",
                  "que_qaru02.rsw",  "que_qaru03.rsw", "que_qaru04.rsw", "que_qaru05.rsw", "bat_b01.rsw",
                  "bat_b02.rsw",     "bat_b03.rsw",    "bat_b04.rsw",    "bat_b05.rsw"}},
    {0xFF99CCFF, {"2009rwc_03.rsw", "2009rwc_07.rsw", "*air_evt.rsw"}},
    {0xFF6699CC,
     {"gonryun.rsw", "gon_dun02.rsw", "ra_temsky.rsw", "que_temsky.rsw", "sky1.rsw", "defence02.rsw"}},
    {0xFFE0D5C2, {"thana_boss.rsw"}},
    {0xFF290086, {"bif_dun01.rsw"}},
    {0xFF0F3A93, {"bif_fild01.rsw"}},
    {0xFF061523, {"ecl_fild01.rsw", "dali.rsw", "dali02.rsw"}},
    {0xFF13003B, {"bif_fild02.rsw"}},
};

bool RowNames(const ColourRow& row, const char* name, const std::string& base) {
    for (const char* n : row.names) {
        if (!n)
            break;
        if (n[0] == '*' ? base == n + 1 : std::strcmp(name, n) == 0)
            return true;
    }
    return false;
}

bool Has(const char* name, size_t at, const char* text) {
    return std::strlen(name) >= at + std::strlen(text) &&
           std::strncmp(name + at, text, std::strlen(text)) == 0;
}

} // namespace

std::string GetInstanceBaseMapName(const char* name) {
    std::string s = name ? name : "";
    const size_t at = s.rfind('@');
    if (at != std::string::npos && at >= 4)
        s.erase(at - 4, 3);
    if (s.size() > 15)
        s.resize(15);
    return s;
}

// Works in two stages: a table row may set the colour, then the tower, mist and t_crack tests may
// replace it. A null name is treated as empty and, like an unlisted map, gives 0.
uint32_t MapBackgroundColour(const char* mapName) {
    const char* name = mapName ? mapName : "";
    const std::string base = GetInstanceBaseMapName(name);
    uint32_t colour = 0x00000000;
    for (const ColourRow& row : kStageOne)
        if (RowNames(row, name, base)) {
            colour = row.colour;
            break;
        }
    // These tests read the raw name, as the base name has lost three digits and the one looked for
    // would no longer be at index 3.
    if (Has(name, 3, "5@tower"))
        colour = 0xFF330033;
    else if (Has(name, 3, "1@mist"))
        colour = 0xFF290086;
    else if (std::strcmp(name, "t_crack.rsw") == 0)
        colour = 0xFF172A48;
    return colour;
}

// Sends the client's clock to the server, at once when forced, otherwise when more than 12000 ms
// have passed since the last send; exactly 12000 is not yet enough. The unsigned difference stays
// right when the 32-bit clock wraps: from 0xFFFFF000 to 0x2000 it is 0x3000, or 12288, and the
// tick is due.
void CGameMode::SendTickIfDue(bool force) {
    const uint32_t now = plat::TimeMs();
    if (!force && !(now - m_lastTickTime > 12000))
        return;
    m_isTickAnswered = 0;
    m_lastTickTime = now;
    if (g_loginState.m_account.pingLogOn) {
        if (g_clockState.m_pingBaseTime == 0)
            g_clockState.m_pingBaseTime = now;
        g_clockState.m_pingSendTimes.push_back(now);
    }
    uint8_t p[6] = {0x60, 0x03};
    for (int i = 0; i < 4; ++i)
        p[2 + i] = static_cast<uint8_t>(now >> (8 * i));
    CVelConnection::GetInstance().SendPacket(sizeof p, p);
}

namespace {

// The weather rows of map entry: the first row naming the map decides, even when its gate keeps
// it from launching. Names starting with '*' are compared by their instance base name.
enum class WeatherGate : uint8_t { EffectOn, Always, EffectExactlyOne };
struct WeatherRow {
    // -1 marks an unused slot, since 0 is itself a kind.
    int kinds[2];
    // Compared with the effect switch in MapWeatherKinds: a switch of 2 opens EffectOn but not
    // EffectExactlyOne, and Always opens even at 0.
    WeatherGate gate;
    const char* names[24];
};

const WeatherRow kWeatherRows[] = {
    {{0, -1}, WeatherGate::EffectOn, {"gef_fild07.rsw", "mjolnir_01.rsw"}},
    {{1, -1},
     WeatherGate::EffectOn,
     {"yuno.rsw", "gonryun.rsw", "gon_dun02.rsw", "ra_temsky.rsw", "que_temsky.rsw", "sch_gld.rsw",
      "bat_fild02.rsw", "bat_b01.rsw", "bat_b02.rsw", "bat_b03.rsw", "bat_b04.rsw", "bat_b05.rsw",
      "gld2_ald.rsw", "2009rwc_03.rsw", "2009rwc_07.rsw", "sky1.rsw", "*air_evt.rsw"}},
    {{2, -1},
     WeatherGate::EffectOn,
     {"valkyrie.rsw", "rwc01.rsw", "himinn.rsw", "que_qsch01.rsw", "que_qsch02.rsw", "que_qsch03.rsw",
      "que_qsch04.rsw", "que_qsch05.rsw", "que_qaru01.rsw", "que_qaru02.rsw", "que_qaru03.rsw",
      "que_qaru04.rsw", "que_qaru05.rsw"}},
    {{3, -1}, WeatherGate::EffectOn, {"einbroch.rsw"}},
    {{5, -1}, WeatherGate::EffectOn, {"thana_boss.rsw", "moc_fild22.rsw", "moc_fild22b.rsw"}},
    {{4, -1}, WeatherGate::EffectOn, {"airplane.rsw", "airplane_01.rsw"}},
    {{9, -1},
     WeatherGate::EffectOn,
     {"bif_fild01.rsw", "bif_fild02.rsw", "bif_dun01.rsw", "ecl_fild01.rsw", "dali.rsw", "dali02.rsw",
      "d_mond03.rsw"}},
    {{11, 9}, WeatherGate::Always, {"t_crack.rsw"}},
    {{15, -1}, WeatherGate::EffectExactlyOne, {"first_sp.rsw"}},
};

// The count is tested before names[i] is read, so a row with all its slots filled and no closing
// null is not overrun.
bool NamesMap(const char* const* names, size_t count, const char* name, const std::string& base) {
    for (size_t i = 0; i < count && names[i]; ++i)
        if (names[i][0] == '*' ? base == names[i] + 1 : std::strcmp(name, names[i]) == 0)
            return true;
    return false;
}

} // namespace

// Collects the kinds of the first matching row if its gate is open, then adds a tower or mist
// kind. For t_crack.rsw the result is 11, 9 even with the switch at 0; first_sp.rsw gives 15 at 1
// and nothing at 2.
std::vector<int> MapWeatherKinds(const char* mapName, int effectSwitch) {
    const char* name = mapName ? mapName : "";
    const std::string base = GetInstanceBaseMapName(name);
    std::vector<int> kinds;
    for (const WeatherRow& row : kWeatherRows) {
        if (!NamesMap(row.names, std::size(row.names), name, base))
            continue;
        const bool open = row.gate == WeatherGate::Always ||
                          (row.gate == WeatherGate::EffectOn && effectSwitch != 0) ||
                          (row.gate == WeatherGate::EffectExactlyOne && effectSwitch == 1);
        if (open)
            for (int kind : row.kinds)
                if (kind >= 0)
                    kinds.push_back(kind);
        break;
    }
    // The tower and mist copies carry their instance digit at index 3.
    int towerKind = -1;
    if (Has(name, 3, "6@tower"))
        towerKind = 7;
    else if (Has(name, 3, "5@tower"))
        towerKind = 8;
    else if (Has(name, 3, "1@mist"))
        towerKind = 9;
    if (towerKind >= 0 && effectSwitch != 0)
        kinds.push_back(towerKind);
    return kinds;
}

// Fills the fog globals from the map's four text fields and turns the fog on. Without a renderer
// nothing happens; when fog is not wanted or has fewer than four fields it is turned off, and the
// globals keep the values they had.
void CGameMode::ApplyMapFog(int on) {
    if (!g_renderer)
        return;
    int found = 0;
    const std::vector<std::string>& fog = g_mapState.GetFogParameterText(m_mapName, &found);
    if (!on || !found || fog.size() < 4) {
        g_renderer->SetFog(false);
        return;
    }
    g_fogStart = static_cast<float>(std::atof(fog[0].c_str()));
    g_fogEnd = static_cast<float>(std::atof(fog[1].c_str()));
    // The colour is written "0x" and its hexadecimal digits.
    g_fogColor = fog[2].size() > 2 ? static_cast<uint32_t>(std::strtoul(fog[2].c_str() + 2, nullptr, 16)) : 0;
    g_fogDensity = static_cast<float>(std::atof(fog[3].c_str()));
    g_renderer->SetFog(true);
}

// Drops the old effect first, then starts what the new map calls for. The table rules come from
// MapWeatherKinds; the xmas and comodo maps are in no row of kWeatherRows and are handled here by
// name.
void CGameMode::StartMapWeather() {
    g_weather.ForgetEffect();
    g_weather.StartForMap(m_mapName);
    const int effectSwitch = g_displayState.m_isEffectOn;
    if (std::strcmp(m_mapName, "xmas_fild01.rsw") == 0 || std::strcmp(m_mapName, "xmas.rsw") == 0) {
        if (effectSwitch)
            g_weather.StartSnow();
        else
            g_weather.StopEffect();
    }
    for (int kind : MapWeatherKinds(m_mapName, effectSwitch))
        g_weather.LaunchByKind(static_cast<uint8_t>(kind));
    if ((g_serviceType == 8 || g_serviceType == 9) && effectSwitch &&
        std::strcmp(m_mapName, "comodo.rsw") == 0)
        g_weather.StartFireworks();
}

// Runs after RemoveWindowsOnMapChange, so that the clean-up does not meet the windows made here.
// The conditional ones follow state kept outside the windows, so they can be made anew on each
// map.
void CGameMode::OpenMapWindows() {
    g_windowMgr.MakeWindow(0);
    g_windowMgr.MakeWindow(204);
    // The reply carries a pointer in an integer. A null name counts as any other map, so window
    // 190 is made then too.
    const char* mapName = reinterpret_cast<const char*>(SendMsg(modemsg::kCurrentMapName, 0, 0, 0));
    if (!mapName || std::strcmp(mapName, "new_event.rsw") != 0)
        g_windowMgr.MakeWindow(190);
    if (!g_windowState.m_instanceName.empty())
        g_windowMgr.MakeWindow(137);
    if (!g_replayPlaying)
        g_windowMgr.MakeWindow(159);
    if (g_partyState.m_partyBookingData.m_windowFlag)
        g_windowMgr.MakeWindow(164);
    if (g_shopState.m_storeSearchWndOpen)
        g_windowMgr.MakeWindow(181);
    if (g_windowState.m_cameraInfoShown)
        g_windowMgr.MakeWindow(289);
    // Clearing the old map's windows dropped the focus: the kept chat window would not take it back.
    g_windowMgr.FocusChatInput();
}

void CGameMode::GreetFirstEntry() {
    // Once per log-in: later map changes keep the chat as the player left it.
    if (!g_gameModeFirstEntry)
        return;
    // Cleared before any message is sent, so a nested call would return at once.
    g_gameModeFirstEntry = 0;
    g_guildInfo.Reset();
    if (g_serviceType == 0) {
        if (g_modeMgr.m_mode)
            g_modeMgr.m_mode->SendMsg(modemsg::kRunChatCommand, 14, 0, 0);
        SendMsg(modemsg::kRequest01C0, 0, 0, 0);
    }
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(22)), 0xFFE6E6, 0, 0);
    // The account's saved settings (the whisper block list) could not be read: saving them stays
    // off until the client is restarted, and the player is told so.
    if (const CAccountLinkedUserDataMgr* userData = CAccountLinkedUserDataMgr::GetInstance();
        userData && !userData->IsLoaded())
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(3457)), 0xFF, 0, 0);
}

// Empties the item, equipment, storage, cart and shop lists. ApplyMapSettings calls it before it
// sends the ready packet, so nothing the server sends in answer to that packet is lost here.
void CGameMode::ClearMapItemState() {
    g_playerState.m_statBonuses.fill(0);
    g_itemState.ClearInventory();
    g_equipState.ClearEquipment();
    g_itemState.ClearStorage();
    g_itemState.ClearShopLists();
    g_itemState.ClearCart();
    g_shopState.ClearShopSetupList();
    g_shopState.ClearMyVendingList();
    g_shopState.ClearVendingLists();
    g_equipState.ClearExtraEquipment();
    g_equipState.ClearSwapEquipment();
    g_equipState.ClearSwapExtraEquipment();
}

// Brings the mode to a fresh state for the map just entered: old lists and windows go, new windows
// come, flags and timers are reset, and then the server is told that the client is ready. Weather,
// replay states, route guidance and sign boards follow that packet.
void CGameMode::ApplyMapSettings() {
    // Before the old map's windows go: a balloon they take with them would be left dangling.
    HideHelpBalloon();
    m_nameRecords.clear();
    m_pendingActorNameIds.clear();
    m_standingActorCells.clear();
    m_pickupRequestIds.clear();
    m_partyMarks.clear();
    m_miniMapMarks.clear();
    m_skillUnitIds.clear();
    m_questNpcMarks.clear();
    // The homunculus is present again when its entry on the new map comes.
    g_companionState.m_isHomunPresent = 0;
    // The message has to go out before the window clean-up below; afterwards the window may be
    // gone.
    if (UIWindow* miniMap = g_windowMgr.GetWindow(273))
        miniMap->SendMsg(nullptr, 463, 0, 0, 0, 0);
    // Every map has its mini map: the mini-map hot keys act from here on.
    m_miniMapFlag = 1;
    g_snapMgr.RemoveAll();
    // What the previous map or the login screens left open goes (a waiting box among them).
    g_windowMgr.RemoveWindowsOnMapChange();
    g_windowMgr.SetBackground(nullptr);
    OpenMapWindows();

    m_isLooping = 1;
    std::memset(m_mapBounds, 0, sizeof m_mapBounds);
    if (g_renderer) {
        const int screen[4] = {0, 0, g_renderer->GetWidth(), g_renderer->GetHeight()};
        g_actorPickNode.Build(1, screen);
    }
    g_pathFinder.SetAttr(m_world ? m_world->m_attr : nullptr);
    g_navigationMgr.BindPathFinder();
    m_fadeInPending = 1;
    m_cursorOffsetX = m_cursorOffsetY = 0;

    const uint32_t now = plat::TimeMs();
    m_lastMoveReqTime = 0;
    CModeChat& chat = Chat();
    // The last position and the right-press position both start at the pointer, so no movement is
    // measured from a point on the old map.
    m_lastMouseX = chat.menu.m_rightPressX = g_mouse.GetX();
    m_lastMouseY = chat.menu.m_rightPressY = g_mouse.GetY();
    m_isMoveBlocked = m_isNpcTalking = m_isPlayerDead = 0;
    // These pointers are dropped once the old windows have been removed, so none of them is left
    // pointing at a balloon or gauge that went with them.
    m_noticeBalloon = nullptr;
    m_targetSkillBalloon = nullptr;
    m_targetHintBalloon = nullptr;
    m_playerGage = nullptr;
    chat.tooltip.ResetForMap();
    m_isItemUseReplyPending = m_isItemDropPending = m_isStatusUpPending = 0;
    m_dragInfo = CDragInfo{};
    m_lastOpenedItemIndex = 0;
    chat.menu.m_menuCommands.clear();
    chat.menu.m_menuTargetId = 0;
    m_hoverCharId = m_hoverMonsterId = m_lastTargetId = 0;
    m_canRepeatWalk = 1;
    m_whisperBlockRequested = m_isChatRoomReqPending = m_isExchangeAddPending = 0;
    // Set back by 2000 ms, so a wait of up to that length counted from them is already over on
    // entry. The timers set to now further down start their wait here instead.
    m_lastEquipReqTime = m_lastUnequipReqTime = now - 2000;
    m_isSkillUpPending = m_exchangeAddAmount = m_isExchanging = 0;
    m_tickReplyCount = 0;
    chat.sender.m_chatRepeatCount = 0;
    chat.sender.m_lastChatText.clear();
    m_targetMode = m_targetSkillId = 0;
    m_isSkillInTargetSet = 0;
    m_chosenCardIndex = 0;
    m_mapMark.kind = -1;
    m_targetBalloonSkillId = -1;
    chat.balloons.ResetForMap();
    g_mouse.ClearButtons();
    // Holds only until SendTickIfDue(true) below, which clears it again when the first tick of the
    // map goes out.
    m_isTickAnswered = 1;
    m_isEmotionPending = 0;
    m_lastTickTime = m_mapEntryTime = m_lastEmotionTime = m_moveBlockTime = m_lastEmblemRequestTime =
        m_lastWndRefreshTime = m_noticeBalloonTime = m_lastChatRoomReqTime = m_lastShopOpenReqTime = now;
    m_isStoreQueryReady = 1;
    std::memset(m_statusUpQueue, 0, sizeof m_statusUpQueue);
    if (g_soundMgr && m_view)
        g_soundMgr->SetListenerAngle(m_view->m_wantLongitude);

    SendMsg(modemsg::kTogglePlayerGauge, 0, 0, 0);
    GreetFirstEntry();
    ClearMapItemState();
    // The tip box greets once per run of the program.
    static bool tipShown = false;
    // tipShown is set only when the box is asked for, so an entry during a replay or with tips
    // turned off does not use up the greeting.
    if (!tipShown && !g_replayPlaying && g_showTipsAtStartup) {
        tipShown = true;
        g_windowMgr.MakeWindow(315);
    }

    // The server waits for this before it sends the map's actors.
    uint8_t ready[2] = {0x7d, 0x00};
    CVelConnection::GetInstance().SendPacket(sizeof ready, ready);
    // Has to be forced: m_lastTickTime was set to now a moment ago, so the 12000 ms test would
    // hold the tick back.
    SendTickIfDue(true);
    StartMapWeather();
    g_companionState.ClearHomunStatus();
    g_companionState.ClearMercStatus();
    g_windowMgr.RefreshQuestDisplay();
    EnterMapReplayStates(*CReplayMgr::GetInstance());
    // The route guide goes on from the new map.
    g_navigationMgr.ResumeGuidance();
    // The mileage count-down goes on where it stood: the server does not send it again.
    if (g_windowState.m_mileageActive) {
        if (UIWindow* mileage = g_windowMgr.MakeWindow(267))
            mileage->SendMsg(nullptr, 34, g_windowState.m_mileageActive, g_windowState.m_mileagePoints,
                             g_windowState.m_mileageElapsed, g_windowState.m_mileageGrade);
    }
    // The boards of the new map, after the world is loaded.
    if (g_signBoardMgr)
        g_signBoardMgr->BuildForCurrentMap();
}
