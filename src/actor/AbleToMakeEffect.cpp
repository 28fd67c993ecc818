/*
 * Launches effects on a render object and keeps a list of plain pointers to them, while the
 * world's object list owns them. LaunchEffect enters a new effect in both lists. SendMsg then does
 * the bookkeeping: the sender of EOM_EFFECT_ENDED is dropped from the list, and EOM_OWNER_GONE is
 * passed on to the listed effects. The two slots are filled through LaunchEffect as well, so an
 * effect in a slot started out as a list entry too.
 */
#include "actor/AbleToMakeEffect.h"

#include "3dlib/Geometry.h"
#include "actor/GameActor.h"
#include "app/CrashReport.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "effect/EffectMgr.h"
#include "mode/game/GameMode.h"
#include "world/World.h"

#include <algorithm>

namespace {

// A null pointer and an object that is no render object both give 0, since dynamic_cast yields
// null for either.
int GameIdOf(const CGameObject* object) {
    const auto* r = dynamic_cast<const CRenderObject*>(object);
    return r ? r->m_gid : 0;
}

} // namespace

CAbleToMakeEffect::~CAbleToMakeEffect() {
    // The list is moved out and emptied before the messages go out, so an effect that answers its
    // owner meets an empty list and cannot disturb this loop.
    const std::vector<CVelEffect*> listed = std::move(m_effectList);
    m_effectList.clear();
    for (CVelEffect* e : listed)
        if (e)
            e->HandleMsg(this, EOM_OWNER_GONE, 0, 0);
    m_effectA = m_effectB = nullptr;
}

CVelEffect* CAbleToMakeEffect::LaunchEffect(int effectId, float x, float y, float z, float angle) {
    if (effectId < 0 || effectId > 60000)
        return nullptr;
    RecordEffectLaunch(effectId);
    CGameMode* mode = CurrentGameMode();
    CWorld* world = mode ? mode->m_world : nullptr;
    // Effect 166 belongs to player characters; and an effect needs a world to own it.
    if ((effectId == 166 && !m_isPc) || !world)
        return nullptr;
    // Allocated only after the last refusal, so none of the early returns has an effect to give
    // back.
    auto* effect = new CVelEffect;
    // Launches happen every frame: data without the function answers false without an error box.
    bool force = false;
    CLuaScript* lua = DataMainScript();
    if (!lua || !lua->IsFunction("IsForceRenderEffect") ||
        !LuaCallFunction(lua, "IsForceRenderEffect", "d>b", effectId, &force))
        force = false;
    effect->m_isForceRender = force ? 1 : 0;
    // The angle loses its fraction and is folded into 0 to 359, negatives included: -90.5 becomes
    // -90, and -90 + 360 gives 270.
    const int a = ((static_cast<int>(angle) % 360) + 360) % 360;
    const float c = GetCos(a), s = GetSin(a);
    // Turns the offset around the vertical axis: at 90 degrees (cosine 0, sine 1) the offset x 5,
    // z 0 becomes x 0, z 5.
    effect->Init(this, effectId, x * c - z * s, y, x * s + z * c);
    world->m_objectList.push_back(effect);
    m_effectList.push_back(effect);
    return effect;
}

bool CAbleToMakeEffect::HasEffect(int effectId) const { return FindEffect(effectId) != nullptr; }

CVelEffect* CAbleToMakeEffect::FindEffect(int effectId) const {
    for (CVelEffect* e : m_effectList)
        if (e && e->m_effectId == effectId)
            return e;
    return nullptr;
}

bool CAbleToMakeEffect::IsEffectListed(const CVelEffect* effect) const {
    return std::find(m_effectList.begin(), m_effectList.end(), effect) != m_effectList.end();
}

void CAbleToMakeEffect::RemoveNulls() { std::erase(m_effectList, nullptr); }

// The pointer is only compared until it is found in the list, so an unlisted effect is neither
// used nor told. The entry goes before the message, and an EOM_EFFECT_ENDED sent in answer finds
// nothing left to erase.
void CAbleToMakeEffect::EndListed(CVelEffect* effect) {
    auto it = std::find(m_effectList.begin(), m_effectList.end(), effect);
    if (it == m_effectList.end())
        return;
    m_effectList.erase(it);
    effect->HandleMsg(this, EOM_OWNER_GONE, 0, 0);
}

