#pragma once
/// Stand-ins for the scene objects the world keeps until the actor and effect issues build them:
/// an effect owner with its list of launched effects, actors, the local player, ground items,
/// ground skill objects, and the invisible makers of map effects and sounds.
#include "res/World.h"
#include "world/GameObject.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace stand_in {

/// A launched skill effect: its id, its tick counter and its duration in ticks.
struct CVelEffect {
    int m_effectId = 0;
    int m_tickCount = 0;
    int m_duration = 99999999;
    /// Message 14 hands the effect where it goes (a vector), 44 the skill level.
    void SendMsg(int message, intptr_t a) {
        if (message == 14 && a)
            m_targetPos = *reinterpret_cast<const vector3d*>(a);
        else if (message == 44)
            m_level = static_cast<int>(a);
    }
    vector3d m_targetPos;
    int m_level = 0;
};

/// An object that effects are launched on; the effects live in its list.
class CAbleToMakeEffect : public CGameObject {
  public:
    /// A new effect of that id on this object (offset unused by the stand-in).
    CVelEffect* LaunchEffect(int effectId, float x, float y, float z);
    bool HasEffect(const CVelEffect* effect) const;
    /// Whether an effect of the id is in the list.
    bool HasEffect(int effectId) const {
        for (const auto& e : m_effectList)
            if (e->m_effectId == effectId)
                return true;
        return false;
    }
    /// Removes and deletes an effect of the list.
    void RemoveEffect(const CVelEffect* effect);

    vector3d m_pos;
    float m_rotation = 0.0f;
    std::vector<std::unique_ptr<CVelEffect>> m_effectList;
};

class CGameActor : public CAbleToMakeEffect {
  public:
    int m_gid = -1;
    int m_level = 0;
    std::string m_name;
};

/// The local player, standing on the game state's start cell of the current map.
class CPlayer : public CGameActor {
  public:
    CPlayer();
};

class CItem : public CAbleToMakeEffect {
  public:
    uint32_t m_serverId = 0;
};

/// A ground skill object; it waits to be removed while delayed messages are queued for it.
class CSkill : public CGameActor {
  public:
    uint32_t m_skillId = 0;
    std::list<int> m_delayedMsgs;
};

/// A map effect that the effect manager has no class for; message 14 hands it its entry.
class CEffectMaker : public CAbleToMakeEffect {
  public:
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    C3dWorldEffectInfo m_info;
};

/// A map sound source; message 14 hands it its entry.
class CSoundMaker : public CGameObject {
  public:
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    C3dWorldSoundInfo m_info;
};

} // namespace stand_in
using stand_in::CAbleToMakeEffect;
using stand_in::CEffectMaker;
using stand_in::CGameActor;
using stand_in::CItem;
using stand_in::CPlayer;
using stand_in::CSkill;
using stand_in::CSoundMaker;
using stand_in::CVelEffect;
