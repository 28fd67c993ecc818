#pragma once
// The pictures and script lines of the large mini map, the menu icon bar, the hot-key guide and
// the graphics settings: mark and memo bitmaps, one coloured icon per menu entry (with its badged
// twin), the keyboard picture, the demo map's 512 x 512 picture drawn from its cells, the demo
// town's marks and the key that opens the mini map.
#include "ControlData.h"
#include "EntryQueueData.h"
#include "HudData.h"
#include "../../src/ui/windows/shop/HotkeyGuideKeys.h" // the guide's key table: data only
#include "ImageFiles.h"
#include "LoginData.h"
#include "PixelFont.h"
#include "UiData.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace mkclient {

/// The menu icon bar's entries in order (the names fill "menu_icon/bt_%s.bmp") and their colours.
struct MenuIconPicture {
    const char* name;
    uint32_t colour;
    bool badged;
    const char* label; ///< the word on the icon: a bare coloured square tells a player nothing
};
inline const std::vector<MenuIconPicture>& MenuIconPictures() {
    static const std::vector<MenuIconPicture> icons = {
        {"status", 0x804830, true, "Stat"},
        {"status_doram", 0x906040, true, "Stat"},
        {"equip", 0x3868B0, false, "Equip"},
        {"item", 0x50A070, true, "Item"},
        {"skill", 0x4090C8, true, "Skill"},
        {"party", 0xA0A030, false, "Party"},
        {"guild", 0xC08030, false, "Guild"},
        {"battle", 0x606060, false, "Fight"},
        {"quest", 0xC05838, false, "Quest"},
        {"map", 0x70B040, false, "Map"},
        {"navigation", 0x308080, false, "Navi"},
        {"option", 0xB04060, false, "Opt"},
        {"bank", 0x20A0C0, false, "Bank"},
        {"rec", 0x2030D0, false, "Rec"},
        {"mail", 0x6070A0, true, "Mail"},
        {"achievement", 0x30B0B0, true, "Feat"},
        {"tip", 0xD0A040, false, "Tip"},
        {"shop", 0xD06090, false, "Shop"},
        {"keyboard", 0x505070, false, "Keys"},
        {"sns", 0x3090E0, false, "Post"},
        {"attendance", 0x40B080, false, "Days"},
    };
    return icons;
}

/// A square icon: a coloured face with its word in white, and with a red corner dot when badged.
inline std::vector<uint32_t> MenuIconFace(int side, uint32_t colour, bool pressed, bool badge, const char* label,
                                          const ControlLook& l) {
    std::vector<uint32_t> px = Framed(side, side, pressed ? Lighter(colour) : colour, l);
    DrawCentredText(px, side, side, label, 0xFFFFFF, 0x202020);
    if (badge)
        for (int y = 2; y < 10; ++y)
            for (int x = side - 10; x < side - 2; ++x)
                px[static_cast<size_t>(y * side + x)] = 0xE02020;
    return px;
}

