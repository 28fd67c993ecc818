#pragma once
// The character windows of the demo client: the status and equipment windows' pictures, their
// message texts and the skill descriptions the description window asks the scripts for.
#include "ControlData.h"
#include "LoginData.h"
#include "PixelFont.h"
#include "UiData.h"

#include <map>
#include <string>
#include <vector>

namespace mkclient {

/// Texts of the status, equipment and skill windows (UTF-8; the table writer converts them).
inline std::map<int, std::string> CharWindowMessages() {
    return {
        {104, "Equipment"},
        {105, "Status"},
        {223, "Release the cart"},
        {237, "Cart items [Alt+W]"},
        {441, "Get off the mount"},
        {442, "Get off the mount"},
        {526, "Skill description"},
        {581, "Unknown maker"},
        {696, " x %d"},
        {1361, "%s's equipment"},
        {1362, "Show equipment"},
        {1463, "Release"},
        {1464, "Release"},
        {1805, "Gear"},
        {2419, "Costume"},
        {2551, "%s (%d options) : %d ea"},
        {2600, "%s (%d options)"},
        {2685, "Titles"},
        {2686, "No title"},
        {2986, "Equipment sets"},
        {3112, "Strength: melee attack and carrying weight"},
        {3113, "Agility: attack speed and flee"},
        {3114, "Vitality: health and defence"},
        {3115, "Intelligence: spell power and spell points"},
        {3116, "Dexterity: hit and casting speed"},
        {3117, "Luck: critical hits and lucky dodges"},
        {3118, "Attack"},
        {3119, "Defence"},
        {3120, "Hit"},
        {3121, "Critical"},
        {3122, "Guild"},
        {3123, "Status points"},
        {3124, "Magic attack"},
        {3125, "Magic defence"},
        {3126, "Flee"},
        {3127, "Attack speed"},
    };
}

/// What the skill description window shows: a few lines per skill the demo knows.
inline std::string SkillDescriptScript() {
    return "-- the skill description window's lines by skill id\n"
           "SkillDescript = {\n"
           "  [1] = 'Basic Training^000000\\nLevel 1: trade and sit\\nLevel 9: change to a first job',\n"
           "  [28] = 'Mend^000000\\nCloses the wounds of a friend.\\nSP cost grows with the level.',\n"
           "}\n"
           "function GetSkillDescript(job, skill, tooltip)\n"
           "  return SkillDescript[skill] or ''\n"
           "end\n";
}

/// The pictures of the status and equipment windows, relative to the interface folder.
inline std::vector<UiFile> CharWindowPictureFiles(const ControlLook& l = kPlainControls) {
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    add("basic_interface/titlebar_fix.bmp", 280, 17, Panel(280, 17, 0x5878A8, 0x304870, l.dark));
    {
        // Six stat rows on the left, the derived values on the right, a divider between them.
        constexpr int w = 280, h = 103;
        std::vector<uint32_t> px = Panel(w, h, 0xF4F6FA, 0xE4E8F0, l.dark);
        for (int y = 2; y < h - 2; ++y)
            px[static_cast<size_t>(y * w + 118)] = 0xC3C3C3;
        // The window writes only the values: the names of the stats and of the derived values
        // belong to the picture, each row's name left of where its value goes.
        constexpr uint32_t label = 0x404858;
        for (int row = 0; row < 6; ++row) {
            for (int x = 8; x < 36; ++x)
                px[static_cast<size_t>((4 + 16 * row + 12) * w + x)] = 0xD0D6E2;
            DrawText(px, w, 10, 8 + 16 * row, BaseStatWords()[static_cast<size_t>(row)], label);
        }
        const char* left[] = {"Atk", "Matk", "Hit", "Critical", nullptr, "Guild"};
        const char* right[] = {"Def", "Mdef", "Flee", "Aspd", "Points", nullptr};
        for (int row = 0; row < 6; ++row) {
            if (left[row])
                DrawText(px, w, 124, 7 + 16 * row, left[row], label);
            if (right[row])
                DrawText(px, w, 200, 7 + 16 * row, right[row], label);
        }
        add("basic_interface/statwin_bg.bmp", w, h, px);
    }
    add("basic_interface/arw_right.bmp", 11, 11, Disc(11, 11, 5, l.dark, 0x60B060, 3));
    for (const char* name : {"basic_interface/equipwin_bg.bmp", "basic_interface/equipwin_bg2.bmp"}) {
        // Two columns of slot cells around an open middle where the character stands.
        constexpr int w = 280, h = 130;
        std::vector<uint32_t> px = Panel(w, h, 0xF8F8FC, 0xE8ECF4, 0xC3C3C3);
        for (int row = 0; row < 5; ++row)
            for (int dy = 1; dy < 25; ++dy)
                for (int dx = 0; dx < 24; ++dx) {
                    const int y = row * 26 + dy;
                    if (y >= h)
                        continue;
                    px[static_cast<size_t>(y * w + 6 + dx)] = 0xE0E4EC;
                    px[static_cast<size_t>(y * w + 251 + dx)] = 0xE0E4EC;
                }
        add(name, w, h, px);
    }
    add("basic_interface/equipwin_special.bmp", 280, 4, Panel(280, 4, 0xB0A0D0, 0x9080C0, 0x9080C0));
    add("basic_interface/item_invert.bmp", 28, 26, Framed(28, 26, 0xFF00FF, l));
    add("basic_interface/btn_off.bmp", 36, 16, ButtonFace(36, 16, 0xE0C080, 0x806020, l));
    add("basic_interface/btn_items_off.bmp", 28, 16, ButtonFace(28, 16, 0x90C0E0, 0x305070, l));
    add("basic_interface/btn_items_on.bmp", 28, 16, ButtonFace(28, 16, 0xB0D8F0, 0x305070, l));
    return f;
}

} // namespace mkclient
