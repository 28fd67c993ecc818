#pragma once
// The demo client's player characters: bodies of two jobs (novice and swordsman) for both sexes
// with a neck anchor, heads with their own anchor (the head draws the second clip), the
// head-position files that draw the body before the head, the look the navigation window's NPC
// preview asks for (another head and its hair palette), and the floating-number digits.
#include "FigureArt.h"
#include "SceneData.h"

#include <string>
#include <vector>

namespace mkclient {

namespace pc_detail {

using namespace scene_detail;
using vel::test::ActAttach;
using vel::test::ImfFile;

constexpr int kActions = 104; // 13 groups of eight directions

/// A body: a tunic of the job's colour with sleeves, hands and a belt, legs and boots, outlined,
/// drawn for each of the eight directions (the pack on its back shows the turn); its four walking
/// motions step with one leg and then the other, bobbing on the steps.
inline SpritePair Body(const std::string& base, uint32_t rgb) {
    SpritePair p{base, {}, {}};
    figure::Look look;
    look.tunic = rgb;
    // Four poses for each of the eight directions, picture dir * 4 + pose.
    for (int dir = 0; dir < 8; ++dir)
        for (int pose = 0; pose < 4; ++pose)
            p.spr.trueColour.push_back(figure::Body(32, 52, look, pose, dir));
    for (int a = 0; a < kActions; ++a) {
        std::vector<ActMotionDef> motions;
        for (int m = 0; m < 4; ++m) {
            // The first eight actions stand still; the others walk.
            const int pose = a < 8 ? 0 : m;
            ActMotionDef motion = Centred(a % 8 * 4 + pose, 32, 52, pose % 2 * 2);
            motion.attach.push_back(ActAttach{0, -52 + pose % 2 * 2, 0});
            motions.push_back(motion);
        }
        p.act.actions.push_back(motions);
    }
    p.act.delays.assign(kActions, 6.0f);
    return p;
}

/// A head: a round face with eyes and mouth under its hair, outlined, one picture per direction;
/// the image is the second clip, the anchor at the chin.
inline SpritePair Head(const std::string& base, uint32_t hair) {
    SpritePair p{base, {}, {}};
    figure::Look look;
    look.hair = hair;
    for (int dir = 0; dir < 8; ++dir)
        p.spr.trueColour.push_back(figure::Head(24, look, dir));
    for (int a = 0; a < kActions; ++a) {
        std::vector<ActMotionDef> motions;
        for (int m = 0; m < 4; ++m) {
            ActMotionDef motion;
            vel::test::ActClip none;
            none.sprIndex = -1;
            motion.clips.push_back(none);
            motion.clips.push_back(Centred(a % 8, 24, 24, 0).clips[0]);
            motion.attach.push_back(ActAttach{0, 0, 0});
            motions.push_back(motion);
        }
        p.act.actions.push_back(motions);
    }
    p.act.delays.assign(kActions, 6.0f);
    return p;
}

/// A hair palette: entry 0 is the magenta transparent key, the rest shade from black up to the hair colour.
inline std::string HairPalette(uint32_t hair) {
    std::string out;
    for (int i = 0; i < 256; ++i) {
        for (int shift : {16, 8, 0}) {
            const int level = static_cast<int>((hair >> shift) & 0xFF) * i / 255;
            out += static_cast<char>(i == 0 ? (shift == 8 ? 0 : 0xFF) : level);
        }
        out += '\0';
    }
    return out;
}

/// Body (layer 0) before head (layer 1) in every action and motion.
inline std::string BodyFirstImf() {
    ImfFile imf;
    for (int order : {1, 0})
        imf.layers.push_back(std::vector<std::vector<std::array<int, 3>>>(kActions, {4, {order, 0, 0}}));
    return Bytes(imf.Bytes());
}

/// The digits 0 to 9 as motions 0 to 9 of one action, seven segments each.
inline SpritePair Digits() {
    SpritePair p{"data/sprite/이팩트/숫자", {}, {}};
    static constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    std::vector<ActMotionDef> motions;
    for (int d = 0; d < 10; ++d) {
        const uint8_t s = kSegments[d];
        p.spr.trueColour.push_back(Picture(6, 10, [s](int x, int y) {
            const bool on = ((s & 1) && y == 0 && x > 0 && x < 5) || ((s & 2) && x == 5 && y > 0 && y < 5) ||
                            ((s & 4) && x == 5 && y > 5 && y < 9) || ((s & 8) && y == 9 && x > 0 && x < 5) ||
                            ((s & 16) && x == 0 && y > 5 && y < 9) ||
                            ((s & 32) && x == 0 && y > 0 && y < 5) || ((s & 64) && y == 5 && x > 0 && x < 5);
            return on ? 0xFFFFFFFFu : 0u;
        }));
        motions.push_back(Centred(d, 6, 10, 0));
    }
    p.act.actions.push_back(motions);
    return p;
}

} // namespace pc_detail

/// The player-character files of the demo client.
inline std::vector<UiFile> MakePcFiles() {
    using namespace pc_detail;
    std::vector<SpritePair> pairs;
    const struct {
        const char* job;
        uint32_t colour;
    } jobs[] = {{"초보자", 0x8C6A3C}, {"검사", 0x3C5AA0}};
    const struct {
        const char* folder;
        const char* hair;
        uint32_t colour;
    } sexes[] = {{"남", "2", 0x503018}, {"여", "2", 0xA04030}};
    std::vector<UiFile> files;
    for (const auto& s : sexes) {
        for (const auto& j : jobs) {
            pairs.push_back(Body(
                std::string("data/sprite/인간족/몸통/") + s.folder + "/" + j.job + "_" + s.folder, j.colour));
            files.push_back({std::string("data/imf/") + j.job + "_" + s.folder + ".imf", BodyFirstImf()});
        }
        pairs.push_back(Head(
            std::string("data/sprite/인간족/머리통/") + s.folder + "/" + s.hair + "_" + s.folder, s.colour));
        // The dress room's hair layer starts at hair style 1.
        pairs.push_back(
            Head(std::string("data/sprite/인간족/머리통/") + s.folder + "/1_" + s.folder, 0x282018));
    }
    // The demo NPC of the navigation preview (Aldric of Velmor) wears head 4 with hair colour 2.
    pairs.push_back(Head("data/sprite/인간족/머리통/남/4_남", 0x705828));
    files.push_back({"data/palette/머리/머리4_남_2.pal", HairPalette(0x705828)});
    pairs.push_back(Digits());
    for (const SpritePair& p : pairs) {
        files.push_back({p.base + ".spr", Bytes(p.spr.Bytes())});
        files.push_back({p.base + ".act", Bytes(p.act.Bytes())});
    }
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> PcFiles() {
    static const std::vector<UiFile> kept = MakePcFiles();
    return kept;
}

} // namespace mkclient
