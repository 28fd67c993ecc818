#pragma once
/// Where the zone packet pump takes its packets from: the connection, whose packets are recorded
/// while a recording runs, or the replay file while a replay is loaded (the socket then stays
/// untouched and every send is dropped).
#include <cstdint>

class CConnection;
class CVelConnection;
class CReplayMgr;

class CReplayPacketSource {
  public:
    CReplayPacketSource(CVelConnection& connection, CReplayMgr& mgr);

    /// Once per pump call, before its loop: the replay state is read once, the recording's header
    /// kept up to date and the replay control windows told of progress.
    void BeginPump();
    /// The next packet for the pump into buffer (at least 65535 bytes); false when none is ready.
    bool Next(uint8_t* buffer, uint16_t* outLength);

  private:
    CVelConnection& m_connection;
    CReplayMgr& m_mgr;
    int m_pumpState = 1;
    bool m_droppingSends = false; ///< this source silenced the connection's sends
};
