// The map server's packet pump: every complete packet of the frame (or, while a replay plays, every
// record that is due) goes to the handler of its id.
#include "3dlib/Renderer.h"
#include "app/ModeMgr.h"
#include "mode/LoginMode.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "net/Connection.h"
#include "net/PacketLengthTable.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "replay/ReplayPacketSource.h"
#include "state/GameStateLogin.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/manager/UIWindowMgr.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr size_t kPacketBufferSize = 65536;

/// One buffer per nesting level: a handler that opens a modal box runs frames whose packets would
/// otherwise overwrite the packet it still reads.
std::vector<std::unique_ptr<std::array<uint8_t, kPacketBufferSize>>> g_packetBuffers;
int g_zonePumpDepth = 0;

/// The packet source of the replay manager in use: one for the run (it remembers whether it was
/// the one that silenced the connection's sends), made again when another manager takes over.
CReplayPacketSource* PacketSourceFor(CReplayMgr& replay) {
    static std::unique_ptr<CReplayPacketSource> source;
    static const CReplayMgr* owner = nullptr;
    if (!source || owner != &replay) {
        source = std::make_unique<CReplayPacketSource>(CVelConnection::GetInstance(), replay);
        owner = &replay;
    }
    return source.get();
}

} // namespace

uint32_t g_lastPlayTimeNoticeHours = 0;

void CGameMode::ShowPlayTimeNotice() {
    const uint32_t now = plat::TimeMs();
    const uint32_t hours = (now - g_loginState.m_account.loginTime) / 3600000u;
    if (hours == 0 || hours == g_lastPlayTimeNoticeHours)
        return;
    m_noticeBalloonTime = now;
    auto* balloon = dynamic_cast<UITransBalloonText*>(m_noticeBalloon.Get());
    if (!balloon) {
        balloon = new UITransBalloonText;
        balloon->Create(8, 8);
        g_windowMgr.PushWindow(balloon);
        m_noticeBalloon = balloon;
    }
    char text[100] = {};
    std::snprintf(text, sizeof text, "%u%s", hours, plat::codepage::K(" 시간이 경과했습니다.").c_str());
    balloon->SetWrappedText(text, 72);
    balloon->AddLine(
        plat::codepage::K("과도한 게임이용은 정상적인 일상생활에 지장을 줄 수 있습니다.").c_str());
    const int width = g_renderer ? g_renderer->GetWidth() : 640;
    balloon->Move((width - 640) / 2 - balloon->m_w / 2 + 320, 51);
    balloon->m_textColor = 0x62B0FF;
    balloon->m_shadowColor = 0;
    g_lastPlayTimeNoticeHours = hours;
}

void CGameMode::PollZonePackets() {
    if (static_cast<size_t>(g_zonePumpDepth) >= g_packetBuffers.size())
        g_packetBuffers.push_back(std::make_unique<std::array<uint8_t, kPacketBufferSize>>());
    uint8_t* buffer = g_packetBuffers[static_cast<size_t>(g_zonePumpDepth)]->data();
    std::memset(buffer, 0, kPacketBufferSize);
    ++g_zonePumpDepth;
    struct DepthGuard {
        ~DepthGuard() { --g_zonePumpDepth; }
    } guard;

    CConnection& conn = CVelConnection::GetInstance();
    const bool playback = g_replayPlaying != 0;
    if (!playback) {
        ShowPlayTimeNotice();
        if (!conn.Poll())
            if (CMode* mode = g_modeMgr.m_mode)
                mode->SendMsg(modemsg::kConnectionLost, 0, 0, 0);
        if (LoginRawReadPending()) {
            char raw[4];
            if (conn.Recv(raw, 4, true) == 4)
                SetLoginRawRead(false);
            return;
        }
    }
    // The replay's source records what arrives while a recording runs and, while a replay plays,
    // hands out the records that are due instead of the connection's packets.
    CReplayMgr* replay = CReplayMgr::GetInstance();
    CReplayPacketSource* source = replay ? PacketSourceFor(*replay) : nullptr;
    if (source)
        source->BeginPump();

    const ZonePacketTable& table = ZonePacketTable::Get();
    for (;;) {
        uint16_t length = 0;
        if (source) {
            if (!source->Next(buffer, &length))
                return;
        } else if (playback || !conn.RecvPacket(reinterpret_cast<char*>(buffer), &length)) {
            return;
        }
        const uint16_t id = PeekPacketId(buffer);
        switch (table.KindOf(id)) {
        case ZonePacketTable::Kind::Handler:
            table.HandlerOf(id)(*this, buffer, length);
            break;
        case ZonePacketTable::Kind::Ignored:
            break;
        case ZonePacketTable::Kind::Unknown:
            conn.ResetQueues();
            break;
        }
    }
}
