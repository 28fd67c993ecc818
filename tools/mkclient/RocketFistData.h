#pragma once
// The rocket punch's flying fist for the demo client: a gauntlet with a flame behind it, seen
// pointing in eight screen directions, one act action each (action a points a * 45 degrees round
// from the right, counter-clockwise on screen), so the fist's facing shows which action played.
#include "EffectClassData.h"

#include <cmath>
#include <string>

namespace mkclient {

inline scene_detail::SpritePair RocketFistSprite() {
    using namespace effect_class_detail;
    constexpr int kSide = 40;
    scene_detail::SpritePair p{"data/sprite/이팩트/남_로켓트펀치", {}, {}};
    for (int a = 0; a < 8; ++a) {
        const float t = static_cast<float>(a) * 3.141593f / 4;
        const float cx = std::cos(t), cy = -std::sin(t);
        p.spr.trueColour.push_back(Picture(kSide, kSide, [=](int x, int y) {
            const float u = (static_cast<float>(x) + 0.5f) / kSide * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / kSide * 2 - 1;
            // Along the pointing direction and across it.
            const float along = u * cx + v * cy, across = -u * cy + v * cx;
            const bool fist = std::fabs(along - 0.35f) < 0.3f && std::fabs(across) < 0.32f;
            const bool knuckle = fist && along > 0.5f && std::fmod(across + 1.0f, 0.16f) < 0.03f;
            const float flame = 1.0f - std::hypot((along + 0.4f) / 0.45f, across / 0.25f);
            if (fist)
                return knuckle ? 0xFF804020u : 0xFFE0A040u;
            return flame > 0 ? Premultiplied(Shade(0xFF6020, flame * 1.5f)) : 0u;
        }));
        p.act.actions.push_back({scene_detail::Centred(a, kSide, kSide, kSide / 2)});
    }
    return p;
}

} // namespace mkclient