/// The mark and button pictures of the four windows, relative to the interface folder.
inline std::vector<UiFile> HudOptionsPictureFiles(const ControlLook& l = kPlainControls) {
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    auto three = [&](const std::string& base, const std::string& s0, const std::string& s1,
                     const std::string& s2, int w, int h, uint32_t colour) {
        add(base + s0, w, h, ButtonFace(w, h, colour, 0xFFFFFF, l));
        add(base + s1, w, h, ButtonFace(w, h, Lighter(colour), 0xFFFFFF, l));
        add(base + s2, w, h, ButtonFace(w, h, l.accent, 0xFFFFFF, l));
    };
    // The large mini map: marks drawn into it and its buttons.
    add("minimap/warp.bmp", 12, 12, Disc(12, 12, 5, 0x202020, 0xA040E0, 3));
    add("minimap/Party.bmp", 12, 12, Disc(12, 12, 5, 0x202020, 0xF0F040, 3));
    add("minimap/guild.bmp", 12, 12, Disc(12, 12, 5, 0x202020, 0x40E0F0, 3));
    add("minimap/boss.bmp", 24, 24, Disc(24, 24, 11, 0x300000, 0xE02020, 7));
    add("minimap/memopoint.bmp", 12, 12, Disc(12, 12, 5, 0x402000, 0xFFA020, 3));
    add("minimap/Quest.bmp", 12, 12, Disc(12, 12, 5, 0x202020, 0xF0A000, 3));
    for (int a = 0; a <= 2; ++a)
        for (int b = 0; b <= 2; ++b)
            add("minimap/Quest_" + std::to_string(a) + "_" + std::to_string(b) + ".bmp", 12, 12,
                Disc(12, 12, 5, 0x202020, 0xF0C000 - 0x302000 * static_cast<uint32_t>(b), 3 - a));
    three("minimap/memo_ready", ".bmp", "_a.bmp", "_b.bmp", 24, 16, 0xE0A040);
    // The corner mini map's player arrow and boss mark.
    {
        std::vector<uint32_t> arrow(16 * 16, 0xFF00FF);
        for (int y = 2; y < 14; ++y)
            for (int x = 8 - (y - 2) / 2; x <= 8 + (y - 2) / 2; ++x)
                arrow[static_cast<size_t>(y * 16 + x)] = 0xF8F8F8;
        add("map/map_arrow.bmp", 16, 16, arrow);
    }
    add("map/bossmonster.bmp", 16, 16, Disc(16, 16, 7, 0x300000, 0xE02020, 4));
    // The numbered button bar the mini map stands on.
    for (const char* piece : {"left", "mid", "right"})
        add(std::string("basic_interface/btnbar_") + piece + "1.bmp", 12, 21,
            Panel(12, 21, 0xDCE2EC, 0xB4BECE, 0xB4BECE));
    three("minimap/memo_ok", ".bmp", "_a.bmp", "_b.bmp", 40, 18, 0x60A060);
    // The town marks of the kinds the town information knows.
    const struct {
        const char* name;
        uint32_t colour;
    } town[] = {{"Store", 0x40A040},  {"Weaponshop", 0xA04040}, {"ArmorShops", 0x4060A0},
                {"Smithy", 0x806040}, {"Guide", 0x40A0A0},      {"Inn", 0xA08040},
                {"dedir", 0x8040A0},  {"style", 0xD060A0},      {"warp", 0xA040E0}};
    for (const auto& t : town)
        add(std::string("Information/") + t.name + ".bmp", 12, 12, Disc(12, 12, 5, 0x101010, t.colour, 3));
    // The menu icon bar: its icons, badged twins, toggle buttons and background.
    for (const MenuIconPicture& icon : MenuIconPictures()) {
        const std::string base = std::string("menu_icon/bt_") + icon.name;
        add(base + ".bmp", 36, 36, MenuIconFace(36, icon.colour, false, false, icon.label, l));
        add(base + "_press.bmp", 36, 36, MenuIconFace(36, icon.colour, true, false, icon.label, l));
        if (icon.badged) {
            add(base + "_new.bmp", 36, 36, MenuIconFace(36, icon.colour, false, true, icon.label, l));
            add(base + "_new_press.bmp", 36, 36, MenuIconFace(36, icon.colour, true, true, icon.label, l));
        }
    }
    three("menu_icon/bt_menu_", "normal.bmp", "over.bmp", "press.bmp", 44, 17, 0x506078);
    three("menu_icon/bt_menu_close_", "normal.bmp", "over.bmp", "press.bmp", 44, 17, 0x805060);
    {
        const uint32_t faces[3] = {0x506078, Lighter(0x506078), l.accent};
        const char* states[3] = {"normal", "over", "press"};
        for (int s = 0; s < 3; ++s) {
            std::vector<uint32_t> px = ButtonFace(44, 17, faces[s], 0xFFFFFF, l);
            for (int y = 2; y < 7; ++y)
                for (int x = 37; x < 42; ++x)
                    px[static_cast<size_t>(y * 44 + x)] = 0xE02020;
            add(std::string("menu_icon/bt_menu_new_") + states[s] + ".bmp", 44, 17, px);
        }
    }
    {
        std::vector<uint32_t> bg = Panel(220, 184, 0x304058, 0x1C2638, 0x101820);
        for (uint32_t& p : bg)
            p |= 0xD0000000u; // mostly opaque: the world shows faintly through the bar
        const imagefiles::Bytes tga = imagefiles::Tga(220, 184, bg, true, false);
        f.push_back({"menu_icon/bg_menu.tga", std::string(tga.begin(), tga.end())});
    }
    // The hot-key guide: the keyboard picture with every key drawn where the window writes its
    // caption, the lit-key pieces and the key-settings button.
    {
        constexpr int W = 934, H = 498;
        std::vector<uint32_t> px = Panel(W, H, 0xF2F0EA, 0xDCD8CC, 0x605848);
        auto box = [&px](int x0, int y0, int w, int h, uint32_t fill, uint32_t edge) {
            for (int y = y0; y < y0 + h && y < H; ++y)
                for (int x = x0; x < x0 + w && x < W; ++x)
                    px[static_cast<size_t>(y * W + x)] =
                        (y == y0 || x == x0 || y == y0 + h - 1 || x == x0 + w - 1) ? edge : fill;
        };
        box(10, 28, W - 20, 268, 0xE4E0D6, 0x8C8474);
        box(10, 300, W - 20, 186, 0xEAE6DC, 0x8C8474);
        for (const hotkeyguide::KeyRow& k : hotkeyguide::kKeys)
            for (const hotkeyguide::KeyRect& r : k.rects)
                if (r.present)
                    box(r.x, r.y, r.width, r.height, 0xFAFAF6, 0x6C6458);
        add("hotkey_guide/bg_shortcuts.bmp", W, H, px);
    }
    add("hotkey_guide/bt_keyboard.bmp", 36, 36, Framed(36, 36, 0xF0C040, l));
    add("hotkey_guide/bt_enter2.bmp", 36, 75, Framed(36, 75, 0xF0C040, l));
    add("hotkey_guide/bt_left.bmp", 6, 36, std::vector<uint32_t>(6 * 36, 0xE0B030));
    add("hotkey_guide/bt_mid.bmp", 6, 36, std::vector<uint32_t>(6 * 36, 0xF0C040));
    add("hotkey_guide/bt_right.bmp", 6, 36, std::vector<uint32_t>(6 * 36, 0xE0B030));
    three("hotkey_guide/bt_keysettings_", "normal.bmp", "over.bmp", "press.bmp", 120, 24, 0x6878A0);
    // The graphics settings' reset and apply buttons (its close button is the shared one).
    for (const char* name : {"btn_reset", "btn_apply"})
        three(name, ".bmp", "_a.bmp", "_b.bmp", 42, 20,
              std::strcmp(name, "btn_reset") == 0 ? 0xB08060 : 0x60A060);
    return f;
}

