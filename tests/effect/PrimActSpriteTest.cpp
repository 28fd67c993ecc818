// The act-sprite kinds: how their points move, stand, bounce, circle, rise and fall, the trail
// they leave and the sprite clips they draw.
#include "PrimActSpriteFixture.h"

#include "app/DeviceSettings.h"
#include "app/SoundMgr.h"
#include "platform/audio/Audio.h"
#include "platform/time/Random.h"
#include "res/ActRes.h"
#include "res/ResMgr.h"

#include <cmath>

using namespace effect_test;

TEST_F(PrimActSpriteTest, AMovingSparkStandsUntilItsStartFrameThenFlies) {
    CEffectPrim* p = Launch(5, "spark");
    p->m_flags = 0;
    p->m_moveStartFrame = 10;
    p->m_sizeSpeed = 0.1f;
    const vector3d start = p->m_offset;
    // With a start frame of 10 the first eleven passes change nothing. The twelfth moves the spark
    // and adds the size speed once, 1 + 0.1 = 1.1.
    for (int t = 0; t <= 10; ++t) {
        Pass();
        EXPECT_FLOAT_EQ(p->m_offset.x, start.x) << t;
        EXPECT_FLOAT_EQ(p->m_size, 1) << "no growth before the start, tick " << t;
    }
    Pass();
    EXPECT_NE(p->m_offset.x, start.x);
    EXPECT_FLOAT_EQ(p->m_size, 1.1f);
    EXPECT_FLOAT_EQ(p->m_angleRoll, 4.0f);
}

TEST_F(PrimActSpriteTest, AHomingSparkEndsWithinThreeOfItsTarget) {
    CVelEffect* master = nullptr;
    CEffectPrim* p = Launch(5, "spark", &master);
    p->m_flags = 0x1 | 0x100;
    p->m_anchorOffset = {};
    prim_presets::detail::Aim(*p, 1, 0, 0);
    p->m_speed = 1.0f;
    // The master's target point (stepped here without the master, which would move to it).
    master->m_param = master->m_pos + vector3d{10, 0, 0};
    // Counting starts at 1 because the call that returns false ends the loop without reaching the
    // increment. Six steps leave the spark 4 away from a target 10 off, the seventh leaves 3 and
    // returns false. The limit of 30 stops a spark that never arrives.
    int ticks = 1;
    while (p->StepMovingSprite() && ticks < 30)
        ++ticks;
    // 1.0 a tick: at 7 it is 3 away, and that tick ends it.
    EXPECT_EQ(ticks, 7);
}

TEST_F(PrimActSpriteTest, ACoinBouncesOnTheGroundAtTwoThirdsOfItsSpeedWithOneSoundABounce) {
    // Three coin tones; the null output keeps every voice it started while the clock stands.
    const std::vector<int16_t> tone(400, 3000);
    for (int i = 1; i <= 3; ++i)
        folder.Write("data/wav/effect/EF_Coin" + std::to_string(i) + ".wav",
                     plat::audio::MakePcmWave(tone.data(), tone.size(), 1, 22050));
    // Counts the voices still playing. Since none of them runs out while the clock stands, the
    // number is the total of sounds started so far, and a bounce shows as an increase.
    const auto heard = [] {
        size_t n = 0;
        for (const plat::audio::VoiceState& v : plat::audio::Voices())
            n += v.playing ? 1 : 0;
        return n;
    };
    g_soundMode = 1;
    plat::audio::UseNullOutput(plat::audio::NullConfig{});
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    CVelEffect* master = nullptr;
    CEffectPrim* p = Launch(6, "coin", &master);
    // Two above the ground, falling at 3: one below it after the tick.
    const float ground = EffectGroundHeight(master->m_pos.x, master->m_pos.z);
    // The y axis points down, so the 2 is subtracted to stand above the ground and a positive
    // m_speed2 is a fall.
    p->m_anchorOffset = {0, ground - master->m_pos.y - 2, 0};
    p->m_speed = 0;
    p->m_speed2 = 3.0f;
    p->m_speed2Accel = 0;
    Pass();
    // A bounce divides the speed by -1.5: 3 becomes -2, upward at two thirds.
    EXPECT_FLOAT_EQ(p->m_speed2, -2.0f);
    const size_t perBounce = heard();
    EXPECT_EQ(perBounce, 1u);
    // Rising at 2 it slows by 1 a tick, stands, and falls below the ground again at 1.
    p->m_speed2Accel = 1.0f;
    Pass();
    Pass();
    // The speed runs -2, -1, 0 over the two passes. The third makes it 1, which meets the ground
    // and turns into 1 / -1.5, the second bounce and the second sound.
    EXPECT_FLOAT_EQ(p->m_speed2, 0.0f);
    EXPECT_EQ(heard(), perBounce);
    Pass();
    EXPECT_FLOAT_EQ(p->m_speed2, 1.0f / -1.5f);
    EXPECT_EQ(heard(), 2 * perBounce);
    // Without the sound flag it bounces silently.
    p->m_playBounceSound = 0;
    p->m_speed2 = 3.0f;
    p->m_speed2Accel = 0;
    Pass();
    EXPECT_FLOAT_EQ(p->m_speed2, -2.0f);
    EXPECT_EQ(heard(), 2 * perBounce);
    // The sound manager is a single shared instance created by this test, so it is taken down here
    // rather than left for the next one.
    CSoundMgr::DestroyInstance();
}

