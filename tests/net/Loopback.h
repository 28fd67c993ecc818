/*
 * Lets one test thread play both ends of a TCP connection. Peer opens its listener when
 * constructed, Addr turns its port into a target for the client's Connect, and Accept has to
 * succeed before the peer can send or read. PollUntil keeps the client running while bytes travel,
 * and the packet builders make the streams that are sent or compared.
 */
#pragma once
// A server peer on 127.0.0.1 for connection tests: it listens, accepts the client's connect and
// sends or reads raw bytes. Waits are bounded I/O waits, never sleeps.
#include "net/Connection.h"
#include "platform/Net.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace nettest {

constexpr uint32_t kLoopback = 0x7F000001u;

struct Peer {
    plat::net::SocketHandle listener = plat::net::kInvalidSocket;
    plat::net::SocketHandle conn = plat::net::kInvalidSocket;
    uint16_t port = 0;

    Peer() {
        plat::net::SocketAddress bound;
        // Port 0 lets the system pick a free port, which bound reports back, so tests need no
        // fixed port number.
        listener = plat::net::Listen({kLoopback, 0}, 4, &bound);
        port = bound.port;
    }
    ~Peer() {
        plat::net::Close(conn);
        plat::net::Close(listener);
    }
    bool Accept() {
        // The handle is overwritten, so call CloseConn before accepting another client.
        conn = plat::net::Accept(listener, 5000);
        return conn != plat::net::kInvalidSocket;
    }
    void CloseConn() {
        plat::net::Close(conn);
        // Clearing the handle keeps the destructor from closing the same socket twice.
        conn = plat::net::kInvalidSocket;
    }
    bool Send(const std::vector<uint8_t>& bytes) {
        size_t off = 0;
        // A send may take only part of the data, so off moves by what was really sent. An empty
        // vector succeeds without waiting.
        while (off < bytes.size()) {
            if (plat::net::WaitWritable(conn, 5000) != 1)
                return false;
            size_t sent = 0;
            auto r = plat::net::Send(conn, bytes.data() + off, bytes.size() - off, sent);
            if (r == plat::net::Result::Error)
                return false;
            off += sent;
        }
        return true;
    }
    // Reads until n bytes came or the wait times out.
    std::vector<uint8_t> Read(size_t n, int timeoutMs = 5000) {
        std::vector<uint8_t> out;
        while (out.size() < n) {
            // The timeout applies to each wait, not to the whole read. On a timeout or close the
            // caller gets the shorter result and must check its size.
            if (plat::net::WaitReadable(conn, timeoutMs) != 1)
                break;
            uint8_t buf[65536];
            size_t got = 0;
            // Never asks for more than is still missing, so later bytes stay in the socket for the
            // next Read.
            size_t want = n - out.size() < sizeof buf ? n - out.size() : sizeof buf;
            if (plat::net::Recv(conn, buf, want, got) != plat::net::Result::Ok)
                break;
            out.insert(out.end(), buf, buf + got);
        }
        return out;
    }
};

inline SERVER_ADDR Addr(const char* ip, int port, const char* host = "") {
    SERVER_ADDR a;
    std::strncpy(a.ip, ip, sizeof a.ip - 1);
    a.port = port;
    std::strncpy(a.host, host, sizeof a.host - 1);
    return a;
}

// Polls the connection until the condition holds (waiting on the socket between polls).
inline bool PollUntil(CConnection& c, const std::function<bool()>& done, bool* pollResult = nullptr) {
    // 500 rounds of up to 10 ms bound the wait to roughly five seconds. If the condition holds at
    // the start, no poll runs and pollResult stays untouched.
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        if (c.IsConnected())
            plat::net::WaitReadable(c.Socket(), 10);
        bool r = c.Poll();
        if (pollResult)
            *pollResult = r;
        if (done())
            return true;
    }
    return done();
}

// Little-endian packet builders.
inline std::vector<uint8_t> Fixed(uint16_t id, int len, uint8_t fill = 0xAB) {
    // len must be at least 2, as the id overwrites the first two bytes.
    std::vector<uint8_t> p(static_cast<size_t>(len), fill);
    p[0] = static_cast<uint8_t>(id);
    p[1] = static_cast<uint8_t>(id >> 8);
    return p;
}
inline std::vector<uint8_t> Variable(uint16_t id, int len, uint8_t fill = 0xCD) {
    std::vector<uint8_t> p = Fixed(id, len, fill);
    // The length word counts the 4-byte header too: 300 is 0x012C, written as 2C 01. len must be
    // at least 4.
    p[2] = static_cast<uint8_t>(len);
    p[3] = static_cast<uint8_t>(len >> 8);
    return p;
}
inline std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace nettest
