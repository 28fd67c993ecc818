/*
 * Wraps the Linux IPv4 socket, resolver and interface calls so that callers see a Result, a small
 * count or a bool instead of errno. Addresses are in host byte order on the caller's side and are
 * swapped just before and after each system call. A client opens a socket, makes it non-blocking,
 * calls Connect, waits until it is writable, then exchanges bytes with Recv and Send. Nothing here
 * remembers a socket: whoever receives a handle owns it and must Close it. The only shared state
 * is a few atomic switches that force failures.
 */
#include "platform/net/Net.h"

#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat::net {
namespace {
// Each switch stands alone and guards no other data, so the relaxed loads further down are enough.
std::atomic<bool> g_startupFails{false};
std::atomic<bool> g_readinessFails{false};
std::atomic<bool> g_unreachable{false};

// Port and address go to network byte order here; the `{}` also zeroes the padding of sockaddr_in.
sockaddr_in ToSockaddr(const SocketAddress& a) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(a.port);
    sa.sin_addr.s_addr = htonl(a.ip);
    return sa;
}

SocketAddress FromSockaddr(const sockaddr_in& sa) { return {ntohl(sa.sin_addr.s_addr), ntohs(sa.sin_port)}; }

// Errors that only say "try again later" on a non-blocking socket.
bool IsWouldBlock(int e) { return e == EAGAIN || e == EWOULDBLOCK || e == EINTR; }

// Common wait of WaitReadable, WaitWritable and Accept. The invalid handle is refused first
// because poll skips negative descriptors and would report a plain time-out (0) instead of a
// failure.
int WaitFor(SocketHandle s, short events, int timeoutMs) {
    if (s == kInvalidSocket || g_readinessFails.load(std::memory_order_relaxed))
        return -1;
    pollfd p{s, events, 0};
    int r;
    // An interrupted poll is repeated only when it does not wait. Repeating a timed one would
    // start its full time-out again, so a signal during a timed wait ends it with -1.
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR && timeoutMs == 0);
    if (r < 0)
        return -1;
    if (r == 0)
        return 0;
    // POLLNVAL means the descriptor is not open. The mask below leaves it out, so without this
    // test a closed handle would look merely not ready.
    if (p.revents & POLLNVAL)
        return -1;
    // An error or hang-up counts as ready: the following call reports what happened.
    return (p.revents & (events | POLLERR | POLLHUP)) ? 1 : 0;
}
} // namespace

bool Startup() { return !g_startupFails.load(); }
void Cleanup() {}
void SetStartupFailure(bool fail) { g_startupFails.store(fail); }
void SetReadinessFailure(bool fail) { g_readinessFails.store(fail); }
void SetUnreachable(bool unreachable) { g_unreachable.store(unreachable); }

SocketHandle OpenTcp() {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return s < 0 ? kInvalidSocket : s;
}

// The current flags are read first and written back with O_NONBLOCK added, so the other status
// flags survive.
bool SetNonBlocking(SocketHandle s) {
    int flags = ::fcntl(s, F_GETFL, 0);
    return flags >= 0 && ::fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0;
}

void Close(SocketHandle s) {
    if (s != kInvalidSocket)
        ::close(s);
}

Result Connect(SocketHandle s, const SocketAddress& to) {
    if (g_unreachable.load(std::memory_order_relaxed))
        return Result::Error;
    sockaddr_in sa = ToSockaddr(to);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0)
        return Result::Ok;
    // After EINTR the kernel carries on with the connect by itself, so it counts as under way,
    // just like EINPROGRESS. The caller then waits for the socket to become writable.
    if (errno == EINPROGRESS || errno == EAGAIN || errno == EINTR || errno == EALREADY)
        return Result::WouldBlock;
    return Result::Error;
}

int WaitReadable(SocketHandle s, int timeoutMs) { return WaitFor(s, POLLIN, timeoutMs); }
int WaitWritable(SocketHandle s, int timeoutMs) { return WaitFor(s, POLLOUT, timeoutMs); }

Result Recv(SocketHandle s, void* dst, size_t len, size_t& got) {
    got = 0;
    ssize_t r = ::recv(s, dst, len, 0);
    if (r > 0) {
        got = static_cast<size_t>(r);
        return Result::Ok;
    }
    // Zero bytes mean an orderly close only if some were asked for; a zero-length receive says
    // nothing about the peer.
    if (r == 0)
        return len == 0 ? Result::WouldBlock : Result::Closed;
    if (IsWouldBlock(errno))
        return Result::WouldBlock;
    if (errno == ENOTCONN)
        return Result::NotConnected;
    return Result::Error;
}

// A send may take fewer than `len` bytes and still be Ok: the caller must send the rest from src +
// sent. With MSG_NOSIGNAL a closed peer shows up as EPIPE, which becomes Error.
Result Send(SocketHandle s, const void* src, size_t len, size_t& sent) {
    sent = 0;
    ssize_t r = ::send(s, src, len, MSG_NOSIGNAL);
    if (r >= 0) {
        sent = static_cast<size_t>(r);
        return Result::Ok;
    }
    if (IsWouldBlock(errno))
        return Result::WouldBlock;
    if (errno == ENOTCONN)
        return Result::NotConnected;
    return Result::Error;
}

