// Kinds that a launching effect sets up as its preset does, run tick by tick on the fixture map:
// each hands the renderer triangles while it lives, and its record leaves the master's list once
// its life is over.
#include "PrimFixture.h"

using namespace effect_test;

namespace {

class PrimKindsDrawTest : public PrimTest {
  protected:
    static bool Listed(const CVelEffect& master, const CEffectPrim* p) {
        return std::find(master.m_primList.begin(), master.m_primList.end(), p) != master.m_primList.end();
    }
};

TEST_F(PrimKindsDrawTest, EachKindDrawsWhileItLivesAndEndsWithItsDuration) {
    WriteTextures();
    // The orbiting screen quad, the walls, ground bands, tumbling squares, the fixed light, the
    // twinkling motes, the growing bar, the drifting ring and the falling sparkles.
    for (int kind : {1, 48, 55, 78, 95, 130, 141, 146, 157}) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(IsPrimKindBuilt(kind));
        const prim_presets::Preset* preset = prim_presets::Find(kind);
        ASSERT_NE(preset, nullptr);
        CVelEffect* master = nullptr;
        CEffectPrim* p = Launch(kind, "", &master);
        ASSERT_NE(p, nullptr);
        master->m_strPos = {80, 60, 0};
        int most = 0, ticks = 0;
        for (; ticks < preset->duration + 60 && Listed(*master, p); ++ticks) {
            most = std::max(most, DrawCount(*p));
            Pass();
        }
        EXPECT_GT(most, 0) << "drawn in " << ticks << " ticks";
        EXPECT_FALSE(Listed(*master, p)) << "still listed after " << ticks << " ticks";
    }
}

// The one kind of the table that is not built, and kinds outside it, launch nothing.
TEST_F(PrimKindsDrawTest, OnlyKindsOfTheTableButEightyThreeAreBuilt) {
    for (int kind : {83, -1, 172, 1000})
        EXPECT_FALSE(IsPrimKindBuilt(kind)) << kind;
    for (int kind : {0, 82, 84, 171})
        EXPECT_TRUE(IsPrimKindBuilt(kind)) << kind;
}

} // namespace
