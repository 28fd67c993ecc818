// The effect classes no effect id reaches, made by name from their table.
#include "ClassFixture.h"

#include "base/FailPoint.h"
#include "effect/EffectRegistry.h"
#include "effect/StrEffect.h"
#include "effect/classes/OrbitEffects.h"
#include "effect/classes/UnboundEffects.h"
#include "effect/classes/UnboundRingEffects.h"
#include "res/Attr.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using namespace effect_test;

// Builds effects straight from the class table, without the effect manager. Build looks the class
// up by name, prepares the object in the order that Init relies on, and leaves ownership with the
// fixture until TearDown.
class UnboundTest : public ClassTest {
  protected:
    /// A class of the table by name, set up as the manager would with `id` at `at`.
    template <class T> T* Build(const char* name, int id, int owner = 0, vector3d at = {}, bool init = true) {
        CAllocator* (*make)() = nullptr;
        for (const EffectClassFactory& f : UnboundEffectClasses())
            if (std::strcmp(f.className, name) == 0)
                make = f.make;
        // An EXPECT with an early return, because the ASSERT macros need a function that returns
        // void. A misspelt class name therefore gives the test a null pointer.
        EXPECT_NE(make, nullptr) << name;
        if (!make)
            return nullptr;
        // The allocator is needed only for the one Create call and is freed on return, while the
        // effect lives on in made.
        std::unique_ptr<CAllocator> allocator(make());
        auto* e = dynamic_cast<T*>(allocator->Create());
        EXPECT_NE(e, nullptr) << name;
        if (!e)
            return nullptr;
        // From here the fixture owns the effect, so callers must not delete the pointer they get.
        made.emplace_back(e);
        // -1 leaves the id that the class sets for itself, which the test of the class names reads
        // back.
        if (id != -1)
            e->SetEffectId(id);
        e->SetOwner(owner);
        // A zero position stands for the player's place, so a test cannot ask for the world origin
        // itself.
        e->m_pos = at.x == 0 && at.y == 0 && at.z == 0 ? PlayerPos() : at;
        // Init comes after id, owner and position because they decide what it builds:
        // CVolcanoEffect has no parts with id 1 but 88 with id 223, and the glass wall takes its
        // angles from its owner.
        if (init)
            e->Init();
        return e;
    }
    // Every effect lets go of its parts before the first one is deleted, and all this happens
    // before the base fixture takes its world down. The reduced-effects flag is global, so a test
    // that leaves it at 1 would otherwise change the part counts of later tests.
    void TearDown() override {
        for (auto& e : made)
            e->ReleaseParts();
        made.clear();
        g_displayState.m_isMinEffect = 0;
        ClassTest::TearDown();
    }
    std::vector<std::unique_ptr<CEffect>> made;
};

TEST_F(UnboundTest, EveryClassWithoutAnIdIsMadeByItsName) {
    EXPECT_EQ(UnboundEffectClasses().size(), 22u);
    for (const EffectClassFactory& f : UnboundEffectClasses()) {
        std::unique_ptr<CAllocator> allocator(f.make());
        std::unique_ptr<CEffect> e(allocator->Create());
        ASSERT_NE(e, nullptr) << f.className;
        // The two tables must stay apart: a class listed here may not also be found in the
        // registry.
        EXPECT_EQ(FindEffectClassFactory(f.className), nullptr) << f.className << " is no registry class";
    }
    // With -1 passed, the ids read here come from the classes themselves.
    EXPECT_EQ(Build<CFortuneKiss>("CFortuneKiss", -1)->GetEffectId(), 293);
    EXPECT_EQ(Build<CRichManKim>("CRichManKim", -1)->GetEffectId(), 279);
    EXPECT_EQ(Build<CStormGustEffect>("CStormGustEffect", -1)->GetEffectId(), 89);
}

