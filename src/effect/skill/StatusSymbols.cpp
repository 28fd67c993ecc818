// Lasting states shown by small pictures over or round a character for as long as they last:
// sleeping signs, notes, gemstones, spell letters, hearts, apples, crosses, safety lines, lines
// and rings on the ground, turning marks, pulsing rings and a storm's particles.
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "platform/text/Codepage.h"
#include "state/GameStateDisplay.h"

namespace skill_fx {

namespace {

/// The picture of a status symbol: some kinds draw theirs at random, once, so a character keeps
/// the same gemstone or letter for the whole state.
std::string SymbolTexture(int kind, const std::string& given) {
    static constexpr const char* kGems[3] = {"effect\\레드젬스톤.bmp", "effect\\블루젬스톤.bmp",
                                             "effect\\옐로우젬스톤.bmp"};
    static constexpr const char* kSpells[8] = {
        "effect\\spell_01.bmp", "effect\\spell_02.bmp", "effect\\spell_03.bmp", "effect\\spell_04.bmp",
        "effect\\spell_05.bmp", "effect\\spell_06.bmp", "effect\\spell_07.bmp", "effect\\spell_08.bmp"};
    // The divisors 3 and 8 match the lengths of kGems and kSpells, and the draw is used directly
    // as the index, so a picture added to either table needs its divisor changed too.
    switch (kind) {
    case 5:
        return plat::codepage::K(kGems[Rand() % 3]);
    case 2:
        return plat::codepage::K(Rand() % 2 == 1 ? "effect\\melody_b.bmp" : "effect\\melody_a.bmp");
    case 8:
        return plat::codepage::K(kSpells[Rand() % 8]);
    default:
        return given;
    }
}

// Gives the size that ProcessStatusSymbol hands to FloatingMark. Kinds 2, 3, 5, 7 and 8 have no
// case of their own and take 3, as does a kind not known here.
float SymbolSize(int kind) {
    switch (kind) {
    case 1:
        return 5;
    case 4:
        return 15;
    case 6:
        return 8;
    case 9:
        return 1.5f;
    default:
        return 3;
    }
}

} // namespace

// Follows the owner on every tick but sets the symbol up on frame 0 alone. That frame test is also
// what keeps a random picture fixed: SymbolTexture must stay below it, or a new gemstone or letter
// would be drawn each tick.
bool ProcessStatusSymbol(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    // The cast keeps the low 8 bits of the argument, so kinds are 0 to 255 here and in the other
    // functions of this file that read one.
    const int kind = static_cast<uint8_t>(call.args[0]);
    const std::string texture = SymbolTexture(kind, call.texts[0]);
    CEffectPrim* p = LaunchLayeredCp(e, 47, texture);
    if (!p)
        return true;
    p->m_size = 0;
    // Comes before any slot is filled, because kind 2 turns slots 1 to 3 on again further down.
    p->AllSlotsOff();
    RingSlot& s = p->m_ring[0];
    FloatingMark(e, s, SymbolSize(kind), 200);
    // Written after FloatingMark, so the values here and in the switch stand whatever that call
    // left in the same fields. Kinds 1, 2, 4 and 8 keep this 2; kinds 3, 5, 6, 7 and 9 replace it
    // below.
    s.pointFlag[2] = 2;
    s.pointHeight[7] = 0;
    switch (kind) {
    case 4:
        s.pointHeight[9] = 10;
        break;
    case 2:
        // The note trails three fading copies of itself.
        for (int k = 1; k < 4; ++k) {
            p->m_ring[k].active = 1;
            p->m_ring[k].alpha = 0;
        }
        break;
    case 3:
    case 7:
        // Kinds 3 and 7 pass their own number on as the mode, while 5 and 6 share mode 4.
        s.pointFlag[2] = static_cast<uint8_t>(kind);
        break;
    case 5:
    case 6:
        s.pointFlag[2] = 4;
        break;
    case 9:
        s.pointFlag[2] = 9;
        s.pointFlag[3] = 6;
        break;
    default:
        break;
    }
    return true;
}

// Sets up one slot for kind 1 and two for any other kind, each with its own random start and
// radius. A null primitive leaves nothing to set up and the effect simply carries on.
bool ProcessSafetyMark(CVelEffect& e, const EffectCall& call) {
    const int kind = static_cast<uint8_t>(call.args[0]);
    CEffectPrim* p = LaunchOnFrameZero(e, 49, call);
    if (!p)
        return true;
    p->AllSlotsOff();
    const int layers = kind == 1 ? 1 : 2;
    for (int k = 0; k < layers; ++k) {
        RingSlot& s = p->m_ring[k];
        s.active = 1;
        // Random starts keep the two lines out of step.
        s.tick = Rand() % 11;
        // Kind 1 gets a radius from 3 to 4.9 in steps of 0.1 (a draw of 19 gives 3 + 1.9); the
        // others get a whole number from 5 to 10.
        s.radius =
            kind == 1 ? 3 + 0.1f * static_cast<float>(Rand() % 20) : static_cast<float>(5 + Rand() % 6);
        s.pointHeight[8] = 0;
        s.alpha = 0;
        // The slot holds a copy of the effect's position at launch: x in extra[0], z in extra[2]
        // and y in extra[7]. Nothing here refreshes it on later ticks.
        s.extra[0] = e.m_pos.x;
        s.extra[2] = e.m_pos.z;
        // y grows downward, so subtracting 5 places kind 1 five units higher than the other kinds.
        s.extra[7] = kind == 1 ? e.m_pos.y - 5 : e.m_pos.y;
        s.arc = 45;
        s.pointFlag[0] = 0;
        s.pointFlag[2] = 2;
        s.pointHeight[7] = 0;
        s.pointFlag[1] = static_cast<uint8_t>(kind);
    }
    return true;
}

// Lays up to four lines in one primitive: four for kinds 0 to 2, two for kinds 3 and 4. A kind
// above 4 matches no branch, and its slots stay as the launch left them.
bool ProcessGroundLines(CVelEffect& e, const EffectCall& call) {
    const int kind = static_cast<uint8_t>(call.args[0]);
    CEffectPrim* p = LaunchOnFrameZero(e, 48, call);
    if (!p)
        return true;
    p->m_size = 0;
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = p->m_ring[i];
        // The line's two ends: its start in the layer's x and z, its direction in the extra words.
        float& dx = s.extra[6];
        // dx and dz are references into the slot, so each assignment to them below writes extra[6]
        // or extra[8] directly.
        float& dz = s.extra[8];
        if (kind == 0) {
            s.active = 1;
            s.tick = 0;
            s.arc = static_cast<int16_t>(Rand() % 360);
            // Kind 0 lines all start at 0, 0 and differ in direction, each part of which is drawn
            // from -20 to 19.
            dx = static_cast<float>(Rand() % 40 - 20);
            dz = static_cast<float>(Rand() % 40 - 20);
            s.extra[0] = 0;
            s.extra[2] = 0;
            s.alpha = 15;
        } else if (kind == 1 || kind == 2) {
            s.active = 1;
            s.tick = 0;
            s.arc = static_cast<int16_t>(Rand() % 360);
            // Start and direction are exact opposites, which centres the line. A draw of 5 gives
            // dx = 2, so the line starts at (-2, 3) with direction (2, -3). Slots 0 and 1 vary in
            // x, slots 2 and 3 in z, so the pairs run roughly across each other.
            if (i < 2) {
                dx = static_cast<float>(Rand() % 7 - 3);
                dz = -3;
                s.extra[0] = -dx;
                s.extra[2] = 3;
            } else {
                dx = -3;
                dz = static_cast<float>(Rand() % 7 - 3);
                s.extra[0] = 3;
                s.extra[2] = -dz;
            }
            s.alpha = 50;
            s.pointHeight[0] = static_cast<float>(kind);
        } else if (kind == 3 || kind == 4) {
            // Only two lines are needed, a fixed right-angled cross: slot 0 starts at x = -6 with
            // direction 6, slot 1 at z = 6 with direction -6.
            if (i >= 2)
                continue;
            s.active = 1;
            s.tick = 0;
            s.arc = static_cast<int16_t>(Rand() % 360);
            dx = i == 0 ? 6.0f : 0.0f;
            dz = i == 0 ? 0.0f : -6.0f;
            s.extra[0] = i == 0 ? -6.0f : 0.0f;
            s.extra[2] = i == 0 ? 0.0f : 6.0f;
            s.alpha = 100;
            s.pointHeight[0] = static_cast<float>(kind);
        }
    }
    return true;
}

