/*
 * Checks effects that mark an area or a spot: a flat square, a grid of cell quads, drifting petals
 * and a sphere with rays. The tests make an effect for an owner id, advance it, and read particle
 * fields, corners and matrices directly. Petal tests overwrite offsets and work floats before a
 * single Process call, so each row is independent of the one before. World y decreases upwards,
 * which is why heights above the ground are subtracted.
 */
#include "ClassFixture.h"

#include "actor/Skill.h"
#include "effect/classes/RangeMarkerEffects.h"
#include "res/Attr.h"
#include "state/GameStateIdentity.h"

#include <cmath>

using namespace effect_test;

namespace {
// Owner ids are passed as int, so the account id is converted once here.
int Self() { return static_cast<int>(g_identityState.m_accountId); }
} // namespace

class RangeMarkerTest : public ClassTest {
  protected:
    /// A ground skill object of game id `gid` at the player's feet with an area of `range` cells.
    CSkill* AddSkill(int gid, int range) {
        // Both world lists receive the same raw pointer and the tests do not delete it. The skill
        // also outlives ClearAll, which is called on the effect manager.
        auto* s = new CSkill;
        s->m_skillId = gid;
        s->m_range = range;
        s->m_pos = PlayerPos();
        world->m_objectList.push_back(s);
        world->m_skillList.push_back(s);
        return s;
    }
};

TEST_F(RangeMarkerTest, TheSquareLiesFlatForThreeHundredTicksWhateverItsOwnerDoes) {
    for (int owner : {Self(), 31337}) {
        auto* e = Make<CSquareRangeEffect>(991, owner);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->m_particles.size(), 1u);
        const CParticle* p = e->m_particles[0];
        EXPECT_EQ(p->m_size, 17.5f) << "seven cells of 5 units, half a side";
        EXPECT_EQ(p->m_destBlend, 6);
        EXPECT_EQ(p->PackedColor() & 0xFFFFFF, 0x5C5C5Cu);
        Ticks(e, 299);
        // Tick 299 is the last one alive and the next ends it, for the player as well as for an
        // owner id that matches nobody.
        EXPECT_TRUE(e->IsAlive()) << owner;
        // Lying flat: the quad's up axis now points along z.
        EXPECT_NEAR(std::fabs(p->m_matLocal.m12), 17.5f, 1e-3);
        EXPECT_NEAR(p->m_matLocal.m11, 0.0f, 1e-3);
        Ticks(e, 1);
        EXPECT_FALSE(e->IsAlive()) << owner;
        g_effectMgr->ClearAll();
    }
}

TEST_F(RangeMarkerTest, CaltropsStandOnEveryCellOfAGroundSkillsBoundedArea) {
    struct Case {
        // The area is (2 * range + 1) squared: range 2 gives 5 * 5 = 25. A negative range gives no
        // quads, and 1000 is held to 20, since 2 * 20 + 1 = 41.
        int range;
        size_t quads;
    } cases[] = {{0, 1}, {2, 25}, {-1, 0}, {1000, 41 * 41}};
    int gid = 7000;
    for (const Case& c : cases) {
        AddSkill(gid, c.range);
        // The id is raised only after use, so the effect finds the skill just added, and the next
        // case gets a new id because the earlier skills stay in the world.
        auto* e = Make<CCellRangeEffect>(1007, gid++);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->m_particles.size(), c.quads) << c.range;
        Ticks(e, 1);
        for (const CParticle* p : e->m_particles) {
            // m_index counts cells along x and m_serial along z, both from the centre, so the
            // first quad of range 2 lies 10 units back on each axis.
            const float x = e->m_pos.x + 5.0f * static_cast<float>(p->m_index);
            const float z = e->m_pos.z + 5.0f * static_cast<float>(p->m_serial);
            EXPECT_FLOAT_EQ(p->m_pos.x, x);
            EXPECT_FLOAT_EQ(p->m_pos.z, z);
            EXPECT_NEAR(p->m_pos.y, world->m_attr->GetHeight(x, z) - 1.2f, 1e-4) << "on its own cell's ground";
        }
        if (c.range == 2) {
            EXPECT_EQ(e->m_particles.front()->m_index, -2);
            EXPECT_EQ(e->m_particles.front()->m_serial, -2);
            EXPECT_EQ(DrawnQuads(e), 25u);
            EXPECT_EQ(e->m_particles[0]->m_size, 2.5f) << "drawn at the size of the draw";
        }
        g_effectMgr->ClearAll();
    }
    // Any other owner has no area.
    auto* player = Make<CCellRangeEffect>(1007, Self());
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->m_particles.empty());
}

TEST_F(RangeMarkerTest, PetalsRiseUnseenShowFadeAndRestart) {
    auto* e = Make<CCherryBlossomEffect>(1013);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_particles.size(), 16u);
    for (const CParticle* p : e->m_particles)
        EXPECT_EQ(p->m_alpha, 0) << "nothing shows at the first frame";
    CParticle* p = e->m_particles[5]; // column 1, row 1
    // A reference into the effect's own offsets, so assigning to it moves the petal.
    vector3d& offset = e->m_petalOffset[5];
    // A positive y is below the anchor and stays unseen. At -10 the petal jumps to full alpha; at
    // -25 it loses 4 a step, and 2 - 4 is held at 0 instead of going negative.
    struct Case {
        float y;
        int alphaBefore;
        int alphaAfter;
    } cases[] = {{50, 0, 0}, {-10, 0, 255}, {-25, 100, 96}, {-25, 2, 0}};
    for (const Case& c : cases) {
        offset = {0, c.y, 0};
        p->m_alpha = c.alphaBefore;
        e->Process();
        EXPECT_EQ(p->m_alpha, c.alphaAfter) << c.y;
        EXPECT_NEAR(offset.y, c.y - 0.15f, 1e-4) << c.y;
    }
    // Past 30 up it starts again somewhere below its anchor, unseen.
    offset = {4, -31, 4};
    p->m_alpha = 200;
    e->Process();
    EXPECT_EQ(p->m_alpha, 0);
    EXPECT_EQ(offset.x, 0);
    // The lower bound leaves room for a restart at 0 followed by one rise of 0.15 in the same
    // call.
    EXPECT_GE(offset.y, -0.15f);
    EXPECT_LT(offset.y, 100);
}

