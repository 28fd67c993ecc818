#pragma once
// Bytes as lower-case hexadecimal text: the digests and cipher blocks the tests compare with the
// published answers.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vel::test {

inline std::string HexOf(const uint8_t* p, size_t n) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

} // namespace vel::test
