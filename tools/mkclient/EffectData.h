#pragma once
// The effect data of the demo client: the textures of the emitters and of the STR animations, one
// generated STR animation under every file name the STR effect plays, the effect scripts of the
// main Lua state (force-render answer, two hat effects, the tool-data readers) and the demo map's
// version-2 effect-tool file for its placed emitters.
// The skill effects' table of STR names is data alone, shared with the client.
#include "../../src/effect/EffectStrFiles.h"
#include "ImageFiles.h"
#include "Maps.h"
#include "UiData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace mkclient {

namespace effect_detail {

inline std::string Bytes(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

/// A soft round spot (black rim: the effects add their light), or a ring when `ring` is set.
inline std::string Spot(uint32_t rgb, bool ring = false, int side = 32) {
    std::vector<uint32_t> px;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = (x + 0.5f) / side * 2 - 1, dy = (y + 0.5f) / side * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float f =
                ring ? std::max(0.0f, 1.0f - std::fabs(d - 0.7f) * 5.0f) : std::max(0.0f, 1.0f - d);
            auto c = [&](int s) { return static_cast<uint32_t>(((rgb >> s) & 0xFF) * f) << s; };
            px.push_back(0xFF000000u | c(16) | c(8) | c(0));
        }
    return Bytes(imagefiles::Bmp24(side, side, px));
}

/// The wall of the ring primitives: bright at its foot (the image's bottom row), fading to black
/// at its top, with faint vertical streaks.
inline std::string Wall(uint32_t rgb, int side = 32) {
    std::vector<uint32_t> px;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float rise = static_cast<float>(y) / static_cast<float>(side - 1);
            const float streak = (x % 8 < 4) ? 1.0f : 0.75f;
            const float f = rise * rise * streak;
            auto c = [&](int s) { return static_cast<uint32_t>(((rgb >> s) & 0xFF) * f) << s; };
            px.push_back(0xFF000000u | c(16) | c(8) | c(0));
        }
    return Bytes(imagefiles::Bmp24(side, side, px));
}

/// A flip-book frame of the sign primitive: a face whose hue turns with the frame and a bar that
/// slides across it, so that the playing frames show.
inline std::string SignFrame(int frame) {
    constexpr int side = 16;
    std::vector<uint32_t> px;
    const auto hue = static_cast<uint32_t>(frame * 255 / 116);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool bar = (x + frame) % side < 3;
            const bool rim = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            px.push_back(bar || rim ? 0xFFFFFFFFu : 0xFF000000u | hue << 16 | 0x60u << 8 | (255 - hue));
        }
    return Bytes(imagefiles::Bmp24(side, side, px));
}

/// A bolt's side: white along its middle, fading to black at both long edges.
inline std::string Bolt(int side = 16) {
    std::vector<uint32_t> px;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float f = std::max(0.0f, 1.0f - std::fabs((y + 0.5f) / side * 2 - 1));
            const auto c = static_cast<uint32_t>(255 * f);
            px.push_back(0xFF000000u | c << 16 | c << 8 | c);
        }
    return Bytes(imagefiles::Bmp24(side, side, px));
}

/// A frame of falling water: bright streaks that move down a third of the image a frame.
inline std::string Water(int frame, int side = 16) {
    std::vector<uint32_t> px;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int row = (y + frame * side / 3) % side;
            const bool streak = (x * 5 + row) % 7 < 2;
            const auto c = static_cast<uint32_t>(streak ? 230 : 70);
            px.push_back(0xFF000000u | (c / 2) << 16 | (c * 3 / 4) << 8 | c);
        }
    return Bytes(imagefiles::Bmp24(side, side, px));
}

/// A feather: a pale vane along the image's length, bright at its tip.
inline std::string Feather(int side = 32) {
    std::vector<uint32_t> px;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float across = std::fabs((x + 0.5f) / side * 2 - 1);
            const float along = static_cast<float>(y) / static_cast<float>(side - 1);
            const float f = std::max(0.0f, 1.0f - across * (1.5f - 0.5f * along)) * (0.4f + 0.6f * along);
            const auto c = static_cast<uint32_t>(255 * f);
            px.push_back(0xFF000000u | c << 16 | c << 8 | c);
        }
    return Bytes(imagefiles::Bmp24(side, side, px));
}

