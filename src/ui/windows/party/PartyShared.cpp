/*
 * Small helpers that turn party records into what the windows show or ask for. Reads go to the
 * record, to g_playerState for the player and to the world's characters for others; requests leave
 * through the running mode or the window manager. The functions keep no state of their own. None
 * of them tests g_partyWndLocked, so a caller that must respect the lock checks it before calling.
 */
#include "ui/windows/party/PartyShared.h"

#include "3dlib/Renderer.h"
#include "actor/GameActor.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>

uint8_t g_partyWndLocked = 0;

namespace partyui {

namespace {
constexpr int kMsgLeaderOffline = 1534, kMsgAskLeader = 1533, kMsgFriendTag = 102;
} // namespace

CGameMode* GameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// Without a running mode the answer is 0, which a caller cannot tell from a handler that returned
// 0.
intptr_t ModeMsg(int msg, intptr_t a, intptr_t b) {
    CMode* mode = g_modeMgr.m_mode;
    return mode ? mode->SendMsg(msg, a, b, 0) : 0;
}

CBitmapRes* PartyBitmap(const std::string& name) {
    return GetUiBitmap(UiFolderPrefix() + "renewalparty\\" + name);
}

bool IsOwnRecord(const CPartyMemberInfo& member) {
    return member.m_accountId == static_cast<int>(g_identityState.GetAccountId());
}

std::string JobIconName(const CPartyMemberInfo& member) {
    // For job 4046 this gives icon_jobs_4046.bmp, or icon_jobs_4046_die.bmp when dead. The mode's
    // flag counts only for the player's own record.
    const CGameMode* mode = GameMode();
    const bool dead = member.m_bDead == 1 || (IsOwnRecord(member) && mode && mode->m_isPlayerDead);
    return "icon_jobs_" + std::to_string(static_cast<int>(member.m_job)) + (dead ? "_die.bmp" : ".bmp");
}

CBitmapRes* JobIcon(const CPartyMemberInfo& member) { return PartyBitmap(JobIconName(member)); }

bool MemberHp(const CPartyMemberInfo& member, int* hp, int* maxHp) {
    if (IsOwnRecord(member)) {
        *hp = g_playerState.m_hp;
        *maxHp = g_playerState.m_maxHp;
        return true;
    }
    // The character is looked up by account id. On false the two outputs are left untouched, so
    // callers set them beforehand or ignore them.
    CGameMode* mode = GameMode();
    CGameActor* actor = mode && mode->m_world ? mode->m_world->FindActor(member.m_accountId) : nullptr;
    if (!actor)
        return false;
    // Negative gauge values are raised to 0, so callers need not handle them.
    actor->GetHpGaugeValues(hp, maxHp);
    *hp = std::max(*hp, 0);
    *maxHp = std::max(*maxHp, 0);
    return true;
}

bool Ask(int message) {
    return g_windowMgr.ShowMessageBox(GetMsgString(message), 2, 1, 0, 0, BoxTitle(), 280, 120, 0) ==
           MB_RESULT_YES;
}

void Notice(int message) {
    g_windowMgr.ShowMessageBox(GetMsgString(message), 0, 1, 0, 0, BoxTitle(), 280, 120, 0);
}

int ScreenWidth() { return g_renderer ? g_renderer->GetWidth() : g_windowMgr.m_screenWidth; }
int ScreenHeight() { return g_renderer ? g_renderer->GetHeight() : g_windowMgr.m_screenHeight; }

void AddMemberActions(std::vector<MenuEntry>& entries, bool own) {
    const auto add = [&entries](int message, int code) { entries.push_back({GetMsgString(message), code}); };
    add(2808, kActMail);
    if (own) {
        // Returning here keeps whisper, expel and make leader out of the player's own menu, even
        // for a leader.
        add(96, kActLeave);
        return;
    }
    add(360, kActWhisper);
    if (g_partyState.m_isPartyLeader) {
        add(97, kActExpel);
        add(1532, kActLeader);
    }
}

void WhisperTo(const CPartyMemberInfo& member) {
    if (!member.m_bValid || member.m_strName == g_characterState.GetCharName())
        return;
    std::string tag;
    if (g_windowMgr.IsFriendName(member.m_strName))
        tag = GetMsgString(kMsgFriendTag);
    else if (g_partyState.IsGuildMemberGid(member.m_charId))
        tag = "GuildMember";
    const std::string code = CGameStateHelpers::FormatIdCode(static_cast<uint32_t>(member.m_charId));
    // The three strings travel as raw pointers to the record and to locals of this function, so
    // they hold only for the duration of this call.
    g_windowMgr.SendMsg(kMsgWhisper, reinterpret_cast<intptr_t>(member.m_strName.c_str()),
                        reinterpret_cast<intptr_t>(tag.c_str()), reinterpret_cast<intptr_t>(code.c_str()), 0);
}

void MakeLeader(const CPartyMemberInfo& member) {
    if (member.m_bValid && !member.m_bOffline) {
        if (Ask(kMsgAskLeader))
            ModeMsg(modemsg::kHandOverPartyLeadership, member.m_accountId);
        return;
    }
    // An invalid record ends up here as well as an offline one. The chat is opened before the line
    // is sent to it.
    g_windowMgr.SendMsg(kMsgOpenChat, 0, 0, 0, 0);
    g_windowMgr.SendMsg(kMsgChatLine, reinterpret_cast<intptr_t>(GetMsgString(kMsgLeaderOffline)), 0xFF, 3,
                        0);
}

} // namespace partyui