/// The demo map's 512 x 512 picture drawn from its cell attribute file ("GRAT": version, width,
/// height, then four heights and a type per cell, bottom row first): walkable ground shaded by
/// height, water blue, blocked cells dark. Empty when the file cannot be read.
inline std::string MiniMapPictureFromCells(const std::string& gat) {
    if (gat.size() < 14 || gat.compare(0, 4, "GRAT") != 0)
        return {};
    auto i32 = [&gat](size_t at) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(gat[at + b])) << (8 * b);
        return static_cast<int32_t>(v);
    };
    const int w = i32(6), h = i32(10);
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || gat.size() < 14 + static_cast<size_t>(w) * h * 20)
        return {};
    float low = 1e9f, high = -1e9f;
    auto height = [&](int x, int y) {
        float f;
        const size_t at = 14 + (static_cast<size_t>(y) * w + x) * 20;
        std::memcpy(&f, gat.data() + at, 4);
        return f;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            low = std::min(low, height(x, y));
            high = std::max(high, height(x, y));
        }
    constexpr int kSide = 512;
    const int side = std::max(w, h);
    // Outside the map: the colour key, so the window's grey shows.
    std::vector<uint32_t> px(static_cast<size_t>(kSide * kSide), 0xFF00FF);
    for (int py = 0; py < kSide; ++py)
        for (int pxl = 0; pxl < kSide; ++pxl) {
            // The map centred in the square, row 0 at the bottom as the window draws it.
            const int cx = pxl * side / kSide - (side - w) / 2;
            const int cy = (kSide - 1 - py) * side / kSide - (side - h) / 2;
            if (cx < 0 || cy < 0 || cx >= w || cy >= h)
                continue;
            const int type = i32(14 + (static_cast<size_t>(cy) * w + cx) * 20 + 16);
            const float t = high > low ? (height(cx, cy) - low) / (high - low) : 0.5f;
            uint32_t c;
            if (type == 1 || type == 5)
                c = 0x3A3A3A;
            else if (type == 3)
                c = 0x3C6EC0;
            else {
                // Heights grow downwards in the cell files: lower values are higher ground.
                const int g = 200 - static_cast<int>(t * 90.0f);
                c = static_cast<uint32_t>(g / 2) << 16 | static_cast<uint32_t>(g) << 8 |
                    static_cast<uint32_t>(g / 3);
            }
            px[static_cast<size_t>(py * kSide + pxl)] = c;
        }
    return Bmp24(kSide, kSide, px);
}

