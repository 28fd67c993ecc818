#pragma once
/// A render object that skill and status effects can be launched on: it keeps the effects it
/// launched (owned by the world's object list), answers the bookkeeping messages effects and
/// other code send it, and holds two named effect slots for long-running visuals.
#include "actor/RenderObject.h"
#include "effect/VelEffect.h"

#include <cstdint>
#include <vector>

/// Messages of the effect owner.
enum EffectOwnerMsg : int {
    EOM_EFFECT_ENDED = 23,
    EOM_OWNER_GONE = 24,
    EOM_END_A = 84,
    EOM_START_A = 85,
    EOM_START_B = 86,
    EOM_END_B = 87,
    EOM_REMOVE_ONE = 109,
    EOM_QUERY = 120,
    EOM_FORWARD = 143,
};

class CAbleToMakeEffect : public CRenderObject {
  public:
    CAbleToMakeEffect() = default;
    /// Tells every listed effect that its owner goes away.
    ~CAbleToMakeEffect() override;

    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;

    /// A new effect of the id launched on this object at the offset (x, z turned by the angle in
    /// whole degrees); null for refused ids and when there is no world to own it.
    CVelEffect* LaunchEffect(int effectId, float x, float y, float z, float angle);
    bool HasEffect(int effectId) const;
    CVelEffect* FindEffect(int effectId) const;
    bool IsEffectListed(const CVelEffect* effect) const;
    /// Values effects and skill uses keep on their owner between launches, by key (0 until set),
    /// in the object's instant variables.
    int64_t GetEffectValue(int key) const { return m_instantVar ? m_instantVar->GetValue(key) : 0; }
    void SetEffectValue(int key, int64_t value) { InstantVar().m_values[key] = value; }

    /// Effects launched on this object in launch order (not owned); entries may be null.
    std::vector<CVelEffect*> m_effectList;
    CVelEffect* m_effectA = nullptr;
    CVelEffect* m_effectB = nullptr;

  private:
    /// Sends message 24 to the effect and drops its entry.
    void EndListed(CVelEffect* effect);
    void RemoveNulls();
};
