#pragma once
/// Stand-ins for the scene objects the actor and effect issues build: a skill effect that lives
/// a number of ticks and then tells its owner, the local player and ground skill objects.
#include "actor/GameActor.h"
#include "actor/Player.h"

#include <cstdint>
#include <list>
#include <string>

namespace stand_in {

/// A launched skill effect: its id, its tick counter and its duration in ticks. When the
/// duration is reached it sends its owner message 23 and leaves the world.
class CVelEffect : public CRenderObject {
  public:
    ~CVelEffect() override;
    void Init(CAbleToMakeEffect* owner, int effectId, float x, float y, float z);
    bool OnProcess() override;
    void Render(const CMatrix&) override {}
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t, intptr_t) override {
        HandleMsg(sender, message, p1, p2);
    }
    /// Message 14 hands the effect where it goes (a vector), 44 the skill level, 24 says the
    /// owner is gone (the effect ends), 46 hands four parameters; others are kept as the last seen.
    void HandleMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2);
    /// The two-value form the skill code uses.
    void SendMsg(int message, intptr_t a) { HandleMsg(nullptr, message, a, 0); }
    /// The colour the effect is drawn in; a component of −1 keeps its value.
    void SetColor(int red, int green, int blue) {
        const int rgb[3] = {red, green, blue};
        for (int i = 0; i < 3; ++i)
            if (rgb[i] != -1)
                m_color[i] = rgb[i];
    }

    CAbleToMakeEffect* m_owner = nullptr;
    int m_effectId = 0;
    int m_tickCount = 0;
    int m_duration = 99999999;
    vector3d m_offset;
    vector3d m_targetPos;
    int m_level = 0;
    int m_isForceRender = 0;
    int m_lastMsg = 0;
    intptr_t m_lastParam = 0;
    intptr_t m_lastParam2 = 0;
    bool m_ended = false;
    int m_color[3] = {255, 255, 255};
};

/// The local player is built: the old name stays for its callers.
using CPlayer = ::CPlayer;

} // namespace stand_in
