/*
 * Decodes BMP, TGA and JPEG data into one array of 32-bit pixels and can derive a tinted copy from
 * it. Load reads the file and LoadImageFromBuffer picks a decoder by extension; LoadBMP hands data
 * that starts with the special signature to LoadScrambledBMP. Each decoder checks sizes against
 * the data, calls Allocate, fills the pixels and sets m_isAlpha last. Fail records the reason and
 * empties the image, so a decoder that gives up halfway leaves no partial picture. The tinted copy
 * belongs to the current pixels and goes with them in Reset.
 */
#include "res/BitmapRes.h"

#include "file/ErrorBox.h"
#include "file/File.h"
#include "platform/gfx/Jpeg.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Images of more pixels than this are refused before anything is allocated. Sides are not
// bounded on their own: a long strip is a valid image, and every decoder checks that the file's
// bytes can hold what its header claims before it allocates.
constexpr int64_t kMaxPixels = 16ll << 20;

// Little-endian reads byte by byte, so the header fields need no alignment and the host byte order
// does not matter.
uint16_t Rd16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Rd32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint32_t Opaque(uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}
// Rounds a row up to a multiple of 4 bytes, as BMP stores it: three 24-bit pixels take 9 bytes and
// occupy 12.
size_t RowBytes(size_t bytes) { return (bytes + 3) & ~static_cast<size_t>(3); }

const std::string& ScrambledSignature() {
    // The static keeps one converted string for the whole run, so later loads compare without
    // converting again.
    static const std::string sig = plat::codepage::K("푸른물결달빛");
    return sig;
}

} // namespace

CBitmapRes::CBitmapRes() = default;
CBitmapRes::CBitmapRes(const char* ext, const char* folder) : CRes(ext, folder) {}
CBitmapRes::~CBitmapRes() = default;

bool CBitmapRes::Load(const char* fName) {
    if (!fName || !*fName)
        return false;
    CFile file;
    if (!file.Open(fName, CFile::MODE_READ))
        return false;
    return LoadImageFromBuffer(fName, file.GetBuf(), file.GetLength(), false);
}

// Returns false so that callers can write return Fail(...). Reset leaves m_error alone, so the
// reason outlives the image.
bool CBitmapRes::Fail(const char* why) {
    m_error = why;
    plat::DebugOutput(std::string("CBitmapRes: ") + why);
    Reset();
    return false;
}

bool CBitmapRes::Allocate(int width, int height) {
    // The product is taken in 64 bits, as two large int sides could overflow before the
    // comparison. A side of zero passes and gives an empty array.
    if (width < 0 || height < 0 || static_cast<int64_t>(width) * height > kMaxPixels)
        return false;
    m_width = width;
    m_height = height;
    m_data = std::make_unique<uint32_t[]>(static_cast<size_t>(width) * static_cast<size_t>(height));
    return true;
}

void CBitmapRes::Reset() {
    m_data.reset();
    m_tinted.reset();
    m_width = 0;
    m_height = 0;
}

// Makes an opaque white image. Negative sides count as zero, and a size over the pixel limit
// leaves the image empty with no error recorded.
void CBitmapRes::Create(int width, int height) {
    Reset();
    m_isAlpha = 0;
    if (!Allocate(std::max(width, 0), std::max(height, 0)))
        return;
    std::fill_n(m_data.get(), static_cast<size_t>(m_width) * m_height, 0xFFFFFFFFu);
}

uint32_t CBitmapRes::GetColor(int column, int row) const {
    // The fallback has a zero alpha byte, so it differs from an opaque red pixel, 0xFFFF0000.
    if (!m_data || column < 0 || row < 0 || column >= m_width || row >= m_height)
        return 0xff0000;
    return m_data[static_cast<size_t>(row) * m_width + column];
}

// Returns false for a null name or one without a dot. The 24 x 24 demand reaches the BMP decoder
// alone; TGA and JPEG images load at whatever size they have.
bool CBitmapRes::LoadImageFromBuffer(const char* name, const uint8_t* data, size_t size, bool only24x24) {
    if (!name)
        return false;
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return false;
    // Compares from the last dot to the end of the name. Just the name's side is lowered, so ext
    // has to be given in lower case.
    auto is = [dot](const char* ext) {
        size_t n = std::strlen(ext);
        if (std::strlen(dot) != n)
            return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(dot[i])) != ext[i])
                return false;
        return true;
    };
    if (is(".bmp"))
        return LoadBMP(data, size, only24x24);
    if (is(".tga"))
        return LoadTGA(data, size);
    if (is(".jpg"))
        return LoadJPG(data, size);
    FileErrorBox("Unsupport fileformat!");
    return false;
}

