/*
 * Builds the registry of effect classes by id, launches effects from it and runs them grouped by
 * owner. LaunchEffect sets an effect up and files it under its owner and a handle; Process then
 * queues the ended ones and ticks the rest, and Render draws them. Ending takes two steps:
 * QueueDelete only marks and queues an effect, and FlushDeleted, reached through the renderer's
 * hook, frees it. In between, m_queued keeps the passes and handle lookups off an effect that
 * still exists.
 */
#include "effect/EffectMgr.h"

#include "3dlib/Renderer.h"
#include "actor/GameActor.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "effect/EffectLua.h"
#include "effect/EffectRegistry.h"
#include "platform/text/Codepage.h"

#include <algorithm>

CEffectMgr* g_effectMgr = nullptr;

bool IsToolEffectId(int32_t effectId) {
    return effectId == 974 || effectId == 1025 || effectId == 1039 || effectId == 1073;
}

namespace {
// This has to be a template: only with a dependent type does a missing member drop the branch
// instead of failing to compile.
template <class A> void RemoveAuraEffectsOf(A* actor) {
    // The actor class grows its aura removal beside this engine; until then there is none to call.
    if constexpr (requires { actor->RemoveAuraEffects(); })
        actor->RemoveAuraEffects();
}
} // namespace

// ---------------------------------------------------------------- singleton

bool CEffectMgr::CreateInstance() {
    if (g_effectMgr)
        return false;
    auto* mgr = new (std::nothrow) CEffectMgr;
    if (!mgr)
        return false;
    g_effectMgr = mgr;
    mgr->m_bLoaded = mgr->LoadEffectTables();
    if (!mgr->m_bLoaded) {
        delete mgr;
        g_effectMgr = nullptr;
        return false;
    }
    InstallFlushHook();
    return true;
}

void CEffectMgr::InstallFlushHook() {
    // The hook captures nothing and reads the global on each call, so it may stay installed after
    // DestroyInstance and serves a later manager too.
    g_flushDeletedEffects = [] {
        if (g_effectMgr)
            g_effectMgr->FlushDeleted();
    };
}

void CEffectMgr::DestroyInstance() {
    if (!g_effectMgr)
        return;
    delete g_effectMgr;
    g_effectMgr = nullptr;
}

CEffectMgr::~CEffectMgr() {
    // The registry is emptied before the effects go, so a launch made while an effect is being
    // torn down finds no class and returns null.
    for (auto& [id, allocator] : m_allocators)
        delete allocator;
    m_allocators.clear();
    ClearAll();
}

// ---------------------------------------------------------------- registry

bool CEffectMgr::RegisterAllocator(int32_t effectId, CAllocator* allocator) {
    if (!allocator)
        return false;
    // The registry owns the allocator from here on, and a refused duplicate is deleted at once, so
    // the caller must not touch it after a false.
    if (!m_allocators.emplace(effectId, allocator).second) {
        delete allocator;
        return false;
    }
    return true;
}

bool CEffectMgr::LoadEffectTables() {
    for (const EffectClassRow& row : EffectClassRows()) {
        if (!row.make)
            continue;
        int32_t lo = row.lo, hi = row.hi;
        if (row.lo == kHatRowMark) {
            int count = 0;
            if (CLuaScript* lua = EffectLuaFunction("GetTableSizeForC"))
                LuaCallFunction(lua, "GetTableSizeForC", "s>d", "hatEffectTable", &count);
            // A table longer than the id range would run the ids past what a launch accepts.
            count = std::clamp(count, 0, kMaxEffectId - kHatEffectBase);
            // Hat ids start one above the base: a count of 3 registers 1242 to 1244, and a count
            // of 0 leaves hi below lo, so the loop registers none.
            lo = kHatEffectBase + 1;
            hi = kHatEffectBase + count;
        }
        // One id claimed by two rows makes the whole load fail, and CreateInstance with it.
        for (int32_t id = lo; id <= hi; ++id)
            if (!RegisterAllocator(id, row.make()))
                return false;
    }
    return true;
}

CEffect* CEffectMgr::CreateEffect(int32_t effectId) {
    auto it = m_allocators.find(effectId);
    return it == m_allocators.end() ? nullptr : it->second->Create();
}

