// A target mark painted on the ground (kind 112): one picture over a block of 7 by 7 attribute
// cells round the primitive, turning and breathing, in a strong layer and a fainter larger one.
// The ground draws it cell by cell, so the mark follows the terrain.
#include "effect/Effect.h"
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"
#include "3dlib/Texture.h"
#include "world/Ground.h"

#include <utility>

bool CEffectPrim::StepGroundDecal() {
    ForActiveSlots([&](RingSlot& s, int) {
        s.startAngle = static_cast<int16_t>(WrapDegrees(s.startAngle + 1));
        s.height = 0.5f * GetSin(s.startAngle) + 1.5f;
    });
    return true;
}

void CEffectPrim::RenderGroundDecal(const CMatrix& view) {
    C3dGround* ground = EffectGround();
    int cellX = 0, cellY = 0;
    if (!ground || !EffectWorldToCell(m_pos.x, m_pos.z, &cellX, &cellY))
        return;
    CTexture* texture = g_texMgr.GetTexture("effect\\magic_target.tga", false);
    ForActiveSlots([&](const RingSlot& s, int) {
        const int theta = WrapDegrees(s.startAngle);
        const float c = GetCos(theta), sn = GetSin(theta);
        const auto corner = [&](float k, int p, int q, float* u, float* v) {
            const float dp = static_cast<float>(p) - 3.5f, dq = static_cast<float>(q) - 3.5f;
            *u = (k * (dp * c + dq * sn) + 3.5f) / 7.0f;
            *v = (k * (dq * c - dp * sn) + 3.5f) / 7.0f;
        };
        for (int q = 0; q < 7; ++q)
            for (int p = 0; p < 7; ++p)
                for (const auto& [k, colour] :
                     {std::pair{s.height, 0xAA9999FFu}, std::pair{s.height + 0.1f, 0x559999FFu}}) {
                    float uv[8];
                    corner(k, p, q, &uv[0], &uv[1]);
                    corner(k, p + 1, q, &uv[2], &uv[3]);
                    corner(k, p, q + 1, &uv[4], &uv[5]);
                    corner(k, p + 1, q + 1, &uv[6], &uv[7]);
                    ground->DrawCellTexture(view, cellX - 3 + p, cellY - 3 + q, colour, texture, uv);
                }
    });
}