/// A white shape on black (the effects add their light) from a brightness field over the square
/// -1..1, cut to 0..1.
template <class Field> std::string Shape(Field field, int side = 32) {
    std::vector<uint32_t> px;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float u = (x + 0.5f) / side * 2 - 1, v = (y + 0.5f) / side * 2 - 1;
            const auto c = static_cast<uint32_t>(255 * std::clamp(field(u, v), 0.0f, 1.0f));
            px.push_back(0xFF000000u | c << 16 | c << 8 | c);
        }
    return Bytes(imagefiles::Bmp24(side, side, px));
}

/// The spark primitives' five shapes: a four-pointed star, a thin cross, a ring, a soft dot and an
/// eight-rayed burst.
inline std::string SparkShape(int shape) {
    return Shape([shape](float u, float v) {
        const float r = std::sqrt(u * u + v * v), thin = std::min(std::fabs(u), std::fabs(v));
        switch (shape) {
        case 0:
            return 1 - thin * 6 - r * 0.6f;
        case 1:
            return (1 - thin * 10) * (1 - r * 0.3f);
        case 2:
            return 1 - std::fabs(r - 0.6f) * 6;
        case 3:
            return (1 - r * 1.2f) * (1 - r * 1.2f);
        default:
            return (1 - r) * (0.5f + 0.5f * std::cos(8 * std::atan2(v, u)));
        }
    });
}

/// The bar of the growing-bar primitive: bright along its middle, soft at its sides.
inline std::string Bar() {
    return Shape([](float u, float v) { return (1 - std::fabs(u) * 2.5f) * (1 - std::fabs(v) * 0.3f); });
}

/// A diamond, bright at its centre.
inline std::string Diamond() {
    return Shape([](float u, float v) { return 1 - (std::fabs(u) + std::fabs(v)); });
}

/// The burst spark's three flash frames: a glow that widens frame by frame.
inline std::string Flash(int frame) {
    return Shape([frame](float u, float v) {
        return 1 - std::sqrt(u * u + v * v) * (1.6f - 0.4f * static_cast<float>(frame));
    });
}

/// A three-layer animation of 60 frames: a turning ring that grows and fades, and a spark that
/// rises; layer 0 is the animation's frame layer and is not drawn.
inline std::string Animation() {
    maps::StrKey base, spin, end;
    base.ax[0] = base.ax[2] = -40, base.ax[1] = base.ax[3] = 40;
    base.ay[0] = base.ay[1] = -40, base.ay[2] = base.ay[3] = 40;
    spin.type = 1;
    spin.x = spin.y = spin.u = spin.v = spin.us = spin.vs = 0;
    for (int i = 0; i < 4; ++i) {
        spin.ax[i] = (i == 0 || i == 2) ? -0.6f : 0.6f;
        spin.ay[i] = i < 2 ? -0.6f : 0.6f;
        spin.rgba[i] = i == 3 ? -4.0f : 0.0f;
    }
    spin.angle = 12;
    end.frame = 60;
    maps::StrKey spark = base, rise = spin;
    for (int i = 0; i < 4; ++i) {
        spark.ax[i] *= 0.4f;
        spark.ay[i] *= 0.4f;
        rise.ax[i] = rise.ay[i] = 0;
    }
    rise.y = -2.5f;
    rise.angle = 0;
    maps::StrFile f;
    f.layers = {maps::StrLayer{{"ring"}, 0}, maps::StrLayer{{"ring"}, 0}, maps::StrLayer{{"spark"}, 0}};
    f.layerKeys = {{base, end}, {base, spin, end}, {spark, rise, end}};
    const auto b = f.Build();
    return Bytes(b);
}

