// The motion clock of render objects: actions, play modes, scripted sequences and act sound events.
#include "ActorFixture.h"

#include "app/DeviceSettings.h"
#include "app/SoundMgr.h"
#include "platform/audio/Audio.h"
#include "res/ActRes.h"
#include "res/ResMgr.h"

namespace actor_test {
namespace {

/// A render object that stays in the world and shows the test act.
class Sprite : public CRenderObject {
  public:
    // Setting the start time to now makes the elapsed time zero, so the first ProcessMotion begins
    // at motion 0.
    Sprite() {
        SetAct("test.act");
        SetSpr("test.spr");
        m_motionStartTime = plat::TimeMs();
    }
    bool OnProcess() override { return true; }
};

class MotionTest : public ActorTest {};

// Each row gives an elapsed time and the motion it must show. A delay of 4.0 is 4 × 24 = 96 ms per
// motion, so 95 ms still shows motion 0 and 96 ms shows motion 1. At 384 ms all four motions have
// passed: mode 0 wraps to 0, while mode 1 holds motion 3 and finishes, or needs 768 ms with a
// repeat count of 2. Speed 0.5 halves the delay to 48 ms. A delay of 0.5 would be 12 ms, yet 24 ms
// shows motion 1 and not 2, so a motion lasts at least one unit.
TEST_F(MotionTest, PlayModesMoveTheMotionByTheClock) {
    struct Case {
        float delay; ///< act delay of the action (24 ms units)
        float speed; ///< motion speed set before SetAction
        int playMode;
        float repeat;
        uint32_t ms;
        int motion;
        bool finished;
    };
    // Action 1 has four motions.
    const Case cases[] = {
        {4.0f, 1.0f, 0, 1, 95, 0, false},   {4.0f, 1.0f, 0, 1, 96, 1, false},
        {4.0f, 1.0f, 0, 1, 384, 0, false},  {4.0f, 0.5f, 0, 1, 48, 1, false},
        {0.5f, 1.0f, 0, 1, 24, 1, false},   {4.0f, 1.0f, 1, 1, 383, 3, false},
        {4.0f, 1.0f, 1, 1, 384, 3, true},   {4.0f, 1.0f, 1, 2, 384, 3, false},
        {4.0f, 1.0f, 1, 2, 768, 3, true},   {4.0f, 1.0f, 1, 1, 5000, 3, true},
        {4.0f, 1.0f, 7, 1, 5000, 0, false},
    };
    for (const Case& c : cases) {
        Sprite s;
        s.GetAct()->m_delays[1] = c.delay;
        // The speed has to be in place before SetAction, which folds it into the motion delay and
        // puts the field back to 1.
        s.m_motionSpeed = c.speed;
        s.SetAction(1, 0, c.playMode);
        EXPECT_FLOAT_EQ(s.m_motionSpeed, 1.0f) << "SetAction uses the speed once";
        s.m_repeatCount = c.repeat;
        // Moving the start time back gives the case its elapsed time without advancing the shared
        // clock.
        s.m_motionStartTime = plat::TimeMs() - c.ms;
        s.ProcessMotion();
        EXPECT_EQ(s.m_curMotion, c.motion) << c.delay << " " << c.speed << " " << c.playMode << " " << c.ms;
        EXPECT_EQ(s.m_isMotionFinished != 0, c.finished) << c.delay << " " << c.playMode << " " << c.ms;
    }
}

// Directions are 45 degree sectors counted against the rotation. For 10 degrees, 350 / 45 gives 7,
// while the centred form first adds half a sector, so 372.5 / 45 gives 8, which wraps to 0.
TEST_F(MotionTest, DirectionsAreRelativeToTheCamera) {
    // The camera's longitude enters the result, so it is fixed at zero to make the table hold.
    mode->m_view->m_curLongitude = 0;
    struct Case {
        float rotation;
        int plain, centred;
    } cases[] = {{0, 0, 0}, {10, 7, 0}, {337.5f, 0, 1}, {90, 6, 6}, {180, 4, 4}};
    Sprite s;
    for (const Case& c : cases) {
        EXPECT_EQ(s.Get8Dir(c.rotation), c.plain) << c.rotation;
        EXPECT_EQ(s.Get8DirCentered(c.rotation, true), c.centred) << c.rotation;
    }
    s.SetAction(1, 0, 0);
    s.m_rotation = 90;
    s.ProcessMotion();
    EXPECT_EQ(s.m_curAction, 7) << "base action + direction 6";
}

TEST_F(MotionTest, SequencesStepWithTheClockAndEndOnSetAction) {
    Sprite a;
    a.m_rotation = 0;
    // Kind A: five steps, two frames per step, ending 500 ms from now.
    a.m_seqKindA = 1;
    // With the timed flag off, repeated calls must not move the sequence, however many frames
    // pass.
    a.m_seqTimed = 0;
    const uint8_t actions[5] = {0, 8, 16, 24, 32}, motions[5] = {1, 2, 3, 4, 5};
    std::copy(actions, actions + 5, a.m_seqActions);
    std::copy(motions, motions + 5, a.m_seqMotions);
    a.m_seqLast = 2;
    a.m_seqFrameDiv = 2;
    for (int i = 0; i < 5; ++i)
        a.ProcessMotion();
    EXPECT_EQ(a.m_baseAction, 0) << "untimed: the first step stays";
    EXPECT_EQ(a.m_curMotion, 1);

    a.m_seqTimed = 1;
    // Eight frames of 16 ms take 128 ms, so the end time is not reached inside the loop, only by
    // the later advance of 500 ms.
    a.m_seqEndTime = plat::TimeMs() + 500;
    std::vector<int> bases;
    for (int i = 0; i < 8; ++i) {
        a.ProcessMotion();
        bases.push_back(a.m_baseAction);
        Advance(16);
    }
    // The step grows at every even frame; past the last step the end pose (step 4) shows.
    EXPECT_EQ(bases, (std::vector<int>{0, 0, 8, 8, 16, 16, 32, 32}));
    EXPECT_TRUE(a.m_seqDone);
    Advance(500);
    a.ProcessMotion();
    EXPECT_EQ(a.m_seqKindA, 0) << "the end time stops it";
    EXPECT_TRUE(a.m_isMotionFinished);

    Sprite c;
    // This kind plays successive motions of one action instead of a table of poses. The clock
    // stands still in the loop below, so the steps come from the calls alone.
    c.m_seqKindC = 1;
    c.m_seqTimed = 1;
    c.m_seqLoop = 0;
    c.m_seqAction = 16;
    c.m_seqMotion = 0;
    c.m_seqStep = 0;
    c.m_seqLast = 2;
    c.m_seqFrameDiv = 1;
    c.m_seqEndAction = 8;
    c.m_seqEndMotion = 3;
    c.m_seqEndTime = plat::TimeMs() + 10000;
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        c.ProcessMotion();
        // Action and motion are packed into one number for comparison: action 16 with motion 2
        // gives 162, and the end pose 8 with 3 gives 83.
        shown.push_back(c.m_baseAction * 10 + c.m_curMotion);
    }
    EXPECT_EQ(shown, (std::vector<int>{160, 161, 162, 83, 83})) << "motions one by one, then the end pose";
    c.SetAction(1, 0, 0);
    EXPECT_EQ(c.m_seqKindC, 0) << "SetAction ends any sequence";
}

TEST_F(MotionTest, WaveEventsFireForMotionsPassedNotForTheFirst) {
    std::vector<std::string> requested;
    ResourceErrorOutput().Clear();
    // The sink captures the local vector by reference, so it has to be taken off again before the
    // test returns.
    ResourceErrorOutput().SetSink([&](const char* line, uint32_t) { requested.emplace_back(line); });
    g_soundMode = 1;
    plat::audio::UseNullOutput(plat::audio::NullConfig{});
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    auto played = [&] {
        // The missing wave is reported once per name; forget it after each look.
        const bool any =
            std::find(requested.begin(), requested.end(), std::string("effect\\ping.wav")) != requested.end();
        requested.clear();
        ResourceErrorOutput().Clear();
        return any;
    };
    Sprite s;
    s.SetAction(2, 0, 0);
    s.m_motionStartTime = plat::TimeMs();
    s.ProcessMotion();
    // Events are looked up after ProcessMotion because they depend on the motion it has just
    // chosen.
    s.ProcessActEvents();
    EXPECT_FALSE(played()) << "motion 0 of a new action does not fire";
    struct Step {
        uint32_t ms;
        bool wave;
    } steps[] = {{96, false}, {96, false}, {96, true}, {96, false}};
    for (const Step& st : steps) {
        Advance(st.ms);
        s.ProcessMotion();
        s.ProcessActEvents();
        EXPECT_EQ(played(), st.wave) << "motion " << s.m_curMotion;
    }
    CSoundMgr::DestroyInstance();
    ResourceErrorOutput().SetSink(nullptr);
}

TEST_F(MotionTest, TheGroundCursorShowsOnTheClickedCellAndHidesAfterItsFrames) {
    // The cursor's sprite files must exist before the pointer object is built.
    WriteSprite("data/sprite/cursors", TestAct(), TestSpr());
    CMousePointer p;
    EXPECT_FALSE(p.m_isVisible);
    const float point[2] = {12.5f, -7.5f};
    // The point travels as an address inside an integer argument, so the array must outlive the
    // call. The argument after it selects the red attack colour when 1 and white when 0.
    p.SendMsg(nullptr, 1, reinterpret_cast<intptr_t>(point), 1, 0, 0);
    EXPECT_TRUE(p.m_isVisible);
    EXPECT_EQ(p.m_argb, 0xFFFF0000u) << "an attack target";
    EXPECT_FLOAT_EQ(p.m_pos.y, world->m_attr->GetHeight(12.5f, -7.5f));
    // Message 2 sets how many frames remain: with 2, the first OnProcess keeps the cursor and the
    // second hides it.
    p.SendMsg(nullptr, 2, 2, 0, 0, 0);
    EXPECT_TRUE(p.OnProcess());
    EXPECT_TRUE(p.m_isVisible);
    p.OnProcess();
    EXPECT_FALSE(p.m_isVisible);
    p.SendMsg(nullptr, 1, reinterpret_cast<intptr_t>(point), 0, 0, 0);
    EXPECT_EQ(p.m_argb, 0xFFFFFFFFu);
    p.SendMsg(nullptr, 2, 0, 0, 0, 0);
    EXPECT_FALSE(p.m_isVisible) << "zero frames hide it at once";
}

TEST_F(MotionTest, IdsCarryPastThirtyTwoBits) {
    // Ids are handed out one after another on construction, so the three sprites straddle the
    // 32-bit boundary in the order they are declared.
    SetLastGameObjectId(0xFFFFFFFEull);
    Sprite a, b, c;
    EXPECT_EQ(a.m_id, 0xFFFFFFFFull);
    EXPECT_EQ(b.m_id, 0x100000000ull) << "the low word carries into the high word";
    EXPECT_EQ(c.m_id, 0x100000001ull);
}

TEST_F(MotionTest, TurningAndAnchors) {
    Sprite s;
    s.m_pos = {0, 0, 0};
    s.SetDirectionToward(0, 0);
    EXPECT_FLOAT_EQ(s.m_rotation, 0) << "no direction keeps the rotation";
    // Rotation 90 looks along +x, 180 along +z and 270 along -x.
    s.SetDirectionToward(10, 0);
    EXPECT_NEAR(s.m_rotation, 90.0f, 1e-3f);
    s.SetDirectionToward(0, 10);
    EXPECT_NEAR(s.m_rotation, 180.0f, 1e-3f);
    s.SetDirectionToward(-10, 0);
    EXPECT_NEAR(s.m_rotation, 270.0f, 1e-3f);

    const vector3d player = world->m_player->m_pos;
    vector3d out;
    EXPECT_TRUE(s.FindAnchorPosition(world->m_player->m_gid, &out));
    EXPECT_FLOAT_EQ(out.x, player.x);
    // No actor has the id asked for next, so the fallback is used: the object stands 10 beyond the
    // player and the result lies another 10 further on, at 20.
    s.m_pos = {player.x + 10, player.y, player.z};
    EXPECT_FALSE(s.FindAnchorPosition(424242, &out));
    EXPECT_FLOAT_EQ(out.x, player.x + 20) << "the mirror point through the player";
}

} // namespace
} // namespace actor_test