TEST_F(PrimActSpriteTest, WithoutAWorldACoinFallsThrough) {
    CEffectPrim* p = Launch(6, "coin");
    p->m_anchorOffset = {};
    p->m_speed2 = 3.0f;
    p->m_speed2Accel = 0;
    CWorld* saved = mode->m_world;
    // The world is missing for this one direct step only and is put back before the last check.
    // The speed staying at 3 instead of turning to -2 shows that no ground was found.
    mode->m_world = nullptr;
    EXPECT_TRUE(p->StepBouncingSprite());
    mode->m_world = saved;
    EXPECT_FLOAT_EQ(p->m_speed2, 3.0f);
}

TEST_F(PrimActSpriteTest, ATrailOfThreeDrawsItsOldestAtAThirdOfTheAlphaAndTwoThirdsOfTheSize) {
    // Standing, so that every record has the same pixel ratio.
    CEffectPrim* p = Launch(5, "spark");
    p->m_speed = 0;
    p->m_renderFlags = 1;
    // Four passes are enough to fill all three trail records.
    for (int t = 0; t < 4; ++t)
        Pass();
    const auto shapes = Drawing(*p);
    // Two clips at each of three records, newest first.
    ASSERT_EQ(shapes.size(), 6u);
    // Each record holds two clips, so the even indices step from record to record. Alpha falls by
    // a third of 255 each time (255, 170, 85) and size by a sixth (1, 5/6, 4/6).
    EXPECT_EQ(shapes[0].colour >> 24, 255u);
    EXPECT_EQ(shapes[2].colour >> 24, 170u);
    EXPECT_EQ(shapes[4].colour >> 24, 85u);
    EXPECT_NEAR(shapes[4].Width() / shapes[0].Width(), 2.0f / 3.0f, 0.02f);
    EXPECT_NEAR(shapes[2].Width() / shapes[0].Width(), 5.0f / 6.0f, 0.02f);
}

TEST_F(PrimActSpriteTest, TheClipColourFlagDrawsEachClipInItsOwnColour) {
    CEffectPrim* p = Launch(51, "attached");
    p->m_renderFlags = 1;
    p->m_alpha = 100;
    Pass();
    auto shapes = Drawing(*p);
    ASSERT_EQ(shapes.size(), 2u);
    // The primitive's alpha replaces the clip's and is not multiplied with it: 100 against the
    // clip's 200 would otherwise give about 78.
    EXPECT_EQ(shapes[1].colour >> 24, 100u);
    // From here the clip colours count and m_alpha, still 100, is ignored: the first clip comes
    // out fully white.
    p->m_flags = 0x200;
    shapes = Drawing(*p);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(shapes[1].colour >> 24, 200u) << "the cross clip's own alpha";
}

