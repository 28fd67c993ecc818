#pragma once
/// Sprite files (".spr"): palette-indexed images kept run-length coded, true-colour images kept
/// as textures, and the 256-colour palette converted for the device. Optionally halved on load.
#include "res/Res.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTexture;

/// One image of a sprite: indexed (run-length bytes) or true colour (a texture).
class CSprImage {
  public:
    CSprImage() = default;
    ~CSprImage();
    CSprImage(const CSprImage&) = delete;
    CSprImage& operator=(const CSprImage&) = delete;

    /// Drawn size: the kept size times two along a halved axis.
    int FullWidth() const { return m_width * (m_isHalfW + 1); }
    int FullHeight() const { return m_height * (m_isHalfH + 1); }

    int16_t m_width = 0;
    int16_t m_height = 0;
    uint16_t m_isHalfW = 0;
    uint16_t m_isHalfH = 0;
    CTexture* m_tex = nullptr;        ///< owned; true-colour images only
    std::unique_ptr<uint8_t[]> m_spr; ///< run-length bytes; indexed images only
    uint32_t m_sprSize = 0;           ///< number of run-length bytes
};

class CSprRes : public CRes {
  public:
    /// Halving options of the game state, read at every load; unset means no halving.
    struct Options {
        std::function<bool()> halfWidth;
        std::function<bool()> halfHeight;
    };
    static Options& GetOptions();

    CSprRes();
    /// The registering prototype of an extension.
    CSprRes(const char* ext, const char* folder);
    ~CSprRes() override;

    CRes* Clone() override { return new CSprRes(); }
    bool Load(const char* fName) override;
    void Reset() override;

    /// Reads a sprite from memory (what Load does with the file's content); `why` gets the reason
    /// of a refusal. No message box.
    bool LoadFromMemory(const uint8_t* data, size_t size, std::string* why = nullptr);

    /// Codes a stream of indices; returns the coded bytes.
    static std::vector<uint8_t> EncodeRLE(const uint8_t* indices, size_t count);
    /// Decodes exactly `count` indices; false when the bytes end early or a run overshoots.
    static bool DecodeRLE(const uint8_t* rle, size_t rleSize, uint8_t* out, size_t count);
    /// Nearest-pixel halving of an indexed image along the chosen axes.
    static std::vector<uint8_t> HalveImage(const uint8_t* indices, int width, int height, bool halfW,
                                           bool halfH);

    const CSprImage* GetImage(int type, int index) const;

    uint32_t m_pal[256] = {};
    std::vector<std::unique_ptr<CSprImage>> m_sprites[2]; ///< [0] indexed, [1] true colour
    int m_count = 0;
    uint16_t m_version = 0;
};
