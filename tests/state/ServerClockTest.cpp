// The server tick estimate on the manual clock, a tick that passes 2^32, and the frames of a layer
// that runs in step with the body.
#include "StateFixture.h"

#include "Sprites.h"
#include "res/ActRes.h"
#include "state/GameStateClock.h"

#include <memory>

namespace {

class ServerClock : public StateTest {
  protected:
    static std::unique_ptr<CActRes> Act(int motions, float delay) {
        vel::test::ActFile f;
        f.actions.assign(2, std::vector<vel::test::ActMotionDef>(size_t(motions)));
        f.delays = {delay, delay};
        const std::vector<uint8_t> bytes = f.Bytes();
        auto act = std::make_unique<CActRes>();
        std::string why;
        EXPECT_TRUE(act->LoadFromMemory(bytes.data(), bytes.size(), "", &why)) << why;
        return act;
    }
};

TEST_F(ServerClock, TheEstimateRunsFromTheSetTickLessTheLatency) {
    plat::SetTime(50000);
    g_clockState.SetServerTick(900000);
    EXPECT_EQ(g_clockState.GetServerTick(), 900000u - 72u);
    plat::AdvanceTime(1234);
    EXPECT_EQ(g_clockState.GetServerTick(), 900000u - 72u + 1234u);
}

TEST_F(ServerClock, SyncFollowsQuicklyWhenBehindAndSlowlyWhenAhead) {
    // raw is the estimate plus the latency: the server tick the client believes now.
    const uint32_t raw = 900000;
    struct Case {
        const char* what;
        std::vector<int32_t> serverMinusRaw; // successive sync ticks relative to raw
        int32_t estimateMoves;               // how far the estimate moved after the last
    } cases[] = {
        {"one ahead is adopted", {1}, 1},
        {"far ahead is adopted", {5000}, 5000},
        {"144 behind is inside the window", {-144}, 0},
        {"three far behind change nothing", {-145, -145, -145}, 0},
        {"the fourth moves back by 144", {-145, -145, -145, -145}, -144},
        {"an in-window tick resets the count", {-145, -145, -145, 0, -145, -145, -145}, 0},
        {"and four more are needed", {-145, -145, -145, 0, -145, -145, -145, -145}, -144},
    };
    for (const Case& c : cases) {
        plat::SetTime(1000);
        g_clockState.SetServerTick(raw);
        for (int32_t d : c.serverMinusRaw)
            g_clockState.SyncServerTick(raw + uint32_t(d));
        EXPECT_EQ(int32_t(g_clockState.GetServerTick() - (raw - 72)), c.estimateMoves) << c.what;
    }
}

TEST_F(ServerClock, ATickPastTwoToTheThirtyTwoIsNear) {
    struct Case {
        uint32_t raw, server;
        uint32_t estimate; // raw after the sync
    } cases[] = {
        {0xFFFFFFF0u, 0x10u, 0x10u},             // the server passed 2^32 first: slightly ahead, adopted
        {0x10u, 0xFFFFFFF0u, 0x10u},             // the estimate passed it first: slightly behind, kept
        {0xFFFFFF00u, 0x7FFFFF01u, 0xFFFFFF00u}, // nearly half the range behind: far behind, counted, kept
    };
    for (const Case& c : cases) {
        plat::SetTime(7);
        g_clockState.SetServerTick(c.raw);
        g_clockState.SyncServerTick(c.server);
        EXPECT_EQ(g_clockState.GetServerTick() + 72u, c.estimate) << std::hex << c.raw << " / " << c.server;
    }
}

TEST_F(ServerClock, LayerFramesRunInStepWithTheBodyMotion) {
    auto body = Act(4, 4.0f);
    auto layer = Act(12, 4.0f);
    const uint32_t start = 10000;
    struct Case {
        uint32_t elapsed;
        int frame;
    } cases[] = {{0, 6}, {95, 6}, {96, 7}, {191, 7}, {192, 8}, {287, 8}, {288, 6}};
    for (const Case& c : cases) {
        plat::SetTime(start + c.elapsed);
        int frame = -1;
        EXPECT_EQ(g_clockState.GetSyncedFrame(body.get(), layer.get(), 1, 2, start, &frame),
                  &layer->GetMotion(1, c.frame))
            << c.elapsed;
        EXPECT_EQ(frame, c.frame) << c.elapsed;
    }
    auto fast = Act(12, 0.5f); // a delay below 1 counts as 4
    plat::SetTime(start + 96);
    int frame = -1;
    g_clockState.GetSyncedFrame(body.get(), fast.get(), 0, 0, start, &frame);
    EXPECT_EQ(frame, 1);
}

TEST_F(ServerClock, LayersThatDoNotDivideTheBodyGiveNoFrame) {
    auto four = Act(4, 4.0f);
    struct Case {
        int body, layer;
    } cases[] = {{4, 6}, {4, 4}, {4, 2}, {3, 1}};
    for (const Case& c : cases) {
        auto body = Act(c.body, 4.0f);
        auto layer = Act(c.layer, 4.0f);
        int frame = 99;
        EXPECT_EQ(g_clockState.GetSyncedFrame(body.get(), layer.get(), 0, 0, 0, &frame), nullptr)
            << c.body << "/" << c.layer;
        EXPECT_EQ(frame, 99);
    }
    auto twelve = Act(12, 4.0f);
    int frame = 99;
    EXPECT_EQ(g_clockState.GetSyncedFrame(four.get(), twelve.get(), 0, 4, 0, &frame), nullptr)
        << "a body motion past the body's count";
    EXPECT_EQ(g_clockState.GetSyncedFrame(four.get(), twelve.get(), 5, 0, 0, &frame), nullptr)
        << "no such action";
}

} // namespace
