#pragma once
// Primitives set up slot by slot: a kind launched without a preset, its slots cleared, slots
// switched on one at a time, and the screen points its corners should land on.
#include "PrimFixture.h"

namespace effect_test {

class PrimSlotTest : public PrimTest {
  protected:
    /// A primitive of the kind without a preset, living long, its slots off.
    CEffectPrim* Bare(int kind, CVelEffect** master = nullptr) {
        return PrimTest::Bare(kind, master, 100000);
    }
    /// Switches a slot on at an alpha.
    static RingSlot& On(CEffectPrim* p, int k = 0, int16_t alpha = 0) {
        RingSlot& s = p->m_ring[k];
        s.active = 1;
        s.alpha = alpha;
        return s;
    }
    /// A world point as the renderer puts it on the screen.
    TLVertex Screen(const vector3d& p) const {
        TLVertex v;
        g_renderer->ProjectVertex(p, mode->m_view->GetViewMatrix(), &v);
        return v;
    }
    static void ExpectAt(const TLVertex& v, const TLVertex& want) {
        EXPECT_NEAR(v.x, want.x, 0.01f);
        EXPECT_NEAR(v.y, want.y, 0.01f);
    }
    static int AlphaOf(const TriangleRecord& t) { return static_cast<int>(t.verts[0].diffuse >> 24); }
};

} // namespace effect_test