bool ProcessTurningMark(CVelEffect& e, const EffectCall& call) {
    const int kind = static_cast<uint8_t>(call.args[0]);
    CEffectPrim* p = LaunchOnFrameZero(e, 39, call);
    if (!p)
        return true;
    p->AllSlotsOff();
    RingSlot& s = p->m_ring[0];
    s.active = 1;
    // The rows below fill this struct by position, so the member order must not change: Look{10,
    // 225, 250, 111} means radius 10, spin 225, alpha 250 and size 111.
    struct Look {
        float radius;
        int16_t spin, alpha;
        float size;
    };
    // The last row serves every kind other than 2, 3 and 4, including 0 and 1.
    const Look look = kind == 2   ? Look{12, 0, 100, 5}
                      : kind == 3 ? Look{10, 225, 250, 111}
                      : kind == 4 ? Look{12, 0, 200, 4}
                                  : Look{7, 0, 100, 5};
    s.radius = look.radius;
    s.startAngle = look.spin;
    s.alpha = look.alpha;
    p->m_size = look.size;
    s.tilt = static_cast<int16_t>(Rand() % 360);
    s.pointHeight[0] = -2;
    // The kind travels to the primitive as a float in this word.
    s.pointHeight[4] = static_cast<float>(kind);
    return true;
}

