#pragma once
// The pictures of the basic controls (buttons, tabs, radio buttons, check boxes, scroll bars,
// character slots, the signs over characters), drawn here in code as 24-bit BMP files at the sizes
// the controls place them by, a recoloured set of some of them for the zip skin, and the script
// function that names what a window's close and minimise buttons do. Shared with the controls'
// tests.
#include "UiData.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace mkclient {

/// Colours of one look of the controls.
struct ControlLook {
    uint32_t face, light, dark, accent;
};
inline constexpr ControlLook kPlainControls{0xC8D0E0, 0xF0F4FA, 0x506078, 0x3070C0};
inline constexpr ControlLook kEastreachControls{0xB8DCC4, 0xEAF6EE, 0x2E6446, 0xC07030};

/// A w × h picture with a one-pixel frame (light top-left, dark bottom-right) around `fill`.
inline std::vector<uint32_t> Framed(int w, int h, uint32_t fill, const ControlLook& look) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h), fill);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& p = px[static_cast<size_t>(y * w + x)];
            if (x == 0 || y == 0)
                p = look.light;
            else if (x == w - 1 || y == h - 1)
                p = look.dark;
        }
    return px;
}

/// A triangle pointing up (0), down (1), left (2) or right (3) in `colour`, centred on the picture.
inline void Arrow(std::vector<uint32_t>& px, int w, int h, int direction, uint32_t colour) {
    const int size = std::min(w, h) / 3;
    const int cx = w / 2, cy = h / 2;
    for (int i = 0; i <= size; ++i)
        for (int j = -i; j <= i; ++j) {
            int x = cx + j, y = cy - size / 2 + i;
            if (direction == 1)
                y = cy + size / 2 - i;
            else if (direction == 2)
                x = cx - size / 2 + i, y = cy + j;
            else if (direction == 3)
                x = cx + size / 2 - i, y = cy + j;
            if (x >= 0 && y >= 0 && x < w && y < h)
                px[static_cast<size_t>(y * w + x)] = colour;
        }
}

/// A filled disc of radius r at the centre, on magenta outside (r < 0: none).
inline std::vector<uint32_t> Disc(int w, int h, int r, uint32_t ring, uint32_t inside, int innerR) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h), 0xFF00FF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = 2 * x + 1 - w, dy = 2 * y + 1 - h, d2 = dx * dx + dy * dy;
            if (d2 <= 4 * r * r)
                px[static_cast<size_t>(y * w + x)] = d2 <= 4 * innerR * innerR ? inside : ring;
        }
    return px;
}