// A trail's delay is stored as a negative starting age. It becomes visible once more ticks have
// passed than it waits: with a wait of 5 it is hidden after 5 ticks and drawn after 6.
TEST_F(UnboundTest, HitLineTrailsWaitOutTheirDelayUnseen) {
    auto* e = Build<CHitLineEffect>("CHitLineEffect", 330);
    ASSERT_EQ(e->particles.size(), 320u);
    // The waits are taken before the first tick, because the ages then run upwards and the
    // starting values are lost.
    std::vector<int> waits;
    for (const CParticle* p : e->particles)
        waits.push_back(-p->m_age);
    for (int n : {1, 5, 12, 25, 26}) {
        while (e->m_frame < n)
            e->Tick(0);
        size_t shown = 0;
        for (int w : waits)
            shown += n > w;
        EXPECT_EQ(DrawnQuads(e), 3 * shown) << "three faces a segment after " << n;
    }
    // The loop stopped at frame 26, so these ticks bring the effect to frame 200, where it must be
    // over.
    Ticks(e, 174);
    EXPECT_FALSE(e->IsAlive());
}

TEST_F(UnboundTest, ElectricBoltsComeInFourTicksOfTwoSets) {
    auto* e = Build<CElectricEffect>("CElectricEffect", 100);
    for (int t = 0; t < 20; ++t) {
        Ticks(e, 1);
        EXPECT_EQ(DrawnQuads(e), 0u) << t;
    }
    Ticks(e, 4);
    // Four ticks of two sets make 8 sets, so 2560 particles are 320 a set. Over 32 bolts that is
    // 80 a bolt, of which 18 segments in 3 layers, 54 in all, are drawn.
    ASSERT_EQ(e->particles.size(), 2560u);
    EXPECT_EQ(DrawnQuads(e), 32u * 18u * 3u) << "segments 1..18 of layers 1..3";
    EXPECT_EQ(e->m_duration, 300);
}

TEST_F(UnboundTest, BashDrawsItsWedgesOnTheScreenPointAndFewerSparksWhenReduced) {
    for (int reduced : {0, 1}) {
        // Set before Build, because the number of sparks is already fixed when Init returns.
        // Reduced effects halve the sparks from 20 to 10 but keep all ten rays.
        g_displayState.m_isMinEffect = reduced;
        auto* e = Build<CBash>("CBash", 5);
        EXPECT_EQ(e->m_sparks.size(), reduced ? 10u : 20u);
        ASSERT_EQ(e->m_rays.size(), 10u);
        Ticks(e, 1);
        EXPECT_EQ(DrawnQuads(e), 10u + e->m_sparks.size());
        for (const CParticle* p : e->m_rays) {
            const TLVertex* v = p->m_rp.ownVerts;
            EXPECT_FLOAT_EQ(v[0].z, 0.000001f);
            // A wedge has its outer end 100 pixels from the effect's screen point, and its last
            // two vertices lie on that point.
            EXPECT_NEAR(std::hypot(v[0].x - e->m_screenX, v[0].y - e->m_screenY), 100.0f, 1e-3);
            EXPECT_EQ(v[2].x, e->m_screenX);
            EXPECT_EQ(v[3].y, e->m_screenY);
        }
    }
    // The flag is still 1 here, which does not matter: only the rays are looked at, and their
    // number is the same in both modes.
    auto* e = Build<CBash>("CBash", 5);
    struct Case {
        int ticks, alpha;
    } cases[] = {{1, 28}, {6, 168}, {7, 170}, {31, 153}, {40, 0}};
    for (const Case& c : cases) {
        while (e->m_frame < c.ticks)
            e->Tick(0);
        EXPECT_EQ(e->m_rays[0]->m_alpha, c.alpha) << c.ticks;
    }
    EXPECT_FALSE(e->IsAlive());
}

// The parts copy the shared alpha before it is stepped, so they run one tick behind. It rises by
// 16 a tick to 240, which shows at tick 16, and then falls: tick 17 shows 240 - 16 = 224 and tick
// 30 shows 240 - 14 * 16 = 16.
TEST_F(UnboundTest, MagnumBreakPartsShowTheAlphaOfTheTickBefore) {
    auto* e = Build<CMagnumBreak>("CMagnumBreak", 7);
    ASSERT_EQ(e->m_rings.size(), 20u);
    ASSERT_EQ(e->m_flames.size(), 50u);
    struct Case {
        int ticks, alpha;
    } cases[] = {{1, 0}, {2, 16}, {16, 240}, {17, 224}, {30, 16}};
    for (const Case& c : cases) {
        while (e->m_frame < c.ticks)
            e->Tick(0);
        EXPECT_EQ(e->m_rings[0]->m_alpha, c.alpha) << c.ticks;
        EXPECT_EQ(e->m_flames[49]->m_alpha, c.alpha) << c.ticks;
    }
    // The shared value has already reached 0 while the parts still show 16, which is the delay
    // seen from the other side.
    EXPECT_EQ(e->m_sharedAlpha, 0) << "0 at frame 29";
    EXPECT_FALSE(e->IsAlive());
}