SocketHandle Listen(const SocketAddress& at, int backlog, SocketAddress* bound) {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (s < 0)
        return kInvalidSocket;
    // SO_REUSEADDR lets a port be bound again while old connections on it are still in TIME_WAIT.
    int one = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa = ToSockaddr(at);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 || ::listen(s, backlog) != 0) {
        ::close(s);
        return kInvalidSocket;
    }
    // Asked after bind, the kernel names the port it really chose: a request for port 0 may come
    // back as 40123.
    if (bound) {
        socklen_t n = sizeof sa;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&sa), &n);
        *bound = FromSockaddr(sa);
    }
    return s;
}

// The accepted socket does not inherit the listener's non-blocking mode on Linux, so the caller
// must set it if wanted. `peer` is written only on success.
SocketHandle Accept(SocketHandle listener, int timeoutMs, SocketAddress* peer) {
    if (WaitFor(listener, POLLIN, timeoutMs) != 1)
        return kInvalidSocket;
    sockaddr_in sa{};
    socklen_t n = sizeof sa;
    int s = ::accept4(listener, reinterpret_cast<sockaddr*>(&sa), &n, SOCK_CLOEXEC);
    if (s < 0)
        return kInvalidSocket;
    if (peer)
        *peer = FromSockaddr(sa);
    return s;
}

bool Resolve(std::string_view host, uint32_t& ip) {
    if (g_unreachable.load(std::memory_order_relaxed))
        return false;
    // A string_view need not end in a null character, which getaddrinfo requires, hence the copy.
    std::string name(host);
    // Text that cannot be a host name is refused without asking the resolver.
    if (name.empty() || name.size() > 253)
        return false;
    // The cast matters: isalnum is undefined for the negative values a plain char can hold.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_')
            return false;
    // Naming one socket type keeps the resolver from listing each address once per type.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &res) != 0 || !res)
        return false;
    bool ok = false;
    // The first IPv4 entry wins, and `ip` is left untouched when there is none. Leaving by break
    // rather than return lets the list be freed on both paths.
    for (addrinfo* a = res; a; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) {
            ip = ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
            ok = true;
            break;
        }
    }
    ::freeaddrinfo(res);
    return ok;
}

// Short forms fill the missing middle bytes with zero: "127.1" gives 0x7F000001. On failure `ip`
// keeps its value.
bool ParseAddress(std::string_view text, uint32_t& ip) {
    std::string s(text);
    in_addr a{};
    if (::inet_aton(s.c_str(), &a) == 0)
        return false;
    ip = ntohl(a.s_addr);
    return true;
}

std::string FormatAddress(uint32_t ip) {
    in_addr a{htonl(ip)};
    char buf[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, buf, sizeof buf);
    return buf;
}

namespace {
std::atomic<bool> g_noInterfaces{false};

/// Walks the interfaces whose address is of `family` until `take` accepts one; false when none
/// does (or when the machine is to show no interfaces).
template <class Take> bool FindInterface(int family, Take take) {
    if (g_noInterfaces.load())
        return false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    // An interface may come without an address, hence the null test. `take` sees memory that is
    // freed right after the loop, so it must copy what it wants to keep.
    for (ifaddrs* a = list; a && !found; a = a->ifa_next)
        if (a->ifa_addr && a->ifa_addr->sa_family == family)
            found = take(a->ifa_addr);
    freeifaddrs(list);
    return found;
}
} // namespace

void SetNoInterfaces(bool none) { g_noInterfaces.store(none); }

bool GetHardwareAddress(uint8_t out[6]) {
    return FindInterface(AF_PACKET, [&](const sockaddr* addr) {
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(addr);
        // Loopback has an all-zero address.
        static const uint8_t kNone[6] = {};
        // Hardware addresses shorter than six bytes are passed over too, since the copy below
        // reads exactly six.
        if (ll->sll_halen < 6 || std::memcmp(ll->sll_addr, kNone, 6) == 0)
            return false;
        std::memcpy(out, ll->sll_addr, 6);
        return true;
    });
}

bool GetLocalAddress(uint32_t& ip) {
    return FindInterface(AF_INET, [&](const sockaddr* addr) {
        const uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(addr)->sin_addr.s_addr);
        // The top byte decides: 0x7F000001 >> 24 is 127 and is skipped, 0xC0A80005 >> 24 is 192
        // and is taken.
        if ((address >> 24) == 127)
            return false;
        ip = address;
        return true;
    });
}

std::vector<uint32_t> GetLocalAddresses() {
    std::vector<uint32_t> out;
    // Refusing each address keeps the walk going to the end of the list, so the false it returns
    // means nothing here.
    FindInterface(AF_INET, [&](const sockaddr* addr) {
        out.push_back(ntohl(reinterpret_cast<const sockaddr_in*>(addr)->sin_addr.s_addr));
        return false;
    });
    return out;
}

} // namespace plat::net
