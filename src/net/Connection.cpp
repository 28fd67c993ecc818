#include "net/Connection.h"

#include "net/PacketIdGenerator.h"
#include "net/PacketLengthTable.h"
#include "platform/window/MessageBox.h"
#include "platform/time/Time.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace pn = plat::net;

namespace {
NetErrorMsgFn g_errorMsg;

void NetErrorMsg(const char* text) {
    if (g_errorMsg)
        g_errorMsg(text);
    else
        plat::MessageBox("Error", text, plat::MB_OK);
}
} // namespace

void SetNetErrorMsgHandler(NetErrorMsgFn fn) { g_errorMsg = std::move(fn); }
bool HasNetErrorMsgHandler() { return static_cast<bool>(g_errorMsg); }

bool InitWinsock() {
    if (!pn::Startup()) {
        NetErrorMsg("Failed to load Winsock library!");
        pn::Cleanup();
        return false;
    }
    return true;
}

void CleanupWinsock() { pn::Cleanup(); }

CConnection::CConnection() {
    m_sendQueue.Reset(kQueueSize);
    m_recvQueue.Reset(kQueueSize);
    m_holdQueue.Reset(kQueueSize);
}

// The socket is deliberately left open: the one instance dies at program exit, after shutdown
// has disconnected it.
CConnection::~CConnection() = default;

bool CConnection::Connect(const SERVER_ADDR& addr) {
    SetBlock(false);
    // Callers disconnect first; a socket still open here would otherwise be lost for good.
    CloseSocket();
    m_recvQueue.Reset(kQueueSize);
    m_sendQueue.Reset(kQueueSize);
    m_holdQueue.Reset(kQueueSize);
    // A delay belongs to the connection it was set for: a new one starts sending at once.
    m_bSendDelayActive = false;

    m_socket = pn::OpenTcp();
    if (m_socket == pn::kInvalidSocket)
        return false;
    if (!pn::SetNonBlocking(m_socket)) {
        NetErrorMsg("Failed to setup select mode");
        return false;
    }

    std::string ipText(addr.ip, strnlen(addr.ip, sizeof addr.ip));
    int port = addr.port;
    std::string_view host(addr.host, strnlen(addr.host, sizeof addr.host));
    if (size_t colon = host.rfind(':'); !host.empty() && colon != std::string_view::npos) {
        uint32_t resolved = 0;
        if (pn::Resolve(host.substr(0, colon), resolved))
            ipText = pn::FormatAddress(resolved);
        port = std::atoi(std::string(host.substr(colon + 1)).c_str());
    }
    uint32_t ip = 0;
    if (!pn::ParseAddress(ipText, ip))
        ip = 0xFFFFFFFFu; // what the classic parser answers for text that is no address
    m_addr = {ip, static_cast<uint16_t>(port)};

    pn::Result r = pn::Connect(m_socket, m_addr);
    if (r == pn::Result::Ok || r == pn::Result::WouldBlock)
        return true;
    Disconnect();
    return false;
}

void CConnection::CloseSocket() {
    if (m_socket == pn::kInvalidSocket)
        return;
    pn::Close(m_socket);
    m_socket = pn::kInvalidSocket;
    m_sendQueue.Reset(kQueueSize);
    m_holdQueue.Reset(kQueueSize);
}

void CConnection::Disconnect() { CloseSocket(); }

bool CConnection::OnRecv() {
    // A failed readiness test is tried again on the next poll.
    if (pn::WaitReadable(m_socket) != 1)
        return true;
    // The pump always frames what is held, so the queue cannot fill up with whole packets;
    // should it reach its limit all the same, the bytes wait in the socket.
    if (m_recvQueue.Size() > CByteQueue::kMaxCapacity - kRecvChunk)
        return true;
    char buf[kRecvChunk];
    size_t got = 0;
    switch (pn::Recv(m_socket, buf, sizeof buf, got)) {
    case pn::Result::Ok:
        m_recvQueue.Append(static_cast<int>(got), buf);
        return true;
    case pn::Result::WouldBlock:
    case pn::Result::NotConnected:
        return true;
    case pn::Result::Closed:
    case pn::Result::Error:
        break;
    }
    CloseSocket();
    return false;
}

void CConnection::SetSendDelayTime(uint32_t deadline) {
    m_sendDelayTime = deadline;
    m_sendDelaySetAt = plat::TimeMs();
    // A deadline already past (read as a signed distance) is no delay at all.
    m_bSendDelayActive = static_cast<int32_t>(deadline - m_sendDelaySetAt) >= 0;
}

