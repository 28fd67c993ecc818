#pragma once
// Pictures of the small controls and windows: gauge pieces, combo buttons and lists, the
// one-button notices, the mini-map strip's buttons, the emotion window's view button, the
// monster-rank icons and the race pictures of the character creation window.
#include "ControlData.h"

#include <string>
#include <vector>

namespace mkclient {

inline std::vector<UiFile> SmallControlFiles(const ControlLook& l) {
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    auto solid = [](int w, int h, uint32_t c) {
        return std::vector<uint32_t>(static_cast<size_t>(w * h), c);
    };
    // Hit and spell point bars: a 120 × 10 groove, caps and one-pixel middle pieces.
    add("basic_interface/gze_bg1.bmp", 120, 10, Framed(120, 10, 0x303840, l));
    for (const auto& [word, colour] :
         {std::pair<const char*, uint32_t>{"red", 0xD03030}, {"blue", 0x3070D0}}) {
        const std::string base = std::string("basic_interface/gze") + word;
        add(base + "_left.bmp", 4, 10, solid(4, 10, colour));
        add(base + "_mid.bmp", 1, 10, solid(1, 10, colour));
        add(base + "_right.bmp", 4, 10, solid(4, 10, colour));
    }
    // Drop-down list corners and the inline combos' buttons and lists.
    for (const char* corner : {"lu", "ld", "ru", "rd"})
        add(std::string("basic_interface/sysboxs_") + corner + ".bmp", 3, 3, solid(3, 3, l.dark));
    const char* states[] = {"a", "b", "c"};
    const uint32_t fills[] = {l.face, l.light, l.accent};
    for (int i = 0; i < 3; ++i) {
        std::vector<uint32_t> px = Framed(16, 18, fills[i], l);
        Arrow(px, 16, 18, 1, l.dark);
        add(std::string("basic_interface/txtbox_btn_") + states[i] + ".bmp", 16, 18, px);
        add(std::string("basic_interface/combo_btn_") + states[i] + ".bmp", 16, 18, px);
    }
    add("basic_interface/combo_btn_pink_b.bmp", 16, 18, Framed(16, 18, 0xF0C0D8, l));
    add("basic_interface/combo_btn_pink_c.bmp", 16, 18, Framed(16, 18, 0xE090B8, l));
    add("basic_interface/bg_setting.bmp", 80, 18, Framed(80, 18, l.light, l));
    for (int line = 0; line < 3; ++line)
        for (const auto& [style, mark] :
             {std::pair<const char*, uint32_t>{"blue", 0x90B0E0}, {"pink", 0xE0A0C0}}) {
            std::vector<uint32_t> px = Framed(62, 45, l.light, l);
            for (int y = line * 15 + 1; y < line * 15 + 14 && y < 44; ++y)
                for (int x = 1; x < 61; ++x)
                    px[static_cast<size_t>(y * 62 + x)] = mark;
            add("basic_interface/combobox_" + std::string(style) + std::to_string(line) + ".bmp", 62, 45, px);
        }
    // The one-button notices, 43 × 43.
    auto notice = [&](const std::string& name, uint32_t fill, uint32_t mark) {
        std::vector<uint32_t> px = Disc(43, 43, 20, l.dark, fill, 17);
        Arrow(px, 43, 43, 0, mark);
        add("basic_interface/" + name, 43, 43, px);
    };
    notice("lv_up_off.bmp", l.face, l.accent);
    notice("lv_up_on.bmp", l.accent, l.light);
    notice("quest_off.bmp", 0xE0D090, l.dark);
    notice("quest_on.bmp", 0xF0E0A0, l.accent);
    notice("OC_CashShop.bmp", 0xF0C040, 0xB03020);
    // The mini-map strip: 12 × 12 buttons.
    for (const char* name : {"object", "plus", "minus", "mini", "viewon"})
        for (const auto& [suffix, fill] :
             {std::pair<const char*, uint32_t>{"_1", l.face}, {"_2", l.light}, {"_3", l.accent}}) {
            std::vector<uint32_t> px = Framed(12, 12, fill, l);
            const std::string n = name;
            if (n == "plus" || n == "minus")
                for (int i = 3; i < 9; ++i) {
                    px[static_cast<size_t>(6 * 12 + i)] = l.dark;
                    if (n == "plus")
                        px[static_cast<size_t>(i * 12 + 6)] = l.dark;
                }
            add("minimap/i_" + n + suffix + ".bmp", 12, 12, px);
        }
    // The emotion window's view button.
    add("btn_view.bmp", 42, 20, Framed(42, 20, l.face, l));
    add("btn_view_a.bmp", 42, 20, Framed(42, 20, l.light, l));
    add("btn_view_b.bmp", 42, 20, Framed(42, 20, l.accent, l));
    // Monster ranks beside names, and the race pictures of the character creation window.
    add("montype_boss.bmp", 20, 20, Disc(20, 20, 9, l.dark, 0xD03030, 5));
    add("montype_mvp.bmp", 20, 20, Disc(20, 20, 9, l.dark, 0xE0B020, 5));
    add("make_character_ver2/img_human_on.bmp", 300, 170, Framed(300, 170, l.light, l));
    add("make_character_ver2/img_human_off.bmp", 300, 170, Framed(300, 170, l.face, l));
    return f;
}

/// The plain look's small-control pictures, relative to the client folder.
inline std::vector<UiFile> MakeSmallControlPictureFiles() {
    std::vector<UiFile> files;
    for (UiFile& f : SmallControlFiles(kPlainControls))
        files.push_back({UiFolder() + f.path, std::move(f.content)});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> SmallControlPictureFiles() {
    static const std::vector<UiFile> kept = MakeSmallControlPictureFiles();
    return kept;
}

} // namespace mkclient
