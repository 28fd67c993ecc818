// Sparkle bursts and player motes; light arcs, looping arcs, flecks and the back light: frames,
// counts and layer words, the random words drawn again from the seeded source in the order the
// effect draws them.
#include "AimedFxFixture.h"
#include "NewerFxFixture.h"

#include "3dlib/Geometry.h"

using namespace effect_test;

namespace {

class SparkleArcEffectsTest : public NewerFxTest {};
// The one test on this fixture checks where a sound plays as well as which one, reading a wave
// name and a position from `sounds`.
class SparkleArcWavesTest : public AimedFxTest {};

} // namespace

// Frames steps the effect without ticking its primitives, which is why the slots still hold their
// launch values after 300 frames. The long run is there to show that no frame after the first
// launches more.
TEST_F(SparkleArcEffectsTest, ThunderSparksComeTwentyAtOnceOnFrameZeroOnly) {
    CVelEffect* e = Start(310);
    const auto by = Frames(e, 300);
    ASSERT_EQ(FramesOf(by), std::vector<int>{0});
    ASSERT_EQ(KindsOf(by.at(0)), std::vector<int>(20, 59));
    // One reseed covers all twenty primitives. Each slot takes six words (tick, radius, x, z and
    // two heights), so 20 times 4 slots use 480, and a check that draws a word more, fewer or
    // earlier shifts every expectation after it.
    plat::SeedRandom(1);
    for (const CEffectPrim* p : by.at(0)) {
        EXPECT_EQ(TexturesOf(*p), std::vector<std::string>{"effect\\thunder_center.bmp"});
        EXPECT_EQ(p->m_size, 0.0f);
        EXPECT_EQ(p->m_duration, 300);
        for (const RingSlot& s : p->m_ring) {
            // The start tick runs from -10 to -1: a remainder of 7 gives 7 - 10 = -3, and the
            // sparkle waits until its count passes zero.
            EXPECT_EQ(s.tick, R() % 10 - 10);
            EXPECT_EQ(s.radius, 0.1f + F(R() % 16) * 0.03f);
            EXPECT_EQ(s.extra[0], e->m_pos.x + F(R() % 9 - 4));
            EXPECT_EQ(s.extra[2], e->m_pos.z + F(R() % 9 - 4));
            EXPECT_EQ(s.pointHeight[1], F(R() % 10) * 0.01f);
            EXPECT_EQ(s.pointHeight[2], 0.2f + F(R() % 40) * 0.01f);
            EXPECT_EQ(s.pointFlag[1], 0);
            EXPECT_EQ(s.pointFlag[2], 10);
        }
    }
}

// Frame launches the sparkles without moving them and Ticks then moves them, so each slot can be
// compared with its launch copy. Up to tick 0 its place must not change; at tick 1 it must have
// taken exactly one step.
TEST_F(SparkleArcEffectsTest, ADelayedThunderSparkleWaitsWhereItWasPutUntilItsFirstTick) {
    CVelEffect* e = Start(310);
    const std::vector<CEffectPrim*> prims = Frame(e);
    ASSERT_EQ(prims.size(), 20u);
    std::vector<RingSlot> launched; // four a primitive
    bool delayed = false;
    for (const CEffectPrim* p : prims)
        for (const RingSlot& s : p->m_ring) {
            // Copied by value, because the primitives change their own slots on each world tick.
            launched.push_back(s);
            delayed = delayed || s.tick < 0;
        }
    // A slot launched at 0 would go straight to tick 1 and never reach the waiting check, so at
    // least one negative start is needed.
    ASSERT_TRUE(delayed) << "the seed gives delayed sparkles";
    // Ten world ticks take every slot from its start (-10 to -1) past its first tick.
    int waited = 0, started = 0;
    // The longest delay needs eleven passes: a slot launched at -10 reads 0 after the tenth and 1
    // after the eleventh.
    for (int t = 0; t < 11; ++t) {
        Ticks(1);
        for (size_t n = 0; n < prims.size(); ++n)
            for (int k = 0; k < 4; ++k) {
                const RingSlot& s = prims[n]->m_ring[k];
                // The flat copy is indexed by primitive and slot: slot 2 of primitive 3 is entry 4
                // * 3 + 2 = 14.
                const RingSlot& at = launched[4 * n + static_cast<size_t>(k)];
                ASSERT_EQ(s.tick, at.tick + t + 1);
                if (s.tick <= 0) {
                    ++waited;
                    EXPECT_EQ(PointText(LayerPos(s)), PointText(LayerPos(at)))
                        << n << "/" << k << " at " << s.tick;
                } else if (s.tick == 1) {
                    ++started;
                    // The first step takes pointHeight[2] off y, which is upward, and goes
                    // pointHeight[1] along startAngle on the ground. Only x and z pass through
                    // sine and cosine, so only they get a tolerance.
                    EXPECT_EQ(s.extra[1], at.extra[1] - at.pointHeight[2]) << n << "/" << k;
                    EXPECT_NEAR(s.extra[0], at.extra[0] + GetCos(s.startAngle) * at.pointHeight[1], 1e-4f);
                    EXPECT_NEAR(s.extra[2], at.extra[2] + GetSin(s.startAngle) * at.pointHeight[1], 1e-4f);
                }
            }
    }
    // The checks above sit behind conditions, so the counters show that both branches ran. Each of
    // the 20 * 4 = 80 slots passes tick 1 once.
    EXPECT_GT(waited, 0);
    EXPECT_EQ(started, 80) << "every slot took its first step";
}

