// Writes the seed inputs of the captcha fuzzer: a packed 8-bit picture of 220 x 90 in chunks of
// 1024 bytes and of 7 bytes, with the size announced in front.
#include "platform/fs/Fs.h"

#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bitmap() {
    constexpr int w = 220, h = 90, stride = 220;
    const uint32_t offset = 54 + 1024, size = offset + stride * h;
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
    for (uint32_t i = 0; i < 256; ++i)
        put(54 + 4 * i, i * 0x010101u, 4);
    for (int i = 0; i < stride * h; ++i)
        b[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(i % 251);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::vector<uint8_t> raw = Bitmap();
    uLongf n = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(n);
    if (compress(packed.data(), &n, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
        return 1;
    packed.resize(n);
    for (size_t chunk : {size_t{1024}, size_t{7}}) {
        std::vector<uint8_t> bytes{static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
        for (size_t at = 0; at < packed.size(); at += chunk) {
            const size_t take = std::min(chunk, packed.size() - at);
            bytes.push_back(static_cast<uint8_t>(take));
            bytes.push_back(static_cast<uint8_t>(take >> 8));
            bytes.insert(bytes.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
                         packed.begin() + static_cast<std::ptrdiff_t>(at + take));
        }
        const std::string path = std::string(argv[1]) + "/seed_captcha_" + std::to_string(chunk);
        if (!plat::fs::WriteFileAtomic(path, bytes.data(), bytes.size()))
            return 1;
    }
    return 0;
}