TEST_F(UnboundTest, HealingWallsKeepTheFractionsOfTheirAlpha) {
    auto* e = Build<CHealSp>("CHealSp", 7);
    ASSERT_EQ(e->m_walls.size(), 30u);
    // The first walls rise by 16 / 30 a tick, the last by 64 / 30; each shows the whole part.
    e->Tick(0);
    // The second step tells the two ways of counting apart. Cutting off the fraction every tick
    // would keep the first wall at 0 for good, since 0.53 becomes 0, while 1.07 and 4.27 show as 1
    // and 4.
    e->Tick(0);
    EXPECT_EQ(e->m_walls.front()->m_alpha, 1) << "two steps of 0.53";
    EXPECT_EQ(e->m_walls.back()->m_alpha, 4) << "two steps of 2.13";
    while (e->m_frame < 40)
        e->Tick(0);
    // Forty steps of 0.53 would make 21, so the limit of 16 is what holds the first wall.
    EXPECT_EQ(e->m_walls.front()->m_alpha, 16) << "held at the walls' maximum";
    EXPECT_EQ(e->m_wallAlpha, 64) << "the last wall's alpha";
}

TEST_F(UnboundTest, StealSparksBounceOffTheGroundFromWhereTheyAre) {
    vector3d below = PlayerPos();
    // The y axis points down, so adding 30 puts the sparks under the ground.
    below.y += 30; // under the ground: every spark on its way down meets it
    auto* e = Build<CSteal>("CSteal", 9, 0, below);
    ASSERT_EQ(e->m_sparks.size(), 10u);
    int bounces = 0;
    for (int t = 0; t < 50; ++t) {
        std::vector<float> vy;
        // Slots 6 and 7 hold the vertical speed and what each frame adds to it. Their sum is the
        // speed that Process will use, and it has to be read before the call overwrites slot 6.
        for (const CSpriteParticle* p : e->m_sparks)
            vy.push_back(p->WorkFloat(6) + p->WorkFloat(7));
        e->Process();
        size_t k = 0;
        for (const CSpriteParticle* p : e->m_sparks) {
            // Checked at the position after the move, the same place at which the bounce is
            // decided.
            const bool under = p->m_pos.y > world->m_attr->GetHeight(p->m_pos.x, p->m_pos.z);
            // A falling spark under the ground turns round with two thirds of its speed, for
            // example 3 becomes -2. One that already rises is left alone, otherwise it would be
            // flipped again on every frame it spends below.
            const float expected = vy[k] > 0 && under ? vy[k] / -1.5f : vy[k];
            bounces += expected != vy[k];
            EXPECT_FLOAT_EQ(p->WorkFloat(6), expected) << t << "/" << k;
            ++k;
        }
        // Process is called directly instead of Tick, so the frame counter has to be moved on by
        // hand.
        ++e->m_frame;
    }
    // Without at least one bounce the comparisons above would pass while proving nothing about it.
    EXPECT_GT(bounces, 0);
}

