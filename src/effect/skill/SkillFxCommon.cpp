// What the skill-effect families share: launching a primitive only where there is a scene to put
// it in, textures and sprites by name, the owner's place, facing and screen point, and turns.
#include "effect/skill/SkillFx.h"

#include "3dlib/Geometry.h"
#include "3dlib/Texture.h"
#include "actor/AbleToMakeEffect.h"
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/OwnerEffects.h"
#include "effect/VelEffect.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

namespace skill_fx {

CEffectPrim* Launch(CVelEffect& e, int kind, float dx, float dy, float dz) {
    // Builders run in the game mode's world only: without a camera or a player there is nothing
    // to place a picture against, and a half-built effect is worse than none.
    if (!EffectWorld() || !EffectView() || !EffectPlayer())
        return nullptr;
    CEffectPrim* p = e.LaunchEffectPrim(kind, dx, dy, dz);
    if (p)
        e.m_prim = p;
    return p;
}

namespace {
/// A texture name of the code as the code page has it. A launch lays dozens of primitives with
/// the same few names: a name of plain ASCII is the same bytes in the code page, and the others
/// are converted once.
const char* CodePageName(const char* name) {
    const std::string_view text(name);
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return name;
    // Effects run on the game's thread alone; the names are the code's own, a bounded set.
    static std::map<std::string, std::string, std::less<>> converted;
    auto it = converted.find(text);
    if (it == converted.end())
        it = converted.emplace(std::string(text), plat::codepage::K(text)).first;
    return it->second.c_str();
}
} // namespace

void Textures(CEffectPrim& p, std::initializer_list<const char*> names) {
    p.m_textures.clear();
    p.m_textures.reserve(names.size());
    for (const char* name : names)
        p.m_textures.push_back(g_texMgr.GetTexture(CodePageName(name), false));
}

void TextureCp(CEffectPrim& p, const std::string& name) {
    p.m_textures.assign(1, g_texMgr.GetTexture(name.c_str(), false));
}

void Sprite(CEffectPrim& p, const char* base) {
    const std::string name = plat::codepage::K(base);
    p.SetSpr((name + ".spr").c_str());
    p.SetAct((name + ".act").c_str());
    p.InitParticles();
}

void Follow(CVelEffect& e) {
    if (e.m_owner)
        e.m_pos = e.m_owner->m_pos;
}

void ScreenPoint(CVelEffect& e) { PutOwnerScreenPoint(e); }

int OwnerRotation(const CVelEffect& e) { return e.m_owner ? Whole(e.m_owner->m_rotation) : 0; }

int FacingAngle(const CVelEffect& e) {
    float rotation = 0;
    if (e.m_owner)
        rotation = e.m_owner->m_rotation;
    int a = Whole(180.0f - rotation);
    if (a < 0)
        a += 360;
    return a;
}

CMatrix PitchYaw(int pitch, int yaw) {
    CMatrix m;
    m.MakeXRotation(DegToRad(pitch));
    m.RotateY(DegToRad(yaw));
    return m;
}

CMatrix YawPitch(int yaw, int pitch) {
    CMatrix m;
    m.MakeYRotation(DegToRad(yaw));
    m.RotateX(DegToRad(pitch));
    return m;
}

CMatrix Yaw(int yaw) {
    CMatrix m;
    m.MakeYRotation(DegToRad(yaw));
    return m;
}

int Whole(float v) { return PrimInt(v); }

int Rand() { return plat::Random(); }

void Wave(CVelEffect& e, const char* name, float height) {
    e.PlayEffectWave(plat::codepage::K(name).c_str(), height);
}

void ThrowToPoint(CVelEffect& e, CEffectPrim& p) {
    p.SetDirectionToward(e.m_param.x, e.m_param.z);
    p.m_angleYaw = -p.m_rotation;
    float rotation = 180 - p.m_rotation;
    if (rotation < 0)
        rotation += 360;
    p.m_rotation = rotation;
    p.m_speed =
        -p.GetDistanceTo(e.m_param.x, e.m_param.z) / static_cast<float>(p.m_duration > 0 ? p.m_duration : 1);
    p.m_dirMatrix = Yaw(Whole(p.m_angleYaw));
}

CEffectPrim* SpiralToPoint(CVelEffect& e, float roll, float size, const char* sprite) {
    CEffectPrim* p = Launch(e, 8);
    if (!p)
        return nullptr;
    p->m_duration = 40;
    p->m_anchorOffset = {0, -10, 0};
    p->m_radius = p->GetDistanceTo(e.m_param.x, e.m_param.z);
    p->SetDirectionToward(e.m_param.x, e.m_param.z);
    p->m_angleYaw = -p->m_rotation;
    p->m_speed = p->m_radius / 40;
    p->m_speed2 = 3.5f;
    p->m_speed2Accel = 3.5f / 40 * -2;
    p->m_pitchSpeed = -2;
    p->m_pitchAccel = -2.0f / 40 * -2;
    p->m_angleRoll = roll;
    p->m_dirMatrix = Yaw(Whole(p->m_angleYaw));
    p->m_spinAxis = p->m_wander = p->m_dirMatrix.Transform({0, 0, 1});
    p->m_size = size;
    p->m_trailCount = 12;
    Sprite(*p, sprite);
    return p;
}

} // namespace skill_fx
