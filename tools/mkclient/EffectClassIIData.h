/*
 * Builds in memory the pictures and animated sprites that a set of effects loads by file name. A
 * texture starts as a painter, a function from a point to a colour, which is turned into file
 * bytes at a chosen side length and stored under the texture folder. Sprites come as pairs whose
 * shared base name yields one .spr and one .act entry. Both kinds end up in a single list of path
 * and bytes, which is made on the first request and handed out as a copy.
 */
#pragma once
// The pictures of the demo client's range, vortex, thrown-item, sprite, whirlwind and id-less
// effect classes: generated textures and small animated sprites under every name they set.
#include "EffectClassData.h"

#include <cmath>
#include <string>
#include <vector>

namespace mkclient {

namespace effect_class_ii_detail {
using namespace effect_class_detail;

/// An item icon: a rounded shape of the colour with a light edge, on black.
inline Painter Item(uint32_t rgb) {
    return [rgb](float x, float y) {
        // Scaling y by 0.8 makes the shape taller than wide: the outer limit of 0.8 is reached at
        // |x| = 0.8 but at |y| = 1.
        const float d = std::fmax(std::fabs(x), std::fabs(y * 0.8f));
        // The outer limit is tested first, because points beyond 0.8 also pass the 0.65 test and
        // would come out white instead of black.
        return d > 0.8f ? 0u : Shade(d > 0.65f ? 0xFFFFFF : rgb, 1.0f);
    };
}

/// A thin bright line across the middle (bolts, tubes).
inline Painter Streak(uint32_t rgb) {
    // Brightness is 1 at y = 0, 0.5 at |y| = 0.25 and 0 at |y| = 0.5. Further out it goes
    // negative, down to -1 at the edge, so Shade is handed values below 0.
    return [rgb](float, float y) { return Shade(rgb, 1.0f - std::fabs(y) * 2.0f); };
}

/// A bubble: a light rim round a clear middle, its highlight turning with the picture number.
inline Painter Bubble(int picture) {
    // One full turn is split over 27 pictures, about 13.3 degrees each, so picture 27 leads back
    // into picture 1 without a jump. The divisor has to match the count of the loop that adds the
    // bubbles.
    const float a = picture * 6.283185f / 27.0f;
    return [a](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        // The rim peaks at r = 0.75 and reaches 0 a sixth away on either side, near 0.58 and 0.92.
        const float rim = 1.0f - std::fabs(r - 0.75f) * 6.0f;
        // The highlight has a radius of 0.25 and circles 0.4 from the centre, so it reaches out to
        // 0.65 and overlaps the rim; the brighter of the two wins there.
        const float spot = 1.0f - std::hypot(x - 0.4f * std::cos(a), y - 0.4f * std::sin(a)) * 4.0f;
        return Shade(0xE0F0FF, std::fmax(rim, spot));
    };
}
} // namespace effect_class_ii_detail

/// The demo client's files of the second family of effect classes, as (UTF-8 path, bytes).
inline std::vector<UiFile> MakeEffectClassIIFiles() {
    using namespace effect_class_ii_detail;
    const std::string tex = "data/texture/";
    std::vector<UiFile> files;
    auto add = [&](const std::string& name, const Painter& f, int side = 32) {
        files.push_back({tex + name, File(name, side, f)});
    };
    add("effect/SquareRange.tga", [](float x, float y) {
        return Shade(0xFFFFFF, std::fmax(std::fabs(x), std::fabs(y)) > 0.9f ? 1.0f : 0.35f);
    });
    // The cells of a ground skill's area face the camera, drawn blended.
    add("effect/torch_violet08.bmp", Keyed(Glow(0xA040FF)));
    add("effect/makibishi.bmp", Keyed(Star(0xC0C0C0, 4)));
    add("effect/cherry_circle.bmp", Glow(0xFFA0C0), 16);
    add("effect/white02.bmp", Streak(0xFFFFFF));
    // The numbers start at 1 and are padded to two digits, W_bubble01 to W_bubble27.
    for (int i = 1; i <= 27; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "effect/W_bubble%02d.tga", i);
        add(name, Bubble(i));
    }
    add("effect/emp shock.tga", Ring(0xFFFFFF), 64);
    add("effect/cir0002.tga", Ring(0xFFFFFF), 64);
    add("effect/storm2.tga", Ring(0xA0C0FF), 64);
    const struct {
        const char* name;
        uint32_t rgb;
    } items[] = {{"빈병", 0xC0E0C0},      {"빈포션병", 0xE0C0C0},  {"버서크포션", 0xE04040},
                 {"폭탄버섯포자", 0xA08060}, {"돌", 0x808080},        {"화염병", 0xFF8020},
                 {"염산병", 0x80FF40},    {"베넘나이프", 0x60C060}, {"수리검", 0xC0C0D0},
                 {"쿠나이_독", 0x70A070},  {"쿠나이_화", 0xE07040},  {"풍마_열화", 0xFF6040},
                 {"스패너", 0xA0A0B0}};
    for (const auto& item : items)
        add(std::string("유저인터페이스/item/") + item.name + ".bmp", Item(item.rgb), 24);
    add("effect/coin_a.bmp", Glow(0xFFD040), 16);
    add("effect/E9_snow03.tga", Star(0xE0F0FF, 6), 16);
    add("effect/E9_snow02.tga", Glow(0xFFFFFF), 16);
    add("effect/kiss.bmp", Glow(0xFF4080));
    add("effect/elec1.tga", Streak(0xC0D0FF));
    add("effect/alpha_center.tga", Glow(0xFFFFFF));
    add("effect/대폭발.tga", Glow(0xFF8020), 64);
    add("effect/mjin.tga", Star(0x6080FF, 6), 64);
    add("effect/mjin2.tga", Star(0x80A0FF, 8), 64);
    // The colour is picked from letters of the name: index 5 alone can't tell ring_black from
    // ring_brown, so index 6 is read too. A name that matches no test, as ring_brown does, gets
    // the last colour. Names need at least seven characters for these reads.
    for (const char* ring : {"ring_red", "ring_black", "magic_green", "ring_purple", "ring_brown"})
        add(std::string("effect/") + ring + ".tga",
            Fade(ring[5] == 'r' && ring[6] == 'e' ? 0xFF4040
                 : ring[5] == 'b' && ring[6] == 'l' ? 0x404040
                 : ring[0] == 'm'                   ? 0x40FF60
                 : ring[5] == 'p'                   ? 0xC060FF
                                                    : 0xA06030));
    add("effect/blue_ivy.bmp", Streak(0x6080FF));
    add("effect/fire_ivy.bmp", Streak(0xFF6040));
    add("effect/ice.tga", Star(0xC0E0FF, 3));
    add("effect/pok2.tga", Glow(0xFFE0A0), 16);
    // Odd numbers get 5 as the star's second argument and even ones 4. The fixed 0 in the name
    // suits single digits only.
    for (int i = 1; i <= 6; ++i)
        add("effect/star0" + std::to_string(i) + ".bmp", Star(0xFFFFE0, 4 + i % 2), 16);

