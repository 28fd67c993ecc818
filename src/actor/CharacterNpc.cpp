/*
 * Draws an NPC through a CCharacterRender of its own. An appearance message goes to the base actor
 * first and then fills the renderer with the look; each Render call adds the current action and
 * motion, builds the quads and hands them to the global renderer. Until a message for a new
 * character has come there is no renderer, and nothing is drawn.
 */
#include "3dlib/Renderer.h"
#include "actor/Npc.h"
#include "ui/windows/shop/CharacterRender.h"

#include <array>

// Constructor and destructor are defined where CCharacterRender is a complete type, which
// destroying the owned renderer requires.
CCharacterNpc::CCharacterNpc() = default;
CCharacterNpc::~CCharacterNpc() = default;

void CCharacterNpc::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                            intptr_t p4) {
    switch (message) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 122:
    case 123: {
        // Goes straight to CGameActor, past CNpc, and comes first because FillRenderer later
        // copies m_pos, m_job, m_sex and m_lookValues from this object.
        CGameActor::SendMsg(sender, message, p1, p2, p3, p4);
        const auto* info = reinterpret_cast<const ACTOR_APPEAR_INFO*>(p1);
        if (!info)
            return;
        // Messages 3 and 4 are read through info.stand, the other four through info.walk.
        const bool standing = message == 3 || message == 4;
        if (message == 4) {
            const int job = info->stand.job;
            m_isVisible = job != NPC_JOB_WARP_PORTAL && job != NPC_JOB_EFFECT_SPOT && job != NPC_JOB_CLICK_AREA;
            SetGuildEmblem(info->stand.guildId, info->stand.emblemVersion);
        }
        // A new character gets its look once; a known one takes every later look.
        const bool isNew = message == 4 || message == 6 || message == 122;
        if (m_charRender && isNew)
            return;
        if (!m_charRender) {
            if (!isNew)
                return;
            m_charRender = std::make_unique<CCharacterRender>(0, 0);
        }
        FillRenderer(*info, standing);
        return;
    }
    default:
        CNpc::SendMsg(sender, message, p1, p2, p3, p4);
    }
}

void CCharacterNpc::FillRenderer(const ACTOR_APPEAR_INFO& info, bool standing) {
    // The look values the actor itself does not read: what the renderer makes of them is its own.
    const auto pick = [](const auto& r) {
        // The order is tied to v[0] to v[6] below: swapping two entries would, for instance, put a
        // palette where an accessory belongs.
        return std::array<int32_t, 7>{r.unreadB[4], r.unreadB[3], r.unreadA[1], r.unreadB[1],
                                      r.unreadB[2], r.unreadC,    r.unreadD};
    };
    const std::array<int32_t, 7> v = standing ? pick(info.stand) : pick(info.walk);
    CCharacterRender& r = *m_charRender;
    r.m_pos = m_pos;
    r.m_job = m_job;
    r.m_sex = m_sex;
    r.m_head = m_lookValues[2];
    r.m_bodyPalette = v[0];
    r.m_headPalette = v[1];
    r.m_accessory1 = v[2];
    r.m_accessory2 = v[3];
    r.m_accessory3 = v[4];
    r.m_robe = v[5];
    r.m_costume = v[6];
}

void CCharacterNpc::Render(const CMatrix& view) {
    if (!m_isVisible || !m_isShown || !m_charRender)
        return;
    CCharacterRender& r = *m_charRender;
    r.m_action = m_curAction;
    r.m_motion = m_curMotion;
    CCharacterRender::QuadList list;
    bool visible = false;
    // The call reports through visible whether the character can be seen. Only then is its
    // rectangle registered for the mouse; otherwise just the screen position is kept up to date.
    r.BuildWorldQuads(list, view, m_isPickable != 0, visible);
    if (visible)
        RegisterPickArea(r.m_pickRect, r.m_screenX, r.m_screenY);
    else
        SetScreenPos(r.m_screenX, r.m_screenY);
    if (!g_renderer)
        return;
    for (RPQuad* rp : list)
        g_renderer->AddRP(rp, 0x101);
}
