// The hard, fast parts of attacks: expanding shock rings, slashes and streaks toward a target,
// a pulse of blast pictures, a late flash, a target mark and a sword glow.
#include "effect/skill/NewerFx.h"

#include "3dlib/Texture.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/SkillFx.h"
#include "platform/text/Codepage.h"

namespace newer_fx {

namespace {

using skill_fx::Follow;
using skill_fx::Rand;

using skill_fx::Fl;

/// The heading from the effect to its target point, whole degrees 0..359.
int16_t HeadingToTarget(const CVelEffect& e) {
    int16_t a = 0;
    // Only the ground plane counts; a difference in height does not change the heading.
    VectorToAngle(e.m_param.x - e.m_pos.x, e.m_param.z - e.m_pos.z, &a);
    return a;
}

/// The primitive of the kind at the effect with its one texture (a row's text).
CEffectPrim* LaunchTextured(CVelEffect& e, int kind, uint32_t flags, const std::string& texture) {
    // The result may be null, and then no texture is set; callers must test it before touching
    // slots.
    CEffectPrim* p = LaunchOwned(e, kind, flags);
    if (p)
        skill_fx::TextureCp(*p, texture);
    return p;
}

} // namespace

bool ProcessEmpShock(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchTextured(e, 98, 5, call.texts[0]);
    if (!p)
        return true;
    p->m_size = 0;
    RingSlot& s = p->StartSlot();
    s.radius = 5;
    s.alpha = 0;
    // The target point is copied into the slot at launch, so later changes to the effect's point
    // do not reach it from here.
    PutLayerPos(s, e.m_param.x, e.m_param.y, e.m_param.z);
    s.arc = static_cast<int16_t>(Rand() % 360);
    // A quarter turn from the heading, wrapped to stay below 360: a heading of 300 gives 30.
    s.tilt = static_cast<int16_t>((HeadingToTarget(e) + 90) % 360);
    for (int k = 1; k < 4; ++k) {
        p->m_ring[k].active = 0;
        p->m_ring[k].alpha = 0;
    }
    return true;
}

bool ProcessEmpPulse(CVelEffect& e, const EffectCall& call) {
    // Comes before the frame test, so that test works on whatever frame number this leaves.
    StartOverNearTheEnd(e);
    Follow(e);
    if (e.m_frame != 0 && e.m_frame != 10)
        return true;
    CEffectPrim* p = LaunchTextured(e, 132, 5, call.texts[0]);
    if (!p)
        return true;
    p->m_size = 1;
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = p->m_ring[i];
        s.active = 1;
        // Start ticks are 0, -20, -40 and -60. With the second primitive launched 10 frames later,
        // the eight layers interleave at steps of 10.
        s.tick = -20 * i;
        s.arc = static_cast<int16_t>(Rand() % 360);
        s.height = 10;
        s.startAngle = static_cast<int16_t>(Rand() % 360);
        s.alpha = 200;
        s.pointHeight[4] = 10;
        // Entries 3 to 5 carry settings of the layer here: its index, a fixed 10, and the row's
        // first argument, which is the same for all four.
        s.pointHeight[3] = Fl(i);
        s.pointHeight[5] = Fl(call.args[0]);
    }
    return true;
}

bool ProcessSlashFan(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 40)
        return true;
    CEffectPrim* p = LaunchOwned(e, 55, 1 | 0x200);
    if (!p)
        return true;
    skill_fx::Textures(*p, {"effect\\slash01.tga"});
    e.m_pos.y -= 9;
    // All slots are cleared first and then started one by one; the other way round would switch
    // the new slashes off.
    p->AllSlotsOff();
    const bool right = call.args[0] != 0;
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = p->StartSlot(i);
        s.radius = 100;
        s.height = 1;
        // The slashes spread outward on one side: 15, 17.5, 20 and 22.5, or the same values
        // negated. The heading below is shared by all four.
        s.pointHeight[0] = right ? 15 + 2.5f * Fl(i) : -15 - 2.5f * Fl(i);
        s.tilt = HeadingToTarget(e);
        s.alpha = 0;
    }
    return true;
}

