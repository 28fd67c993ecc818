/*
 * Builds a fading copy of an actor. The constructor takes the source's look and pose once; after
 * that a tick only advances a frame count and passes it with the fade step to a shared fade
 * helper. Messages are offered to the shared copy handler first and reach the ordinary actor's
 * handler when it declines them. Drawing goes to the ordinary actor's path or the shared sprite
 * path, by display job.
 */
#include "actor/Npc.h"

#include "actor/GameActorInternal.h"
#include "platform/time/Time.h"

CHalluNPC::CHalluNPC(CGameActor* source) {
    m_isVisible = 1;
    m_isShadowOn = 0;
    m_motionStartTime = plat::TimeMs();
    // A null source leaves a visible copy with no look, pose or option bits taken over.
    if (!source)
        return;
    SetSex(source->m_sex);
    SetJob(source->GetDisplayJob());
    SetForcedJob(source->GetActionSetKind());
    m_specialBodyState = source->m_specialBodyState;
    actor_detail::CopyPose(*this, *source);
    SetAct(source->GetActName().c_str());
    m_usePalName = 0;
    m_option = source->m_option;
    SetJobLook(source->GetDisplayJob(), source->m_sex, 0);
    m_guildId = source->GetGuildId();
    // The copy is found by no id and never enters the pick tree.
    m_gid = 0;
    m_noPick = 1;
}

bool CHalluNPC::OnProcess() {
    ++m_frameCount;
    return actor_detail::HalluFadeTick(*this, m_fadeStep, m_frameCount);
}

void CHalluNPC::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                        intptr_t p4) {
    if (!actor_detail::CopyFadeMsg(*this, m_fadeStep, message, p1, p2, p3))
        CNpc::SendMsg(sender, message, p1, p2, p3, p4);
}

void CHalluNPC::Render(const CMatrix& view) {
    if (m_option & actor_detail::kHiddenOptionBits)
        return;
    const int job = GetDisplayJob();
    if (job >= 6017 && job <= 6046) {
        CNpc::Render(view);
        return;
    }
    if (job == NPC_JOB_WARP_PORTAL || job == NPC_JOB_EFFECT_SPOT || job == NPC_JOB_CLICK_AREA ||
        job == NPC_JOB_MARKER) {
        CNpc::Render(view);
        return;
    }
    RenderSprite(view, true);
}
