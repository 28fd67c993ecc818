/*
 * Builds picture files in memory, byte by byte, from pixels or palette indices given top row
 * first. The Put helpers overwrite bytes in a header that already has its full size, while the
 * Push helpers append; all numbers are little-endian. Each builder writes a header, then a palette
 * if there is one, then the pixels in the order its format wants. The sizes are not checked: the
 * caller must pass width × height pixels.
 */
#include "ImageFiles.h"

#include <cstring>

#include "platform/text/Codepage.h"
#include "platform/gfx/Jpeg.h"

#include <string>

namespace imagefiles {
namespace {
// The two bytes must already exist in the buffer; bits above the low 16 are dropped.
void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}
void Push32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Bitmap rows are stored bottom first, each padded to `stride`.
void PushRows(Bytes& b, const std::vector<uint8_t>& indices, int width, int height, size_t stride) {
    // The resize zero-fills, which supplies the padding: with width 5 and stride 8, each row ends
    // in three zero bytes.
    size_t at = b.size();
    b.resize(at + stride * static_cast<size_t>(height), 0);
    for (int row = height - 1; row >= 0 && width > 0; --row, at += stride)
        std::memcpy(b.data() + at, indices.data() + static_cast<size_t>(row) * width, static_cast<size_t>(width));
}
// A 14-byte file header followed by a 40-byte info header. Fields not set stay 0, among them the
// compression field, which means uncompressed. The positive height tells readers that the bottom
// row comes first.
Bytes BmpHeaders(int width, int height, int bits, uint32_t offset, uint32_t colorsUsed, size_t total) {
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(total));
    Put32(b, 10, offset);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(width));
    Put32(b, 22, static_cast<uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<uint32_t>(bits));
    Put32(b, 46, colorsUsed);
    return b;
}
Bytes ScrambledHeader(int width, int height, uint8_t depth) {
    Bytes b;
    const std::string sig = plat::codepage::K("푸른물결달빛");
    b.insert(b.end(), sig.begin(), sig.end());
    // Width goes in the high half and height + 1 in the low half; the sum is then doubled. For 16
    // × 8: 0x00100009 + 0x01929300 = 0x01A29309, stored as 0x03452612. Height + 1 must fit in 16
    // bits or it spills into the width.
    const uint32_t packed = static_cast<uint32_t>(width) << 16 | static_cast<uint32_t>(height + 1);
    Push32(b, (packed + 0x1929300u) << 1);
    b.push_back(depth);
    return b;
}
} // namespace