TEST_F(UnboundTest, TheGlassWallOwnsItsInnerAnimationAndStandsWithoutOne) {
    world->m_player->m_rotation = 30;
    auto* e = Build<CGlassWall>("CGlassWall", 1061, static_cast<int>(g_identityState.m_accountId));
    ASSERT_EQ(e->m_panels.size(), 4u);
    // With a heading of 30 this is 180 - 30 = 150. Panel 0 stands a quarter turn further on, at
    // 240.
    EXPECT_EQ(e->m_panels[2]->m_angle, 150.0f) << "180 less the owner's heading";
    EXPECT_EQ(e->m_panels[0]->m_angle, 240.0f);
    ASSERT_NE(e->m_inner, nullptr);
    EXPECT_EQ(e->m_inner->GetEffectId(), 1061);
    Ticks(e, 10);
    EXPECT_EQ(e->m_panels[0]->m_alpha, 180);
    // A lower limit, because the inner animation may add its own quads to the four panels.
    EXPECT_EQ(DrawnQuads(e) >= 4u, true);

    // Arms the fail point so that the wall gets no inner animation. The wall itself is still
    // built, and after 60 ticks it draws exactly its four panels.
    nfail::Arm("effect", 1);
    auto* bare = Build<CGlassWall>("CGlassWall", 1061);
    EXPECT_EQ(bare->m_inner, nullptr);
    Ticks(bare, 60);
    EXPECT_EQ(DrawnQuads(bare), 4u);
    EXPECT_NEAR(bare->m_panels[0]->m_matLocal.t0, bare->m_pos.x, 1e-3) << "placed at the wall, turned";
}

// The 88 points are 4 rows of 22, and row r starts at age 30 * r, so row 3 runs 90 ticks ahead of
// row 0.
TEST_F(UnboundTest, PillarRingsRiseByRowAndTheLastPointHoldsAtAgeAThousand) {
    auto* e = Build<CMappillarEffect>("CMappillarEffect", 1);
    ASSERT_EQ(e->m_particles.size(), 88u);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(e->m_particles[static_cast<size_t>(r) * 22]->m_age, 30 * r);
    // Picks point j of a row and returns the vertical scale from its matrix.
    auto scale = [&](int row, int j) { return e->m_particles[static_cast<size_t>(row) * 22 + j]->m_matLocal.m11; };
    // Row 3 is now at age 90 + 110 = 200, the last at which it is still flat.
    Ticks(e, 110);
    EXPECT_NEAR(scale(3, 5), 0.0f, 1e-6) << "flat until age 200";
    Ticks(e, 92);
    EXPECT_NEAR(scale(3, 5), 1.2f * 1.1f, 1e-4) << "risen: 120 units";
    // After 202 ticks row 0 has only just begun to rise and stands at GetSin(1) of the full
    // height, while row 3, at age 292, is already at the top.
    EXPECT_NEAR(scale(0, 5), GetSin(1) * 1.2f * 1.1f, 1e-4);
    // This makes 110 + 92 + 708 = 910 ticks in all, which takes the last row from age 90 to 1000.
    Ticks(e, 708);
    const CParticle* last = e->m_particles.back();
    EXPECT_EQ(last->m_age, 1000);
    const CMatrix held = last->m_matLocal;
    Ticks(e, 5);
    EXPECT_EQ(last->m_matLocal.m00, held.m00);
    EXPECT_NE(e->m_particles[86]->m_matLocal.m00, held.m00) << "its neighbour turns on";
    EXPECT_EQ(DrawnQuads(e), 88u);
}

TEST_F(UnboundTest, RedTubesRiseFromAgeOneHundred) {
    auto* e = Build<CRedLineEffect>("CRedLineEffect", 800);
    ASSERT_EQ(e->m_particles.size(), 176u);
    // The starting ages are kept because the particles' own ages move on with every tick.
    std::vector<int> start;
    for (const CParticle* p : e->m_particles)
        start.push_back(p->m_age);
    for (int n : {1, 20, 41, 42}) {
        while (e->m_frame < n)
            e->Tick(0);
        // Negative y is upwards, so this asks whether the tube stands. The shape follows the age
        // before the tick, hence the - 1: a part that started at 60 is flat after 41 ticks (60 +
        // 40 = 100) and up after 42 (101).
        for (size_t k = 0; k < start.size(); ++k)
            EXPECT_EQ(e->m_particles[k]->m_corner[1].y < 0, start[k] + n - 1 >= 101) << n << "/" << k;
    }
    Ticks(e, 100);
    EXPECT_EQ(e->m_particles[0]->m_alpha, 0) << "fading by 15 from age 125";
    // The count is not needed. The draw itself is run before the blend and the colour are read.
    DrawnQuads(e);
    EXPECT_EQ(e->m_particles[0]->m_destBlend, 6);
    EXPECT_EQ(e->m_particles[0]->PackedColor() & 0xFFFFFF, 0xFF0A0Au);
    EXPECT_TRUE(e->IsAlive());
}

