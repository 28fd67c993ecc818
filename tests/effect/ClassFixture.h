#pragma once
// Effect classes launched through the manager at the player's feet, stepped tick by tick without
// the manager's other effects, with a fixed seed.
#include "EffectFixture.h"

#include "effect/Particle.h"

#include <cmath>
#include <string>

namespace effect_test {

class ClassTest : public EffectTest {
  protected:
    void SetUp() override {
        EffectTest::SetUp();
        plat::SeedRandom(1);
    }
    template <class T = CEffect> T* Make(int id, int owner = 0, int level = -1) {
        const vector3d at = PlayerPos();
        CEffect* e = g_effectMgr->LaunchEffect(owner, id, at.x, at.y, at.z, 0, level, false);
        return dynamic_cast<T*>(e);
    }
    /// `n` logic ticks of one effect, as the manager runs them.
    static void Ticks(CEffect* e, int n) {
        for (int i = 0; i < n; ++i)
            e->Tick(e->GetOwnerId());
    }
    /// Quads the effect hands the renderer in one drawn frame.
    static size_t DrawnQuads(CEffect* e) {
        g_renderer->ResetLists();
        e->Render();
        return TakeQueuedQuads();
    }
    /// Quads waiting in every list of the renderer, which is emptied.
    static size_t TakeQueuedQuads() {
        const size_t n = g_renderer->m_rpOwnBlendList.size() + g_renderer->m_rpAlphaList.size() +
                         g_renderer->m_rpAddList.size() + g_renderer->m_rpOverlayList.size() +
                         g_renderer->m_rpAlphaZwriteList.size() + g_renderer->m_rpAddZwriteList.size() +
                         g_renderer->m_rpAddOverlayList.size() + g_renderer->m_rpOpaqueList.size() +
                         g_renderer->m_rpOwnBlendEarlyList.size();
        g_renderer->ResetLists();
        return n;
    }
    static bool Near(float a, float b, float eps = 1e-3f) { return std::fabs(a - b) <= eps; }
};

} // namespace effect_test
