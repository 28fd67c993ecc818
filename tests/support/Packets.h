#pragma once
// Game-protocol test fixtures: little-endian packet builders and a server peer on 127.0.0.1 that
// accepts the client's connect and sends or reads raw bytes. Waits are bounded I/O waits, never
// sleeps.
#include "net/Connection.h"
#include "platform/net/Net.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace nettest {

inline constexpr uint32_t kLoopback = 0x7F000001u;

/// A packet of fixed length: the id, then `fill` bytes.
std::vector<uint8_t> Fixed(uint16_t id, int len, uint8_t fill = 0xAB);
/// A variable packet: the id, its total length, then `fill` bytes.
std::vector<uint8_t> Variable(uint16_t id, int len, uint8_t fill = 0xCD);
/// The parts one after the other.
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts);

/// Packet bytes written field after field, little-endian, as a layout table lists them.
class Wire {
  public:
    Wire& U8(uint32_t v) { return Put(v, 1); }
    Wire& U16(uint32_t v) { return Put(v, 2); }
    Wire& U32(uint32_t v) { return Put(v, 4); }
    Wire& U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        return U32(static_cast<uint32_t>(v >> 32));
    }
    /// The text in a field of `size` bytes, zero-filled (cut when longer).
    Wire& Text(const std::string& text, size_t size) {
        for (size_t i = 0; i < size; ++i)
            bytes.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
        return *this;
    }
    Wire& Zeros(size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    Wire& Raw(const std::vector<uint8_t>& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    /// Writes the total length into bytes 2-3 (variable packets).
    std::vector<uint8_t> WithLength() const {
        std::vector<uint8_t> out = bytes;
        if (out.size() >= 4) {
            out[2] = static_cast<uint8_t>(out.size());
            out[3] = static_cast<uint8_t>(out.size() >> 8);
        }
        return out;
    }
    std::vector<uint8_t> bytes;

  private:
    Wire& Put(uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
};

/// A variable packet: the head written so far, then the text to the end (no terminator unless the
/// text holds one), its total length in bytes 2-3.
inline std::vector<uint8_t> WithText(Wire w, const std::string& text) {
    for (char c : text)
        w.U8(static_cast<uint8_t>(c));
    return w.WithLength();
}

/// A SERVER_ADDR with the given fields.
SERVER_ADDR Addr(const char* ip, int port, const char* host = "");

/// A listening server on 127.0.0.1 (a free port) and the one connection it accepted.
class Peer {
  public:
    Peer();
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    /// Accepts the client's connect (waits up to 5 s).
    bool Accept();
    /// Closes the accepted connection, as a server that hangs up.
    void CloseConn();
    /// Sends all bytes (waits up to 5 s for room each time).
    bool Send(const std::vector<uint8_t>& bytes);
    /// Reads until n bytes came or nothing came for timeoutMs.
    std::vector<uint8_t> Read(size_t n, int timeoutMs = 5000);
    /// What the client has sent so far (up to n bytes), without waiting out a quiet spell: polls
    /// the client's connection, waits until this end has taken in every byte its socket sent, then
    /// reads what is there.
    std::vector<uint8_t> ReadSent(CConnection& client, size_t n = 4096);

    plat::net::SocketHandle listener = plat::net::kInvalidSocket;
    plat::net::SocketHandle conn = plat::net::kInvalidSocket;
    uint16_t port = 0;
};

/// The client's one connection (`CVelConnection`) closed, its queues emptied and connected to the
/// peer anew; false when either end failed.
bool ConnectClient(Peer& peer);

/// Polls the connection until `done` holds, waiting on its socket between polls (bounded);
/// the last Poll result goes to pollResult.
bool PollUntil(CConnection& c, const std::function<bool()>& done, bool* pollResult = nullptr);

/// The client's one connection (`CVelConnection`) joined to a peer and blocked, so that what the
/// client sends waits in its holding queue, where a test reads it.
class HeldSends {
  public:
    /// Connects to the peer and takes the connection on its side; false when either fails.
    bool Connect(Peer& peer);
    /// The bytes queued since the last call.
    std::vector<uint8_t> Sent();

  private:
    size_t m_read = 0;
};

} // namespace nettest
