// Effects that are nothing but one pre-drawn sprite animation at their owner: strikes, spear
// bursts, traps, item bubbles, fireworks, summoned spirits. One table row per sprite kind says
// how the sprite is set up, which action it plays and what it sounds like.
#include "effect/skill/DirectedAction.h"
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

#include "effect/EffectPrim.h"
#include "effect/OwnerEffects.h"
#include "effect/VelEffect.h"
#include "platform/text/Codepage.h"

#include <array>
#include <cstdint>

namespace skill_fx {

namespace {

/// How a kind chooses the act action it plays once.
enum class Pick : uint8_t {
    Default,   ///< the act's own first action, none started
    Fixed,     ///< `action`
    OddEven,   ///< `action` for an odd random number, `other` for an even one
    Random,    ///< a random number below `action`
    Direction, ///< by the view quarter of the direction from the target (`quarters`)
};

// Positioned sounds go through Wave from the effect itself, Listener sounds through
// PlayListenerWave.
enum class Heard : uint8_t { None, Positioned, Listener };

// One row of the table. The defaults describe a plain sprite played once, so a row names only what
// differs. Designated initialisers must follow the order of declaration, so moving a field here
// means reordering the rows that name it.
struct SpriteKind {
    int kind;
    /// Sprite base name (UTF-8), ".spr" and ".act" added.
    const char* sprite;
    int frameDelay = 2;
    /// Added to the frame delay: a random number below it (0: none).
    int delayRandom = 0;
    // Written to the anchor offset; negative values lift the sprite, as y grows downward.
    float y = 0;
    /// Render flags in place of the launch's (0: keep them).
    uint32_t renderFlags = 0;
    bool loop = false;
    /// The sprite's own colours give way to the kind's colour, alpha and size.
    bool tinted = false;
    // A negative alpha or size keeps what the launched primitive already has, and the random part
    // beside it is then ignored.
    float alpha = -1;
    // Added to alpha as a random number below it: kind 61 has 70 and 71, giving 70 to 140.
    int alphaRandom = 0;
    float size = -1;
    int sizeRandom = 0;
    // Size grows by this step times a random number below sizeRandom. Kind 61 has 0.4, 11 and
    // 0.04, so it comes out between 0.4 and 0.8.
    float sizeStep = 0;
    // Only red is tested, so a row that sets it must set green and blue too, or their -1 would be
    // written as a colour.
    int red = -1, green = -1, blue = -1;
    Pick pick = Pick::Default;
    // Under Pick::Random this is the count of actions and must be above 0, because it is used as a
    // divisor.
    int action = 0;
    int other = 0;
    // Action numbers, read only under Pick::Direction.
    std::array<int, 4> quarters = {};
    // Must be set wherever heard is not None, since the pointer is then used without a test.
    const char* wave = nullptr;
    Heard heard = Heard::None;
};

constexpr const char* kFirework = "effect\\itempokjuk.wav";

/// A spear or trap that loops on the ground for its short life.
consteval SpriteKind Grounded(int kind, const char* sprite) {
    // Action is left at 0, so Fixed starts action 0 explicitly, whereas Looping never calls
    // SetAction.
    return {.kind = kind, .sprite = sprite, .y = -1, .renderFlags = 1, .loop = true, .pick = Pick::Fixed};
}
consteval SpriteKind Looping(int kind, const char* sprite) {
    return {.kind = kind, .sprite = sprite, .loop = true};
}
consteval SpriteKind Firework(int kind, const char* sprite) {
    return {.kind = kind,
            .sprite = sprite,
            .frameDelay = 4,
            .pick = Pick::Fixed,
            .wave = kFirework,
            .heard = Heard::Listener};
}
consteval SpriteKind Slow(int kind, const char* sprite, Pick pick = Pick::Default) {
    return {.kind = kind, .sprite = sprite, .frameDelay = 4, .pick = pick};
}
// The two breeze rows differ only in delay and action; the grey tint, alpha and size are shared
// here.
consteval SpriteKind Breeze(int kind, int delay, int action) {
    return {.kind = kind,
            .sprite = "몬스터\\breeze",
            .frameDelay = delay,
            .y = -1,
            .renderFlags = 5,
            .loop = true,
            .tinted = true,
            .alpha = 205,
            .size = 2.5f,
            .red = 155,
            .green = 155,
            .blue = 155,
            .pick = Pick::Fixed,
            .action = action};
}

// Looked up by the kind field, not by position, so the numbers may have gaps such as 40 to 49, and
// rows may stand in any order. Each kind should appear once, because the first match wins.
const SpriteKind kKinds[] = {
    {.kind = 0, .sprite = "이팩트\\캐슬링"},
    {.kind = 1,
     .sprite = "이팩트\\블러드러스트",
     .wave = "effect\\h_blood_lust.wav",
     .heard = Heard::Positioned},
    {.kind = 2, .sprite = "이팩트\\item_thunder"},
    {.kind = 3, .sprite = "이팩트\\item_cloud"},
    {.kind = 4, .sprite = "이팩트\\item_curse"},
    {.kind = 5, .sprite = "이팩트\\item_zzz"},
    {.kind = 6, .sprite = "이팩트\\item_rain"},
    {.kind = 7,
     .sprite = "이팩트\\m_ef01",
     .frameDelay = 3,
     .tinted = true,
     .alpha = 220,
     .wave = "effect\\ef_firehit.wav",
     .heard = Heard::Positioned},
    {.kind = 8,
     .sprite = "이팩트\\m_ef02",
     .frameDelay = 4,
     .pick = Pick::Direction,
     .quarters = {0, 3, 2, 1}},
    Slow(9, "이팩트\\m_ef03"),
    {.kind = 10, .sprite = "이팩트\\m_ef04", .frameDelay = 4, .loop = true},
    Slow(11, "이팩트\\m_ef05"),
    Slow(12, "이팩트\\m_ef06"),
    Slow(13, "이팩트\\m_ef07"),
    {.kind = 14, .sprite = "이팩트\\합격_"},
    {.kind = 15,
     .sprite = "이팩트\\그림자베기",
     .frameDelay = 4,
     .pick = Pick::OddEven,
     .action = 0,
     .other = 4},
    {.kind = 16, .sprite = "이팩트\\다다미", .frameDelay = 6, .y = -6, .renderFlags = 1, .pick = Pick::Fixed},
    {.kind = 17,
     .sprite = "이팩트\\안개베기",
     .frameDelay = 4,
     .pick = Pick::OddEven,
     .action = 0,
     .other = 2},
    {.kind = 18, .sprite = "이팩트\\일섬", .y = -6, .pick = Pick::Fixed},
    {.kind = 19,
     .sprite = "이팩트\\화염진",
     .frameDelay = 3,
     .delayRandom = 5,
     .y = -1,
     .renderFlags = 1,
     .loop = true,
     .pick = Pick::Fixed},
    Slow(20, "이팩트\\데스페라도", Pick::Fixed),
    Grounded(21, "이팩트\\라이트닝스피어"),
    Grounded(22, "이팩트\\블라인드스피어"),
    Grounded(23, "이팩트\\포이즌스피어"),
    Grounded(24, "이팩트\\프리징스피어"),
    Grounded(25, "이팩트\\플레어스피어"),
    Slow(26, "이팩트\\래피드샤워", Pick::Fixed),
    {.kind = 27, .sprite = "이팩트\\매지컬불릿", .pick = Pick::Fixed},
    {.kind = 28,
     .sprite = "이팩트\\스프레드",
     .frameDelay = 4,
     .pick = Pick::Direction,
     .quarters = {0, 6, 4, 2}},
    {.kind = 29, .sprite = "이팩트\\트래킹", .pick = Pick::Fixed},
    {.kind = 30, .sprite = "이팩트\\트리플액션", .pick = Pick::Fixed},
    Slow(31, "이팩트\\어스퀘이크", Pick::Fixed),
    Firework(32, "이팩트\\폭죽_러브"),
    Firework(33, "이팩트\\폭죽_화이트데이"),
    Firework(34, "이팩트\\폭죽_발렌타인"),
    Firework(35, "이팩트\\폭죽_생일"),
    Firework(36, "이팩트\\폭죽_크리스마스"),
    Slow(37, "이팩트\\mobile_ef04", Pick::Fixed),
    {.kind = 38,
     .sprite = "이팩트\\mashofa",
     .frameDelay = 4,
     .pick = Pick::Fixed,
     .wave = "effect\\t_에너지방출.wav",
     .heard = Heard::Listener},
    {.kind = 39,
     .sprite = "이팩트\\soule",
     .frameDelay = 4,
     .pick = Pick::Fixed,
     .wave = "effect\\매직 크래쉬.wav",
     .heard = Heard::Listener},
    Grounded(50, "이팩트\\기본트랩"),
    Grounded(51, "이팩트\\담황색트랩"),
    Grounded(52, "이팩트\\암청색트랩"),
    Grounded(53, "이팩트\\자홍색트랩"),
    Grounded(54, "이팩트\\청록색트랩"),
    {.kind = 60,
     .sprite = "몬스터\\stapo",
     .frameDelay = 4,
     .y = -8,
     .pick = Pick::OddEven,
     .action = 7,
     .other = 0},
    {.kind = 61,
     .sprite = "몬스터\\Ancient_tree",
     .frameDelay = 8,
     .delayRandom = 3,
     .y = -1,
     .renderFlags = 5,
     .loop = true,
     .tinted = true,
     .alpha = 70,
     .alphaRandom = 71,
     .size = 0.4f,
     .sizeRandom = 11,
     .sizeStep = 0.04f,
     .red = 85,
     .green = 255,
     .blue = 85,
     .pick = Pick::Random,
     .action = 8},
    {.kind = 63,
     .sprite = "몬스터\\mavka_bullet",
     .frameDelay = 6,
     .y = -1,
     .renderFlags = 5,
     .loop = true,
     .tinted = true,
     .alpha = 255,
     .size = 0.7f,
     .red = 155,
     .green = 255,
     .blue = 155,
     .pick = Pick::Random,
     .action = 8},
    Breeze(64, 3, 0),
    Breeze(65, 2, 4),
    Looping(70, "이팩트\\거스트"),
    Looping(71, "이팩트\\블래스트"),
    Looping(72, "이팩트\\아쿠아플레이"),
    Looping(73, "이팩트\\업히벌"),
    Looping(74, "이팩트\\와일드스톰"),
    Looping(75, "이팩트\\칠리에어"),
    Looping(76, "이팩트\\커즈드소일"),
    Looping(77, "이팩트\\쿨러"),
    Looping(78, "이팩트\\트로픽"),
    Looping(79, "이팩트\\파이로테크닉"),
    Looping(80, "이팩트\\페트롤로지"),
    Looping(81, "이팩트\\히터"),
    {.kind = 82, .sprite = "이팩트\\silent_brz", .frameDelay = 4, .loop = true},
    Slow(83, "이팩트\\magma_flow"),
    {.kind = 84, .sprite = "이팩트\\icemine", .frameDelay = 10, .y = -1, .renderFlags = 1, .loop = true},
    {.kind = 85,
     .sprite = "이팩트\\icemine_",
     .frameDelay = 10,
     .y = -1,
     .renderFlags = 1,
     .pick = Pick::Fixed},
    Slow(86, "이팩트\\RK_DRAGONBREATH_WATER"),
    Slow(87, "이팩트\\wideweb"),
    {.kind = 88, .sprite = "이팩트\\burnt", .frameDelay = 4, .loop = true},
    Grounded(90, "이팩트\\그라운드드리프트"),
};

// Returns a pointer into the static table, or null for a number that has no row.
const SpriteKind* KindOf(int kind) {
    for (const SpriteKind& k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// Lays a row over the defaults that ProcessSpriteEffect has just set, so it must run after them.
// Delay, y and loop are written for every row, the rest only where the row asks for it.
void Setup(CEffectPrim& p, const SpriteKind& k) {
    // The test keeps a zero delayRandom from becoming a division by zero. Kind 19 has 3 and 5, so
    // its delay is 3 to 7.
    p.m_frameDelay = k.frameDelay + (k.delayRandom > 0 ? Rand() % k.delayRandom : 0);
    p.m_anchorOffset.y = k.y;
    // This replaces the whole word, including the 0x200 bit the caller added; rows with 0 here
    // keep that bit.
    if (k.renderFlags)
        p.m_renderFlags = k.renderFlags;
    p.m_loop = k.loop ? 1 : 0;
    if (k.tinted)
        p.m_flags = 0;
    if (k.alpha >= 0)
        p.m_alpha = k.alpha + static_cast<float>(k.alphaRandom > 0 ? Rand() % k.alphaRandom : 0);
    if (k.size >= 0)
        p.m_size = k.size + k.sizeStep * static_cast<float>(k.sizeRandom > 0 ? Rand() % k.sizeRandom : 0);
    if (k.red >= 0) {
        p.m_red = k.red;
        p.m_green = k.green;
        p.m_blue = k.blue;
    }
}

// Called once the act is set, as the numbers chosen here are actions of that act.
void ChooseAction(CVelEffect& e, CEffectPrim& p, const SpriteKind& k) {
    switch (k.pick) {
    case Pick::Default:
        return;
    case Pick::Fixed:
        p.SetAction(k.action, 1, 1);
        return;
    case Pick::OddEven:
        // Kind 15 plays action 0 on an odd draw and action 4 on an even one.
        p.SetAction(Rand() % 2 == 1 ? k.action : k.other, 1, 1);
        return;
    case Pick::Random:
        // With action 8 the draw gives 0 to 7.
        p.SetAction(Rand() % k.action, 1, 1);
        return;
    case Pick::Direction:
        // The vector runs from the target point to the effect's position on the ground plane;
        // height plays no part.
        p.SetAction(DirectedAction(e.m_pos.x - e.m_param.x, e.m_pos.z - e.m_param.z, k.quarters), 1, 1);
        return;
    }
}

} // namespace

// Follows the owner on each call but builds the sprite only on the start frame. If Launch finds no
// scene then, nothing is shown until the frame count comes round to the start again.
bool ProcessSpriteEffect(CVelEffect& e, const EffectCall& call) {
    // The cast keeps the low eight bits, so kinds run from 0 to 255.
    const int kind = static_cast<uint8_t>(call.args[0]);
    Follow(e);
    // Wrapping just before the endless limit brings the start frame round again, so a long-lived
    // effect launches its sprite anew. Kinds that start at 0 do so in this same call, kind 30
    // after another 30 frames.
    if (e.m_frame == kEndless - 1)
        e.m_frame = 0;
    // The triple action waits half a second for its caster's swing.
    const int start = kind == 30 ? 30 : 0;
    if (e.m_frame != start)
        return true;
    CEffectPrim* p = Launch(e, 5);
    if (!p)
        return true;
    // The sprite gets the effect's whole duration, even when it starts late.
    p->m_duration = e.m_duration;
    p->m_anchorOffset.y = 0;
    p->m_renderFlags |= 0x200;
    p->m_flags |= 0x200;
    p->m_frameDelay = 2;
    p->m_loop = 0;
    p->m_alphaSpeed = 0;
    // A kind without a row keeps the defaults above and gets no sprite or sound.
    if (const SpriteKind* k = KindOf(kind)) {
        Setup(*p, *k);
        if (k->heard == Heard::Positioned)
            Wave(e, k->wave);
        // The Korean names are UTF-8 in the source and must be turned into code page bytes before
        // they serve as file names.
        const std::string base = plat::codepage::K(k->sprite);
        p->SetSpr((base + ".spr").c_str());
        p->SetAct((base + ".act").c_str());
        ChooseAction(e, *p, *k);
        if (k->heard == Heard::Listener)
            PlayListenerWave(e, plat::codepage::K(k->wave).c_str());
    }
    // Comes last, once sprite, act and action are set, in the same order that Sprite uses.
    p->InitParticles();
    return true;
}

} // namespace skill_fx
