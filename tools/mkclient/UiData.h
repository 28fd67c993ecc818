#pragma once
// The interface pictures of a generated client folder: the colour chips, the sysbox frame
// pieces, item icons, a folder skin ("Velmor") and the files of a zip skin ("Eastreach", which
// lacks the side pieces, so those fall back to the plain ones). Pictures are drawn here in code
// as 24-bit BMP files; shared with the frame window's tests and benchmark.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace mkclient {

struct UiFile {
    std::string path; // UTF-8, '/' separated, relative to the client folder (or to a skin)
    std::string content;
};

/// A 24-bit BMP of 0x00RRGGBB pixels, top row first.
inline std::string Bmp24(int w, int h, const std::vector<uint32_t>& px) {
    const int stride = (w * 3 + 3) & ~3;
    const uint32_t size = 54 + static_cast<uint32_t>(stride * h);
    std::string b(size, '\0');
    auto put32 = [&b](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    put32(34, static_cast<uint32_t>(stride * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = px[static_cast<size_t>(y * w + x)];
            const size_t at = 54 + static_cast<size_t>((h - 1 - y) * stride + x * 3);
            b[at] = static_cast<char>(c);
            b[at + 1] = static_cast<char>(c >> 8);
            b[at + 2] = static_cast<char>(c >> 16);
        }
    return b;
}

/// The colours of one look of the frame.
struct SysBoxLook {
    uint32_t border, light, body;
};
inline constexpr SysBoxLook kPlainLook{0x405070, 0xB8C4DC, 0xE8ECF4};
inline constexpr SysBoxLook kVelmorLook{0x6A3C1E, 0xE0B070, 0xF6ECD8};
inline constexpr SysBoxLook kEastreachLook{0x1E5A3C, 0x80D0A0, 0xE4F4EA};

/// One 14 × 14 frame piece: a 2-pixel border on the sides named by the piece (l, r, u, d), a
/// light line inside it, the body colour elsewhere, and a magenta outer corner on corner pieces.
inline std::string SysBoxPiece(const std::string& piece, const SysBoxLook& look) {
    const bool left = piece[0] == 'l', right = piece[0] == 'r', up = piece[1] == 'u', down = piece[1] == 'd';
    std::vector<uint32_t> px(14 * 14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) {
            const int dl = left ? x : 99, dr = right ? 13 - x : 99, du = up ? y : 99, dd = down ? 13 - y : 99;
            const int d = std::min(std::min(dl, dr), std::min(du, dd));
            uint32_t c = d < 2 ? look.border : d == 2 ? look.light : look.body;
            const bool corner = (left || right) && (up || down);
            if (corner && std::min(dl, dr) == 0 && std::min(du, dd) == 0)
                c = 0xFF00FF;
            px[static_cast<size_t>(y * 14 + x)] = c;
        }
    return Bmp24(14, 14, px);
}

/// A 4 × 4 palette whose chip (2, 2) is the body colour.
inline std::string ColorChip(const SysBoxLook& look) {
    std::vector<uint32_t> px(16, look.light);
    px[2 * 4 + 2] = look.body;
    px[0] = look.border;
    return Bmp24(4, 4, px);
}

/// A 24 × 24 item icon on magenta: a disc, a tunic or a blade.
inline std::string ItemIcon(int shape, uint32_t colour) {
    std::vector<uint32_t> px(24 * 24, 0xFF00FF);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            bool in = false;
            if (shape == 0)
                in = (x - 12) * (x - 12) + (y - 13) * (y - 13) <= 64 ||
                     (x >= 10 && x <= 13 && y >= 2 && y < 6);
            else if (shape == 1)
                in = (y >= 4 && y < 9 && x >= 3 && x < 21) || (y >= 9 && y < 21 && x >= 7 && x < 17);
            else
                in = x + y >= 20 && x + y <= 24 && x > 4 && x < 21;
            if (in)
                px[static_cast<size_t>(y * 24 + x)] = colour;
        }
    return Bmp24(24, 24, px);
}

inline const std::vector<std::string>& SysBoxPieceNames() {
    static const std::vector<std::string> names = {"lu", "mu", "ru", "lm", "rm", "ld", "md", "rd"};
    return names;
}

/// The frame pieces and colour chips of a look, relative to the interface folder or a skin.
inline std::vector<UiFile> SysBoxFiles(const SysBoxLook& look, bool sidesToo = true) {
    std::vector<UiFile> files;
    for (const std::string& p : SysBoxPieceNames())
        if (sidesToo || (p != "lm" && p != "rm"))
            files.push_back({"sysbox_" + p + ".bmp", SysBoxPiece(p, look)});
    files.push_back({"colorchip.bmp", ColorChip(look)});
    return files;
}

/// The interface folder of the data tree ("data/texture/유저인터페이스/").
inline const char* UiFolder() { return "data/texture/유저인터페이스/"; }

/// Everything of the plain look and the item icons, relative to the client folder.
inline std::vector<UiFile> UiFiles() {
    std::vector<UiFile> files;
    for (UiFile& f : SysBoxFiles(kPlainLook))
        files.push_back({UiFolder() + f.path, std::move(f.content)});
    files.push_back({std::string(UiFolder()) + "item/healing_draught.bmp", ItemIcon(0, 0xC83232)});
    files.push_back({std::string(UiFolder()) + "item/plain_tunic.bmp", ItemIcon(1, 0x3C64B4)});
    files.push_back({std::string(UiFolder()) + "item/knife.bmp", ItemIcon(2, 0x808890)});
    for (UiFile& f : SysBoxFiles(kVelmorLook))
        files.push_back({"skin/Velmor/" + f.path, std::move(f.content)});
    return files;
}

/// The entries of the zip skin "skin/Eastreach.zip".
inline std::vector<UiFile> ZipSkinFiles() { return SysBoxFiles(kEastreachLook, false); }

} // namespace mkclient
