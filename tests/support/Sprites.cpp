/*
 * Turns in-memory descriptions of sprites, actions and layer offsets into the bytes of their
 * files, and builds small ready-made ones. Each Bytes method appends little-endian fields in file
 * order, and for sprites and actions the version decides which fields are present, so one
 * description can be written as an older or newer file. Counts normally come from the vectors, but
 * a few fields let a test store raw or mismatched data on purpose. The images and acts built here
 * are plain values that a caller can alter before writing them.
 */
#include "Sprites.h"

#include <algorithm>
#include <cstring>

namespace vel::test {

namespace {
void Put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutI(std::vector<uint8_t>& out, int v) { Put32(out, static_cast<uint32_t>(v)); }
// Stores the float's bit pattern, copied by memcpy since reading it through a cast pointer would
// be undefined: 1.0 is written as 00 00 80 3F.
void PutF(std::vector<uint8_t>& out, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Put32(out, u);
}
} // namespace

PalEntries TestPalette() {
    PalEntries pal{};
    // Starts at 1 so that entry 0 stays black. The third value wraps at 256: entry 40 is (40, 215,
    // 24).
    for (int i = 1; i < 256; ++i)
        pal[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), 0};
    return pal;
}

std::vector<uint8_t> PaletteBytes(const PalEntries& pal) {
    std::vector<uint8_t> out;
    for (const auto& e : pal)
        out.insert(out.end(), e.begin(), e.end());
    return out;
}

// A nonzero index is stored as itself, a run of zeros as 0 and its length: 5 0 0 0 7 becomes 5 0 3
// 7. The length is one byte, so 300 zeros are split into 0 255 0 45. Empty input gives empty
// output.
std::vector<uint8_t> EncodeSprRle(const std::vector<uint8_t>& indices) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < indices.size()) {
        if (indices[i] != 0) {
            out.push_back(indices[i++]);
            continue;
        }
        unsigned run = 0;
        while (i < indices.size() && indices[i] == 0 && run < 255) {
            ++run;
            ++i;
        }
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(run));
    }
    return out;
}

SprIndexedImage PatternImage(int width, int height, int border) {
    SprIndexedImage img;
    img.width = width;
    img.height = height;
    img.indices.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool edge = x < border || y < border || x >= width - border || y >= height - border;
            // The + 1 keeps inner pixels within 1 to 7, so index 0 occurs in the border alone:
            // with a border of 1, pixel (1, 2) gets 5 + 1 = 6.
            img.indices[static_cast<size_t>(y) * width + x] =
                edge ? 0 : static_cast<uint8_t>((x + 2 * y) % 7 + 1);
        }
    return img;
}

std::vector<uint8_t> SprFile::Bytes() const {
    std::vector<uint8_t> out;
    // Low byte first, this reads "SP" in the file.
    Put16(out, 0x5053);
    Put16(out, version);
    Put16(out, static_cast<unsigned>(indexed.size()));
    // Files below 0x200 have no true-colour count, and the images are left out further down by the
    // same test.
    if (version >= 0x200)
        Put16(out, static_cast<unsigned>(trueColour.size()));
    for (const auto& img : indexed) {
        Put16(out, static_cast<unsigned>(img.width));
        Put16(out, static_cast<unsigned>(img.height));
        if (version >= 0x201) {
            // Raw bytes go in unchecked against width and height, with their own length in front,
            // which is how a broken image is made. Below 0x201 the indices are stored plain, with
            // no length, and rawRle is ignored.
            const std::vector<uint8_t> rle = img.useRawRle ? img.rawRle : EncodeSprRle(img.indices);
            Put16(out, static_cast<unsigned>(rle.size()));
            out.insert(out.end(), rle.begin(), rle.end());
        } else {
            out.insert(out.end(), img.indices.begin(), img.indices.end());
        }
    }
    if (version >= 0x200)
        for (const auto& img : trueColour) {
            Put16(out, static_cast<unsigned>(img.width));
            Put16(out, static_cast<unsigned>(img.height));
            // The file keeps true-colour rows bottom first, while argb holds the top row first.
            for (int y = img.height - 1; y >= 0; --y)
                for (int x = 0; x < img.width; ++x) {
                    const uint32_t c = img.argb[static_cast<size_t>(y) * img.width + x];
                    // Byte order is alpha, blue, green, red: 0xFFFFF0C0 is written as FF C0 F0 FF.
                    out.push_back(static_cast<uint8_t>(c >> 24));
                    out.push_back(static_cast<uint8_t>(c));
                    out.push_back(static_cast<uint8_t>(c >> 8));
                    out.push_back(static_cast<uint8_t>(c >> 16));
                }
        }
    // The palette closes the file with 1024 bytes, 256 entries of four; below 0x101 there is none.
    if (version >= 0x101) {
        const std::vector<uint8_t> pal = PaletteBytes(palette);
        out.insert(out.end(), pal.begin(), pal.end());
    }
    return out;
}