void CAbleToMakeEffect::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t,
                                intptr_t) {
    CEffectMgr* mgr = g_effectMgr;
    switch (message) {
    case EOM_EFFECT_ENDED: {
        auto* effect = dynamic_cast<CVelEffect*>(sender);
        if (!effect)
            return;
        auto it = std::find(m_effectList.begin(), m_effectList.end(), effect);
        if (it == m_effectList.end())
            return;
        m_effectList.erase(it);
        if (m_effectA == effect)
            m_effectA = nullptr;
        if (m_effectB == effect)
            m_effectB = nullptr;
        return;
    }
    case EOM_OWNER_GONE: {
        const std::vector<CVelEffect*> listed = std::move(m_effectList);
        m_effectList.clear();
        for (CVelEffect* e : listed)
            if (e)
                e->HandleMsg(this, EOM_OWNER_GONE, 0, 0);
        return;
    }
    case EOM_END_A:
    case EOM_END_B: {
        // A reference to the chosen member, so both messages share one path and the last
        // assignment clears the right slot.
        CVelEffect*& slot = message == EOM_END_A ? m_effectA : m_effectB;
        if (slot)
            EndListed(slot);
        slot = nullptr;
        return;
    }
    // With an id above 0 the slot is filled anew even if it already held an effect; an id of 0 or
    // less keeps the one that is there. Message 80 then hands p2 to whatever the slot holds.
    case EOM_START_A: {
        const int id = static_cast<int>(p1);
        if (!m_effectA && !(m_effectA = LaunchEffect(id, 0, 0, 0, 0)))
            return;
        if (p1 > 0) {
            SendMsg(this, EOM_REMOVE_ONE, p1, 0, 0, 0);
            m_effectA = LaunchEffect(id, 0, 0, 0, 0);
        }
        if (m_effectA)
            m_effectA->HandleMsg(nullptr, 80, p2, 0);
        return;
    }
    // Unlike slot A, a filled slot B keeps its effect whatever id arrives and only receives the
    // new p2.
    case EOM_START_B:
        if (!m_effectB)
            m_effectB = LaunchEffect(static_cast<int>(p1), 0, 0, 0, 0);
        if (m_effectB)
            m_effectB->HandleMsg(nullptr, 80, p2, 0);
        return;
    case EOM_REMOVE_ONE: {
        const int id = static_cast<int>(p1);
        // Ids that have a class in the effect manager are handled there under the sender's game
        // id. Other ids, and calls without a sender, go to this object's own list.
        if (mgr && mgr->HasEffectClass(id) && sender) {
            mgr->DeleteEffect(GameIdOf(sender), id);
            return;
        }
        RemoveNulls();
        if (CVelEffect* e = FindEffect(id)) {
            // The slots must not keep an effect that left the list.
            if (m_effectA == e)
                m_effectA = nullptr;
            if (m_effectB == e)
                m_effectB = nullptr;
            EndListed(e);
        }
        return;
    }
    // p1 points at an id in the caller's memory. It is overwritten with -1 when such an effect is
    // found and left alone otherwise, so the caller reads the answer from its own variable.
    case EOM_QUERY: {
        int* queried = reinterpret_cast<int*>(p1);
        if (!queried)
            return;
        if (mgr && mgr->HasEffectClass(*queried) && sender) {
            if (mgr->HasOwnerEffect(GameIdOf(sender), *queried))
                *queried = -1;
            return;
        }
        RemoveNulls();
        if (HasEffect(*queried))
            *queried = -1;
        return;
    }
    case EOM_FORWARD: {
        RemoveNulls();
        // Loops over a copy, because a handler may drop entries and so invalidate iterators into
        // the live list.
        const std::vector<CVelEffect*> listed = m_effectList;
        for (CVelEffect* e : listed)
            if (e->m_effectId == static_cast<int>(p1) && IsEffectListed(e))
                e->HandleMsg(this, EOM_FORWARD, p1, p2);
        return;
    }
    default:
        return;
    }
}
