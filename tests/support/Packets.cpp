/*
 * Builds raw packet bytes and plays the server end of a loopback connection, so one test can drive
 * both sides. Peer listens on a port the system picks and owns at most one accepted socket;
 * ConnectClient and HeldSends::Connect join the client singleton to it. That singleton is shared
 * state, so its connection, queues and block flag outlive a single helper call.
 */
#include "Packets.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include <linux/sockios.h>
#include <sys/ioctl.h>

namespace nettest {

std::vector<uint8_t> Fixed(uint16_t id, int len, uint8_t fill) {
    // At least two bytes, so the id always fits: a len of 0 gives just the id.
    std::vector<uint8_t> p(static_cast<size_t>(std::max(len, 2)), fill);
    p[0] = static_cast<uint8_t>(id);
    p[1] = static_cast<uint8_t>(id >> 8);
    return p;
}

std::vector<uint8_t> Variable(uint16_t id, int len, uint8_t fill) {
    // At least four bytes, so the length field fits; the field itself takes len as passed.
    std::vector<uint8_t> p = Fixed(id, std::max(len, 4), fill);
    p[2] = static_cast<uint8_t>(len);
    p[3] = static_cast<uint8_t>(len >> 8);
    return p;
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

SERVER_ADDR Addr(const char* ip, int port, const char* host) {
    SERVER_ADDR a;
    std::strncpy(a.ip, ip, sizeof a.ip - 1);
    a.port = port;
    std::strncpy(a.host, host, sizeof a.host - 1);
    return a;
}

Peer::Peer() {
    plat::net::SocketAddress bound;
    listener = plat::net::Listen({kLoopback, 0}, 4, &bound);
    port = bound.port;
}

Peer::~Peer() {
    plat::net::Close(conn);
    plat::net::Close(listener);
}

bool Peer::Accept() {
    // Drops the earlier connection first, so the peer owns one socket at a time.
    plat::net::Close(conn);
    conn = plat::net::Accept(listener, 5000);
    return conn != plat::net::kInvalidSocket;
}

void Peer::CloseConn() {
    plat::net::Close(conn);
    conn = plat::net::kInvalidSocket;
}

bool Peer::Send(const std::vector<uint8_t>& bytes) {
    size_t off = 0;
    while (off < bytes.size()) {
        if (plat::net::WaitWritable(conn, 5000) != 1)
            return false;
        // Starts at 0 each round: a round that moves nothing waits for room and tries again.
        size_t sent = 0;
        auto r = plat::net::Send(conn, bytes.data() + off, bytes.size() - off, sent);
        if (r == plat::net::Result::Error || r == plat::net::Result::NotConnected)
            return false;
        off += sent;
    }
    return true;
}

std::vector<uint8_t> Peer::Read(size_t n, int timeoutMs) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> buf(65536);
    while (out.size() < n) {
        if (plat::net::WaitReadable(conn, timeoutMs) != 1)
            break;
        size_t got = 0;
        // Never asks for more than is missing, so bytes past n stay in the socket for the next
        // read.
        size_t want = std::min(n - out.size(), buf.size());
        if (plat::net::Recv(conn, buf.data(), want, got) != plat::net::Result::Ok)
            break;
        out.insert(out.end(), buf.begin(), buf.begin() + static_cast<long>(got));
    }
    return out;
}

std::vector<uint8_t> Peer::ReadSent(CConnection& client, size_t n) {
    client.Poll();
    // The client's socket counts each byte it sent until this end acknowledges it, and this end
    // acknowledges only what it has taken in: at zero, everything sent is here to read at once.
    // (A read that stops after a quiet spell cost that spell on every call.)
    const plat::net::SocketHandle s = client.Socket();
    int inFlight = 0;
    if (s == plat::net::kInvalidSocket || ioctl(s, SIOCOUTQ, &inFlight) != 0)
        return Read(n, 200);
    for (int i = 0; inFlight > 0 && i < 5000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (ioctl(s, SIOCOUTQ, &inFlight) != 0)
            break;
    }
    return Read(n, 0);
}

bool PollUntil(CConnection& c, const std::function<bool()>& done, bool* pollResult) {
    // At most 500 rounds of up to 10 ms, about 5 s; without a connection the rounds do not wait.
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        if (c.IsConnected())
            plat::net::WaitReadable(c.Socket(), 10);
        bool r = c.Poll();
        if (pollResult)
            *pollResult = r;
    }
    // The last Poll may have met the condition, so it is asked once more.
    return done();
}

bool ConnectClient(Peer& peer) {
    CVelConnection& conn = CVelConnection::GetInstance();
    conn.Disconnect();
    conn.ResetQueues();
    // Connect can succeed before Accept on one thread, because the listener's backlog completes
    // the handshake.
    return conn.Connect(Addr("127.0.0.1", peer.port)) && peer.Accept();
}

bool HeldSends::Connect(Peer& peer) {
    CVelConnection& conn = CVelConnection::GetInstance();
    if (!conn.Connect(Addr("127.0.0.1", peer.port)) || !peer.Accept())
        return false;
    conn.SetBlock(true);
    m_read = 0;
    return true;
}

std::vector<uint8_t> HeldSends::Sent() {
    const CByteQueue& q = CVelConnection::GetInstance().HoldQueue();
    const size_t size = static_cast<size_t>(q.Size());
    // A queue that shrank below the mark gives nothing: with m_read 40 and size 10 the range is
    // empty and the mark falls to 10.
    std::vector<uint8_t> out(q.Data() + std::min(m_read, size), q.Data() + size);
    m_read = size;
    return out;
}

} // namespace nettest
