/*
 * Keeps an effect at a fixed offset from its owner until its duration runs out, then tells the
 * owner. The link is cut from either side: the effect reports its own end, or the owner's message
 * that it is gone ends the effect without a reply.
 */
#include "placeholders/SceneObjects.h"

#include "mode/game/GameMode.h"
#include "res/Attr.h"
#include "state/GameState.h"
#include "world/World.h"

namespace stand_in {

CVelEffect::~CVelEffect() {
    if (CAbleToMakeEffect* owner = m_owner) {
        m_owner = nullptr;
        owner->SendMsg(this, EOM_EFFECT_ENDED, 0, 0, 0, 0);
    }
}

void CVelEffect::Init(CAbleToMakeEffect* owner, int effectId, float x, float y, float z) {
    m_owner = owner;
    m_effectId = effectId;
    m_offset = {x, y, z};
    m_isVisible = 0;
    if (owner)
        m_pos = owner->m_pos + m_offset;
}

bool CVelEffect::OnProcess() {
    if (m_ended)
        return false;
    if (m_owner)
        m_pos = m_owner->m_pos + m_offset;
    // Counting from 0 with a duration of 3, two calls return true and the third ends the effect.
    if (++m_tickCount < m_duration)
        return true;
    m_ended = true;
    if (CAbleToMakeEffect* owner = m_owner) {
        // The owner is cleared before the message, so the destructor cannot report the end again.
        m_owner = nullptr;
        owner->SendMsg(this, EOM_EFFECT_ENDED, 0, 0, 0, 0);
    }
    return false;
}

void CVelEffect::HandleMsg(CGameObject*, int message, intptr_t p1, intptr_t p2) {
    m_lastMsg = message;
    m_lastParam = p1;
    m_lastParam2 = p2;
    if (message == 14 && p1) {
        m_targetPos = *reinterpret_cast<const vector3d*>(p1);
    } else if (message == 44) {
        m_level = static_cast<int>(p1);
    } else if (message == EOM_OWNER_GONE) {
        m_owner = nullptr;
        m_ended = true;
    }
}

} // namespace stand_in
