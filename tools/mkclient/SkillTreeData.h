#pragma once
// The demo's skill tree: the novice's two tabs of skills with what each needs, the tabs' names,
// the skills' icons, the tree window's bars and empty cells, and its texts.
#include "ControlData.h"
#include "LoginData.h"
#include "SceneData.h"
#include "SkillTreeTexts.h"
#include "UiData.h"

#include <map>
#include <string>
#include <vector>

namespace mkclient {

/// One skill of the demo tree: tab, id, identifier (its icon is item\<identifier>.bmp), shown
/// name, cell, highest level, raised with points (1) or not (0), the skills it needs and its
/// icon's colours.
struct DemoTreeSkill {
    int tab, id;
    const char* identifier;
    const char* name;
    int cell, maxLevel, learnable;
    std::vector<std::pair<int, int>> needs;
    uint32_t ring, inside;
};

inline const std::vector<DemoTreeSkill>& DemoTreeSkills() {
    static const std::vector<DemoTreeSkill> skills = {
        {0, 1, "BasicTraining", "Basic Training", 0, 9, 1, {}, 0x405080, 0xA0C0F0},
        {0, 28, "Heal", "Heal", 2, 10, 1, {{1, 3}}, 0x307040, 0x80E090},
        {0, 2, "SwordDrill", "Sword Drill", 7, 10, 1, {{1, 5}}, 0x704020, 0xE0A060},
        {0, 3, "SteadyBreath", "Steady Breath", 9, 5, 1, {{28, 6}, {2, 2}}, 0x206070, 0x70D0E0},
        {0, 4, "LanternGift", "Lantern Gift", 14, 1, 0, {}, 0x706010, 0xF0D040},
        {0, 29, "KindleWard", "Kindle Ward", 16, 5, 1, {{4, 1}}, 0x702020, 0xF07050},
        {1, 30, "TrailSense", "Trail Sense", 0, 3, 1, {{1, 2}}, 0x305030, 0xB0E070},
        {1, 31, "CampCraft", "Camp Craft", 8, 5, 1, {{30, 1}}, 0x503010, 0xD09050},
    };
    return skills;
}

/// A learned skill no tree holds (the tree window's last tab).
inline const DemoTreeSkill& DemoLooseSkill() {
    static const DemoTreeSkill rest{-1, 411, "QuickRest", "Quick Rest", -1, 1, 0, {}, 0x404060, 0xC0C0F0};
    return rest;
}

/// The skill tree's Lua lines: the names of the tree's skills, the tabs' names by job, and the
/// tree the skill list asks for when it builds its view.
inline std::string SkillTreeScript() {
    std::string s = "-- the demo tree's skills: identifier and shown name\n";
    auto name = [&s](const DemoTreeSkill& k) {
        s += "SkillNames[" + std::to_string(k.id) + "] = { '" + k.identifier + "', '" + k.name + "' }\n";
    };
    for (const DemoTreeSkill& k : DemoTreeSkills())
        name(k);
    name(DemoLooseSkill());
    s += "-- the tabs' names by job (the names of job 0 stand in for a missing one)\n"
         "SkillTabNames = { [0] = { 'Novice', 'Field Craft', 'Mastery' } }\n"
         "function JobSkillTab_GetTabName(job)\n"
         "  local t = SkillTabNames[job]\n"
         "  if t == nil then return nil, nil, nil end\n"
         "  return t[1], t[2], t[3]\n"
         "end\n"
         "-- per job: tab, id, cell, highest level, raised with points, then the needed {id, level}\n"
         "SkillTreeRows = { [0] = {\n";
    for (const DemoTreeSkill& k : DemoTreeSkills()) {
        s += "  { " + std::to_string(k.tab) + ", " + std::to_string(k.id) + ", " + std::to_string(k.cell) + ", " +
             std::to_string(k.maxLevel) + ", " + std::to_string(k.learnable);
        for (const auto& [id, level] : k.needs)
            s += ", " + std::to_string(id) + ", " + std::to_string(level);
        s += " },\n";
    }
    s += "} }\n"
         "function InitSkillTreeView(job, kind)\n"
         "  local rows = SkillTreeRows[job]\n"
         "  if rows == nil then return end\n"
         "  for _, r in ipairs(rows) do\n"
         "    c_AddSkillList(r[1], r[2], SkillNames[r[2]][1], r[3], r[4], r[5])\n"
         "  end\n"
         "  for _, r in ipairs(rows) do\n"
         "    local i = 6\n"
         "    while r[i] ~= nil do c_AddNeedSkillList(r[2], r[i], r[i + 1]) i = i + 2 end\n"
         "  end\n"
         "end\n";
    return s;
}

/// Pictures relative to the interface folder (the raise and arrow buttons are the companion
/// skill list's).
inline std::vector<UiFile> MakeSkillTreePictureFiles() {
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    // The title bar (20 high) and the bottom bar (32 high), each of a left end, a middle piece
    // drawn every five pixels and a right end.
    add("basic_interface/skill_upbar_left.bmp", 12, 20, Panel(12, 20, 0x90A8D0, 0x6078A8, 0x405070));
    add("basic_interface/skill_upbar_mid.bmp", 5, 20, Panel(5, 20, 0x90A8D0, 0x6078A8, 0x90A8D0));
    add("basic_interface/skill_upbar_right.bmp", 12, 20, Panel(12, 20, 0x90A8D0, 0x6078A8, 0x405070));
    add("basic_interface/skill_botbar_left.bmp", 12, 32, Panel(12, 32, 0xE8ECF4, 0xC8D0E0, 0x8090A8));
    add("basic_interface/skill_botbar_mid.bmp", 5, 32, Panel(5, 32, 0xE8ECF4, 0xC8D0E0, 0xE8ECF4));
    add("basic_interface/skill_botbar_right.bmp", 12, 32, Panel(12, 32, 0xE8ECF4, 0xC8D0E0, 0x8090A8));
    // An empty cell: a faint well with a dotted rim, magenta around it.
    {
        std::vector<uint32_t> px(28 * 28, 0xFF00FF);
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 28; ++x) {
                const bool rim = x == 0 || y == 0 || x == 27 || y == 27;
                if (rim && (x + y) % 2 == 0)
                    px[static_cast<size_t>(y * 28 + x)] = 0xB0B8C8;
                else if (!rim)
                    px[static_cast<size_t>(y * 28 + x)] = 0xF4F6FA;
            }
        add("basic_interface/no_skill.bmp", 28, 28, px);
    }
    // The unified-server choice's backgrounds: six figures a row, or nine.
    add("login_interface/selCharForIntergration.bmp", 540, 400, Panel(540, 400, 0xE8ECF4, 0xC8D0E0, 0x405070));
    add("login_interface/selCharForIntergration2.bmp", 783, 400, Panel(783, 400, 0xE8ECF4, 0xC8D0E0, 0x405070));
    // The rename window's background.
    add("login_interface/change_name.bmp", 184, 105, Panel(184, 105, 0xE8ECF4, 0xC8D0E0, 0x405070));
    // The skills' icons (Heal's is the shortcut bar's): a ring in the skill's colours.
    for (const DemoTreeSkill& k : DemoTreeSkills())
        if (std::string(k.identifier) != "Heal")
            add(std::string("item/") + k.identifier + ".bmp", 24, 24, Disc(24, 24, 11, k.ring, k.inside, 7));
    add(std::string("item/") + DemoLooseSkill().identifier + ".bmp", 24, 24,
        Disc(24, 24, 11, DemoLooseSkill().ring, DemoLooseSkill().inside, 7));
    return f;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> SkillTreePictureFiles() {
    static const std::vector<UiFile> kept = MakeSkillTreePictureFiles();
    return kept;
}

/// The collection slot machine, relative to the client folder: eight pictures of a lit lamp
/// moving along three bulbs; action 0 spins through them, action 1 runs on to a result (frame 7
/// a win, frame 3 a miss). The picture's centre is the sprite's origin.
inline std::vector<UiFile> MakeCollectionSpriteFiles() {
    using namespace scene_detail;
    SpritePair slot{"data/sprite/collection_slotmachine", {}, {}};
    for (int k = 0; k < 8; ++k)
        slot.spr.trueColour.push_back(Picture(64, 64, [k](int x, int y) {
            const bool edge = x < 2 || y < 2 || x > 61 || y > 61;
            const int lamp = (x - 5) / 18, dy = y - 32, dx = (x - 5) % 18 - 8;
            const bool bulb = x >= 5 && lamp < 3 && dx * dx + dy * dy < 49;
            const bool lit = bulb && lamp == k % 3;
            const uint32_t win = k == 7 ? 0x30C050u : k == 3 ? 0xC03030u : 0xF0C040u;
            return 0xFF000000u | (edge ? 0x403020u : lit ? win : bulb ? 0x807060u : 0xF4ECD8u);
        }));
    const auto frame = [](int k) {
        ActMotionDef m = Centred(k, 64, 64, 32);
        return m;
    };
    std::vector<ActMotionDef> spin, run;
    for (int k = 0; k < 8; ++k) {
        spin.push_back(frame(k));
        run.push_back(frame(k));
    }
    slot.act.actions = {spin, run};
    return {{slot.base + ".spr", Bytes(slot.spr.Bytes())}, {slot.base + ".act", Bytes(slot.act.Bytes())}};
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> CollectionSpriteFiles() {
    static const std::vector<UiFile> kept = MakeCollectionSpriteFiles();
    return kept;
}

} // namespace mkclient
