#pragma once
// The pictures of the demo client's quad, ring, sprite and STR effect classes: generated textures
// under every name those classes set (the twenty paw frames, the poison cloud's atlas of quarter
// cells, the lightning atlas), small animated sprites for the sprite effects and the STR
// animations the STR-playing classes load.
#include "EffectData.h"
#include "SceneData.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace mkclient {

namespace effect_class_detail {

using scene_detail::Centred;
using scene_detail::Picture;
using scene_detail::SpritePair;

/// A picture as 0xAARRGGBB per pixel; tga files keep the alpha, bmp files lose it.
using Painter = std::function<uint32_t(float x, float y)>; // x, y in -1..1

inline std::vector<uint32_t> Paint(int side, const Painter& f) {
    std::vector<uint32_t> px;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            px.push_back(f((x + 0.5f) / side * 2 - 1, (y + 0.5f) / side * 2 - 1));
    return px;
}

/// The colour at a strength: full colour under the strength as alpha.
inline uint32_t Shade(uint32_t rgb, float f) {
    f = std::fmax(0.0f, std::fmin(1.0f, f));
    return (static_cast<uint32_t>(255 * f) << 24) | (rgb & 0xFFFFFF);
}

/// Without an alpha channel the strength darkens the colour (black adds no light).
inline uint32_t Premultiplied(uint32_t argb) {
    const float f = static_cast<float>(argb >> 24) / 255.0f;
    auto c = [&](int s) { return static_cast<uint32_t>(((argb >> s) & 0xFF) * f) << s; };
    return 0xFF000000u | c(16) | c(8) | c(0);
}

/// A picture for a texture without an alpha channel that effects draw alpha-blended as well as
/// added: where the painter's strength is faint the colour key (clear once loaded), elsewhere its
/// colour at full brightness, lighter where it is strong. A soft fade darkened into the colour
/// (`Premultiplied`) adds no light, but blended it draws a black rim round the picture.
inline Painter Keyed(const Painter& f) {
    return [f](float x, float y) {
        const uint32_t argb = f(x, y);
        const float strength = static_cast<float>(argb >> 24) / 255.0f;
        if (strength < 0.2f)
            return 0xFFFF00FFu;
        const float toWhite = 0.6f * strength * strength;
        auto c = [&](int s) {
            const float v = static_cast<float>((argb >> s) & 0xFF);
            return static_cast<uint32_t>(v + (255.0f - v) * toWhite) << s;
        };
        const uint32_t rgb = c(16) | c(8) | c(0);
        // A colour that is the key itself would turn clear: one step off it.
        return 0xFF000000u | (rgb == 0xFF00FFu ? 0xFE00FFu : rgb);
    };
}

/// A star of `points` rays, for the floor's glyph layers.
inline Painter Star(uint32_t rgb, int points) {
    return [=](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        const float ray = std::fabs(std::cos(std::atan2(y, x) * points * 0.5f));
        return Shade(rgb, (ray * 0.9f + 0.1f - r) * 2.0f * (r < 0.95f));
    };
}

inline Painter Glow(uint32_t rgb) {
    return [rgb](float x, float y) { return Shade(rgb, 1.0f - std::sqrt(x * x + y * y)); };
}
inline Painter Ring(uint32_t rgb) {
    return [rgb](float x, float y) {
        return Shade(rgb, 1.0f - std::fabs(std::sqrt(x * x + y * y) - 0.7f) * 5.0f);
    };
}
/// A band that fades from full at the bottom edge to nothing at the top (the ribbons' u runs
/// along the band).
inline Painter Fade(uint32_t rgb) {
    return [rgb](float, float y) { return Shade(rgb, (y + 1) * 0.5f); };
}

inline std::string File(const std::string& name, int side, const Painter& f) {
    std::vector<uint32_t> px = Paint(side, f);
    const bool tga = name.size() > 4 && name.compare(name.size() - 4, 4, ".tga") == 0;
    if (!tga)
        for (uint32_t& p : px)
            p = Premultiplied(p);
    return effect_detail::Bytes(tga ? imagefiles::Tga(side, side, px, true, false)
                                    : imagefiles::Bmp24(side, side, px));
}

/// A paw print of the frame: four toes round a pad, turning and growing through the cycle.
inline Painter Paw(int set, int frame) {
    const float turn = frame * 0.35f, grow = 0.7f + 0.03f * frame;
    const uint32_t rgb = set == 1 ? 0x9020C0 : 0xC02060;
    return [=](float x, float y) {
        const float c = std::cos(turn), s = std::sin(turn);
        const float u = (x * c - y * s) / grow, v = (x * s + y * c) / grow;
        float best = std::hypot(u, (v - 0.25f) * 1.2f) / 0.45f;
        for (int t = 0; t < 4; ++t) {
            const float a = -0.9f + 0.6f * t;
            best = std::fmin(best, std::hypot(u - std::sin(a) * 0.6f, v + std::cos(a) * 0.45f) / 0.18f);
        }
        return Shade(rgb, 1.5f - best);
    };
}

/// The poison cloud's atlas of quarter cells: row 0 four rising clouds, row 2 the puff and two
/// ground clouds; the other cells stay empty.
inline Painter CloudAtlas() {
    return [](float x, float y) {
        const int cx = static_cast<int>((x + 1) * 2), cy = static_cast<int>((y + 1) * 2);
        const float u = (x + 1) * 2 - cx - 0.5f, v = (y + 1) * 2 - cy - 0.5f;
        if (cy != 0 && cy != 2)
            return 0u;
        if (cy == 2 && cx == 3)
            return 0u;
        const float lobe = 0.08f * std::sin(std::atan2(v, u) * (3 + cx)) + 0.4f;
        const uint32_t rgb = cy == 0 ? 0x70C040 : cx == 0 ? 0xA0F080 : 0x508830;
        return Shade(rgb, (lobe - std::hypot(u, v)) * 4.0f);
    };
}

/// Four forked flashes, one per cell of a 2 x 2 atlas.
inline Painter LightningAtlas() {
    return [](float x, float y) {
        const int cell = (x > 0 ? 1 : 0) + (y > 0 ? 2 : 0);
        const float u = x > 0 ? x - 0.5f : x + 0.5f, v = y > 0 ? y - 0.5f : y + 0.5f;
        const float path = 0.12f * std::sin(v * (12.0f + 3 * cell));
        return Shade(0xC0FF90, 1.0f - std::fabs(u - path) * 14.0f - std::fabs(v) * 1.2f);
    };
}

/// A coin seen turning: picture i of five is squeezed by the turn.
inline Painter Coin(int i) {
    const float width = std::fabs(std::cos(i * 3.141592f / 5)) * 0.8f + 0.2f;
    return [width](float x, float y) {
        const float d = std::hypot(x / width, y);
        return d > 0.9f ? 0u : (d > 0.75f ? 0xFFB08020u : 0xFFF0D040u);
    };
}

/// An animated sprite: `motions` frames of a glowing blob that pulses and turns.
inline SpritePair Animated(const std::string& base, int motions, uint32_t rgb, int side = 24) {
    SpritePair p{"data/sprite/" + base, {}, {}};
    std::vector<vel::test::ActMotionDef> action;
    for (int m = 0; m < motions; ++m) {
        const float phase = m * 6.283185f / motions;
        p.spr.trueColour.push_back(Picture(side, side, [=](int x, int y) {
            const float u = (x + 0.5f) / side * 2 - 1, v = (y + 0.5f) / side * 2 - 1;
            const float r = 0.7f + 0.2f * std::sin(std::atan2(v, u) * 3 + phase);
            const float d = std::hypot(u, v) / r;
            return d > 1.0f ? 0u : Premultiplied(Shade(rgb, 1.0f - 0.5f * d)) | 0xFF000000u;
        }));
        action.push_back(Centred(m, side, side, side / 2));
    }
    p.act.actions.push_back(action);
    return p;
}

} // namespace effect_class_detail

