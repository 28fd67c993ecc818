#pragma once
// Image files made in code: BMP (8 and 24 bits), the scrambled BMP variant, TGA (plain and
// run-length) and JPEG, from 0xAARRGGBB pixels with row 0 at the top.
#include <cstdint>
#include <vector>

namespace imagefiles {

using Bytes = std::vector<uint8_t>;

Bytes Bmp24(int width, int height, const std::vector<uint32_t>& pixels);
/// 8 bits: pixels are palette indices; the palette holds 0x00RRGGBB entries.
Bytes Bmp8(int width, int height, const std::vector<uint8_t>& indices, const std::vector<uint32_t>& palette,
           bool writeColorsUsed = true);
Bytes ScrambledBmp24(int width, int height, const std::vector<uint32_t>& pixels);
Bytes ScrambledBmp8(int width, int height, const std::vector<uint8_t>& indices,
                    const std::vector<uint32_t>& palette);
Bytes Tga(int width, int height, const std::vector<uint32_t>& pixels, bool alpha, bool rle);
Bytes Jpeg(int width, int height, const std::vector<uint32_t>& pixels, int quality = 100);

} // namespace imagefiles
