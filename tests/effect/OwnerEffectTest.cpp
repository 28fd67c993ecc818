// Skill effects acting on their owner: the colour, the render modifiers and their phases, the
// rotation, the sounds and messages, and the copies left in the world, frame by frame.
#include "SkillEffectFixture.h"

#include "Golden.h"
#include "Maps.h"
#include "Sprites.h"

#include "actor/PcCopies.h"
#include "effect/OwnerEffects.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"

#include <cmath>
#include <map>
#include <set>

using namespace effect_test;

namespace {

/// What the owner showed after one frame of an effect.
struct OwnerFrame {
    uint32_t flags = 0;
    // The colour without its alpha byte, which RunFrames masks off.
    uint32_t rgb = 0;
    float rotation = 0;
};

class OwnerEffectTest : public SkillEffectTest {
  protected:
    void SetUp() override {
        SkillEffectTest::SetUp();
        // The hook receives calls whose handler is null. Each is kept twice: as "id:name" text for
        // the fixture, and as a Call with its tick and first arguments for the tests below.
        PendingEffectHook() = [this](CVelEffect& e, const EffectCall& c) {
            pendingCalls.push_back(std::to_string(e.m_effectId) + ":" + c.name);
            callLog.push_back({tick, c.name, c.args[0], c.texts[0]});
        };
        // Restarts the random source, so a test does not depend on what ran before it.
        plat::SeedRandom(1);
    }
    struct Call {
        int tick;
        std::string name;
        int32_t arg;
        std::string text;
    };
    std::vector<Call> callLog;

    /// Runs the effect's frames up to `last`, the owner drawn before each tick so each frame's
    /// requests stand alone; the owner's state after each frame, by frame.
    std::map<int, OwnerFrame> RunFrames(CVelEffect* e, CRenderObject* owner, int last) {
        std::map<int, OwnerFrame> out;
        // The loop ends when the effect leaves the world or its count passes `last`. An effect
        // that starts its count again before `last` would never leave it, so `last` must lie below
        // any restart.
        while (InWorld(e) && e->m_frame <= last) {
            // Read before the tick because the tick advances the count: the state stored under f
            // is what frame f produced. A frame the effect never reached has no entry, and at()
            // throws for it.
            const int f = e->m_frame;
            owner->m_wasDrawn = 1;
            Ticks(1);
            out[f] = {owner->m_renderFlags, owner->m_argb & 0xFFFFFF, owner->m_rotation};
        }
        return out;
    }
    CRenderObject* Player() { return world->m_player; }
    /// Takes a still running effect out of the world before the next case.
    void Remove(CVelEffect* e) {
        // An effect that ended by itself is no longer in the world's list and must not be deleted
        // a second time.
        if (!InWorld(e))
            return;
        // Taken off the list before the delete, so that no later tick meets a pointer to a freed
        // effect.
        world->m_objectList.erase(std::remove(world->m_objectList.begin(), world->m_objectList.end(), e),
                                  world->m_objectList.end());
        delete e;
    }
    /// The player gets a body to be seen: a pale figure, the same in every direction.
    void DressPlayer() {
        vel::test::SprFile spr;
        vel::test::SprTrueImage body;
        body.width = 20;
        body.height = 36;
        for (int y = 0; y < body.height; ++y)
            for (int x = 0; x < body.width; ++x) {
                // A dark border one pixel wide. Inside it the rows above 10 get a skin tone and
                // the rest a pale grey, so the head stands apart from the body.
                const bool edge = x == 0 || y == 0 || x == body.width - 1 || y == body.height - 1;
                body.argb.push_back(edge ? 0xFF303030u : (y < 10 ? 0xFFF0D0B0u : 0xFFE0E0E0u));
            }
        spr.trueColour.push_back(body);
        vel::test::ActFile act;
        // Sixteen actions of one motion and one clip each, all alike, so a change of action or
        // direction does not alter the figure.
        for (int a = 0; a < 16; ++a) {
            vel::test::ActMotionDef m;
            vel::test::ActClip c;
            c.x = 0;
            // Minus half of the body's 36 pixels of height.
            c.y = -18;
            c.type = 1;
            c.width = body.width;
            c.height = body.height;
            m.clips.push_back(c);
            act.actions.push_back({m});
        }
        folder.Write("data/sprite/owner/body.act", act.Bytes());
        folder.Write("data/sprite/owner/body.spr", spr.Bytes());
        auto* pc = dynamic_cast<CPc*>(world->m_player);
        // A failed ASSERT leaves only this helper, and the calling test goes on with an undressed
        // player.
        ASSERT_NE(pc, nullptr);
        pc->LoadLayerAct(0, "owner\\body.act");
        pc->LoadLayerSpr(0, "owner\\body.spr");
    }
    /// The fixture map drawn after the effect's frames 0 to `frame` on the player.
    void ExpectPicture(int id, int frame, const char* file) {
        DressPlayer();
        // Seeded after the dressing and right before the launch, so the effect's draws start from
        // the same number each time the picture is made.
        plat::SeedRandom(1);
        ASSERT_NE(LaunchOn(OwnerKind::Player, id), nullptr);
        // Frames count from 0, so a picture of frame 20 needs 21 runs.
        Run(frame + 1);
        EXPECT_TRUE(vel::test::golden::MatchesGolden(std::string("effect/golden/") + file,
                                                     vel::test::golden::FrameOf(output)));
    }
    int CopiesInWorld() const {
        int n = 0;
        // Objects of classes derived from either type count as well, and an object counts once
        // whichever cast succeeds.
        for (const CGameObject* o : world->m_objectList)
            n += dynamic_cast<const CPcCopy*>(o) || dynamic_cast<const CHalluNPC*>(o) ? 1 : 0;
        return n;
    }
};

} // namespace

