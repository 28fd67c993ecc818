/*
 * Hands packets to a pump that calls BeginPump once and then Next until it returns false.
 * BeginPump takes a snapshot of the manager's state, and Next records by that snapshot, so a
 * recording that starts or stops in the middle of a pump takes effect at the following BeginPump.
 * g_replayPlaying is read anew on each call to Next.
 */
#include "replay/ReplayPacketSource.h"

#include "net/Connection.h"
#include "net/PacketLengthTable.h"
#include "ui/manager/UIWindowMgr.h"
#include "replay/ReplayMgr.h"
#include "ui/UIWindow.h"

using namespace replay;

CReplayPacketSource::CReplayPacketSource(CVelConnection& connection, CReplayMgr& mgr)
    : m_connection(connection), m_mgr(mgr) {}

void CReplayPacketSource::BeginPump() {
    // Sends are dropped while a replay is loaded; the drop is lifted only when this source set it
    // (a client started as a replay viewer drops them for the whole run).
    if (g_replayPlaying && !m_connection.m_bDropSends) {
        m_connection.m_bDropSends = true;
        m_droppingSends = true;
    } else if (!g_replayPlaying && m_droppingSends) {
        m_connection.m_bDropSends = false;
        m_droppingSends = false;
    }
    m_pumpState = m_mgr.state;
    if (m_pumpState == 7) {
        if (UIWindow* w = g_windowMgr.GetWindow(kWndReplayControl))
            w->SendMsg(nullptr, kMsgPlaybackProgress, 0, 0, 0, 0);
    } else if (m_pumpState == 2) {
        m_mgr.UpdateFileHeader(kUpdatePeriodic);
        if (UIWindow* w = g_windowMgr.GetWindow(kWndReplayRECControl))
            w->SendMsg(nullptr, kMsgRecordingProgress, 0, 0, 0, 0);
    }
}

bool CReplayPacketSource::Next(uint8_t* buffer, uint16_t* outLength) {
    if (g_replayPlaying) {
        uint16_t id = 0;
        return m_mgr.ReadRecord(buffer, &id, outLength);
    }
    uint16_t length = 0;
    if (!m_connection.RecvPacket(reinterpret_cast<char*>(buffer), &length))
        return false;
    if (m_pumpState == 2)
        m_mgr.WriteRecord(length, buffer, kStampNow, 0);
    // Runs whether or not a recording is active, so the manager has seen the packets that arrived
    // before a recording starts.
    m_mgr.StoreLatestPacket(PeekPacketId(buffer), length, buffer);
    if (outLength)
        *outLength = length;
    return true;
}
