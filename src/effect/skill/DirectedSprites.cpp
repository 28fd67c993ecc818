// Sprite animations placed with some logic: a strike or a voice bubble at the target turned
// toward where it came from, a lasting demonstration sprite, ghosts or bats released one a
// frame, and small sprite sparks thrown in arcs.
#include "effect/skill/DirectedAction.h"
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "platform/text/Codepage.h"

namespace skill_fx {

namespace {

using skill_fx::Fl;

void LoadSprite(CEffectPrim& p, const char* base) {
    const std::string name = plat::codepage::K(base);
    p.SetSpr((name + ".spr").c_str());
    p.SetAct((name + ".act").c_str());
}

void LaterLayersOff(CEffectPrim& p) {
    for (int k = 1; k < 4; ++k)
        p.m_ring[k].active = 0;
}

/// A spark starting at the effect plus `offset`, turned toward (towardX, towardZ) and spiralling at
/// the phase `roll` over a radius of its ground distance to (fromX, fromZ), in 60 frames; its
/// colour and size are the caller's.
CEffectPrim* ThrowSpark(CVelEffect& e, const vector3d& offset, float fromX, float fromZ, float towardX,
                        float towardZ, int roll) {
    CEffectPrim* p = Launch(e, 8);
    if (!p)
        return nullptr;
    p->m_duration = 60;
    p->m_anchorOffset = offset;
    p->m_radius = p->GetDistanceTo(fromX, fromZ);
    p->SetDirectionToward(towardX, towardZ);
    p->m_angleYaw = -p->m_rotation;
    p->m_speed = 2 * p->m_radius / 60;
    p->m_speed2 = 2;
    p->m_speed2Accel = -2.0f * 2 / 60;
    p->m_pitchSpeed = -2;
    p->m_pitchAccel = -2.0f * -2 / 60;
    p->m_angleRoll = Fl(roll);
    p->m_dirMatrix = Yaw(Whole(p->m_angleYaw));
    p->m_wander = p->m_spinAxis = p->m_dirMatrix.Transform({0, 0, 1});
    return p;
}

void FinishSpark(CEffectPrim& p) {
    LoadSprite(p, "이팩트\\particle1");
    p.m_trailCount = 7;
    p.InitParticles();
}

constexpr int kRolls[3] = {-90, 0, 90};

} // namespace

bool ProcessDirectedSprite(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    const int kind = static_cast<uint8_t>(call.args[0]);
    if (kind == 0)
        Wave(e, "effect\\mon_침투경.wav");
    CEffectPrim* p = Launch(e, 46);
    if (!p)
        return true;
    p->m_duration = e.m_duration;
    RingSlot& s = p->m_ring[0];
    s.active = 1;
    s.height = 0;
    // The sprite stands at the target.
    s.extra[6] = e.m_param.x;
    s.extra[7] = e.m_param.y;
    s.extra[8] = e.m_param.z;
    const char* sprite = kind == 0    ? "이팩트\\침투경_"
                         : kind == 1  ? "이팩트\\wink"
                         : kind == 2  ? "이팩트\\fvoice"
                         : kind == 12 ? "이팩트\\헌드레드스피어"
                                      : nullptr;
    if (kind == 0) {
        p->m_alpha = 200;
        p->m_frameDelay = 2;
        p->m_size = 2.5f;
    } else if (sprite) {
        p->m_frameDelay = 6;
        p->m_size = 1;
        p->m_loop = 0;
        p->m_flags |= 0x200;
    }
    if (sprite)
        LoadSprite(*p, sprite);
    p->m_renderFlags |= 0x200;
    p->SetAction(DirectedAction(e.m_pos.x - e.m_param.x, e.m_pos.z - e.m_param.z, {2, 1, 0, 3}), 1, 1);
    p->InitParticles();
    LaterLayersOff(*p);
    return true;
}

bool ProcessDemonstrationSprite(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = Launch(e, 51);
    if (!p)
        return true;
    p->m_duration = e.m_duration;
    RingSlot& s = p->StartSlot();
    s.height = 0;
    p->m_size = 1.2f;
    s.extra[6] = e.m_pos.x;
    s.extra[7] = e.m_pos.y - 1;
    s.extra[8] = e.m_pos.z;
    s.pointFlag[4] = 0;
    p->m_alpha = 200;
    LoadSprite(*p, "이팩트\\데몬스트레이션");
    p->m_frameDelay = 4;
    p->SetAction(0, 1, 0);
    p->InitParticles();
    LaterLayersOff(*p);
    return true;
}

bool ProcessSpiritFlight(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    const int f = e.m_frame;
    if (f < 0 || f > 9)
        return true;
    const int kind = static_cast<uint8_t>(call.args[0]);
    CEffectPrim* p = Launch(e, 84);
    if (!p)
        return true;
    p->m_duration = e.m_duration;
    RingSlot& s = p->StartSlot();
    p->m_size = 1.5f;
    s.extra[0] = e.m_pos.x;
    s.extra[1] = e.m_pos.y;
    s.extra[2] = e.m_pos.z;
    s.startAngle = 0;
    s.tilt = 0;
    s.pointFlag[0] = static_cast<uint8_t>(kind == 2 ? 2 : 1);
    // The first bat of the swarm comes at once at full strength; the rest rise less each frame.
    s.pointHeight[1] = kind == 2 && f == 0 ? 250.0f : Fl(30 - 3 * f);
    s.pointFlag[2] = static_cast<uint8_t>(kind);
    s.radius = 16;
    s.height = 4;
    p->m_alpha = 0;
    LoadSprite(*p, kind == 0 ? "이팩트\\유령" : "이팩트\\박쥐");
    p->m_frameDelay = 2;
    p->m_renderFlags |= 0x200;
    p->SetAction(0, 1, 1);
    p->InitParticles();
    LaterLayersOff(*p);
    return true;
}

bool ProcessSparkArcs(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    const vector3d& t = e.m_param;
    const float midX = (e.m_pos.x + t.x) / 2, midZ = (e.m_pos.z + t.z) / 2;
    for (int roll : kRolls) {
        // From the target, 10 up, over the effect and away from the target.
        CEffectPrim* p = ThrowSpark(e, {t.x - e.m_pos.x, -10, t.z - e.m_pos.z}, midX, midZ,
                                    2 * e.m_pos.x - t.x, 2 * e.m_pos.z - t.z, roll);
        if (!p)
            return true;
        p->m_red = 160 + Rand() % 81;
        p->m_green = 160 + Rand() % 81;
        p->m_blue = 255;
        p->m_size = 1.5f + 0.1f * Fl(Rand() % 6);
        FinishSpark(*p);
    }
    return true;
}

bool ProcessSparkBurst(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame < 0 || e.m_frame > 4)
        return true;
    const int colour = call.args[0];
    for (int roll : kRolls) {
        const float dz = Fl(Rand() % 7 - 3);
        const float dx = Fl(Rand() % 7 - 3);
        CEffectPrim* p =
            ThrowSpark(e, {0, -10, 0}, e.m_pos.x, e.m_pos.z, e.m_pos.x + dx, e.m_pos.z + dz, roll);
        if (!p)
            return true;
        if (colour == 0) {
            p->m_red = 160 + Rand() % 81;
            p->m_green = 255;
            p->m_blue = 160 + Rand() % 81;
        } else {
            const int grey = colour == 1 ? 200 + Rand() % 55 : 20 + Rand() % 100;
            p->m_red = p->m_green = p->m_blue = grey;
        }
        p->m_size = 1 + 0.1f * Fl(Rand() % 6);
        FinishSpark(*p);
    }
    return true;
}

} // namespace skill_fx
