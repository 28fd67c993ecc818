/*
 * Passes hand-outs and returns on to the pool registered under the given name.
 */
#include "base/RecycleObjectPool.h"

NRecycleObject* NRecycleObjectPoolMgr::Alloc(const std::string& poolName) {
    // Uses find, since operator[] would add a null pool for an unknown name.
    auto it = m_pools.find(poolName);
    return it == m_pools.end() ? nullptr : it->second->Alloc();
}

void NRecycleObjectPoolMgr::Free(const std::string& poolName, NRecycleObject* object) {
    auto it = m_pools.find(poolName);
    if (it != m_pools.end())
        it->second->Free(object);
}

bool NRecycleObjectPoolMgr::AddPool(const std::string& poolName, NRecycleObjectPoolInter* pool) {
    if (pool == nullptr)
        return false;
    return m_pools.emplace(poolName, pool).second;
}
