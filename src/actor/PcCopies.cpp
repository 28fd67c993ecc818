// Copies of a player character: the snapshot of look and pose, the fade of each class, and the
// phantom of a player look that a skill object leaves.
#include "actor/PcCopies.h"

#include "actor/GameActorInternal.h"
#include "app/ClientInfo.h"
#include "data/tables/MsgString.h"
#include "platform/time/Time.h"
#include "state/GameStateIdentity.h"
#include "world/World.h"

using namespace actor_detail;

CPcCopy::CPcCopy(CPc* source) {
    m_isVisible = 1;
    m_isShadowOn = 0;
    m_motionStartTime = plat::TimeMs();
    if (!source)
        return;
    m_sourceId = source->m_gid;
    SetSex(source->m_sex);
    SetJob(source->GetDisplayJob());
    SetSpecialBodyState(source->m_specialBodyState);
    SetForcedJob(source->GetActionSetKind());
    actor_detail::CopyPose(*this, *source);
    SetAct(source->GetActName().c_str());
    // Named body palettes stay off while the layers load; the flag and the name are taken over
    // together in the last two lines.
    m_usePalName = 0;
    m_headPalette = source->m_headPalette;
    m_option = source->m_option;
    m_headPalName = source->m_headPalName;
    // The copy's game id decides the operator files: it must be the source's before the layers load.
    m_gid = source->m_gid;
    LoadLayerSprs(source->GetLayerSprNames());
    LoadLayerActs(source->GetLayerActNames());
    m_imfName = source->m_imfName;
    m_guildId = source->GetGuildId();
    m_robe = source->m_robe;
    m_accessory[0] = source->m_accessory[0];
    m_accessory[1] = source->m_accessory[1];
    m_accessory[2] = source->m_accessory[2];
    m_weapon = source->m_weapon;
    m_usePalName = source->m_usePalName;
    m_palName = source->m_palName;
}

// Looks the source up anew on every call, so no pointer to it is kept between ticks. An id of 0
// means no source, and the cast gives null when the actor with that id is not a player character.
CPc* CPcCopy::FindSource() const {
    CWorld* world = World();
    if (!world || m_sourceId == 0)
        return nullptr;
    if (CGameActor* player = WorldPlayer(); player && player->m_gid == m_sourceId)
        return dynamic_cast<CPc*>(player);
    return dynamic_cast<CPc*>(world->FindActor(m_sourceId));
}

void CPcCopy::FollowShrinkPulse() {
    if (const CPc* source = FindSource(); source && (source->m_renderFlags & RF_SHRINK)) {
        // This replaces the copy's whole flag word, so other flags set on the copy end here. The
        // phase is set to 45 again on each tick that the source keeps its flag.
        m_renderFlags = RF_SHRINK;
        m_shrinkPhase = 45;
    }
}

void CPcCopy::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
    if (!actor_detail::CopyFadeMsg(*this, m_fadeStep, message, p1, p2, p3))
        CPc::SendMsg(sender, message, p1, p2, p3, p4);
}

void CPcCopy::RenderCopy(const CMatrix& view) {
    if (m_option & kHiddenOptionBits)
        return;
    if (!m_isVisible) {
        UpdateScreenPos(view);
        return;
    }
    // The copy carries its source's game id, so under this service type the copy of an
    // administrator is drawn for that account alone.
    if (g_serviceType == 4 && IsAdminAid(static_cast<uint32_t>(m_gid)) &&
        static_cast<uint32_t>(m_gid) != g_identityState.m_accountId)
        return;
    if (m_stateId != ACTOR_DEAD && m_stateId != ACTOR_SIT)
        RenderShadow(view, m_zoom);
    if (!m_isShown)
        return;
    RenderBodyKind(view);
}

bool CBlurPC::OnProcess() {
    FollowShrinkPulse();
    // Testing before subtracting keeps the unsigned colour word from wrapping round. With a step
    // of 0x10000000, a word of 0xFFFFFFFF is down to 0x0FFFFFFF after 15 ticks, and the 16th
    // returns false.
    if (m_argb < m_fadeStep)
        return false;
    m_argb -= m_fadeStep;
    return true;
}

CHalluPC::CHalluPC(CPc* source) : CPcCopy(source) { m_noPick = 1; }

bool CHalluPC::OnProcess() {
    FollowShrinkPulse();
    ++m_frameCount;
    return actor_detail::HalluFadeTick(*this, m_fadeStep, m_frameCount);
}

bool CHalluPC2::OnProcess() {
    FollowShrinkPulse();
    ++m_frameCount;
    if (m_argb < m_fadeStep)
        return false;
    m_argb -= m_fadeStep;
    return true;
}

void CHalluPC2::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                        intptr_t p4) {
    if (message == 0) {
        SetArgb(180, 255, 55, 55);
        // Alpha drops by 8 a tick: 180 reaches 4 after 22 ticks, and the next tick ends the copy.
        m_fadeStep = 0x08000000u;
        return;
    }
    CPcCopy::SendMsg(sender, message, p1, p2, p3, p4);
}

void CHalluPC2::Render(const CMatrix& view) {
    if (m_option & kHiddenOptionBits)
        return;
    // Goes straight to the layers, without a shadow and without the operator or plain body. The
    // last argument puts the weapon in the additive list.
    if (m_isVisible && m_isShown)
        RenderLayers(view, 1, 1);
    else
        UpdateScreenPos(view);
}

CGameObject* CGameActor::MakePcPhantom(int job, int sex, int head, const vector3d& pos, int alpha) {
    CWorld* world = World();
    if (!world)
        return nullptr;
    // A character only to be copied: it never enters the world.
    CPc source;
    source.m_sex = sex & 1;
    source.SetJob(job);
    source.m_lookJob = job;
    source.SetHead(head);
    source.UpdateImf();
    auto* copy = new CHalluPC(&source);
    copy->m_sourceId = 0; // the temporary look is gone once the copy is made
    copy->m_pos = pos;
    // An alpha of -1 keeps the colour the copy was constructed with.
    if (alpha != -1)
        copy->SetArgb(alpha, 255, 255, 255);
    // From here the world's list holds the copy, and the returned pointer refers to that same
    // object.
    world->m_objectList.push_back(copy);
    return copy;
}