std::string CEffectMgr::ClassNameOf(int32_t effectId) const {
    if (!HasEffectClass(effectId))
        return {};
    for (const EffectClassRow& row : EffectClassRows()) {
        if (!row.make)
            continue;
        // A hat row matches any id above the base, since HasEffectClass has already ruled out
        // unregistered ones.
        if (row.lo == kHatRowMark ? effectId > kHatEffectBase : effectId >= row.lo && effectId <= row.hi)
            return row.className;
    }
    return {};
}

// ---------------------------------------------------------------- launching and finding

CEffect* CEffectMgr::LaunchEffect(int32_t ownerId, int32_t effectId, float x, float y, float z,
                                  int32_t targetId, int32_t level, bool reuse) {
    if (effectId < 0 || effectId > kMaxEffectId)
        return nullptr;
    // These two ids are not launched while the same owner has effect 200, the one
    // RefreshLevel99Aura starts.
    if ((effectId == 978 || effectId == 979) && FindEffect(ownerId, 200))
        return nullptr;
    // A looping effect already running on the owner is returned even without reuse. Owner 0 is
    // exempt, so its launches always go on to create a new effect.
    if (ownerId != 0)
        if (CEffect* running = FindEffect(ownerId, effectId); running && (running->m_bLoop || reuse))
            return running;
    CEffect* effect = CreateEffect(effectId);
    if (!effect)
        return nullptr;
    effect->SetOwner(ownerId);
    effect->SetTarget(targetId);
    effect->m_pos = {x, y, z};
    effect->m_effectId = effectId;
    // A level of -1 keeps whatever level the effect's class set itself.
    if (level != -1)
        effect->m_level = level;
    // Init runs with owner, target, position, id and level in place, but before AddEffect, so the
    // manager's lookups cannot find the effect yet.
    effect->Init();
    effect->PlaySound();
    AddEffect(ownerId, effect);
    bool force = false;
    if (CLuaScript* lua = EffectLuaFunction("IsForceRenderEffect"))
        LuaCallFunction(lua, "IsForceRenderEffect", "d>b", effectId, &force);
    effect->m_bForceRender = force;
    return effect;
}

void CEffectMgr::AddEffect(int32_t ownerId, CEffect* effect) {
    // Handles stay unique across managers too: a window that outlived a manager must never find
    // a later manager's effect under its old handle.
    static uint32_t lastHandle = 0;
    // Handle 0 means none, so it is skipped when the counter wraps, as are handles still in use.
    do
        ++lastHandle;
    while (lastHandle == 0 || m_byHandle.count(lastHandle));
    effect->m_handle = lastHandle;
    m_byHandle[lastHandle] = effect;
    m_ownerEffects[ownerId].push_back(effect);
    if (IsToolEffectId(effect->m_effectId))
        m_toolEffects[effect->m_effectId].push_back(effect);
}

CEffect* CEffectMgr::FindEffect(int32_t ownerId, int32_t effectId) const {
    auto it = m_ownerEffects.find(ownerId);
    if (it == m_ownerEffects.end())
        return nullptr;
    for (CEffect* e : it->second)
        if (e->m_effectId == effectId)
            return e;
    return nullptr;
}

CEffect* CEffectMgr::FindByHandle(uint32_t handle) const {
    auto it = m_byHandle.find(handle);
    // A queued effect stays in m_byHandle until the flush, so the mark has to be tested here as
    // well.
    if (handle == 0 || it == m_byHandle.end() || it->second->m_queued)
        return nullptr;
    return it->second;
}

CEffect* CEffectMgr::GetToolEffect(int32_t effectId, uint32_t index) const {
    auto it = m_toolEffects.find(effectId);
    if (it == m_toolEffects.end() || index >= it->second.size())
        return nullptr;
    return it->second[index];
}

// ---------------------------------------------------------------- ending

void CEffectMgr::DropToolEffect(CEffect* effect) {
    // Erasing moves later entries down: after index 0 goes, the effect GetToolEffect gave for
    // index 1 is found at 0.
    auto it = m_toolEffects.find(effect->m_effectId);
    if (it != m_toolEffects.end())
        std::erase(it->second, effect);
}

