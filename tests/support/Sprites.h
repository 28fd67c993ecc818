#pragma once
/// Builders of sprite (".spr"), palette (".pal"), action (".act") and layer-offset (".imf")
/// files for tests, fuzzer seeds, benchmarks and demo tools.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vel::test {

struct SprIndexedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> indices; ///< width × height, top row first
    /// For version 0x201: bytes stored instead of the coded indices (to write broken files).
    std::vector<uint8_t> rawRle;
    bool useRawRle = false;
};

struct SprTrueImage {
    int width = 0, height = 0;
    std::vector<uint32_t> argb; ///< width × height, top row first
};

/// A palette of 256 (red, green, blue, unused) entries.
using PalEntries = std::array<std::array<uint8_t, 4>, 256>;

/// A palette whose entry i is (i, 255 - i, i * 7 mod 256) (entry 0 black).
PalEntries TestPalette();
std::vector<uint8_t> PaletteBytes(const PalEntries& pal);

struct SprFile {
    uint16_t version = 0x201;
    std::vector<SprIndexedImage> indexed;
    std::vector<SprTrueImage> trueColour;
    PalEntries palette = TestPalette();
    std::vector<uint8_t> Bytes() const;
};

/// Run-length coding of the sprite format (index 0 runs).
std::vector<uint8_t> EncodeSprRle(const std::vector<uint8_t>& indices);
/// An indexed image with a pattern: index (x + 2y) mod 7 + 1, and a transparent frame of `border`.
SprIndexedImage PatternImage(int width, int height, int border = 0);

struct ActClip {
    int x = 0, y = 0, sprIndex = 0;
    uint32_t flags = 0;
    uint8_t rgba[4] = {255, 255, 255, 255};
    float zoomx = 1.0f, zoomy = 1.0f;
    int angle = 0, type = 0;
    int width = 0, height = 0; ///< stored by version 0x205
};
struct ActAttach {
    int x = 0, y = 0, attr = 0;
};
struct ActMotionDef {
    int range1[4] = {}, range2[4] = {};
    std::vector<ActClip> clips;
    int storedClipCount = -1; ///< written instead of clips.size() when not -1
    int eventId = -1;
    std::vector<ActAttach> attach;
};
struct ActFile {
    uint16_t version = 0x205;
    std::vector<std::vector<ActMotionDef>> actions;
    std::vector<std::string> events;
    std::vector<float> delays; ///< one per action; missing entries are written as 4.0
    std::vector<uint8_t> Bytes() const;
};

/// An act of one action whose one motion draws the first true-colour image, `width` x `height`,
/// at (x, y).
ActFile OneTrueClipAct(int x, int y, int width, int height);

/// A character layer of one square: the sprite holds one `size` x `size` image of palette index
/// `index`; the act has eight directions of one motion of `clips` clips, the last of which shows
/// the image, each clip centred on the standing point; the motion carries `attach` when given.
struct SquareLayer {
    SprFile spr;
    ActFile act;
};
SquareLayer MakeSquareLayer(int size, uint8_t index, int clips, const std::vector<ActAttach>& attach = {});

struct ImfFile {
    float version = 1.01f;
    /// layers → actions → motions of (order, x, y)
    std::vector<std::vector<std::vector<std::array<int, 3>>>> layers;
    std::vector<uint8_t> Bytes() const;
};

} // namespace vel::test
