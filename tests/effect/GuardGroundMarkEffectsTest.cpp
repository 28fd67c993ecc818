// Circle bursts, wings, ground marks, pulse rings and the half disc: the ticks that launch, what
// each launch carries in its layers, the sounds, what the effect does to itself, and the rising
// sparks' random words drawn again from the seeded source.
#include "NewerFxFixture.h"

#include "effect/Effect.h"
#include "effect/skill/NewerFx.h"
#include "platform/text/Codepage.h"
#include "world/View.h"

using namespace effect_test;

namespace {

// Pairs launches with sounds in a single run, so a table row can state both and be checked without
// starting its effect twice.
class GuardGroundMarkEffectsTest : public NewerFxTest {
  protected:
    /// (frame, wave) of every wave heard over the frames run by `FramesHearing`.
    std::vector<std::pair<int, std::string>> heardOn;

    /// Frames 0 to n - 1 alone, as `Frames` runs them, noting on which frame each wave sounds.
    std::map<int, std::vector<CEffectPrim*>> FramesHearing(CVelEffect* e, int n) {
        std::map<int, std::vector<CEffectPrim*>> out;
        // A test may call this once per table row, so the record starts afresh and holds only the
        // latest run.
        heardOn.clear();
        for (int i = 0; i < n; ++i) {
            // The frame number is read before the step, because stepping moves the counter on.
            // Read afterwards, a launch on frame 5 would be filed under 6.
            const int f = e->m_frame;
            // The fixture's list of waves keeps growing, so the entries past this size are the
            // ones this frame added. The names are turned from code page 949 into UTF-8 to compare
            // equal with the literals in the tables.
            const size_t before = waves.size();
            auto launched = Frame(e);
            for (size_t k = before; k < waves.size(); ++k)
                heardOn.emplace_back(f, plat::codepage::ToUtf8(waves[k].wave, 949));
            // Frames without a launch get no entry, which lets the map's keys serve as the list of
            // launch frames.
            if (!launched.empty())
                out[f] = launched;
        }
        return out;
    }
    static std::vector<int> EveryThird(int from, int to) {
        std::vector<int> out;
        // Both ends count when the step lands on them: 27 to 54 gives ten frames, 27, 30 and so on
        // up to 54.
        for (int f = from; f <= to; f += 3)
            out.push_back(f);
        return out;
    }
};

} // namespace

TEST_F(GuardGroundMarkEffectsTest, EachRowLaunchesItsPrimitivesOnItsTicksWithItsSounds) {
    using Heard = std::vector<std::pair<int, std::string>>;
    const struct {
        int id;
        int frames;
        std::vector<int> launchFrames;
        size_t perFrame;
        int kind;
        const char* texture;
        uint32_t renderFlags;
        float size;
        const char* layersOn;
        Heard sounds;
    } cases[] = {
        {337, 100, {5}, 2, 75, "effect\\magic_green.tga", 5, 9, "1111", {}},
        {834, 100, {5}, 2, 75, "effect\\magic_green.tga", 5, 9, "1111", {}},
        {590, 100, {15}, 2, 75, "effect\\magic_blue.tga", 5, 4, "1111", {}},
        {444, 80, {0}, 2, 75, "effect\\magic_blue.tga", 5, 4, "1111", {{0, "effect\\T_효과음1.wav"}}},
        {345, 100, {0}, 1, 76, "effect\\wing003.bmp", 5, 4, "1100", {}},
        // The ground marks and the half disc keep the primitive's own size.
        {335, 100, {0}, 1, 72, "effect\\poison_f.bmp", 0x201, 1, "1000", {}},
        {669, 60, {0}, 1, 72, "effect\\white02.bmp", 0x201, 1, "1000", {{1, "effect\\wideb.wav"}}},
        {673, 100, {0}, 1, 72, "effect\\white02.bmp", 0x201, 1, "1000", {}},
        {339,
         90,
         EveryThird(27, 54),
         1,
         73,
         "effect\\ring_yellow.tga",
         5,
         5,
         "1100",
         {{20, "permeter_attack.wav"}, {30, "effect\\EF_MagnumBreak.wav"}}},
        {410, 100, {0}, 1, 93, "effect\\alpha_center.tga", 5, 1, "1000", {}},
        {336, 30, {0}, 1, 61, "effect\\guardK.tga", 5, 11, "1000", {{0, "effect\\kyrie_guard.wav"}}},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto by = FramesHearing(e, c.frames);
        // The loop below visits only frames that launched something, so this comparison is what
        // catches a row that launches nothing or on the wrong tick.
        EXPECT_EQ(FramesOf(by), c.launchFrames) << c.id;
        for (const auto& [f, prims] : by) {
            // The count is asserted for each launch frame on its own, so 2 means two primitives on
            // the same tick and not two over the run.
            ASSERT_EQ(prims.size(), c.perFrame) << c.id << "@" << f;
            for (const CEffectPrim* p : prims) {
                EXPECT_EQ(p->m_kind, c.kind) << c.id;
                EXPECT_EQ(TextureOf(*p), c.texture) << c.id;
                EXPECT_EQ(p->m_renderFlags, c.renderFlags) << c.id;
                EXPECT_EQ(p->m_size, c.size) << c.id;
                EXPECT_EQ(LayersOn(*p), c.layersOn) << c.id;
                EXPECT_EQ(p->m_duration, e->m_duration) << c.id;
            }
        }
        // Order, frame and repeats all matter here: a wave played twice or one frame late fails
        // the row, and an empty list demands silence.
        EXPECT_EQ(heardOn, c.sounds) << c.id;
    }
}

