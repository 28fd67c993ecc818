#pragma once
/// Palette files (".pal"): 256 colours that replace a sprite's own when it is drawn, kept as
/// stored and converted for the device.
#include "res/Res.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CPaletteRes : public CRes {
  public:
    CPaletteRes() = default;
    /// The registering prototype of an extension.
    CPaletteRes(const char* ext, const char* folder) : CRes(ext, folder) {}

    CRes* Clone() override { return new CPaletteRes(); }
    /// False (with a box) when the file is missing or shorter than its 1024 bytes.
    bool Load(const char* fName) override;
    /// Reads a palette from memory (what Load does with the file's content); `why` gets the reason
    /// of a refusal. No message box.
    bool LoadFromMemory(const uint8_t* data, size_t size, std::string* why = nullptr);

    uint8_t m_pal[1024] = {};     ///< red, green, blue, unused per entry
    uint32_t m_pal1555[256] = {}; ///< device colours
};