/// The control pictures of one look, relative to the interface folder.
inline std::vector<UiFile> ControlFiles(const ControlLook& l) {
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    // The small default button (up, hover, down).
    add("sml_button_up.bmp", 40, 16, Framed(40, 16, l.face, l));
    add("sml_button_act.bmp", 40, 16, Framed(40, 16, l.light, l));
    add("sml_button_down.bmp", 40, 16, Framed(40, 16, l.dark, l));
    // Three-piece buttons: 6-pixel ends and middle tiles, 20 high.
    const struct {
        const char* look;
        uint32_t fill;
    } looks[] = {{"out", l.face}, {"over", l.light}, {"press", l.accent}, {"disable", 0xA0A0A0}};
    for (const auto& k : looks) {
        const std::string base = std::string("basic_interface/btn_") + k.look;
        std::vector<uint32_t> left(6 * 20, k.fill), mid(6 * 20, k.fill), right(6 * 20, k.fill);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool top = y < 2, bottom = y > 17;
                auto edge = [&](std::vector<uint32_t>& px, bool side) {
                    if (side || top || bottom)
                        px[static_cast<size_t>(y * 6 + x)] = top ? l.light : l.dark;
                };
                edge(left, x < 2);
                edge(mid, false);
                edge(right, x > 3);
            }
        add(base + "_left.bmp", 6, 20, left);
        add(base + "_mid.bmp", 6, 20, mid);
        add(base + "_right.bmp", 6, 20, right);
    }
    // Tab strips: three 20-pixel tabs stacked, the selected one in the accent colour.
    for (const char* style : {"itm", "cmd", "que", "item"})
        for (int sel = 1; sel <= 3; ++sel) {
            std::vector<uint32_t> px = Framed(24, 60, l.face, l);
            for (int y = 0; y < 60; ++y)
                for (int x = 1; x < 23; ++x) {
                    if (y % 20 == 19)
                        px[static_cast<size_t>(y * 24 + x)] = l.dark;
                    else if (y / 20 == sel - 1 && x > 1 && x < 22 && y % 20 > 1)
                        px[static_cast<size_t>(y * 24 + x)] = l.accent;
                }
            char name[64];
            std::snprintf(name, sizeof name, "basic_interface/tab_%s_%02d.bmp", style, sel);
            add(name, 24, 60, px);
        }
    // Radio buttons and check boxes: 13 × 13 (labels start at x 13).
    add("radiobtn_off.bmp", 13, 13, Disc(13, 13, 6, l.dark, l.light, 5));
    add("radiobtn_on.bmp", 13, 13, Disc(13, 13, 6, l.dark, l.accent, 3));
    add("radiobtn_on1.bmp", 13, 13, Disc(13, 13, 6, l.accent, l.dark, 3));
    add("checkbox_0.bmp", 13, 13, Framed(13, 13, l.light, l));
    {
        std::vector<uint32_t> px = Framed(13, 13, l.light, l);
        for (int i = 3; i < 10; ++i)
            px[static_cast<size_t>(i * 13 + i)] = px[static_cast<size_t>(i * 13 + 12 - i)] = l.accent;
        add("checkbox_1.bmp", 13, 13, px);
    }
    // Scroll bars: 13-pixel arrows and track tiles, 4-pixel thumb caps and tiles.
    for (int o = 0; o < 2; ++o) {
        const bool v = o == 0;
        const std::string s = "scroll" + std::to_string(o);
        std::vector<uint32_t> a1 = Framed(13, 13, l.face, l), a2 = Framed(13, 13, l.face, l);
        Arrow(a1, 13, 13, v ? 0 : 2, l.dark);
        Arrow(a2, 13, 13, v ? 1 : 3, l.dark);
        add(s + (v ? "up.bmp" : "left.bmp"), 13, 13, a1);
        add(s + (v ? "down.bmp" : "right.bmp"), 13, 13, a2);
        std::vector<uint32_t> track(13 * 13, l.light);
        for (int i = 0; i < 13; ++i)
            track[static_cast<size_t>(v ? i * 13 + 6 : 6 * 13 + i)] = l.face;
        add(s + "mid.bmp", 13, 13, track);
        const int w = v ? 13 : 4, h = v ? 4 : 13;
        std::vector<uint32_t> cap1(static_cast<size_t>(w * h), l.accent), cap2 = cap1, tile = cap1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int along = v ? y : x, across = v ? x : y;
                const size_t at = static_cast<size_t>(y * w + x);
                if (across == 0 || across == 12)
                    cap1[at] = cap2[at] = tile[at] = 0xFF00FF;
                if (along == 0)
                    cap1[at] = across == 0 || across == 12 ? 0xFF00FF : l.dark;
                if (along == 3)
                    cap2[at] = across == 0 || across == 12 ? 0xFF00FF : l.dark;
            }
        add(s + (v ? "bar_up.bmp" : "bar_left.bmp"), w, h, cap1);
        add(s + (v ? "bar_mid.bmp" : "bar_mid.bmp"), w, h, tile);
        add(s + (v ? "bar_down.bmp" : "bar_right.bmp"), w, h, cap2);
    }
    for (const auto& [name, size, dir] : std::vector<std::tuple<std::string, int, int>>{
             {"dialscr_up", 10, 0}, {"dialscr_down", 10, 1}, {"dialscr_up1", 9, 0}, {"dialscr_down1", 9, 1}}) {
        std::vector<uint32_t> px = Framed(size, size, l.face, l);
        Arrow(px, size, size, dir, l.dark);
        add("basic_interface/" + name + ".bmp", size, size, px);
    }
    // Character slots of the selection window, the hint balloon and the job icons.
    // A slot fills its whole cell of the selection grid: the character stands in its lower half
    // and its name under that.
    constexpr int slotW = 157, slotH = 195;
    for (const std::string kind : {"img_slot", "img_slot2"}) {
        const uint32_t tint = kind == "img_slot" ? 0 : 0x101010;
        const std::string base = "select_character_ver3/" + kind;
        add(base + "_normal.bmp", slotW, slotH, Framed(slotW, slotH, l.face - tint, l));
        add(base + "_over.bmp", slotW, slotH, Framed(slotW, slotH, l.light - tint, l));
        add(base + "_press.bmp", slotW, slotH, Framed(slotW, slotH, l.accent - tint, l));
        // The chosen slot's picture covers the slot: a lit panel in an accent frame.
        std::vector<uint32_t> sel(slotW * slotH, l.light);
        for (int y = 0; y < slotH; ++y)
            for (int x = 0; x < slotW; ++x)
                if (x < 2 || y < 2 || x > slotW - 3 || y > slotH - 3)
                    sel[static_cast<size_t>(y * slotW + x)] = l.accent;
        add(base + "_select.bmp", slotW, slotH, sel);
    }
    add("select_character_ver3/balloon.bmp", 92, 44, Framed(92, 44, l.dark, l));
    for (int job = 0; job <= 2; ++job)
        add("renewalparty/icon_jobs_" + std::to_string(job) + ".bmp", 20, 20,
            Disc(20, 20, 9, l.dark, job == 0 ? l.face : job == 1 ? l.accent : l.light, 6));
    add("Add_Ons.bmp", 16, 16, Disc(16, 16, 7, l.dark, l.accent, 4));
    // Signs over characters: the pointer under the board, room and shop icons, the emblem frame
    // and the battlefield marker.
    {
        std::vector<uint32_t> px(12 * 6, 0xFF00FF);
        for (int y = 0; y < 6; ++y)
            for (int x = y; x < 12 - y; ++x)
                px[static_cast<size_t>(y * 12 + x)] = y == 0 ? l.dark : l.light;
        add("sysbox_arr_l.bmp", 12, 6, px);
    }
    add("chat_close.bmp", 22, 16, Framed(22, 16, l.dark, l));
    add("chat_open.bmp", 22, 16, Framed(22, 16, l.accent, l));
    add("shop.bmp", 22, 16, Framed(22, 16, l.accent, l));
    add("buyingshop.bmp", 22, 16, Framed(22, 16, l.dark, l));
    {
        std::vector<uint32_t> px(28 * 28, 0xFF00FF);
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 28; ++x)
                if (x < 2 || y < 2 || x > 25 || y > 25)
                    px[static_cast<size_t>(y * 28 + x)] = l.accent;
        add("emblem_frame.bmp", 28, 28, px);
    }
    add("전장적표시.bmp", 24, 24, Disc(24, 24, 11, l.dark, 0xD03030, 7));
    return f;
}