TEST_F(UnboundTest, VolcanoArchesEndWhenFadedAndAtOnceWithoutParts) {
    // With id 1 Init creates no parts, so there is nothing to fade and the effect is over before
    // its first tick.
    EXPECT_FALSE(Build<CVolcanoEffect>("CVolcanoEffect", 1)->IsAlive());
    auto* e = Build<CVolcanoEffect>("CVolcanoEffect", 223);
    ASSERT_EQ(e->m_particles.size(), 88u);
    Ticks(e, 11);
    EXPECT_EQ(e->m_particles[0]->m_alpha, 221);
    // Frame 38 is the last on which the arches live, and the single tick below ends them at 39.
    Ticks(e, 27);
    EXPECT_TRUE(e->IsAlive());
    Ticks(e, 1);
    EXPECT_FALSE(e->IsAlive());
}

// The 420 particles are 20 rings of 21 points, and a ring draws 20 quads. That is why the full
// sphere shows 400 quads and not 420.
TEST_F(UnboundTest, SphereWindRingsAppearOneByOneOverTwentyFrames) {
    auto* e = Build<CSphereWind2Effect>("CSphereWind2Effect", 408);
    ASSERT_EQ(e->m_particles.size(), 420u);
    std::vector<int> waits;
    // Steps from ring to ring, since the first point of each ring gives the wait of the whole
    // ring.
    for (size_t k = 0; k < e->m_particles.size(); k += 21)
        waits.push_back(-e->m_particles[k]->m_age);
    for (int n = 1; n <= 20; ++n) {
        Ticks(e, 1);
        size_t rings = 0;
        for (int w : waits)
            rings += n > w;
        EXPECT_EQ(DrawnQuads(e), 20 * rings) << n;
    }
    EXPECT_EQ(DrawnQuads(e), 400u);
    // The other sphere class has no waiting rings: all 400 quads are there after one tick.
    auto* ball = Build<CSphereWindEffect>("CSphereWindEffect", 346);
    Ticks(ball, 1);
    EXPECT_EQ(DrawnQuads(ball), 400u);
    EXPECT_EQ(ball->m_particles[0]->PackedColor() & 0xFFFFFF, 0x6464FFu);
}

TEST_F(UnboundTest, StormGustShardsMoveThreeFramesUnlessEffectsAreReduced) {
    // The flag is read while the effect is built, so it is set before Build and cleared again
    // before the normal case.
    g_displayState.m_isMinEffect = 1;
    EXPECT_TRUE(Build<CStormGustEffect>("CStormGustEffect", 89)->m_particles.empty());
    g_displayState.m_isMinEffect = 0;
    auto* e = Build<CStormGustEffect>("CStormGustEffect", 89);
    ASSERT_EQ(e->m_particles.size(), 2u);
    const vector3d start = e->m_particles[0]->m_offset;
    Ticks(e, 3);
    const vector3d moved = e->m_particles[0]->m_offset;
    // Three frames of movement add up to 4.5 units, which is 1.5 a frame. The seven ticks after
    // that must not move the shard any further.
    EXPECT_NEAR(std::hypot(moved.x - start.x, moved.y - start.y, moved.z - start.z), 4.5f, 1e-3);
    Ticks(e, 7);
    EXPECT_EQ(e->m_particles[0]->m_offset.x, moved.x);
    EXPECT_EQ(e->m_particles[0]->m_alpha, 250);
}

