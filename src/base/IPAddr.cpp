#include "base/IPAddr.h"

#include <atomic>
#include <bit>
#include <cstdio>

namespace {
std::atomic<NIPAddr::LocalAddressSource> g_localAddressSource{nullptr};

uint32_t ToNetwork(uint32_t host) {
    if constexpr (std::endian::native == std::endian::little)
        return ((host & 0xFF) << 24) | ((host & 0xFF00) << 8) | ((host >> 8) & 0xFF00) | (host >> 24);
    return host;
}
uint32_t ToHost(uint32_t network) { return ToNetwork(network); }

// One part of a dotted address: decimal, octal with a leading 0, or hex with 0x.
bool ParsePart(const char*& p, uint64_t& value) {
    unsigned base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    bool any = base == 8; // the leading 0 itself counts as a digit
    value = 0;
    for (;; ++p) {
        unsigned digit;
        char c = *p;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        if (digit >= base)
            return false;
        value = value * base + digit;
        if (value > 0xFFFFFFFFull)
            return false;
        any = true;
    }
    return any;
}

} // namespace

uint32_t NIPAddr::Parse(const char* text) {
    if (text == nullptr || *text == 0)
        return kNone;
    uint64_t parts[4] = {};
    int count = 0;
    const char* p = text;
    for (;;) {
        if (count == 4 || !ParsePart(p, parts[count]))
            return kNone;
        ++count;
        if (*p == '.') {
            ++p;
            continue;
        }
        if (*p != 0 && *p != ' ' && *p != '\t')
            return kNone;
        break;
    }
    // The last part fills the bytes that the earlier ones leave: a, a.b (8.24), a.b.c (8.8.16).
    uint32_t host;
    switch (count) {
    case 1:
        host = static_cast<uint32_t>(parts[0]);
        break;
    case 2:
        if (parts[0] > 0xFF || parts[1] > 0xFFFFFF)
            return kNone;
        host = static_cast<uint32_t>(parts[0] << 24 | parts[1]);
        break;
    case 3:
        if (parts[0] > 0xFF || parts[1] > 0xFF || parts[2] > 0xFFFF)
            return kNone;
        host = static_cast<uint32_t>(parts[0] << 24 | parts[1] << 16 | parts[2]);
        break;
    default:
        for (int i = 0; i < 4; ++i)
            if (parts[i] > 0xFF)
                return kNone;
        host = static_cast<uint32_t>(parts[0] << 24 | parts[1] << 16 | parts[2] << 8 | parts[3]);
        break;
    }
    return ToNetwork(host);
}

std::string NIPAddr::ToString(uint32_t value) {
    uint32_t host = ToHost(value);
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", host >> 24, (host >> 16) & 0xFF, (host >> 8) & 0xFF,
                  host & 0xFF);
    return text;
}

const char* NIPAddr::GetString() const {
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
    uint32_t host = ToHost(address);
    for (const auto& range : kRanges)
        if (host >= ToHost(Parse(range.low)) && host <= ToHost(Parse(range.high)))
            return true;
    return false;
}

uint32_t NIPAddr::ChooseAddress(const std::vector<uint32_t>& addresses, int which) {
    if (which != 0 && which != 1)
        return 0;
    for (uint32_t a : addresses)
        if (IsPrivate(a) == (which == 0))
            return a;
    return 0;
}

void NIPAddr::SetLocalAddressSource(LocalAddressSource source) { g_localAddressSource.store(source); }

uint32_t NIPAddr::GetLocalAddress(int which) {
    LocalAddressSource source = g_localAddressSource.load();
    if (source == nullptr)
        return 0;
    return ChooseAddress(source(), which);
}
