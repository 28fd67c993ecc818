#include "effect/VelEffect.h"

#include "actor/AbleToMakeEffect.h"
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "mode/game/FrameTicks.h"

#include <algorithm>

CVelEffect::CVelEffect() = default;

CVelEffect::~CVelEffect() {
    // Each primitive loses its master and ends at its next processing; the world deletes it.
    const std::vector<CEffectPrim*> prims = std::move(m_primList);
    m_primList.clear();
    for (CEffectPrim* p : prims)
        if (p)
            p->HandleMsg(this, EOM_OWNER_GONE, 0, 0, 0);
    if (CAbleToMakeEffect* owner = m_owner) {
        m_owner = nullptr;
        owner->SendMsg(this, EOM_EFFECT_ENDED, 0, 0, 0, 0);
    }
}

std::function<void(CVelEffect&, int, intptr_t, intptr_t)>& CVelEffect::MessageHook() {
    static std::function<void(CVelEffect&, int, intptr_t, intptr_t)> hook;
    return hook;
}

void CVelEffect::Init(CAbleToMakeEffect* owner, int effectId, float x, float y, float z) {
    m_effectId = effectId;
    m_owner = owner;
    m_param = {x, y, z};
    // The effect's own body is never drawn: its primitives are.
    m_isVisible = 0;
    if (owner) {
        m_pos = owner->m_pos + m_param;
        m_angle = owner->m_rotation;
    }
}

bool CVelEffect::OnProcess() {
    if (!m_owner)
        return false;
    m_pos = m_owner->m_pos + m_param;
    // A drawn frame without a due tick only follows the owner.
    if (g_frameTicks == 0)
        return true;
    return ++m_frame < m_duration;
}

void CVelEffect::HandleMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2) {
    if (auto& hook = MessageHook())
        hook(*this, message, p1, p2);
    switch (message) {
    case 14:
        if (p1)
            m_param = *reinterpret_cast<const vector3d*>(p1);
        if (p2)
            m_point = *reinterpret_cast<const vector3d*>(p2);
        break;
    case EOM_OWNER_GONE:
        m_owner = nullptr;
        break;
    case 44:
        // 0xFFFF and 0xFFFE carry colour presets of the after-image effects, not a level.
        if (p1 != 0xFFFF && p1 != 0xFFFE)
            m_level = p1 > 50 ? 50 : static_cast<int32_t>(p1);
        break;
    case 25:
        if (p1 != 0) {
            const std::vector<CEffectPrim*> prims = std::move(m_primList);
            m_primList.clear();
            for (CEffectPrim* p : prims)
                if (p)
                    p->HandleMsg(this, EOM_OWNER_GONE, 0, 0, 0);
        } else if (auto* prim = dynamic_cast<CEffectPrim*>(sender)) {
            m_primList.erase(std::remove(m_primList.begin(), m_primList.end(), prim), m_primList.end());
            if (m_prim == prim)
                m_prim = nullptr;
        }
        break;
    default:
        break;
    }
}

void CVelEffect::SetColor(int red, int green, int blue) {
    const int rgb[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i)
        if (rgb[i] != -1)
            m_overrideColor[i] = rgb[i];
}

CEffectPrim* CVelEffect::LaunchEffectPrim(int kind, float dx, float dy, float dz) {
    CWorld* world = EffectWorld();
    if (!world)
        return nullptr;
    auto* prim = new CEffectPrim;
    prim->Init(this, kind, dx, dy, dz);
    m_primList.push_back(prim);
    world->m_objectList.push_back(prim);
    return prim;
}
