#include "placeholders/SceneObjects.h"

#include "placeholders/GameMode.h"
#include "state/GameState.h"
#include "res/Attr.h"
#include "world/World.h"

#include <algorithm>

namespace stand_in {

CVelEffect* CAbleToMakeEffect::LaunchEffect(int effectId, float, float, float) {
    auto e = std::make_unique<CVelEffect>();
    e->m_effectId = effectId;
    m_effectList.push_back(std::move(e));
    return m_effectList.back().get();
}

bool CAbleToMakeEffect::HasEffect(const CVelEffect* effect) const {
    return std::any_of(m_effectList.begin(), m_effectList.end(),
                       [effect](const auto& e) { return e.get() == effect; });
}

void CAbleToMakeEffect::RemoveEffect(const CVelEffect* effect) {
    std::erase_if(m_effectList, [effect](const auto& e) { return e.get() == effect; });
}

CPlayer::CPlayer() {
    m_gid = static_cast<int>(g_gameState.m_accountId);
    CGameMode* mode = CurrentGameMode();
    if (!mode || !mode->m_world || !mode->m_world->m_attr)
        return;
    mode->CellToWorld(g_gameState.m_playerPosX, g_gameState.m_playerPosY, &m_pos.x, &m_pos.z);
    m_pos.y = mode->m_world->m_attr->GetHeight(m_pos.x, m_pos.z);
}

void CEffectMaker::SendMsg(CGameObject*, int message, intptr_t p1, intptr_t, intptr_t, intptr_t) {
    if (message == 14 && p1) {
        m_info = *reinterpret_cast<const C3dWorldEffectInfo*>(p1);
        m_pos = m_info.pos;
    }
}

void CSoundMaker::SendMsg(CGameObject*, int message, intptr_t p1, intptr_t, intptr_t, intptr_t) {
    if (message == 14 && p1)
        m_info = *reinterpret_cast<const C3dWorldSoundInfo*>(p1);
}

} // namespace stand_in
