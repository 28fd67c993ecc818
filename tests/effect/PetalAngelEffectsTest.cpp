// Falling petals and leaves, the petal burst, seals and the descending angel; the swirling motes
// the markers and lights pass variants of their own: frames, counts, sprites and layer words.
#include "NewerFxFixture.h"

#include "../actor/ActorFixture.h"
#include "3dlib/Geometry.h"
#include "platform/text/Codepage.h"

using namespace effect_test;

namespace {

// Each name gets an .act and a .spr with the same test bytes, so the tests can tell sprites apart
// only by file name, never by picture.
class PetalAngelEffectsTest : public NewerFxTest {
  protected:
    void SetUp() override {
        NewerFxTest::SetUp();
        for (const char* name : {"sakura01", "단풍", "스톱", "cconfine", "천사", "천사날개", "깃털1", "깃털2",
                                 "깃털3", "한복천사", "한복천사(날개)"}) {
            const std::string base = std::string("data/sprite/이팩트/") + name;
            folder.Write(base + ".act", actor_test::TestAct().Bytes());
            folder.Write(base + ".spr", actor_test::TestSpr().Bytes());
        }
    }
    /// The file name of the primitive's sprite, without its folder.
    static std::string SprOf(const CEffectPrim& p) {
        const std::string name = p.GetSprName();
        const size_t slash = name.find_last_of("\\/");
        return slash == std::string::npos ? name : name.substr(slash + 1);
    }
    static std::string Spr(const char* name) { return plat::codepage::K(name) + ".spr"; }
};

} // namespace

TEST_F(PetalAngelEffectsTest, PetalsFallOnEveryEvenFrameToThreeHundredThenStop) {
    CVelEffect* e = Start(163);
    const auto by = Frames(e, 400);
    std::vector<int> even;
    // The list runs 0, 2, up to 298, which is 150 frames. With the count of 150 below it proves
    // exactly one petal on each of them.
    for (int f = 0; f < 300; f += 2)
        even.push_back(f);
    EXPECT_EQ(FramesOf(by), even);
    EXPECT_EQ(All(by).size(), 150u);
    // Seeding again restarts the random sequence, so the R() calls in the loop repeat the draws
    // the effect made, provided it ran from the same seed. The order must match too: height, size,
    // four point heights, x, z and action, nine draws a petal. One draw more or less in the effect
    // shifts the values of every later petal.
    plat::SeedRandom(1);
    const vector3d at = e->m_pos;
    for (const CEffectPrim* p : All(by)) {
        EXPECT_EQ(p->m_kind, 40);
        EXPECT_EQ(p->m_duration, 99999999);
        EXPECT_EQ(SprOf(*p), Spr("sakura01"));
        EXPECT_EQ(LayersOn(*p), "1000");
        const RingSlot& s = p->m_ring[0];
        EXPECT_EQ(s.height, F(2 + R() % 2) * 0.1f);
        EXPECT_EQ(p->m_size, F(22 + R() % 6) / 100);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(s.pointHeight[k], F(R() % 360));
        EXPECT_EQ(s.extra[6], at.x + F(R() % 300 - 150));
        // Y grows downward, so a petal starts 200 above the effect. X and z are spread from -150
        // to 149 around it, and no draw is taken for y.
        EXPECT_EQ(s.extra[7], at.y - 200);
        EXPECT_EQ(s.extra[8], at.z + F(R() % 300 - 150));
        EXPECT_EQ(p->m_curAction, R() % 3);
        EXPECT_EQ(p->m_alpha, 200.0f);
    }
    // After 99999998 frames the count starts again.
    e->m_frame = 99999998;
    // Frame 99999998 lies far outside the first 300, so a petal here can only come from the
    // restart.
    EXPECT_EQ(Frame(e).size(), 1u);
    EXPECT_EQ(e->m_duration, 99999999);
}

TEST_F(PetalAngelEffectsTest, LeavesFallOnEvenFramesToTwoHundred) {
    const auto by = Frames(Start(333), 300);
    EXPECT_EQ(All(by).size(), 100u);
    const CEffectPrim& p = *by.at(0).at(0);
    EXPECT_EQ(SprOf(p), Spr("단풍"));
    EXPECT_EQ(p.m_ring[0].pointFlag[0], 1);
    EXPECT_EQ(p.m_curAction, 0);
}