void CEffectMgr::QueueDelete(CEffect* effect, bool unlink) {
    // The mark lets an effect enter the queue once only; a second entry would be deleted twice by
    // FlushDeleted.
    if (!effect || effect->m_queued)
        return;
    effect->m_queued = true;
    m_deleteQueue.push_back(effect);
    DropToolEffect(effect);
    if (unlink)
        if (auto it = m_ownerEffects.find(effect->m_ownerId); it != m_ownerEffects.end())
            it->second.remove(effect);
}

bool CEffectMgr::QueueDeleteIfEnded(CEffect* effect) {
    if (!effect || effect->m_queued || effect->IsAlive())
        return false;
    QueueDelete(effect, true);
    return true;
}

void CEffectMgr::DeleteEffect(int32_t ownerId, int32_t effectId) {
    if (CEffect* e = FindEffect(ownerId, effectId))
        QueueDelete(e, true);
}

void CEffectMgr::DeleteOwnerEffects(int32_t ownerId) {
    auto it = m_ownerEffects.find(ownerId);
    if (it == m_ownerEffects.end())
        return;
    std::list<CEffect*> effects;
    // The list is swapped out first, so the effects are already unlinked and QueueDelete is told
    // to leave the owner's list alone.
    effects.swap(it->second);
    for (CEffect* e : effects)
        QueueDelete(e, false);
}

void CEffectMgr::ClearAll() {
    // DeleteOwnerEffects empties each list but keeps its map entry, which keeps this loop's
    // iterator valid.
    for (auto& [owner, effects] : m_ownerEffects)
        DeleteOwnerEffects(owner);
    m_ownerEffects.clear();
    DeleteOwnerEffects(0);
    m_toolEffects.clear();
    FlushDeleted();
}

void CEffectMgr::FlushDeleted() {
    // Deleting an effect may queue others (an effect cancelling its companions); they go too.
    while (!m_deleteQueue.empty()) {
        // The entry is popped before the delete, so effects queued during the teardown simply join
        // the end and are reached by the same loop.
        CEffect* e = m_deleteQueue.front();
        m_deleteQueue.pop_front();
        if (e->m_handle != 0)
            m_byHandle.erase(e->m_handle);
        e->ReleaseParts();
        delete e;
    }
}

// ---------------------------------------------------------------- per tick and per frame

void CEffectMgr::Process() {
    for (auto& [owner, effects] : m_ownerEffects) {
        for (auto it = effects.begin(); it != effects.end();) {
            CEffect* e = *it;
            // The entry is erased through the iterator; unlinking it by QueueDelete inside this
            // loop would leave `it` dangling.
            if (!e->m_queued && e->QueueDeleteIfEnded())
                it = effects.erase(it);
            else
                ++it;
        }
        // An effect's tick may launch or cancel effects of this owner: walk a copy (its storage is
        // kept, so a warm tick allocates nothing) and skip what was cancelled meanwhile.
        m_tickScratch.assign(effects.begin(), effects.end());
        // Cancelled effects can still be read here because only FlushDeleted frees them, so a tick
        // must not flush. An effect launched for this owner meanwhile gets its first tick in the
        // next pass.
        for (CEffect* e : m_tickScratch)
            if (!e->m_queued)
                e->Tick(owner);
    }
}

// This walks the live lists without a copy, so drawing must not unlink the effect being drawn.
void CEffectMgr::Render() {
    for (auto& [owner, effects] : m_ownerEffects)
        for (CEffect* e : effects)
            if (!e->m_queued)
                e->RenderIfShown();
}

void CEffectMgr::RefreshLevel99Aura(EffectActor* actor, bool show, int32_t skip) {
    // A nonzero skip leaves a running aura untouched, whereas show = false still removes it.
    if (!actor || skip != 0)
        return;
    RemoveAuraEffectsOf(actor);
    if (!show)
        return;
    if (CEffect* e =
            LaunchEffect(actor->m_gid, 200, actor->m_pos.x, actor->m_pos.y, actor->m_pos.z, 0, -1, false)) {
        e->SetTexture(plat::codepage::K("effect\\번개3.bmp"));
        e->SetColor(80, 80, 255);
    }
}
