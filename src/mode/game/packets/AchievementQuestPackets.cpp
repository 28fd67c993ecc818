// The player's achievements and their titles, the quest list the server sends at entry, the
// windows it opens on request and the attendance answer.
#include "3dlib/Renderer.h"
#include "Contents/Achievement/AchievementMgr.h"
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "actor/Player.h"
#include "effect/EffectMgr.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/BankRankPackets.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/PacketWindows.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/time/Time.h"
#include "state/GameStateAchievements.h"
#include "state/GameStateChat.h"
#include "state/GameStateIdentity.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/UITipboxWnd.h"
#include "world/World.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int kCompletionEffect = 1094;
// Id (4), completed flag (1), ten progress values (40), completion time (4) and rewarded flag (1).
constexpr size_t kRecordSize = 50;
/// A quest entry's head, and one hunt entry.
constexpr size_t kQuestHead = 15, kHuntSize = 44;

/// One achievement record at `at` (50 bytes).
ACHIEVEMENT_DATA ReadRecord(const PacketView& p, size_t at) {
    // The id in the first four bytes is not part of the result; callers read it themselves at the
    // same offset.
    ACHIEVEMENT_DATA r;
    r.m_bCompleted = static_cast<uint8_t>(p.U8(at + 4));
    for (size_t i = 0; i < 10; ++i)
        r.m_progress[i] = p.I32(at + 5 + 4 * i);
    r.m_completeTime = p.I32(at + 45);
    r.m_bRewarded = static_cast<uint8_t>(p.U8(at + 49));
    return r;
}

// The totals take 14 bytes: points (4), level (2), experience (4) and experience needed (4). That
// is why the records begin at 16 in the update packet (2 + 14) and at 22 in the list packet (8 +
// 14).
void StoreTotals(const PacketView& p, size_t at) {
    int* t = g_achievementState.m_achievementCounters;
    t[CGameStateAchievements::kAchievementPoints] = p.I32(at);
    t[CGameStateAchievements::kAchievementLevel] = p.U16(at + 4);
    t[CGameStateAchievements::kAchievementExp] = p.I32(at + 6);
    t[CGameStateAchievements::kAchievementExpNeeded] = p.I32(at + 10);
}

/// The completion notice: the balloon at the top of the screen and the effect over the player.
void ShowCompletionNotice(CGameMode& mode, int achievementId) {
    // Stamped on every notice, also when the balloon is reused, so the time is that of the latest
    // completion.
    mode.m_noticeBalloon3Time = plat::TimeMs();
    // One balloon serves all notices. The cast gives null when none is held yet, and only then is
    // a new one created and handed to the window manager; otherwise just its text and look are set
    // again.
    auto* balloon = dynamic_cast<UIAchBalloonText*>(mode.m_noticeBalloon3.Get());
    if (!balloon) {
        balloon = new UIAchBalloonText;
        balloon->Create(g_renderer ? g_renderer->GetWidth() : 640, 50);
        g_windowMgr.AddWindow(balloon);
        mode.m_noticeBalloon3 = balloon;
    }
    CAchieveInfo info;
    CAchievementMgr* mgr = CAchievementMgr::GetInstance();
    // The title stays empty when the manager or the achievement entry is missing; the notice is
    // still shown.
    const std::string title = mgr && mgr->GetAchieveInfo(info, achievementId) ? info.title : std::string();
    balloon->SetText(FormatServerMsg(2681, {title}).c_str(), 72);
    balloon->m_fontHeight = 20;
    balloon->m_textColor = 0xFFFFFF;
    balloon->m_shadowColor = 0;
    balloon->Move(0, 50);
    const CPlayer* player = mode.m_world ? mode.m_world->m_player : nullptr;
    // The effect is placed at the player's position, so it is left out while there is no world or
    // player.
    if (g_effectMgr && player)
        g_effectMgr->LaunchEffect(static_cast<int32_t>(g_identityState.m_accountId), kCompletionEffect,
                                  player->m_pos.x, player->m_pos.y, player->m_pos.z, 0, -1, false);
    SendToOpenWindow(kWndMenuIcon, 6, 263, 450, 1);
}

// Handles a change to a single achievement, whose record fills bytes 16 to 65.
void OnAchievementUpdate(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int id = p.I32(16);
    const ACHIEVEMENT_DATA record = ReadRecord(p, 16);
    ACHIEVEMENT_DATA stored;
    // The old state has to be read before UpdateAchievement replaces it. Read afterwards, it would
    // already be completed and the notice would never appear. A stored flag of 0 with a 1 in the
    // packet shows the notice; 1 followed by 1 does not.
    g_achievementState.FindAchievementData(stored, id);
    if (!stored.m_bCompleted && record.m_bCompleted == 1)
        ShowCompletionNotice(mode, id);
    StoreTotals(p, 2);
    g_achievementState.UpdateAchievement(id, record);
    SendToOpenWindow(kWndAchievement, 60, id);
    // Comes after the update so that the tracked entry is refreshed from the new record.
    g_achievementState.RefreshTrackedAchievement(id);
    UIWindow* tracker = g_windowMgr.GetWindow(kWndAchTracing);
    // The tracing window is created when it is not open, so any achievement update can bring it
    // up.
    if (!tracker)
        tracker = g_windowMgr.MakeWindow(kWndAchTracing);
    if (tracker)
        tracker->Invalidate();
}