/// Every STR file name the STR effect plays (UTF-8, '\' separated).
inline std::vector<std::string> StrNames() {
    std::vector<std::string> names = {"빨간포션.str",
                                      "주홍포션.str",
                                      "노란포션.str",
                                      "하얀포션.str",
                                      "파란포션.str",
                                      "초록포션.str",
                                      "fruit.str",
                                      "fruit_.str",
                                      "술식전개3.str",
                                      "술식전개4.str",
                                      "술식전개2.str",
                                      "술식전개5.str",
                                      "jyumonjikiri.str",
                                      "setsudan.str",
                                      "red_cross.str",
                                      "ez_cure.str",
                                      "허무의그림자.str",
                                      "술식해방.str",
                                      "불길한붉은달빛.str",
                                      "초승달2.str",
                                      "흐린달빛환상2.str",
                                      "cloudh.str",
                                      "moonstar.str",
                                      "strangelights.str",
                                      "superstar.str",
                                      "RL_C_MAKER\\deffender.str",
                                      "RL_HAMER_GOD\\hogg2.str",
                                      "RL_MESS_SPIRAL\\S5.str",
                                      "RL_FIRE_RAIN\\fire_rain.str",
                                      "RL_BANISHING_BUSTER\\vanishing1.str",
                                      "RL_SLUGSHOT\\slug.str",
                                      "RL_d_tail\\dtdt.str",
                                      "RL_EXPLOSION\\boom.str",
                                      "RL_C_MAKER\\cm.str",
                                      "RL_QUICK_DRAW\\qd2.str",
                                      "RL_P_ALTER\\platinum.str",
                                      "RL_STORM\\S_STORM.str",
                                      "EFST_DECORATION_OF_MUSIC\\note_1.str",
                                      "efst_flowersmoke\\flowersmoke.str",
                                      "efst_fstone\\fstone.str",
                                      "efst_qscaraba\\qscaraba.str",
                                      "efst_ljosalfar\\ljosalfar.str",
                                      "efst_happiness_star\\moonstar2.str",
                                      "efst_maple_falls\\maple_falls.str",
                                      "Arrows_Effect_finish\\pol.str",
                                      "efst_magical_feather\\magical_feather.str",
                                      "efst_mermaid_loging\\bubblebubble.str",
                                      "ach_complete\\ppring3.str",
                                      "efst_time_accessory\\time_accessory.str",
                                      "su_freshshrimp\\su_freshshrimp.str",
                                      "su_sv_stemspear\\su_sv_stemspear.str",
                                      "su_tunabelly\\su_tunabelly.str",
                                      "su_scratch\\su_scratch.str",
                                      "su_bite\\su_bite.str",
                                      "su_scaroftarou\\su_scaroftarou.str",
                                      "su_arclousedash\\su_arclousedash.str",
                                      "su_pickypeck\\su_pickypeck.str",
                                      "su_bunchofshrimp\\su_bunchofshrimp.str",
                                      "bite_scar\\bite_scar.str",
                                      "wide_critical_wound\\wide_critical_wound.str",
                                      "su_grooming\\su_grooming.str",
                                      "su_chattering\\su_chattering.str",
                                      "su_hiss\\su_hiss.str",
                                      "su_powerofflock\\su_powerofflock.str",
                                      "su_svg_spirit\\su_svg_spirit.str",
                                      "RL_fire_dance\\firedance.str",
                                      "RL_richs_coin_A\\reachs.str",
                                      "RL_anti_material\\anti.str",
                                      "RL_e_chain\\eternal.str",
                                      "RL_heat_barrel\\htb.str",
                                      "RL_h_mine\\mine.str",
                                      "we_oneforever\\we_oneforever.str",
                                      "we_cheerup\\we_cheerup.str",
                                      "Quagmire\\Quagmire.str",
                                      "lord_of_vermillion\\lord_of_vermillion.str",
                                      "solar_burst\\solar_burst.str",
                                      "sj_document\\sj_document.str",
                                      "falling_star\\falling_star.str",
                                      "flash_kick\\flash_kick.str",
                                      "soul_golem\\soul_golem.str",
                                      "newmoon_kick\\newmoon_kick.str",
                                      "fullmoon_kick\\fullmoon_kick.str",
                                      "soul_curse\\soul_curse.str",
                                      "prominence_kick\\prominence_kick.str",
                                      "hat_halo\\hat_halo.str",
                                      "hat_sparks\\hat_sparks.str"};
    for (int i = 1; i <= 3; ++i)
        names.push_back("MeteorStorm\\meteor" + std::to_string(i) + ".str");
    // The skill effects' animations, numbered ones under each number they may draw.
    for (const effect_str::StrFileRow& row : effect_str::kStrFiles)
        for (const char* file : {row.file, row.minFile}) {
            if (!file)
                continue;
            const std::string name = file;
            const size_t at = name.find("%d");
            for (int n = 1; n <= std::max(row.pick, 1); ++n) {
                const std::string one =
                    at == std::string::npos ? name : name.substr(0, at) + std::to_string(n) + name.substr(at + 2);
                if (std::find(names.begin(), names.end(), one) == names.end())
                    names.push_back(one);
            }
        }
    return names;
}

