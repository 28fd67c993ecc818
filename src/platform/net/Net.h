#pragma once
/// TCP sockets for the client's one game-server connection and for loopback peers in tests:
/// non-blocking connect, zero-wait readiness tests, receive and send with the outcomes the
/// connection tells apart, listen and accept, IPv4 name resolution and address text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

namespace plat::net {

/// A socket handle; kInvalidSocket when none is open.
using SocketHandle = int;
inline constexpr SocketHandle kInvalidSocket = -1;

/// An IPv4 endpoint; both fields in host byte order (127.0.0.1 is 0x7F000001).
struct SocketAddress {
    uint32_t ip = 0;
    uint16_t port = 0;
};

/// Outcome of a socket call.
enum class Result {
    Ok,           ///< done (for Recv/Send: at least one byte moved; for Connect: connected at once)
    WouldBlock,   ///< nothing can move now (for Connect: the connect is under way)
    NotConnected, ///< the socket is not connected (yet)
    Closed,       ///< the peer closed the connection in order (Recv only)
    Error,        ///< any other failure
};

/// Starts and ends the socket library; nothing to do on POSIX but tests may make start-up fail.
bool Startup();
void Cleanup();
/// Tests: makes the next Startup calls fail (true) or succeed (false).
void SetStartupFailure(bool fail);
/// Tests: makes every readiness test fail (-1) while set.
void SetReadinessFailure(bool fail);
/// Fuzzers: Connect and Resolve fail at once while set, as on a machine that reaches no host, so
/// input naming a server never waits on the network.
void SetUnreachable(bool unreachable);

/// A TCP stream socket over IPv4, or kInvalidSocket.
SocketHandle OpenTcp();
bool SetNonBlocking(SocketHandle s);
void Close(SocketHandle s);

/// Starts a connect; WouldBlock while the connect is under way.
Result Connect(SocketHandle s, const SocketAddress& to);

/// Readiness with a time-out in milliseconds (0 never waits): 1 ready, 0 not ready, -1 failure.
int WaitReadable(SocketHandle s, int timeoutMs = 0);
int WaitWritable(SocketHandle s, int timeoutMs = 0);

/// One receive; `got` is the number of bytes received when the result is Ok.
Result Recv(SocketHandle s, void* dst, size_t len, size_t& got);
/// One send (never raises a signal on a closed peer); `sent` is the number sent when Ok.
Result Send(SocketHandle s, const void* src, size_t len, size_t& sent);

/// A listening socket bound to `at` (port 0 picks one); `bound` receives the real address.
SocketHandle Listen(const SocketAddress& at, int backlog = 4, SocketAddress* bound = nullptr);
/// Accepts one pending connection, waiting at most timeoutMs; kInvalidSocket when none came.
SocketHandle Accept(SocketHandle listener, int timeoutMs = 0, SocketAddress* peer = nullptr);

/// Looks a host name up (IPv4 only, blocking); false when it does not resolve.
bool Resolve(std::string_view host, uint32_t& ip);
/// Dotted-decimal text to an address as the classic parser reads it ("1.2.3.4", also the short
/// and numeric-base forms); false for text that is no address.
bool ParseAddress(std::string_view text, uint32_t& ip);
/// The dotted-decimal form of an address.
std::string FormatAddress(uint32_t ip);

/// The hardware address of the first network interface that has one (loopback skipped); false
/// when there is none.
bool GetHardwareAddress(uint8_t out[6]);
/// The first IPv4 address of the machine that is not loopback, host order; false when none.
bool GetLocalAddress(uint32_t& ip);
/// Every IPv4 address of the machine's interfaces, loopback included, host order, in the
/// interfaces' order.
std::vector<uint32_t> GetLocalAddresses();
/// Tests: the two answer as a machine without network interfaces.
void SetNoInterfaces(bool none);

} // namespace plat::net
