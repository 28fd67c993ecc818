/*
 * Measures where the particles of effects circling or hovering over an owner stand after given
 * numbers of ticks, and which pictures, alphas and sizes they have. Effects that depend on a count
 * are reached through the packet table: Wearer puts a character into the world, and CountSpheres
 * sends its count and looks the effect up on that character. The others are made directly.
 * Circling particles are compared by distance and bearing in the x-z plane, leaving height to
 * separate checks.
 */
#include "ClassFixture.h"

#include "../mode/game/SkillWire.h"

#include "3dlib/Texture.h"
#include "actor/Npc.h"
#include "effect/classes/OrbitEffects.h"
#include "mode/game/packets/ZonePacketTable.h"

#include <cmath>
#include <set>

using namespace effect_test;

namespace {

class OrbitEffectsTest : public ClassTest {
  protected:
    /// A character of the job beside the player, found by the packets under its id.
    CNpc* Wearer(int gid, int job) {
        auto* npc = new CNpc;
        npc->m_gid = gid;
        npc->SetJob(job);
        npc->m_pos = PlayerPos();
        // The character is entered in both world lists, with its id already set, before any packet
        // names that id.
        world->m_actorList.push_back(npc);
        world->m_objectList.push_back(npc);
        return npc;
    }
    /// The sphere count packet of the newer effects (0x01d0) for the character, through the
    /// pump's table; the effect of the id it left on the character.
    template <class T> T* CountSpheres(int gid, int16_t count, int effectId) {
        const auto bytes = skillwire::Spheres(0x01d0, static_cast<uint32_t>(gid), count);
        const ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(0x01d0);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the null handler is turned away by hand below.
        EXPECT_NE(handler, nullptr);
        if (!handler)
            return nullptr;
        handler(*mode, bytes.data(), static_cast<uint16_t>(bytes.size()));
        g_effectMgr->FlushDeleted();
        // The cast gives null both when no effect is found and when it is of another class, so
        // callers must check the result before using it.
        return dynamic_cast<T*>(g_effectMgr->FindEffect(gid, effectId));
    }
};

std::string TextureOf(const CParticle* p) { return p->m_texture ? p->m_texture->m_texName : std::string(); }
float FlatDistance(const vector3d& a, const vector3d& b) { return std::hypot(a.x - b.x, a.z - b.z); }
float BearingDegrees(const vector3d& centre, const vector3d& p) {
    // With x as the first argument, 0 degrees points along +z and 90 along +x. Negative results
    // are raised by 360, so bearings run from 0 up to 360.
    float a = std::atan2(p.x - centre.x, p.z - centre.z) / 3.141592f * 180.0f;
    return a < 0 ? a + 360.0f : a;
}
} // namespace

TEST_F(OrbitEffectsTest, CoinsUpToFiveCircleTheOwnerAndLightsCountTheRest) {
    // The first five of the count become coins and the rest lights, so 8 gives 5 and 3. The total
    // stops at 100, which is why 32767 gives 95 lights; a negative count gives nothing.
    struct Case {
        int count;
        size_t coins, lights;
    } cases[] = {{0, 0, 0}, {5, 5, 0}, {8, 5, 3}, {-4, 0, 0}, {32767, 5, 95}};
    auto* fresh = Make<CRichsCoinEffect>(1135);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->coins.empty()) << "the launch's own Init has no count yet";
    Wearer(7101, 4215);
    for (const Case& c : cases) {
        // Each count starts the coins afresh.
        auto* e = CountSpheres<CRichsCoinEffect>(7101, static_cast<int16_t>(c.count), 1135);
        ASSERT_NE(e, nullptr) << c.count;
        EXPECT_EQ(e->coins.size(), c.coins) << c.count;
        EXPECT_EQ(e->lights.size(), c.lights) << c.count;
        Ticks(e, 1);
        EXPECT_EQ(DrawnQuads(e), c.coins + c.lights) << c.count;
        for (const CParticle* p : e->lights) {
            EXPECT_EQ(p->m_alpha, 70);
            EXPECT_EQ(TextureOf(p), "effect\\rl_richs_coin_b\\light.bmp");
        }
    }
}