bool ProcessStreaks(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    // The tens choose the style and the units the side: 0 and 1 are a pair in the first style, 10
    // and 11 in the second, 20 and 21 in the third.
    const int variant = call.args[0];
    CEffectPrim* p = LaunchOwned(e, 56, 0x201);
    if (!p)
        return true;
    skill_fx::Textures(*p, {variant >= 10 ? "effect\\line3y.tga" : "effect\\line3.tga"});
    p->AllSlotsOff();
    // The second streak of a pair flies on the other side of the line to the target.
    const bool mirrored = variant % 10 != 0;
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.tick = 0;
        s.radius = 100;
        // Sideways distance of 15 to 25, with the sign giving the side.
        s.pointHeight[0] = mirrored ? Fl(15 + Rand() % 11) : Fl(-15 - Rand() % 11);
        s.pointHeight[1] = Fl(Rand() % 200);
        if (variant < 10) {
            s.height = 0.3f + 0.1f * Fl(Rand() % 4);
            s.pointHeight[2] = Fl(20 + Rand() % 31);
            // The flag keeps the style in its tens and a random 0 to 2 in its units, so the three
            // styles use 0 to 2, 10 to 12 and 20 to 22.
            s.pointFlag[0] = static_cast<uint8_t>(Rand() % 3);
            s.pointHeight[3] = 1.5f + 0.1f * Fl(Rand() % 21);
        } else if (variant < 20) {
            s.height = 0.5f + 0.1f * Fl(Rand() % 6);
            s.pointHeight[2] = Fl(40 + Rand() % 31);
            s.pointFlag[0] = static_cast<uint8_t>(10 + Rand() % 3);
            s.pointHeight[3] = 1.0f + 0.1f * Fl(Rand() % 11);
        } else {
            s.height = 0.4f + 0.1f * Fl(Rand() % 4);
            s.pointHeight[2] = Fl(30 + Rand() % 31);
            s.pointFlag[0] = static_cast<uint8_t>(20 + Rand() % 3);
            s.pointHeight[3] = 1.5f + 0.1f * Fl(Rand() % 21);
        }
        s.tilt = HeadingToTarget(e);
        s.alpha = 0;
    }
    return true;
}

bool ProcessShockwave(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchOwned(e, 54, 5);
    if (!p)
        return true;
    skill_fx::Textures(*p, {"effect\\shockwave_c.bmp"});
    e.m_pos.y -= 9;
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = p->StartSlot(i);
        s.radius = 100;
        // Four waves a quarter turn apart, starting at the row's angle: 45 gives 45, 135, 225 and
        // 315. The sum is not wrapped at 360.
        s.tilt = static_cast<int16_t>(call.args[0] + 90 * i);
        s.alpha = 0;
    }
    return true;
}

bool ProcessLateFlash(CVelEffect& e, const EffectCall& call) {
    // The flash appears where the owner stands when it comes, not where the effect began.
    if (e.m_frame != 100)
        return true;
    Follow(e);
    CEffectPrim* p = LaunchTextured(e, 74, 5, call.texts[0]);
    if (!p)
        return true;
    // Must come after Follow, which would overwrite the lowered height with the owner's.
    e.m_pos.y -= 10;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    s.radius = 8;
    s.alpha = 0;
    s.arc = 360;
    return true;
}

bool ProcessBlastPicture(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchTextured(e, 88, 5, call.texts[0]);
    if (!p)
        return true;
    const int tint = call.args[1];
    // The row's tint number is mapped to the code this kind takes in its size field. Other numbers
    // leave the field as the launch set it.
    switch (tint) {
    case 1:
        p->m_size = 101;
        break;
    case 2:
        p->m_size = 102;
        break;
    case 3:
        p->m_size = 111;
        break;
    case 4:
        p->m_size = 113;
        break;
    case 10:
        p->m_size = 114;
        break;
    default:
        break;
    }
    RingSlot& s = p->m_ring[0];
    s.active = 1;
    // The row sets the starting tick, so several blasts launched together can be put out of step
    // with each other.
    s.tick = call.args[0];
    if (tint == 3) {
        s.radius = 13;
        // Tint 3 varies its offset from -5 to -10 on a slightly smaller radius; the other tints
        // stay at -5.
        s.pointHeight[0] = Fl(-5 - Rand() % 6);
    } else {
        s.radius = 15;
        s.pointHeight[0] = -5;
    }
    s.tilt = 0;
    s.alpha = 0;
    return true;
}

bool ProcessSwordGlow(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    // Played before the launch, so the sound is heard even when no primitive can be made.
    skill_fx::Wave(e, "effect\\black_maximize_power_sword_bic.wav");
    CEffectPrim* p = LaunchTextured(e, 61, 5, call.texts[0]);
    if (!p)
        return true;
    // Appended after the row's texture, so the order is fixed: the row's picture first, this one
    // second.
    p->m_textures.push_back(g_texMgr.GetTexture(plat::codepage::K("effect\\a01.bmp").c_str(), false));
    p->m_size = 11;
    // Only slot 0 is used; the other three are switched off explicitly.
    for (int k = 1; k < 4; ++k)
        p->m_ring[k].active = 0;
    RingSlot& s = p->StartSlot();
    s.height = 10;
    s.alpha = 0;
    s.radius = 1;
    s.pointHeight[0] = 0;
    s.pointFlag[0] = 1;
    return true;
}

bool ProcessTargetMark(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchOwned(e, 112, 5);
    if (!p)
        return true;
    skill_fx::Textures(*p, {"effect\\magic_target.tga"});
    p->AllSlotsOff();
    p->m_ring[0].active = 1;
    p->m_ring[0].startAngle = 0;
    return true;
}

} // namespace newer_fx