// ---------------------------------------------------------------- blinks and tints

TEST_F(OwnerEffectTest, RedBlinkKeepsItsWindowAndParity) {
    // The colour hold keeps the player's own return to white out of the frames, which then show
    // what the effect alone left.
    Player()->m_isColorLocked = 1;
    CVelEffect* e = LaunchOn(OwnerKind::Player, 521);
    const auto frames = RunFrames(e, Player(), 51);
    // The window runs from frame 10 to 50: even frames ask for red with flags 0x9, odd ones for
    // white with 0x8. At 51 the flags are gone, but the red of frame 50 stays because nothing
    // brings the held colour back.
    const struct {
        int frame;
        uint32_t flags, rgb;
    } cases[] = {
        {9, 0, 0xFFFFFF}, {10, 0x9, 0xFF0000}, {11, 0x8, 0xFFFFFF}, {50, 0x9, 0xFF0000}, {51, 0, 0xFF0000}};
    for (const auto& c : cases) {
        EXPECT_EQ(frames.at(c.frame).flags, c.flags) << c.frame;
        EXPECT_EQ(frames.at(c.frame).rgb, c.rgb) << c.frame;
    }
}

TEST_F(OwnerEffectTest, AfterTheBlinkThePlayerStepsBackToWhiteByItself) {
    // The same effect as above without the colour hold: once the window closes, green and blue
    // climb by 8 a tick, 0x00, 0x08, 0x10.
    CVelEffect* e = LaunchOn(OwnerKind::Player, 521);
    const auto frames = RunFrames(e, Player(), 52);
    EXPECT_EQ(frames.at(50).rgb, 0xFF0000u);
    EXPECT_EQ(frames.at(51).rgb, 0xFF0808u);
    EXPECT_EQ(frames.at(52).rgb, 0xFF1010u);
}

TEST_F(OwnerEffectTest, RingTintAsksOnlyOnTheFirstTwoFramesOfFour) {
    CVelEffect* e = LaunchOn(OwnerKind::Player, 934);
    const auto frames = RunFrames(e, Player(), 36);
    for (int f = 0; f <= 36; ++f) {
        // Within the window the remainder by four decides: 12 and 33 leave 0 and 1 and are tinted,
        // 14 leaves 2 and is not.
        const bool asked = f >= 10 && f <= 34 && f % 4 < 2;
        EXPECT_EQ(frames.at(f).flags, asked ? 0x9u : 0u) << f;
    }
    // Repeats four frames by number, so that a slip in the formula above cannot hide one in the
    // effect.
    EXPECT_TRUE(frames.at(12).flags && frames.at(33).flags && !frames.at(14).flags && !frames.at(11).flags);
}

TEST_F(OwnerEffectTest, FadingBlueTintFollowsTheFrame) {
    CVelEffect* e = LaunchOn(OwnerKind::Player, 1207);
    const auto frames = RunFrames(e, Player(), 81);
    // Both checked colours fit red and green at 250 less twice the frame: 150 (0x96) at 50 and 90
    // (0x5A) at 80. Blue stays at 250.
    EXPECT_EQ(frames.at(50).rgb, 0x9696FAu);
    EXPECT_EQ(frames.at(80).rgb, 0x5A5AFAu);
    EXPECT_EQ(frames.at(50).flags, 0x8u);
    EXPECT_EQ(frames.at(81).flags, 0u);
}

TEST_F(OwnerEffectTest, RestartingEffectsOutliveTheirDuration) {
    for (int id : {1131, 421, 1122}) {
        CVelEffect* e = LaunchOn(OwnerKind::Player, id);
        // The last frame before the duration would end the effect. With a duration of 100 the test
        // enters at 98, sees 99 after one tick, and after the next finds the effect alive at 1.
        const int restart = GetEffectDurationOf(id) - 1;
        e->m_frame = restart - 1;
        Ticks(1);
        EXPECT_EQ(e->m_frame, restart) << id;
        Ticks(1);
        ASSERT_TRUE(InWorld(e)) << id;
        EXPECT_EQ(e->m_frame, 1) << id;
    }
}

TEST_F(OwnerEffectTest, BlinksOnAMonsterAndAnItemToo) {
    for (OwnerKind kind : {OwnerKind::Monster, OwnerKind::Item}) {
        CAbleToMakeEffect* owner = Owner(kind);
        // Even frames are green and odd ones white, so frames 0 and 1 together show the blink on
        // owners other than the player.
        CVelEffect* e = owner->LaunchEffect(538, 0, 0, 0, 0);
        const auto frames = RunFrames(e, owner, 1);
        EXPECT_EQ(frames.at(0).rgb, 0x00FF00u);
        EXPECT_EQ(frames.at(1).rgb, 0xFFFFFFu);
    }
}

// ---------------------------------------------------------------- modifiers

