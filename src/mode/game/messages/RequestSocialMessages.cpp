// Chat-room, party and friend requests.
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/ModeChat.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "mode/game/messages/RequestHelpers.h"
#include "mode/game/replay/ModeReplayRecorders.h"
#include "mode/game/requests/RequestPackets.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateChat.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateParty.h"
#include "state/GameStateWindows.h"
#include "ui/Colours.h"
#include "ui/UIWindow.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <string>

namespace {

using modereq::Box;
using modereq::ChatLine;
using modereq::RefuseLongName;
using modereq::SendBare;
using modereq::Text;

constexpr uint32_t kPartyRefusalColour = 0x6E96FF;
constexpr uint32_t kFriendColour = 0x6EFA9B;
constexpr uint32_t kChatRoomJoinWaitMs = 1000;
/// The server type whose chat bans go another way.
constexpr int kNoChatBanServer = 3;

/// The set-up is kept as last sent, and a running recording keeps it for playback.
void SendChatRoomSetup(CGameMode& m, uint16_t packetId, const ModeChatRoomInfo& info) {
    m.m_chatRoomInfo = info;
    // The four values are the room's type (1 public), its member count, its member limit and its
    // id, as the chat-room window keeps them; the set-up windows send no count and no id.
    gamereq::SendRequest(
        gamereq::ChatRoomSetup(packetId, info.values[2], info.values[0], info.password, info.title));
    modereplay::RecordChatRoomSetup(*CReplayMgr::GetInstance(), info.title, info.password, info.values);
}

/// a = the chat-room record.
intptr_t CreateChatRoom(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (const auto* info = reinterpret_cast<const ModeChatRoomInfo*>(a))
        SendChatRoomSetup(m, 0x00d5, *info);
    return 0;
}
intptr_t ChangeChatRoom(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const auto* info = reinterpret_cast<const ModeChatRoomInfo*>(a);
    if (info && g_windowMgr.GetWindow(kWndChatRoom))
        SendChatRoomSetup(m, 0x00de, *info);
    return 0;
}

/// 45: a = room id, b = password or none. One join at a time; an unanswered one is given up
/// after a second.
intptr_t JoinChatRoom(CGameMode& m, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    const uint32_t now = plat::TimeMs();
    if (now - m.m_lastChatRoomReqTime > kChatRoomJoinWaitMs)
        m.m_isChatRoomReqPending = 0;
    if (g_windowMgr.GetWindow(kWndChatRoom) || m.m_isChatRoomReqPending)
        return 0;
    m.m_isChatRoomReqPending = 1;
    m.m_lastChatRoomReqTime = now;
    gamereq::SendRequest(gamereq::ChatRoomJoin(static_cast<uint32_t>(a), reinterpret_cast<const char*>(b)));
    return 0;
}

/// 48: only from inside a room.
intptr_t LeaveChatRoom(CGameMode&, intptr_t, intptr_t, intptr_t, intptr_t) {
    if (g_windowMgr.GetWindow(kWndChatRoom))
        SendBare(0x00e3);
    return 0;
}

/// The checks every party creation passes: false when the party may not be made here or exists.
bool MayStartParty() {
    if (g_partyState.m_isPartyForbiddenMap) {
        ChatLine(GetMsgString(1387), kPartyRefusalColour);
        return false;
    }
    return g_partyState.GetPartyMemberCount() == 0;
}

/// 58: a = the name of the party to create.
intptr_t StartPartyCreation(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (!MayStartParty())
        return 0;
    const std::string name = Text(a);
    if (name.find('#') != std::string::npos) {
        Box(2839);
        return 0;
    }
    if (RefuseLongName(name))
        return 0;
    g_windowMgr.DeleteWindow(kWndPartySetting);
    g_windowMgr.MakeWindow(kWndPartySetting);
    g_partyState.m_partyName = name;
    return 0;
}

/// 284: a = the party name the creation window has checked already.
intptr_t SetPartyName(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (!MayStartParty())
        return 0;
    const std::string name = Text(a);
    g_windowMgr.DeleteWindow(kWndPartyCreate);
    g_windowMgr.MakeWindow(kWndPartySetting);
    g_partyState.m_partyName = name;
    return 0;
}

/// 59: a = the name of the character invited.
intptr_t InviteToPartyByName(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const std::string name = Text(a);
    if (RefuseLongName(name))
        return 0;
    gamereq::SendRequest(gamereq::NameRequest(0x02c4, name));
    if (g_partyState.m_isPartyLeader) {
        const std::string line = name + GetMsgString(2059);
        ChatLine(line, kCyan);
    }
    return 0;
}

/// 60: a = party id, b = accept.
intptr_t AnswerPartyInvitation(CGameMode&, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    if (b)
        g_windowMgr.MakeWindow(kWndMessengerGroup);
    else
        g_partyState.m_partyName.clear(); // the inviting party's name, kept while the question was open
    gamereq::SendRequest(gamereq::PartyInviteAnswer(static_cast<uint32_t>(a), b != 0));
    return 0;
}

/// The leader's way out: the leadership goes first to an online member on this map. False when
/// the leave must not be sent.
bool HandOverBeforeLeaving(CGameMode& m) {
    const int own = static_cast<int>(g_identityState.GetAccountId());
    bool otherOnline = false;
    for (int i = 0; i < g_partyState.GetPartyMemberCount(); ++i) {
        CPartyMemberInfo member;
        g_partyState.GetPartyMemberAt(member, i);
        if (member.m_accountId == own || member.m_bOffline)
            continue;
        otherOnline = true;
        if (member.m_strMapName == m.GetMapName()) {
            CMode* current = g_modeMgr.m_mode ? g_modeMgr.m_mode : &m;
            current->SendMsg(modemsg::kHandOverPartyLeadership, member.m_accountId, 0, 0);
            return true;
        }
    }
    if (otherOnline) {
        ChatLine(GetMsgString(3273), kRed);
        return false;
    }
    return Box(3257, 2) == MB_RESULT_YES;
}

/// 61: leave the party.
intptr_t LeaveParty(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    if (g_windowState.m_memorialState == 1 || g_windowState.m_memorialState == 2)
        ChatLine(GetMsgString(3027), kRed);
    if (g_partyState.m_isPartyLeader && g_partyState.GetPartyMemberCount() >= 2 && !HandOverBeforeLeaving(m))
        return 0;
    if (g_partyState.m_partyBookingData.m_windowFlag)
        g_windowMgr.DeleteWindow(kWndPartyInvitationTo);
    SendBare(0x0100);
    return 0;
}

/// 62: a = the member's name; only the leader expels.
intptr_t ExpelPartyMember(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (!g_partyState.m_isPartyLeader)
        return 0;
    const std::string name = Text(a);
    CPartyMemberInfo member;
    g_partyState.FindPartyMemberByName(member, name);
    gamereq::SendRequest(gamereq::PartyExpel(static_cast<uint32_t>(member.m_accountId), name));
    return 0;
}

intptr_t PartyRequest0198(CGameMode&, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    gamereq::SendRequest(
        gamereq::PartyRequest0198(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)));
    return 0;
}