/// The script side of the effect engine in the main Lua state: no force-rendered effect, two hat
/// effects (a halo over the head, drawn behind the character, and sparks), and the readers of
/// the effect-tool data, which walk a table of {kind, values...} rows per placed effect.
inline const char* EffectScript() {
    return "function IsForceRenderEffect(id) return false end\n"
           "hatEffectTable = {\n"
           "  { res = \"hat_halo\\\\hat_halo.str\", x = 0, y = 4, before = true },\n"
           "  { res = \"hat_sparks\\\\hat_sparks.str\", x = 2, y = 0, before = false },\n"
           "}\n"
           "function GetTableSizeForC(name) return #_G[name] end\n"
           "function GetHatEffectID(i) return -1 end\n"
           "function GetHatEfResName(i) return hatEffectTable[i] and hatEffectTable[i].res or \"\" end\n"
           "function GetHatEfPosX(i) return hatEffectTable[i] and hatEffectTable[i].x or 0 end\n"
           "function GetHatEfPos(i) return hatEffectTable[i] and hatEffectTable[i].y or 0 end\n"
           "function IsIgnoredRidingState(i) return false end\n"
           "function IsRenderBeforeCharacter(i) return hatEffectTable[i] ~= nil and hatEffectTable[i].before "
           "end\n"
           "function IsExistValue(name) return _G[name] ~= nil end\n"
           "function GetValue(name) return _G[name] or 0 end\n"
           // The setter is looked up when the reader runs: the client may register its C
           // functions after this script has been loaded.
           "local function reader(setter)\n"
           "  return function(name)\n"
           "    local set = _G[setter]\n"
           "    if not set then return end\n"
           "    for i, e in ipairs(_G[name] or {}) do\n"
           "      for _, row in ipairs(e) do set(i - 1, unpack(row)) end\n"
           "    end\n"
           "  end\n"
           "end\n"
           "ReadEmitterInfoz_ver_1_0 = reader(\"SetEmitterInfo\")\n"
           "ReadEmitterInfoz = reader(\"SetEmitterInfo\")\n"
           "ReadAnimatedEmitterInfoz = reader(\"SetAnimatedEmitterInfo\")\n"
           "ReadMagicFloorInfoz = reader(\"SetMagicFloorInfo\")\n"
           "ReadEvilsPawInfoz = reader(\"SetEvilsPawInfo\")\n"
           "function ReadEffectInfoz(name)\n"
           "  for id, list in pairs(_G[name] or {}) do\n"
           "    for i, e in ipairs(list) do\n"
           "      for _, row in ipairs(e) do SetOtherEffectInfo(id, i - 1, unpack(row)) end\n"
           "    end\n"
           "  end\n"
           "end\n";
}

