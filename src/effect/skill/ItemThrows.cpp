// Items in flight: the violet walls of light of a teleport, an item image thrown in an arc from
// its owner to the effect's point (bottles, stones, knives, stars, coins, spore bombs), and the
// rain of item images that falls round the player. Each builds once, on the tick its row acts on;
// the primitives animate themselves after that.
#include "effect/skill/NewerFx.h"

#include "actor/GameActor.h"
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/BandLayer.h"
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

#include <cmath>

namespace newer_fx {

namespace {

using skill_fx::Rand;

using skill_fx::Fl;

/// How a thrown item flies, by the variant its row passes.
struct ThrowVariant {
    int variant;
    int frame;      ///< the one tick the throw is made on
    float size;     ///< image size
    float speed;    ///< ground speed per tick; 0 covers the distance in 25 ticks
    int16_t arc;    ///< turning angle at launch
    uint8_t scheme; ///< colour and trail scheme of the flight
    int colour;     ///< the scheme's colour: -1 none, -2 the low byte of the effect's level
};
constexpr ThrowVariant kThrows[] = {
    {0, 0, 3.0f, 0, 0, 8, -1},       // empty bottles
    {1, 0, 3.0f, 0, 0, 9, -2},       // potions and spores, tinted by the level
    {2, 0, 2.0f, 2.0f, 0, 0, -1},    // stones, low and slow
    {3, 0, 4.0f, 3.0f, 330, 15, -1}, // knives, stars and coins, spinning fast
    {10, 5, 3.0f, 0, 0, 9, 4},       // the first of two bottles
    {11, 10, 3.0f, 0, 0, 9, 4},      // the second, five ticks later
};

/// The variant's row; a variant no row knows flies as the plain bottle.
const ThrowVariant& ThrowOf(int variant) {
    for (const ThrowVariant& t : kThrows)
        if (t.variant == variant)
            return t;
    return kThrows[0];
}

/// The walls of the teleport light by layer: height and radius before the variant's change.
struct LightWall {
    float height;
    int16_t spin;
    int16_t alpha;
    float radius;
    int16_t tilt;
};
constexpr LightWall kLightWalls[4] = {
    {100, 180, 100, 1.5f, 90}, {70, 270, 80, 3.0f, 89}, {40, 0, 60, 4.0f, 88}, {15, 90, 40, 5.0f, 87}};

/// The rain's images by variant; the third picks one of its three bottles at random.
const char* const kRainImages[3][3] = {
    {"유저인터페이스\\item\\하얀허브.bmp", nullptr, nullptr},
    {"유저인터페이스\\item\\화이트슬림포션.bmp", nullptr, nullptr},
    {"유저인터페이스\\item\\화염병.bmp", "유저인터페이스\\item\\염산병.bmp",
     "유저인터페이스\\item\\알코올.bmp"},
};

} // namespace

bool LaunchTeleportLight(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    skill_fx::Follow(e);
    skill_fx::Wave(e, "effect\\EF_Teleportation.wav");
    CEffectPrim* p = LaunchOwned(e, 57, 5);
    if (!p)
        return true;
    skill_fx::TextureCp(*p, call.texts[0]);
    p->m_size = 4.0f;
    const float v = Fl(call.args[0]);
    for (int k = 0; k < 4; ++k) {
        const LightWall& w = kLightWalls[k];
        RingSlot& s = p->m_ring[k];
        skill_fx::FillBandLayer(s, {.arc = 360,
                                    .height = 60 * v + w.height,
                                    .spin = w.spin,
                                    .alpha = w.alpha,
                                    .radius = w.radius - 2 * v,
                                    .tilt = w.tilt});
        s.pointFlag[1] = static_cast<uint8_t>(skill_fx::Clamped(s.height, 0, 255));
    }
    return true;
}

bool LaunchThrownItem(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    const ThrowVariant& t = ThrowOf(call.args[0]);
    if (e.m_frame != t.frame)
        return true;
    CEffectPrim* p = LaunchOwned(e, 53, 5);
    if (!p)
        return true;
    skill_fx::TextureCp(*p, call.texts[0]);
    p->m_size = 0;
    const vector3d from = e.m_pos;
    const vector3d to = e.m_param;
    p->m_offset = to;
    RingSlot& s = p->StartSlot();
    const float d = std::sqrt((to.x - from.x) * (to.x - from.x) + (to.z - from.z) * (to.z - from.z));
    s.height = d;
    s.radius = t.size;
    s.pointHeight[8] = 0;
    s.alpha = 255;
    PutLayerPos(s, from.x, 0, from.z);
    // The flight starts 8 units above the owner's foot point.
    s.extra[7] = from.y - 8;
    s.startAngle = 0;
    const float speed = t.speed > 0 ? t.speed : d / 25;
    s.pointHeight[1] = speed;
    // A target on the owner's own spot has no ground to cover: the item rises or falls nowhere.
    s.pointHeight[2] = d > 0 ? speed / d * (to.y - from.y) : 0;
    s.arc = t.arc;
    s.pointFlag[0] = 0;
    s.pointHeight[7] = 0;
    s.pointFlag[2] = t.scheme;
    if (t.colour == -2)
        s.pointFlag[3] = static_cast<uint8_t>(e.m_level & 0xFF);
    else if (t.colour >= 0)
        s.pointFlag[3] = static_cast<uint8_t>(t.colour);
    for (int i = 0; i < 100; ++i)
        if (Fl(i) * speed > d) {
            s.pointFlag[1] = static_cast<uint8_t>(i);
            break;
        }
    for (int k = 1; k < 4; ++k) {
        p->m_ring[k].active = 1;
        p->m_ring[k].alpha = 0;
    }
    return true;
}

bool LaunchItemRain(CVelEffect& e, const EffectCall& call) {
    // The rain falls round the player whoever the effect belongs to.
    const EffectActor* player = EffectPlayer();
    if (!player)
        return true;
    const vector3d at = player->m_pos;
    e.m_pos = at;
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchOwned(e, 123, 5);
    if (!p)
        return true;
    const int variant = call.args[0] >= 0 && call.args[0] <= 2 ? call.args[0] : 0;
    const char* image = kRainImages[variant][variant == 2 ? Rand() % 3 : 0];
    skill_fx::Textures(*p, {image});
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.tick = 0;
        s.pointHeight[7] = 3.0f;
        s.arc = static_cast<int16_t>(Rand() % 360);
        s.alpha = 0;
        s.pointFlag[0] = 0;
        // The tick at which the image fades out.
        s.startAngle = Short(Fl(e.m_duration - 50));
        const float dx = Fl(Rand() % 160 - 80);
        const float dz = Fl(Rand() % 160 - 80);
        // Between 5 and 70 units above the ground (y grows downward).
        const float y = EffectGroundHeight(at.x + dx, at.z + dz) - 5 - Fl(Rand() % 66);
        PutLayerPos(s, at.x + dx, y, at.z + dz);
        for (int i = 0; i < 4; ++i)
            s.pointHeight[i] = Fl(Rand() % 360);
        s.radius = 3 + 0.1f * Fl(Rand() % 11);
        s.pointHeight[8] = Fl(Rand() % 360);
        s.pointFlag[2] = 7;
    }
    return true;
}

} // namespace newer_fx
