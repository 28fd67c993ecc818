/*
 * Keeps a table from monster class id to a size factor and a list of effect ids, filled by a Lua
 * script and read back per class. While the script runs, its AddItem and AddEffect calls reach the
 * table through the global instance, so CreateInstance has to come before Load. Within the script,
 * a class must be added before its effects.
 */
#include "data/tables/ChampionMonsterMgr.h"

#include "data/tables/LuaArgs.h"
#include "data/tables/TableHooks.h"

#include <new>

CChampionMonsterMgr* g_championMonsterMgr = nullptr;

bool CChampionMonsterMgr::CreateInstance() {
    if (g_championMonsterMgr)
        return false;
    auto* mgr = new (std::nothrow) CChampionMonsterMgr;
    if (!mgr)
        return false;
    if (!mgr->m_created) {
        delete mgr;
        return false;
    }
    g_championMonsterMgr = mgr;
    return true;
}

// Clearing the pointer lets CreateInstance succeed again; without an instance the delete does
// nothing.
void CChampionMonsterMgr::DestroyInstance() {
    delete g_championMonsterMgr;
    g_championMonsterMgr = nullptr;
}

namespace {
using namespace luaargs;

// Arguments are checked from last to first, so a call with both wrong reports the 2nd.
int LuaAddItem(lua_State* L) {
    if (!IsNumber(L, At(L, 2, 2)))
        return Fail(L, "2nd argment is must number");
    if (!IsNumber(L, At(L, 2, 1)))
        return Fail(L, "1st argment is must number");
    // A missing instance is no error for the script: the values are dropped and the call still
    // ends in Good.
    if (g_championMonsterMgr)
        g_championMonsterMgr->AddItem(ToInt(L, At(L, 2, 1)), static_cast<float>(ToNumber(L, At(L, 2, 2))));
    return Good(L);
}

int LuaAddEffect(lua_State* L) {
    if (!IsNumber(L, At(L, 2, 2)))
        return Fail(L, "2nd argment is must number");
    if (!IsNumber(L, At(L, 2, 1)))
        return Fail(L, "1st argment is must number");
    if (g_championMonsterMgr)
        g_championMonsterMgr->AddEffect(ToInt(L, At(L, 2, 1)), ToInt(L, At(L, 2, 2)));
    return Good(L);
}
} // namespace

bool CChampionMonsterMgr::Load() {
    NLuaState state;
    return state.RunMain("System/monster_size_effect_new.lub", "ChampionMonsterMgr",
                         NLuaState::FailWording::ErrorFound, [](lua_State* L) {
                             lua_register(L, "AddItem", LuaAddItem);
                             lua_register(L, "AddEffect", LuaAddEffect);
                         });
}

void CChampionMonsterMgr::AddItem(int classId, float scale) {
    if (m_table.count(classId))
        return;
    m_table[classId].scale = scale;
}

void CChampionMonsterMgr::AddEffect(int classId, int effectId) {
    // Uses find because operator[] would list an unknown class with a size factor of 0. Repeated
    // ids are kept, so an effect added twice is launched twice.
    auto it = m_table.find(classId);
    if (it != m_table.end())
        it->second.effectIds.push_back(effectId);
}

bool CChampionMonsterMgr::HasMonster(int classId) const { return m_table.count(classId) != 0; }

float CChampionMonsterMgr::GetScale(int classId) const {
    auto it = m_table.find(classId);
    // The script may also store 0, so HasMonster is what tells a listed class from an absent one.
    return it == m_table.end() ? 0.0f : it->second.scale;
}

void CChampionMonsterMgr::LaunchEffects(int classId, CAbleToMakeEffect* actor, int actorId) const {
    auto it = m_table.find(classId);
    if (it == m_table.end())
        return;
    const TableHooks& h = GetTableHooks();
    for (int effectId : it->second.effectIds) {
        // The position is read anew for each effect and stays at the origin when no position hook
        // is set.
        float pos[3] = {0, 0, 0};
        if (h.actorPosition)
            h.actorPosition(actor, pos);
        // An unset manager hook counts as a failed launch, so the actor's own hook gets its turn.
        bool launched = h.effectMgrLaunch && h.effectMgrLaunch(actorId, effectId, pos);
        if (!launched && h.actorLaunch)
            h.actorLaunch(actor, effectId, pos);
    }
}
