#pragma once
// Pictures of the navigation windows (search bar, buttons, list icons, the slim scroll bar, the
// road-icon picker, the compact view's marks), the frame's close and minimise buttons and the
// demo map's picture, drawn here in code. Paths are relative to the client folder. Shared with
// the navigation windows' tests.
#include "ControlData.h"

#include <cstdio>
#include <string>
#include <vector>

namespace mkclient {

inline std::vector<UiFile> MakeNaviPictureFiles() {
    const ControlLook& l = kPlainControls;
    std::vector<UiFile> f;
    const std::string ui = UiFolder();
    auto add = [&](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({ui + name, Bmp24(w, h, px)});
    };
    auto solid = [](int w, int h, uint32_t c) {
        return std::vector<uint32_t>(static_cast<size_t>(w * h), c);
    };
    auto arrowed = [&](int w, int h, uint32_t fill, int direction, uint32_t mark) {
        std::vector<uint32_t> px = Framed(w, h, fill, l);
        if (direction >= 0)
            Arrow(px, w, h, direction, mark);
        return px;
    };
    // A button of three states: face, lighter when hovered, accent when pressed.
    auto button3 = [&](const std::string& stem, const char* normal, const char* over, const char* press,
                       int w, int h, int direction) {
        add(stem + normal, w, h, arrowed(w, h, l.face, direction, l.dark));
        add(stem + over, w, h, arrowed(w, h, l.light, direction, l.dark));
        add(stem + press, w, h, arrowed(w, h, l.accent, direction, l.light));
    };
    const std::string n3 = "navigation_interface3/";
    button3(n3 + "btn_close_", "normal.bmp", "over.bmp", "press.bmp", 13, 13, 1);
    button3(n3 + "btn_maximize_", "normal.bmp", "over.bmp", "press.bmp", 13, 13, 0);
    button3(n3 + "btn_roadlistwnd_", "normal.bmp", "over.bmp", "press.bmp", 30, 18, 3);
    button3(n3 + "btn_Navidata_Open_", "normal.bmp", "over.bmp", "press.bmp", 30, 18, 1);
    button3(n3 + "btn_searchbar_", "normal.bmp", "over.bmp", "press.bmp", 26, 18, 3);
    button3(n3 + "dropdown_on", "_out.bmp", "_over.bmp", "_press.bmp", 16, 18, 1);
    add(n3 + "bt_back.bmp", 22, 18, arrowed(22, 18, l.face, 2, l.dark));
    add(n3 + "bt_back_on.bmp", 22, 18, arrowed(22, 18, l.accent, 2, l.light));
    add(n3 + "bg_search.bmp", 113, 18, Framed(113, 18, 0xFFFFFF, l));
    add(n3 + "bg_combo.bmp", 61, 18, Framed(61, 18, 0xE8E8E8, l));
    add(n3 + "bg_down.bmp", 272, 24, Framed(272, 24, 0xDCE2EC, l));
    {
        // Dots every fourth pixel on white behind the preview.
        std::vector<uint32_t> px = solid(128, 190, 0xFFFFFF);
        for (int y = 2; y < 190; y += 4)
            for (int x = 2; x < 128; x += 4)
                px[static_cast<size_t>(y * 128 + x)] = 0xD8DCE4;
        add(n3 + "bg_dot.bmp", 128, 190, px);
    }
    // Road-icon styles: eight hues, the picker's background holds the eight cells.
    const uint32_t hues[8] = {0xE0C040, 0x40A0E0, 0x60C060, 0xE06060, 0xB070E0, 0xE09040, 0x40C0C0, 0xA0A0A0};
    for (int s = 1; s <= 8; ++s) {
        const uint32_t hue = hues[s - 1];
        char name[64];
        const char* states[] = {"normal", "over", "press"};
        for (int i = 0; i < 3; ++i) {
            std::snprintf(name, sizeof name, "btn_roadIocn_select%d_%s.bmp", s, states[i]);
            std::vector<uint32_t> px = Framed(30, 18, i == 1 ? l.light : l.face, l);
            for (int y = 5; y < 13; ++y)
                for (int x = 8; x < 22; ++x)
                    px[static_cast<size_t>(y * 30 + x)] = i == 2 ? l.accent : hue;
            add(n3 + name, 30, 18, px);
        }
    }
    {
        std::vector<uint32_t> px = solid(158, 85, 0xF4F6FA);
        for (int s = 1; s <= 8; ++s) {
            const int cx = 36 * (s <= 4 ? s : s - 4) - 26, cy = (s <= 4 ? 24 : 60) - 17;
            for (int y = cy + 6; y < cy + 26 && y < 85; ++y)
                for (int x = cx + 6; x < cx + 26; ++x)
                    px[static_cast<size_t>(y * 158 + x)] = hues[s - 1];
        }
        add(n3 + "bg_roadIocn_select.bmp", 158, 85, px);
        std::vector<uint32_t> frame = solid(32, 32, 0xFF00FF);
        for (int i = 0; i < 32; ++i)
            for (int k : {0, 1, 30, 31})
                frame[static_cast<size_t>(i * 32 + k)] = frame[static_cast<size_t>(k * 32 + i)] = l.accent;
        add(n3 + "img_roadIocn_bg_select.bmp", 32, 32, frame);
    }
    // List icons, 10 × 12: a coloured mark per key.
    const struct {
        const char* name;
        uint32_t colour;
    } icons[] = {{"map", 0x50A050},   {"npc", 0x4070D0},   {"mob", 0xD04040},
                 {"Start", 0x40B0B0}, {"Riute", 0xB0B040}, {"Target", 0xE07020}};
    for (const auto& icon : icons)
        add(n3 + "icon_list_" + icon.name + ".bmp", 10, 12, Disc(10, 12, 4, l.dark, icon.colour, 3));
    // The slim scroll bar: 7-pixel arrows, track tiles and thumb pieces.
    add(n3 + "Navi_scroll_up.bmp", 7, 7, arrowed(7, 7, l.face, 0, l.dark));
    add(n3 + "Navi_scroll_down.bmp", 7, 7, arrowed(7, 7, l.face, 1, l.dark));
    add(n3 + "Navi_scroll_mid.bmp", 7, 7, solid(7, 7, l.light));
    add(n3 + "Navi_bar_up.bmp", 7, 3, solid(7, 3, l.dark));
    add(n3 + "Navi_bar_down.bmp", 7, 2, solid(7, 2, l.accent));
    add(n3 + "Navi_bar_mid.bmp", 7, 3, solid(7, 3, l.dark));
    add(n3 + "ico_destination.bmp", 16, 22, Disc(16, 22, 7, 0x202020, 0xE04020, 4));
    add(n3 + "ico_location.bmp", 18, 18, Disc(18, 18, 8, 0x202020, 0x30A0F0, 5));
    add(n3 + "back.bmp", 64, 16, solid(64, 16, 0x304060));
    add(n3 + "icon_mouse.bmp", 16, 20, Disc(16, 20, 7, 0x202020, 0xF0F0F0, 5));

    const std::string n = "navigation_interface/";
    add(n + "NaviHelp_off.bmp", 13, 13, Disc(13, 13, 6, l.dark, l.face, 4));
    add(n + "NaviHelp_on.bmp", 13, 13, Disc(13, 13, 6, l.dark, l.accent, 4));
    add(n + "Interior.bmp", 64, 64, Framed(64, 64, 0xB09070, l));
    add(n + "NoImage.bmp", 64, 64, Framed(64, 64, 0x808080, l));
    const std::string plane = "private_airplane/";
    button3(plane + "btn_share_", "normal.bmp", "over.bmp", "press.bmp", 58, 20, 3);
    button3(plane + "btn_find_", "normal.bmp", "over.bmp", "press.bmp", 58, 20, 0);
    button3(plane + "btn_move_", "normal.bmp", "over.bmp", "press.bmp", 58, 20, 2);
    // The airship pay window: its panel and the notice mark (magenta around it).
    {
        // A title band that the light close cross stands out on.
        std::vector<uint32_t> pay = Framed(208, 110, 0xE6EAF0, l);
        for (int y = 1; y < 20; ++y)
            for (int x = 1; x < 207; ++x)
                pay[static_cast<size_t>(y * 208 + x)] = 0x98A8C0;
        add(plane + "bg_pay.bmp", 208, 110, pay);
    }
    add(plane + "ico_notic.bmp", 14, 14, Disc(14, 14, 6, 0x2050C0, 0x40A0F0, 4));
    add("Anibackgraund.bmp", 96, 40, Disc(96, 40, 18, 0xC0C8D4, 0xE4E8EE, 16));
    // The plain button bar under the navigation windows (left end, tile, right end).
    for (const char* piece : {"left", "mid", "right"})
        add(std::string("basic_interface/btnbar_") + piece + ".bmp", 12, 21, Framed(12, 21, 0xDCE2EC, l));
    // The pictures of the demo navigation maps: ground, a lake and a road in each map's colours (the
    // demo map's own is drawn from its cells with the map).
    const struct {
        const char* name;
        uint32_t ground, water, road;
        int lakeX, lakeY, roadY;
    } maps[] = {{"velmor", 0x70A850, 0x4878C8, 0xC8B080, 64, 64, 100},
                {"eastreach_fields", 0x98B858, 0x5080C0, 0xB89868, 90, 40, 70},
                {"velmor_cellar01", 0x807060, 0x506080, 0xA09070, 64, 64, 64}};
    for (const auto& m : maps) {
        std::vector<uint32_t> px = solid(128, 128, m.ground);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const int dx = x - m.lakeX, dy = y - m.lakeY;
                if (dx * dx + dy * dy < 24 * 24)
                    px[static_cast<size_t>(y * 128 + x)] = m.water;
                else if (y >= m.roadY && y < m.roadY + 6)
                    px[static_cast<size_t>(y * 128 + x)] = m.road;
            }
        add(std::string("map/") + m.name + ".bmp", 128, 128, px);
    }
    return f;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> NaviPictureFiles() {
    static const std::vector<UiFile> kept = MakeNaviPictureFiles();
    return kept;
}

} // namespace mkclient