TEST_F(UnboundTest, FireworkSparksFlickerOnlyInTheirWindow) {
    auto* e = Build<CPokJukEffect>("CPokJukEffect", 297);
    ASSERT_EQ(e->m_particles.size(), 640u);
    EXPECT_EQ(DrawnQuads(e), 0u) << "every spark waits or rises unseen";
    CParticle* q = e->m_particles[1];
    // Ages are set by hand and Process is called directly, which avoids ticking through a spark's
    // whole life. Both ages are needed, as the burst happens on the way past 154.
    for (int age : {154, 155}) {
        q->m_age = age;
        e->Process();
    }
    EXPECT_EQ(q->m_alpha, 250) << "it bursts past age 154";
    EXPECT_EQ(DrawnQuads(e), 2u) << "two quads a spark";
    CParticle* p = e->m_particles[0];
    // The delay is added to 180 to give the end of the window, here 200. Both 180 and 200
    // themselves show the plain texture, while 195, 197 and 199 inside it change between kinds 1
    // and 2.
    e->m_flickerDelay[0] = 20; // window 180 .. 200
    struct Case {
        int age, kind;
    } cases[] = {{175, 0}, {180, 0}, {195, 1}, {197, 2}, {199, 1}, {200, 0}, {215, 0}};
    for (const Case& c : cases) {
        p->m_age = c.age;
        e->Process();
        EXPECT_EQ(e->m_textureKind[0], c.kind) << c.age;
    }
    // Past age 2000 a spark starts its life again at 1, with the first trail point back at its
    // starting x.
    p->m_age = 2001;
    e->Process();
    EXPECT_EQ(p->m_age, 1) << "and starts over";
    EXPECT_EQ(e->m_trail[0][0].x, -15.0f);
}

TEST_F(UnboundTest, TheRainbowArcsInSevenBandsAndStarsHangAtTheirOwnHeight) {
    auto* r = Build<CRainbowEffect>("CRainbowEffect", 410);
    ASSERT_EQ(r->m_particles.size(), 147u);
    Ticks(r, 181);
    for (int b = 0; b < 7; ++b) {
        // Each band has 21 points, so this is the fourth point of band b. Its alpha has grown by
        // one a tick.
        const CParticle* p = r->m_particles[static_cast<size_t>(b) * 21 + 3];
        EXPECT_EQ(p->m_alpha, 181);
        const auto length = [](const TLVertex& v) { return std::hypot(v.x, v.y, v.z); };
        // Band b reaches from 1 - 0.05 * (b + 1) to 1 - 0.05 * b of the arc's radius, so for band
        // 6 the ratio is 0.70 / 0.65. The inner edge of a band is the outer edge of the next,
        // which leaves no gap.
        EXPECT_NEAR(length(p->m_corner[1]) / length(p->m_corner[0]), (1 - 0.05f * b) / (1 - 0.05f * (b + 1)), 1e-4)
            << b;
    }
    EXPECT_EQ(DrawnQuads(r), 140u);
    Ticks(r, 119);
    EXPECT_FALSE(r->IsAlive());

    vector3d high = PlayerPos();
    // The effect is put 500 units above the player, yet the stars have to stay between 80 and 90,
    // which shows that they ignore the effect's own height.
    high.y -= 500;
    auto* s = Build<CStarEffect>("CStarEffect", 945, 0, high);
    ASSERT_EQ(s->m_particles.size(), 260u);
    s->Process();
    for (const CParticle* p : s->m_particles) {
        EXPECT_GE(p->m_pos.y, 80.0f);
        EXPECT_LT(p->m_pos.y, 90.0f);
    }
    EXPECT_EQ(DrawnQuads(s), 260u);
}

TEST_F(UnboundTest, EveryClassWithoutAnIdDrawsWhileItLives) {
    const struct {
        const char* name;
        int id;
    } rows[] = {
        {"CFortuneKiss", -1},    {"CFlowerCastingEffect", 1}, {"CMagnumBreak", 7},
        {"CHealSp", 7},          {"CMapMagicZoneEffect", 1},  {"CRotateBgEffect", 1},
        {"CVolcanoEffect", 223}, {"CStormGustEffect", 89},
        {"CSaintCastingEffect", 12}, {"CSaintCastingEffect", 342}, {"CSaintCastingEffect", 454},
    };
    // The same class may appear with several ids, since the id can change what it builds. Working
    // through the CEffect base lets one loop serve them all.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* e = Build<CEffect>(row.name, row.id);
        ASSERT_NE(e, nullptr);
        size_t most = 0;
        int ticks = 0;
        for (; ticks < 300; ++ticks) {
            e->Tick(e->GetOwnerId());
            // The highest count is kept because an effect may draw nothing at its start or on its
            // last tick. Drawing comes before the check for the end, so the final tick counts as
            // well.
            most = std::max(most, DrawnQuads(e));
            if (!e->IsAlive())
                break;
        }
        EXPECT_GT(most, 0u) << "drawn in " << ticks << " ticks";
    }
}
