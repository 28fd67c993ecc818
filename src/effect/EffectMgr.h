#pragma once
/// The manager of the newer effect engine: which effect ids have a class (the registry), one
/// effect per launch kept by owner, the per-tick and per-frame passes, the deferred deletion after
/// each drawn frame, and the map-placed tool effects listed by id for the effect-tool data.
#include "3dlib/Geometry.h"
#include "effect/Effect.h"

#include <cstdint>
#include <list>
#include <map>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

/// Makes the effect class of one registered id.
class CAllocator {
  public:
    virtual ~CAllocator() = default;
    virtual CEffect* Create() = 0;
};

template <class T> class CEffectAllocator : public CAllocator {
  public:
    CEffect* Create() override { return new (std::nothrow) T; }
};

/// The highest effect id a launch or a hat registration accepts.
inline constexpr int32_t kMaxEffectId = 60000;
/// Hat effects take the ids from here up, one per entry of the Lua hat table.
inline constexpr int32_t kHatEffectBase = 1241;

class CEffectMgr {
  public:
    static bool CreateInstance();
    static void DestroyInstance();
    /// The renderer's flush of the effects queued for deletion (nothing while no manager exists).
    static void InstallFlushHook();
    virtual ~CEffectMgr();

    CEffect* LaunchEffect(int32_t ownerId, int32_t effectId, float x, float y, float z, int32_t targetId,
                          int32_t level, bool reuse);
    bool HasEffectClass(int32_t effectId) const { return m_allocators.count(effectId) != 0; }
    CEffect* FindEffect(int32_t ownerId, int32_t effectId) const;
    /// The launched effect of a handle while it runs; none once it ended, was cleared with the
    /// map or queued for deletion.
    CEffect* FindByHandle(uint32_t handle) const;
    bool HasOwnerEffect(int32_t ownerId, int32_t effectId) const { return FindEffect(ownerId, effectId); }
    void DeleteEffect(int32_t ownerId, int32_t effectId);
    /// A null effect is ignored; with unlink the effect also leaves its owner's list. Either way it
    /// leaves its tool list, so the tool data never reaches a deleted effect.
    void QueueDelete(CEffect* effect, bool unlink);
    /// The form for callers outside the manager's own walk: unlinks, and skips a null effect.
    bool QueueDeleteIfEnded(CEffect* effect);
    void ClearAll();
    void FlushDeleted();
    void Process();
    void Render();
    CEffect* GetToolEffect(int32_t effectId, uint32_t index) const;
    void LoadEffectDefinitions();
    void RefreshLevel99Aura(EffectActor* actor, bool show, int32_t skip);
    /// The manager's own reaction to an actor's status of this family (none of its effects
    /// reacts yet).
    void OnStatus(EffectActor* /*actor*/, bool /*on*/, int32_t /*value*/) {}

    bool LoadEffectTables();
    /// False (and the registry unchanged, the allocator deleted) when the id is registered already.
    bool RegisterAllocator(int32_t effectId, CAllocator* allocator);
    CEffect* CreateEffect(int32_t effectId);

    /// Effects waiting for deletion (tests and tools).
    size_t QueuedCount() const { return m_deleteQueue.size(); }
    const std::map<int32_t, std::list<CEffect*>>& OwnerEffects() const { return m_ownerEffects; }
    const std::map<int32_t, CAllocator*>& Allocators() const { return m_allocators; }
    /// The class name of an id's effects, for listings; empty for an unregistered id.
    std::string ClassNameOf(int32_t effectId) const;

    bool m_bLoaded = false;

  private:
    CEffectMgr() = default;
    void AddEffect(int32_t ownerId, CEffect* effect);
    void DeleteOwnerEffects(int32_t ownerId);
    void DropToolEffect(CEffect* effect);

    std::map<int32_t, CAllocator*> m_allocators;
    std::map<int32_t, std::list<CEffect*>> m_ownerEffects;
    std::list<CEffect*> m_deleteQueue;
    std::map<int32_t, std::vector<CEffect*>> m_toolEffects;
    std::vector<CEffect*> m_tickScratch;
    std::unordered_map<uint32_t, CEffect*> m_byHandle;
};

extern CEffectMgr* g_effectMgr;

/// The four ids whose placed effects the map's effect-tool data configures.
bool IsToolEffectId(int32_t effectId);