TEST_F(SparkleArcEffectsTest, TargetSparklesStandAtTheTargetInTheVariantsPictures) {
    CVelEffect* e = StartSkillAt(556, PlayerPos() + vector3d{20, -3, 5});
    ASSERT_NE(e, nullptr);
    const vector3d launchedAt = e->m_pos;
    // The player moves before the first frame, so an effect that followed its owner would show a
    // changed m_pos.
    world->m_player->m_pos = world->m_player->m_pos + vector3d{4, 0, 4};
    const auto launched = Frame(e);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(PointText(e->m_pos), PointText(launchedAt)) << "the effect does not move";
    const CEffectPrim& p = *launched[0];
    EXPECT_EQ(TexturesOf(p),
              (std::vector<std::string>{"effect\\thunder_ball_0002.bmp", "effect\\thunder_ball_0003.bmp"}))
        << "the variant's pictures, not the row's";
    plat::SeedRandom(1);
    for (const RingSlot& s : p.m_ring) {
        // A slot takes four words here: radius, x, z and pointHeight[2]. The height between them,
        // six units above the target since negative y is up, is fixed and takes none.
        EXPECT_EQ(s.radius, 1.2f + F(R() % 10) * 0.08f);
        EXPECT_EQ(s.extra[0], e->m_param.x + F(R() % 9 - 4));
        EXPECT_EQ(s.extra[2], e->m_param.z + F(R() % 9 - 4));
        EXPECT_EQ(s.extra[1], e->m_param.y - 6);
        EXPECT_EQ(s.pointHeight[2], 0.1f + F(R() % 20) * 0.01f);
        EXPECT_EQ(s.pointFlag[1], 1);
        EXPECT_EQ(s.pointFlag[2], 1);
    }
}

TEST_F(SparkleArcEffectsTest, RisingSparklesEveryFourthFrameOfTheirWindow) {
    const struct {
        int id;
        int first, last, scheme;
    } cases[] = {{543, 0, 80, 1}, {546, 40, 120, 1}, {572, 0, 80, 13}};
    // Each window includes its last frame: 0 to 80 in fours is 80 / 4 + 1 = 21 launches, and 40 to
    // 120 gives the same count.
    for (const auto& c : cases) {
        const auto by = Frames(Start(c.id), 200);
        std::vector<int> frames;
        for (int f = c.first; f <= c.last; f += 4)
            frames.push_back(f);
        EXPECT_EQ(FramesOf(by), frames) << c.id;
        EXPECT_EQ(frames.size(), 21u);
        const CEffectPrim& p = *by.at(c.first).at(0);
        EXPECT_EQ(TexturesOf(p), (std::vector<std::string>{"effect\\pok1.tga", "effect\\pok3.tga"}));
        EXPECT_EQ(p.m_ring[0].pointFlag[2], c.scheme) << c.id;
    }
}

TEST_F(SparkleArcEffectsTest, PlayerMotesFollowThePlayerWhoeverCarriesThem) {
    CAbleToMakeEffect* monster = Owner(OwnerKind::Monster);
    CVelEffect* e = monster->LaunchEffect(297, 0, 0, 0, 0);
    // This effect is launched through the monster and not through Start, so the source is seeded
    // here, before the frame that draws. The same seed is set again below to repeat the words.
    plat::SeedRandom(1);
    const vector3d player = world->m_player->m_pos;
    const auto launched = Frame(e);
    ASSERT_EQ(launched.size(), 1u);
    const CEffectPrim& p = *launched[0];
    EXPECT_EQ(p.m_kind, 52);
    EXPECT_EQ(TexturesOf(p),
              (std::vector<std::string>{"effect\\pok1.tga", "effect\\pok3.tga", "effect\\pok2.tga"}));
    const vector3d at = player + vector3d{-15, 0, 0};
    plat::SeedRandom(1);
    for (const RingSlot& s : p.m_ring) {
        EXPECT_EQ(s.tick, -300 - R() % 50);
        EXPECT_EQ(s.startAngle, R() % 360);
        // The twelve extra values hold four points as x, y, z triples, so m = 2 reads extra[6] to
        // extra[8]. At launch all four are the same point and take no random word.
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(PointText({s.extra[3 * m], s.extra[3 * m + 1], s.extra[3 * m + 2]}), PointText(at));
        EXPECT_EQ(s.height, 2.0f);
        EXPECT_EQ(s.pointFlag[0], R() % 5);
        EXPECT_EQ(s.pointFlag[2], 20 * (R() % 4));
        EXPECT_EQ(s.radius, 0.4f + F(R() % 100) * 0.004f);
        EXPECT_EQ(s.arc, R() % 360);
        EXPECT_EQ(s.tilt, R() % 360);
    }
    // A second frame after the move shows that the place is taken from the player again, not kept
    // from the launch.
    world->m_player->m_pos = player + vector3d{30, 0, 0};
    Frame(e);
    EXPECT_EQ(PointText(e->m_pos), PointText(world->m_player->m_pos));
}