bool CBitmapRes::LoadBMP(const uint8_t* data, size_t size, bool only24x24) {
    Reset();
    m_error.clear();
    if (!data)
        return Fail("no data");
    const std::string& sig = ScrambledSignature();
    // This test comes before the BM check, which the scrambled variant would fail.
    if (size >= sig.size() && std::memcmp(data, sig.data(), sig.size()) == 0)
        return LoadScrambledBMP(data, size, only24x24);
    if (size < 2 || data[0] != 'B' || data[1] != 'M')
        return Fail("not a BMP file");
    // The 14-byte file header and the 40-byte info header; the fixed offsets below all lie inside
    // them.
    if (size < 54)
        return Fail("BMP headers cut short");
    const uint32_t offset = Rd32(data + 10);
    const int32_t width = static_cast<int32_t>(Rd32(data + 18));
    const int32_t height = static_cast<int32_t>(Rd32(data + 22));
    const uint16_t bits = Rd16(data + 28);
    const uint32_t colorsUsed = Rd32(data + 46);
    if (bits != 24 && bits != 8) {
        plat::DebugOutput("Only 16M or 8bit color format supported");
        return Fail("BMP bit count other than 8 or 24");
    }
    if (only24x24 && (width != 24 || height != width))
        return Fail("BMP is not 24 x 24");
    // A negative height marks a BMP stored from the top down. Refusing it also keeps the casts to
    // size_t below from turning it into a huge count.
    if (width <= 0 || height <= 0)
        return Fail("BMP size not positive (top-down rows are not read)");
    if (static_cast<int64_t>(width) * height > kMaxPixels)
        return Fail("BMP too large");

    uint32_t palette[256];
    size_t paletteCount = 0;
    const size_t bytesPerPixel = bits / 8;
    if (bits == 8) {
        // A count of zero means the full 256 entries.
        paletteCount = colorsUsed ? colorsUsed : 256;
        if (paletteCount > 256)
            return Fail("BMP palette larger than 256 entries");
        if (54 + paletteCount * 4 > size)
            return Fail("BMP palette runs past the end of the data");
        // The pixels may start anywhere from the end of the headers to the end of the palette:
        // with 16 colours, from 54 to 54 + 16 * 4 = 118. That end is already known to lie within
        // the data, so size - offset further down can't wrap.
        if (offset > 54 + paletteCount * 4)
            return Fail("BMP pixel data beyond the end of the palette");
        for (size_t i = 0; i < paletteCount; ++i) {
            // Palette entries are stored as blue, green, red and an unused byte.
            const uint8_t* e = data + 54 + i * 4;
            palette[i] = Opaque(e[2], e[1], e[0]);
        }
    } else if (offset > 54) {
        return Fail("BMP pixel data offset beyond 54");
    }
    if (offset < 54)
        return Fail("BMP pixel data inside the headers");
    const size_t stride = RowBytes(static_cast<size_t>(width) * bytesPerPixel);
    if (stride * static_cast<size_t>(height) > size - offset)
        return Fail("BMP pixel data shorter than its size");
    if (!Allocate(width, height))
        return Fail("BMP too large");
    for (int row = 0; row < height; ++row) {
        const uint8_t* src = data + offset + stride * static_cast<size_t>(row);
        // Rows are stored from the bottom up: in an image 10 rows high, stored row 0 becomes row
        // 9.
        uint32_t* dst = m_data.get() + static_cast<size_t>(height - 1 - row) * width;
        for (int x = 0; x < width; ++x) {
            if (bits == 8) {
                // Indices past a short palette read as black rather than past the palette.
                const uint8_t i = src[x];
                dst[x] = i < paletteCount ? palette[i] : 0xFF000000u;
            } else {
                dst[x] = Opaque(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
            }
        }
    }
    m_isAlpha = 0;
    return true;
}

// Relies on LoadBMP having reset the image, cleared the error and matched the signature. The
// header is 17 bytes, with the packed size at 12 and the depth code at 16; code 1 means palette
// indices, code 0 means three bytes per pixel.
bool CBitmapRes::LoadScrambledBMP(const uint8_t* data, size_t size, bool only24x24) {
    if (size < 17)
        return Fail("scrambled BMP header cut short");
    const uint32_t v = Rd32(data + 12);
    // The shift drops the lowest bit, then the subtraction leaves the width in the upper half and
    // the height plus one in the lower. For example v = 0x03552632 gives packed = 0x00180019, so
    // width 24 and height 25 - 1 = 24. A lower half of zero yields height -1, which the size test
    // below refuses.
    const uint32_t packed = (v >> 1) - 0x1929300u;
    const int width = static_cast<int>(packed >> 16);
    const int height = static_cast<int>(packed & 0xFFFF) - 1;
    const uint8_t depth = data[16];
    if (depth != 0 && depth != 1) {
        plat::DebugOutput("Only 16M or 8bit color format supported");
        return Fail("scrambled BMP depth code other than 0 or 1");
    }
    if (only24x24 && (width != 24 || height != width))
        return Fail("scrambled BMP is not 24 x 24");
    if (width <= 0 || height <= 0)
        return Fail("scrambled BMP size not positive");
    if (static_cast<int64_t>(width) * height > kMaxPixels)
        return Fail("scrambled BMP too large");
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    size_t at = 17;
    if (depth == 1) {
        if (size - at < 4)
            return Fail("scrambled BMP palette count missing");
        uint32_t n = Rd32(data + at);
        at += 4;
        if (n > 256)
            return Fail("scrambled BMP palette larger than 256 entries");
        const size_t entries = n ? n : 256;
        // The palette is split into two planes of two bytes per entry. The first holds green and
        // blue, the second an unused byte and red; with 2 entries, entry 1 takes green from p1[2],
        // blue from p1[3] and red from p2[3].
        const size_t plane = entries * 2;
        if (size - at < plane * 2)
            return Fail("scrambled BMP palette runs past the end of the data");
        const uint8_t* p1 = data + at;
        const uint8_t* p2 = data + at + plane;
        at += plane * 2;
        uint32_t palette[256];
        for (size_t i = 0; i < entries; ++i)
            palette[i] = Opaque(p2[2 * i + 1], p1[2 * i], p1[2 * i + 1]);
        const size_t stride = RowBytes(w);
        // Dividing the remaining bytes avoids a product that might overflow; stride is at least 4
        // because the width is positive.
        if ((size - at) / stride < h)
            return Fail("scrambled BMP pixel data shorter than its size");
        // The result can be ignored, since the sides and the pixel count have passed the same
        // limits above.
        Allocate(width, height);
        for (size_t row = 0; row < h; ++row) {
            const uint8_t* src = data + at + stride * row;
            uint32_t* dst = m_data.get() + (h - 1 - row) * w;
            for (size_t x = 0; x < w; ++x)
                dst[x] = src[x] < entries ? palette[src[x]] : 0xFF000000u;
        }
    } else {
        // Without a palette, a plane of green and red pairs for all pixels comes first, then a
        // plane with one blue byte each: two pixels take 4 bytes and then 2. Here rows have no
        // padding and run from the top down, so k indexes the image directly.
        const size_t count = w * h;
        if ((size - at) / 3 < count)
            return Fail("scrambled BMP pixel data shorter than its size");
        Allocate(width, height);
        const uint8_t* p1 = data + at;
        const uint8_t* p2 = data + at + count * 2;
        for (size_t k = 0; k < count; ++k)
            m_data[k] = Opaque(p1[2 * k + 1], p1[2 * k], p2[k]);
    }
    m_isAlpha = 0;
    return true;
}

bool CBitmapRes::LoadTGA(const uint8_t* data, size_t size) {
    Reset();
    m_error.clear();
    if (!data || size < 18)
        return Fail("TGA header cut short");
    const uint8_t idLength = data[0];
    const uint8_t mapType = data[1];
    const uint8_t type = data[2];
    const int width = Rd16(data + 12);
    const int height = Rd16(data + 14);
    const uint8_t depth = data[16];
    if (mapType != 0)
        return Fail("TGA with a colour map");
    if (type != 2 && type != 10)
        return Fail("TGA type other than true colour");
    const size_t bpp = depth == 32 ? 4 : 3;
    size_t at = 18 + static_cast<size_t>(idLength);
    if (at > size)
        return Fail("TGA identification runs past the end of the data");
    // Either side may be zero. Then total is 0, no pixel is written and put never divides by a
    // zero width.
    const size_t total = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The least data the pixels can take: plain, or one 128-pixel run packet after another.
    const size_t least = type == 2 ? total * bpp : (total + 127) / 128 * (1 + bpp);
    if (size - at < least)
        return Fail("TGA pixel data shorter than its size");
    if (!Allocate(width, height))
        return Fail("TGA too large");
    auto put = [&](size_t k, const uint8_t* p) {
        // Stored rows run bottom-up.
        const size_t row = k / static_cast<size_t>(width), col = k % static_cast<size_t>(width);
        const uint32_t a = bpp == 4 ? p[3] : 0xFF;
        m_data[(static_cast<size_t>(height) - 1 - row) * static_cast<size_t>(width) + col] =
            a << 24 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    };
    if (type == 2) {
        if ((size - at) / bpp < total)
            return Fail("TGA pixel data shorter than its size");
        for (size_t k = 0; k < total; ++k)
            put(k, data + at + k * bpp);
    } else {
        size_t k = 0;
        while (k < total) {
            if (at >= size)
                return Fail("TGA run-length data cut short");
            const uint8_t h = data[at++];
            // The low seven bits hold the count less one and the top bit marks a run: 0x82 repeats
            // the next pixel three times, while 0x02 is followed by three separate pixels.
            const size_t n = (h & 0x7f) + 1u;
            // A packet may cross from one row into the next but not past the last pixel, which
            // keeps put inside the array.
            if (n > total - k)
                return Fail("TGA run-length packet past the end of the image");
            if (h & 0x80) {
                if (size - at < bpp)
                    return Fail("TGA run-length data cut short");
                for (size_t i = 0; i < n; ++i)
                    put(k++, data + at);
                // A run stores its pixel once, so the position moves on by one pixel whatever the
                // count.
                at += bpp;
            } else {
                if ((size - at) / bpp < n)
                    return Fail("TGA run-length data cut short");
                for (size_t i = 0; i < n; ++i, at += bpp)
                    put(k++, data + at);
            }
        }
    }
    m_isAlpha = 1;
    return true;
}

bool CBitmapRes::LoadJPG(const uint8_t* data, size_t size) {
    Reset();
    m_error.clear();
    std::vector<uint8_t> bgr;
    int w = 0, h = 0;
    std::string why;
    if (!plat::jpeg::DecodeBGR(data, size, bgr, w, h, &why))
        return Fail(("JPEG: " + why).c_str());
    if (!Allocate(w, h))
        return Fail("JPEG too large");
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t k = 0; k < count; ++k) {
        // The decoded bytes come as blue, green, red. Red 254, green 3, blue 255 still counts as
        // the key colour and gets alpha 0; green 4 would stay opaque.
        const uint8_t b = bgr[k * 3], g = bgr[k * 3 + 1], r = bgr[k * 3 + 2];
        // Lossy compression moves the key colour a little: near-magenta is transparent.
        m_data[k] = (r >= 254 && g <= 3 && b >= 254) ? 0x000A0A0Au : Opaque(r, g, b);
    }
    m_isAlpha = 0;
    return true;
}

