// Ice shards and stones that burst out of the ground, stand as a wall, or run along the ground
// toward a point. Every piece is a debris primitive that moves, stops and fades by itself.
#include "effect/skill/SkillFx.h"

#include "3dlib/Geometry.h"
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "state/GameStateDisplay.h"

#include <cmath>

namespace skill_fx {

namespace {

using skill_fx::Fl;

/// A piece of debris with the settings every piece shares: it moves along its turn, slowing,
/// and stops on its period's tick.
CEffectPrim* Piece(CVelEffect& e, int duration, const vector3d& offset, int yaw, int pitch,
                   const char* texture) {
    CEffectPrim* p = Launch(e, 9);
    if (!p)
        return nullptr;
    p->m_duration = duration;
    p->m_flags |= 1;
    p->m_anchorOffset = offset;
    p->m_angleYaw = Fl(yaw);
    p->m_anglePitch = Fl(pitch);
    p->m_dirMatrix = PitchYaw(pitch, yaw);
    p->m_matrix2 = p->m_dirMatrix;
    p->m_speed = 3.0f;
    p->m_speedAccel = 3.0f / 40 * -2;
    p->m_fadeOutFrame = p->m_duration - 10;
    Textures(*p, {texture});
    return p;
}

/// A point `r` out from the centre in a random direction, on the ground plane.
vector3d RingAround(float r) {
    const int a = Rand() % 360;
    return {GetSin(a) * r, 0, -GetCos(a) * r};
}

/// Turns the effect toward its point and sets the travel: the step of one tick in `m_point`,
/// the offset travelled so far in `m_step`.
void StartTravel(CVelEffect& e, float firstStep) {
    e.SetDirectionToward(e.m_param.x, e.m_param.z);
    const CMatrix m = Yaw(-Whole(e.m_rotation));
    e.m_point = m.Transform({0, 0, firstStep});
    e.m_step = e.m_step - e.m_point;
    e.m_point = m.Transform({0, 0, 2});
}

/// True once the travelled offset lies within 2.5 of the point (the arrival is kept).
void CheckArrival(CVelEffect& e) {
    const float dx = e.m_pos.x + e.m_step.x - e.m_param.x, dz = e.m_pos.z + e.m_step.z - e.m_param.z;
    if (std::sqrt(dx * dx + dz * dz) <= 2.5f)
        e.m_counter = 1;
}

} // namespace

bool ProcessFrostDiverHit(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\EF_FrostDiver2.wav");
    for (int i = 0; i < 8; ++i) {
        const float r = Fl(1 + Rand() % 4) / 10;
        vector3d at = RingAround(r);
        at.y = 30;
        const float size = Fl(100 + Rand() % 250) / 100;
        const float height = Fl(200 + Rand() % 100) / 10;
        const int yaw = Rand() % 360;
        const int pitch = 80 + Rand() % 20;
        CEffectPrim* p = Piece(e, 40, at, yaw, pitch, "effect\\ice.tga");
        if (!p)
            break;
        p->m_size = size;
        p->m_height = height;
        p->m_period = 20;
        p->m_alpha = 200;
    }
    return true;
}

bool ProcessFrostDiver(CVelEffect& e, const EffectCall& call) {
    if (g_displayState.m_isMinEffect)
        return true;
    if (e.m_frame == 0)
        StartTravel(e, 5);
    if (e.m_counter)
        return true;
    CheckArrival(e);
    const float r = Fl(5 + Rand() % 10) / 10;
    vector3d at = RingAround(r);
    at.y = 30;
    at = at + e.m_step;
    const float size = Fl(60 + Rand() % 40) / 100;
    const float height = Fl(150 + Rand() % 30) / 10;
    const int yaw = Rand() % 360;
    const int pitch = 75 + Rand() % 30;
    if (CEffectPrim* p = Piece(e, 40, at, yaw, pitch, "effect\\ice.tga")) {
        // A blue tint for the second design of the line.
        p->m_ring[0].pointFlag[0] = call.args[0] == 3 ? 3 : 0;
        p->m_size = size;
        p->m_height = height;
        p->m_period = 20;
    }
    e.m_step = e.m_step - e.m_point;
    return true;
}

bool ProcessStoneLine(CVelEffect& e, const EffectCall&) {
    if (e.m_frame == 0) {
        Wave(e, "effect\\EF_FrostDiver.wav");
        StartTravel(e, 2);
    }
    if (e.m_counter)
        return true;
    if (e.m_frame % 3 == 0) {
        CheckArrival(e);
        const float size = Fl(60 + Rand() % 40) / 100;
        const int yaw = Rand() % 360;
        const int pitch = 75 + Rand() % 30;
        if (CEffectPrim* p = Piece(e, 40, vector3d{0, 20, 0} + e.m_step, yaw, pitch, "effect\\stone.bmp")) {
            p->m_size = size;
            p->m_height = 10;
            p->m_period = 6;
        }
    }
    e.m_step = e.m_step - e.m_point;
    return true;
}

bool ProcessIceWall(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\wizard_icewall.wav");
    e.m_duration = 9999;
    for (int k : {-2, 0, 2}) {
        const int a = Rand() % 360;
        Rand();
        const float height = Fl(300 + Rand() % 100) / 10;
        const int yaw = Rand() % 360;
        const int pitch = 87 + Rand() % 6;
        CEffectPrim* p = Piece(e, 9999, {0, 30, -Fl(k) * GetCos(a)}, yaw, pitch, "effect\\ice.tga");
        if (!p)
            break;
        p->m_size = 2.5f;
        p->m_height = height;
        p->m_period = 20;
        p->m_alpha = 200;
    }
    return true;
}

bool ProcessStoneTrio(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    e.m_duration = 1000;
    const vector3d offsets[3] = {{0, 40, -12}, {12, 40, 6}, {-12, 40, 6}};
    for (int i = 0; i < 3; ++i) {
        CEffectPrim* p = Piece(e, 1000, offsets[i], (6 - i) * 120, 75, "effect\\stone.bmp");
        if (!p)
            break;
        p->m_renderFlags |= 0x200;
        p->m_size = 0.9f;
        p->m_height = 25;
        p->m_speed = 3.5f;
        p->m_speedAccel = 0.001f;
        p->m_period = 10;
    }
    return true;
}

bool ProcessEarthSpike(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\wizard_earthspike.wav");
    EffectCameraShake(0);
    e.m_duration += 50;
    for (int z = -10; z <= 10; z += 5)
        for (int x = -10; x <= 10; x += 5) {
            const int duration = e.m_duration - 10 + Rand() % 30;
            const float height = Fl(1 + Rand() % 60) / 10 + 9;
            const float size = Fl(300 + Rand() % 50) / 100;
            const int yaw = Rand() % 360;
            const int pitch = 80 + Rand() % 20;
            CEffectPrim* p = Piece(e, duration, {Fl(x), 10, Fl(z)}, yaw, pitch, "effect\\stone.bmp");
            if (!p)
                return true;
            p->m_flags = 3;
            p->m_height = height;
            p->m_size = size;
            p->m_changeVelocity.y = -1;
            p->m_changeAccel.y = -0.01f;
            p->m_speed = 1;
            p->m_speedAccel = 0.01f;
            p->m_changeFrame = 11;
            p->m_changeSpeed = -1.2f;
            p->m_changeSpeedAccel = 0;
            p->m_period = 14;
            // The stones hold their place to the end rather than fade.
            p->m_fadeOutFrame = -1;
        }
    return true;
}

} // namespace skill_fx
