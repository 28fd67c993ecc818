#pragma once
// A captcha as the server keeps one: an 8-bit bitmap file of 220 x 90 (a grey ramp with a dark
// band), and the same packed with zlib, for the captcha windows' tests and the fuzzer's seeds.
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace captcha_files {

inline std::vector<uint8_t> Bitmap() {
    constexpr int w = 220, h = 90, stride = (w + 3) & ~3;
    const uint32_t offset = 54 + 256 * 4, size = offset + static_cast<uint32_t>(stride * h);
    std::vector<uint8_t> b(size, 0);
    auto put = [&b](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, size, 4);
    put(10, offset, 4);
    put(14, 40, 4);
    put(18, w, 4);
    put(22, h, 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(46, 256, 4);
    for (uint32_t i = 0; i < 256; ++i)
        put(54 + 4 * i, i * 0x010101u, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b[offset + static_cast<size_t>(y * stride + x)] = static_cast<uint8_t>(y > 40 && y < 50 ? 20 : x);
    return b;
}

/// The bytes packed with zlib; empty when packing fails.
inline std::vector<uint8_t> Packed(const std::vector<uint8_t>& raw) {
    uLongf n = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(n);
    if (compress(out.data(), &n, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
        return {};
    out.resize(n);
    return out;
}

} // namespace captcha_files
