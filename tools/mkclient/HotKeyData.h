/*
 * Draws the windows' bitmaps in memory and supplies the Lua text that lets a player override
 * default keys. The picture function returns name and bytes pairs, and the script function returns
 * text for one script path and an empty string for others. That text relies on HotKeyList,
 * GetHotKey and GetBehaviorOfHotKey being defined already, so it has to run after the script it
 * extends. In Lua, UserHotKeys is the shared state: changing a key writes it, lookups consult it
 * before the defaults, and saving turns it into assignments that the next start runs.
 */
#pragma once
// The pictures, texts and script lines of the key settings, the shortcut bar, the quick slots and
// the Esc and rebirth menus: the hot-key script gains the player's own keys over the defaults,
// written to "SaveData\UserKeys.lua" and read back at the next start.
#include "ControlData.h"
#include "HotKeyTexts.h"
#include "HudData.h"
#include "LoginData.h"
#include "UiData.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace mkclient {

/// Pictures relative to the interface folder.
inline std::vector<UiFile> HotKeyPictureFiles(const ControlLook& l = kPlainControls) {
    std::vector<UiFile> f;
    // px must hold w * h colours row by row, so pixel (x, y) is at y * w + x; the drawing loops
    // below index it that way.
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    // One bar row: nine slot wells on a dark strip, room for the row number on the left.
    {
        std::vector<uint32_t> px = Panel(290, 33, 0xE4EAF2, 0xC4CEDC, 0x506078);
        // A step of 29 leaves 3 pixels between the 26-pixel wells: they start at x = 15, 44 and so
        // on up to 247, and the last ends at 272 inside the 290-pixel strip.
        for (int c = 0; c < 9; ++c)
            FramedBox(px, 290, 15 + 29 * c, 3, 26, 26, 0xF8FAFC, 0x8090A8);
        add("Shortcut/shortcut_frame.bmp", 290, 33, px);
    }
    // Faces and state names are paired by index, so both arrays must keep the same order: face
    // with normal, light with over, accent with press.
    const uint32_t faces[3] = {l.face, l.light, l.accent};
    const char* states[3] = {"normal", "over", "press"};
    for (int s = 0; s < 3; ++s) {
        std::vector<uint32_t> minus = Framed(12, 12, faces[s], l), plus = Framed(12, 12, faces[s], l);
        // Both signs span pixels 3 to 8 of the 12-pixel square. The bar on row 6 goes into both
        // pictures, the upright on column 6 into the plus alone.
        for (int i = 3; i < 9; ++i) {
            minus[static_cast<size_t>(6 * 12 + i)] = plus[static_cast<size_t>(6 * 12 + i)] = 0x203040;
            plus[static_cast<size_t>(i * 12 + 6)] = 0x203040;
        }
        add(std::string("Shortcut/btn_minus_") + states[s] + ".bmp", 12, 12, minus);
        add(std::string("Shortcut/btn_plus_") + states[s] + ".bmp", 12, 12, plus);
    }
    add("Shortcut/btn_plus_disable.bmp", 12, 12, Framed(12, 12, 0x909090, l));
    // The quick slots: two wells.
    {
        std::vector<uint32_t> px = Panel(77, 34, 0xE4EAF2, 0xC4CEDC, 0x506078);
        // The wells cover x = 4 to 29 and 33 to 58, which leaves 18 pixels of the 77 free on the
        // right.
        for (int c = 0; c < 2; ++c)
            FramedBox(px, 77, 4 + 29 * c, 4, 26, 26, 0xF8FAFC, 0x8090A8);
        add("basic_interface/quickslot.bmp", 77, 34, px);
    }
    // The skill icons the demo character's skills and the missing-icon stand-in.
    {
        std::vector<uint32_t> px(24 * 24, 0xFF00FF);
        // Draws a cross with arms 6 pixels wide: a pixel is green if its column or its row lies in
        // 9 to 14. The corners and the 3-pixel margin keep the magenta colour key.
        for (int y = 3; y < 21; ++y)
            for (int x = 3; x < 21; ++x)
                if ((x >= 9 && x < 15) || (y >= 9 && y < 15))
                    px[static_cast<size_t>(y * 24 + x)] = 0x30B050;
        add("item/Heal.bmp", 24, 24, px);
        add("item/am_berserkpitcher.bmp", 24, 24, Disc(24, 24, 10, 0x402040, 0xB060C0, 6));
    }
    // The key settings' buttons and page arrows.
    const std::pair<const char*, const char*> keyButtons[] = {
        {"btn_ok", "OK"}, {"btn_cancel", "Cancel"}, {"btn_close", "Close"}};
    // The bare name, _a and _b carry face states 0, 1 and 2; the menu buttons further down use the
    // letters a, b and c for the same states.
    for (const auto& [name, word] : keyButtons) {
        add(std::string(name) + ".bmp", 42, 20, LabelledFace(42, 20, 0, word, l));
        add(std::string(name) + "_a.bmp", 42, 20, LabelledFace(42, 20, 1, word, l));
        add(std::string(name) + "_b.bmp", 42, 20, LabelledFace(42, 20, 2, word, l));
    }
    for (const char* side : {"left", "right"}) {
        std::vector<uint32_t> px(12 * 12, 0xFF00FF);
        // Each row draws reach pixels: 1 on row 1, 6 on row 6, 2 on row 10. The left arrow's rows
        // all end at x = 7, so its tip is at x = 2; the right arrow's all start at x = 4, with the
        // tip at x = 9.
        for (int y = 1; y < 11; ++y) {
            const int reach = 5 - std::abs(y - 6) + 1;
            for (int i = 0; i < reach; ++i)
                px[static_cast<size_t>(
                    y * 12 + (std::strcmp(side, "left") == 0 ? 3 + (5 - reach) + i : 8 - (5 - reach) - i))] =
                    0x506078;
        }
        add(std::string("basic_interface/arw_") + side + ".bmp", 12, 12, px);
    }
    // The Esc and rebirth menus' buttons: a word on each, the three states a, b, c.
    const std::pair<const char*, const char*> menuButtons[] = {
        {"esc_01", "Character select"},
        {"esc_001", "Graphics"},
        {"esc_08", "Key settings"},
        {"esc_09", "Exit"},
        {"esc_02", "Cancel"},
        {"esc_05", "Revive here"},
        {"esc_10", "Save point"},
        {"esc_04", "Save point"},
        {"esc_03", "Exit"},
    };
    // The state number is added to 'a', so "esc_01" becomes esc_01a.bmp, esc_01b.bmp and
    // esc_01c.bmp.
    for (const auto& [name, word] : menuButtons)
        for (int s = 0; s < 3; ++s)
            add(std::string(name) + static_cast<char>('a' + s) + ".bmp", 222, 20,
                LabelledFace(222, 20, s, word, l));
    add("win_msgbox1.bmp", 280, 143, Panel(280, 143, 0xF4F6FA, 0xD8DEEA, l.dark));
    return f;
}

