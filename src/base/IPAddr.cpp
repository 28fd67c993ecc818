/*
 * Converts IPv4 addresses between dotted text and 32-bit values. The class holds network byte
 * order while plat::net works in host order, so values are swapped where they cross between the
 * two. Range checks are made in host order as well.
 */
#include "base/IPAddr.h"

#include "platform/net/Net.h"

#include <bit>
#include <cstdio>
#include <vector>

namespace {
uint32_t ToNetwork(uint32_t host) {
    // Host value 0x0A000001 becomes 0x0100000A; a second swap restores it, which is why ToHost can
    // reuse this function.
    if constexpr (std::endian::native == std::endian::little)
        return ((host & 0xFF) << 24) | ((host & 0xFF00) << 8) | ((host >> 8) & 0xFF00) | (host >> 24);
    return host;
}
uint32_t ToHost(uint32_t network) { return ToNetwork(network); }

} // namespace

uint32_t NIPAddr::Parse(const char* text) {
    uint32_t host = 0;
    if (text == nullptr || !plat::net::ParseAddress(text, host))
        return kNone;
    return ToNetwork(host);
}

std::string NIPAddr::ToString(uint32_t value) { return plat::net::FormatAddress(ToHost(value)); }

const char* NIPAddr::GetString() const {
    // Sixteen bytes hold the longest dotted form, four parts of three digits, with its terminator.
    thread_local char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s", ToString(m_addr).c_str());
    return buffer;
}

bool NIPAddr::IsPrivate(uint32_t address) {
    static const struct {
        const char* low;
        const char* high;
    } kRanges[] = {
        {"10.0.0.0", "10.255.255.255"}, {"172.16.0.0", "172.31.255.255"}, {"192.168.0.0", "192.168.255.255"}};
    // Only with the first part in the highest byte does numeric order follow address order.
    uint32_t host = ToHost(address);
    for (const auto& range : kRanges)
        if (host >= ToHost(Parse(range.low)) && host <= ToHost(Parse(range.high)))
            return true;
    return false;
}

uint32_t NIPAddr::ChooseAddress(const std::vector<uint32_t>& addresses, int which) {
    if (which != 0 && which != 1)
        return 0;
    // Whatever lies outside the private ranges counts as public here, a loopback address included.
    for (uint32_t a : addresses)
        if (IsPrivate(a) == (which == 0))
            return a;
    return 0;
}

uint32_t NIPAddr::GetLocalAddress(int which) {
    std::vector<uint32_t> addresses;
    for (uint32_t host : plat::net::GetLocalAddresses())
        addresses.push_back(ToNetwork(host));
    return ChooseAddress(addresses, which);
}