/// 169: b, c = the item options of the party named before.
intptr_t CreatePartyWithSettings(CGameMode&, intptr_t, intptr_t b, intptr_t c, intptr_t) {
    gamereq::SendRequest(
        gamereq::PartyCreate(g_partyState.m_partyName, static_cast<int>(b), static_cast<int>(c)));
    return 0;
}

intptr_t OpenPartyRecruitmentRegistration(CGameMode&, intptr_t, intptr_t, intptr_t, intptr_t) {
    g_windowMgr.MakeWindow(kWndSeekPartyMB);
    return 0;
}
intptr_t OpenPartyRecruitmentList(CGameMode&, intptr_t, intptr_t, intptr_t, intptr_t) {
    g_windowMgr.MakeWindow(kWndSeekPartyList);
    return 0;
}

/// 117: a = account id, b = type, c = minutes.
intptr_t ChatBan(CGameMode&, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    if (g_serverType != kNoChatBanServer) {
        // The minutes are clamped before they narrow, so that a huge value is no small one.
        const auto minutes = static_cast<int>(std::clamp<intptr_t>(c, 0, 30000));
        gamereq::SendRequest(gamereq::ChatBan(static_cast<uint32_t>(a), static_cast<int>(b), minutes));
    }
    return 0;
}

uint32_t MenuTarget(CGameMode& m) { return m.Chat().menu.m_menuTargetId; }