TEST_F(OrbitEffectsTest, FiveCoinsSitSeventyTwoDegreesApartAndTurnThroughFivePictures) {
    Wearer(7101, 4215);
    auto* e = CountSpheres<CRichsCoinEffect>(7101, 5, 1135);
    ASSERT_NE(e, nullptr);
    Ticks(e, 1);
    for (size_t i = 0; i < 5; ++i) {
        const CParticle* p = e->coins[i];
        EXPECT_NEAR(FlatDistance(p->m_pos, e->m_pos), 7.0f, 1e-3f);
        EXPECT_FLOAT_EQ(p->m_pos.y, e->m_pos.y - 10.0f);
        // Measured from coin 0, since the orbit's own starting angle is not fixed here. Adding 720
        // keeps fmod's argument positive: bearings of 10 and 298 give -288, then 432, then 72.
        const float gap = BearingDegrees(e->m_pos, p->m_pos) - BearingDegrees(e->m_pos, e->coins[0]->m_pos);
        EXPECT_NEAR(std::fmod(gap + 720.0f, 360.0f), 72.0f * static_cast<float>(i), 0.05f) << i;
    }
    std::set<std::string> pictures;
    for (int t = 0; t < 430; ++t) {
        Ticks(e, 1);
        pictures.insert(TextureOf(e->coins[0]));
    }
    EXPECT_EQ(pictures.size(), 5u) << "one turn of the orbit shows every picture";
    EXPECT_TRUE(pictures.count("effect\\rl_richs_coin_b\\rcoin5.bmp"));
}

TEST_F(OrbitEffectsTest, TheNewestFiveSoulsShowWithGlowsSizedByTheirNumber) {
    auto* fresh = Make<CSoulCollectEffect>(1225);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->souls.empty()) << "level -1 adds nothing";
    Wearer(7102, 4240);
    auto* e = CountSpheres<CSoulCollectEffect>(7102, 7, 1225);
    ASSERT_NE(e, nullptr);
    // Seven souls at two particles each, the soul and its glow.
    ASSERT_EQ(e->souls.size(), 14u);
    Ticks(e, 1);
    // Of seven souls only the newest five, 2 to 6, are visible after one tick, and the two above
    // the first five are larger. With their glows that makes the ten quads expected below.
    struct Row {
        int soul;
        int alpha;
        float size; ///< of the soul; its glow is half
    } rows[] = {{0, 0, 0}, {1, 0, 0}, {2, 2, 2}, {3, 2, 2}, {4, 2, 2}, {5, 2, 3.5f}, {6, 2, 3.5f}};
    for (const CParticle* p : e->souls) {
        const Row& r = rows[p->m_index];
        EXPECT_EQ(p->m_alpha, r.alpha) << p->m_index;
        if (r.alpha == 0)
            continue;
        const bool glow = p->m_serial == 1;
        EXPECT_FLOAT_EQ(p->m_size, glow ? r.size / 2 : r.size) << p->m_index;
        EXPECT_EQ(p->m_red, glow ? 255 : 0);
        EXPECT_EQ(p->m_green, 255);
        EXPECT_NEAR(FlatDistance(p->m_pos, e->m_pos), 10.0f, 1e-3f);
        // Places repeat every five souls: soul 5 takes the place of hidden soul 0 and soul 6 that
        // of soul 1, so the visible five fill the whole circle.
        EXPECT_NEAR(BearingDegrees(e->m_pos, p->m_pos), std::fmod(72.0f * (p->m_index % 5), 360.0f), 0.05f);
    }
    EXPECT_EQ(DrawnQuads(e), 10u);

    // The next count keeps the same effect.
    ASSERT_EQ(CountSpheres<CSoulCollectEffect>(7102, 3, 1225), e);
    ASSERT_EQ(e->souls.size(), 6u) << "the newest souls go first";
    Ticks(e, 1);
    // Three souls share the circle at 120 degrees each. The extra half degree is the orbit's
    // advance since the first tick, as the effect was kept and not started again.
    for (const CParticle* p : e->souls)
        EXPECT_NEAR(BearingDegrees(e->m_pos, p->m_pos), 120.0f * p->m_index + 0.5f, 0.05f) << p->m_index;

    ASSERT_EQ(CountSpheres<CSoulCollectEffect>(7102, 32767, 1225), e);
    EXPECT_LE(e->souls.size(), 200u) << "the largest count is bounded";
    ASSERT_EQ(CountSpheres<CSoulCollectEffect>(7102, 0, 1225), e);
    EXPECT_TRUE(e->souls.empty());
}

