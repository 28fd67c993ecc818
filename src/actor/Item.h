#pragma once
/// An item lying on the map: its sprite with a shadow, a short drop arc, a glint every 2.2
/// seconds, the effects that mark valuable drops, its label and a pick area.
#include "actor/AbleToMakeEffect.h"

#include <cstdint>
#include <string>

/// The record a packet handler hands a ground item with message 4.
struct GROUNDITEM_INFO {
    char itemId[32] = {}; ///< decimal text
    int32_t serverId = 0;
    int32_t cellX = 0, cellY = 0;
    int32_t subX = 0, subY = 0; ///< sixteenths of a cell
    int32_t dropFlag = 0;
    int32_t amount = 0;
    uint8_t identified = 0;
    int16_t itemType = 0; ///< kept as the newer drop packet gives it; the ground item draws without it
    uint8_t itemEffect = 0;
    uint16_t dropEffectKind = 0;
};

/// The job value of a ground item's pick area.
inline constexpr int kGroundItemPickJob = 32001;

class CItem : public CAbleToMakeEffect {
  public:
    CItem();
    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    void Render(const CMatrix& view) override;
    void RegisterPickArea(const CPickRect& rect, float screenX, float screenY) override;

    /// 1..5 → 1187..1191; any other kind → −1.
    static int GetDropEffectId(int kind);

    std::string m_label;
    uint16_t m_itemIdShort = 0;
    uint8_t m_isIdentified = 0;
    int32_t m_itemId = 0;
    int32_t m_serverId = 0;
    int32_t m_isFalling = 0;
    float m_fallSpeed = 0;
    float m_fallStartY = 0;

  private:
    void SetUp(const GROUNDITEM_INFO& r);
    void LaunchMarkEffect(int effectId);
};