/// Lines added to the generated scripts: the demo town's marks, the mini map's key (behaviour 150
/// on Ctrl + M), the guide's bindings and the key texts the menu icons show.
inline std::string HudOptionsScriptFor(const std::string& path) {
    auto endsWith = [&path](const char* tail) {
        const size_t n = std::strlen(tail);
        return path.size() >= n && path.compare(path.size() - n, n, tail) == 0;
    };
    if (endsWith("Towninfo.lub"))
        return "-- the demo map's marks: two NPCs and a warp\n"
               "local demoMain = main\n"
               "function main()\n"
               "  AddTownInfo('demo', 'Aldric the Trader', 90, 110, 0)\n"
               "  AddTownInfo('demo', 'Mira at the Inn', 110, 84, 5)\n"
               "  AddTownInfo('demo', 'Eastreach Gate', 120, 100, 8)\n"
               "  return demoMain()\n"
               "end\n";
    if (endsWith("HotKey.lua"))
        return "HotKeyBehaviours[17][77] = 150\n"
               "HotKeyBehaviours[17][71] = 144\n"
               "for i = 46, 51 do HotKeyList[2][i] = { 0, 0, '', 'Interface ' .. (100 + i) } end\n"
               "HotKeyList[2][50] = { 77, 17, 'Ctrl + M', 'Mini map' }\n"
               "HotKeyList[2][47] = { 65, 18, 'Alt + A', 'Status' }\n"
               "HotKeyList[2][1] = { 81, 18, 'Alt + Q', 'Equipment' }\n"
               "HotKeyList[2][9] = { 69, 18, 'Alt + E', 'Inventory' }\n"
               "HotKeyList[2][2] = { 83, 18, 'Alt + S', 'Skills' }\n"
               "HotKeyList[2][10] = { 71, 18, 'Alt + G', 'Guild' }\n";
    if (endsWith("Common.lua"))
        return "-- the keys the menu icons name in their tooltips, by window id\n"
               "WindowBehaviours[11] = \"Alt + A\"\n"
               "WindowBehaviours[10] = \"Alt + Q\"\n"
               "WindowBehaviours[8] = \"Alt + E\"\n"
               "WindowBehaviours[37] = \"Alt + S\"\n"
               "WindowBehaviours[59] = \"Alt + G\"\n"
               "WindowBehaviours[331] = \"\"\n";
    return {};
}

} // namespace mkclient
