// Sprites shot from the owner at the effect's point: a fist that flies four times, each copy
// fainter, and volleys of three blue fire balls that leave a short fading trail.
#include "effect/skill/NewerFx.h"

#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/DirectedAction.h"
#include "effect/skill/SkillFx.h"

namespace newer_fx {

namespace {

/// A sprite launched 15 units above the owner's foot point that covers the ground distance to the
/// effect's point in its 20 ticks.
CEffectPrim* AimedProjectile(CVelEffect& e) {
    CEffectPrim* p = skill_fx::Launch(e, 5);
    if (!p)
        return nullptr;
    const vector3d& to = e.m_param;
    p->m_duration = 20;
    p->m_anchorOffset = {0, -15, 0};
    p->SetDirectionToward(to.x, to.z);
    p->m_angleYaw = -p->m_rotation;
    if (p->m_rotation < 0)
        p->m_rotation += 360;
    p->m_speed = -(p->GetDistanceTo(to.x, to.z) / static_cast<float>(p->m_duration));
    p->m_dirMatrix = skill_fx::Yaw(skill_fx::Whole(p->m_angleYaw));
    p->m_size = 1.0f;
    p->m_frameDelay = 1;
    return p;
}

/// One fist of the four, on ticks 0, 2, 4 and 6; the green one is tinted and fades faster.
void RocketPunch(CVelEffect& e, bool green) {
    const int f = e.m_frame;
    if (f != 0 && f != 2 && f != 4 && f != 6)
        return;
    CEffectPrim* p = AimedProjectile(e);
    if (!p)
        return;
    p->m_flags |= 0x100;
    if (f == 0)
        p->m_flags |= 0x200;
    else
        p->m_alpha = static_cast<float>((8 - f) * 10);
    skill_fx::Sprite(*p, "이팩트\\남_로켓트펀치");
    if (green) {
        p->m_renderFlags = 5;
        p->m_red = 105;
        p->m_green = 255;
        p->m_blue = 105;
        // The last copy lies below the kind's least alpha and shows as nothing.
        p->m_alpha = static_cast<float>((5 - f) * 40);
    }
    // The fist's picture faces along its flight as the camera sees it, a quarter at a time.
    const vector3d& to = e.m_param;
    p->SetAction(skill_fx::DirectedAction(e.m_pos.x - to.x, e.m_pos.z - to.z, {0, 6, 4, 2}), 1, 1);
    // The trail starts from the fist as it now is: tinted, fading and facing its way.
    p->InitParticles();
}

} // namespace

bool LaunchRocketPunch(CVelEffect& e, const EffectCall&) {
    RocketPunch(e, false);
    return true;
}

bool LaunchGreenRocketPunch(CVelEffect& e, const EffectCall&) {
    RocketPunch(e, true);
    return true;
}

bool LaunchFireballVolley(CVelEffect& e, const EffectCall&) {
    skill_fx::FireBallVolley(e, {{55, 55, 255}, {30, 30, 255}, {5, 5, 255}}, 5);
    return true;
}

bool LaunchPaleFireballVolley(CVelEffect& e, const EffectCall&) {
    skill_fx::FireBallVolley(e, {{155, 155, 255}, {130, 130, 255}, {105, 105, 255}}, 5);
    return true;
}

} // namespace newer_fx
