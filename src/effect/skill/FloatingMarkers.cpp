// One flat picture hanging at or over a character and turned toward the camera: tarot cards,
// success and failure signs, status symbols, glowing orbs, magic circles, a mine's clock; and the
// looping flames and dust of picture sequences.
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

#include "actor/AbleToMakeEffect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "res/ActRes.h"

namespace skill_fx {

namespace {

/// How a size given by message 46 (`s`) becomes the picture's half size: `factor` × s when s is
/// above 0, else `fallback`; `scale` applies to either.
struct SizeRule {
    float factor;
    float fallback;
    float scale = 1;
};

struct MarkerKind {
    int kind;
    SizeRule size;
    /// Height over the effect (y grows downward).
    float height;
    uint8_t style;
    /// The picture's turn; -1 draws it at random.
    int turn;
    float mode;
};

constexpr float kFixed = 0;

// The fixed-size kinds keep their size whatever the message says (factor 0 and a fallback).
const MarkerKind kKinds[] = {
    {0, {kFixed, 5}, -10, 2, 135, 0},
    {1, {kFixed, 8}, -30, 0, 120, 1},
    {2, {kFixed, 10}, -10, 2, 135, 0},
    {3, {kFixed, 8}, -30, 3, 155, 2},
    {4, {kFixed, 6}, -30, 0, 135, 0},
    {10, {0.7f, 70}, 0, 10, -1, 0},
    {11, {0.7f, 70}, 0, 10, -1, 0},
    {12, {1.2f, 120}, 0, 12, -1, 0},
    {13, {3, 300}, 0, 12, -1, 0},
    {14, {1, 30}, 0, 4, -1, 0},
    {15, {1, 30}, 0, 15, -1, 0},
    {16, {0.9f, 9.5f}, 0, 5, -1, 0},
    {17, {0.9f, 9.5f, 0.85f}, 0, 5, -1, 0},
    {18, {0.9f, 9}, 0, 5, -1, 0},
    {19, {kFixed, 8}, -30, 15, -1, 0},
    {21, {kFixed, 24}, -10, 4, 90, 0},
    {22, {kFixed, 4}, -30, 16, 135, 0},
};

float SizeOf(const SizeRule& r, float s) {
    const float base = r.factor != kFixed && s > 0 ? r.factor * s : r.fallback;
    return r.scale * base;
}

/// The status symbol over the owner's head: from the y offset of the first clip of its act's
/// first frame, or 30 over it when there is none to read.
float HeadHeight(const CVelEffect& e) {
    const CActRes* act = e.m_owner ? e.m_owner->GetAct() : nullptr;
    if (!act || act->GetActionCount() < 1 || act->GetMotionCount(0) < 1)
        return -30;
    const CMotion& m = act->GetMotion(0, 0);
    if (m.m_sprClips.empty())
        return -30;
    const float c = static_cast<float>(m.m_sprClips[0].y) * 0.29f;
    return c == 0 ? -30 : c - 4;
}

} // namespace

bool ProcessFloatingMarker(CVelEffect& e, const EffectCall& call) {
    const int kind = static_cast<uint8_t>(call.args[0]);
    CEffectPrim* p = LaunchOnFrameZero(e, 82, call);
    if (!p)
        return true;
    p->m_size = 0;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    const MarkerKind* k = &kKinds[0];
    for (const MarkerKind& m : kKinds)
        if (m.kind == kind)
            k = &m;
    s.radius = SizeOf(k->size, e.m_auxPos.x);
    s.extra[7] = e.m_pos.y + (kind == 22 ? HeadHeight(e) : k->height);
    s.pointFlag[2] = k->style;
    s.arc = static_cast<int16_t>(k->turn < 0 ? Rand() % 360 : k->turn);
    s.pointHeight[10] = k->mode;
    s.pointHeight[8] = 0;
    s.alpha = 0;
    s.extra[0] = e.m_pos.x;
    s.extra[2] = e.m_pos.z;
    s.startAngle = static_cast<int16_t>(Rand() % 360);
    s.pointFlag[0] = 0;
    // The mine's clock fades in and out as a tarot card does.
    s.pointFlag[4] = static_cast<uint8_t>(kind == 4 ? 1 : kind);
    return true;
}

bool ProcessAnimatedMarker(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    const int kind = static_cast<uint8_t>(call.args[0]);
    // The dust changes picture every 8 frames, the torches every 6 (the primitive's own rule).
    static constexpr struct {
        const char* stem;
        int count;
    } kSequences[4] = {{"effect\\dust", 9},
                       {"effect\\torch_red", 13},
                       {"effect\\torch_green", 13},
                       {"effect\\torch_violet", 13}};
    CEffectPrim* p = LaunchLayered(e, 128, {});
    if (!p)
        return true;
    if (kind < 4)
        TextureSeries(*p, kSequences[kind].stem, kSequences[kind].count, ".bmp");
    p->m_size = 0;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    s.radius = e.m_auxPos.x > 0 ? e.m_auxPos.x : 20;
    s.extra[7] = e.m_pos.y - 10;
    s.pointFlag[2] = 4;
    s.arc = 135;
    s.pointHeight[10] = 0;
    s.pointHeight[8] = 0;
    s.alpha = static_cast<int16_t>(kind == 0 ? 100 : 130);
    s.extra[0] = e.m_pos.x;
    s.extra[2] = e.m_pos.z;
    s.startAngle = static_cast<int16_t>(Rand() % 360);
    s.pointFlag[0] = 0;
    s.pointFlag[4] = static_cast<uint8_t>(kind);
    return true;
}

} // namespace skill_fx