std::vector<uint8_t> ActFile::Bytes() const {
    std::vector<uint8_t> out;
    Put16(out, 0x4341);
    Put16(out, version);
    Put16(out, static_cast<unsigned>(actions.size()));
    // Ten zero bytes fill the header up to 16.
    out.resize(out.size() + 10, 0);
    for (const auto& action : actions) {
        PutI(out, static_cast<int>(action.size()));
        for (const auto& m : action) {
            for (int v : m.range1)
                PutI(out, v);
            for (int v : m.range2)
                PutI(out, v);
            // Any negative storedClipCount means the real count. Another value is written as given
            // while the clips below stay the same, so the count can disagree with them.
            PutI(out, m.storedClipCount >= 0 ? m.storedClipCount : static_cast<int>(m.clips.size()));
            for (const auto& c : m.clips) {
                PutI(out, c.x);
                PutI(out, c.y);
                PutI(out, c.sprIndex);
                Put32(out, c.flags);
                // A clip takes 16 bytes below 0x200, 32 from 0x200, 36 from 0x204 with the second
                // zoom, and 44 from 0x205 with the size. Before 0x204 zoomy is not stored.
                if (version >= 0x200) {
                    out.insert(out.end(), c.rgba, c.rgba + 4);
                    PutF(out, c.zoomx);
                    if (version >= 0x204)
                        PutF(out, c.zoomy);
                    PutI(out, c.angle);
                    PutI(out, c.type);
                    if (version >= 0x205) {
                        PutI(out, c.width);
                        PutI(out, c.height);
                    }
                }
            }
            if (version >= 0x200)
                PutI(out, m.eventId);
            if (version >= 0x203) {
                PutI(out, static_cast<int>(m.attach.size()));
                for (const auto& a : m.attach) {
                    // Each attach point is four words, the first written as zero.
                    PutI(out, 0);
                    PutI(out, a.x);
                    PutI(out, a.y);
                    PutI(out, a.attr);
                }
            }
        }
    }
    if (version >= 0x201) {
        PutI(out, static_cast<int>(events.size()));
        for (const auto& e : events) {
            char name[40] = {};
            // Names fill 40 bytes; copying at most 39 into the zeroed buffer leaves a terminating
            // zero after even the longest.
            std::memcpy(name, e.data(), std::min<size_t>(e.size(), 39));
            out.insert(out.end(), name, name + 40);
        }
    }
    // No count is written: there is one delay per action, so the action count in the header gives
    // the number. Surplus delays are dropped.
    if (version >= 0x202)
        for (size_t i = 0; i < actions.size(); ++i)
            PutF(out, i < delays.size() ? delays[i] : 4.0f);
    return out;
}

std::vector<uint8_t> ImfFile::Bytes() const {
    std::vector<uint8_t> out;
    PutF(out, version);
    PutI(out, 0);
    // The file stores the highest layer index, not the count: two layers are written as 1, and
    // none as -1.
    PutI(out, static_cast<int>(layers.size()) - 1);
    for (const auto& layer : layers) {
        PutI(out, static_cast<int>(layer.size()));
        for (const auto& action : layer) {
            PutI(out, static_cast<int>(action.size()));
            for (const auto& m : action)
                for (int v : m)
                    PutI(out, v);
        }
    }
    return out;
}

ActFile OneTrueClipAct(int x, int y, int width, int height) {
    ActClip clip;
    clip.x = x;
    clip.y = y;
    // Type 1 picks the true-colour images, and the default sprIndex of 0 the first of them.
    clip.type = 1;
    clip.width = width;
    clip.height = height;
    ActMotionDef motion;
    motion.clips.push_back(clip);
    ActFile act;
    act.actions.push_back({motion});
    return act;
}

SquareLayer MakeSquareLayer(int size, uint8_t index, int clips, const std::vector<ActAttach>& attach) {
    SquareLayer layer;
    SprIndexedImage image;
    image.width = image.height = size;
    image.indices.assign(size_t(size) * size_t(size), index);
    layer.spr.indexed.push_back(image);
    ActMotionDef motion;
    for (int i = 0; i < clips; ++i) {
        ActClip c;
        c.width = c.height = size;
        // Earlier clips get image -1, so with three clips the numbers are -1, -1, 0. With clips at
        // 0 the motion has none.
        c.sprIndex = i + 1 == clips ? 0 : -1;
        motion.clips.push_back(c);
    }
    motion.attach = attach;
    // The same motion is copied for each of the eight directions, so turning the character does
    // not change what is drawn.
    for (int d = 0; d < 8; ++d)
        layer.act.actions.push_back({motion});
    return layer;
}

} // namespace vel::test