TEST_F(GuardGroundMarkEffectsTest, CircleBurstsTurnTheirLayersAQuarterApartFromTheCallsOffset) {
    const struct {
        int id;
        float width;
        uint8_t slow;
    } cases[] = {{337, 2, 0}, {834, 2, 0}, {590, 1.5f, 0}, {444, 0, 1}};
    for (const auto& c : cases) {
        // Thirty frames cover the latest burst among these rows, which comes on frame 15.
        // Flattening the map puts the two calls of the tick in launch order, and the index n below
        // relies on that.
        const auto all = All(Frames(Start(c.id), 30));
        ASSERT_EQ(all.size(), 2u) << c.id;
        // The first call of the tick turns by 0, the second by 45.
        for (int n = 0; n < 2; ++n)
            for (int i = 0; i < 4; ++i) {
                const RingSlot& s = all[static_cast<size_t>(n)]->m_ring[i];
                EXPECT_EQ(s.tick, 0) << c.id;
                // The layers lie 90 degrees apart and the second call adds 45, so its last layer
                // starts at 90 * 3 + 45 = 315.
                EXPECT_EQ(s.startAngle, 90 * i + 45 * n) << c.id << " " << n << " " << i;
                EXPECT_EQ(s.height, c.width) << c.id;
                EXPECT_EQ(s.alpha, 0) << c.id;
                EXPECT_EQ(s.radius, 2.0f) << c.id;
                EXPECT_EQ(s.pointHeight[0], 1.0f) << c.id;
                EXPECT_EQ(s.pointFlag[0], c.slow) << c.id;
            }
    }
}

TEST_F(GuardGroundMarkEffectsTest, BlueCirclesBurstOnEveryCallTheirRowOnlyOnFifteen) {
    // The handler is called directly here, past the row that limits it to frame 15. It must launch
    // on each of these ticks and return true, so the tick check belongs to the row's side and not
    // to this function.
    for (int tick : {0, 3, 15, 99}) {
        CVelEffect* e = Start(590);
        e->m_frame = tick;
        EffectCall call;
        call.args[0] = 45;
        const auto launched = LaunchedBy(*e, [&] { EXPECT_TRUE(newer_fx::ProcessBlueCircles(*e, call)); });
        ASSERT_EQ(launched.size(), 1u) << tick;
        // The offset travels in args[0]: layer 3 starts at 270 + 45 = 315.
        EXPECT_EQ(launched[0]->m_ring[3].startAngle, 315) << tick;
    }
    // The green circles burst on tick 5 only, whoever calls them.
    for (int tick : {0, 4, 6, 15}) {
        CVelEffect* e = Start(337);
        e->m_frame = tick;
        const auto launched = LaunchedBy(*e, [&] { newer_fx::ProcessGreenCircles(*e, EffectCall{}); });
        EXPECT_TRUE(launched.empty()) << tick;
    }
}

TEST_F(GuardGroundMarkEffectsTest, GreenCirclesEndWithTheirAnimationOnlyOnTheUnturnedCall) {
    // No animation file here: the step reports its end at once.
    CVelEffect* e = Start(337);
    // The two results below depend on there being no animation. With one loaded, the unturned call
    // would not have to report an end on its first step.
    ASSERT_EQ(e->m_strAnim, nullptr);
    EffectCall unturned, turned;
    turned.args[0] = 45;
    EXPECT_FALSE(newer_fx::ProcessGreenCircles(*e, unturned));
    EXPECT_TRUE(newer_fx::ProcessGreenCircles(*e, turned));
    // The row's results are not read: the effect lives on to its duration.
    Frames(e, 120);
    EXPECT_TRUE(alive);
}

