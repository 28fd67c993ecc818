// Casting circles shown while a character prepares a spell, and coloured ground rings: each id
// hands a texture and a code to one of the two shared ring launchers on its first frame.
#include "effect/skill/SkillFx.h"

#include "effect/VelEffect.h"

namespace skill_fx {

namespace {

/// What an id launches on frame 0: a ground ring of the code, or (code 0 with `circle`) a pair of
/// cast circles of the variant.
struct BeginSpellRow {
    int id;
    const char* texture;
    bool circle;
    int code;
};

constexpr BeginSpellRow kBeginSpell[] = {
    {12, "effect\\ring_yellow.tga", true, 1},     {54, "effect\\ring_blue.tga", false, 2},
    {55, "effect\\ring_yellow.tga", false, 1},    {56, "effect\\Magic_Green.tga", false, '!'},
    {57, "effect\\ring_yellow.tga", false, 0},    {58, "effect\\ring_white.tga", true, 0},
    {59, "effect\\Magic_Violet.tga", false, '!'},
};

struct GroundRingRow {
    int id;
    const char* texture;
};

constexpr GroundRingRow kGroundRings[] = {
    {172, "effect\\ring_black.tga"},  {173, "effect\\ring_red.tga"},    {174, "effect\\ring_blue.tga"},
    {175, "effect\\ring_yellow.tga"}, {176, "effect\\ring_jadu.tga"},   {177, "effect\\ring_brown.tga"},
    {178, "effect\\ring_white.tga"},  {179, "effect\\ring_purple.tga"},
};

/// The begin-spell step of every id of the table: the effect keeps to its caster, and on frame 0
/// the wave sounds and the ring or circles go down.
bool BeginSpell(CVelEffect& e) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    for (const BeginSpellRow& r : kBeginSpell) {
        if (r.id != e.m_effectId)
            continue;
        Wave(e, "effect\\EF_BeginSpell.wav");
        if (r.circle) {
            e.LaunchCastCircle(45, r.texture, r.code);
            e.LaunchCastCircle(25, r.texture, r.code);
        } else {
            e.LaunchRingEffect(r.texture, static_cast<char>(r.code));
        }
    }
    return true;
}

} // namespace

bool ProcessBeginSpellYellow3(CVelEffect& e, const EffectCall&) { return BeginSpell(e); }
bool ProcessBeginSpellBlue(CVelEffect& e, const EffectCall&) { return BeginSpell(e); }
bool ProcessBeginSpellYellow(CVelEffect& e, const EffectCall&) { return BeginSpell(e); }
bool ProcessBeginSpellGreen(CVelEffect& e, const EffectCall&) { return BeginSpell(e); }
bool ProcessBeginSpellYellow2(CVelEffect& e, const EffectCall&) { return BeginSpell(e); }
bool ProcessBeginSpellWhite(CVelEffect& e, const EffectCall&) { return BeginSpell(e); }
bool ProcessBeginSpellViolet(CVelEffect& e, const EffectCall&) { return BeginSpell(e); }

bool ProcessGroundRing(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    for (const GroundRingRow& r : kGroundRings)
        if (r.id == e.m_effectId)
            e.LaunchRingEffect(r.texture, 3);
    return true;
}

} // namespace skill_fx
