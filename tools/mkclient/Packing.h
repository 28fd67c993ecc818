#pragma once
// Smaller encodings of the pictures a generated folder holds, in forms the client's image reader
// already takes: a 24-bit BMP of at most 256 colours becomes an 8-bit BMP with a palette (a third
// of the size), and an uncompressed TGA becomes a run-length TGA where that is smaller (the large
// plain backgrounds shrink from megabytes to kilobytes). Both read back as the same pixels; a file
// of any other shape is left as it is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace mkclient {

namespace packing_detail {

inline uint32_t Rd16(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}
inline uint32_t Rd32(const std::string& b, size_t at) { return Rd16(b, at) | Rd16(b, at + 2) << 16; }
inline void Put32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}

} // namespace packing_detail

/// An uncompressed bottom-up 24-bit BMP of at most 256 colours as an 8-bit BMP whose palette holds
/// its colours in the order they first appear, when that is smaller; any other file unchanged.
inline std::string PackedBmp(const std::string& bmp) {
    using namespace packing_detail;
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M' || Rd32(bmp, 10) != 54 || Rd32(bmp, 14) != 40 ||
        Rd16(bmp, 28) != 24 || Rd32(bmp, 30) != 0)
        return bmp;
    const int32_t w = static_cast<int32_t>(Rd32(bmp, 18)), h = static_cast<int32_t>(Rd32(bmp, 22));
    if (w <= 0 || h <= 0 || w > 0x10000 || h > 0x10000)
        return bmp;
    const size_t width = static_cast<size_t>(w), height = static_cast<size_t>(h);
    const size_t stride = (width * 3 + 3) & ~size_t{3}, stride8 = (width + 3) & ~size_t{3};
    if (bmp.size() != 54 + stride * height)
        return bmp;
    std::unordered_map<uint32_t, uint8_t> index;
    std::string palette;
    std::string pixels(stride8 * height, '\0');
    // The pictures are mostly runs of one colour: the table is asked only where the colour changes.
    uint32_t lastColour = 0xFFFFFFFF;
    char lastIndex = 0;
    for (size_t row = 0; row < height; ++row)
        for (size_t x = 0; x < width; ++x) {
            const size_t at = 54 + row * stride + x * 3;
            const uint32_t bgr = static_cast<uint8_t>(bmp[at]) |
                                 static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 1])) << 8 |
                                 static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 2])) << 16;
            if (bgr != lastColour) {
                auto [it, added] = index.try_emplace(bgr, static_cast<uint8_t>(index.size()));
                if (added) {
                    if (index.size() > 256)
                        return bmp;
                    palette += bmp.substr(at, 3);
                    palette += '\0';
                }
                lastColour = bgr;
                lastIndex = static_cast<char>(it->second);
            }
            pixels[row * stride8 + x] = lastIndex;
        }
    std::string out = bmp.substr(0, 54);
    const uint32_t offset = 54 + static_cast<uint32_t>(palette.size());
    Put32(out, 2, offset + static_cast<uint32_t>(pixels.size()));
    Put32(out, 10, offset);
    out[28] = 8;
    Put32(out, 34, static_cast<uint32_t>(pixels.size()));
    Put32(out, 46, static_cast<uint32_t>(index.size()));
    Put32(out, 50, 0);
    out += palette;
    out += pixels;
    // A small picture can take less than its palette would.
    return out.size() < bmp.size() ? out : bmp;
}

/// An uncompressed true-colour TGA (24 or 32 bits, no colour map, nothing after the pixels) as a
/// run-length TGA of the same header when that is smaller; any other file unchanged.
inline std::string PackedTga(const std::string& tga) {
    using namespace packing_detail;
    if (tga.size() < 18 || tga[1] != 0 || tga[2] != 2)
        return tga;
    const size_t bpp = tga[16] == 32 ? 4 : tga[16] == 24 ? 3 : 0;
    const size_t at = 18 + static_cast<uint8_t>(tga[0]);
    const size_t count = static_cast<size_t>(Rd16(tga, 12)) * Rd16(tga, 14);
    if (bpp == 0 || tga.size() != at + count * bpp)
        return tga;
    std::string out = tga.substr(0, at);
    out[2] = 10;
    auto same = [&](size_t i, size_t j) {
        return tga.compare(at + i * bpp, bpp, tga, at + j * bpp, bpp) == 0;
    };
    for (size_t i = 0; i < count;) {
        size_t run = 1;
        while (run < 128 && i + run < count && same(i + run, i))
            ++run;
        if (run > 1) {
            out += static_cast<char>(0x80 | (run - 1));
            out.append(tga, at + i * bpp, bpp);
            i += run;
            continue;
        }
        // A raw packet up to the next pair of equal pixels.
        size_t n = 1;
        while (n < 128 && i + n < count && !(i + n + 1 < count && same(i + n, i + n + 1)))
            ++n;
        out += static_cast<char>(n - 1);
        out.append(tga, at + i * bpp, n * bpp);
        i += n;
    }
    return out.size() < tga.size() ? out : tga;
}

/// The smaller encoding of a file by the extension of its path (any case).
inline std::string PackedFile(const std::string& path, const std::string& bytes) {
    if (path.size() < 4)
        return bytes;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (ext == ".bmp")
        return PackedBmp(bytes);
    if (ext == ".tga")
        return PackedTga(bytes);
    return bytes;
}

} // namespace mkclient
