#pragma once
// The demo client's pictures and tables of the smith's windows: the crafting additives and what
// each makeable item needs, the swap panel's back and CHANGE button, and the equipment preview's
// back and turning arrows.
#include "ItemWinData.h"
#include "UiData.h"

#include <string>
#include <vector>

namespace mkclient {

namespace smith_detail {

/// A plate shaded from top to bottom with a one-pixel frame.
inline std::vector<uint32_t> Shaded(int w, int h, uint32_t top, uint32_t bottom, uint32_t frame) {
    return FramedBlend(w, h, top, bottom, frame);
}

/// An arrow button picture pointing left or right, on the colour key.
inline std::vector<uint32_t> Arrow(bool left, uint32_t colour) {
    constexpr int w = 22, h = 22;
    std::vector<uint32_t> px(static_cast<size_t>(w * h), 0xFF00FF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int reach = 10 - std::abs(y - h / 2);
            const int from = left ? x - 3 : (w - 1 - x) - 3;
            if (reach > 0 && from >= 0 && from < 16 && from >= 10 - reach)
                px[static_cast<size_t>(y * w + x)] = colour;
        }
    return px;
}

/// The swap panel's back: the title strip, two columns of slot cells and a middle field.
inline std::vector<uint32_t> SwapBack(uint32_t field, uint32_t cell) {
    constexpr int w = 280, h = 179;
    std::vector<uint32_t> px = Shaded(w, h, 0xF4F0E8, field, 0x806850);
    for (int x = 1; x < w - 1; ++x)
        for (int y = 1; y < 18; ++y)
            px[static_cast<size_t>(y * w + x)] = 0xC8D8F0;
    for (int row = 0; row < 5; ++row)
        for (int column : {4, 248})
            for (int y = 20 + 26 * row; y < 48 + 26 * row && y < h; ++y)
                for (int x = column; x < column + 28; ++x)
                    if (y == 20 + 26 * row || y == 47 + 26 * row || x == column || x == column + 27)
                        px[static_cast<size_t>(y * w + x)] = cell;
    return px;
}

} // namespace smith_detail

/// The pictures, relative to the interface folder.
inline std::vector<UiFile> MakeSmithPictureFiles() {
    using itemwin_detail::Box;
    using smith_detail::Arrow;
    using smith_detail::Shaded;
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    add("item/ember_shard.bmp", 24, 24, Box(24, 24, 0x3050D0, 0x102060));
    add("item/star_grit.bmp", 24, 24, Box(24, 24, 0xD8D8E8, 0x606078));
    add("swap_equipment/equipwin_bg2_change.bmp", 280, 179, smith_detail::SwapBack(0xE0D4C0, 0xA08868));
    add("swap_equipment/equipwin_special_change.bmp", 280, 179, smith_detail::SwapBack(0xD8C8E8, 0x8868A8));
    const struct {
        const char* state;
        uint32_t top, bottom;
    } change[] = {{"normal", 0xB8E0F8, 0x5898D0},
                  {"over", 0xD0F0FF, 0x70B0E8},
                  {"press", 0x5898D0, 0x3870A8},
                  {"disable", 0xD8D8D8, 0xA8A8A8}};
    for (const auto& c : change)
        add(std::string("swap_equipment/btn_change2_") + c.state + ".bmp", 118, 20,
            Shaded(118, 20, c.top, c.bottom, 0x304860));
    add("equip_preview/bg_mounting2.bmp", 280, 260, Shaded(280, 260, 0xF0ECE4, 0xB8C8D8, 0x506078));
    const struct {
        const char* state;
        uint32_t colour;
    } arrows[] = {{"out", 0x3868A0}, {"over", 0x5890D0}, {"press", 0x204870}};
    for (const auto& a : arrows)
        for (const char side : {'l', 'r'})
            add(std::string("equip_preview/chr_arrow_rotate_") + side + "_" + a.state + ".bmp", 22, 22,
                Arrow(side == 'l', a.colour));
    return f;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> SmithPictureFiles() {
    static const std::vector<UiFile> kept = MakeSmithPictureFiles();
    return kept;
}

/// What each makeable item needs, in the crafting window's lines.
inline std::string MetalProcessItemList() {
    return "1201#\r\n"
           "Velmor Ore x 3#\r\n"
           "Ember Shard or Star Grit (optional)#\r\n"
           "2301#\r\n"
           "Wool Bolt x 2#\r\n";
}

/// Lines added to the item table: the crafting additives.
inline std::string SmithScriptFor(const std::string& path) {
    const std::string tail = "iteminfo_true.lub";
    if (path.size() < tail.size() || path.compare(path.size() - tail.size(), tail.size(), tail) != 0)
        return {};
    return "-- the crafting additives\n"
           "local smithItemsMain = main\n"
           "function main()\n"
           "  local ok, msg = smithItemsMain()\n"
           "  if not ok then return ok, msg end\n"
           "  AddItem(994, 'Shard', 'ember_shard', 'Ember Shard', 'ember_shard', 0, 0)\n"
           "  AddItem(1000, 'Grit', 'star_grit', 'Star Grit', 'star_grit', 0, 0)\n"
           "  AddItemIdentifiedDesc(994, 'A shard that keeps a little fire.')\n"
           "  AddItemIdentifiedDesc(1000, 'Grit that shines like the night sky.')\n"
           "  return true, 'good'\n"
           "end\n";
}

} // namespace mkclient