Bytes Bmp24(int width, int height, const std::vector<uint32_t>& pixels) {
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and gets 16, width 4
    // needs 12 and stays at 12.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    Bytes b = BmpHeaders(width, height, 24, 54, 0, 54 + stride * height);
    // Written through a pointer: the byte-by-byte appends of a large picture dominated the run
    // time of the tests that make many pictures, unoptimised and instrumented as they are built.
    b.resize(54 + stride * static_cast<size_t>(height), 0);
    uint8_t* out = b.data() + 54;
    for (int row = height - 1; row >= 0; --row, out += stride) {
        const uint32_t* in = pixels.data() + static_cast<size_t>(row) * width;
        for (int x = 0; x < width; ++x) {
            // Blue, green, red; the alpha byte is dropped.
            out[3 * x] = static_cast<uint8_t>(in[x]);
            out[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
            out[3 * x + 2] = static_cast<uint8_t>(in[x] >> 16);
        }
    }
    return b;
}

Bytes Bmp8(int width, int height, const std::vector<uint8_t>& indices, const std::vector<uint32_t>& palette,
           bool writeColorsUsed) {
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
    // The pixels start after the palette, at 4 bytes an entry: 256 entries give 54 + 1024 = 1078.
    // The offset stays right when the colour count is written as 0, which BMP readers take as the
    // full 256.
    const uint32_t offset = static_cast<uint32_t>(54 + palette.size() * 4);
    Bytes b =
        BmpHeaders(width, height, 8, offset, writeColorsUsed ? static_cast<uint32_t>(palette.size()) : 0,
                   offset + stride * height);
    for (uint32_t c : palette)
        Push32(b, c & 0xFFFFFF);
    PushRows(b, indices, width, height, stride);
    return b;
}

Bytes ScrambledBmp24(int width, int height, const std::vector<uint32_t>& pixels) {
    Bytes b = ScrambledHeader(width, height, 0);
    const size_t n = static_cast<size_t>(width) * height;
    // Two planes instead of whole pixels: green and red pairs first, then all the blues.
    // 0xFF112233 puts 22 11 in the first and 33 in the second. Unlike the BMP builders, rows stay
    // top first and unpadded.
    Bytes p1(n * 2), p2(n);
    for (size_t k = 0; k < n; ++k) {
        const uint32_t c = pixels[k];
        p1[2 * k] = static_cast<uint8_t>(c >> 8);
        p1[2 * k + 1] = static_cast<uint8_t>(c >> 16);
        p2[k] = static_cast<uint8_t>(c);
    }
    b.insert(b.end(), p1.begin(), p1.end());
    b.insert(b.end(), p2.begin(), p2.end());
    return b;
}

Bytes ScrambledBmp8(int width, int height, const std::vector<uint8_t>& indices,
                    const std::vector<uint32_t>& palette) {
    Bytes b = ScrambledHeader(width, height, 1);
    Push32(b, static_cast<uint32_t>(palette.size()));
    // The palette is split differently from the 24-bit pixels: green and blue pairs, then pairs of
    // a zero and red. 0x112233 gives 22 33 and 00 11. The indices after it are laid out as in a
    // plain BMP.
    Bytes p1(palette.size() * 2), p2(palette.size() * 2);
    for (size_t i = 0; i < palette.size(); ++i) {
        p1[2 * i] = static_cast<uint8_t>(palette[i] >> 8);
        p1[2 * i + 1] = static_cast<uint8_t>(palette[i]);
        p2[2 * i + 1] = static_cast<uint8_t>(palette[i] >> 16);
    }
    b.insert(b.end(), p1.begin(), p1.end());
    b.insert(b.end(), p2.begin(), p2.end());
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
    PushRows(b, indices, width, height, stride);
    return b;
}

Bytes Tga(int width, int height, const std::vector<uint32_t>& pixels, bool alpha, bool rle) {
    Bytes b(18, 0);
    // Type 2 is plain true colour and 10 its run-length form. The descriptor byte at 17 stays 0,
    // which puts the origin at the bottom left and so calls for the bottom row first.
    b[2] = rle ? 10 : 2;
    Put16(b, 12, static_cast<uint32_t>(width));
    Put16(b, 14, static_cast<uint32_t>(height));
    b[16] = alpha ? 32 : 24;
    auto pixel = [&](uint32_t c) {
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(static_cast<uint8_t>(c >> 8));
        b.push_back(static_cast<uint8_t>(c >> 16));
        if (alpha)
            b.push_back(static_cast<uint8_t>(c >> 24));
    };
    // Stored bottom row first, as a stream; runs may cross rows.
    std::vector<uint32_t> stream;
    for (int row = height - 1; row >= 0; --row)
        for (int x = 0; x < width; ++x)
            stream.push_back(pixels[static_cast<size_t>(row) * width + x]);
    if (!rle) {
        for (uint32_t c : stream)
            pixel(c);
        return b;
    }
    size_t k = 0;
    while (k < stream.size()) {
        size_t run = 1;
        // A packet holds at most 128 pixels, since its count is stored less one in seven bits.
        // Whole words are compared, so pixels that differ only in alpha do not join a run even
        // when alpha is not written.
        while (k + run < stream.size() && run < 128 && stream[k + run] == stream[k])
            ++run;
        if (run > 1) {
            b.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            pixel(stream[k]);
            k += run;
        } else {
            // A raw packet stops before a pixel that equals its successor, leaving that one to
            // start a run. A A A B C C becomes 0x82 A, 0x00 B, 0x81 C. The bounds test comes first
            // so that the last pixel is not compared with one past the end.
            size_t raw = 1;
            while (k + raw < stream.size() && raw < 128 &&
                   (k + raw + 1 >= stream.size() || stream[k + raw] != stream[k + raw + 1]))
                ++raw;
            b.push_back(static_cast<uint8_t>(raw - 1));
            for (size_t i = 0; i < raw; ++i)
                pixel(stream[k + i]);
            k += raw;
        }
    }
    return b;
}

Bytes Jpeg(int width, int height, const std::vector<uint32_t>& pixels, int quality) {
    // Rows are packed without padding, hence the stride of width * 3 passed below. The buffer is
    // sized from width and height but filled by pixel count, so more pixels than that would write
    // past its end.
    Bytes bgr(static_cast<size_t>(width) * height * 3);
    for (size_t k = 0; k < pixels.size(); ++k) {
        bgr[k * 3] = static_cast<uint8_t>(pixels[k]);
        bgr[k * 3 + 1] = static_cast<uint8_t>(pixels[k] >> 8);
        bgr[k * 3 + 2] = static_cast<uint8_t>(pixels[k] >> 16);
    }
    Bytes out;
    plat::jpeg::EncodeBGR(bgr.data(), width, height, width * 3, out, quality);
    return out;
}

} // namespace imagefiles
