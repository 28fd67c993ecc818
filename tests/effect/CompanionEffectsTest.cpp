/*
 * Steps sprite-based effects tick by tick and checks the paths, fading, life span and quads of
 * their particles. The sprites are written to the client folder before any effect starts, since
 * the particles load them from there. Some effects are launched through the manager; others are
 * built on the stack, where the test itself sets the id and positions, calls Init and finally
 * releases the parts.
 */
#include "ClassFixture.h"

#include "../actor/ActorFixture.h"
#include "effect/classes/CompanionEffects.h"
#include "mode/game/chat/CmdSwitches.h"

#include <cmath>

using namespace effect_test;

namespace {
/// One action of `motions` one-clip motions over the test sprite, under a sprite path (UTF-8,
/// without extension).
void WriteFxSprite(const vel::test::ScopedClientFolder& folder, const std::string& path, int motions) {
    // The result is a single action whose motions each hold one 8 by 12 clip. That makes one quad
    // per drawn particle, so the quad counts in the tests equal particle counts.
    vel::test::ActFile act;
    std::vector<vel::test::ActMotionDef> action;
    for (int i = 0; i < motions; ++i) {
        vel::test::ActMotionDef m;
        vel::test::ActClip c;
        c.width = 8;
        c.height = 12;
        m.clips = {c};
        action.push_back(m);
    }
    act.actions = {action};
    folder.Write("data/sprite/" + path + ".act", act.Bytes());
    folder.Write("data/sprite/" + path + ".spr", actor_test::TestSpr().Bytes());
}
// Height is left out, so a particle that bobs up or down still counts as on its circle.
float FlatDistance(const vector3d& a, const vector3d& b) { return std::hypot(a.x - b.x, a.z - b.z); }
} // namespace

class CompanionEffectsTest : public ClassTest {
  protected:
    // The motion counts given here, 12 for the marbles and 8 for the fish, are the upper limits
    // that the tests check the running motion against.
    void SetUp() override {
        ClassTest::SetUp();
        for (const char* colour : {"green", "red", "blue"})
            WriteFxSprite(folder, std::string("이팩트/su_spritemable/su_spritemable_") + colour, 12);
        WriteFxSprite(folder, "이팩트/sv_stemspear/sv_stemspear", 4);
        WriteFxSprite(folder, "몬스터/svg_spirit", 4);
        WriteFxSprite(folder, "이팩트/su_sv_roottwist/su_sv_roottwist", 4);
        WriteFxSprite(folder, "이팩트/su_tunaparty/su_tunaparty", 8);
    }
    void TearDown() override {
        // The switch is global, so it is cleared here to keep the marbles hidden at the start of
        // the next test.
        g_cmdSwitches.mable = 0;
        ClassTest::TearDown();
    }
};

TEST_F(CompanionEffectsTest, MarblesCircleTheOwnerAndShowOnlyWithTheOption) {
    auto* e = Make<CSpriteMableEffect>(1096);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->particles.size(), 3u);
    ASSERT_NE(e->particles[0]->m_act, nullptr);
    const vector3d before = e->particles[0]->m_pos;
    Ticks(e, 1);
    EXPECT_NE(e->particles[0]->m_pos.x, before.x) << "they move with the option off";
    EXPECT_EQ(DrawnQuads(e), 0u);
    g_cmdSwitches.mable = 1;
    // No tick runs between the two draws, which shows that the option is read while drawing and
    // not while moving.
    EXPECT_EQ(DrawnQuads(e), 3u);
    for (int t = 0; t < 200; ++t) {
        Ticks(e, 1);
        for (const CSpriteParticle* p : e->particles) {
            EXPECT_NEAR(FlatDistance(p->m_pos, e->m_pos), 6.0f, 1e-3f);
            EXPECT_GE(p->m_motion, 0);
            EXPECT_LT(p->m_motion, 12);
        }
    }
}