bool CConnection::SendDelayPending() {
    if (!m_bSendDelayActive)
        return false;
    // Measured from when the delay was set, so neither the clock wrapping past 2^32 nor a
    // deadline that wrapped to a small value can make it end early or last for weeks.
    const uint32_t elapsed = plat::TimeMs() - m_sendDelaySetAt;
    if (elapsed <= m_sendDelayTime - m_sendDelaySetAt)
        return true;
    m_bSendDelayActive = false;
    return false;
}

bool CConnection::FlushSendQueue() {
    for (;;) {
        if (SendDelayPending())
            return true;
        if (m_sendQueue.Size() == 0)
            return true;
        // Not writable, or the readiness test failed: try again on the next poll.
        if (pn::WaitWritable(m_socket) != 1)
            return true;
        size_t sent = 0;
        switch (pn::Send(m_socket, m_sendQueue.Data(), static_cast<size_t>(m_sendQueue.Size()), sent)) {
        case pn::Result::Ok:
            if (sent == 0)
                return true;
            m_sendQueue.Consume(static_cast<int>(sent));
            continue;
        case pn::Result::WouldBlock:
        case pn::Result::NotConnected:
            // Nothing moved; looping would spin until the socket drains.
            return true;
        case pn::Result::Closed:
        case pn::Result::Error:
            break;
        }
        CloseSocket();
        return false;
    }
}

bool CConnection::FlushSend() { return FlushSendQueue(); }

bool CConnection::Poll() {
    if (m_socket == pn::kInvalidSocket)
        return true;
    return OnRecv() && FlushSend();
}

void CConnection::PollConnected() {
    if (m_socket == pn::kInvalidSocket)
        return;
    if (OnRecv())
        FlushSend();
}

bool CConnection::SendPacket(int len, void* data) {
    if (DropsSends())
        return true;
    if (!data || len < 2)
        return false;
    auto* bytes = static_cast<uint8_t*>(data);
    const uint32_t mask = g_packetIdGenerator ? static_cast<uint32_t>(g_packetIdGenerator->Next(false)) : 0u;
    const uint16_t id = static_cast<uint16_t>(PeekPacketId(bytes) ^ (mask & 0xFFFF));
    bytes[0] = static_cast<uint8_t>(id);
    bytes[1] = static_cast<uint8_t>(id >> 8);
    if (m_socket == pn::kInvalidSocket)
        return true;
    if (m_bBlock)
        return m_holdQueue.Append(len, bytes);
    if (!m_sendQueue.Append(len, bytes))
        return false;
    FlushSendQueue();
    return true;
}

void CConnection::SetBlock(bool block) {
    m_bBlock = block;
    if (block || m_holdQueue.Size() == 0)
        return;
    if (m_sendQueue.Append(m_holdQueue.Size(), m_holdQueue.Data()))
        m_holdQueue.Reset(kQueueSize);
    if (m_socket != pn::kInvalidSocket)
        FlushSendQueue();
}

int CConnection::Recv(char* dst, int len, bool exact) {
    if (len <= 0 || !dst)
        return 0;
    if (exact)
        return m_recvQueue.Read(len, dst) ? len : 0;
    int n = len < m_recvQueue.Size() ? len : m_recvQueue.Size();
    m_recvQueue.Read(n, dst);
    return n;
}

void CConnection::ResetQueues() { m_recvQueue.Reset(kQueueSize); }

uint16_t CConnection::GetPacketSize(int id) {
    if (id == 0x02bf)
        return 12;
    if (id == 0x02c0)
        return 4;
    int len = CPacketLengthTable::Lookup(id).second;
    if (len < 3)
        return 2;
    return static_cast<uint16_t>(len);
}

bool CConnection::RecvPacket(char* dst, uint16_t* outLength) {
    uint8_t head[4];
    if (!m_recvQueue.Peek(2, head))
        return false;
    const int id = PeekPacketId(head);
    const int kind = CPacketLengthTable::Lookup(id).first;
    int length;
    if (kind == 1) {
        length = GetPacketSize(id);
    } else {
        if (!m_recvQueue.Peek(4, head))
            return false;
        length = head[2] | (head[3] << 8);
        // A length below the header cannot be framed: the stream is broken, so it is dropped like
        // an unknown id rather than handed on. A length below the packet's fixed part is the
        // server's word and goes on as it stands: the handler reads its fields through a bounded
        // view, and dropping it would lose every packet queued behind it.
        if (length < 4) {
            ResetQueues();
            return false;
        }
    }
    if (m_recvQueue.Size() < length)
        return false;
    m_recvQueue.Read(length, dst);
    if (outLength)
        *outLength = static_cast<uint16_t>(length);
    return true;
}

CVelConnection& CVelConnection::GetInstance() {
    static CVelConnection instance;
    return instance;
}