TEST_F(SparkleArcEffectsTest, LightArcsLaunchOnTheirVariantsFrames) {
    // 428's variant 0 has a window from frame 0 up to but not including 0: nothing, ever.
    const struct {
        int id;
        std::vector<int> frames;
        int kind;
    } cases[] = {{428, {}, 100},           {434, {0, 1}, 100},    {431, {0, 1, 2, 3, 4}, 100},
                 {429, {6, 7, 8, 9}, 100}, {430, {0, 1, 2}, 100}, {330, {0, 1, 2, 3}, 70},
                 {376, {0, 1, 2, 3}, 70}};
    for (const auto& c : cases) {
        // Two hundred frames go well past the latest expected launch, frame 9, so one outside its
        // window would be seen. For 428 the inner loop has nothing to look at, and the empty frame
        // list is the whole check.
        const auto by = Frames(Start(c.id), 200);
        EXPECT_EQ(FramesOf(by), c.frames) << c.id;
        for (const CEffectPrim* p : All(by)) {
            EXPECT_EQ(p->m_kind, c.kind) << c.id;
            EXPECT_EQ(TextureOf(*p), "effect\\white02.bmp");
            EXPECT_EQ(LayersOn(*p), "1111");
        }
    }
}

TEST_F(SparkleArcEffectsTest, QuickArcsStartSixtyDegreesIntoTheirSweep) {
    CVelEffect* e = Start(434);
    const auto launched = Frame(e);
    ASSERT_EQ(launched.size(), 1u);
    plat::SeedRandom(1);
    for (const RingSlot& s : launched[0]->m_ring) {
        // A slot takes five words, in the order tick, alpha, radius, tilt and extra[3]. The aimed
        // arcs in the next test take tilt before radius, so the two loops cannot share one order.
        EXPECT_EQ(s.tick, -(R() % 11));
        EXPECT_EQ(s.height, 0.1f);
        EXPECT_EQ(s.alpha, 125 + R() % 51);
        EXPECT_EQ(s.radius, F(5 + R() % 5));
        EXPECT_EQ(s.tilt, R() % 360);
        EXPECT_EQ(s.extra[3], 0.6f + F(R() % 7) * 0.1f);
        EXPECT_EQ(s.extra[4], 3.0f);
        EXPECT_EQ(s.param, 1) << "the colour variant";
        // The first two entries start at 60 and the next two trail by 6 each, at 54 and 48; the
        // fifth stays at 0.
        EXPECT_EQ(s.pointHeight[0], 60.0f);
        EXPECT_EQ(s.pointHeight[1], 60.0f);
        EXPECT_EQ(s.pointHeight[2], 54.0f);
        EXPECT_EQ(s.pointHeight[3], 48.0f);
        EXPECT_EQ(s.pointHeight[4], 0.0f);
        EXPECT_EQ(PointText(LayerPos(s)), PointText(e->m_pos));
    }
}

TEST_F(SparkleArcEffectsTest, AimedArcsLeapAwayFromTheTarget) {
    CVelEffect* e = StartSkillAt(430, PlayerPos() + vector3d{10, 0, 0});
    ASSERT_NE(e, nullptr);
    const auto launched = Frame(e);
    ASSERT_EQ(launched.size(), 1u);
    const CEffectPrim& p = *launched[0];
    EXPECT_EQ(PointText(p.m_offset), PointText(e->m_param));
    plat::SeedRandom(1);
    for (const RingSlot& s : p.m_ring) {
        EXPECT_EQ(s.tick, -25 - R() % 21);
        EXPECT_EQ(s.height, 0.06f);
        EXPECT_EQ(s.alpha, 125 + R() % 121);
        // Away from a target along +x is 180 degrees, spread by up to 60 either way.
        EXPECT_EQ(s.tilt, 180 + R() % 121 - 60);
        // The tilt above runs from 180 + 0 - 60 = 120 to 180 + 120 - 60 = 240. Its word comes
        // before the one for this radius, which spans 6 to 12.
        EXPECT_EQ(s.radius, F(6 + R() % 7));
        EXPECT_EQ(s.extra[3], 0.8f + F(R() % 7) * 0.1f);
        EXPECT_EQ(s.extra[4], 3.0f);
    }
}