TEST_F(RangeMarkerTest, PetalDriftAnglesStepPastTheCircleAndUseThoseSines) {
    auto* e = Make<CCherryBlossomEffect>(1013);
    ASSERT_NE(e, nullptr);
    CParticle* p = e->m_particles[0];
    // The angle steps down by 2 or up by 3 and may overshoot: 1 towards 0 lands on -1, and 357
    // towards 359 on 360. It is not wrapped, so the sine lookup has to accept values such as -1
    // and 361.
    struct Case {
        float current, target, stepped;
    } cases[] = {{1, 0, -1}, {0, -5, -2}, {357, 359, 360}, {358, 361, 361}};
    for (const Case& c : cases) {
        // Resetting x to 0 makes the value after Process equal to a single drift step.
        e->m_petalOffset[0] = {0, -5, 0};
        p->SetWorkFloat(3, c.current);
        p->SetWorkFloat(5, c.target);
        e->Process();
        EXPECT_EQ(p->WorkFloat(3), c.stepped) << c.current;
        EXPECT_NEAR(e->m_petalOffset[0].x, GetSin(static_cast<int>(c.stepped)) * 0.15f, 1e-6) << c.stepped;
    }
}

TEST_F(RangeMarkerTest, TheLightSphereGlowsGrowsItsRaysAndEndsWhenEverythingFaded) {
    struct Case {
        int id;
        uint32_t glow, rayA, rayB;
    } cases[] = {
        {1197, 0xFF7C80, 0xFF7C80, 0xFF4A4E},
        {1198, 0xFFFF37, 0xFFFF9B, 0xFFFF37},
        {1199, 0x3BCCFF, 0x3BCCFF, 0x6D9AFF},
    };
    for (const Case& c : cases) {
        auto* e = Make<CLightSphereEffect>(c.id, 31337); // no such owner: the alphas alone decide
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->m_glows.size(), 4u);
        ASSERT_EQ(e->m_rays.size(), 640u);
        EXPECT_EQ(e->m_glows[0]->PackedColor() & 0xFFFFFF, c.glow);
        for (const CParticle* r : e->m_rays) {
            const uint32_t rgb = r->PackedColor() & 0xFFFFFF;
            EXPECT_TRUE(rgb == c.rayA || rgb == c.rayB) << std::hex << rgb;
        }
        EXPECT_EQ(e->m_rays[0]->WorkFloat(4), 0.0f);
        EXPECT_EQ(e->m_rays[320]->WorkFloat(4), 1.0f) << "the second set crosses its bases";
        g_effectMgr->ClearAll();
    }
    auto* e = Make<CLightSphereEffect>(1198, 31337);
    Ticks(e, 1);
    for (const CParticle* r : e->m_rays) {
        // A thin triangle from a one-unit base at the centre, 10 up, to the pulsing sphere.
        const float dx = r->m_corner[0].x, dy = r->m_corner[0].y + 10, dz = r->m_corner[0].z;
        // The sphere's centre is at y = -10, hence the + 10 above. After one tick the size is
        // 1.02, and the pulse may at most double it.
        EXPECT_LE(std::sqrt(dx * dx + dy * dy + dz * dz), 2 * 1.02f + 1e-4);
        // Corners 0 and 1 share their x because the quad is folded into a triangle with its tip on
        // the sphere.
        EXPECT_EQ(r->m_corner[0].x, r->m_corner[1].x);
        const bool crossed = r->WorkFloat(4) != 0;
        EXPECT_EQ(r->m_corner[3].x, crossed ? 0.0f : 0.5f);
        EXPECT_EQ(r->m_corner[3].z, crossed ? 0.5f : 0.0f);
        EXPECT_EQ(r->m_corner[3].y, -10.0f);
    }
    EXPECT_EQ(DrawnQuads(e), 644u);
    Ticks(e, 299);
    EXPECT_EQ(e->m_glows[0]->m_alpha, 255);
    Ticks(e, 254);
    EXPECT_TRUE(e->IsAlive());
    // After 300 ticks the glow loses one a tick: 255 - 254 = 1 at tick 554. The rays are already
    // gone by then, so the glow's last step at 555 ends the effect.
    EXPECT_EQ(e->m_glows[0]->m_alpha, 1);
    EXPECT_EQ(e->m_rays[0]->m_alpha, 0) << "rays fade from age 501 over 40 ticks";
    // 1.02 to the power 116 is about 9.95, still under 10, so one more step is taken to about
    // 10.14 and growth stops. The tolerance is smaller than one step of about 0.2, so one step too
    // many or too few fails.
    EXPECT_NEAR(e->m_rays[0]->m_size, 1.02f * std::pow(1.02f, 116.0f), 0.05f) << "grown past 10, then held";
    Ticks(e, 1);
    EXPECT_FALSE(e->IsAlive());
}
