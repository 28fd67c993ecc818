// A textured four-sided pyramid that flies straight from its master (kind 9), and the same with a
// pulsing speed (117); the effect sets its orientation at launch.
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include "platform/time/Random.h"

#include <cstdint>

namespace {

/// Steps 3 and 6 of both kinds' flight: speed, position and (unless held) the alpha.
void Fly(CEffectPrim& p) {
    p.m_speed += p.m_speedAccel;
    p.m_velocity = p.DirectionVelocity(p.m_speed);
    p.m_offset = p.m_offset + p.m_velocity;
    p.m_pos = p.m_anchor + p.m_offset;
}

} // namespace

bool CEffectPrim::StepPyramid() {
    const int f = m_frame;
    if (m_master)
        m_anchor = m_master->m_pos + m_anchorOffset;
    if (f == m_changeFrame) {
        m_speed = m_changeSpeed;
        m_speedAccel = m_changeSpeedAccel;
    }
    Fly(*this);
    if ((m_flags & 0x1) && f == m_period)
        m_speed = m_speedAccel = 0;
    if (m_flags & 0x2) {
        // The alpha stays as the effect set it.
        if (f == m_duration - 30) {
            m_speed = m_changeVelocity.y;
            m_speedAccel = m_changeAccel.y;
        }
        return true;
    }
    StepAlpha();
    return true;
}

bool CEffectPrim::StepPulsedPyramid() {
    const int f = m_frame;
    if (m_master)
        m_anchor = m_master->m_pos + m_anchorOffset;
    if ((f < 550 && f % 6 == 2) || f == 550) {
        m_speed = m_changeSpeed;
        m_speedAccel = m_changeSpeedAccel;
    } else if (f < 550 && f % 6 == 5) {
        m_speed = 1.18f;
        m_speedAccel = 0.01f;
    }
    Fly(*this);
    StepAlpha();
    return true;
}

void CEffectPrim::RenderPyramid(const CMatrix& view) {
    const float s = m_size, h = m_height;
    const vector3d apex{0, 0, h};
    const vector3d faces[4][3] = {{{-s, -s, 0}, apex, {s, -s, 0}},
                                  {{-s, -s, 0}, apex, {-s, s, 0}},
                                  {{-s, s, 0}, apex, {s, s, 0}},
                                  {{s, s, 0}, apex, {s, -s, 0}}};
    uint32_t colour = m_argb;
    uint32_t flags = 1;
    // Colour mode 3 flickers blue in every drawn frame and adds its light.
    if (m_ring[0].pointFlag[0] == 3) {
        const uint32_t red = static_cast<uint32_t>(40 + plat::Random() % 11);
        const uint32_t green = static_cast<uint32_t>(40 + plat::Random() % 11);
        m_argb = colour = 0xFF0000FFu | red << 16 | green << 8;
        flags = 5;
    }
    int index = 0;
    for (int f = 0; f < 4; ++f) {
        vector3d p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = m_matrix2.Transform(faces[f][k]) + m_pos;
        const float u0 = 0.2f * static_cast<float>(f);
        const float uv[3][2] = {{u0, 1}, {u0, 0}, {u0 + 0.2f, 1}};
        SubmitTriangle(&index, p, uv, view, colour, TextureAt(0), flags, flags == 5 ? 2 : 6);
    }
}