// Fills the state without completion notices, since these achievements are being listed and not
// newly reached.
void OnAchievementList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    StoreTotals(p, 8);
    // Only the whole records the packet holds, whatever its count says.
    const size_t inPacket = p.Size() > 22 ? (p.Size() - 22) / kRecordSize : 0;
    // A packet of 172 bytes has room for (172 - 22) / 50 = 3 records, so a count of 5 still reads
    // 3. The size test above keeps the unsigned subtraction from wrapping on a short packet.
    const size_t count = std::min<size_t>(p.U32(4), inPacket);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 22 + i * kRecordSize;
        const ACHIEVEMENT_DATA record = ReadRecord(p, at);
        const int id = p.I32(at);
        g_achievementState.UpdateAchievement(id, record);
        // Completion alone gives no title here; the reward must have been taken.
        if (record.m_bRewarded == 1)
            g_achievementState.AddTitleFromAchievement(id);
    }
    SendToOpenWindow(kWndAchievement, 60);
}

void OnAchievementReward(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Any value but 0 leaves titles and windows untouched.
    if (p.U8(2) != 0)
        return;
    SendToOpenWindow(kWndAchievement, 60);
    const int title = g_achievementState.AddTitleFromAchievement(p.I32(3));
    // A new title is marked in the equipment window's title list until that window closes.
    if (title != -1)
        g_chatState.AddMarkedId(title);
}

// A quest known with the other active flag counts as not held, so the list loads it again with the
// new flag. The found flag is tested first because the returned reference alone does not tell
// whether the id is known.
bool HasQuest(CRenewQuestMgr& quests, uint32_t id, bool active) {
    bool found = false;
    const CQuestInfo& known = quests.GetQuestInfo(id, &found);
    return found && known.active == active;
}

// Entries vary in length, so each offset depends on the one before. The loop ends at the packet's
// count or at its last byte, whichever comes first.
void OnQuestList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    size_t at = 8;
    for (uint32_t i = 0, n = p.U32(4); i < n && at + kQuestHead <= p.Size(); ++i) {
        // A negative hunt count is none; the entry's hunts must all be in the packet.
        const size_t hunts = static_cast<size_t>(std::max<int>(p.I16(at + 13), 0));
        // An entry with two hunts takes 15 + 2 * 44 = 103 bytes: the first starts at 8 and the
        // second at 111.
        const size_t next = at + kQuestHead + hunts * kHuntSize;
        // A cut-off entry ends the reading, as nothing behind it could be located. Quests already
        // loaded stay, and the windows are still refreshed.
        if (next > p.Size())
            break;
        const uint32_t questId = p.U32(at);
        const bool active = p.U8(at + 4) != 0;
        // Quests already held with the same flag are left alone, so their stored hunt counts are
        // not overwritten by this list.
        if (quests && !HasQuest(*quests, questId, active)) {
            CQuestInfo record;
            record.active = active;
            // A negative end time is stored as 0.
            record.SetEnd(std::max<int32_t>(p.I32(at + 9), 0));
            // A count above three keeps three; the rest are passed over.
            record.huntCount = static_cast<int8_t>(std::min<size_t>(hunts, CQuestInfo::kMaxHunts));
            for (int h = 0; h < record.huntCount; ++h) {
                const size_t e = at + kQuestHead + static_cast<size_t>(h) * kHuntSize;
                // Key, condition bits, monster (0 when the conditions describe the target).
                record.huntId[h] = p.U32(e);
                record.huntFlags[h] = p.U32(e + 4);
                record.huntMobId[h] = p.U32(e + 8);
                record.huntMinLevel[h] = p.I16(e + 12);
                record.huntMaxLevel[h] = p.I16(e + 14);
                record.huntCurrent[h] = static_cast<uint16_t>(p.U16(e + 16));
                record.huntRequired[h] = static_cast<uint16_t>(p.U16(e + 18));
                const std::string name = p.Text(e + 20, 24);
                std::memcpy(record.huntMobName[h], name.data(), name.size());
            }
            quests->LoadOngoingQuestInfo(questId, record);
        }
        // The step uses the full hunt count, not the stored one. With five hunts three are kept,
        // yet the offset moves on by 15 + 220 = 235 bytes to the next quest.
        at = next;
    }
    CRenewQuestMgr::RefreshWindows();
}

// The number after the kind has its own meaning for each window, and kinds 0 to 4 do not use it.
// Unknown kinds do nothing.
void OnOpenUi(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int kind = static_cast<int>(p.U8(2));
    const int32_t value = p.I32(3);
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        OnOpenUiRequest(mode, kind);
        break;
    case 5:
        if (auto* tips = dynamic_cast<UITipboxWnd*>(g_windowMgr.MakeWindow(kWndTipbox)))
            tips->ShowTip(value);
        break;
    case 6:
        MakeWindowAndSend(kWndRenewQuest, 23, 0, value);
        break;
    case 7:
        MakeWindowAndSend(kWndCheckAttendance, 34, value);
        break;
    default:
        break;
    }
}

void OnAttendanceResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U32(2);
    if (result == 0) {
        // The number is multiplied by ten and 1 is added, so 7 is sent as 71. Kind 7 of OnOpenUi
        // sends the same message 34 but passes its number unchanged.
        SendToOpenWindow(kWndCheckAttendance, 34, static_cast<intptr_t>(p.I32(6)) * 10 + 1);
    } else if (result == 1) {
        // Result 1 tells the player in the chat and closes the window; results above 1 are
        // ignored.
        ShowPacketChatMsg(3472, {}, 0xFF);
        g_windowMgr.DeleteWindow(kWndCheckAttendance);
    }
}

} // namespace

// The handlers are local to this source file, so a packet reaches one only through its entry here.
void RegisterAchievementQuestPacketHandlers(ZonePacketTable& table) {
    table.Set(0x0a23, OnAchievementList);
    table.Set(0x0a24, OnAchievementUpdate);
    table.Set(0x0a26, OnAchievementReward);
    table.Set(0x09f8, OnQuestList);
    table.Set(0x0ae2, OnOpenUi);
    table.Set(0x0af0, OnAttendanceResult);
}