TEST_F(OrbitEffectsTest, StanceEmblemsByIdCircleTheOwner) {
    const std::string sun = "effect\\sun_stance\\sun_stance.tga",
                      lunar = "effect\\sun_stance\\lunar_stance.tga",
                      star = "effect\\sun_stance\\star_stance.tga";
    struct Case {
        int id;
        std::string first, second, third;
    } cases[] = {{1214, sun, sun, sun},
                 {1215, lunar, lunar, lunar},
                 {1216, star, star, star},
                 {1217, sun, lunar, star}};
    for (const Case& c : cases) {
        auto* e = Make<CSunStanceEffect>(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        ASSERT_EQ(e->emblems.size(), 3u);
        // Pictures are read in the order the emblems were added, which matters only for 1217, the
        // id with three different ones.
        auto it = e->emblems.begin();
        EXPECT_EQ(TextureOf(*it++), c.first) << c.id;
        EXPECT_EQ(TextureOf(*it++), c.second) << c.id;
        EXPECT_EQ(TextureOf(*it), c.third) << c.id;
        Ticks(e, 1);
        for (const CParticle* p : e->emblems)
            EXPECT_NEAR(FlatDistance(p->m_pos, e->m_pos), 8.0f, 1e-3f);
        EXPECT_EQ(DrawnQuads(e), 3u);
    }
}

TEST_F(OrbitEffectsTest, TheSoulImageStandsAboveTheOwnerAlongTheCameraUp) {
    auto* e = Make<CSoulUnityEffect>(1222);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->souls.size(), 1u);
    Ticks(e, 1);
    const CMatrix& m = e->souls.front()->m_matLocal;
    const vector3d at{m.t0, m.t1, m.t2};
    const float dx = at.x - e->m_pos.x, dy = at.y - e->m_pos.y, dz = at.z - e->m_pos.z;
    // The offset follows the camera's up direction and may be split over all three axes, so only
    // its whole length and the sign of its y part are checked.
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 15.0f, 1e-3f);
    EXPECT_LT(dy, 0) << "up is negative y";
    EXPECT_EQ(DrawnQuads(e), 1u);
}

TEST_F(OrbitEffectsTest, ThePocketBobsOverItsOwner) {
    // Built on the stack and not launched, so the test itself must place it, call Init, run each
    // Process and release the parts, last of all because the checks still read the particle.
    CRichManKim kim;
    kim.m_pos = PlayerPos();
    kim.Init();
    ASSERT_EQ(kim.particles.size(), 1u);
    const CParticle* p = kim.particles[0];
    EXPECT_EQ(p->m_effectId, 279);
    EXPECT_EQ(p->m_alpha, 200);
    EXPECT_EQ(p->m_red, 200);
    const float start = p->WorkFloat(3);
    EXPECT_GE(start, -9.0f);
    EXPECT_LE(start, -5.0f);
    // The starting height comes from a work value, the later ones from the matrix the particle is
    // drawn with; both extremes start from the former.
    float lowest = start, highest = start;
    for (int t = 0; t < 361; ++t) {
        kim.Process();
        lowest = std::min(lowest, p->m_matLocal.t1);
        highest = std::max(highest, p->m_matLocal.t1);
    }
    EXPECT_GT(highest - lowest, 4.0f) << "it bobs";
    EXPECT_NEAR(p->WorkFloat(3), start, 0.2f) << "and comes back after a full turn";
    EXPECT_EQ(DrawnQuads(&kim), 1u);
    kim.ReleaseParts();
}