// The twenty of the name belongs to 227; 798 launches 16 primitives and 810 launches 10.
TEST_F(SparkleArcEffectsTest, FlecksFlyFromTheTargetTwentyPrimitivesOnFrameZero) {
    const struct {
        int id, count;
        const char* texture;
        // A negative style stands for a random one, 3 to 5, which takes a word; 0 and up is a
        // fixed style that takes none.
        int style;
        float speed;
    } cases[] = {{227, 20, "effect\\white01.bmp", 0, 3.5f},
                 {798, 16, "effect\\white01.bmp", 2, 2.5f},
                 {810, 10, "effect\\white03.bmp", -1, 3.0f}};
    for (const auto& c : cases) {
        CVelEffect* e = StartSkillAt(c.id, PlayerPos() + vector3d{0, -5, 8});
        ASSERT_NE(e, nullptr) << c.id;
        const auto by = Frames(e, 50);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0}) << c.id;
        ASSERT_EQ(KindsOf(by.at(0)), std::vector<int>(static_cast<size_t>(c.count), 43)) << c.id;
        plat::SeedRandom(1);
        for (const CEffectPrim* p : by.at(0)) {
            EXPECT_EQ(TextureOf(*p), c.texture);
            for (const RingSlot& s : p->m_ring) {
                EXPECT_EQ(PointText(LayerPos(s)), PointText(e->m_param));
                // The delay differs by id but costs one word each time: -70 to -99, even steps
                // from 0 to -50, or -30 to -49.
                if (c.id == 227) {
                    EXPECT_EQ(s.tick, -70 - R() % 30);
                } else if (c.id == 798) {
                    EXPECT_EQ(s.tick, -2 * (R() % 26));
                } else {
                    EXPECT_EQ(s.tick, -30 - R() % 20);
                }
                if (c.style >= 0)
                    EXPECT_EQ(s.pointFlag[0], c.style);
                else
                    EXPECT_EQ(s.pointFlag[0], 3 + R() % 3);
                EXPECT_EQ(s.pointHeight[1], c.speed);
                EXPECT_EQ(s.radius, 12.0f);
                EXPECT_EQ(s.pointHeight[0], 1.5f);
                EXPECT_EQ(s.tilt, R() % 360);
                EXPECT_EQ(s.arc, R() % 360);
                EXPECT_EQ(s.startAngle, R() % 360);
                EXPECT_EQ(s.pointHeight[2], F(R() % 360));
            }
        }
    }
}

TEST_F(SparkleArcEffectsTest, TheBackLightStandsAsAHalfRing) {
    const auto by = Frames(Start(436), 10);
    ASSERT_EQ(FramesOf(by), std::vector<int>{0});
    // Only the first layer is switched on, so only m_ring[0] is checked further down; its arc of
    // 180 is the half ring.
    const CEffectPrim& p = *by.at(0).at(0);
    EXPECT_EQ(p.m_kind, 104);
    EXPECT_EQ(p.m_renderFlags, 0x201u);
    EXPECT_EQ(TextureOf(p), "effect\\white02.bmp");
    EXPECT_EQ(LayersOn(p), "1000");
    EXPECT_EQ(p.m_ring[0].height, 8.0f);
    EXPECT_EQ(p.m_ring[0].radius, 8.0f);
    EXPECT_EQ(p.m_ring[0].arc, 180);
}

TEST_F(SparkleArcWavesTest, TheBashFlecksLateWaveSoundsWhereTheFlecksStand) {
    // The flecks take the owner's place on frame 0 only; the owner walks off before frame 35.
    CVelEffect* e = Start(227);
    // Frames 0 to 34 pass here, so the single Frame after the clear is frame 35.
    for (int f = 0; f < 35; ++f)
        Frame(e);
    const vector3d stood = e->m_pos;
    // The wave's x is measured from the player, so it becomes stood.x - (stood.x + 30) = -30. A
    // wave that went along with the owner would sit at 0 instead.
    world->m_player->m_pos.x += 30;
    sounds.clear();
    Frame(e);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].wave, "effect\\rog_intimidate.wav");
    EXPECT_FLOAT_EQ(sounds[0].x, stood.x - world->m_player->m_pos.x);
    EXPECT_FLOAT_EQ(e->m_pos.x, stood.x);
}