TEST_F(PrimActSpriteTest, AMirroredClipIsDrawnRightToLeft) {
    CEffectPrim* p = Launch(51, "attached");
    Pass();
    const auto shapes = Drawing(*p);
    ASSERT_EQ(shapes.size(), 2u);
    // Corner 0 is the rectangle's left: past its right for the mirrored cross.
    EXPECT_LT(shapes[0].verts[0].x, shapes[0].verts[1].x);
    EXPECT_GT(shapes[1].verts[0].x, shapes[1].verts[1].x);
}

TEST_F(PrimActSpriteTest, FaultsDrawNothing) {
    struct Case {
        const char* what;
        void (*spoil)(CEffectPrim&);
    } cases[] = {
        {"no act", [](CEffectPrim& p) { p.SetAct(""); }},
        {"no sprite", [](CEffectPrim& p) { p.SetSpr(""); }},
    };
    for (const Case& c : cases) {
        CEffectPrim* p = Launch(51, "attached");
        // The resource is taken away after a pass, so the drawing meets the fault on a primitive
        // that is already running. Each case launches its own, so the faults do not add up.
        Pass();
        c.spoil(*p);
        EXPECT_TRUE(Drawing(*p).empty()) << c.what;
    }
}

TEST_F(PrimActSpriteTest, ClipsPastTheImageTableDrawNothing) {
    CEffectPrim* p = Launch(51, "attached");
    Pass();
    // Moves the image index of every clip in the act, in place. The act belongs to the primitive's
    // resource and not to this test, so each shift must be undone by its opposite.
    const auto shift = [p](int by) {
        for (auto& action : p->GetAct()->m_actions)
            for (CMotion& m : action)
                for (CSprClip& c : m.m_sprClips)
                    c.sprIndex += by;
    };
    shift(40);
    // The count is stored and the act put back before anything is checked. The second drawing then
    // shows that the clips were only skipped and come back once their indices are in range.
    const size_t drawn = Drawing(*p).size();
    shift(-40);
    EXPECT_EQ(drawn, 0u);
    EXPECT_EQ(Drawing(*p).size(), 2u);
}

TEST_F(PrimActSpriteTest, ACirclingSpriteTracesAFigureOfEightInModeTwo) {
    CEffectPrim* p = Launch(84, "eight");
    const RingSlot& s = p->m_ring[0];
    const float cx = s.extra[0], cz = s.extra[2];
    int throughCentre = 0;
    float minZ = 1e9f, maxZ = -1e9f;
    for (int t = 0; t < 90; ++t) {
        Pass();
        const float dx = p->m_pos.x - cx, dz = p->m_pos.z - cz;
        minZ = std::min(minZ, dz), maxZ = std::max(maxZ, dz);
        // The path crosses its centre line on the x axis at 90 and 270 degrees.
        if (std::fabs(dx) < 1.2f && std::fabs(dz) < 2.5f)
            ++throughCentre;
    }
    // Two ticks either side of each of the two crossings; a circle never comes near its centre.
    EXPECT_EQ(throughCentre, 4);
    EXPECT_NEAR(maxZ, 16, 0.5f);
    EXPECT_NEAR(minZ, -16, 0.5f);
}

TEST_F(PrimActSpriteTest, ACirclingSpriteInModeZeroShowsActionZeroOrSixByTheCamera) {
    // Start angle and step are the same in both rounds, so the camera's longitude alone decides
    // between action 0 and action 6.
    for (const auto& [longitude, action] : {std::pair{0.0f, 0}, std::pair{200.0f, 6}}) {
        mode->m_view->m_curLongitude = longitude;
        CEffectPrim* p = Launch(84, "circle");
        p->m_ring[0].startAngle = 0;
        p->m_ring[0].pointFlag[0] = 1;
        Pass();
        EXPECT_EQ(p->m_curAction, action) << longitude;
    }
}

