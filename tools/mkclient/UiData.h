#pragma once
// The interface pictures of a generated client folder: the colour chips, the sysbox frame
// pieces, item icons, a folder skin ("Velmor") and the files of a zip skin ("Eastreach", which
// lacks the side pieces, so those fall back to the plain ones), and the click of the interface
// buttons. Pictures are drawn here in code as 24-bit BMP files; shared with the frame window's
// tests and benchmark.
#include "FeatureData.h"

#include <algorithm>
#include <array>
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

/// The palette the controls read single pixels from: (2, 2) the body, (6, 2) a chosen line or
/// selected text, (6, 6) a drop-down list's frame, (18, 2) a text area, (22, 2) a progress bar's
/// fill and an input box's outline, (2, 6) a gauge's fill, (26, 2) and (30, 2) a gauge's groove
/// and its inside. Every other pixel is the light colour.
inline std::string ColorChip(const SysBoxLook& look) {
    constexpr int w = 32, h = 8;
    std::vector<uint32_t> px(w * h, look.light);
    auto at = [&](int x, int y) -> uint32_t& { return px[static_cast<size_t>(y * w + x)]; };
    at(0, 0) = look.border;
    at(2, 2) = look.body;
    at(6, 2) = 0xB8D0F0;
    at(6, 6) = look.border;
    at(18, 2) = 0x8896AC;
    at(22, 2) = 0x3070D0;
    at(2, 6) = 0x40A040;
    at(26, 2) = look.border;
    at(30, 2) = 0x303840;
    return Bmp24(w, h, px);
}

/// A 24 × 24 item icon on magenta: a disc, a tunic, a blade (2), an egg (3) or a box (4).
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
            else if (shape == 2)
                in = x + y >= 20 && x + y <= 24 && x > 4 && x < 21;
            else if (shape == 3)
                in = 81 * (x - 12) * (x - 12) + 49 * (y - 13) * (y - 13) <= 81 * 49;
            else
                in = x >= 3 && x < 21 && y >= 6 && y < 21 && y != 10;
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

/// An uncompressed 32-bit TGA (rows top first) of 0xAARRGGBB pixels.
inline std::string Tga32(int w, int h, const std::vector<uint32_t>& px) {
    std::string b(18 + static_cast<size_t>(w * h * 4), '\0');
    b[2] = 2;
    b[12] = static_cast<char>(w);
    b[13] = static_cast<char>(w >> 8);
    b[14] = static_cast<char>(h);
    b[15] = static_cast<char>(h >> 8);
    b[16] = 32;
    b[17] = 0x28; // eight alpha bits, top row first
    for (size_t i = 0; i < px.size(); ++i)
        for (int k = 0; k < 4; ++k)
            b[18 + 4 * i + static_cast<size_t>(k)] = static_cast<char>(px[i] >> (8 * k));
    return b;
}

/// A flat picture with a one-pixel frame.
inline std::vector<uint32_t> FramedPlate(int w, int h, uint32_t fill, uint32_t frame) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h), fill);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                px[static_cast<size_t>(y * w + x)] = frame;
    return px;
}

/// A box of `fill` with a one-pixel `edge` drawn into a picture `w` pixels wide, its corner at
/// (x0, y0).
inline void FramedBox(std::vector<uint32_t>& px, int w, int x0, int y0, int bw, int bh, uint32_t fill,
                      uint32_t edge) {
    for (int y = y0; y < y0 + bh; ++y)
        for (int x = x0; x < x0 + bw; ++x)
            px[static_cast<size_t>(y * w + x)] =
                (y == y0 || x == x0 || y == y0 + bh - 1 || x == x0 + bw - 1) ? edge : fill;
}

/// A vertical blend from `top` to `bottom` with a one-pixel frame.
inline std::vector<uint32_t> FramedBlend(int w, int h, uint32_t top, uint32_t bottom, uint32_t frame) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        uint32_t c = 0;
        for (int shift : {0, 8, 16}) {
            const int a = static_cast<int>((top >> shift) & 0xFF),
                      b = static_cast<int>((bottom >> shift) & 0xFF);
            c |= static_cast<uint32_t>(a + (b - a) * y / std::max(h - 1, 1)) << shift;
        }
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y * w + x)] = x == 0 || y == 0 || x == w - 1 || y == h - 1 ? frame : c;
    }
    return px;
}

/// A picture of the login rating panel: a vertical blend between two colours with a frame of the
/// first one, every pixel opaque.
inline std::vector<uint32_t> RatingPicture(int w, int h, uint32_t top, uint32_t bottom, bool framed) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = 0;
            for (int shift : {0, 8, 16}) {
                const int a = static_cast<int>((top >> shift) & 0xFF),
                          b = static_cast<int>((bottom >> shift) & 0xFF);
                c |= static_cast<uint32_t>(a + (b - a) * y / std::max(h - 1, 1)) << shift;
            }
            const bool edge = framed && (x < 2 || y < 2 || x >= w - 2 || y >= h - 2);
            px[static_cast<size_t>(y * w + x)] = 0xFF000000u | (edge ? bottom : c);
        }
    return px;
}