// Spear i starts at age -4i and is drawn at ages 1 to 15. After 10 ticks the ages are 10, 6, 2 and
// -2, so three are drawn; after 27 the last one is 15, and one tick later the effect is over.
TEST_F(CompanionEffectsTest, SpearsFlyFourTicksApartForFifteenTicksEachAndFadeFromTickTen) {
    CStemSpearEffect e;
    e.SetEffectId(1100);
    e.m_pos = PlayerPos();
    // The target must be set before Init, which works out the step per tick from the distance.
    e.m_targetPos = {e.m_pos.x + 32, e.m_pos.y, e.m_pos.z};
    e.Init();
    ASSERT_EQ(e.particles.size(), 4u);
    const int starts[] = {0, -4, -8, -12};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(e.particles[i]->m_age, starts[i]);
        EXPECT_FLOAT_EQ(e.particles[i]->m_frameDelay, 2.0f) << "32 over 16 ticks";
    }
    struct Step {
        int ticks;      ///< processed so far
        size_t drawn;   ///< spears drawn after them
        // The alpha stays at 255 through tick 10, then loses 40 a tick: 215 at tick 11, 15 at tick
        // 16, and 0 at tick 17, where it stops instead of going negative.
        int firstAlpha; ///< of the first spear
    } steps[] = {{1, 1, 255}, {5, 2, 255}, {10, 3, 255}, {11, 3, 215},
                 {16, 3, 15}, {17, 3, 0},  {27, 1, 0},   {28, 0, 0}};
    int run = 0;
    for (const Step& s : steps) {
        // The steps give running totals, so only the difference is run: from 5 to 10 means five
        // more ticks.
        Ticks(&e, s.ticks - run);
        run = s.ticks;
        EXPECT_EQ(DrawnQuads(&e), s.drawn) << s.ticks;
        EXPECT_EQ(e.particles[0]->m_alpha, s.firstAlpha) << s.ticks;
        EXPECT_EQ(e.IsAlive(), s.ticks < 28) << s.ticks;
    }
    EXPECT_FLOAT_EQ(e.particles[0]->m_pos.y, e.m_pos.y - 10.0f);
    // The manager does not own an effect built on the stack, so the test gives its particles back
    // itself.
    e.ReleaseParts();
}

TEST_F(CompanionEffectsTest, AFlightAtItsOwnSpotHoldsStillAndASpiritWithoutItsSpriteIsOver) {
    CSvgSpiritEffect e;
    e.SetEffectId(1128);
    EXPECT_FALSE(e.IsAlive()) << "no sprite from the pool";
    // With start and target equal the flight has no length, so a direction made by dividing by
    // that length would not be finite. The particle has to stay where it is and still live out its
    // 16 ticks, run here as 5 and 11.
    e.m_pos = e.m_targetPos = PlayerPos();
    e.Init();
    ASSERT_NE(e.particle, nullptr);
    Ticks(&e, 5);
    EXPECT_TRUE(std::isfinite(e.particle->m_pos.x));
    EXPECT_FLOAT_EQ(e.particle->m_pos.x, e.m_pos.x);
    EXPECT_TRUE(e.IsAlive());
    Ticks(&e, 11);
    EXPECT_FALSE(e.IsAlive()) << "16 ticks";
    e.ReleaseParts();
}

TEST_F(CompanionEffectsTest, TheRootQueuesItsSoundOnlyUnderItsOwnIdAndTheFishCircles) {
    auto* root = Make<CRootTwistEffect>(1110);
    ASSERT_NE(root, nullptr);
    // The launch itself has already queued this one cue, with no tick run yet.
    ASSERT_EQ(root->m_soundCues.size(), 1u);
    EXPECT_EQ(root->m_soundCues[0].wave, "effect\\su_roottwist.wav");
    Ticks(root, 1);
    EXPECT_FLOAT_EQ(root->particles[0]->m_pos.y, root->m_pos.y + 3.0f);
    CRootTwistEffect other;
    // The same class under the neighbouring id must queue nothing, so the sound depends on the id
    // and not on the class.
    other.SetEffectId(1111);
    other.PlaySound();
    EXPECT_TRUE(other.m_soundCues.empty());

    auto* tuna = Make<CTunaPartyEffect>(1097);
    ASSERT_NE(tuna, nullptr);
    for (int t = 0; t < 200; ++t) {
        Ticks(tuna, 1);
        const CSpriteParticle* p = tuna->particles[0];
        EXPECT_NEAR(FlatDistance(p->m_pos, tuna->m_pos), 10.0f, 1e-3f);
        EXPECT_GE(p->m_motion, 0);
        EXPECT_LT(p->m_motion, 8);
    }
}

TEST_F(CompanionEffectsTest, TheRootTheFishAndTheSpiritDrawTheirSpritesWhileTheyLive) {
    const struct {
        int id;
        int ticks;
    } rows[] = {{1110, 30}, {1097, 30}, {1128, 15}};
    // The spirit gets only 15 ticks because it is over at the 16th. Each effect is drawn by
    // itself, so those left from earlier rows add nothing to the count of one quad.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        CEffect* e = Make(row.id);
        ASSERT_NE(e, nullptr);
        for (int t = 0; t < row.ticks; ++t) {
            Ticks(e, 1);
            ASSERT_TRUE(e->IsAlive()) << t;
            EXPECT_EQ(DrawnQuads(e), 1u) << t;
        }
    }
}
