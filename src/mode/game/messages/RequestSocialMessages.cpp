// Chat-room, party and friend requests.
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "mode/game/replay/ModeReplayRecorders.h"
#include "mode/game/requests/RequestPackets.h"
#include "replay/ReplayMgr.h"
#include "ui/manager/UIWindowMgr.h"

namespace {

constexpr int kChatRoomWnd = 28;

/// The set-up is kept as last sent, and a running recording keeps it for playback.
void SendChatRoomSetup(CGameMode& m, uint16_t packetId, const ModeChatRoomInfo& info) {
    m.m_chatRoomInfo = info;
    // The four values are the room's type, two further values and the member limit.
    gamereq::SendRequest(
        gamereq::ChatRoomSetup(packetId, info.values[3], info.values[0], info.password, info.title));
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
    if (info && g_windowMgr.GetWindow(kChatRoomWnd))
        SendChatRoomSetup(m, 0x00de, *info);
    return 0;
}

} // namespace

void RegisterRequestSocialMessages(ModeMsgTable& table) {
    table.Set(modemsg::kCreateChatRoom, CreateChatRoom);
    table.Set(modemsg::kChangeChatRoom, ChangeChatRoom);
}
