// Small per-effect methods that build nothing of their own: a request for a chat line, a dark
// cloak over the owner, an effect that is only its STR animation, and a white cast circle.
#include "effect/skill/SkillFx.h"

#include "actor/AbleToMakeEffect.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "effect/VelEffect.h"
#include "mode/game/ModeMessages.h"

namespace skill_fx {

bool RequestChatLine(CVelEffect& e, const EffectCall& call) {
    if (e.m_frame != 0)
        return true;
    const auto flag = static_cast<signed char>(call.args[0]);
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SendMsg(modemsg::kShoutLine, flag, 0, 0, 0);
    return true;
}

bool RunShadowCloak(CVelEffect& e, const EffectCall&) {
    if (e.m_frame == 0)
        Wave(e, "effect\\assasin_cloaking.wav");
    // Set again on every tick: a colour other code gives the owner lasts until the next one.
    if (e.m_owner)
        e.m_owner->SetArgb(50, 0, 0, 0);
    return true;
}

bool RunStrOnly(CVelEffect& e, const EffectCall&) { return e.StepStrAnimation(0, -80, 0); }

bool ProcessCircleWhite(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\EF_BeginSpell.wav", -100);
    e.LaunchCastCircle(45, "effect\\ring_white.tga", 15);
    e.LaunchCastCircle(25, "effect\\ring_white.tga", 15);
    return true;
}

} // namespace skill_fx