    const std::vector<SpritePair> sprites = {
        Animated("이팩트/m_ef03", 6, 0xFFE080),
        Animated("이팩트/bakuretsu_hadou/bakuretsu_hadou", 8, 0xFF8040, 32),
        Animated("이팩트/EF_POPCORN/EF_POPCORN", 6, 0xFFF0C0),
        Animated("이팩트/EF_IMMUNE_PROPERTY/EF_IMMUNE_PROPERTY_NOTHING", 4, 0xFFFFFF),
        Animated("이팩트/EF_IMMUNE_PROPERTY/EF_IMMUNE_PROPERTY_WATER", 4, 0x4080FF),
        Animated("이팩트/EF_IMMUNE_PROPERTY/EF_IMMUNE_PROPERTY_GROUND", 4, 0xA08040),
        Animated("이팩트/EF_IMMUNE_PROPERTY/EF_IMMUNE_PROPERTY_FIRE", 4, 0xFF4020),
        Animated("이팩트/EF_IMMUNE_PROPERTY/EF_IMMUNE_PROPERTY_WIND", 4, 0x80FF80),
        Animated("이팩트/EF_IMMUNE_PROPERTY/EF_IMMUNE_PROPERTY_POISON", 4, 0xA040C0),
        Animated("이팩트/EF_IMMUNE_PROPERTY/EF_IMMUNE_PROPERTY_SAINT", 4, 0xFFFFA0),
        Animated("이팩트/EF_IMMUNE_PROPERTY/EF_IMMUNE_PROPERTY_DARKNESS", 4, 0x404060),
        Animated("이팩트/EF_IMMUNE_PROPERTY/EF_IMMUNE_PROPERTY_TELEKINESIS", 4, 0xC0A0FF),
        Animated("이팩트/EF_IMMUNE_PROPERTY/EF_IMMUNE_PROPERTY_UNDEAD", 4, 0x80A080),
        Animated("이팩트/random_opt_spr/yellow", 4, 0xFFFF40),
        Animated("이팩트/subject_aura/subject_aura", 6, 0xA0C0FF, 32),
        Animated("이팩트/book_of_dimension/book_of_dimension", 8, 0x8060FF, 32),
        Animated("이팩트/book_of_creatingstar/book_of_creatingstar", 8, 0xFFE060, 32),
        Animated("이팩트/curse_explosion/curse_explosion", 8, 0x802080, 32),
        Animated("이팩트/soul_reaper/soul_reaper", 8, 0x60FFC0, 32),
        Animated("이팩트/soul_shadow/soul_shadow", 8, 0x404080, 32),
        Animated("이팩트/soul_fairy/soul_fairy", 8, 0xFFB0FF, 32),
        Animated("이팩트/soul_falcon/soul_falcon", 8, 0xC0A060, 32),
        Animated("이팩트/굴뚝연기", 6, 0xB0B0B0, 32),
        Animated("이팩트/sakura01", 4, 0xFFB0D0, 16),
        Animated("이팩트/particle7", 4, 0xFFF080, 8),
    };
    for (const SpritePair& p : sprites) {
        files.push_back({p.base + ".spr", effect_detail::Bytes(p.spr.Bytes())});
        files.push_back({p.base + ".act", effect_detail::Bytes(p.act.Bytes())});
    }
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> EffectClassIIFiles() {
    // The list is built on the first call, and later calls copy it whole, so a caller may change
    // its own list without affecting others.
    static const std::vector<UiFile> kept = MakeEffectClassIIFiles();
    return kept;
}

} // namespace mkclient
