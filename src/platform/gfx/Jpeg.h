#pragma once
/// JPEG decoding of images and encoding of screenshots (libjpeg-turbo).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat::jpeg {

/// Decodes a JPEG held in memory into rows of blue, green, red bytes, top row first, no padding.
/// False (with a reason) for data that is not a readable JPEG; never reads outside the data.
bool DecodeBGR(const uint8_t* data, size_t size, std::vector<uint8_t>& bgr, int& width, int& height,
               std::string* error = nullptr);

/// Encodes blue-green-red rows (top row first, rows `stride` bytes apart) as a JPEG file image.
bool EncodeBGR(const uint8_t* bgr, int width, int height, int stride, std::vector<uint8_t>& out,
               int quality = 90);

} // namespace plat::jpeg
