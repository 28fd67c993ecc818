// What the layered families share: launching a primitive with its effect's life and textures,
// switching its layers off, and turning launch values into counts, bytes and degrees.
#include "effect/skill/LayeredFx.h"

#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/SkillFx.h"

#include "3dlib/Texture.h"
#include "platform/text/Codepage.h"

#include <cstdio>

namespace skill_fx {

namespace {

// The flags and duration are written over whatever Launch set, so a caller needing other values
// must set them on the returned primitive. A null from Launch is passed on, and the two wrappers
// below then skip their texture step.
CEffectPrim* LaunchBare(CVelEffect& e, int kind) {
    CEffectPrim* p = Launch(e, kind);
    if (!p)
        return nullptr;
    p->m_renderFlags = 5;
    p->m_duration = e.m_duration;
    return p;
}

} // namespace

CEffectPrim* LaunchLayered(CVelEffect& e, int kind, std::initializer_list<const char*> textures) {
    CEffectPrim* p = LaunchBare(e, kind);
    if (p)
        Textures(*p, textures);
    return p;
}

CEffectPrim* LaunchLayeredCp(CVelEffect& e, int kind, const std::string& texture) {
    CEffectPrim* p = LaunchBare(e, kind);
    if (p)
        TextureCp(*p, texture);
    return p;
}

// Follow runs on every call, so the effect's position is refreshed even on frames that launch
// nothing. A null result means either a later frame or a failed launch.
CEffectPrim* LaunchOnFrameZero(CVelEffect& e, int kind, const EffectCall& call) {
    Follow(e);
    return e.m_frame == 0 ? LaunchLayeredCp(e, kind, call.texts[0]) : nullptr;
}

void AddTextureSeries(CEffectPrim& p, const char* stem, int count, const char* ext, int first, int step) {
    const std::string base = plat::codepage::K(stem);
    for (int i = 0; i < count; ++i) {
        char number[12];
        // The padding is a minimum width: first 1 and step 2 give 01, 03, 05, while 100 keeps its
        // three digits. Twelve bytes hold any 32-bit int with its sign and terminator.
        std::snprintf(number, sizeof number, "%02d", first + i * step);
        p.m_textures.push_back(g_texMgr.GetTexture((base + number + ext).c_str(), false));
    }
}

void TextureSeries(CEffectPrim& p, const char* stem, int count, const char* ext, int first, int step) {
    p.m_textures.clear();
    AddTextureSeries(p, stem, count, ext, first, step);
}

void FloatingMark(const CVelEffect& e, RingSlot& s, float size, int16_t alpha) {
    s.active = 1;
    s.tick = 0;
    s.radius = size;
    s.pointHeight[8] = 0;
    s.alpha = alpha;
    s.extra[0] = e.m_pos.x;
    s.extra[2] = e.m_pos.z;
    // Height grows downwards here, so subtracting raises the mark.
    s.extra[7] = e.m_pos.y - 6;
    s.startAngle = static_cast<int16_t>(Rand() % 360);
    s.arc = 45;
    s.pointFlag[0] = 0;
}

// Bounds apply after truncation, so NaN with a lower bound of 1 yields 1.
int Clamped(float v, int lo, int hi) {
    const int n = PrimInt(v);
    return n < lo ? lo : n > hi ? hi : n;
}

uint32_t ExactLinkId(const CVelEffect& e) {
    // The id is compared as a float because m_param.y may have lost its low digits: 16777217
    // rounds to 16777216 and still matches.
    return e.m_linkId != 0 && static_cast<float>(e.m_linkId) == e.m_param.y ? e.m_linkId : 0;
}

} // namespace skill_fx
