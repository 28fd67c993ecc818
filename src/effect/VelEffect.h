#pragma once
/// A launched skill effect: one object per launch of an effect id on its owner, in the world's
/// object list. It lives a number of processed frames, launches the primitives that draw it and
/// keeps them in its list, and tells its owner when it goes.
#include "actor/RenderObject.h"

#include <cstdint>
#include <functional>
#include <vector>

class CAbleToMakeEffect;
class CEffectPrim;

class CVelEffect : public CRenderObject {
  public:
    CVelEffect();
    /// Tells its living primitives that their master is gone and its owner that it ends.
    ~CVelEffect() override;

    void Init(CAbleToMakeEffect* owner, int effectId, float x, float y, float z);
    bool OnProcess() override;
    void Render(const CMatrix&) override {}
    /// Callers that speak to scene objects reach the effect's own handler.
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t, intptr_t) override {
        HandleMsg(sender, message, p1, p2);
    }
    /// Message 14 (pointers to the launch parameters and a second vector), 24 (the owner is
    /// gone), 25 (a primitive goes, or with a nonzero first value all of them), 44 (the level).
    virtual void HandleMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2);
    /// The two-value form the skill code uses.
    void SendMsg(int message, intptr_t a) { HandleMsg(nullptr, message, a, 0); }
    /// The colour that replaces its primitives' own; a component of -1 keeps theirs.
    void SetColor(int red, int green, int blue);

    /// A new primitive of the kind with this effect as its master, at the offset from the effect's
    /// position, in the effect's list and the world's object list; null without a world.
    CEffectPrim* LaunchEffectPrim(int kind, float dx, float dy, float dz);

    /// Tests watch the messages effects are told (empty in the client).
    static std::function<void(CVelEffect& effect, int message, intptr_t p1, intptr_t p2)>& MessageHook();

    CAbleToMakeEffect* m_owner = nullptr;
    vector3d m_auxPos;
    int32_t m_auxValue = 0;
    float m_angle = 0;
    float m_angle2 = 0;
    /// Screen-space primitives take x and y of this point as their screen origin.
    vector3d m_strPos;
    int32_t m_strOffsetSet = 0;
    int32_t m_effectId = 0;
    int32_t m_repeatCount = 1;
    int32_t m_counter = 0;
    int32_t m_level = 0;
    int32_t m_frame = 0;
    int32_t m_duration = 99999999;
    vector3d m_param;
    vector3d m_point;
    vector3d m_step;
    std::vector<CEffectPrim*> m_primList;
    CEffectPrim* m_prim = nullptr;
    int32_t m_overrideColor[3] = {-1, -1, -1};
    int32_t m_overrideBlend = -1;
    bool m_isForceRender = false;
};
