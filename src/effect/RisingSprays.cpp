// Rising particle sprays: sprite particles that start on a small circle around the effect and
// drift up while fading (detoxication, enchant poison, the poison spray), and the single puffs of
// dark breath and chimney smoke.
#include "3dlib/Geometry.h"
#include "actor/AbleToMakeEffect.h"
#include "effect/EffectPrim.h"
#include "effect/OwnerEffects.h"
#include "effect/OwnerHandlerList.h"
#include "effect/VelEffect.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "state/GameStateDisplay.h"

namespace owner_fx {
namespace {

struct RisingParticle {
    int speedRange; ///< speed (rand() % range + 30) / 100
    int sizeRange, sizeBase;
    float sizeDivisor;
    const char* sprite; ///< the pair's name without ".spr" / ".act"
};

constexpr RisingParticle kDetoxication{30, 50, 40, 100, "이팩트\\particle2"};
constexpr RisingParticle kEnchantPoison{50, 20, 20, 100, "이팩트\\particle3"};
constexpr RisingParticle kPoison{30, 50, 40, 100, "이팩트\\particle3"};
constexpr RisingParticle kPoisonFaint{30, 50, 40, 170, "이팩트\\particle3"};

void SetSprite(CEffectPrim& p, const char* base) {
    const std::string name = plat::codepage::K(base);
    p.SetSpr((name + ".spr").c_str());
    p.SetAct((name + ".act").c_str());
    p.InitParticles();
}

/// One particle at a random point 2 to 7 out around the effect, rising and slowing to half speed.
void LaunchRisingParticle(CVelEffect& e, const RisingParticle& kind) {
    CEffectPrim* p = e.LaunchEffectPrim(5, 0, 0, 0);
    if (!p)
        return;
    e.m_prim = p;
    p->m_duration = 40;
    const int a = plat::Random() % 360;
    p->m_dirMatrix.MakeYRotation(DegToRad(a));
    const int r = plat::Random() % 6 + 2;
    p->m_anchorOffset = p->m_dirMatrix.Transform({0, 0, static_cast<float>(r)});
    p->m_dirMatrix.MakeXRotation(DegToRad(90));
    p->m_speed = static_cast<float>(plat::Random() % kind.speedRange + 30) / 100.0f;
    p->m_speedAccel = p->m_speed / static_cast<float>(p->m_duration) * -0.5f;
    p->m_size = static_cast<float>(plat::Random() % kind.sizeRange + kind.sizeBase) / kind.sizeDivisor;
    p->m_rollSpeed = 3;
    p->m_alpha = 0;
    p->m_alphaSpeed = p->m_maxAlpha / 10.0f;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 5;
    SetSprite(*p, kind.sprite);
}

} // namespace

bool ProcessDetoxication(CVelEffect& e, const EffectCall&) {
    if (e.m_frame % (g_displayState.m_isMinEffect ? 15 : 5) != 0)
        return true;
    if (e.m_frame == 0)
        e.PlayEffectWave("effect\\EF_Detoxication.wav");
    LaunchRisingParticle(e, kDetoxication);
    return true;
}

bool ProcessEnchantPoison(CVelEffect& e, const EffectCall&) {
    switch (e.m_frame) {
    case 0:
    case 5:
    case 11:
    case 18:
    case 26:
    case 40:
        e.PlayEffectWave("effect\\assasin_enchantpoison.wav");
        break;
    default:
        break;
    }
    if (e.m_frame % 3 == 0)
        LaunchRisingParticle(e, kEnchantPoison);
    return true;
}

bool ProcessPoisonParticles(CVelEffect& e, const EffectCall& call) {
    const bool faint = call.args[0] == 1;
    if (e.m_frame % (faint ? 9 : 5) != 0)
        return true;
    if (!faint && e.m_frame == 0) {
        e.PlayEffectWave("effect\\assasin_enchantpoison.wav");
        e.PlayEffectWave("effect\\EF_PoisonAttack.wav");
    }
    LaunchRisingParticle(e, faint ? kPoisonFaint : kPoison);
    return true;
}

bool ProcessDarkBreath(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = e.LaunchEffectPrim(5, 0, 0, 0);
    if (!p)
        return true;
    e.m_prim = p;
    p->m_duration = 65;
    p->m_renderFlags |= 0x200;
    p->m_anchorOffset.y -= 20;
    p->m_size = 0.8f;
    p->m_frameDelay = 1;
    p->m_green = 0;
    p->m_blue = 0;
    p->m_fadeOutFrame = 60;
    SetSprite(*p, "이팩트\\DarkBreath");
    return true;
}

// The sprays stay where they were launched; only the smoke rises from a chimney that moves with
// its owner.
bool ProcessChimneySmoke(CVelEffect& e, const EffectCall&) {
    if (e.m_owner)
        e.m_pos = e.m_owner->m_pos;
    if (e.m_frame != 0)
        return true;
    // The launch parameters are the chimney's place on the owner.
    CEffectPrim* p = e.LaunchEffectPrim(5, e.m_param.x, e.m_param.y, e.m_param.z);
    if (!p)
        return true;
    e.m_prim = p;
    p->m_duration = e.m_duration;
    p->m_rollSpeed = 0.75f;
    p->m_dirMatrix.MakeXRotation(DegToRad(plat::Random() % 30 + 75));
    p->m_dirMatrix.RotateY(DegToRad(plat::Random() % 360));
    p->m_anchorOffset.y = -9;
    p->m_speed = static_cast<float>(plat::Random() % 3 + 3) / 10.0f;
    p->m_size = 1.5f;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
    SetSprite(*p, "이팩트\\굴뚝연기");
    return true;
}

} // namespace owner_fx
