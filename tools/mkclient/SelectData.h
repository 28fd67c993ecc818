#pragma once
// The pictures of the character selection and creation screens of a generated client folder:
// slots, information panel, buttons and backgrounds, drawn in code as plain shaded boxes.
#include "PixelFont.h"
#include "UiData.h"

#include <algorithm>

#include <cstdio>
#include <string>
#include <vector>

namespace mkclient {

/// A colour's channels scaled by num / den, each at most 255.
inline uint32_t ScaledColour(uint32_t c, int num, int den) {
    auto ch = [&](int s) { return std::min<uint32_t>(255, ((c >> s) & 0xFF) * num / den) << s; };
    return ch(16) | ch(8) | ch(0);
}

/// The pixels of a box of one colour with a darker one-pixel frame and a lighter top half.
inline std::vector<uint32_t> PlainBoxPixels(int w, int h, uint32_t rgb) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            px[static_cast<size_t>(y * w + x)] =
                edge ? ScaledColour(rgb, 1, 2) : y < h / 2 ? ScaledColour(rgb, 6, 5) : rgb;
        }
    return px;
}

/// A plain box (above) with a button's word or sign.
inline std::string PlainBox(int w, int h, uint32_t rgb, const std::string& word = "") {
    std::vector<uint32_t> px = PlainBoxPixels(w, h, rgb);
    // A button's word, or its sign: "<" and ">" turn, "x" closes.
    if (word == "<" || word == ">") {
        for (int i = 0; i <= h / 4; ++i)
            for (int j = -i; j <= i; ++j) {
                const int x = word == "<" ? w / 2 - h / 8 + i : w / 2 + h / 8 - i, y = h / 2 + j;
                px[static_cast<size_t>(y * w + x)] = 0xFFFFFF;
            }
    } else if (word == "x") {
        for (int i = w / 4; i < w - w / 4; ++i)
            for (int d = 0; d < 2; ++d) {
                px[static_cast<size_t>(i * w + std::min(i + d, w - 2))] = 0xFFFFFF;
                px[static_cast<size_t>(i * w + std::max(w - 1 - i - d, 1))] = 0xFFFFFF;
            }
    } else if (!word.empty()) {
        DrawCentredText(px, w, h, word, 0xFFFFFF, ScaledColour(rgb, 1, 2));
    }
    return Bmp24(w, h, px);
}

/// The selection's information panel, drawn at (809, 26) of the window. The window writes only the
/// chosen character's values, from x 868 on: the words that name them belong to the picture, each
/// left of its value's row (the last map above the job, then the level, experience, HP, SP and the
/// six base stats).
inline std::string InfoPanelPicture() {
    constexpr int w = 200, h = 500, left = 809, top = 26;
    std::vector<uint32_t> px = PlainBoxPixels(w, h, 0xF0F0F4);
    constexpr uint32_t label = 0x404858, rule = 0xD0D6E2;
    auto row = [&](int windowY, const std::string& word) {
        const int y = windowY - top;
        DrawText(px, w, 10, y + 3, word, label);
        for (int x = 8; x < 868 - left - 4; ++x)
            px[static_cast<size_t>((y + 14) * w + x)] = rule;
    };
    row(116, "Map");
    const char* values[] = {"Job", "Level", "Exp", "HP", "SP"};
    for (int i = 0; i < 5; ++i)
        row(133 + 17 * i, values[i]);
    for (int i = 0; i < 6; ++i)
        row(133 + 17 * (5 + i), BaseStatWords()[static_cast<size_t>(i)]);
    return Bmp24(w, h, px);
}

inline std::vector<UiFile> MakeSelectScreenFiles() {
    const std::string sel = std::string(UiFolder()) + "select_character_ver3/";
    const std::string make = std::string(UiFolder()) + "make_character_ver2/";
    std::vector<UiFile> f;
    auto add = [&](const std::string& path, int w, int h, uint32_t rgb, const std::string& word = "") {
        f.push_back({path, PlainBox(w, h, rgb, word)});
    };
    // Selection (the slot pictures are the controls' own): lock, panel and buttons.
    add(sel + "img_slot_lock.bmp", 157, 195, 0x808890);
    f.push_back({sel + "img_info.bmp", InfoPanelPicture()});
    for (const char* s : {"normal", "over", "press"})
        add(sel + "bt_close2_" + s + ".bmp", 20, 20, 0xC04040, "x");
    for (const char* s : {"normal", "over", "press"})
        add(sel + "bt_info_" + s + ".bmp", 120, 24, 0xD0D0D8);
    for (const char* s : {"off", "over", "press", "on"})
        add(sel + "bt_gameStart_" + s + ".bmp", 150, 70, 0x4060C0);
    for (const char* s : {"off", "on", "over", "press"}) {
        add(sel + "bt_left_" + s + ".bmp", 24, 24, 0x6070A0, "<");
        add(sel + "bt_right_" + s + ".bmp", 24, 24, 0x6070A0, ">");
    }
    f.push_back({sel + "bg_back1.tga", Tga32(1028, 768, std::vector<uint32_t>(1028 * 768, 0xFF2A3550))});
    // Creation: background, buttons, race and sex buttons, hair styles and colours.
    add(make + "bg_makeBg.bmp", 794, 422, 0xECE6DA);
    for (const char* s : {"normal", "over", "press"}) {
        add(make + "bt_close_" + s + ".bmp", 90, 26, 0xC8C0B0);
        add(make + "bt_make_" + s + ".bmp", 90, 26, 0xA0C0A0);
        add(make + "bt_leftTurn_" + s + ".bmp", 20, 20, 0x8090B0, "<");
        add(make + "bt_rightTurn_" + s + ".bmp", 20, 20, 0x8090B0, ">");
    }
    for (const char* s : {"off", "on"}) {
        add(make + "img_human_" + s + ".bmp", 160, 160, 0xB0A890);
        add(make + "img_doram_" + s + ".bmp", 160, 160, 0xA0B090);
    }
    add(make + "img_doram_comingSoon.bmp", 160, 160, 0x909090);
    for (const char* s : {"off", "over", "press", "on"}) {
        add(make + "bt_male_" + s + ".bmp", 60, 24, 0x7090D0, "Male");
        add(make + "bt_female_" + s + ".bmp", 60, 24, 0xD07090, "Female");
    }
    for (const char* s : {"normal", "over", "select"})
        add(make + "bt_hairStyle_" + s + ".bmp", 36, 37, 0xDCD8D0);
    char name[64];
    for (int i = 1; i <= 23; ++i) {
        std::snprintf(name, sizeof name, "img_hairStyle%02d.bmp", i);
        add(make + name, 36, 37, 0x604020 + static_cast<uint32_t>(i) * 0x040404);
        std::snprintf(name, sizeof name, "img_hairStyle_girl%02d.bmp", i);
        add(make + name, 36, 37, 0x804020 + static_cast<uint32_t>(i) * 0x040404);
    }
    add(make + "img_hairStyle_none.bmp", 36, 37, 0xA0A0A0);
    for (int i = 1; i <= 9; ++i)
        for (const char* s : {"off", "over", "on"}) {
            std::snprintf(name, sizeof name, "color%02d_%s.bmp", i, s);
            add(make + name, 24, 20, 0x202020 + static_cast<uint32_t>(i) * 0x141008);
        }
    f.push_back({make + "bg_back2.tga", Tga32(1028, 768, std::vector<uint32_t>(1028 * 768, 0xFF30402A))});
    return f;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> SelectScreenFiles() {
    static const std::vector<UiFile> kept = MakeSelectScreenFiles();
    return kept;
}

} // namespace mkclient