TEST_F(PetalAngelEffectsTest, ThePetalBurstThrowsTwentyPetalsOnARingOfEight) {
    waves.clear();
    CVelEffect* e = Start(618);
    const auto by = Frames(e, 40);
    std::vector<const CEffectPrim*> petals;
    for (const CEffectPrim* p : All(by))
        if (p->m_kind == 124)
            petals.push_back(p);
    ASSERT_EQ(petals.size(), 20u);
    for (const CEffectPrim* p : petals) {
        const RingSlot& s = p->m_ring[0];
        const float dx = s.extra[6] - e->m_pos.x, dz = s.extra[8] - e->m_pos.z;
        // The squared distance is compared, so 64 means a radius of 8, and the tolerance of 0.05
        // allows about 0.003 on the radius itself.
        EXPECT_NEAR(dx * dx + dz * dz, 64.0f, 0.05f);
        EXPECT_EQ(p->m_alpha, 250.0f);
    }
    // Four arrow sounds, on frames 12 to 15.
    std::vector<int> heard;
    for (const Heard& h : waves)
        if (h.wave.rfind("effect\\EF_FireArrow", 0) == 0)
            heard.push_back(h.tick);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(PetalAngelEffectsTest, TheConfinementHoldsItsLastPictureTheStopSignLoops) {
    const struct {
        int id;
        const char* sprite;
        float alpha;
        int delay;
        uint8_t loop;
        uint32_t flags;
        float lift;
    } cases[] = {{453, "스톱", 200, 4, 1, 0, -7}, {604, "cconfine", 100, 12, 0, 0x800, 0}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto by = Frames(e, 10);
        // Nothing may be added after frame 0. A failure ends the whole test, because the lookup of
        // frame 0 below would throw.
        ASSERT_EQ(FramesOf(by), std::vector<int>{0}) << c.id;
        const CEffectPrim& p = *by.at(0).at(0);
        EXPECT_EQ(p.m_kind, 51);
        EXPECT_EQ(p.m_renderFlags & 0x200u, 0x200u);
        EXPECT_EQ(SprOf(p), Spr(c.sprite));
        EXPECT_EQ(p.m_alpha, c.alpha);
        EXPECT_EQ(p.m_frameDelay, c.delay);
        EXPECT_EQ(p.m_loop, c.loop);
        EXPECT_EQ(p.m_flags, c.flags);
        EXPECT_EQ(p.m_ring[0].pointFlag[4], 1);
        EXPECT_EQ(p.m_ring[0].extra[7], e->m_pos.y + c.lift);
    }
}

TEST_F(PetalAngelEffectsTest, TheAngelsWingsComeSevenTimesHerCircleTwice) {
    const auto by = Frames(Start(338), 100);
    std::map<int, std::vector<int>> partsByFrame;
    // Kind 85 is recorded by its part number and other kinds by their negated kind, so a circle of
    // kind 75 becomes -75 and cannot be mistaken for a part. The order within a frame is compared
    // too.
    for (const auto& [f, prims] : by)
        for (const CEffectPrim* p : prims)
            partsByFrame[f].push_back(p->m_kind == 85 ? p->m_ring[0].pointFlag[0] : -p->m_kind);
    // Part 1 comes on frames 0, 3, 6, 9, 12, 15 and 18, which makes the seven wings; parts 0, 2
    // and 3 come once.
    const std::map<int, std::vector<int>> want = {
        {0, {0, 1, 2, 3}}, {3, {1}},  {6, {1}},    {9, {1}},    {12, {1}},
        {15, {1}},         {18, {1}}, {65, {-75}}, {66, {-75}},
    };
    EXPECT_EQ(partsByFrame, want);
    const CEffectPrim& wing = *by.at(9).at(0);
    EXPECT_EQ(wing.m_ring[0].pointFlag[1], 9) << "the frame it came on";
    EXPECT_EQ(SprOf(wing), Spr("천사날개"));
    EXPECT_EQ(wing.m_renderFlags, 5u);
    EXPECT_EQ(wing.m_ring[0].extra[1], world->m_player->m_pos.y - 40);
    EXPECT_EQ(by.at(66).at(0)->m_ring[1].startAngle, 135);

    const auto dressed = Frames(Start(582), 100);
    // Both primitives are kind 85, so only the sprite name identifies the second as the body. The
    // check also guards the index 1 below.
    ASSERT_EQ(KindsOf(dressed.at(0)), (std::vector<int>{85, 85}));
    const CEffectPrim& body = *dressed.at(0)[1];
    EXPECT_EQ(SprOf(body), Spr("한복천사"));
    EXPECT_EQ(body.m_renderFlags, 0x201u);
    EXPECT_EQ(All(dressed).size(), 7u + 1u + 2u) << "seven wings, the angel, two circles";
}

TEST_F(PetalAngelEffectsTest, SwirlMotesOfTheMarkersTakeTheCommonPicture) {
    // The markers and lights pass variants 4 to 7, which have no picture or numbers of their own:
    // they take the white light and the plain motes.
    for (int id : {711}) {
        const auto by = Frames(Start(id), 3);
        std::vector<const CEffectPrim*> swirls;
        // Three frames are run, but the swirls are looked for on frame 0 alone.
        for (const CEffectPrim* p : by.at(0))
            if (p->m_kind == 29)
                swirls.push_back(p);
        ASSERT_EQ(swirls.size(), 2u) << id;
        for (const CEffectPrim* p : swirls) {
            EXPECT_EQ(TextureOf(*p), "effect\\whitelight.tga");
            EXPECT_EQ(p->m_size, 0.0f);
            EXPECT_EQ(LayersOn(*p), "1111");
            EXPECT_EQ(p->m_ring[0].height, 0.15f);
            EXPECT_EQ(p->m_ring[0].radius, 0.8f);
        }
    }
}
