#pragma once
// The sprites of the marks and images drawn with act sprites: the valentine and speed marks, the
// character mark, the mavka images and the monster images that stand round a character. The
// monsters pick actions up to 63, so each act holds every action its images can ask for.
#include "EffectClassIIData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mkclient {

namespace sprite_image_detail {

using effect_class_detail::SpritePair;

/// A sprite whose act repeats one short animation as `actions` actions, so that an action chosen
/// at random or by group always finds frames to show.
inline SpritePair ManyActions(const std::string& base, int actions, uint32_t rgb, int side) {
    SpritePair p = effect_class_detail::Animated(base, 6, rgb, side);
    const auto first = p.act.actions.at(0);
    for (int a = 1; a < actions; ++a)
        p.act.actions.push_back(first);
    return p;
}

} // namespace sprite_image_detail

/// The marks' and images' act/spr pairs. Their pictures take the looks the other sprite effects of
/// the demo use already (pink 32-pixel, warm, cold, pale violet and green 24-pixel blobs), so each
/// picture file is one the folder holds once.
inline std::vector<sprite_image_detail::SpritePair> SpriteImageSprites() {
    using sprite_image_detail::ManyActions;
    constexpr uint32_t pink = 0xFF80C0, warm = 0xFFA050, cold = 0x80C0FF, violet = 0xD0C0FF, green = 0x90D090;
    return {
        ManyActions("이팩트/vallentine", 2, pink, 32),
        ManyActions("이팩트/05vallentine", 1, pink, 32),
        ManyActions("이팩트/fast", 1, cold, 24),
        ManyActions("이팩트/vm2effect", 1, violet, 24),
        ManyActions("이팩트/charEffect", 1, warm, 24),
        ManyActions("몬스터/mavka", 1, green, 24),
        ManyActions("몬스터/geographer", 1, green, 24),
        ManyActions("몬스터/워그", 8, green, 24),
        ManyActions("몬스터/violy", 8, violet, 24),
        ManyActions("몬스터/succubus", 64, violet, 24),
        ManyActions("몬스터/mineral", 8, cold, 24),
        ManyActions("몬스터/ktullanux", 8, cold, 24),
        ManyActions("몬스터/garm", 8, cold, 24),
        ManyActions("몬스터/miyabi_ningyo", 56, violet, 24),
        ManyActions("몬스터/garden_keeper", 24, green, 24),
        ManyActions("몬스터/ifrit", 40, warm, 24),
        ManyActions("몬스터/ginseng_bullet", 8, warm, 24),
        ManyActions("몬스터/nepenthes2_bullet", 1, green, 24),
        ManyActions("몬스터/imp", 8, warm, 24),
    };
}

} // namespace mkclient
