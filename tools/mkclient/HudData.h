#pragma once
// The pictures of the game screen's head-up display: the basic-information window's full-layout
// background, its minimise button, and the sixteen buttons of the menu button row
// under it, each in its own colour so that a screenshot tells them apart.
#include "ControlData.h"
#include "LoginData.h"
#include "UiData.h"

#include <string>
#include <vector>

namespace mkclient {

/// The menu row's buttons: the name base under the interface folder and its three suffixes.
struct HudButton {
    const char* base;
    const char* suffixes[3];
    uint32_t colour;
};

inline const std::vector<HudButton>& HudRowButtons() {
    static const std::vector<HudButton> buttons = {
        {"basic_interface/info", {"1.bmp", "2.bmp", "3.bmp"}, 0x3868B0},
        {"basic_interface/skill", {"1.bmp", "2.bmp", "3.bmp"}, 0x4090C8},
        {"basic_interface/item", {"1.bmp", "2.bmp", "3.bmp"}, 0x50A070},
        {"basic_interface/map", {"1.bmp", "2.bmp", "3.bmp"}, 0x70B040},
        {"basic_interface/party", {"1.bmp", "2.bmp", "3.bmp"}, 0xA0A030},
        {"basic_interface/guild", {"1.bmp", "2.bmp", "3.bmp"}, 0xC08030},
        {"basic_interface/quest", {"1.bmp", "2.bmp", "3.bmp"}, 0xC05838},
        {"basic_interface/option", {"1.bmp", "2.bmp", "3.bmp"}, 0xB04060},
        {"basic_interface/booking", {"1.bmp", "2.bmp", "3.bmp"}, 0x9048A0},
        {"replay_interface/rec", {"1.bmp", "2.bmp", "3.bmp"}, 0x2030D0},
        {"basic_interface/btn_battle_field", {"1.bmp", "2.bmp", "3.bmp"}, 0x606060},
        {"navigation_interface/btn_Navigation", {"_a.bmp", "_b.bmp", "_c.bmp"}, 0x308080},
        {"basic_interface/btn_bank", {"_a.bmp", "_b.bmp", "_c.bmp"}, 0x20A0C0},
        {"basic_interface/btn_status", {"_a.bmp", "_b.bmp", "_c.bmp"}, 0x804830},
        {"basic_interface/rodexsystem/renewal/mail", {"_1.bmp", "_2.bmp", "_3.bmp"}, 0x6070A0},
        {"VM_menu_icon/achievement", {"_1.bmp", "_2.bmp", "_3.bmp"}, 0x30B0B0},
    };
    return buttons;
}

/// A colour halfway to white.
inline uint32_t Lighter(uint32_t c) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((c >> shift & 0xFF) + 0xFF) / 2 << shift;
    return out;
}

/// The head-up display's pictures, relative to the interface folder.
inline std::vector<UiFile> HudPictureFiles(const ControlLook& l = kPlainControls) {
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    add("basic_interface/sys_mini_off.bmp", 11, 11, Disc(11, 11, 5, l.dark, 0x80C0E0, 3));
    add("basic_interface/sys_mini_on.bmp", 11, 11, Disc(11, 11, 5, l.dark, 0xE0F0FF, 3));
    {
        // The full layout: a light body with darker bands behind the gauges and the money line.
        constexpr int w = 220, h = 134;
        std::vector<uint32_t> px = Panel(w, h, 0xF4F6FA, 0xD8DEEA, l.dark);
        for (const auto& [top, bottom] : {std::pair{50, 79}, std::pair{82, 106}, std::pair{114, 131}})
            for (int y = top; y < bottom; ++y)
                for (int x = 4; x < w - 4; ++x)
                    px[static_cast<size_t>(y * w + x)] = 0xE4E8F0;
        add("basic_interface/basewin_bg2.bmp", w, h, px);
    }
    for (const HudButton& b : HudRowButtons()) {
        const uint32_t faces[3] = {b.colour, Lighter(b.colour), l.accent};
        for (int state = 0; state < 3; ++state)
            add(std::string(b.base) + b.suffixes[state], 26, 20,
                ButtonFace(26, 20, faces[state], 0xFFFFFF, l));
    }
    return f;
}

} // namespace mkclient