TEST_F(PrimActSpriteTest, ACirclingStepOfZeroNeverGrows) {
    CEffectPrim* p = Launch(84, "circle");
    p->m_ring[0].pointFlag[0] = 0;
    // Starting late lets 400 passes reach tick 3000 without running the first 2600. The step must
    // still be 0 there while the radius has grown.
    p->m_ring[0].tick = 2600;
    for (int t = 0; t < 400; ++t)
        Pass();
    EXPECT_EQ(p->m_ring[0].pointFlag[0], 0);
    EXPECT_GT(p->m_ring[0].radius, 16.0f) << "the circle still widens";
}

TEST_F(PrimActSpriteTest, VariantElevenOfTheRisingSpriteStaysDarkForFiftyTicks) {
    CEffectPrim* p = Launch(85, "rise");
    p->m_ring[0].pointFlag[0] = 11;
    // The start value of 120 must be overwritten on the very first tick, since the loop checks the
    // alpha after each pass.
    p->m_alpha = 120;
    for (int t = 0; t < 50; ++t) {
        Pass();
        ASSERT_FLOAT_EQ(p->m_alpha, 0) << t;
    }
}

TEST_F(PrimActSpriteTest, RisingSpriteFadesByVariant) {
    // (variant, w, tick checked, alpha after it) from a start at 0.
    struct Case {
        int variant, w, ticks;
        float alpha;
    } cases[] = {{1, 0, 10, 50}, {10, 0, 30, 255}, {0, 0, 49, 245}, {5, 0, 40, 145}, {0, 10, 40, 30}};
    // Variants 1 and 0 gain 5 a tick: 10 ticks give 50 and 49 give 245. Variant 10 is at the limit
    // of 255 by tick 30, where 5 a tick would give only 150. With w at 10, variant 0 has just 30
    // after 40 ticks.
    for (const Case& c : cases) {
        CEffectPrim* p = Launch(85, "rise");
        p->m_ring[0].pointFlag[0] = static_cast<uint8_t>(c.variant);
        p->m_ring[0].pointFlag[1] = static_cast<uint8_t>(c.w);
        for (int t = 0; t < c.ticks; ++t)
            Pass();
        EXPECT_FLOAT_EQ(p->m_alpha, c.alpha) << c.variant << "/" << c.w;
    }
}

TEST_F(PrimActSpriteTest, LargeRandomTurnsFollowTheSeed) {
    CEffectPrim* p = Launch(5, "spark");
    p->m_flags = 0x1 | 0x4;
    // A period of 1 makes the next turn due on this very step.
    p->m_period = 1;
    plat::SeedRandom(7);
    // Reads the draws ahead, then seeds again so the step gets the same ones. Their order is part
    // of what is tested: speed, yaw, pitch, period. The step is called directly, as any other draw
    // in between would shift the sequence.
    const int r1 = plat::Random(), r2 = plat::Random(), r3 = plat::Random(), r4 = plat::Random();
    plat::SeedRandom(7);
    p->StepMovingSprite();
    // The remainder of 80 less 40 turns between -40 and 39 degrees; the next period is 5 to 14
    // ticks and the speed 0.15 to 0.49.
    EXPECT_FLOAT_EQ(p->m_angleYaw, static_cast<float>(r2 % 80 - 40));
    EXPECT_FLOAT_EQ(p->m_anglePitch, static_cast<float>(r3 % 80 - 40));
    EXPECT_EQ(p->m_period, 5 + r4 % 10);
    // The new speed moves it from the next tick on.
    EXPECT_FLOAT_EQ(p->m_speed, static_cast<float>(15 + r1 % 35) / 100.0f);
}

