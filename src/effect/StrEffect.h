#pragma once
/// The effect that plays one STR animation per effect id: picks the file by id (hat effects ask
/// Lua), places it over its owner's head or above its position, queues its sounds and decides
/// when it ends.
#include "effect/Effect.h"

#include <string>

class CEZ2STRParticle;

class CEZ2STREffect : public CEffect {
  public:
    CEZ2STREffect();
    ~CEZ2STREffect() override;

    void SetRenderCallback(RenderCallback callback) override;
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override;
    void PlaySound() override;
    virtual void LoadStrForId(CEZ2STRParticle* particle, int32_t effectId);

    static bool IsHeadTopEffect(int32_t effectId);
    static bool IsPlacedEffect(int32_t effectId);
    static bool IsLoopingEffect(int32_t effectId);
    /// The STR file of an id from the fixed table ("%d" filled by the caller), or none.
    static const char* StrFileOf(int32_t effectId);
    bool PlaceOverOwner(CEZ2STRParticle* particle);

    CEZ2STRParticle* m_strParticle = nullptr;
};

float GetStrHorizontalOffset(int32_t effectId, const std::string& strName);
int GetStrHeightOffset(int32_t effectId, const EffectActor* owner);
int GetActorHeadHeight(const EffectActor* owner, bool ignoreRiding);
