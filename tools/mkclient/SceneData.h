#pragma once
// The sprites and sign boards of the demo map: the shadow, the ground cursor, the default NPC
// sprite (job 46), item sprites, and a sign-board list with one board of each kind and its
// pictures. Sprites are drawn here in code with the test sprite builders.
#include "FigureArt.h"
#include "Sprites.h"
#include "UiData.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace mkclient {

namespace scene_detail {

using vel::test::ActClip;
using vel::test::ActFile;
using vel::test::ActMotionDef;
using vel::test::SprFile;
using vel::test::SprTrueImage;

/// A true-colour image drawn by a function of (x, y) giving 0xAARRGGBB.
template <class F> SprTrueImage Picture(int w, int h, F f) {
    SprTrueImage img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.argb.push_back(f(x, y));
    return img;
}

/// A clip offset as an action file stores it: the place of the image's centre, which the client
/// turns back into its top-left corner (half the size, rounded up, to the left and above).
inline int StoredOffset(int topLeft, int size) { return topLeft + size / 2 + size % 2; }

/// One motion showing one true-colour image centred on the object's point, lifted by `lift`:
/// its bottom edge `lift` pixels above the point.
inline ActMotionDef Centred(int index, int w, int h, int lift, uint8_t alpha = 255) {
    ActMotionDef m;
    ActClip c;
    c.x = StoredOffset(-w / 2, w);
    c.y = StoredOffset(-h + lift, h);
    c.sprIndex = index;
    c.type = 1;
    c.width = w;
    c.height = h;
    c.rgba[3] = alpha;
    m.clips.push_back(c);
    return m;
}

inline std::string Bytes(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

struct SpritePair {
    std::string base; ///< UTF-8 path without extension, '/' separated
    SprFile spr;
    ActFile act;
};

inline uint32_t Blob(int x, int y, int w, int h, uint32_t rgb) {
    const float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
    const float d = dx * dx + dy * dy;
    if (d > 1.0f)
        return 0;
    const float shade = 1.0f - 0.35f * d;
    auto ch = [&](int s) { return static_cast<uint32_t>(((rgb >> s) & 0xFF) * shade) << s; };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

/// A dark translucent ellipse under objects.
inline SpritePair Shadow() {
    SpritePair p{"data/sprite/shadow", {}, {}};
    p.spr.trueColour.push_back(
        Picture(40, 16, [](int x, int y) { return Blob(x, y, 40, 16, 0) ? 0xFF000000u : 0u; }));
    ActMotionDef m = Centred(0, 40, 16, 8, 110);
    p.act.actions.push_back({m});
    return p;
}

/// The mouse pointer's actions (an arrow) and, as action 3, the ground cursor: a pulsing ring.
inline SpritePair Cursors() {
    SpritePair p{"data/sprite/cursors", {}, {}};
    for (int k = 0; k < 4; ++k) {
        const float r = 9.0f + k * 1.5f;
        p.spr.trueColour.push_back(Picture(28, 16, [r](int x, int y) {
            const float dx = (x + 0.5f - 14.0f) / r, dy = (y + 0.5f - 8.0f) / (r * 0.55f);
            const float d = std::sqrt(dx * dx + dy * dy);
            return d > 0.75f && d < 1.0f ? 0xFFFFFFFFu : 0u;
        }));
    }
    p.spr.trueColour.push_back(Picture(12, 18, [](int x, int y) {
        if (x > y * 2 / 3 || y > 16)
            return 0u;
        return (x == 0 || x == y * 2 / 3 || y == 16) ? 0xFF000000u : 0xFFFFFFFFu;
    }));
    std::vector<ActMotionDef> ring;
    for (int k = 0; k < 4; ++k)
        ring.push_back(Centred(k, 28, 16, 8));
    ActMotionDef arrow;
    ActClip tip;
    tip.sprIndex = 4;
    tip.type = 1;
    tip.width = 12;
    tip.height = 18;
    arrow.clips.push_back(tip);
    for (int a = 0; a < 14; ++a)
        p.act.actions.push_back(a == 3 ? ring : std::vector<ActMotionDef>{arrow});
    p.act.delays.assign(14, 3.0f);
    return p;
}

/// A standing person of eight directions (one action group), the default NPC and sign sprite:
/// `robe` colours the tunic, `hair` the hair.
inline SpritePair Figure(const std::string& base, uint32_t robe, uint32_t hair = 0x503018) {
    SpritePair p{base, {}, {}};
    figure::Look look;
    look.tunic = robe;
    look.hair = hair;
    p.spr.trueColour.push_back(figure::Person(32, 52, 24, look, 0));
    const int w = p.spr.trueColour[0].width, h = p.spr.trueColour[0].height;
    // Breathing: the second motion stands a pixel lower.
    std::vector<ActMotionDef> stand = {Centred(0, w, h, 0), Centred(0, w, h, 2)};
    for (int dir = 0; dir < 8; ++dir)
        p.act.actions.push_back(stand);
    p.act.delays.assign(8, 12.0f);
    return p;
}

/// A small ground item: a coloured bottle or bundle.
inline SpritePair Item(const std::string& name, uint32_t rgb) {
    SpritePair p{"data/sprite/아이템/" + name, {}, {}};
    p.spr.trueColour.push_back(Picture(14, 16, [rgb](int x, int y) {
        if (y < 4)
            return (x >= 5 && x < 9) ? 0xFF806040u : 0u;
        return Blob(x, y - 4, 14, 12, rgb);
    }));
    p.act.actions.push_back({Centred(0, 14, 16, 4)});
    return p;
}

/// A small round monster of five action groups (stand, walk, attack, hit, dead) in eight
/// directions, as the simple-sprite actors use them: its body squashes and hops as it moves,
/// flushes red when hit and lies flat when dead.
inline SpritePair Monster(const std::string& base, uint32_t rgb) {
    SpritePair p{base, {}, {}};
    // Image (group, motion): height factor and colour.
    struct Pose {
        float squash;
        int lift;
        uint32_t colour;
    };
    const std::vector<std::vector<Pose>> groups = {
        {{1.0f, 0, rgb}, {0.92f, 0, rgb}},
        {{1.0f, 0, rgb}, {0.85f, 0, rgb}, {1.05f, 5, rgb}, {0.95f, 3, rgb}},
        {{0.9f, 0, rgb}, {1.1f, 2, rgb}, {0.8f, 0, rgb}},
        {{0.85f, 0, 0xE04030}, {0.9f, 0, 0xD06040}, {0.95f, 0, rgb}},
        // Dying, it sinks and darkens; its last pose is the corpse it leaves, flat but still itself.
        {{0.75f, 0, rgb}, {0.6f, 0, ((rgb >> 1) & 0x7F7F7F) | 0x202020}, {0.45f, 0, rgb >> 1 & 0x7F7F7F}},
    };
    std::vector<std::vector<ActMotionDef>> actions;
    for (const auto& group : groups) {
        std::vector<ActMotionDef> motions;
        for (const Pose& pose : group) {
            const int index = static_cast<int>(p.spr.trueColour.size());
            const int h = static_cast<int>(22 * pose.squash);
            // A round body lit from the upper left, a shine, two eyes with a glint, a mouth, and
            // a dark outline.
            std::vector<uint32_t> rgb(static_cast<size_t>(26 * h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < 26; ++x) {
                    const uint32_t body = Blob(x - 1, y - 1, 24, h - 1, pose.colour);
                    if (!body)
                        continue;
                    const int ey = h / 3;
                    const bool eye = y >= ey && y < ey + 4 && (x == 8 || x == 9 || x == 15 || x == 16);
                    const bool glint = y == ey && (x == 9 || x == 16);
                    const bool mouth = y == ey + 6 && x >= 11 && x <= 14;
                    const bool shine = (x - 7) * (x - 7) + (y - h / 4) * (y - h / 4) < 3;
                    rgb[static_cast<size_t>(y * 26 + x)] = glint   ? 0xFFFFFF
                                                           : eye   ? 0x101010
                                                           : mouth ? 0x501818
                                                           : shine ? 0xF0F0E8
                                                                   : std::max(body & 0xFFFFFFu, 0x010101u);
                }
            // Drawn small and doubled: a creature about half as tall as a person.
            p.spr.trueColour.push_back(figure::Doubled(figure::Outlined(26, h, rgb)));
            motions.push_back(Centred(index, 52, 2 * h, -2 * pose.lift));
        }
        for (int dir = 0; dir < 8; ++dir)
            actions.push_back(motions);
    }
    p.act.actions = actions;
    p.act.delays.assign(actions.size(), 3.0f);
    // The death takes about half a second, long enough to be seen.
    std::fill(p.act.delays.begin() + 32, p.act.delays.end(), 6.0f);
    return p;
}

} // namespace scene_detail

/// The demo map's sprites, as (UTF-8 path, bytes).
inline std::vector<UiFile> MakeSceneSprites() {
    using namespace scene_detail;
    std::vector<SpritePair> pairs = {Shadow(),
                                     Cursors(),
                                     Figure("data/sprite/npc/VELMOR_GUIDE", 0x3C64B4),
                                     Figure("data/sprite/npc/VELMOR_INNKEEPER", 0xE4DCC8, 0x8C8C8C),
                                     Figure("data/sprite/npc/VELMOR_GUARD", 0x8A2A2A, 0x2A1A10),
                                     Figure("data/sprite/npc/VELMOR_MERCHANT", 0x3C8A5A, 0xB07030),
                                     Monster("data/sprite/몬스터/mossling", 0x4CB450),
                                     Monster("data/sprite/몬스터/emberling", 0xE0A030)};
    for (const char* name : {"healing_draught", "knife", "plain_tunic", "clothes", "card", "사과"})
        pairs.push_back(Item(name, name[0] == 'k' ? 0x9098A0u : name[0] == 'h' ? 0xC83232u : 0x4CA050u));
    std::vector<UiFile> files;
    for (const SpritePair& p : pairs) {
        files.push_back({p.base + ".spr", Bytes(p.spr.Bytes())});
        files.push_back({p.base + ".act", Bytes(p.act.Bytes())});
    }
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> SceneSprites() {
    static const std::vector<UiFile> kept = MakeSceneSprites();
    return kept;
}

/// The sign-board list of the demo map and its pictures.
inline std::vector<UiFile> MakeSignBoardFiles() {
    const std::string lua = "data/LuaFiles514/Lua Files/";
    std::vector<uint32_t> notice(96 * 64), frame(162 * 36), icon(26 * 26);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            notice[y * 96 + x] = (x < 3 || y < 3 || x >= 93 || y >= 61) ? 0x6B4423u
                                 : (y % 12 == 8 && x > 12 && x < 84)    ? 0x3A2A1Au
                                                                        : 0xE8D8B0u;
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 162; ++x)
            frame[y * 162 + x] = (x < 2 || y < 2 || x >= 160 || y >= 34) ? 0xC0A060u : 0x202838u;
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 26; ++x) {
            const int dx = x - 13, dy = y - 13;
            icon[y * 26 + x] = dx * dx + dy * dy < 121 ? 0xF0B030u : 0xFF00FFu;
        }
    const std::string ui = UiFolder();
    return {
        {ui + "signboard/bg_signboard.bmp", Bmp24(162, 36, frame)},
        {ui + "signboard/velmor_notice.bmp", Bmp24(96, 64, notice)},
        {ui + "signboard/icon_inn.bmp", Bmp24(26, 26, icon)},
        {lua + "SignBoardList.lua",
         "-- sign boards: map, cell x, cell y, height, kind (1 picture, 2 sprite, 3 name), picture or\n"
         "-- sprite, text, text colour; row 1 gives the defaults\n"
         "SignBoardList = {\n"
         "  { \"\", 0, 0, 0, 0, \"signboard\\\\velmor_notice.bmp\", \"Velmor\", \"255,255,255\" },\n"
         "  { \"demo\", 101, 92, 16, 1, \"signboard\\\\velmor_notice.bmp\" },\n"
         "  { \"demo\", 91, 97, 3, 2, \"npc\\\\VELMOR_GUIDE.spr\" },\n"
         "  { \"demo\", 98, 101, 12, 3, \"signboard\\\\icon_inn.bmp\", \"Velmor Inn\", \"#FFC040\" },\n"
         // The village's people around the square: the innkeeper at the inn's door, a guard where
         // the east road leaves, a merchant by the well.
         "  { \"demo\", 95, 101, 3, 2, \"npc\\\\VELMOR_INNKEEPER.spr\" },\n"
         "  { \"demo\", 103, 97, 3, 2, \"npc\\\\VELMOR_GUARD.spr\" },\n"
         "  { \"demo\", 91, 100, 3, 2, \"npc\\\\VELMOR_MERCHANT.spr\" },\n"
         "}\n"},
        {lua + "SignBoardList_F.lua", "function GetTableSizeForC(name) return #_G[name] end\n"
                                      "function GetSignBoardListTable(i)\n"
                                      "  local r = SignBoardList[i]\n"
                                      "  return r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]\n"
                                      "end\n"},
    };
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> SignBoardFiles() {
    static const std::vector<UiFile> kept = MakeSignBoardFiles();
    return kept;
}

} // namespace mkclient
