// What entering a map sets: the background colour by map name, the per-map fields, the ready
// packet and the keep-alive.
#include "mode/game/MapEntry.h"
#include "actor/Player.h"
#include "app/Mouse.h"
#include "app/SoundMgr.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/ModeChat.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "state/GameState.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/View.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Stage 1 of the background colours: the first row naming the map wins; names ending in '*' are
// compared by their instance base name.
struct ColourRow {
    uint32_t colour;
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

uint32_t MapBackgroundColour(const char* mapName) {
    const char* name = mapName ? mapName : "";
    const std::string base = GetInstanceBaseMapName(name);
    uint32_t colour = 0x00000000;
    for (const ColourRow& row : kStageOne)
        if (RowNames(row, name, base)) {
            colour = row.colour;
            break;
        }
    if (Has(name, 3, "5@tower"))
        colour = 0xFF330033;
    else if (Has(name, 3, "1@mist"))
        colour = 0xFF290086;
    else if (std::strcmp(name, "t_crack.rsw") == 0)
        colour = 0xFF172A48;
    return colour;
}

void CGameMode::SendTickIfDue(bool force) {
    const uint32_t now = plat::TimeMs();
    if (!force && !(now - m_lastTickTime > 12000))
        return;
    m_isTickAnswered = 0;
    m_lastTickTime = now;
    uint8_t p[6] = {0x60, 0x03};
    for (int i = 0; i < 4; ++i)
        p[2 + i] = static_cast<uint8_t>(now >> (8 * i));
    CVelConnection::GetInstance().SendPacket(sizeof p, p);
}

void CGameMode::ApplyMapSettings() {
    m_nameRecords.clear();
    m_pendingActorNameIds.clear();
    m_standingActorCells.clear();
    m_pickupRequestIds.clear();
    m_partyMarks.clear();
    m_miniMapMarks.clear();
    m_skillUnitIds.clear();
    m_questNpcMarks.clear();
    // What the previous map or the login screens left open goes (a waiting box among them).
    g_windowMgr.RemoveWindowsOnMapChange();
    g_windowMgr.SetBackground(nullptr);
    m_isLooping = 1;
    m_fadeInPending = 1;
    m_cursorOffsetX = m_cursorOffsetY = 0;

    const uint32_t now = plat::TimeMs();
    m_lastMoveReqTime = 0;
    CModeChat& chat = Chat();
    m_lastMouseX = chat.menu.m_rightPressX = g_mouse.GetX();
    m_lastMouseY = chat.menu.m_rightPressY = g_mouse.GetY();
    m_isMoveBlocked = m_isNpcTalking = m_isPlayerDead = 0;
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
    m_isTickAnswered = 1;
    m_isEmotionPending = 0;
    m_lastTickTime = m_mapEntryTime = m_lastEmotionTime = m_moveBlockTime = m_lastEmblemRequestTime =
        m_lastWndRefreshTime = m_noticeBalloonTime = m_lastChatRoomReqTime = m_lastShopOpenReqTime = now;
    m_isStoreQueryReady = 1;
    std::memset(m_statusUpQueue, 0, sizeof m_statusUpQueue);
    if (g_soundMgr && m_view)
        g_soundMgr->SetListenerAngle(m_view->m_wantLongitude);

    // The server waits for this before it sends the map's actors.
    uint8_t ready[2] = {0x7d, 0x00};
    CVelConnection::GetInstance().SendPacket(sizeof ready, ready);
    SendTickIfDue(true);
}