/// 151: a = minutes taken off the menu actor's ban.
intptr_t LowerChatBanOfMenuActor(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const uint32_t target = MenuTarget(m);
    m.SendMsg(modemsg::kChatBan, target, 0, a);
    g_chatState.GetChatBanMessage(static_cast<int>(target), static_cast<int>(a));
    return 0;
}
/// 152: a = minutes of ban given to the menu actor.
intptr_t RaiseChatBanOfMenuActor(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const uint32_t target = MenuTarget(m);
    m.SendMsg(modemsg::kChatBan, target, 1, a);
    g_chatState.AddProhibitionLogEntry(static_cast<int>(target), static_cast<int>(a));
    return 0;
}

intptr_t AnswerCoupleRequest(CGameMode& m, intptr_t, intptr_t b, intptr_t, intptr_t) {
    gamereq::SendRequest(
        gamereq::RequestAnswer(0x01e3, m.m_requesterId, m.m_requesterCharId, static_cast<uint32_t>(b)));
    return 0;
}
intptr_t AnswerAdoptionRequest(CGameMode& m, intptr_t, intptr_t b, intptr_t, intptr_t) {
    gamereq::SendRequest(
        gamereq::RequestAnswer(0x01f7, m.m_requesterId, m.m_requesterCharId, static_cast<uint32_t>(b)));
    return 0;
}

/// 176: a, b = the requester's ids, c = accept.
intptr_t AnswerFriendRequest(CGameMode&, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    if (c)
        if (UIWindow* messenger = g_windowMgr.GetWindow(kWndMessengerGroup))
            messenger->SendMsg(nullptr, 6, 192, 1, 0, 0);
    gamereq::SendRequest(gamereq::ThreeU32(0x0208, static_cast<uint32_t>(a), static_cast<uint32_t>(b),
                                           static_cast<uint32_t>(c)));
    return 0;
}

/// 178: a = the name asked to be a friend.
intptr_t FriendRequest0213(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const std::string name = Text(a);
    gamereq::SendRequest(gamereq::NameRequest(0x0213, name));
    const std::string line = "[ " + name + " ]";
    ChatLine(line, kFriendColour);
    return 0;
}

} // namespace

void RegisterRequestSocialMessages(ModeMsgTable& table) {
    using namespace modemsg;
    table.Set(kCreateChatRoom, CreateChatRoom);
    table.Set(kChangeChatRoom, ChangeChatRoom);
    table.Set(kJoinChatRoom, JoinChatRoom);
    table.Set(kLeaveChatRoom, LeaveChatRoom);
    table.Set(kStartPartyCreation, StartPartyCreation);
    table.Set(kPartyInvitationName, InviteToPartyByName);
    table.Set(kAnswerPartyInvitation, AnswerPartyInvitation);
    table.Set(kLeaveParty, LeaveParty);
    table.Set(kExpelPartyMember, ExpelPartyMember);
    table.Set(kPartyRequest0198, PartyRequest0198);
    table.Set(kCreatePartySettings, CreatePartyWithSettings);
    table.Set(kPartyRecruitmentRegistration, OpenPartyRecruitmentRegistration);
    table.Set(kPartyRecruitmentList, OpenPartyRecruitmentList);
    table.Set(kSetPartyName, SetPartyName);
    table.Set(kChatBan, ChatBan);
    table.Set(kLowerChatBanMenuActor, LowerChatBanOfMenuActor);
    table.Set(kRaiseChatBanMenuActor, RaiseChatBanOfMenuActor);
    table.Set(kAnswerCoupleRequest, AnswerCoupleRequest);
    table.Set(kAnswerAdoptionRequest, AnswerAdoptionRequest);
    table.Set(kAnswerFriendRequest, AnswerFriendRequest);
    table.Set(kFriendRequest0213, FriendRequest0213);
}
