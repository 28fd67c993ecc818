#pragma once
/// The one TCP connection to the current game server (account, character, then map servers),
/// polled once per frame by the current mode's packet pump. Bytes wait in three queues: to be
/// sent, received and not yet framed, and held back while sending is blocked.
#include "net/ByteQueue.h"
#include "platform/net/Net.h"

#include <cstdint>
#include <functional>
#include <string>

/// The server address a connect takes.
struct SERVER_ADDR {
    char ip[16] = {}; ///< dotted-decimal address
    int32_t port = 0;
    char host[129] = {}; ///< optional "name:port"; empty when not used
};

/// Starts the socket library once at start-up; false after telling the user.
bool InitWinsock();
/// Ends the socket library at exit.
void CleanupWinsock();

/// Shows the connection's error boxes ("Error" over the main window). Start-up may replace the
/// default (a plain "Error" box) with the application's own; tests record the texts.
using NetErrorMsgFn = std::function<void(const char* text)>;
void SetNetErrorMsgHandler(NetErrorMsgFn fn);
bool HasNetErrorMsgHandler();

class CConnection {
  public:
    static constexpr int kQueueSize = 40960;
    /// Bytes taken from the socket by one receive.
    static constexpr int kRecvChunk = 2048;

    CConnection();
    virtual ~CConnection();
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    /// Starts a non-blocking connect; true only means the connect is under way.
    bool Connect(const SERVER_ADDR& addr);
    /// Closes the socket and empties the send and holding queues; received bytes stay.
    void Disconnect();
    bool IsConnected() const { return m_socket != plat::net::kInvalidSocket; }

    /// One receive and one flush; false when the socket failed and is now closed.
    bool Poll();
    /// As Poll, for callers that wait for a connect and ignore the result.
    void PollConnected();
    bool OnRecv();
    bool FlushSend();

    /// Masks the packet id in `data` and queues the packet. True also when the packet is lost
    /// because no socket is open; false when the packet is malformed or could not be queued.
    bool SendPacket(int len, void* data);
    void SetBlock(bool block);
    bool IsBlocked() const { return m_bBlock; }

    /// Sends nothing until the clock is past `deadline` (a plat::TimeMs value within the next
    /// 24 days); survives the clock wrapping.
    void SetSendDelayTime(uint32_t deadline);
    uint32_t GetSendDelayTime() const { return m_sendDelayTime; }

    /// Exact mode: len bytes or none (result 0). Otherwise as many as are held, up to len.
    int Recv(char* dst, int len, bool exact);
    /// Discards what has been received; queued sends are kept.
    void ResetQueues();

    /// Takes one whole packet off the receive queue into dst (at least 65535 bytes).
    bool RecvPacket(char* dst, uint16_t* outLength);
    /// The length a sender uses for a packet of this id.
    static uint16_t GetPacketSize(int id);

    /// Puts bytes into the receive queue as if the socket had delivered them (replayed streams,
    /// fuzzers, benchmarks); false when they could not be queued.
    bool FeedReceived(const void* data, int n) { return m_recvQueue.Append(n, data); }

    plat::net::SocketHandle Socket() const { return m_socket; }
    const CByteQueue& SendQueue() const { return m_sendQueue; }
    const CByteQueue& RecvQueue() const { return m_recvQueue; }
    const CByteQueue& HoldQueue() const { return m_holdQueue; }
    const plat::net::SocketAddress& Address() const { return m_addr; }

  protected:
    /// True when every send is to be dropped without a trace.
    virtual bool DropsSends() const { return false; }

  private:
    void CloseSocket();
    bool SendDelayPending();
    bool FlushSendQueue();

    plat::net::SocketHandle m_socket = plat::net::kInvalidSocket;
    plat::net::SocketAddress m_addr;
    bool m_bBlock = false;
    uint32_t m_sendDelayTime = 0;
    uint32_t m_sendDelaySetAt = 0;
    bool m_bSendDelayActive = false;
    CByteQueue m_sendQueue;
    CByteQueue m_recvQueue;
    CByteQueue m_holdQueue;
};

/// The client's one connection; its drop flag, once set, silences every send for the rest of the run.
class CVelConnection : public CConnection {
  public:
    static CVelConnection& GetInstance();

    bool m_bDropSends = false;

  protected:
    bool DropsSends() const override { return m_bDropSends; }
};
