#pragma once
// The embedded font files of a generated client folder: the nine names the home service loads at
// start-up and an installed face wrapped in that file format. Shared with the start-up tests.
#include <cstdint>
#include <string>
#include <vector>

namespace mkclient {

/// The nine font files the home service embeds ("System/Font/<name>").
inline std::vector<std::string> EmbeddedFontNames() {
    return {"RixSquirrel_10.eot", "RixLoveangel_10.eot", "RixNHCgogo_10.eot",
            "RixDiary_10.eot",    "RixMiniHeart_10.eot", "RixFreshman_10.eot",
            "RixKid_10.eot",      "RixMagic_10.eot",     "RixJJangu_10.eot"};
}

/// An installed face the generated font files wrap (Debian fonts-dejavu-core).
inline const char* EmbeddedFontSource() { return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"; }

/// TrueType data wrapped as an embedded font file: the version 2.1 header, uncompressed and not
/// obfuscated, with the family name given (ASCII).
inline std::string MakeEot(const std::string& ttf, const std::string& family) {
    std::string out;
    auto u16 = [&](uint32_t v) {
        out += char(v & 0xFF);
        out += char((v >> 8) & 0xFF);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto name = [&](const std::string& text) {
        u16(uint32_t(text.size() * 2));
        for (char c : text)
            u16(uint8_t(c));
    };
    u32(0); // total size, set below
    u32(uint32_t(ttf.size()));
    u32(0x00020001);
    u32(0);               // flags
    out.append(10, '\0'); // PANOSE
    out += char(1);       // default character set
    out += char(0);       // not italic
    u32(400);
    u16(0);      // embedding permissions: installable
    u16(0x504C); // magic
    for (int i = 0; i < 4 + 2 + 1 + 4; ++i)
        u32(0); // Unicode and code page ranges, checksum adjustment, reserved
    u16(0);
    name(family);
    u16(0);
    name("Regular");
    u16(0);
    name("Version 1.0");
    u16(0);
    name(family);
    u16(0);
    name("");
    out += ttf;
    const uint32_t total = uint32_t(out.size());
    for (int i = 0; i < 4; ++i)
        out[size_t(i)] = char((total >> (8 * i)) & 0xFF);
    return out;
}

} // namespace mkclient