TEST_F(OwnerEffectTest, ModifierValuesFollowTheFrame) {
    const struct {
        int id;
        uint32_t bit;
        int frame;
        bool set;
        // 540 falls from 45 at frame 0 to 0 at frame 15 and lets its bit go at 16. 1224 starts
        // only at frame 14 and counts from there, so frame 49 gives 35.
        int value; ///< the phase after the frame (-1: not checked)
    } cases[] = {
        {540, 0x10, 0, true, 45},    {540, 0x10, 15, true, 0},      {540, 0x10, 16, false, -1},
        {543, 0x4000, 26, true, 25}, {543, 0x4000, 160, true, 15},  {656, 0x80000, 39, true, 5},
        {1224, 0x40, 13, false, -1}, {1224, 0x40, 14, true, 0},     {1224, 0x40, 49, true, 35},
        {442, 0x8000, 8, true, 8},   {544, 0x40000, 300, true, 25}, {667, 0x2, 24, true, 192},
        {549, 0x4000, 10, true, 30}, {488, 0x800, 250, true, 150},  {420, 0x10, 60, true, 45},
    };
    for (const auto& c : cases) {
        CVelEffect* e = LaunchOn(OwnerKind::Player, c.id);
        // Every frame from 0 is played, not only the checked one, because a phase may build on
        // what earlier frames left.
        const auto frames = RunFrames(e, Player(), c.frame);
        EXPECT_EQ((frames.at(c.frame).flags & c.bit) != 0, c.set) << c.id << " at " << c.frame;
        if (c.value >= 0) {
            EXPECT_EQ(OwnerFxValue(*Player(), c.bit), c.value) << c.id << " at " << c.frame;
        }
        // Left in the world, this effect would keep asking beside the next case's and, standing
        // earlier in the list, would win the value.
        Remove(e);
    }
}

// The blue outline copies of a player are drawn with the alpha the outline effects set; 427 alone
// puts its value into the effect phase and leaves the alpha alone.
TEST_F(OwnerEffectTest, OutlineEffectsSetTheAlphaTheCopiesAreDrawnWith) {
    CVelEffect* outline = LaunchOn(OwnerKind::Player, 424);
    RunFrames(outline, Player(), 30);
    EXPECT_TRUE(Player()->m_renderFlags & 0x800);
    EXPECT_EQ(Player()->m_haloAlpha, 30);
    Remove(outline);
    Player()->m_renderFlags = 0;
    // A marker value that neither effect would set: still finding 7 at the end shows that 427 did
    // not touch the alpha, while its own value, 70, appears in the effect phase.
    Player()->m_haloAlpha = 7;
    Player()->m_effectPhase = 0;
    CVelEffect* other = LaunchOn(OwnerKind::Player, 427);
    RunFrames(other, Player(), 20);
    EXPECT_TRUE(Player()->m_renderFlags & 0x800);
    EXPECT_EQ(Player()->m_effectPhase, 70);
    EXPECT_EQ(Player()->m_haloAlpha, 7);
    Remove(other);
}

TEST_F(OwnerEffectTest, TheFirstRequestOfATickSetsTheValue) {
    // Two shrinking effects on one owner: the earlier one in the world's list wins the value.
    LaunchOn(OwnerKind::Player, 420); // stretch = f while f <= 45
    LaunchOn(OwnerKind::Player, 421); // stretch = 45
    // 420 asks for 0, 1, 2 over these frames and 421 asks for 45 each time. Reading f shows that
    // the effect launched first prevails and the later request does not overwrite it.
    for (int f = 0; f < 3; ++f) {
        // Marking the owner as drawn lets each tick begin a new round of requests; without it the
        // frames would not stand apart.
        Player()->m_wasDrawn = 1;
        Ticks(1);
        EXPECT_TRUE(Player()->m_renderFlags & 0x10);
        EXPECT_EQ(Player()->m_shrinkPhase, f);
    }
}

TEST_F(OwnerEffectTest, EachBitWritesThePhaseItsDrawingReads) {
    // Several bits share one field: three write the halo alpha and three the tint phase. Effects
    // using bits of the same group on one owner therefore compete for a single value.
    const struct {
        uint32_t bit;
        const uint8_t* byte;
    } cases[] = {{0x10, &Player()->m_shrinkPhase},  {0x400, &Player()->m_growPhase},
                 {0x2, &Player()->m_haloAlpha},     {0x80000, &Player()->m_haloAlpha},
                 {0x800, &Player()->m_haloAlpha},
                 {0x4000, &Player()->m_tintPhase},  {0x20000, &Player()->m_tintPhase},
                 {0x40000, &Player()->m_tintPhase}, {0x8000, &Player()->m_renderPulse}};
    for (const auto& c : cases) {
        // 0x1FF is 511, more than a byte holds; the stored phase must read 0xFF.
        SetOwnerFxValue(*Player(), c.bit, 0x1FF);
        EXPECT_EQ(*c.byte, 0xFF) << c.bit;
    }
    // These five bits share the effect phase, which is wider than a byte, so 300 is kept whole.
    for (uint32_t bit : {0x20u, 0x40u, 0x1000u, 0x2000u, 0x10000u}) {
        SetOwnerFxValue(*Player(), bit, 300);
        EXPECT_EQ(Player()->m_effectPhase, 300) << bit;
    }
}

// ---------------------------------------------------------------- spins

