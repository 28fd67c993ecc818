/*
 * Builds the item-working windows' demo files in memory as name-and-bytes lists, writing nothing
 * to disk itself. One list holds sounds and Lua scripts under the data folder and is kept after
 * its first build; the other holds bitmaps and is painted anew on each call, because the button
 * faces depend on the look passed in. Most pictures start as one plain or shaded pixel buffer, row
 * by row from the top, and are then overpainted by Box, so later calls cover earlier ones. The
 * finished buffer is turned into a bitmap under the name the caller gives.
 */
#pragma once
// The item-working windows' demo data: the Lapine box tables of the scripts (the demo synthesis
// box 12600 takes two Healing Draughts and a Knife, the upgrade box 12601 a Knife) and the
// pictures of the Lapine boxes and of the refining window.
#include "ControlData.h"
#include "FeatureData.h"
#include "LoginData.h"
#include "PixelFont.h"
#include "UiData.h"

#include <cstdio>
#include <string>
#include <vector>

namespace mkclient {

/// The two box tables, where the client loads them at start-up, and the refining window's sounds.
inline std::vector<UiFile> MakeItemWorkFiles() {
    const std::string lua = "data/LuaFiles514/Lua Files/DataInfo/";
    const std::string wav = "data/wav/effect/refine/";
    // Each script looks its box up by id, and an unknown id adds no ingredients and yields 0 or an
    // empty string. Ingredients are not returned: the script calls a global function once per
    // entry, which the host must have registered. For box 12600 that is add_ingredient(501, 2),
    // then add_ingredient(1201, 1); the upgrade script has its own function, which takes the item
    // id alone.
    return {
        {wav + "bs_refine_1.wav", BeepWave(1, 40)},
        {wav + "bs_refine_2.wav", BeepWave(1, 60)},
        {wav + "bs_refine_success.wav", BeepWave(3, 30)},
        {wav + "bs_refine_failed.wav", BeepWave(2, 90)},
        {lua + "LapineDdukDDakBox.lua",
         "-- Lapine synthesis boxes: ingredients {item id, items per portion}, lowest refine level,\n"
         "-- portions needed and the help line\n"
         "LapineBoxes = {\n"
         "  [12600] = { items = { { 501, 2 }, { 1201, 1 } }, refine = 0, need = 2,\n"
         "              help = 'Two portions of draughts or blades' },\n"
         "}\n"
         "tblLapineDdukddakBox = {}\n"
         "function tblLapineDdukddakBox.set_resource_item_list(id)\n"
         "  local box = LapineBoxes[id]\n"
         "  if box == nil then return end\n"
         "  for _, i in ipairs(box.items) do add_ingredient(i[1], i[2]) end\n"
         "end\n"
         "function tblLapineDdukddakBox.get_min_need_refine(id)\n"
         "  local box = LapineBoxes[id]\n"
         "  if box == nil then return 0 end\n"
         "  return box.refine\n"
         "end\n"
         "function tblLapineDdukddakBox.get_need_item_count(id)\n"
         "  local box = LapineBoxes[id]\n"
         "  if box == nil then return 0 end\n"
         "  return box.need\n"
         "end\n"
         "function tblLapineDdukddakBox.get_need_source_string(id)\n"
         "  local box = LapineBoxes[id]\n"
         "  if box == nil then return '' end\n"
         "  return box.help\n"
         "end\n"},
        {lua + "LapineUpgradeBox.lua",
         "-- Lapine upgrade boxes: the equipment that qualifies, its lowest refine level and option\n"
         "-- count, and the help line\n"
         "LapineUpgrades = {\n"
         "  [12601] = { items = { 1201 }, refine = 0, options = 0, help = 'A blade to temper' },\n"
         "}\n"
         "tblLapineUpgradeBox = {}\n"
         "function tblLapineUpgradeBox.get_min_need_refine(id)\n"
         "  local box = LapineUpgrades[id]\n"
         "  if box == nil then return 0 end\n"
         "  return box.refine\n"
         "end\n"
         "function tblLapineUpgradeBox.get_min_need_option_num(id)\n"
         "  local box = LapineUpgrades[id]\n"
         "  if box == nil then return 0 end\n"
         "  return box.options\n"
         "end\n"
         "function tblLapineUpgradeBox.set_resource_item_list(id)\n"
         "  local box = LapineUpgrades[id]\n"
         "  if box == nil then return end\n"
         "  for _, i in ipairs(box.items) do add_ingredient_lapine_upgrade_box(i) end\n"
         "end\n"
         "function tblLapineUpgradeBox.get_need_source_string(id)\n"
         "  local box = LapineUpgrades[id]\n"
         "  if box == nil then return '' end\n"
         "  return box.help\n"
         "end\n"},
    };
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> ItemWorkFiles() {
    // The static is filled on the first call only. Callers get their own copy, so changing it
    // leaves the kept list intact.
    static const std::vector<UiFile> kept = MakeItemWorkFiles();
    return kept;
}

namespace itemworkpics {

// Paints into an existing buffer, unlike the function of the same name in itemwin_detail, which
// returns a new one. Here w is the row width of the whole buffer and bw the width of the box; x0
// and y0 must not be negative, as only the right and bottom sides are clipped.
inline void Box(std::vector<uint32_t>& px, int w, int x0, int y0, int bw, int bh, uint32_t fill, uint32_t edge) {
    // The height follows from the buffer size: 2444 pixels at width 47 give 52 rows.
    const int h = static_cast<int>(px.size()) / w;
    // The edge is tested against the full box size, so a box cut off by the picture's border shows
    // no edge line on that side.
    for (int y = y0; y < y0 + bh && y < h; ++y)
        for (int x = x0; x < x0 + bw && x < w; ++x)
            px[static_cast<size_t>(y * w + x)] =
                (y == y0 || x == x0 || y == y0 + bh - 1 || x == x0 + bw - 1) ? edge : fill;
}

/// A Lapine box background: the material side on the left, the list's place on the right.
inline std::vector<uint32_t> LapineBackground(bool upgrade) {
    // These sizes must match the ones given to add for both backgrounds.
    const int w = 400, h = 250;
    std::vector<uint32_t> px = Panel(w, h, 0xFBEFF4, 0xF2DCE6, 0x8A5070);
    Box(px, w, 0, 0, w, 17, 0xC88AA8, 0x8A5070);
    Box(px, w, 20, 40, 186, 170, 0xFFF8FB, 0xD8A8C0);
    if (upgrade) {
        // The single slot is centred in the material area: 97 + 16 and 20 + 93 are both 113.
        Box(px, w, 97, 161, 32, 32, 0xF4E4EC, 0xB07090);
    } else {
        // The plate of the material counter and the first row of slots as it stands with up to
        // five materials.
        Box(px, w, 94, 72, 40, 18, 0xB07090, 0x8A5070);
        // A step of 34 leaves 6 pixels between slots; they start at x = 31, 65, 99, 133 and 167,
        // and the last ends at 194, inside the area's right edge at 205.
        for (int i = 0; i < 5; ++i)
            Box(px, w, 31 + 34 * i, 160, 28, 28, 0xF4E4EC, 0xE0C0D0);
    }
    // Row 16 is also the last row of the strip painted above, so this call must come later for the
    // list's top edge to show.
    Box(px, w, 240, 16, 152, 206, 0xF7F7FF, 0xD8A8C0);
    Box(px, w, 2, 224, 270, 24, 0xFBEFF4, 0xE8C8D8);
    return px;
}

/// One picture of the refining window's animation: the state's colour, the five material slots,
/// the chosen-material and item boxes, and a mark that walks with the frame.
inline std::vector<uint32_t> RefiningPicture(uint32_t top, uint32_t bottom, int frame) {
    // The size must match the 262 x 302 given to add for every background.
    const int w = 262, h = 302;
    std::vector<uint32_t> px = Panel(w, h, top, bottom, 0x604830);
    for (int i = 0; i < 5; ++i)
        Box(px, w, 10 + 49 * i, 38, 47, 52, 0xF6EEDC, 0x9C8060);
    Box(px, w, 76, 128, 34, 34, 0xF6EEDC, 0x9C8060);
    Box(px, w, 156, 128, 34, 34, 0xF6EEDC, 0x9C8060);
    Box(px, w, 108, 184, 48, 48, 0xFFF8E8, 0x9C8060);
    // The mark moves 12 pixels a frame, from x = 8 at frame 0 to x = 236 at frame 19, and the
    // remainder starts it over at frame 20, so it stays inside the picture. Its rows, 100 to 105,
    // lie between the slots and the boxes below.
    Box(px, w, 8 + (frame % 20) * 12, 100, 6, 6, 0xFFFFFF, 0xFFFFFF);
    return px;
}

} // namespace itemworkpics

/// The Lapine and refining pictures, relative to the interface folder.
inline std::vector<UiFile> ItemWorkPictureFiles(const ControlLook& l = kPlainControls) {
    using namespace itemworkpics;
    std::vector<UiFile> f;
    // The buffer must hold exactly w * h pixels, since the size is passed separately from it.
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    const std::string lapine = "lapine/";
    add(lapine + "bg_lapine.bmp", 400, 250, LapineBackground(false));
    add(lapine + "bg_lapineUpgrade.bmp", 400, 250, LapineBackground(true));
    const struct {
        const char* stem;
        const char* word;
        int w, h;
    } buttons[] = {{"btn_cancel", "Cancel", 56, 20}, {"btn_make", "Make", 56, 20}, {"btn_moveitem", "<", 24, 24}};
    // The disabled faces take this look instead of the caller's, so they stay grey whichever look
    // is chosen.
    const ControlLook grey{0xA0A0A0, 0xC0C0C0, 0x707070, 0x909090};
    for (const auto& b : buttons) {
        // The number after the size picks the face's state: 0 normal, 1 hovered, 2 pressed. The
        // disabled picture reuses state 0 and differs only in its colours.
        add(lapine + b.stem + "_out.bmp", b.w, b.h, LabelledFace(b.w, b.h, 0, b.word, l));
        add(lapine + b.stem + "_over.bmp", b.w, b.h, LabelledFace(b.w, b.h, 1, b.word, l));
        add(lapine + b.stem + "_press.bmp", b.w, b.h, LabelledFace(b.w, b.h, 2, b.word, l));
        add(lapine + b.stem + "_dis.bmp", b.w, b.h, LabelledFace(b.w, b.h, 0, b.word, grey));
    }
    {
        // Magenta is the transparent colour, so the bar keeps a clear margin of two columns at
        // each side and one row above and below.
        std::vector<uint32_t> px(32 * 8, 0xFF00FF);
        Box(px, 32, 2, 1, 28, 6, 0xD8B8C8, 0xD8B8C8);
        add(lapine + "shadow_item_off.bmp", 32, 8, px);
    }
    add(lapine + "icon_notify.bmp", 16, 16, Disc(16, 16, 7, 0x8A2020, 0xF04040, 5));
    add(lapine + "list_selected_item.bmp", 104, 30, Panel(104, 30, 0xFFE0EE, 0xF8C8DC, 0xC07090));
    add(lapine + "scrollbar_bg_top.bmp", 9, 6, Panel(9, 6, 0xF0E0E8, 0xF0E0E8, 0xC8A0B4));
    // The middle piece has one colour throughout, so no line shows where it is repeated.
    add(lapine + "scrollbar_bg_mid.bmp", 9, 10, Panel(9, 10, 0xF0E0E8, 0xF0E0E8, 0xF0E0E8));
    add(lapine + "scrollbar_bg_btm.bmp", 9, 6, Panel(9, 6, 0xF0E0E8, 0xF0E0E8, 0xC8A0B4));
    const std::pair<const char*, uint32_t> thumbs[] = {{"out", 0xC07090}, {"over", 0xD890B0}, {"press", 0x904060}};
    for (const auto& [set, colour] : thumbs)
        for (const char* piece : {"top", "mid", "btm"})
            add(lapine + "scrollbar_thumb_" + set + "_" + piece + ".bmp", 9, 4, Panel(9, 4, colour, colour, colour));

    // The refining window: each state's pictures by frame, the buttons, the slot marks.
    const std::string refining = "refining_renewal/";
    // Each pattern serves as a format string and must hold exactly one integer conversion. Frames
    // count from 00, so a count of 4 gives bg_refining_wait_00.bmp to bg_refining_wait_03.bmp.
    const struct {
        const char* pattern;
        int frames;
        uint32_t top, bottom;
    } backgrounds[] = {{"bg_refining_wait_%02d.bmp", 4, 0xE8DCC4, 0xC8B898},
                       {"bg_refiningA_ready_%02d.bmp", 3, 0xF0E4C8, 0xD8C4A0},
                       {"bg_refiningB_ready_%02d.bmp", 3, 0xF0E4C8, 0xD8C4A0},
                       {"bg_refiningA_process_%02d.bmp", 9, 0xE8C890, 0xC89850},
                       {"bg_refiningB_process_%02d.bmp", 9, 0xE8C890, 0xC89850},
                       {"bg_refining_process_%02d.bmp", 14, 0xF0B060, 0xC07830},
                       {"bg_refining_success_%02d.bmp", 17, 0xC8E8B8, 0x88C070},
                       {"bg_refining_fail_%02d.bmp", 20, 0xE8B8B0, 0xC07868}};
    // One buffer serves all the formatted names below; each is copied into a string before the
    // next overwrites it. The longest, bt_refining_return_success_normal.bmp, has 37 characters.
    char name[64];
    for (const auto& b : backgrounds)
        for (int frame = 0; frame < b.frames; ++frame) {
            std::snprintf(name, sizeof name, b.pattern, frame);
            add(refining + name, 262, 302, RefiningPicture(b.top, b.bottom, frame));
        }
    // The five pictures are identical and differ only in the number in their name. Their size is
    // that of a slot in RefiningPicture.
    for (int slot = 0; slot < 5; ++slot) {
        std::snprintf(name, sizeof name, "slot_select_blue%d.bmp", slot);
        std::vector<uint32_t> px(47 * 52, 0xFF00FF);
        // The two calls make a frame two pixels thick around a transparent middle of 43 x 48. The
        // outer one must come first, as its fill would wipe out the inner ring.
        Box(px, 47, 0, 0, 47, 52, 0xFF00FF, 0x3070E0);
        Box(px, 47, 1, 1, 45, 50, 0xFF00FF, 0x3070E0);
        add(refining + name, 47, 52, px);
    }
    {
        std::vector<uint32_t> px(47 * 52, 0xFF00FF);
        Box(px, 47, 0, 0, 47, 52, 0xFF00FF, 0xD03030);
        Box(px, 47, 1, 1, 45, 50, 0xFF00FF, 0xD03030);
        add(refining + "slot_select_red.bmp", 47, 52, px);
    }
    add(refining + "ico_notice.bmp", 14, 14, Disc(14, 14, 6, 0x8A2020, 0xF04040, 4));
    add(refining + "bt_refining_normal.bmp", 96, 44, Panel(96, 44, 0x6AB0E0, 0x3E80C0, 0x20406A));
    add(refining + "bt_refining_press.bmp", 96, 44, Panel(96, 44, 0x3E80C0, 0x2A6098, 0x20406A));
    add(refining + "bt_refining_disable.bmp", 96, 44, Panel(96, 44, 0xC8C8C8, 0xA0A0A0, 0x707070));
    // The three loops give eight files, one for each combination.
    for (const char* kind : {"again", "return"})
        for (const char* look : {"success", "fail"})
            for (const char* state : {"normal", "press"}) {
                std::snprintf(name, sizeof name, "bt_refining_%s_%s_%s.bmp", kind, look, state);
                // Only the first letter is compared, so a new look starting with s or a new state
                // starting with p would be taken for success or pressed.
                const bool success = look[0] == 's', pressed = state[0] == 'p';
                const uint32_t top = success ? (pressed ? 0x70B060 : 0x90D080) : (pressed ? 0xB06050 : 0xD08070);
                // The subtraction darkens each channel by 0x20 without borrowing from its
                // neighbour, because the lowest channel among the four colours is 0x50. For
                // example, 0x90D080 becomes 0x70B060, which is also the top colour of the pressed
                // button.
                add(refining + name, 100, 44, Panel(100, 44, top, top - 0x202020, 0x403020));
            }
    return f;
}

} // namespace mkclient