/// The login rating panel's pictures, relative to the interface folder: twelve sky tiles in two
/// sets, four tape pieces, the grade mark, the label and the four pictures of the left block.
inline std::vector<UiFile> MakeRatingPanelFiles() {
    std::vector<UiFile> files;
    for (int r = 1; r <= 3; ++r)
        for (int k = 1; k <= 4; ++k) {
            const uint32_t top = 0x203860 + static_cast<uint32_t>((r - 1) * 0x182018 + (k - 1) * 0x080808);
            const uint32_t bottom = top + 0x181810;
            const std::string tile = std::to_string(r) + "-" + std::to_string(k) + ".bmp";
            files.push_back({"T_배경" + tile, Bmp24(64, 64, RatingPicture(64, 64, top, bottom, false))});
            files.push_back({"T2_배경" + tile, Bmp24(64, 64, RatingPicture(64, 64, bottom, top, false))});
        }
    for (int n = 1; n <= 4; ++n)
        files.push_back({"T_테입" + std::to_string(n) + ".tga",
                         Tga32(64, 16, RatingPicture(64, 16, 0x202020, 0xC8A040, n % 2 == 0))});
    files.push_back({"T_GameGrade.tga", Tga32(100, 56, RatingPicture(100, 56, 0xE0E8F0, 0x3050A0, true))});
    files.push_back({"T_중력성인.tga", Tga32(64, 16, RatingPicture(64, 16, 0xF0D060, 0x806020, true))});
    for (int n = 1; n <= 4; ++n)
        files.push_back(
            {"T_R" + std::to_string(n) + ".tga",
             Tga32(64, 32,
                   RatingPicture(64, 32, 0x60A080 + static_cast<uint32_t>(n * 0x100810), 0x204030, true))});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> RatingPanelFiles() {
    static const std::vector<UiFile> kept = MakeRatingPanelFiles();
    return kept;
}

/// The interface folder of the data tree ("data/texture/유저인터페이스/").
/// The login screen's picture: a dusk sky over dark hills, 640 x 480.
inline std::string LoginBackground() {
    const int w = 640, h = 480;
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Hills: a slow wave across the lower third.
            const int ridge =
                330 + (x * 7 % 97) / 8 + ((x / 40) % 2 ? 12 : 0) - (x > 320 ? (x - 320) / 10 : 0);
            uint32_t c;
            if (y > ridge) {
                c = 0x182418 + static_cast<uint32_t>((y - ridge) / 12) * 0x010201;
            } else {
                const uint32_t t = static_cast<uint32_t>(y * 255 / h);
                c = ((40 + t * 3 / 4) << 16) | ((30 + t / 2) << 8) | (90 + t / 3);
            }
            px[static_cast<size_t>(y * w + x)] = c;
        }
    return Bmp24(w, h, px);
}

inline const char* UiFolder() { return "data/texture/유저인터페이스/"; }

/// The six base stats' short names as the demo's pictures print them, in record order.
inline const std::array<const char*, 6>& BaseStatWords() {
    static const std::array<const char*, 6> words = {"Str", "Agi", "Vit", "Int", "Dex", "Luk"};
    return words;
}

/// Everything of the plain look and the item icons, relative to the client folder.
inline std::vector<UiFile> MakeUiFiles() {
    std::vector<UiFile> files;
    for (UiFile& f : SysBoxFiles(kPlainLook))
        files.push_back({UiFolder() + f.path, std::move(f.content)});
    files.push_back({std::string(UiFolder()) + "item/healing_draught.bmp", ItemIcon(0, 0xC83232)});
    files.push_back({std::string(UiFolder()) + "item/plain_tunic.bmp", ItemIcon(1, 0x3C64B4)});
    files.push_back({std::string(UiFolder()) + "item/knife.bmp", ItemIcon(2, 0x808890)});
    files.push_back({std::string(UiFolder()) + "item/ember_feather.bmp", ItemIcon(0, 0xE08030)});
    files.push_back({std::string(UiFolder()) + "item/airship_ticket.bmp", ItemIcon(1, 0x6A9AD0)});
    files.push_back({std::string(UiFolder()) + "item/clothes.bmp", ItemIcon(1, 0x8C8C8C)});
    files.push_back({std::string(UiFolder()) + "item/honey_draught.bmp", ItemIcon(0, 0xE0B030)});
    for (const char* egg : {"mossling_egg", "grown_mossling_egg"})
        files.push_back({std::string(UiFolder()) + "item/" + egg + ".bmp", ItemIcon(3, 0x6CC070)});
    for (const char* egg : {"emberling_egg", "grown_emberling_egg"})
        files.push_back({std::string(UiFolder()) + "item/" + egg + ".bmp", ItemIcon(3, 0xE0A030)});
    files.push_back({std::string(UiFolder()) + "item/mixing_box.bmp", ItemIcon(4, 0xC07040)});
    files.push_back({std::string(UiFolder()) + "item/tempering_box.bmp", ItemIcon(4, 0x7080C0)});
    for (UiFile& f : RatingPanelFiles())
        files.push_back({UiFolder() + f.path, std::move(f.content)});
    files.push_back({std::string(UiFolder()) + "login_interface/warning2.bmp", LoginBackground()});
    for (UiFile& f : SysBoxFiles(kVelmorLook))
        files.push_back({"skin/Velmor/" + f.path, std::move(f.content)});
    files.push_back({"data/wav/버튼소리.wav", BeepWave(1, 20)});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> UiFiles() {
    static const std::vector<UiFile> kept = MakeUiFiles();
    return kept;
}

/// The entries of the zip skin "skin/Eastreach.zip".
inline std::vector<UiFile> ZipSkinFiles() { return SysBoxFiles(kEastreachLook, false); }

} // namespace mkclient
