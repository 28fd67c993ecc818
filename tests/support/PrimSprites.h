#pragma once
/// The spark of the act-sprite primitives, for the demo client, the tests and the benchmark: a
/// palette disc that pulses over four motions and a small true-colour cross drawn mirrored beside
/// it. Eight actions as actors have them; action 1 is a one-shot burst, the others loop.
#include "Sprites.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace vel::test {

/// The spark's name under the sprite folder, in UTF-8 and '/' separated, without extension.
inline constexpr const char* kPrimSparkPath = "이팩트/prim_spark";

inline SprFile PrimSparkSpr() {
    SprFile spr;
    for (int i = 0; i < 256; ++i) {
        const auto c = [&](int lo) { return static_cast<uint8_t>(lo + (255 - lo) * i / 255); };
        spr.palette[static_cast<size_t>(i)] = {c(200), c(90), c(20), 0};
    }
    constexpr int kSide = 16;
    for (int m = 0; m < 4; ++m) {
        SprIndexedImage img;
        img.width = img.height = kSide;
        const float reach = 0.7f + 0.1f * static_cast<float>(m);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy) / reach;
                img.indices.push_back(d >= 1.0f ? 0 : static_cast<uint8_t>(1 + 254 * (1.0f - d)));
            }
        spr.indexed.push_back(img);
    }
    SprTrueImage cross;
    cross.width = cross.height = 10;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            cross.argb.push_back(x == 4 || x == 5 || y == 4 || y == 5 ? 0xFFFFF0C0u : 0u);
    spr.trueColour.push_back(cross);
    return spr;
}

inline ActFile PrimSparkAct() {
    const auto motion = [](int frame, bool burst) {
        ActMotionDef m;
        ActClip disc;
        disc.x = -8;
        disc.y = -8;
        disc.sprIndex = frame;
        disc.width = disc.height = 16;
        ActClip cross;
        cross.x = burst ? -2 - 3 * frame : 2;
        cross.y = -12;
        cross.sprIndex = 0;
        cross.type = 1;
        cross.flags = 1;
        cross.rgba[3] = 200;
        cross.width = cross.height = 10;
        m.clips = {disc, cross};
        return m;
    };
    ActFile act;
    for (int a = 0; a < 8; ++a) {
        std::vector<ActMotionDef> action;
        for (int f = 0; f < 4; ++f)
            action.push_back(motion(f, a == 1));
        act.actions.push_back(action);
    }
    return act;
}

} // namespace vel::test