// Holds one copy at a time: while one exists the call returns false, even for another kind, until
// FreeTintedCopy or Reset. Kinds 1, 2 and 3 fix red, green or blue at 200 and set the other
// channels to grey; other kinds give plain grey.
bool CBitmapRes::MakeTintedCopy(int kind) {
    if (!m_data || m_tinted)
        return false;
    const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    m_tinted = std::make_unique<uint32_t[]>(count);
    const int floor = kind == 0 ? 120 : 100;
    for (size_t k = 0; k < count; ++k) {
        const uint32_t c = m_data[k];
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        // Pure magenta is carried over unchanged so that it can still be recognised as the key
        // colour in the copy.
        if (r == 255 && g == 0 && b == 255) {
            m_tinted[k] = c;
            continue;
        }
        // The floor keeps dark pixels from going darker than 100, or 120 for kind 0. Colour (30,
        // 60, 90) averages 60, so kind 1 gives (200, 100, 100) and kind 0 gives (120, 120, 120).
        const int grey = std::max((r + g + b) / 3, floor);
        const uint32_t R = kind == 1 ? 200 : grey, G = kind == 2 ? 200 : grey, B = kind == 3 ? 200 : grey;
        m_tinted[k] = (c & 0xFF000000u) | R << 16 | G << 8 | B;
    }
    return true;
}

void CBitmapRes::FreeTintedCopy() { m_tinted.reset(); }

// The cast yields null when the name leads to a resource of another class, so callers have to test
// the result.
CBitmapRes* GetBitmapRes(const char* name) { return dynamic_cast<CBitmapRes*>(InstanceCResMgr().Get(name)); }
