#pragma once
/// The still image an actor leaves when it dies (its last death frame, lying, fading out), and
/// the invisible sound sources of a map that replay their sound while the player is near.
#include "actor/RenderObject.h"

#include <string>

struct C3dWorldSoundInfo;

class CCorpse : public CRenderObject {
  public:
    CCorpse();
    bool OnProcess() override;
    void SendMsg(CGameObject*, int, intptr_t, intptr_t, intptr_t, intptr_t) override {}
};

class CSoundMaker : public CRenderObject {
  public:
    CSoundMaker();
    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    void Render(const CMatrix&) override {}
    /// The point of the source's rectangle nearest along the line from its centre to (px, pz).
    void BorderPoint(float px, float pz, float* bx, float* bz) const;

    std::string m_waveName;
    float m_volume = 100.0f;
    int32_t m_width = 3;
    int32_t m_height = 3;
    float m_range = 0;
    float m_diagonal = 4.2426405f;
    uint32_t m_lastPlayTime = 0;
    int32_t m_cycle = 0;
};
