// Effects drawn with act sprites instead of textures: the valentine and speed marks over a
// character, the magic marks circling it, the character mark, the mavka images, and the monster
// images that stand up round the owner one per tick, each on the ground at its own point.
#include "effect/skill/NewerFx.h"

#include "3dlib/Geometry.h"
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/SkillFx.h"

#include <array>
#include <cstdint>

namespace newer_fx {

namespace {

using skill_fx::Rand;

/// The act action played once from its first frame.
void PlayOnce(CEffectPrim& p, int action) { p.SetAction(action, 1, 1); }

struct ValentineLook {
    const char* sprite;
    int frameDelay;
    int action;
    /// The sprite's clips keep their own render flags as well.
    bool clipFlags;
};

constexpr ValentineLook kValentines[] = {
    {"이팩트\\vallentine", 2, 0, false},   {"이팩트\\vallentine", 2, 1, false},
    {"이팩트\\05vallentine", 2, 0, false}, {"이팩트\\fast", 4, 0, false},
    {"이팩트\\vm2effect", 4, 0, true},
};

/// How one variant of the monster images places, sizes and animates its images. The image
/// launched at tick t uses column t mod `phases` of the size and distance.
struct MonsterImage {
    /// Images launched, one per tick from tick 0.
    int launches;
    int phases;
    /// `m_size`: the column's size plus `sizeStep` × (rand() % `sizeRandom`) when that is above 0.
    std::array<float, 3> size;
    int sizeRandom;
    float sizeStep;
    /// The angle a round the owner in whole degrees: `angleStep` × t, or rand() % 360 at
    /// `kRandomAngle`.
    int angleStep;
    /// The distance q from the owner: the column's distance plus rand() % `distanceRandom` when
    /// that is above 0.
    std::array<int, 3> distance;
    int distanceRandom;
    /// The monster's sprite (spr and act of the same name).
    const char* sprite;
    /// `m_frameDelay`: `delay` plus rand() % `delayRandom` when that is above 0.
    int delay;
    int delayRandom;
    /// The action: one of the first `actionGroups` bases (chosen by rand() % `actionGroups` when
    /// there are more than one), plus rand() % `actionRandom` when that is above 0.
    std::array<int, 3> actionBase;
    int actionGroups;
    int actionRandom;
    /// Layer 0's first two kind words: the look the kind gives the image, and 1 for the images
    /// that sparkle.
    uint8_t look;
    uint8_t sparkle;
};

constexpr int kRandomAngle = -1;

consteval MonsterImage Ring40(const char* sprite, float size, uint8_t look,
                              std::array<int, 3> actionBase = {}, int actionGroups = 1) {
    return {10, 1, {size}, 0, 0, 36, {40}, 0, sprite, 6, 3, actionBase, actionGroups, 8, look, 0};
}

// One row per variant, columns in the order of the struct: the table reads as the variants differ.
// clang-format off
constexpr MonsterImage kMonsterImages[] = {
    /*  0 */ {50, 1, {0.7f}, 0, 0, kRandomAngle, {5}, 45, "몬스터\\geographer", 4, 0, {0}, 1, 0, 0, 0},
    /*  1 */ {50, 1, {0.7f}, 0, 0, kRandomAngle, {5}, 45, "몬스터\\geographer", 4, 0, {0}, 1, 0, 1, 0},
    /*  2 */ Ring40("몬스터\\워그", 0.6f, 2),
    /*  3 */ Ring40("몬스터\\violy", 1.0f, 3),
    /*  4 */ Ring40("몬스터\\succubus", 1.0f, 4, {56, 48, 40}, 3),
    /*  5 */ Ring40("몬스터\\mineral", 1.0f, 4),
    /*  6 */ Ring40("몬스터\\ktullanux", 1.0f, 6),
    /*  7 */ Ring40("몬스터\\garm", 1.0f, 7),
    /*  8 */ Ring40("몬스터\\miyabi_ningyo", 1.0f, 8, {48}),
    /*  9 */ {20, 2, {0.85f, 0.95f}, 0, 0, 18, {12, 24}, 0, "몬스터\\garden_keeper", 4, 0, {16}, 1, 8, 9, 0},
    /* 10 */ {20, 2, {0.4f, 0.5f}, 11, 0.03f, 18, {6, 12}, 0, "몬스터\\ifrit", 4, 0, {32}, 1, 8, 4, 0},
    /* 11 */ {20, 2, {0.4f, 0.5f}, 11, 0.03f, 18, {6, 12}, 0, "몬스터\\ifrit", 4, 0, {32}, 1, 8, 6, 0},
    /* 12 */ {20, 2, {0.4f, 0.5f}, 11, 0.03f, 18, {6, 12}, 0, "몬스터\\ifrit", 4, 0, {32}, 1, 8, 8, 0},
    /* 13 */ {30, 3, {0.9f, 1.0f, 1.1f}, 0, 0, 12, {8, 15, 22}, 0, "몬스터\\ginseng_bullet", 3, 0, {0}, 1, 8, 13, 0},
    /* 14 */ {30, 3, {0.5f, 0.65f, 0.8f}, 0, 0, 12, {8, 14, 20}, 0, "몬스터\\nepenthes2_bullet", 4, 0, {0}, 1, 0, 8, 0},
    /* 15 */ {20, 2, {1.5f, 2.0f}, 11, 0.05f, 18, {4, 10}, 0, "몬스터\\imp", 4, 0, {0}, 1, 8, 8, 1},
};
// clang-format on

/// A number below `n` from the shared source, none drawn when `n` is 0.
int DrawBelow(int n) { return n > 0 ? Rand() % n : 0; }

} // namespace

bool LaunchValentineSprite(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    const int variant = call.args[0];
    if (e.m_frame != 0 || variant < 0 || variant >= static_cast<int>(std::size(kValentines)))
        return true;
    const ValentineLook& look = kValentines[variant];
    skill_fx::Wave(e, "effect\\vallentine.wav");
    CEffectPrim* p = skill_fx::Launch(e, 5);
    if (!p)
        return true;
    p->m_flags |= 0x200;
    p->m_duration = e.m_duration;
    p->m_anchorOffset.y = 0;
    p->m_frameDelay = look.frameDelay;
    p->m_loop = 0;
    if (look.clipFlags)
        p->m_renderFlags |= 0x200;
    skill_fx::Sprite(*p, look.sprite);
    PlayOnce(*p, look.action);
    return true;
}

bool LaunchMagicMarkSprites(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    const int tick = e.m_frame;
    if (tick != 0 && tick != 1)
        return true;
    CEffectPrim* p = skill_fx::Launch(e, 167);
    if (!p)
        return true;
    const int variant = call.args[0];
    p->m_duration = e.m_duration;
    p->m_anchorOffset.y = 0;
    p->m_renderFlags = 5;
    p->m_flags |= 0x200;
    p->m_frameDelay = 4;
    p->m_loop = 0;
    skill_fx::Sprite(*p, variant == 20 ? "이팩트\\m_ef05" : "이팩트\\m_ef03");
    // The two ticks' four marks each make one circle of eight, 5 units round and 5 units up
    // (y grows downward).
    const uint8_t look = variant == 20 ? 4 : variant == 10 ? 1 : 0;
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->m_ring[k];
        s.active = 1;
        s.startAngle = static_cast<int16_t>((4 * tick + k) * 45);
        s.pointHeight[0] = 0.3f;
        PutLayerPos(s, GetCos(s.startAngle) * 5, -5, GetSin(s.startAngle) * 5);
        s.pointFlag[0] = look;
    }
    return true;
}