TEST_F(GuardGroundMarkEffectsTest, PulseRingsLaunchTenPairsThatNarrowWidenAndFlatten) {
    CVelEffect* e = Start(339);
    const auto by = Frames(e, 100);
    ASSERT_EQ(FramesOf(by), EveryThird(27, 54));
    for (const auto& [f, prims] : by) {
        // The shape follows the frame number, counted from 25, so t runs from 2 to 29. Height goes
        // from 18.6 down to -0.3 and radius from 5.4 up to 10.8, while the tilt of layer 0 falls
        // from 66 to 12 and that of layer 1 from 58 to 4.
        const int t = f - 25;
        for (int i = 0; i < 2; ++i) {
            const RingSlot& s = prims[0]->m_ring[i];
            EXPECT_EQ(s.tick, 0);
            EXPECT_EQ(s.arc, 360);
            EXPECT_FLOAT_EQ(s.height, 20 - 0.7f * F(t)) << f;
            EXPECT_EQ(s.startAngle, 6 * t + 9 * i) << f;
            EXPECT_EQ(s.alpha, 0);
            EXPECT_FLOAT_EQ(s.radius, 5 + 0.2f * F(t)) << f;
            EXPECT_EQ(s.tilt, 2 * (35 - 4 * i - t)) << f << " " << i;
            EXPECT_EQ(s.param, i) << "layer 0 the bright kind, layer 1 the faint";
        }
    }
    EXPECT_EQ(e->m_counter, 10) << "the count of launches";
}

TEST_F(GuardGroundMarkEffectsTest, PulseRingsStopAtTheirCountAndStartItAgainOnTheFirstTick) {
    // The counter goes up on a launch tick even when the limit blocks the launch: 9 becomes 10
    // with a launch, 10 becomes 11 without one. Ticks 26 and 57 fall outside the span and leave it
    // alone, and tick 0 sets it back to 0, here from 7.
    const struct {
        int tick;
        int countBefore;
        size_t launched;
        int countAfter;
    } cases[] = {
        {27, 9, 1, 10}, {27, 10, 0, 11}, {54, 40, 0, 41}, {26, 0, 0, 0}, {57, 0, 0, 0}, {0, 7, 0, 0},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(339);
        e->m_frame = c.tick;
        e->m_counter = c.countBefore;
        EffectCall call;
        // A direct call bypasses the row, so the test supplies the texture name itself.
        call.texts[0] = "effect\\ring_yellow.tga";
        const auto launched = LaunchedBy(*e, [&] { EXPECT_TRUE(newer_fx::ProcessPulseRings(*e, call)); });
        EXPECT_EQ(launched.size(), c.launched) << c.tick << " " << c.countBefore;
        EXPECT_EQ(e->m_counter, c.countAfter) << c.tick << " " << c.countBefore;
    }
}

TEST_F(GuardGroundMarkEffectsTest, WingsStartOpenAtFullWidthAboveTheFeetAndFlapOncePerTick) {
    CVelEffect* e = Start(345);
    const auto prims = Frame(e);
    ASSERT_EQ(prims.size(), 1u);
    // This refers to the launched primitive itself and not to a copy, so the second loop sees what
    // the ticks below have done to it.
    const CEffectPrim& p = *prims[0];
    for (int k = 0; k < 2; ++k) {
        const RingSlot& s = p.m_ring[k];
        EXPECT_EQ(s.tick, 0);
        EXPECT_EQ(s.height, 10.0f);
        EXPECT_EQ(s.radius, 2.0f);
        EXPECT_EQ(s.pointHeight[0], -8.0f);
        EXPECT_EQ(s.startAngle, 0);
        EXPECT_EQ(s.arc, 0);
        EXPECT_EQ(s.alpha, 200);
        EXPECT_EQ(s.tilt, 0);
    }
    // The flap phase moves a degree per logic tick, whatever the frame rate; the roots stay nine
    // units above the feet (y grows downward), where they can be seen.
    Ticks(12, 4);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(p.m_ring[k].tilt, 12) << k;
        EXPECT_FLOAT_EQ(p.m_ring[k].pointHeight[0], -9.0f) << k;
    }
}

TEST_F(GuardGroundMarkEffectsTest, GroundMarksRaiseTheEffectAndCarryTheirVariant) {
    const struct {
        int id;
        uint8_t variant;
    } cases[] = {{335, 0}, {669, 1}, {673, 2}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto prims = Frame(e);
        ASSERT_EQ(prims.size(), 1u) << c.id;
        const RingSlot& s = prims[0]->m_ring[0];
        EXPECT_EQ(s.tick, 0) << c.id;
        EXPECT_EQ(s.radius, 30.0f) << c.id;
        EXPECT_EQ(s.height, 0.0f) << c.id;
        EXPECT_EQ(s.alpha, 0) << c.id;
        EXPECT_EQ(s.pointFlag[10], c.variant) << c.id;
        // Y grows downward, so subtracting 9 lifts the mark above the player's point. The lift
        // lasts for the launch frame only, as the next frame shows.
        EXPECT_FLOAT_EQ(e->m_pos.y, PlayerPos().y - 9) << c.id;
        // Later ticks take the owner's place again.
        Frame(e);
        EXPECT_EQ(PointText(e->m_pos), PointText(PlayerPos())) << c.id;
    }
}

