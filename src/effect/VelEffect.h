#pragma once
/// A launched skill effect: one object per launch of an effect id on its owner, in the world's
/// object list. It lives a number of processed frames (the duration table), may play one STR
/// animation over its owner, launches the primitives that draw the rest and keeps them in its
/// list, and tells its owner when it goes. What it does per tick is its id's row of the one
/// dispatch table (EffectDispatch.h). The names that other texts give the same fields are mapped
/// in EffectNameMap.md beside this file.
#include "actor/RenderObject.h"
#include "effect/StrParticle.h"

#include <cstdint>
#include <functional>
#include <vector>

class CAbleToMakeEffect;
class CEffectPrim;
class CEZeffectRes;
struct EffectCall;

class CVelEffect : public CRenderObject {
  public:
    static constexpr int kStrLayers = 128;

    CVelEffect();
    /// Tells its living primitives that their master is gone, its owner that it ends, and lets go
    /// of its STR animation, in that order.
    ~CVelEffect() override;

    void Init(CAbleToMakeEffect* owner, int effectId, float x, float y, float z);
    /// One processing pass: the id's row acts once per logic tick; a pass without a due tick only
    /// keeps the STR anchor on the owner. False asks the world to delete the effect.
    bool OnProcess() override;
    /// Draws the STR layers marked in the last step (never layer 0).
    void Render(const CMatrix& view) override;
    /// Callers that speak to scene objects reach the effect's own handler.
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t) override {
        HandleMsg(sender, message, p1, p2, p3);
    }
    /// Messages 14 (pointers to two points), 24 (the owner is gone), 25 (a primitive goes, or
    /// with a nonzero value all of them), 44 (level, or a tint preset), 46 (pointer to four values),
    /// 80 (lifetime), 127 (colour override), 143 (a value for the current primitive).
    virtual void HandleMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3 = 0);
    /// The two-value form the skill code uses.
    void SendMsg(int message, intptr_t a) { HandleMsg(nullptr, message, a, 0, 0); }
    /// The colour that replaces its primitives' own; a component of -1 keeps theirs.
    void SetColor(int red, int green, int blue);

    /// The rows of ids 300 to 373 and of ids 491 and above; the others go through `OnProcess`'s
    /// own lookup. All three read the same table.
    virtual bool ProcessEffectRange300();
    virtual bool ProcessNewEffect();

    /// A new primitive of the kind with this effect as its master, at the offset from the effect's
    /// position, in the effect's list and the world's object list; null without a world.
    CEffectPrim* LaunchEffectPrim(int kind, float dx, float dy, float dz);

    /// Loads the STR file (from "texture\\effect\\") and locks it; a missing file leaves none.
    void LoadStrAnimation(const char* name);
    /// Every layer back to its first key, nothing finished, `m_frame` 0.
    void ResetStrAnimation();
    /// One STR frame at the owner's screen point plus the offset; false without an animation or
    /// when its last allowed pass is over.
    bool StepStrAnimation(float dx, float dy, float dz);
    /// The effect that is nothing but its STR animation: the step at (0, -80) and its result.
    bool ProcessStrEffect();
    void RenderStrLayer(int layer, const StrLayerState& state, const CMatrix& view);
    /// Plays a wave at the effect, placed relative to the world's player.
    void PlayEffectWave(const char* wave, float height = 0);
    /// The ground ring round the owner's feet: three slanted open bands and a pillar of the
    /// texture (a name in the client's code page), tinted by the kind; "!" makes the pillar pulse.
    /// It lives at least 70 frames, as the effect then does.
    void LaunchRingEffect(const char* texture, char kind);
    /// A cast circle of four slanted walls that widen and fade, on frame 0 only; `alphaBase` is
    /// the faintest wall's alpha. Effects shorter than 56 frames are lengthened to it.
    void LaunchCastCircle(int alphaBase, const char* texture, int variant);

    /// Tests watch the messages effects are told (empty in the client).
    static std::function<void(CVelEffect& effect, int message, intptr_t p1, intptr_t p2)>& MessageHook();
    /// Tests hear the waves effects play, with their place relative to the player (empty in the
    /// client).
    static std::function<void(const CVelEffect& effect, const char* wave, float x, float y, float z)>&
    WaveHook();

    CAbleToMakeEffect* m_owner = nullptr;
    vector3d m_auxPos;
    int32_t m_auxValue = 0;
    float m_angle = 0;
    float m_angle2 = 0;
    /// Screen-space primitives take x and y of this point as their screen origin; the STR layers
    /// are drawn around it.
    vector3d m_strPos;
    int32_t m_strOffsetSet = 0;
    int32_t m_effectId = 0;
    int32_t m_repeatCount = 1;
    int32_t m_counter = 0;
    int32_t m_level = 0;
    int32_t m_frame = 0;
    int32_t m_duration = 0;
    vector3d m_param;
    vector3d m_point;
    /// The exact game id of the object the effect joins, when the launcher aimed it at one: it
    /// goes to `m_param` y as well, but a float there keeps ids above 2^24 only roughly. 0: none.
    uint32_t m_linkId = 0;
    vector3d m_step;
    std::vector<CEffectPrim*> m_primList;
    CEZeffectRes* m_strRes = nullptr;
    const CEZeffectRes* m_strAnim = nullptr;
    StrLayerState m_strLayerState[kStrLayers];
    int32_t m_strDoneLayers = 0;
    int32_t m_strActiveLayers = 0;
    uint8_t m_strLayerVisible[kStrLayers] = {};
    int32_t m_strKeyIndex[kStrLayers] = {};
    int32_t m_strLoop = 0;
    int32_t m_strLoopMax = 0;
    CEffectPrim* m_prim = nullptr;
    int32_t m_overrideColor[3] = {-1, -1, -1};
    int32_t m_overrideBlend = -1;
    bool m_isForceRender = false;
    /// The offset of the last STR step, which a pass without a due tick keeps on the owner.
    vector3d m_strOffset{0, -80, 0};

  private:
    int32_t StrLayerCount() const;
    /// The owner's screen point plus the last STR offset into `m_strPos`.
    void RefreshStrPos();
};