/// Lines added to the hot-key script: the bar's 36 positions as list 1 (only the first row has
/// keys), the player's own keys over the defaults and the functions the key settings call.
inline std::string HotKeyScriptFor(const std::string& path) {
    // Order matters in the Lua below. ChangeUserHotKey ignores positions missing from HotKeyList,
    // so entries 9 to 35 are created first, with key 0 for unbound. The old GetHotKey is kept in a
    // local before the name is redefined; otherwise the new one would call itself without end. The
    // saved file runs last because its lines assign into UserHotKeys. Loading uses a fixed path
    // while SaveUserHotKeys takes its file from the caller, so the two must agree. A missing file
    // changes nothing, and pcall keeps an error in it from stopping the script.
    const char tail[] = "HotKey.lua";
    const size_t n = std::strlen(tail);
    // The length test must come first: with a shorter path the unsigned subtraction would wrap and
    // compare would throw. The match is case-sensitive and accepts any folder in front.
    if (path.size() < n || path.compare(path.size() - n, n, tail) != 0)
        return {};
    // A behaviour number is the list's base plus the entry's index, so list 2, entry 50 is 100 +
    // 50 = 150. If the player moves that entry to another key, the old key matches no entry but
    // the default lookup may still give 150; the descending loop then picks base 100, finds
    // UserHotKeys[2][50] and returns -1. The loop must go from the highest base down, or 150 would
    // be taken for list 1. A cleared key is stored as key 0 rather than removed, which keeps its
    // default suppressed too. Saving uses %q so that quotes in names survive reloading.
    return "for i = 9, 35 do HotKeyList[1][i] = { 0, 0, '', 'Skill bar ' .. (i + 1) } end\n"
           "UserHotKeys = { [1] = {}, [2] = {}, [3] = {} }\n"
           "KeyNames = { [8] = 'Backspace', [9] = 'Tab', [13] = 'Enter', [20] = 'Caps Lock', [27] = 'Esc',\n"
           "  [32] = 'Space', [33] = 'Page Up', [34] = 'Page Down', [35] = 'End', [36] = 'Home', [37] = "
           "'Left',\n"
           "  [38] = 'Up', [39] = 'Right', [40] = 'Down', [45] = 'Insert', [46] = 'Delete', [144] = 'Num "
           "Lock',\n"
           "  [186] = ';', [187] = '=', [188] = ',', [189] = '-', [190] = '.', [191] = '/', [192] = '`' }\n"
           "ModifierNames = { [9] = 'Tab', [16] = 'Shift', [17] = 'Ctrl', [18] = 'Alt' }\n"
           "function GetKeyDes(key, modifier)\n"
           "  local name = KeyNames[key]\n"
           "  if name == nil then\n"
           "    if key >= 112 and key <= 123 then name = 'F' .. (key - 111)\n"
           "    elseif (key >= 48 and key <= 57) or (key >= 65 and key <= 90) then name = string.char(key)\n"
           "    elseif key >= 96 and key <= 105 then name = 'Num ' .. (key - 96)\n"
           "    else name = 'Key ' .. key end\n"
           "  end\n"
           "  local m = ModifierNames[modifier]\n"
           "  if m ~= nil then return m .. ' + ' .. name end\n"
           "  return name\n"
           "end\n"
           "local DefaultHotKey = GetHotKey\n"
           "function GetOriginalHotKeyInfo(list, i) return DefaultHotKey(list, i) end\n"
           "function GetUserHotKeyInfo(list, i)\n"
           "  local u = UserHotKeys[list] and UserHotKeys[list][i]\n"
           "  if u == nil then return 0, 0, '', '' end\n"
           "  return u[1], u[2], u[3], u[4]\n"
           "end\n"
           "function GetHotKey(list, i)\n"
           "  local u = UserHotKeys[list] and UserHotKeys[list][i]\n"
           "  if u ~= nil then return u[1], u[2], u[3], u[4] end\n"
           "  return DefaultHotKey(list, i)\n"
           "end\n"
           "function ChangeUserHotKey(list, i, name, key, modifier)\n"
           "  if UserHotKeys[list] == nil or HotKeyList[list][i] == nil then return end\n"
           "  local text = ''\n"
           "  if key ~= 0 then text = GetKeyDes(key, modifier) end\n"
           "  UserHotKeys[list][i] = { key, modifier, text, name }\n"
           "end\n"
           "function SaveUserHotKeys(file)\n"
           "  local f = io.open(file, 'w')\n"
           "  if f == nil then return end\n"
           "  f:write('-- the keys chosen in the key settings\\n')\n"
           "  for list = 1, 3 do\n"
           "    for i, u in pairs(UserHotKeys[list]) do\n"
           "      f:write(string.format('UserHotKeys[%d][%d] = { %d, %d, %q, %q }\\n', list, i, u[1], u[2], "
           "u[3], u[4]))\n"
           "    end\n"
           "  end\n"
           "  f:close()\n"
           "end\n"
           "-- a key answers the behaviour of the entry that has it now; one the player moved away no "
           "longer\n"
           "-- answers its old behaviour\n"
           "local DefaultBehaviour = GetBehaviorOfHotKey\n"
           "HotKeyListBase = { [1] = 0, [2] = 100, [3] = 200 }\n"
           "function GetBehaviorOfHotKey(key, modifier)\n"
           "  for list = 1, 3 do\n"
           "    for i, _ in pairs(HotKeyList[list]) do\n"
           "      local k, m = GetHotKey(list, i)\n"
           "      if k ~= 0 and k == key and m == modifier then return HotKeyListBase[list] + i end\n"
           "    end\n"
           "  end\n"
           "  local b = DefaultBehaviour(key, modifier)\n"
           "  for list = 3, 1, -1 do\n"
           "    if b >= HotKeyListBase[list] then\n"
           "      if UserHotKeys[list][b - HotKeyListBase[list]] ~= nil then return -1 end\n"
           "      break\n"
           "    end\n"
           "  end\n"
           "  return b\n"
           "end\n"
           "local saved = loadfile('SaveData\\\\UserKeys.lua')\n"
           "if saved ~= nil then pcall(saved) end\n";
}

} // namespace mkclient
