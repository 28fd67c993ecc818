#pragma once
// The files the act-sprite, flip-book, plate and decal primitives of the demo client load: a
// spark under "이팩트" (a looping and a one-shot action, each motion of two clips, one a
// palette image and one a mirrored true-colour image), a four-frame flip-book, two plate
// textures, the ground mark and three coin tones.
#include "EffectClassData.h"
#include "FeatureData.h"
#include "PrimSprites.h"

#include <cmath>
#include <string>
#include <vector>

namespace mkclient {

namespace prim_sprite_detail {

using effect_class_detail::File;
using effect_class_detail::Glow;
using effect_class_detail::Painter;
using effect_class_detail::Ring;
using effect_class_detail::Shade;

/// Frame i of the flip-book: a ring that closes as the frames pass.
inline Painter Flip(int i) {
    const float r = 0.85f - 0.18f * static_cast<float>(i);
    return [r](float x, float y) {
        return Shade(0xA0E0FF, 1.0f - std::fabs(std::sqrt(x * x + y * y) - r) * 6.0f);
    };
}

/// A plate: a bordered square with a diagonal sheen.
inline Painter Plate(uint32_t rgb) {
    return [rgb](float x, float y) {
        const float edge = std::fmax(std::fabs(x), std::fabs(y));
        const float sheen = 0.5f + 0.5f * std::fabs(std::sin((x + y) * 3.0f));
        return Shade(rgb, edge > 0.85f ? 1.0f : 0.45f * sheen);
    };
}

/// The target mark on the ground: two rings and a cross.
inline uint32_t Target(float x, float y) {
    const float d = std::sqrt(x * x + y * y);
    const float rings = std::fmax(1.0f - std::fabs(d - 0.85f) * 14.0f, 1.0f - std::fabs(d - 0.5f) * 18.0f);
    const float cross = d < 0.9f ? std::fmax(1.0f - std::fabs(x) * 25.0f, 1.0f - std::fabs(y) * 25.0f) : 0.0f;
    return Shade(0xC0D0FF, std::fmax(rings, cross));
}

} // namespace prim_sprite_detail

/// The primitive files, as (UTF-8 path, bytes).
inline std::vector<UiFile> MakePrimSpriteFiles() {
    using namespace prim_sprite_detail;
    std::vector<UiFile> files;
    const std::string spark = std::string("data/sprite/") + vel::test::kPrimSparkPath;
    files.push_back({spark + ".spr", scene_detail::Bytes(vel::test::PrimSparkSpr().Bytes())});
    files.push_back({spark + ".act", scene_detail::Bytes(vel::test::PrimSparkAct().Bytes())});
    const std::string tex = "data/texture/effect/";
    for (int i = 0; i < 4; ++i)
        files.push_back({tex + "prim_flip" + std::to_string(i + 1) + ".tga", File("f.tga", 32, Flip(i))});
    files.push_back({tex + "prim_plate_a.bmp", File("a.bmp", 32, Plate(0x80C0FF))});
    files.push_back({tex + "prim_plate_b.bmp", File("b.bmp", 32, Plate(0xFFC060))});
    files.push_back({tex + "magic_target.tga", File("m.tga", 64, Target)});
    for (int i = 1; i <= 3; ++i)
        files.push_back({"data/wav/effect/EF_Coin" + std::to_string(i) + ".wav", BeepWave(1, 10 + 6 * i)});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> PrimSpriteFiles() {
    static const std::vector<UiFile> kept = MakePrimSpriteFiles();
    return kept;
}

} // namespace mkclient
