#pragma once
/// A small sprite object an actor carries outside its layers: floating digits, miss and message
/// marks, emotions, status marks, quest marks, carts, falcons and walking companions. Its kind
/// fixes how it follows its master, how it animates and when it ends.
#include "actor/AbleToMakeEffect.h"

#include <cstdint>

class CMsgEffect : public CAbleToMakeEffect {
  public:
    CMsgEffect();
    /// Tells the master to forget it (message 48).
    ~CMsgEffect() override;

    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    void Render(const CMatrix& view) override;

    /// The names of message 14: sprite, then act.
    struct Names {
        const char* spr;
        const char* act;
    };

    uint8_t m_isDrawn = 1;
    CRenderObject* m_master = nullptr;
    float m_dirX = 0;
    float m_liftY = 0;
    float m_dirZ = 0;
    vector3d m_moveStep{0, 0, 0};
    int32_t m_masterId = 0;
    int32_t m_isEnding = 0;
    float m_walked = 0;
    float m_baseY = 1.0f;
    float m_baseX = 1.0f;
    float m_baseZoom = 1.0f;
    int32_t m_count = 0;
    int32_t m_kind = 0;
    int32_t m_digitOffset = 0;
    int32_t m_isNear = 1;
    int32_t m_isMoving = 0;
    /// This effect's own copy of a clip's mirror flag (kind 1 clears it without touching the
    /// shared act): −1 while the act's own flag holds.
    int32_t m_mirrorOverride = -1;

  private:
    void Follow();
    bool Animate(float t);
    void OnKind(intptr_t masterId, intptr_t kind);
    void OnStart(const vector3d* pos, const Names* names, int action);
    void OnDigit(const vector3d* pos, int digit, int offset);
    int MotionCount() const;
};
