#pragma once
// Pictures of the world map in a generated client folder: the world picture, the markers of the
// world-view layer, the teleport arrows, the close and search buttons, and the teleport sprite,
// drawn here in code. Paths are relative to the client folder.
#include "ControlData.h"
#include "SceneData.h"
#include "UiData.h"

#include <cmath>
#include <string>
#include <vector>

namespace mkclient {

namespace worldmap_detail {

inline std::vector<uint32_t> Solid(int w, int h, uint32_t c) {
    return std::vector<uint32_t>(size_t(w * h), c);
}

/// A picture drawn by a function of (x, y) giving 0xRRGGBB (magenta is see-through).
template <class F> std::vector<uint32_t> Paint(int w, int h, F f) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y * w + x)] = f(x, y);
    return px;
}

/// The world picture: sea, one island with hills and roads, 512 × 384.
inline std::vector<uint32_t> WorldPicture() {
    return Paint(512, 384, [](int x, int y) -> uint32_t {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float island =
            std::sqrt(((fx - 240) / 210) * ((fx - 240) / 210) + ((fy - 190) / 150) * ((fy - 190) / 150)) +
            0.08f * std::sin(fx * 0.05f) + 0.06f * std::cos(fy * 0.07f);
        if (island > 1.0f) {
            const bool wave = (x + 3 * y) % 37 == 0;
            return wave ? 0x5E8FC8 : 0x3C6EA8;
        }
        if (island > 0.95f)
            return 0xD8C890; // shore
        const float hill = std::sin(fx * 0.03f) * std::cos(fy * 0.04f);
        uint32_t ground = hill > 0.5f ? 0x5E8A42 : hill > 0.0f ? 0x6E9C4C : 0x7AAA58;
        // a road from the meadows through the town to the east
        if (std::abs(fy - (246 - (fx - 220) * 0.45f)) < 2.0f && fx > 200 && fx < 340)
            ground = 0xB8A070;
        return ground;
    });
}

/// A round face mark of `rgb` on the see-through colour.
inline std::vector<uint32_t> Face(int side, uint32_t rgb) {
    return Paint(side, side, [side, rgb](int x, int y) -> uint32_t {
        const float r = side / 2.0f, dx = x + 0.5f - r, dy = y + 0.5f - r;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d > r)
            return 0xFF00FF;
        if (d > r - 2)
            return 0x202020;
        const bool eye =
            (std::abs(dx + r / 3) < 1.5f || std::abs(dx - r / 3) < 1.5f) && std::abs(dy + r / 4) < 1.5f;
        return eye ? 0x202020 : rgb;
    });
}

} // namespace worldmap_detail

