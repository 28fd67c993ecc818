/*
 * Offers the effect classes stateless helpers for sound, headings, turns and ground height, and
 * one fade rule whose state lives in FadeStep. A caller holds on to the changed step between
 * ticks, because the step is worked out once, at the fade frame.
 */
#include "effect/classes/UnboundCommon.h"

#include "app/SoundMgr.h"
#include "effect/Effect.h"
#include "platform/text/Codepage.h"
#include "res/Attr.h"
#include "state/GameStateDisplay.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace fx {

void PlayWaveAt(const char* utf8Wave, const vector3d& at) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    if (!sound)
        return;
    const vector3d p = GetPlayerPosition();
    const std::string wave = plat::codepage::K(utf8Wave);
    sound->PlayWave(wave.c_str(), at.x - p.x, 0, at.z - p.z, 250, 40, 1.0f);
}

int WholeHeading(float dx, float dz) {
    const float length = std::sqrt(dx * dx + dz * dz);
    if (!(length > 0))
        return 180;
    const float x = dx / length;
    // The cosine falls from 0 to 180, so the first match is the smallest angle. Direction (3, -4)
    // has x 0.6, first reached at 54, and its negative z makes that 306.
    for (int a = 0; a < 180; ++a)
        if (x >= GetCos(a))
            return dz / length < 0 ? 360 - a : a;
    return 180;
}

int32_t FadeStep::Next(int32_t value, int32_t frame, int32_t duration, bool wholeDivision) {
    if (frame == fadeFrame) {
        const int32_t left = duration - frame;
        if (left != 0)
            step = wholeDivision ? -static_cast<float>(value / left)
                                 : -(static_cast<float>(value) / static_cast<float>(left));
    }
    // The cast drops the fraction on every tick, even with a fractional step. A value of 170 with
    // 10 frames left gets step -17 and lands on 0.
    const auto next = static_cast<int32_t>(static_cast<float>(value) + step);
    return next < 0 ? 0 : next > maximum ? maximum : next;
}

float FadeStep::NextFraction(float value, int32_t frame, int32_t duration) {
    if (frame == fadeFrame && duration != frame)
        step = -(value / static_cast<float>(duration - frame));
    return std::clamp(value + step, 0.0f, static_cast<float>(maximum));
}

float GroundHeight(float x, float z) {
    const CWorld* world = EffectWorld();
    return world && world->m_attr ? world->m_attr->GetHeight(x, z) : 0.0f;
}

bool ReducedEffects() { return g_displayState.m_isMinEffect != 0; }

vector3d TurnY(const vector3d& v, int degrees) {
    CMatrix m;
    m.MakeYRotation(DegToRad(degrees));
    return m.Transform(v);
}

vector3d TurnYX(const vector3d& v, int yDegrees, int xDegrees) {
    CMatrix m;
    m.MakeYRotation(DegToRad(yDegrees));
    m.RotateX(DegToRad(xDegrees));
    return m.Transform(v);
}

} // namespace fx