/// The demo client's files of the effect classes, as (UTF-8 path, bytes).
inline std::vector<UiFile> MakeEffectClassFiles() {
    using namespace effect_class_detail;
    const std::string tex = "data/texture/";
    std::vector<UiFile> files;
    auto add = [&](const std::string& name, const Painter& f, int side = 32) {
        files.push_back({tex + name, File(name, side, f)});
    };
    for (const char* n : {"hero_011", "hero_021", "hero_031"})
        add(std::string("effect/") + n + ".tga", Ring(0x2040A0), 64);
    for (int i = 1; i <= 3; ++i)
        add("effect/hero_00" + std::to_string(i) + ".tga", Star(0x203880, 4 + 2 * i), 64);
    add("effect/hero_005.tga", Fade(0x302410));
    add("effect/cloud11.tga", Glow(0x303040));
    add("effect/ra_unlimit.tga", Ring(0xFF6040), 64);
    for (int set = 1; set <= 2; ++set)
        for (int frame = 1; frame <= 10; ++frame)
            add("effect/" + std::to_string(set) + "-" + std::to_string(frame) + ".tga", Paw(set, frame), 64);
    for (int i = 1; i <= 4; ++i)
        add("effect/cloud" + std::to_string(i) + ".tga", Glow(0xD0D0E0 - 0x101000u * i));
    add("effect/fog1.tga", Glow(0x9090A0));
    add("effect/alpha_down.tga", Fade(0xFFFFFF));
    add("effect/ring_blue.tga", Fade(0x6080FF));
    add("effect/ring_white.tga", Fade(0xFFFFFF));
    add("effect/ring_yellow.tga", Fade(0xFFE060));
    add("effect/pok1.tga", Glow(0xFFFFC0), 16);
    add("effect/pok3.tga", Glow(0xFFFFFF), 16);
    // The energy orbs draw their core blended, the light spheres and the auras add these.
    for (const char* n : {"FireOrb", "LightningOrb", "WaterOrb", "StoneOrb", "thunder_center", "pikapika2"})
        add(std::string("effect/") + n + ".bmp", Keyed(Glow(n[0] == 'F'   ? 0xFF6020
                                                            : n[0] == 'W' ? 0x3080FF
                                                                          : 0xFFF080)));
    add("effect/번개3.bmp", Glow(0xC0C0FF));
    add("effect/pocket.bmp", Glow(0xC09040));
    add("effect/rl_richs_coin_b/light.bmp", Glow(0xFFF0A0), 16);
    for (int i = 1; i <= 5; ++i)
        add("effect/rl_richs_coin_b/rcoin" + std::to_string(i) + ".bmp", Coin(i - 1));
    add("effect/soul_collect/soul_collect.bmp", Glow(0xFFFFFF));
    add("effect/soul_unity/soul_unity.bmp", Glow(0xA0FFD0));
    for (const char* n : {"thunder_ball_d", "thunder_ball_e", "thunder_ball_f", "thunder_plazma_blast_a",
                          "thunder_plazma_blast_b"})
        add(std::string("effect/") + n + ".bmp", n[8] == 'b' ? Glow(0xA0C0FF) : Ring(0xC0E0FF));
    add("effect/new_cloud_kill/ef_cloud_circle.tga", Ring(0x60D040), 64);
    add("effect/new_cloud_kill/ef_cloud_kill.tga", CloudAtlas(), 64);
    add("effect/new_cloud_kill/ef_comm_lightning_cloud.tga", LightningAtlas(), 64);
    add("effect/star_emperor/boom.tga", Glow(0xFFC060), 64);
    add("effect/star_emperor/ring_white.tga", Fade(0xFFFFFF));
    add("effect/sun_stance/sun_stance.tga", Glow(0xFFB030));
    add("effect/sun_stance/lunar_stance.tga", Glow(0xC0D0FF));
    add("effect/sun_stance/star_stance.tga", Glow(0xFFF080));
    add("warning_plane.tga",
        [](float x, float y) { return Shade(0xFFFFFF, std::fmax(std::fabs(x), std::fabs(y))); });

    std::vector<SpritePair> sprites = {
        // The grey puff a mark of the overhead table plays.
        Animated("이팩트/smoke", 6, 0xA0A0A0),
        Animated("이팩트/particle3", 4, 0x80D060),
        Animated("이팩트/particle2", 4, 0xC0FFC0, 8),
        Animated("이팩트/su_cn_meteor/su_cn_meteor", 16, 0xFF8030, 48),
        Animated("이팩트/su_lunaticcarrotbeat/su_lunaticcarrotbeat", 16, 0xFF9020),
        Animated("이팩트/su_sv_roottwist/su_sv_roottwist", 6, 0x60A030),
        Animated("이팩트/su_spritemable/su_spritemable_green", 12, 0x40E040, 12),
        Animated("이팩트/su_spritemable/su_spritemable_red", 12, 0xE04040, 12),
        Animated("이팩트/su_spritemable/su_spritemable_blue", 12, 0x4060E0, 12),
        Animated("이팩트/su_tunaparty/su_tunaparty", 8, 0x6090C0, 16),
        Animated("이팩트/sv_stemspear/sv_stemspear", 4, 0x80C040),
        Animated("몬스터/svg_spirit", 4, 0xB0E0FF),
    };
    for (const SpritePair& p : sprites) {
        files.push_back({p.base + ".spr", effect_detail::Bytes(p.spr.Bytes())});
        files.push_back({p.base + ".act", effect_detail::Bytes(p.act.Bytes())});
    }
    const std::string animation = effect_detail::Animation();
    for (const char* folder : {"su_nyanggrass/", "RL_fallen_angel/", "ach_complete/", ""}) {
        files.push_back({tex + "effect/" + folder + "ring.bmp", effect_detail::Spot(0x80FF80, true)});
        files.push_back({tex + "effect/" + folder + "spark.bmp", effect_detail::Spot(0xFFFFFF, false, 16)});
    }
    files.push_back({tex + "effect/su_nyanggrass/su_nyanggrass.str", animation});
    files.push_back({tex + "effect/RL_fallen_angel/Penne.str", animation});
    files.push_back({tex + "effect/WL_TELEKINESIS_INTENSE.str", animation});
    // The ring over a player who completed an achievement.
    files.push_back({tex + "effect/ach_complete/ppring3.str", animation});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> EffectClassFiles() {
    static const std::vector<UiFile> kept = MakeEffectClassFiles();
    return kept;
}

} // namespace mkclient