bool LaunchCharacterSprite(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = skill_fx::Launch(e, 168);
    if (!p)
        return true;
    p->m_duration = e.m_duration - e.m_frame;
    p->m_renderFlags = 5;
    p->m_flags |= 0x200;
    p->AllSlotsOff();
    p->StartSlot();
    p->m_size = 1.0f;
    p->m_pos = e.m_pos;
    p->m_ring[0].pointFlag[0] = static_cast<uint8_t>(call.args[0]);
    p->m_ring[0].pointFlag[2] = 0;
    p->m_alpha = 0;
    p->m_ring[1].pointFlag[1] = static_cast<uint8_t>(Rand() % 3);
    p->m_frameDelay = 4;
    skill_fx::Sprite(*p, "이팩트\\charEffect");
    PlayOnce(*p, 0);
    return true;
}

bool LaunchMavkaSprites(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (e.m_frame < 0 || e.m_frame > 9)
        return true;
    CEffectPrim* p = skill_fx::Launch(e, 152);
    if (!p)
        return true;
    p->m_duration = e.m_duration;
    p->m_size = 0.3f;
    for (RingSlot& s : p->m_ring) {
        s.tick = 0;
        s.active = 1;
        for (int k : {3, 4, 6, 7})
            s.extra[3 + k] = 0;
        s.extra[0] = 0;
        s.extra[1] = 0;
        s.startAngle = 0;
        s.tilt = 0;
        s.radius = 2.0f;
        for (int i = 0; i < 12; ++i)
            s.pointHeight[i] = static_cast<float>(Rand() % 360);
        s.pointFlag[0] = static_cast<uint8_t>(call.args[0]);
    }
    p->m_alpha = 0;
    p->m_frameDelay = 8;
    p->m_renderFlags |= 0x200;
    skill_fx::Sprite(*p, "몬스터\\mavka");
    PlayOnce(*p, 0);
    return true;
}

bool LaunchMonsterImages(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    const int variant = call.args[0];
    if (variant < 0 || variant >= static_cast<int>(std::size(kMonsterImages)))
        return true;
    const MonsterImage& m = kMonsterImages[variant];
    const int t = e.m_frame;
    if (t < 0 || t >= m.launches)
        return true;
    CEffectPrim* p = skill_fx::Launch(e, 153);
    if (!p)
        return true;
    // Images launched later still end with the effect.
    p->m_duration = e.m_duration - t;
    p->AllSlotsOff();
    p->StartSlot();

    const int phase = t % m.phases;
    p->m_size = m.size[phase];
    if (m.sizeRandom > 0)
        p->m_size += static_cast<float>(Rand() % m.sizeRandom) * m.sizeStep;
    const int a = m.angleStep == kRandomAngle ? Rand() % 360 : m.angleStep * t;
    const int q = m.distance[phase] + DrawBelow(m.distanceRandom);
    p->m_pos = e.m_pos;
    p->m_pos.x += GetSin(a) * static_cast<float>(q);
    p->m_pos.z += GetCos(a) * static_cast<float>(q);
    p->m_pos.y = EffectGroundHeight(p->m_pos.x, p->m_pos.z);

    p->m_ring[0].pointFlag[0] = m.look;
    p->m_ring[0].pointFlag[2] = m.sparkle;
    p->m_alpha = 0;
    p->m_ring[1].pointFlag[1] = static_cast<uint8_t>(Rand() % 3);

    skill_fx::Sprite(*p, m.sprite);
    p->m_frameDelay = m.delay + DrawBelow(m.delayRandom);
    int action = m.actionBase[0];
    if (m.actionGroups > 1)
        action = m.actionBase[static_cast<size_t>(Rand() % m.actionGroups)];
    action += DrawBelow(m.actionRandom);
    PlayOnce(*p, action);
    return true;
}

} // namespace newer_fx
