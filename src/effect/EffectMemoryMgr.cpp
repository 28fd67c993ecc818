/*
 * Hands out particles from one pool per particle class and takes them back for reuse. The New
 * functions go through Take, which stamps the pool type into the particle; ReleaseParticle reads
 * that stamp to find the list it returns to. Until CreateInstance has succeeded, the New functions
 * return null, so callers have to expect that.
 */
#include "effect/EffectMemoryMgr.h"

#include "effect/Particle.h"
#include "effect/StrParticle.h"
#include "platform/window/MessageBox.h"

CEffectMemoryMgr* g_effectMemoryMgr = nullptr;

template <class T> bool CEffectMemoryMgr::AddPool(size_t index) {
    // Pool() uses the pool type as a plain index into m_pools, so pools must be added in the order
    // of their EffectPoolType values.
    if (m_pools.size() != index) {
        plat::MessageBox("CEffectMemoryMgr error", "Input sequence is incorrect.", plat::MB_OK);
        return false;
    }
    auto* pool = new (std::nothrow) CEffectMemoryPool<T>;
    if (!pool)
        return false;
    m_pools.push_back(pool);
    return true;
}

CEffectMemoryMgr::CEffectMemoryMgr() {
    // The && chain stops at the first pool that fails; CreateInstance then deletes the manager,
    // whose destructor frees the pools already made.
    m_bBuilt = AddPool<CParticle>(POOL_PARTICLE) && AddPool<CSpriteParticle>(POOL_SPRITE) &&
                       AddPool<CEZ2STRParticle>(POOL_STR)
                   ? 1
                   : 0;
}

CEffectMemoryMgr::~CEffectMemoryMgr() {
    for (IEffectMemoryPool* pool : m_pools)
        delete pool;
}

bool CEffectMemoryMgr::CreateInstance() {
    if (g_effectMemoryMgr)
        return false;
    auto* mgr = new (std::nothrow) CEffectMemoryMgr;
    if (!mgr)
        return false;
    if (!mgr->m_bBuilt) {
        delete mgr;
        return false;
    }
    g_effectMemoryMgr = mgr;
    return true;
}

void CEffectMemoryMgr::DestroyInstance() {
    delete g_effectMemoryMgr;
    // With the pointer null, particles still in use are deleted by ReleaseParticle instead of
    // being pooled.
    g_effectMemoryMgr = nullptr;
}

IEffectMemoryPool* CEffectMemoryMgr::Pool(int32_t poolType) const {
    if (poolType < 0 || static_cast<size_t>(poolType) >= m_pools.size())
        return nullptr;
    return m_pools[static_cast<size_t>(poolType)];
}

CParticle* CEffectMemoryMgr::Alloc(int32_t poolType) {
    IEffectMemoryPool* pool = Pool(poolType);
    return pool ? pool->Alloc() : nullptr;
}

void CEffectMemoryMgr::Free(int32_t poolType, CParticle* particle) {
    if (IEffectMemoryPool* pool = Pool(poolType))
        pool->Free(particle);
}

namespace {
template <class T> T* Take(int32_t poolType, const vector3d& pos, int32_t renderFlags) {
    if (!g_effectMemoryMgr)
        return nullptr;
    // The cast holds only while T is the class pooled under poolType; the three callers below keep
    // that pairing.
    auto* p = static_cast<T*>(g_effectMemoryMgr->Alloc(poolType));
    if (!p)
        return nullptr;
    p->m_poolType = poolType;
    p->m_pos = pos;
    p->m_renderFlags = renderFlags;
    return p;
}
} // namespace

CParticle* NewParticle(vector3d pos, int32_t renderFlags) {
    return Take<CParticle>(POOL_PARTICLE, pos, renderFlags);
}

CSpriteParticle* NewSpriteParticle(vector3d pos, int32_t renderFlags) {
    return Take<CSpriteParticle>(POOL_SPRITE, pos, renderFlags);
}

CEZ2STRParticle* NewSTRParticle(vector3d pos, int32_t renderFlags) {
    return Take<CEZ2STRParticle>(POOL_STR, pos, renderFlags);
}

void ReleaseParticle(CParticle* particle) {
    if (!particle)
        return;
    // Without a pool manager (shut down already) the particle has nowhere to wait: free it.
    if (!g_effectMemoryMgr || !g_effectMemoryMgr->Pool(particle->m_poolType)) {
        delete particle;
        return;
    }
    g_effectMemoryMgr->Free(particle->m_poolType, particle);
}