/// The demo map's tool data: a warm smoke column, a blue spray and the animated emitter.
inline const char* DemoToolData() {
    return "_demo_effect_version = 2\n"
           "_demo_emitterInfo = {\n"
           "  { {14, 60}, {1, -1.5, -2, -1.5}, {2, 1.5, -8, 1.5}, {3, 0.2, 1.2, 0}, {5, 2, 1, 2},\n"
           "    {6, 120, 80, 50, 255}, {7, 20, 40}, {8, 1.5, 3.5}, {9, 2, 4}, {10, \"smoke2.bmp\"}, {0} },\n"
           "  { {14, 50}, {1, -4, -6, -4}, {2, 4, -9, 4}, {3, 0, 6, 0}, {6, 90, 160, 255, 255},\n"
           "    {7, 40, 80}, {8, 1, 2.5}, {9, 1.5, 2.5}, {10, \"spark.bmp\"}, {0} },\n"
           "}\n"
           "_demo_animatedEmitterInfo = {\n"
           "  { {8, 6, 12}, {7, 2, 4}, {0} },\n"
           "}\n"
           "_demo_magicfloorInfo = {\n"
           "  { {42, 18}, {17, 0}, {18, 45}, {19, 170}, {0} },\n"
           "}\n"
           "_demo_evilsPawInfo = {\n"
           "  { {8, 24}, {11, 4}, {44, 0, -20, 0}, {0} },\n"
           "}\n";
}

} // namespace effect_detail

/// The effect files of the demo client, as (UTF-8 path, bytes).
inline std::vector<UiFile> MakeEffectFiles() {
    using namespace effect_detail;
    const std::string lua = "data/LuaFiles514/Lua Files/";
    std::vector<UiFile> files = {
        {"data/texture/smoke2.bmp", Spot(0xE0E0E0)},
        {"data/texture/spark.bmp", Spot(0xFFFFFF, false, 16)},
        {"data/texture/effect/prim_wall.bmp", Wall(0x80C0FF)},
        {"data/texture/effect/prim_spot.bmp", Spot(0xFFE0A0)},
        {"data/texture/effect/prim_bolt.bmp", Bolt()},
        {"data/texture/effect/prim_feather.bmp", Feather()},
        {"data/texture/effect/prim_orb.bmp", Spot(0xFFFFFF)},
        {"data/texture/effect/prim_halo.bmp", Spot(0xFFFFFF, true)},
        {lua + "EffectTool/ForceRenderEffect.lua", EffectScript()},
        {lua + "EffectTool/demo.lua", DemoToolData()},
    };
    for (int i = 0; i < 3; ++i)
        files.push_back({"data/texture/effect/prim_water" + std::to_string(i) + ".bmp", Water(i)});
    for (int i = 0; i < 5; ++i)
        files.push_back({"data/texture/effect/prim_spark" + std::to_string(i) + ".bmp", SparkShape(i)});
    for (int i = 0; i < 3; ++i)
        files.push_back({"data/texture/effect/prim_flash" + std::to_string(i) + ".bmp", Flash(i)});
    files.push_back({"data/texture/effect/prim_bar.bmp", Bar()});
    files.push_back({"data/texture/effect/prim_diamond.bmp", Diamond()});
    for (int i = 0; i < 117; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "data/texture/effect/prim_sign%03d.bmp", i);
        files.push_back({name, SignFrame(i)});
    }
    const char* letters = "abcde";
    for (int i = 0; i < 5; ++i) {
        files.push_back({std::string("data/texture/effect/shockwave_") + letters[i] + ".bmp",
                         Spot(0x40A0FF + static_cast<uint32_t>(i) * 0x200000, true)});
        if (i < 3)
            files.push_back({std::string("data/texture/effect/plazma_") + letters[i] + ".bmp",
                             Spot(0xC060FF - static_cast<uint32_t>(i) * 0x002000)});
    }
    const std::string animation = Animation();
    std::vector<std::string> folders = {""};
    for (const std::string& name : StrNames()) {
        std::string path = name;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        files.push_back({"data/texture/effect/" + path, animation});
        const size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    // An animation in a folder takes its textures from that folder.
    for (const std::string& folder : folders) {
        files.push_back({"data/texture/effect/" + folder + "ring.bmp", Spot(0xFFB050, true)});
        files.push_back({"data/texture/effect/" + folder + "spark.bmp", Spot(0xFFF0A0, false, 16)});
    }
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> EffectFiles() {
    static const std::vector<UiFile> kept = MakeEffectFiles();
    return kept;
}

} // namespace mkclient
