#pragma once
// The pictures, sprites and sounds of the newer skill effects that lay glyphs, slashes, circles,
// heal columns, sparkles, light arcs, ring walls, ripples, petals and angels that the other effect
// files of the demo do not write already.
#include "OwnerEffectData.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace mkclient {

namespace glyph_wall_detail {

using namespace owner_fx_detail;

/// A round seal with `strokes` bars across it, each glyph a little different.
inline Painter Sigil(uint32_t rgb, int strokes) {
    return [=](float x, float y) {
        const float r = std::hypot(x, y);
        if (r > 0.95f)
            return 0u;
        const bool rim = r > 0.8f;
        bool bar = false;
        for (int s = 0; s < strokes; ++s) {
            const float a = 3.14159f * static_cast<float>(s) / static_cast<float>(strokes);
            bar = bar || std::fabs(x * std::sin(a) - y * std::cos(a)) < 0.08f;
        }
        return rim || (bar && r < 0.6f) ? 0xFF000000u | rgb : 0u;
    };
}

/// A thin curved blade of light.
inline Painter Slash(uint32_t rgb) {
    return [=](float x, float y) {
        const float d = std::fabs(std::hypot(x + 0.6f, y) - 1.1f);
        return d < 0.12f && x > -0.3f ? Shade(rgb, 1.0f - d / 0.12f) : 0u;
    };
}

} // namespace glyph_wall_detail

/// These families' files of the demo client, as (UTF-8 path, bytes).
inline std::vector<UiFile> MakeGlyphWallFiles() {
    using namespace glyph_wall_detail;
    const std::string tex = "data/texture/";
    std::vector<UiFile> files;
    auto add = [&](const std::string& name, const Painter& f, int side = 32) {
        files.push_back({tex + name, File(name, side, f)});
    };
    // The letters of the soul word, one seal each.
    const char* letters = "luosknil";
    for (int i = 0; i < 7; ++i)
        add(std::string("effect/soul_") + letters[i] + ".tga", Sigil(0xC0E0FF, 2 + i % 4), 64);
    for (int i = 1; i <= 6; ++i) {
        add("effect/asura" + std::to_string(i) + ".tga", Sigil(0xFFD060, 1 + i), 64);
        add("effect/asura" + std::to_string(10 + i) + ".tga", Sigil(0xFF8040, 1 + i), 64);
    }
    add("effect/slash01.tga", Slash(0xFFFFFF), 64);
    add("effect/line3.tga", Streak(0xE0E0FF));
    add("effect/line3y.tga", Streak(0xFFF080));
    add("effect/shockwave_c.bmp", Ring(0xC0D0FF), 64);
    add("effect/fullb.tga", Sigil(0x80A0FF, 6), 128);
    add("effect/meteo_comet_b.bmp", Glow(0xFF8040));
    add("effect/meteo_comet_c.bmp", Star(0xFFA060, 5));
    add("effect/white01.bmp", Glow(0xFFFFFF));
    add("effect/white03.bmp", Star(0xFFFFFF, 4));

    const std::vector<SpritePair> sprites = {
        Animated("이팩트/단풍", 4, 0xE06020, 16),     Animated("이팩트/스톱", 4, 0xFF3030, 32),
        Animated("이팩트/cconfine", 6, 0xC080FF, 24), Animated("이팩트/천사", 6, 0xFFFFF0, 32),
        Animated("이팩트/천사날개", 6, 0xF0F0FF, 32), Animated("이팩트/깃털1", 4, 0xFFFFFF, 12),
        Animated("이팩트/깃털2", 4, 0xF0F0FF, 12),    Animated("이팩트/깃털3", 4, 0xE0E0FF, 12),
        Animated("이팩트/한복천사", 6, 0xFFC0D0, 32), Animated("이팩트/한복천사(날개)", 6, 0xFFE0F0, 32),
    };
    for (const SpritePair& p : sprites) {
        files.push_back({p.base + ".spr", effect_detail::Bytes(p.spr.Bytes())});
        files.push_back({p.base + ".act", effect_detail::Bytes(p.act.Bytes())});
    }

    for (const std::string& wave : {std::string("effect/black_maximize_power_sword_bic.wav")})
        files.push_back({"data/wav/" + wave, NamedTone(wave)});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> GlyphWallFiles() {
    static const std::vector<UiFile> kept = MakeGlyphWallFiles();
    return kept;
}

} // namespace mkclient
