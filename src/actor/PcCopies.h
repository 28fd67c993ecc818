#pragma once
/// Translucent copies of a player character that skill effects leave: a fading after-image, a
/// double that stands about 105 ticks and then fades, and a red copy with an additive weapon.
/// Each copies its source's look and pose once and never animates.
#include "actor/Pc.h"

#include <cstdint>

/// The copy shared by the three classes: the snapshot, the colour messages and the source check.
class CPcCopy : public CPc {
  public:
    explicit CPcCopy(CPc* source);
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;

    uint32_t m_fadeStep = 0x10000000u;
    /// The source by its game id: a removed source is never read.
    int32_t m_sourceId = 0;
    int32_t m_frameCount = 0;

  protected:
    /// The source while it is still in the world.
    CPc* FindSource() const;
    /// Takes over the source's shrink pulse.
    void FollowShrinkPulse();
    /// The drawing of the after-image and the double.
    void RenderCopy(const CMatrix& view);
};

class CBlurPC : public CPcCopy {
  public:
    explicit CBlurPC(CPc* source) : CPcCopy(source) {}
    bool OnProcess() override;
    void Render(const CMatrix& view) override { RenderCopy(view); }
};

class CHalluPC : public CPcCopy {
  public:
    explicit CHalluPC(CPc* source);
    bool OnProcess() override;
    void Render(const CMatrix& view) override { RenderCopy(view); }
};

class CHalluPC2 : public CPcCopy {
  public:
    explicit CHalluPC2(CPc* source) : CPcCopy(source) {}
    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    void Render(const CMatrix& view) override;
};