TEST_F(OwnerEffectTest, SpinsWrapAboveOrAtThreeSixty) {
    // Each first step adds 12 degrees. From 355 that is 367, wrapped to 7 by every id. From 348 it
    // is exactly 360, which 501 and 890 keep because they wrap only above 360, while 837 wraps at
    // 360 and gives 0.
    const struct {
        int id;
        float start;
        int frame;
        float after;
    } cases[] = {
        {501, 355, 0, 7}, {501, 348, 0, 360}, {890, 348, 0, 360}, {837, 348, 0, 0}, {837, 355, 0, 7}};
    for (const auto& c : cases) {
        Player()->m_rotation = c.start;
        CVelEffect* e = LaunchOn(OwnerKind::Player, c.id);
        Ticks(1);
        EXPECT_FLOAT_EQ(Player()->m_rotation, c.after) << c.id << " from " << c.start;
        Remove(e);
    }
}

TEST_F(OwnerEffectTest, AStandingPlayerIsDrawnFacingEveryWayTheSpinTurnsIt) {
    auto* actor = dynamic_cast<CGameActor*>(Player());
    ASSERT_NE(actor, nullptr);
    // The spin applies only to an actor standing in state 0, so the test first makes sure the
    // player is in it.
    ASSERT_EQ(actor->m_stateId, 0);
    Player()->m_rotation = 0;
    LaunchOn(OwnerKind::Player, 501);
    // 40 frames turn it by 702 degrees: the action it is drawn with passes all eight directions.
    std::set<int> directions;
    for (int i = 0; i < 40; ++i) {
        Ticks(1);
        // The difference from the base action is the direction the figure is drawn in, 0 to 7.
        directions.insert(Player()->m_curAction - Player()->m_baseAction);
    }
    EXPECT_EQ(directions, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(OwnerEffectTest, ScheduleBStopsAfterFrameFortyFive) {
    Player()->m_rotation = 0;
    CVelEffect* e = LaunchOn(OwnerKind::Player, 890);
    // The steps add up to 46 frames, so frame 45 is the last one that turns the owner. Their 954
    // degrees less two full turns leave 234, which then holds to frame 50.
    const auto frames = RunFrames(e, Player(), 50);
    // 12 x 8 + 18 x 8 + 24 x 5 + 48 x 5 + 24 x 7 + 18 x 5 + 12 x 8, wrapped above 360.
    EXPECT_FLOAT_EQ(frames.at(45).rotation, frames.at(50).rotation);
    EXPECT_NE(frames.at(44).rotation, frames.at(45).rotation);
}

TEST_F(OwnerEffectTest, StandingSpinLeavesAWalkerAlone) {
    auto* actor = dynamic_cast<CGameActor*>(Player());
    ASSERT_NE(actor, nullptr);
    // Any state but standing would do; state 1 keeps the rotation at 10 while the row's sound
    // still plays, as sounds do not depend on the state.
    actor->m_stateId = 1;
    Player()->m_rotation = 10;
    LaunchOn(OwnerKind::Player, 501);
    Ticks(3);
    EXPECT_FLOAT_EQ(Player()->m_rotation, 10);
    EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\EF_BeginSpell.wav"});
}

TEST_F(OwnerEffectTest, LastSpinOfAnActorPutsBackTheSavedRotation) {
    auto* actor = dynamic_cast<CGameActor*>(Player());
    // Value 1 marks that a rotation was saved, and value 0 holds it in thousandths of a degree.
    // 123456 comes back as 123, not 123.456, and the mark is cleared once it has been used.
    actor->SetEffectValue(1, 1);
    actor->SetEffectValue(0, 123456);
    CVelEffect* e = LaunchOn(OwnerKind::Player, 837);
    EXPECT_EQ(TicksUntilGone(e, 100), 60);
    EXPECT_EQ(actor->GetEffectValue(1), 0);
    EXPECT_FLOAT_EQ(Player()->m_rotation, 123);
    // An item turns but has nothing to put back.
    CAbleToMakeEffect* item = Owner(OwnerKind::Item);
    item->m_rotation = 0;
    CVelEffect* i = item->LaunchEffect(837, 0, 0, 0, 0);
    EXPECT_EQ(TicksUntilGone(i, 100), 60);
    // Sixty steps of 12 degrees make 720, two whole turns, so the item ends at 0 where it started.
    EXPECT_FLOAT_EQ(item->m_rotation, std::fmod(60.0f * 12.0f, 360.0f));
}

// ---------------------------------------------------------------- sounds, shakes, calls, messages

TEST_F(OwnerEffectTest, FlyingKickSoundFallsAtTheListener) {
    CVelEffect* e = LaunchOn(OwnerKind::Player, 553);
    RunFrames(e, Player(), 70);
    std::vector<std::pair<int, float>> heard;
    // The tick recorded with a sound is one ahead of the effect's frame, hence the subtraction.
    for (const Heard& h : waves)
        heard.push_back({h.tick - 1, h.y});
    // One sound every 15 frames from frame 5, each 15 units lower in y than the last. The fifth
    // would be at -60 but is held at -50.
    const std::vector<std::pair<int, float>> expected = {{5, 0}, {20, -15}, {35, -30}, {50, -45}, {65, -50}};
    EXPECT_EQ(heard, expected);
    // Both operations run on every frame, sound or none: the row's operation is built, so a copy
    // whose calls have no handler shows them through the pending hook.
    callLog.clear();
    EffectRow row = EffectRowOf(553);
    for (EffectCall& c : row.calls)
        c.handler = nullptr;
    CVelEffect* copy = LaunchOn(OwnerKind::Player, 553);
    // The frame is set by hand and the row run directly, so the count is exactly frames 0 to 70.
    // With two calls a frame that makes 142.
    for (int f = 0; f <= 70; ++f) {
        copy->m_frame = f;
        RunEffectRow(*copy, row);
    }
    EXPECT_EQ(std::count_if(callLog.begin(), callLog.end(),
                            [](const Call& c) { return c.name == "ProcessEffect553"; }),
              2 * 71);
}

TEST_F(OwnerEffectTest, HolyCrossIsHeardAtTheListener) {
    CAbleToMakeEffect* far = Owner(OwnerKind::Monster);
    // Far away from the listener, so a sound placed at the effect or its owner could not come out
    // as (0, 0, 0).
    far->m_pos = PlayerPos() + vector3d{400, 0, 0};
    std::vector<float> at;
    CVelEffect::WaveHook() = [&](const CVelEffect&, const char*, float x, float y, float z) {
        at = {x, y, z};
    };
    far->LaunchEffect(245, 0, 0, 0, 0);
    Ticks(1);
    EXPECT_EQ(at, (std::vector<float>{0, 0, 0}));
}

TEST_F(OwnerEffectTest, OperationComesBeforeTheSoundOfItsFrame) {
    // Both hooks add to this one list, which is what makes the order between an operation and a
    // sound visible.
    std::vector<std::string> order;
    PendingEffectHook() = [&](CVelEffect& e, const EffectCall& c) {
        if (e.m_effectId == 676 && e.m_frame == 10)
            order.push_back(c.name);
    };
    CVelEffect::WaveHook() = [&](const CVelEffect&, const char* w, float, float, float) {
        order.push_back(w);
    };
    // The row's own operation is built: a copy whose calls have no handler shows the order
    // through the pending hook.
    CVelEffect* e = LaunchOn(OwnerKind::Player, 676);
    EffectRow row = EffectRowOf(676);
    for (EffectCall& c : row.calls)
        c.handler = nullptr;
    e->m_frame = 10;
    RunEffectRow(*e, row);
    EXPECT_EQ(order, (std::vector<std::string>{"ProcessEffect348", "effect\\EF_DecAgility.wav"}));
}

TEST_F(OwnerEffectTest, TwentyShakesThenStillness) {
    CVelEffect* e = LaunchOn(OwnerKind::Player, 563);
    std::vector<int> frames;
    for (int f = 0; f < 200 && InWorld(e); ++f) {
        // A new shake is recognised by its changed start time. The clock must therefore move
        // between ticks, or two shakes begun at the same moment would look like one.
        const uint32_t before = mode->m_view->m_shakeStart;
        plat::AdvanceTime(700); // each shake is over before the next
        Ticks(1);
        if (mode->m_view->m_shakeStart != before)
            frames.push_back(f);
    }
    // Twenty shakes from frame 0 to 95 fit one every five frames; the remaining frames up to 200
    // must add none.
    ASSERT_EQ(frames.size(), 20u);
    EXPECT_EQ(frames.front(), 0);
    EXPECT_EQ(frames.back(), 95);
}

TEST_F(OwnerEffectTest, WindCallsFollowTheLevel) {
    for (int level : {3, 0}) {
        // Emptied for each level, or the calls made at level 3 would be counted again at level 0.
        callLog.clear();
        CVelEffect* e = LaunchOn(OwnerKind::Player, 621);
        // The message gives the effect its level before the row runs. Level 3 makes three calls
        // with arguments 0, 1 and 0; level 0 makes none.
        e->SendMsg(44, level);
        // The wind spiral is built: a copy of the row whose call has no handler shows the calls.
        EffectRow row = EffectRowOf(621);
        for (EffectCall& c : row.calls)
            c.handler = nullptr;
        RunEffectRow(*e, row);
        Remove(e);
        std::vector<int32_t> args;
        for (const Call& c : callLog)
            if (c.name == "ProcessEffect621")
                args.push_back(c.arg);
        EXPECT_EQ(args, (level == 3 ? std::vector<int32_t>{0, 1, 0} : std::vector<int32_t>{})) << level;
    }
}

TEST_F(OwnerEffectTest, MessagesReachTheOwner) {
    ASSERT_TRUE(LaunchOn(OwnerKind::Player, 604));
    ASSERT_EQ(PlayerEffects(604), 1);
    LaunchOn(OwnerKind::Player, 605);
    // 604 stays on the player until the first tick of 605, whose message to the owner removes it.
    Ticks(1);
    EXPECT_EQ(PlayerEffects(604), 0);
}

TEST_F(OwnerEffectTest, StrStepsByTheOwnersBodyHeight) {
    // A minimal animation of two layers with a key at the default frame and one at 30. It has to
    // be in the folder before the launch, so that the effect has an animation to place.
    maps::StrFile f;
    f.layers = {maps::StrLayer{{"t0"}, 2}, maps::StrLayer{{"t0"}, 2}};
    maps::StrKey a, b;
    b.frame = 30;
    f.layerKeys = {{a, b}, {a, b}};
    folder.Write("data/texture/effect/AB_OFFERTORIUM_ring.str", f.Build());
    auto* actor = dynamic_cast<CGameActor*>(Player());
    ASSERT_NE(actor, nullptr);
    // The mounted look comes from the riding option over the stored base job.
    const struct {
        // Job 7 alone changes nothing; only with option 0x20 is the adjustment 30. The offset of
        // -5 then becomes -35, which is higher, as up is negative y.
        int job;
        uint32_t option;
        int adjust;
    } cases[] = {{0, 0, 0}, {7, 0x20, 30}, {7, 0, 0}};
    for (const auto& c : cases) {
        actor->m_option = c.option;
        actor->SetJob(c.job);
        ASSERT_EQ(actor->GetStrHeightAdjust(), c.adjust) << c.job;
        CVelEffect* e = LaunchOn(OwnerKind::Player, 1057);
        ASSERT_NE(e->m_strAnim, nullptr);
        Ticks(1);
        EXPECT_FLOAT_EQ(e->m_strOffset.y, static_cast<float>(-5 - c.adjust)) << c.job;
        Remove(e);
    }
}

// ---------------------------------------------------------------- copies

TEST_F(OwnerEffectTest, GreyDoubleStandsBehindTheFacing) {
    Player()->m_rotation = 90;
    CVelEffect* e = LaunchOn(OwnerKind::Player, 1004);
    // Kept from before the tick as the reference point. At rotation 90 the owner faces +x, so a
    // double standing behind it is 5 units lower in x with z unchanged.
    const vector3d at = PlayerPos();
    Ticks(1);
    CHalluPC2* copy = nullptr;
    for (CGameObject* o : world->m_objectList)
        if (auto* c = dynamic_cast<CHalluPC2*>(o))
            copy = c;
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->m_pos.x, at.x - 5, 1e-4);
    EXPECT_NEAR(copy->m_pos.z, at.z, 1e-4);
    EXPECT_EQ(copy->m_argb & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_LE(copy->m_argb >> 24, 100u);
    Ticks(9);
    EXPECT_TRUE(InWorld(e));
    EXPECT_GE(CopiesInWorld(), 5);
}

TEST_F(OwnerEffectTest, AnimationOnlyIdsTintBlinkAndSoundAsTheirRowsSay) {
    Player()->m_isColorLocked = 1;
    // 392: for frames 0 to 29 the owner is drawn translucent-flagged and grey, 250 on the later
    // half of every six frames and 100 on the first; then nothing.
    {
        CVelEffect* e = LaunchOn(OwnerKind::Player, 392);
        const auto frames = RunFrames(e, Player(), 31);
        for (int f = 0; f <= 31; ++f) {
            if (f <= 29) {
                EXPECT_EQ(frames.at(f).flags, 0x8u) << f;
                EXPECT_EQ(frames.at(f).rgb, f % 6 > 2 ? 0xFAFAFAu : 0x646464u) << f;
            } else {
                EXPECT_EQ(frames.at(f).flags, 0u) << f;
            }
        }
        EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\kyrie_guard.wav"});
        Remove(e);
    }
    // 369: every tick tints the owner (255, 255, 160); frame 0 sounds the quickening.
    {
        // Cleared so that WaveNames reports only this effect's sound, without the one from the
        // block before.
        waves.clear();
        CVelEffect* e = LaunchOn(OwnerKind::Player, 369);
        const auto frames = RunFrames(e, Player(), 3);
        for (int f = 0; f <= 3; ++f)
            EXPECT_EQ(frames.at(f).rgb, 0xFFFFA0u) << f;
        EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\knight_twohandquicken.wav"});
        Remove(e);
    }
    // 390: frame 0 moves the effect to its owner and sounds there.
    {
        waves.clear();
        CVelEffect* e = LaunchOn(OwnerKind::Player, 390);
        // Moved 40 units away first; otherwise the effect would already stand on its owner and the
        // move on frame 0 could not be seen.
        e->m_pos = PlayerPos() + vector3d{40, 0, 0};
        RunFrames(e, Player(), 2);
        EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\black_overthrust.wav"});
        EXPECT_EQ(e->m_pos.x, PlayerPos().x);
        Remove(e);
    }
}

TEST_F(OwnerEffectTest, AfterImagesComeOnTheirPeriodInTheirColourAndFade) {
    const struct {
        int id;
        uint32_t rgb;
        int period;
    } cases[] = {{617, 0x9B9BFFu, 20}, {752, 0xE1E1FFu, 10}};
    for (const auto& c : cases) {
        CVelEffect* e = LaunchOn(OwnerKind::Player, c.id);
        std::vector<int> copiedOn;
        CBlurPC* first = nullptr;
        // Chosen around the period: for 20 these are 0, 1, 19, 20, 40 and 9998. Frames 1 and 19
        // must leave no copy. 9998 is no multiple of either period, so its copy comes from the
        // count going back to 0.
        for (int f : {0, 1, c.period - 1, c.period, 2 * c.period, 9998}) {
            // New objects join at the end of the list, so whatever lies past this size was added
            // by this one frame.
            const size_t before = world->m_objectList.size();
            e->m_frame = f;
            RunEffectRow(*e, EffectRowOf(c.id));
            // The colour lives in the effect's position words, and the owner wears it.
            EXPECT_EQ(e->m_pos.x, static_cast<float>(c.rgb >> 16)) << c.id;
            EXPECT_EQ(e->m_pos.y, static_cast<float>((c.rgb >> 8) & 0xFF)) << c.id;
            EXPECT_EQ(e->m_pos.z, static_cast<float>(c.rgb & 0xFF)) << c.id;
            EXPECT_EQ(Player()->m_argb & 0xFFFFFF, c.rgb) << c.id;
            for (auto it = std::next(world->m_objectList.begin(), static_cast<long>(before));
                 it != world->m_objectList.end(); ++it) {
                auto* copy = dynamic_cast<CBlurPC*>(*it);
                ASSERT_NE(copy, nullptr) << c.id;
                EXPECT_EQ(copy->m_argb, 180u << 24 | c.rgb) << c.id << " frame " << f;
                copiedOn.push_back(f);
                if (!first)
                    first = copy;
            }
        }
        // Frame 9998 starts the count again at 0, so the effect never reaches its 9999.
        EXPECT_EQ(copiedOn, (std::vector<int>{0, c.period, 2 * c.period, 9998})) << c.id;
        EXPECT_EQ(e->m_frame, 0) << c.id;
        ASSERT_NE(first, nullptr);
        int alive = 0;
        // The copy is stepped directly, without the world. After 22 steps 4 of the 180 alpha are
        // left, and the 23rd uses them up and reports the end.
        while (first->OnProcess())
            ++alive;
        EXPECT_EQ(alive, 22) << "180 alpha, 8 less a tick";
        Remove(e);
    }
}

TEST_F(OwnerEffectTest, TheFirecrackerIsSilentForThreeHundredFramesThenEveryTwoThousandAndOne) {
    CVelEffect* e = LaunchOn(OwnerKind::Player, 301);
    e->m_pos = PlayerPos() + vector3d{60, 0, 0};
    for (int f = 0; f < 300; ++f) {
        e->m_frame = f;
        RunEffectRow(*e, EffectRowOf(301));
    }
    EXPECT_TRUE(waves.empty());
    e->m_frame = 300;
    RunEffectRow(*e, EffectRowOf(301));
    ASSERT_EQ(WaveNames(), std::vector<std::string>{plat::codepage::K("effect\\폭죽.wav")});
    e->m_frame = 2301;
    RunEffectRow(*e, EffectRowOf(301));
    // Frame 2301 makes no sound itself. It puts the count back to 299, one short of the frame that
    // does, so the wait of the first 300 frames is not repeated.
    EXPECT_EQ(e->m_frame, 299);
    EXPECT_EQ(waves.size(), 1u);
}

TEST_F(OwnerEffectTest, TheMagicRodIsHeardOnceWhereItsOwnerStands) {
    CVelEffect* e = LaunchOn(OwnerKind::Player, 244);
    // Starts 60 units off, so the position checks at the end show that the effect moved to its
    // owner.
    e->m_pos = PlayerPos() + vector3d{60, 0, 0};
    for (int f = 0; f < 3; ++f) {
        e->m_frame = f;
        RunEffectRow(*e, EffectRowOf(244));
    }
    EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\sage_magic rod.wav"});
    EXPECT_EQ(e->m_pos.x, PlayerPos().x);
    EXPECT_EQ(e->m_pos.z, PlayerPos().z);
}

TEST_F(OwnerEffectTest, OnlyPlayerCharactersAreCopied) {
    for (int id : {824, 925, 1081, 1004, 617, 752}) {
        CAbleToMakeEffect* monster = Owner(OwnerKind::Monster);
        CVelEffect* e = monster->LaunchEffect(id, 0, 0, 0, 0);
        ASSERT_NE(e, nullptr) << id;
        // The same message that sets copying effects going on a player, so the absence of copies
        // comes down to the kind of owner.
        e->SendMsg(nullptr, 44, 0xFFFF, id, 0, 0);
        // Long enough for more than one copy from the slowest period tested above, 20 frames for
        // 617.
        Ticks(30);
        EXPECT_EQ(CopiesInWorld(), 0) << id;
    }
}

TEST_F(OwnerEffectTest, HallucinationCopiesOnceInItsRound) {
    CVelEffect* e = LaunchOn(OwnerKind::Player, 824);
    e->HandleMsg(nullptr, 44, 0xFFFF, 824, 0);
    std::vector<int> madeOn;
    // One tick more than a round of 9998: i reaches 9998, where the second copy is due, and a
    // shorter loop would see only the first.
    for (int i = 0; i < 9999; ++i) {
        // Counted by class: the copy's own effect at the end of its stand joins the world too.
        const int before = CopiesInWorld();
        Ticks(1);
        if (CopiesInWorld() > before)
            madeOn.push_back(i);
    }
    // The counter goes round 9998 values and never reaches the duration.
    EXPECT_EQ(madeOn, (std::vector<int>{0, 9998}));
    EXPECT_TRUE(InWorld(e));
}

TEST_F(OwnerEffectTest, BlurTrailPresetsAndEveryTickCopies) {
    {
        CVelEffect* e = LaunchOn(OwnerKind::Player, 166);
        // With 0xFFFE the trail only tints its owner, alternating between two colours over 200
        // ticks, and leaves no copies. The block below sends 0xFFFF, which does leave them.
        e->HandleMsg(nullptr, 44, 0xFFFE, 128, 0);
        std::set<uint32_t> colours;
        for (int i = 0; i < 200; ++i) {
            Ticks(1);
            colours.insert(Player()->m_argb & 0xFFFFFF);
        }
        EXPECT_EQ(CopiesInWorld(), 0);
        EXPECT_EQ(colours, (std::set<uint32_t>{0xFAC8C8, 0xFAFAFA}));
    }
    {
        CVelEffect* e = LaunchOn(OwnerKind::Player, 166);
        e->HandleMsg(nullptr, 44, 0xFFFF, 128, 0);
        // After message 80 with 30 a copy appears on each tick, three for the three ticks below.
        e->HandleMsg(nullptr, 80, 30, 0, 0);
        const int before = CopiesInWorld();
        Ticks(3);
        EXPECT_EQ(CopiesInWorld() - before, 3); // standing or not
    }
}

TEST_F(OwnerEffectTest, BlurTrailReadsAPlaceAsAClampedColour) {
    Player()->m_pos = {1000.5f, -20, 3.7f};
    CVelEffect* e = LaunchOn(OwnerKind::Player, 166);
    Ticks(1);
    // Each coordinate becomes one colour byte: 1000.5 is held at 255, -20 at 0, and 3.7 is cut to
    // 3.
    EXPECT_EQ(Player()->m_argb & 0xFFFFFF, 0xFF0003u);
    (void)e;
}

TEST_F(OwnerEffectTest, UnderAnOverrideColourTheOwnerAndItsCopyTakeTheBlendHeldToAByte) {
    // The owner holds an override colour (100, 64, 200); each component is blended halfway with the
    // effect's. A place that message 44 never turned into a colour can push a blend past a byte.
    const struct {
        const char* what;
        bool preset;
        // Preset: (250 + 100) / 2 is 175, (150 + 64) / 2 is 107, (150 + 200) / 2 is 175. Place:
        // 550.25 is held at 255, (-20 + 64) / 2 is 22, and 101.85 is cut to 101. The limit applies
        // after the blend; holding -20 at 0 first would give 32 for green.
        uint32_t rgb;
    } cases[] = {
        {"the preset's colour (250, 150, 150)", true, 175u << 16 | 107u << 8 | 175u},
        {"a place (1000.5, -20, 3.7) read as a colour", false, 255u << 16 | 22u << 8 | 101u},
    };
    for (const auto& c : cases) {
        CRenderObject* owner = Player();
        owner->m_pos = {1000.5f, -20, 3.7f};
        owner->m_overrideColor = 0xFF6440C8u;
        owner->m_savedArgb[0] = 0xFF;
        CVelEffect* e = LaunchOn(OwnerKind::Player, 166);
        // Without the message the effect goes on reading its own place as a colour, which is the
        // second case.
        if (c.preset)
            e->HandleMsg(nullptr, 44, 0xFFFF, 128, 0);
        const size_t before = world->m_objectList.size();
        // OnProcess is called directly here, so the test sets the length of the step itself.
        g_frameTicks = 1;
        // Only this effect is stepped, not the whole world, so the effect left from the case
        // before can neither tint the owner nor add a copy.
        ASSERT_TRUE(e->OnProcess()) << c.what;
        EXPECT_EQ(owner->m_argb & 0xFFFFFF, c.rgb) << c.what;
        ASSERT_EQ(world->m_objectList.size(), before + 1) << c.what << ": a copy on counter value 0";
        const auto* copy = dynamic_cast<const CPcCopy*>(world->m_objectList.back());
        ASSERT_NE(copy, nullptr) << c.what;
        EXPECT_EQ(copy->m_argb & 0xFFFFFF, c.rgb) << c.what;
        for (int f = 1; f < 5; ++f)
            ASSERT_TRUE(e->OnProcess());
        EXPECT_EQ(world->m_objectList.size(), before + 1) << c.what << ": none on 1 to 4";
    }
}

TEST_F(OwnerEffectTest, DashCopiesHalveTheWayToTheOwner) {
    // The dash starts from the monster the skill was used on.
    CVelEffect* e = LaunchSkillAt(1081, PlayerPos() + vector3d{64, 0, 0});
    ASSERT_NE(e, nullptr);
    // The first tick halves the distance from 64 to 32. The next halving, to 16, is expected
    // within the five ticks after it.
    Ticks(1);
    EXPECT_NEAR(e->m_param.x, PlayerPos().x + 32, 1e-3);
    Ticks(5);
    EXPECT_NEAR(e->m_param.x, PlayerPos().x + 16, 1e-3);
    // On the point the direction is undefined: the point stays where it is.
    CVelEffect* on = LaunchSkillAt(1081, PlayerPos());
    ASSERT_NE(on, nullptr);
    Ticks(5);
    EXPECT_FLOAT_EQ(on->m_param.x, PlayerPos().x);
    // A zero distance must not be divided by; a NaN here would mean that the direction had been
    // computed from it.
    EXPECT_FALSE(std::isnan(on->m_param.z));
}

// ---------------------------------------------------------------- pictures

TEST_F(OwnerEffectTest, GreyDoublesBehindAPlayerFacingNinetyAtFrameTwenty) {
    // Set before the launch, so every double up to frame 20 is placed behind the same facing.
    Player()->m_rotation = 90;
    ExpectPicture(1004, 20, "owner1004_20.png");
}

// For this frame ModifierValuesFollowTheFrame expects bit 0x4000 with phase 30; here the drawn
// result is compared.
TEST_F(OwnerEffectTest, PulsingTintAtFrameTen) { ExpectPicture(549, 10, "owner549_10.png"); }

// Frame 10 is the first of the blink window and an even one, so the picture shows the player in
// red.
TEST_F(OwnerEffectTest, RedBlinkAtFrameTen) { ExpectPicture(521, 10, "owner521_10.png"); }