TEST_F(GuardGroundMarkEffectsTest, EndlessGroundMarksStartOverJustBeforeTheirEnd) {
    // The restart begins at 99999998, one frame short of the duration. The counter then reads 1
    // and not 0, because the restarted frame runs as frame 0, launches, and is counted in the same
    // step.
    const struct {
        int frame;
        size_t launched;
        int frameAfter;
    } cases[] = {{99999997, 0, 99999998}, {99999998, 1, 1}, {99999999, 1, 1}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(335);
        // The ordinary launch on frame 0 is used up first, so a launch seen later can only come
        // from starting over.
        Frame(e);
        e->m_frame = c.frame;
        e->m_duration = 99999999;
        const auto launched = Frame(e);
        EXPECT_EQ(launched.size(), c.launched) << c.frame;
        EXPECT_TRUE(alive) << c.frame;
        EXPECT_EQ(e->m_frame, c.frameAfter) << c.frame;
        EXPECT_EQ(e->m_duration, 99999999) << c.frame;
    }
}

TEST_F(GuardGroundMarkEffectsTest, TheHalfDiscFacesTheCameraOfItsLaunchAndStaysWhereItStarted) {
    // The turn is 360 minus the longitude with its fraction cut off first: 30.7 gives 360 - 30 =
    // 330, where cutting after the subtraction would give 329. A negative longitude is not
    // wrapped, so -20 gives 380.
    const struct {
        float longitude;
        int16_t turn;
    } cases[] = {{0, 360}, {30.7f, 330}, {359.9f, 1}, {-20, 380}};
    for (const auto& c : cases) {
        // The camera has to be turned before the first frame, since the launch stores the angle in
        // the layer.
        mode->m_view->m_curLongitude = c.longitude;
        CVelEffect* e = Start(410);
        const vector3d start = PlayerPos();
        const auto prims = Frame(e);
        ASSERT_EQ(prims.size(), 1u) << c.longitude;
        const RingSlot& s = prims[0]->m_ring[0];
        EXPECT_EQ(s.param, c.turn) << c.longitude;
        EXPECT_EQ(s.tilt, c.turn) << c.longitude;
        EXPECT_EQ(s.tick, 0);
        EXPECT_EQ(s.alpha, 0);
        EXPECT_EQ(s.radius, 50.0f);
        EXPECT_EQ(s.arc, 180);
        EXPECT_EQ(s.startAngle, 0);
        // The player steps 15 units aside after the launch; an effect that followed its owner
        // would move too. The player is put back afterwards so that the next case starts from the
        // same point.
        world->m_player->m_pos = start + vector3d{15, 0, 0};
        Frame(e);
        EXPECT_EQ(PointText(e->m_pos), PointText(start)) << c.longitude;
        world->m_player->m_pos = start;
    }
    mode->m_view->m_curLongitude = 0;
}

TEST_F(GuardGroundMarkEffectsTest, RisingSparkWordsReplayFromTheSeededSource) {
    CVelEffect* e = Start(254);
    const auto prims = Frame(e);
    ASSERT_EQ(prims.size(), 1u);
    const CEffectPrim& p = *prims[0];
    // Going back to the seed replays the launch's own draws, so the expectations must draw in
    // exactly the launch's order. Each layer takes 12 numbers, 48 over the four, and one draw too
    // many or too few shifts all that follow.
    plat::SeedRandom(1);
    for (int k = 0; k < 4; ++k) {
        const RingSlot& s = p.m_ring[k];
        // Four heights first, then each spark's offset and phase.
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(s.extra[1 + 3 * j], -F(R() % 10)) << k << " " << j;
        // Each spark owns four consecutive slots and uses the last two: spark 1 has its offset in
        // slot 6 and its phase in slot 7.
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(s.pointHeight[4 * j + 2], F(R() % 5)) << k << " " << j;
            EXPECT_EQ(s.pointHeight[4 * j + 3], F(R() % 360)) << k << " " << j;
        }
    }
}

TEST_F(GuardGroundMarkEffectsTest, TheRowsOfTheCirclesWingsAndMarksCallBuiltHandlers) {
    // Several rows share a handler: 834 uses that of 337, and 669 and 673 use that of 335. A
    // change to one of these reaches all of its rows.
    ExpectRowsCallBuilt({{337, "ProcessEffect337"},
                         {834, "ProcessEffect337"},
                         {590, "ProcessEffect590"},
                         {444, "ProcessEffect444"},
                         {345, "ProcessEffect345"},
                         {335, "ProcessEffect335"},
                         {669, "ProcessEffect335"},
                         {673, "ProcessEffect335"},
                         {339, "ProcessEffect339"},
                         {410, "ProcessEffect410"}});
}
