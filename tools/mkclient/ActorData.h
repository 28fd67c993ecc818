#pragma once
// The demo client's dressing and creatures: two headgears, a dagger with its glow, a cape, the
// emotion and cart sprites, the monsters named by the job-name table, the graffiti letters, and
// the scripts that answer the character drawing's questions (headgear order, cape over or under
// the body, item offsets of the small race) and name the weapon and the cape.
#include "Maps.h"
#include "PcData.h"
#include "PixelFont.h"
#include "platform/text/Codepage.h"

#include <array>
#include <string>
#include <vector>

namespace mkclient {

namespace actor_detail {

using namespace scene_detail;
using vel::test::ActAttach;

constexpr int kPcActions = 104;

/// One picture for every action and motion of a character layer: four motions per action so
/// that the layer follows the body's motion count; `anchored` puts the head's anchor on it. (x, y)
/// is the picture's top-left corner.
inline SpritePair Layer(const std::string& base, SprTrueImage image, int x, int y, bool anchored) {
    SpritePair p{base, {}, {}};
    const int w = image.width, h = image.height;
    p.spr.trueColour.push_back(std::move(image));
    for (int a = 0; a < kPcActions; ++a) {
        std::vector<ActMotionDef> motions;
        for (int m = 0; m < 4; ++m) {
            ActMotionDef motion;
            ActClip c;
            c.x = StoredOffset(x, w);
            c.y = StoredOffset(y, h);
            c.type = 1;
            c.width = w;
            c.height = h;
            motion.clips.push_back(c);
            if (anchored)
                motion.attach.push_back(ActAttach{0, 0, 0});
            motions.push_back(motion);
        }
        p.act.actions.push_back(motions);
    }
    p.act.delays.assign(kPcActions, 6.0f);
    return p;
}

/// A cap over the crown of the head.
inline SprTrueImage Cap(uint32_t rgb) {
    return Picture(14, 7, [rgb](int x, int y) {
        if (y == 6)
            return 0xFF000000u | (rgb >> 1 & 0x7F7F7F);
        return Blob(x, y, 14, 12, rgb);
    });
}

/// A crown of leaves: a green band with points.
inline SprTrueImage LeafCrown() {
    return Picture(14, 6, [](int x, int y) {
        if (y >= 3)
            return 0xFF3C8C3Cu;
        return x % 4 == 1 && y >= 1 ? 0xFF50B450u : 0u;
    });
}

inline SprTrueImage Dagger(bool glow) {
    return Picture(6, 14, [glow](int x, int y) {
        if (glow)
            return (x + y) % 3 == 0 ? 0xFFFFF0A0u : 0u;
        if (y >= 10)
            return x >= 1 && x <= 4 ? 0xFF604020u : 0u; // the grip
        return x == 2 || x == 3 ? 0xFFC8D0D8u : 0u;
    });
}

inline SprTrueImage Cape(uint32_t rgb) {
    return Picture(16, 20, [rgb](int x, int y) {
        const int half = 5 + y / 6;
        return x >= 8 - half && x < 8 + half ? 0xFF000000u | rgb : 0u;
    });
}

/// Emotion bubbles: action a shows a round bubble with a mark of its own colour.
inline SpritePair Emotions() {
    SpritePair p{"data/sprite/이팩트/emotion", {}, {}};
    constexpr int kActions = 100;
    for (int a = 0; a < kActions; ++a) {
        const uint32_t mark = 0xFF000000u | ((a * 97 % 200 + 40) << 16) | ((a * 57 % 200 + 40) << 8) |
                              static_cast<uint32_t>(a * 31 % 200 + 40);
        p.spr.trueColour.push_back(Picture(18, 16, [mark](int x, int y) {
            const uint32_t bubble = Blob(x, y, 18, 14, 0xFFFFFF);
            if (y >= 14)
                return x >= 5 && x <= 7 - (y - 14) ? 0xFFFFFFFFu : 0u;
            const bool centre = x >= 6 && x < 12 && y >= 4 && y < 10;
            return bubble && centre ? mark : bubble;
        }));
        // The bubble bobs for about a second and a half (an emotion plays its motions once).
        std::vector<ActMotionDef> motions;
        for (int m = 0; m < 8; ++m)
            motions.push_back(Centred(a, 18, 16, m % 4 < 2 ? 0 : 2));
        p.act.actions.push_back(motions);
    }
    p.act.delays.assign(kActions, 8.0f);
    return p;
}

/// A cart in eight directions under one of the names the game mode's mark table gives carts.
inline SpritePair Cart(const std::string& name) {
    SpritePair p{"data/sprite/이팩트/" + name, {}, {}};
    p.spr.trueColour.push_back(Picture(20, 14, [](int x, int y) {
        if (y >= 10)
            return Blob(x % 8, y - 10, 6, 4, 0x303030) ? 0xFF303030u : 0u;
        return y == 0 || x == 0 || x == 19 ? 0xFF6A4A28u : 0xFF9C7444u;
    }));
    for (int d = 0; d < 8; ++d)
        p.act.actions.push_back({Centred(0, 20, 14, 0)});
    return p;
}

/// The screen timer's digits: frames 0 to 9 the digits, frame 10 the separator, white with a
/// dark edge so that they read over any ground.
inline SpritePair TimeFont() {
    SpritePair p{"data/sprite/이팩트/TimeFont", {}, {}};
    constexpr int kW = 30, kH = 40;
    std::vector<ActMotionDef> motions;
    for (int f = 0; f <= 10; ++f) {
        static const std::array<uint8_t, 7> kColon = {0x00, 0x04, 0x04, 0x00, 0x04, 0x04, 0x00};
        const auto& rows = f < 10 ? LetterRows(static_cast<char>('0' + f)) : kColon;
        const auto lit = [&rows](int x, int y) {
            const int bx = (x - 2) / 5, by = (y - 2) / 5;
            return x >= 2 && y >= 2 && bx < 5 && by < 7 && (rows[static_cast<size_t>(by)] >> (4 - bx) & 1);
        };
        p.spr.trueColour.push_back(Picture(kW, kH, [&lit](int x, int y) {
            if (lit(x, y))
                return 0xFFFFFFFFu;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (lit(x + dx, y + dy))
                        return 0xFF202020u;
            return 0u;
        }));
        motions.push_back(Centred(f, kW, kH, 0));
    }
    p.act.actions.push_back(motions);
    p.act.delays.assign(1, 4.0f);
    return p;
}

/// The graffiti font: 32-pixel cells, eight a row: capitals from cell 0, small letters (drawn as
/// capitals) from 26, "?" 53, "!" 54, digits from 54 (the last cell of "!" is "0"'s).
inline std::string AlphabetBmp() {
    constexpr int kCell = 32, kSide = 8 * kCell;
    std::vector<uint32_t> px(kSide * kSide, 0);
    const auto draw = [&px](int cell, char c, uint32_t rgb) {
        const auto& rows = LetterRows(c);
        const int ox = cell % 8 * kCell + 3, oy = cell / 8 * kCell + 2;
        for (int r = 0; r < 7; ++r)
            for (int b = 0; b < 5; ++b)
                if (rows[static_cast<size_t>(r)] >> (4 - b) & 1)
                    for (int dy = 0; dy < 4; ++dy)
                        for (int dx = 0; dx < 5; ++dx)
                            px[static_cast<size_t>((oy + r * 4 + dy) * kSide + ox + b * 5 + dx)] = rgb;
    };
    for (int i = 0; i < 26; ++i) {
        draw(i, static_cast<char>('A' + i), 0xE04040);
        draw(26 + i, static_cast<char>('A' + i), 0x4060E0);
    }
    draw(53, '?', 0xF0C020);
    for (int d = 0; d < 10; ++d)
        draw(54 + d, static_cast<char>('0' + d), 0x30A030);
    return Bmp24(kSide, kSide, px);
}

/// A trap: a low plate with a raised trigger in the middle, on the trap texture.
inline std::string TrapModel() {
    maps::RsmFile m;
    m.textures = {"trap.bmp"};
    m.shadeType = 2;
    maps::RsmNode n;
    n.name = "main";
    n.verts = {{-3, 0, -3},  {3, 0, -3},  {-3, 0, 3},  {3, 0, 3},  {-3, -1, -3}, {3, -1, -3},
               {-3, -1, 3},  {3, -1, 3},  {-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {0, -3, 0}};
    n.tverts = {{0xFF000000, 0, 1}, {0xFF000000, 1, 1}, {0xFF000000, 0, 0}, {0xFF000000, 1, 0},
                {0xFF000000, 0.5f, 0.5f}};
    const uint16_t quads[5][4] = {{0, 1, 4, 5}, {1, 3, 5, 7}, {3, 2, 7, 6}, {2, 0, 6, 4}, {4, 5, 6, 7}};
    n.faces.clear();
    for (const auto& q : quads) {
        n.faces.push_back({{q[0], q[1], q[2]}, {0, 1, 2}, 0, 0, 1});
        n.faces.push_back({{q[1], q[3], q[2]}, {1, 3, 2}, 0, 0, 1});
    }
    const uint16_t spike[4][2] = {{8, 9}, {9, 11}, {11, 10}, {10, 8}};
    for (const auto& e : spike)
        n.faces.push_back({{e[0], e[1], 12}, {0, 1, 4}, 0, 0, 2});
    m.nodes = {n};
    const maps::Bytes b = m.Build();
    return std::string(b.begin(), b.end());
}

/// Riveted iron with a red warning ring.
inline std::string TrapTexture() {
    std::vector<uint32_t> px(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int dx = x - 16, dy = y - 16, d = dx * dx + dy * dy;
            px[static_cast<size_t>(y * 32 + x)] = d > 64 && d < 120          ? 0xC03020u
                                                  : (x % 10 == 2 && y % 10 == 2) ? 0x303030u
                                                                                 : 0x8890A0u;
        }
    return Bmp24(32, 32, px);
}

} // namespace actor_detail

/// The dressing, creature and letter files of the demo client.
inline std::vector<UiFile> MakeActorFiles() {
    using namespace actor_detail;
    std::vector<SpritePair> pairs;
    for (const char* sex : {"남", "여"}) {
        const std::string acc = std::string("data/sprite/악세사리/") + sex + "/" + sex;
        // The head image spans 24 pixels above its anchor: the cap sits on its crown. The dressing
        // is drawn at half the people's scale and doubled.
        pairs.push_back(Layer(acc + "_PlainCap", figure::Doubled(Cap(0x2850A0)), -14, -30, true));
        pairs.push_back(Layer(acc + "_HerbCrown", figure::Doubled(LeafCrown()), -14, -28, true));
        for (const char* job : {"초보자", "검사"}) {
            const std::string weapon = std::string("data/sprite/인간족/") + job + "/" + job + "_" + sex + "_단검";
            pairs.push_back(Layer(weapon, figure::Doubled(Dagger(false)), 10, -36, false));
            pairs.push_back(Layer(weapon + "_검광", figure::Doubled(Dagger(true)), 10, -36, false));
            pairs.push_back(Layer(std::string("data/sprite/로브/망토/") + sex + "/" + job + "_" + sex,
                                  figure::Doubled(Cape(0x902828)), -16, -52, false));
        }
    }
    pairs.push_back(Emotions());
    pairs.push_back(TimeFont());
    // A baby's cart reads its own act beside the grown-up's sprite: both names exist whole.
    for (const std::string base : {"손수레", "베이비손수레"})
        for (const char* n : {"", "1", "2", "3", "4"})
            pairs.push_back(Cart(base + n));
    for (const char* name : {"슈노손수레", "베이비슈노손수레", "선물상자카트", "선물상자카트_미니",
                             "포링싣은카트", "포링싣은카트_미니", "포링카트", "포링카트_미니"})
        pairs.push_back(Cart(name));
    for (int n = 5; n <= 8; ++n) {
        pairs.push_back(Cart("손수레" + std::to_string(n)));
        pairs.push_back(Cart("손수레" + std::to_string(n) + "베이비"));
    }
    pairs.push_back(Monster("data/sprite/몬스터/VELMOR_SLIME", 0x4CB450));
    pairs.push_back(Monster("data/sprite/몬스터/MARSH_TOAD", 0x7C8C3C));
    // The homunculus of job 6001 (its name in the companion job-name table).
    pairs.push_back(Monster("data/sprite/homun/LIF", 0xD070C0));
    std::vector<UiFile> files;
    for (const SpritePair& p : pairs) {
        files.push_back({p.base + ".spr", Bytes(p.spr.Bytes())});
        files.push_back({p.base + ".act", Bytes(p.act.Bytes())});
    }
    files.push_back({"data/texture/effect/alpabet.bmp", AlphabetBmp()});
    for (const char* trap : {"트랩01", "트랩02", "트랩03", "트랩03_3"})
        files.push_back({std::string("data/model/외부소품/") + trap + ".rsm", TrapModel()});
    files.push_back({"data/texture/trap.bmp", TrapTexture()});
    const std::string lua = "data/LuaFiles514/Lua Files/";
    // The client joins these names into sprite file names, which are in the code page of file
    // names (CP949) in either folder language: the scripts hold them in that code page too.
    using plat::codepage::K;
    files.push_back({lua + "DataInfo/WeaponTable.lua", "-- weapon sprite names by weapon type\n"
                                                       "WeaponNameTable = { [1] = \"" + K("_단검") + "\" }\n"});
    files.push_back({lua + "DataInfo/WeaponTable_F.lua", "function ReqWeaponName(id) return WeaponNameTable[id] end\n"});
    files.push_back(
        {lua + "DataInfo/SpriteRobeId.lua", "-- capes by robe id\nRobeNames = { [1] = \"" + K("망토") + "\" }\n"});
    files.push_back(
        {lua + "DataInfo/SpriteRobeName_F.lua", "function ReqRobSprName(id) return RobeNames[id] end\n"});
    files.push_back({lua + "DataInfo/SpriteRobeName.lua", "-- (the names are in SpriteRobeId)\n"});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> ActorFiles() {
    static const std::vector<UiFile> kept = MakeActorFiles();
    return kept;
}

} // namespace mkclient
