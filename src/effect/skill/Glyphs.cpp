// Flat pictures that appear one after another round a character: half-moon glyphs, skill icons
// popping up, the letters of a word and the layered sigils of a strike. All are layers of the
// glyph primitive (kind 68), each showing one picture of the primitive's list from its own tick.
#include "effect/skill/NewerFx.h"

#include "3dlib/Texture.h"
#include "data/tables/SkillQuery.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/SkillFx.h"
#include "platform/text/Codepage.h"

#include <cstring>

namespace newer_fx {

namespace {

using skill_fx::Follow;
using skill_fx::Rand;

/// The skill of the icon shown by the glyphs of kind 2.
constexpr int kFixedIconSkill = 2285;

void ClearHeights(RingSlot& s, int last) {
    for (int k = 1; k <= last; ++k)
        s.pointHeight[k] = 0;
}

/// A glyph primitive with the pictures, size 0 and every layer off.
CEffectPrim* LaunchGlyph(CVelEffect& e, std::initializer_list<const char*> textures) {
    CEffectPrim* p = LaunchOwned(e, 68, 5);
    if (!p)
        return nullptr;
    skill_fx::Textures(*p, textures);
    p->m_size = 0;
    p->AllSlotsOff();
    return p;
}

} // namespace

std::string SkillIconName(int skillId) {
    const char* id = GetSkillIdName(skillId);
    // The identifier comes from a script the user may edit: no name, or the lookup's answer for
    // an unknown skill, names no picture.
    if (!id || !*id || std::strcmp(id, "Zero Skill") == 0)
        return {};
    return plat::codepage::K("유저인터페이스\\item\\") + id + ".bmp";
}

bool ProcessGlyph(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    const int start = call.args[0];
    const int kind = call.args[1];
    if (e.m_frame != start)
        return true;
    CEffectPrim* p = LaunchOwned(e, 68, 5);
    if (!p)
        return true;
    std::string texture = call.texts[0];
    if (kind == 2) {
        texture = SkillIconName(kFixedIconSkill);
    } else if (start >= 1) {
        const bool even = Rand() % 2 == 0;
        const int skill = even ? 9 + Rand() % 12 : 80 + Rand() % 13;
        texture = SkillIconName(skill);
    }
    if (texture.empty())
        p->m_textures.assign(1, nullptr);
    else
        skill_fx::TextureCp(*p, texture);
    p->m_size = 0;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    if (start >= 1) {
        s.radius = 5;
        s.pointHeight[0] = 1;
        s.pointFlag[4] = 4;
    } else {
        s.radius = 18;
        s.pointHeight[0] = 0;
        s.pointFlag[4] = 1;
    }
    s.alpha = 0;
    s.pointFlag[0] = 0;
    ClearHeights(s, 20);
    s.pointFlag[5] = 0;
    return true;
}

bool ProcessSoulLetters(CVelEffect& e, const EffectCall&) {
    Follow(e);
    const int f = e.m_frame;
    if (f != 1 && f != 21)
        return true;
    CEffectPrim* p = f == 1 ? LaunchGlyph(e, {"effect\\soul_l.tga", "effect\\soul_u.tga",
                                              "effect\\soul_o.tga", "effect\\soul_s.tga"})
                            : LaunchGlyph(e, {"effect\\soul_k.tga", "effect\\soul_n.tga",
                                              "effect\\soul_i.tga", "effect\\soul_l.tga"});
    if (!p)
        return true;
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = p->m_ring[i];
        s.active = 1;
        s.radius = 5;
        s.alpha = 0;
        s.pointFlag[0] = static_cast<uint8_t>(i);
        s.pointFlag[4] = 2;
        ClearHeights(s, 10);
        // The first word's letters appear one by one from the top; the second's from the bottom.
        s.tick = f == 1 ? -60 + 20 * i : -120 + 20 * i;
        s.pointHeight[0] = static_cast<float>(f == 1 ? -4 - 6 * i : 22 - 6 * i);
    }
    return true;
}

bool ProcessAsuraSigils(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    const int variant = call.args[0];
    const int f = e.m_frame;
    if (f == 0) {
        if (e.m_duration < 350)
            e.m_duration = 350;
        skill_fx::Wave(e, "effect\\EF_BeginSpell.wav");
        e.LaunchCastCircle(45, "effect\\ring_white.tga", 2);
        e.LaunchCastCircle(25, "effect\\ring_white.tga", 2);
        return true;
    }
    if (f != 1 && f != 21)
        return true;
    const bool strong = variant == 1;
    CEffectPrim* p = nullptr;
    if (f == 1)
        p = strong ? LaunchGlyph(e, {"effect\\asura13.tga", "effect\\asura12.tga", "effect\\asura11.tga"})
                   : LaunchGlyph(e, {"effect\\asura3.tga", "effect\\asura2.tga", "effect\\asura1.tga"});
    else
        p = strong ? LaunchGlyph(e, {"effect\\asura14.tga", "effect\\asura15.tga", "effect\\asura16.tga"})
                   : LaunchGlyph(e, {"effect\\asura4.tga", "effect\\asura5.tga", "effect\\asura6.tga"});
    if (!p)
        return true;
    const int step = strong ? 16 : 12;
    for (int i = 0; i < 3; ++i) {
        RingSlot& s = p->m_ring[i];
        s.active = 1;
        s.alpha = 0;
        s.pointFlag[0] = static_cast<uint8_t>(i);
        ClearHeights(s, 10);
        s.radius = strong ? 24.0f : 18.0f;
        s.pointFlag[4] = strong ? 3 : 0;
        if (f == 1) {
            s.tick = -40 + 20 * i;
            s.pointHeight[0] = static_cast<float>(-step / 2 - step * i);
        } else {
            s.tick = -40 - 20 * i;
            s.pointHeight[0] = static_cast<float>(step / 2 + step * i);
        }
    }
    return true;
}

} // namespace newer_fx