// Sets up one pulsing slot. The kind picks height, alpha, param and two speeds in separate steps,
// so a new kind needs an entry both in the switch and in the chain after it.
bool ProcessPulseMark(CVelEffect& e, const EffectCall& call) {
    const int kind = static_cast<uint8_t>(call.args[0]);
    CEffectPrim* p = LaunchOnFrameZero(e, 64, call);
    if (!p)
        return true;
    p->m_size = 1;
    RingSlot& s = p->StartSlot();
    s.arc = static_cast<int16_t>(Rand() % 360);
    switch (kind) {
    case 0:
        // With the reduced effects setting on, kind 0 keeps a fifth of its height; the other kinds
        // ignore the setting.
        s.height = g_displayState.m_isMinEffect ? 10.0f : 50.0f;
        break;
    case 2:
        s.height = 32;
        break;
    default:
        s.height = 16;
        break;
    }
    s.startAngle = 0;
    if (kind == 0) {
        s.alpha = 30;
        s.param = 864;
        s.pointHeight[0] = s.pointHeight[1] = 5;
    } else if (kind == 1 || kind == 4) {
        s.alpha = 120;
        s.param = 1880;
        s.pointHeight[0] = s.pointHeight[1] = 2.5f;
    } else if (kind == 2) {
        s.alpha = 30;
        s.param = 29999;
        s.pointHeight[0] = s.pointHeight[1] = 2.5f;
    }
    s.pointHeight[2] = 0;
    s.pointHeight[3] = static_cast<float>(kind);
    // Kind 4 shares the values of kind 1 and differs only by these three words, the first a random
    // 0 to 49.
    if (kind == 4) {
        s.pointHeight[4] = static_cast<float>(Rand() % 50);
        s.pointHeight[5] = 0;
        s.pointHeight[6] = 0;
    }
    for (int k = 1; k < 4; ++k)
        p->m_ring[k].active = 0;
    return true;
}

bool ProcessStormParticles(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    // Message 46 sizes the storm; none (or NaN) gives 50.
    const float size = e.m_auxPos.x > 1 ? e.m_auxPos.x : 50.0f;
    CEffectPrim* p = LaunchLayered(e, 127, {"effect\\썬더스톰파티클.tga"});
    if (!p)
        return true;
    p->m_size = 0;
    RingSlot& s = p->StartSlot();
    s.radius = 1;
    s.alpha = 0;
    s.extra[6] = 0;
    s.extra[8] = 0;
    // y grows downward, so the negative value puts the start above the effect. With the default
    // size of 50 this word is -50 and pointFlag[4] below is 50.
    s.extra[7] = -size;
    s.startAngle = 0;
    s.pointHeight[1] = 1;
    s.arc = static_cast<int16_t>(Rand() % 360);
    s.pointFlag[0] = 0;
    s.pointFlag[2] = 2;
    s.pointFlag[4] = static_cast<uint8_t>(PrimInt(size));
    for (int k = 1; k < 4; ++k) {
        p->m_ring[k].active = 1;
        p->m_ring[k].alpha = 0;
    }
    return true;
}

} // namespace skill_fx
