#include "actor/Npc.h"

#include "platform/time/Time.h"

namespace {

constexpr uint32_t kHiddenOptionBits = (1u << 1) | (1u << 2) | (1u << 6);

} // namespace

CHalluNPC::CHalluNPC(CGameActor* source) {
    m_isVisible = 1;
    m_isShadowOn = 0;
    m_motionStartTime = plat::TimeMs();
    if (!source)
        return;
    SetSex(source->m_sex);
    SetJob(source->GetDisplayJob());
    SetForcedJob(source->GetActionSetKind());
    m_specialBodyState = source->m_specialBodyState;
    m_pos = source->m_pos;
    m_pixelRatio = source->m_pixelRatio;
    m_xOffset = source->m_xOffset;
    m_zoom = source->m_zoom;
    m_baseAction = source->m_baseAction;
    m_curAction = source->m_curAction;
    m_curMotion = source->m_curMotion;
    m_isOnTop = source->m_isOnTop;
    m_isLying = source->m_isLying;
    m_isOverrideColor = source->m_isOverrideColor;
    m_depthBias = source->m_depthBias;
    m_angleOffset = source->m_angleOffset;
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
    if (m_argb < m_fadeStep)
        return false;
    if (m_frameCount == 110)
        LaunchEffect(793, 0, 0, 0, 0);
    if (m_frameCount > 105 && m_frameCount % 4 == 0)
        m_argb -= m_fadeStep;
    return true;
}

void CHalluNPC::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                        intptr_t p4) {
    switch (message) {
    case 0:
        SetArgb(180, static_cast<int>(p1), static_cast<int>(p2), static_cast<int>(p3));
        m_fadeStep = 0x08000000u;
        return;
    case 1: {
        const uint32_t alpha = (m_argb >> 24) & static_cast<uint32_t>(p1) & 0xFFu;
        m_argb = (m_argb & 0x00FFFFFFu) | (alpha << 24);
        m_fadeStep = static_cast<uint32_t>(p2) << 24;
        return;
    }
    case 2:
        return;
    case 3:
        m_isMotionHeld = 1;
        return;
    default:
        CNpc::SendMsg(sender, message, p1, p2, p3, p4);
        return;
    }
}

void CHalluNPC::Render(const CMatrix& view) {
    if (m_option & kHiddenOptionBits)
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