/// Everything of the plain look, relative to the client folder.
inline std::vector<UiFile> MakeControlPictureFiles() {
    std::vector<UiFile> files;
    for (UiFile& f : ControlFiles(kPlainControls))
        files.push_back({UiFolder() + f.path, std::move(f.content)});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> ControlPictureFiles() {
    static const std::vector<UiFile> kept = MakeControlPictureFiles();
    return kept;
}

/// The zip skin's own buttons, tabs and scroll bars (the rest falls back to the plain look).
inline std::vector<UiFile> MakeControlSkinFiles() {
    std::vector<UiFile> files;
    for (UiFile& f : ControlFiles(kEastreachControls))
        if (f.path.rfind("basic_interface/btn_", 0) == 0 || f.path.rfind("basic_interface/tab_", 0) == 0 ||
            f.path.rfind("scroll", 0) == 0 || f.path.rfind("radiobtn", 0) == 0)
            files.push_back(std::move(f));
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> ControlSkinFiles() {
    static const std::vector<UiFile> kept = MakeControlSkinFiles();
    return kept;
}

/// What the close and minimise buttons of a window say they do (appended to the common script).
inline std::string WindowBehaviourScript() {
    return "-- tooltips of the close and minimise buttons by window id\n"
           "WindowBehaviours = { [0] = \"Hide the basic information\", [2] = \"Close the inventory\",\n"
           "  [5] = \"Close the chat window\" }\n"
           "function GetBeHaviorOfWindow(id)\n"
           "  local text = WindowBehaviours[id]\n"
           "  if text == nil then return \"Close\" end\n"
           "  return text\n"
           "end\n";
}

} // namespace mkclient