TEST_F(PrimActSpriteTest, SmallRandomTurnsFollowTheSeed) {
    CEffectPrim* p = Launch(5, "spark");
    p->m_flags = 0x1 | 0x8;
    p->m_period = 1;
    // Set to something other than 0 to show that the small turn adds to the present yaw, giving 25
    // to 34, where the large one replaces it. No speed is drawn here, so yaw takes the first
    // number.
    p->m_angleYaw = 30;
    plat::SeedRandom(11);
    const int r1 = plat::Random(), r2 = plat::Random(), r3 = plat::Random();
    plat::SeedRandom(11);
    p->StepMovingSprite();
    EXPECT_FLOAT_EQ(p->m_angleYaw, 30.0f + static_cast<float>(r1 % 10 - 5));
    EXPECT_FLOAT_EQ(p->m_anglePitch, static_cast<float>(r2 % 10 - 5));
    EXPECT_EQ(p->m_period, 5 + r3 % 15);
}

TEST_F(PrimActSpriteTest, AFallingSpriteRespawnsAboveItsMaster) {
    CVelEffect* master = nullptr;
    CEffectPrim* p = Launch(40, "fall", &master);
    RingSlot& s = p->m_ring[0];
    // Just 0.1 above the master, so one step of falling is enough to trigger the respawn. The new
    // place is 200 higher and takes two draws, x first and then z, each offset between -150 and
    // 149.
    s.extra[7] = master->m_pos.y - 0.1f;
    plat::SeedRandom(3);
    const int rx = plat::Random(), rz = plat::Random();
    plat::SeedRandom(3);
    p->StepFallingSprite();
    EXPECT_FLOAT_EQ(s.extra[6], master->m_pos.x + static_cast<float>(rx % 300 - 150));
    EXPECT_FLOAT_EQ(s.extra[7], master->m_pos.y - 200);
    EXPECT_FLOAT_EQ(s.extra[8], master->m_pos.z + static_cast<float>(rz % 300 - 150));
    EXPECT_FLOAT_EQ(p->m_pos.y, master->m_pos.y - 200);
}

TEST_F(PrimActSpriteTest, ADriftingSpriteRisesAndFadesWithoutRespawning) {
    CEffectPrim* p = Launch(124, "drift");
    p->m_alpha = 10;
    const float y0 = p->m_ring[0].extra[7];
    for (int t = 0; t < 4; ++t)
        Pass();
    // Upward is negative y, so rising at 0.3 a tick takes 1.2 off in four ticks.
    EXPECT_FLOAT_EQ(p->m_ring[0].extra[7], y0 - 4 * 0.3f);
    EXPECT_FLOAT_EQ(p->m_alpha, 0) << "10, 7, 4, then 1 below 3 becomes 0";
}

TEST_F(PrimActSpriteTest, AnOrbitingSpriteTakesItsRadiusSpeedFromTheKeys) {
    CEffectPrim* p = Launch(7, "orbit");
    p->m_hasRadiusKeys = 1;
    // The three lists run in parallel: the key at frame 2 sets the radius speed to 1.5 and the
    // acceleration to 0.25. Three passes are enough to reach it.
    p->m_keyFrames = {2};
    p->m_keyValues = {1.5f};
    p->m_keyValues2 = {0.25f};
    for (int t = 0; t < 3; ++t)
        Pass();
    EXPECT_FLOAT_EQ(p->m_radiusSpeed, 1.5f);
    EXPECT_FLOAT_EQ(p->m_radiusAccel, 0.25f);
    // Measured in the ground plane from the anchor, so the sprite has to sit on its circle
    // whatever radius the keys have produced.
    EXPECT_NEAR(p->GetDistanceTo(p->m_anchor.x, p->m_anchor.z), p->m_radius, 0.01f);
}

TEST_F(PrimActSpriteTest, AnOneShotActionEndsTheSparkOnItsLastFrame) {
    CEffectPrim* p = Launch(5, "spark");
    p->m_curAction = 1;
    p->m_loop = 0;
    p->m_frameDelay = 1;
    int ticks = 0;
    // Asks whether the spark is still in the world before each pass and reads none of its fields
    // afterwards, since it may be gone by then. The limit of 20 ends the loop if the action never
    // finishes.
    while (InWorld(p) && ticks < 20) {
        Pass();
        ++ticks;
    }
    EXPECT_EQ(ticks, 4);
}