/// The world picture, the world map's markers and buttons, the arrows and the teleport sprite.
inline std::vector<UiFile> MakeWorldMapPictureFiles() {
    using namespace worldmap_detail;
    const ControlLook& l = kPlainControls;
    std::vector<UiFile> f;
    const std::string ui = UiFolder();
    const std::string wv = ui + std::string("worldview_interface/");
    auto add = [&](const std::string& path, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({path, Bmp24(w, h, px)});
    };
    add(ui + std::string("worldview.bmp"), 512, 384, WorldPicture());
    // Search cells by kind: a light pattern the colour of the kind shows through.
    const char* const kinds[] = {"Map", "Mob1",     "Mob2",     "Mob3",     "Mob4",     "Mob5",    "NoImage",
                                 "Npc", "Npc_Mob1", "Npc_Mob2", "Npc_Mob3", "Npc_Mob4", "Npc_Mob5"};
    for (const char* kind : kinds)
        add(wv + "wv_Sreach" + kind + ".bmp", 16, 16,
            Paint(16, 16, [](int x, int y) -> uint32_t { return (x + y) % 6 < 2 ? 0xFFFFFF : 0xFF00FF; }));
    // The route band, the airship band and its dashes.
    add(wv + "wv_Airf2.bmp", 16, 8,
        Paint(16, 8, [](int, int y) -> uint32_t { return y == 0 || y == 7 ? 0xFFFFFF : 0xFF5028; }));
    add(wv + "wv_Airf3.bmp", 16, 8, Solid(16, 8, 0xE8E8FF));
    add(wv + "wv_Airf.bmp", 16, 16, Solid(16, 16, 0xF0F0FF));
    add(wv + "wv_airplen32.bmp", 32, 32, Paint(32, 32, [](int x, int y) -> uint32_t {
            const int body = std::abs(y - 16);
            if (body < 3 && x > 4)
                return 0xB0B8C8; // hull, nose to the right
            if (std::abs(x - 14) < 3 && body < 12)
                return 0x8088A0; // wings
            return 0xFF00FF;
        }));
    // The end flag: a pole and a red flag, its lower right corner on the cell's centre.
    add(wv + "wv_End.bmp", 20, 24, Paint(20, 24, [](int x, int y) -> uint32_t {
            if (x >= 17)
                return 0x403020;
            if (y < 12 && x >= 3)
                return 0xE02020;
            return 0xFF00FF;
        }));
    add(wv + "wv_Select.bmp", 16, 16, Paint(16, 16, [](int x, int y) -> uint32_t {
            return x < 2 || y < 2 || x > 13 || y > 13 ? 0xFFFF00 : 0xFF00FF;
        }));
    add(wv + "wv_face.bmp", 16, 16, Face(16, 0x70C0F0));
    add(wv + "wv_face1.bmp", 16, 16, Face(16, 0xF0A040));
    add(wv + "wv_dunPos.bmp", 16, 16, Paint(16, 16, [](int x, int y) -> uint32_t {
            const int d = std::abs(x - 8) + std::abs(y - 8);
            return d < 7 ? (d < 4 ? 0x403020 : 0xE8C860) : 0xFF00FF;
        }));
    add(wv + "wv_dunSelect.bmp", 16, 16, Framed(16, 16, 0x504030, l));
    // The teleport service's arrows.
    add("data/texture/mapArrow_body.bmp", 16, 8, Solid(16, 8, 0x50E0FF));
    add("data/texture/mapArrow_head.bmp", 16, 16, Paint(16, 16, [](int x, int y) -> uint32_t {
            return std::abs(x - 8) <= y / 2 ? 0x50E0FF : 0xFF00FF;
        }));
    // Close cross and the map's search bar.
    for (int on = 0; on < 2; ++on) {
        std::vector<uint32_t> px = Framed(13, 13, on ? l.light : l.face, l);
        for (int i = 3; i < 10; ++i) {
            px[static_cast<size_t>(i * 13 + i)] = l.dark;
            px[static_cast<size_t>(i * 13 + 12 - i)] = l.dark;
        }
        add(ui + std::string("basic_interface/world_close_") + (on ? "on" : "off") + ".bmp", 13, 13, px);
    }
    const char* const states[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        std::vector<uint32_t> px = Framed(36, 18, i == 0 ? l.face : i == 1 ? l.light : l.accent, l);
        for (int y = 5; y < 11; ++y)
            for (int x = 12; x < 18; ++x)
                if ((x - 15) * (x - 15) + (y - 8) * (y - 8) >= 4)
                    px[static_cast<size_t>(y * 36 + x)] = l.dark;
        for (int d = 0; d < 4; ++d)
            px[static_cast<size_t>((11 + d) * 36 + 18 + d)] = l.dark;
        add(ui + std::string("navigation_interface/NaviSearch_") + states[i] + ".bmp", 36, 18, px);
    }
    {
        std::vector<uint32_t> px = Framed(13, 13, l.face, l);
        Arrow(px, 13, 13, 3, l.dark);
        add(ui + std::string("scroll0down.bmp"), 13, 13, px);
    }
    // The teleport service's figure on the source map's corner.
    const scene_detail::SpritePair dedir = scene_detail::Figure("data/sprite/npc/4_f_dedir6", 0x8040A0);
    f.push_back({dedir.base + ".spr", scene_detail::Bytes(dedir.spr.Bytes())});
    f.push_back({dedir.base + ".act", scene_detail::Bytes(dedir.act.Bytes())});
    return f;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> WorldMapPictureFiles() {
    static const std::vector<UiFile> kept = MakeWorldMapPictureFiles();
    return kept;
}

} // namespace mkclient
