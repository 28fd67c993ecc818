// Cool-down wipes drawn by the software device into memory: which eighths of an icon a wipe covers
// is read from the pixels at the eight sector centres, never from the sweep's own formula.
#include "SoftwareScreen.h"

#include "3dlib/ScreenQuad.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "ui/windows/shop/CooltimerMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr int kScreen = 128;
constexpr uint32_t kGrey = 0xFF808080;
constexpr uint32_t kStart = 500000;
constexpr int kTwoRows = 33 * 2 + 4;

/// What a sample shows over the grey ground.
enum Look : char { kBare = '.', kDark = 'D', kWhite = 'W', kOrange = 'O' };

Look Classify(uint32_t argb) {
    const int r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
    if (r == 0x80 && g == 0x80 && b == 0x80)
        return kBare;
    if (r < 0x60 && g < 0x60 && b < 0x60)
        return kDark;
    if (r > 0xD0 && g > 0xD0 && b > 0xD0)
        return kWhite;
    if (r > 0xD0 && g > 0x50 && g < 0x90 && b < 0x60)
        return kOrange;
    return static_cast<Look>('?');
}

class CooltimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::SetManualClock(true, kStart);
        ASSERT_TRUE(m_screen.Open());
        ASSERT_TRUE(CCooltimerMgr::CreateInstance());
        g_replayPlaying = 0;
    }
    void TearDown() override {
        CCooltimerMgr::DestroyInstance();
        g_replayPlaying = 0;
        CReplayMgr::GetInstance()->clock = 0;
        CReplayMgr::GetInstance()->speed = 1.0f;
        CReplayMgr::GetInstance()->state = 1;
        m_screen.Close();
        plat::SetManualClock(false);
    }

    /// One frame: the grey ground, then what the build queued, as the window manager and the
    /// status-icon drawing hand it over.
    void Frame(CCooltimer* timer, int cx, int cy, int half, int limit = 0) {
        DrawColorRect(0, 0, kScreen, kScreen, kGrey);
        g_cooltimerMgr->BuildWipe(cx, cy, half, half, timer, limit, 0, 0);
        g_cooltimerMgr->FlushSlotWipes();
        g_cooltimerMgr->FlushStatusWipes();
        g_renderer->DrawScene();
        g_renderer->Flip(false);
    }

    /// The looks at the centres of the eight sectors of the square with this centre and half
    /// size, clockwise from twelve o'clock.
    std::string Sectors(int cx, int cy, int half) const {
        std::string out;
        for (int k = 0; k < 8; ++k) {
            const double a = (22.5 + 45.0 * k) * 3.14159265358979 / 180.0;
            const int x = static_cast<int>(std::lround(cx + 0.6 * half * std::sin(a)));
            const int y = static_cast<int>(std::lround(cy - 0.6 * half * std::cos(a)));
            out += Classify(m_output.At(x, y));
        }
        return out;
    }

    /// A slot wipe of a 24-pixel icon whose top-left corner is (20, 20): centre (32, 32), in the
    /// first of two shown shortcut rows.
    std::string SlotAt(uint32_t elapsed, uint32_t duration) {
        CCooltimer timer(3, 20, 20, duration, kStart - elapsed, 0, 0);
        Frame(&timer, 0, 0, 12, kTwoRows);
        return Sectors(32, 32, 12);
    }

    vel::test::SoftwareScreen m_screen{kScreen, kScreen};
    const plat::gfx::MemoryOutput& m_output = m_screen.m_output;
};

TEST_F(CooltimerTest, SlotWipesCoverWhatIsStillToRun) {
    struct Case {
        uint32_t elapsed, duration;
        const char* looks;
    } cases[] = {
        {0, 8000, "DDDDDDDD"},     // the whole square at the start
        {2000, 8000, "..DDDDDD"},  // a quarter run: from three o'clock round to twelve
        {4000, 8000, "....DDDD"},  // half
        {8000, 8000, ".......D"},  // at the end: the eighth before twelve o'clock
        {20000, 8000, ".......D"}, // past it
        {7000, 8000, ".......D"},  // the last eighth
        {3000, 8000, "...DDDDD"},  // 135 degrees: the sector's centre at 157.5 is still dark
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlotAt(c.elapsed, c.duration), c.looks) << c.elapsed << " of " << c.duration;
}

TEST_F(CooltimerTest, StatusWipeFillsWhiteThenRunsTheLastMinuteInOrange) {
    // Five minutes: white over what has run until a minute is left, then an orange minute.
    g_cooltimerMgr->AddTimer(12, 300000, kStart, 0);
    CCooltimer* timer = g_cooltimerMgr->FindTimer(12);
    ASSERT_NE(timer, nullptr);
    timer->m_x = 64;
    timer->m_y = 64;
    struct Step {
        uint32_t at;
        const char* looks;
    } steps[] = {
        {0, "........"},
        {40000, "W......."},
        {150000, "WWWW...."},
        {225000, "WWWWWW.."},
        // one minute left: the sweep starts over in orange
        {240000, "........"},
        {255000, "OO......"},
        {270000, "OOOO...."},
        {299000, "OOOOOOOO"},
    };
    for (const Step& s : steps) {
        plat::SetTime(kStart + s.at);
        // A sweep that jumps sectors settles in the frame after the jump.
        Frame(timer, 0, 0, 16);
        Frame(timer, 0, 0, 16);
        EXPECT_EQ(Sectors(64, 64, 16), s.looks) << "at " << s.at;
    }
    EXPECT_EQ(timer->m_colour, CCooltimer::kLastMinuteColour);
}

TEST_F(CooltimerTest, StatusAddedWithTwentySecondsLeftOfThirtyStartsOrangeTwoThirdsCovered) {
    g_cooltimerMgr->AddTimer(7, 30000, kStart, 10000);
    CCooltimer* timer = g_cooltimerMgr->FindTimer(7);
    timer->m_x = timer->m_y = 64;
    Frame(timer, 0, 0, 16);
    Frame(timer, 0, 0, 16);
    EXPECT_EQ(Sectors(64, 64, 16), "OOOOO...");
    plat::SetTime(kStart + 20000 - 1);
    Frame(timer, 0, 0, 16);
    Frame(timer, 0, 0, 16);
    EXPECT_EQ(Sectors(64, 64, 16), "OOOOOOOO") << "complete at the status's end";
}

TEST_F(CooltimerTest, ExpiredStatusWipeShowsSevenEighths) {
    CCooltimer timer(0, 64, 64, 90000, kStart - 200000, 0, 1);
    timer.m_lastMinute = 1; // past its orange minute already
    Frame(&timer, 0, 0, 16);
    Frame(&timer, 0, 0, 16);
    EXPECT_EQ(Sectors(64, 64, 16), "WWWWWWW.");
}

TEST_F(CooltimerTest, ReplayPlaybackDrivesTheSweepAtItsSpeed) {
    CReplayMgr* replay = CReplayMgr::GetInstance();
    replay->state = 7;
    replay->clock = 1000;
    replay->speed = 1.0f;
    replay->SpeedUp();
    replay->lastTick = plat::TimeMs();
    g_replayPlaying = 1;
    replay->header.playLength = 1000000;
    // Made on the replay clock; the system clock is far from it.
    CCooltimer timer(3, 20, 20, 8000, 1000, 0, 0);
    plat::AdvanceTime(1000);
    replay->Tick(); // two seconds of replay in one of play
    Frame(&timer, 0, 0, 12, kTwoRows);
    EXPECT_EQ(Sectors(32, 32, 12), "..DDDDDD");
    g_replayPlaying = 0;
    Frame(&timer, 0, 0, 12, kTwoRows);
    EXPECT_EQ(Sectors(32, 32, 12), ".......D") << "the system clock is far past its end";
}

TEST_F(CooltimerTest, ShortcutRowsPastTheLimitGetNoWipe) {
    // Two rows shown: the limit is 33 x 2 + 4.
    for (int y : {20, 36, 69, 70, 103}) {
        CCooltimer timer(1, 20, y, 8000, kStart, 0, 0);
        Frame(&timer, 0, 0, 12, kTwoRows);
        const bool drawn = Sectors(32, y + 12, 12) == "DDDDDDDD";
        EXPECT_EQ(drawn, y < 70) << "row at " << y;
    }
    // No limit given: only the top row (y below 6) of a quick-slot window.
    CCooltimer low(1, 20, 6, 8000, kStart, 0, 0);
    Frame(&low, 0, 0, 12, 0);
    EXPECT_EQ(Sectors(32, 18, 12), "........");
}

TEST_F(CooltimerTest, UnplaceableOrZeroWipesDrawNothing) {
    CCooltimer atOrigin(1, 0, 20, 8000, kStart, 0, 0);
    CCooltimer zero(1, 20, 20, 0, kStart, 0, 0);
    CCooltimer clear(1, 20, 20, 8000, kStart, 0, 0);
    clear.m_colour = 0x00FFFFFF;
    for (CCooltimer* t : {&atOrigin, &zero, &clear}) {
        Frame(t, 0, 0, 12, kTwoRows);
        EXPECT_EQ(Sectors(32, 32, 12), "........");
    }
}

TEST_F(CooltimerTest, ReplacingATimerDropsItsQueuedWipe) {
    g_cooltimerMgr->AddTimer(4, 60000, kStart - 45000, 0);
    CCooltimer* timer = g_cooltimerMgr->FindTimer(4);
    timer->m_x = timer->m_y = 64;
    DrawColorRect(0, 0, kScreen, kScreen, kGrey);
    g_cooltimerMgr->BuildWipe(0, 0, 16, 16, timer, 0, 0, 0);
    ASSERT_EQ(g_cooltimerMgr->m_statusWipes.size(), 1u);
    // A new report before the status icons flush: the old timer and its vertices are gone.
    g_cooltimerMgr->AddTimer(4, 60000, kStart, 0);
    EXPECT_TRUE(g_cooltimerMgr->m_statusWipes.empty());
    g_cooltimerMgr->FlushStatusWipes();
    g_renderer->DrawScene();
    g_renderer->Flip(false);
    EXPECT_EQ(Sectors(64, 64, 16), "........");
}

TEST_F(CooltimerTest, DiscardedStatusWipesAreNotDrawnAndTheFirstSizeStays) {
    g_cooltimerMgr->AddTimer(9, 80000, kStart - 40000, 0);
    CCooltimer* timer = g_cooltimerMgr->FindTimer(9);
    timer->m_x = timer->m_y = 64;
    timer->m_lastMinute = 1;
    g_cooltimerMgr->BuildWipe(0, 0, 16, 16, timer, 0, 0, 0);
    g_cooltimerMgr->DiscardStatusWipes();
    DrawColorRect(0, 0, kScreen, kScreen, kGrey);
    g_renderer->DrawScene();
    g_renderer->Flip(false);
    EXPECT_EQ(Sectors(64, 64, 16), "........");
    // Built again at another size, the cut still follows the first build's edges.
    ASSERT_TRUE(timer->m_edges[0]);
    EXPECT_EQ(timer->m_edges[3]->start, 16.0f);
    g_cooltimerMgr->BuildWipe(0, 0, 8, 8, timer, 0, 0, 0);
    EXPECT_EQ(timer->m_edges[3]->start, 16.0f);
    EXPECT_EQ(timer->m_edges[3]->half, 16);
    g_cooltimerMgr->DiscardStatusWipes();
}

TEST(CooltimerMgrLife, OneInstanceAtATime) {
    ASSERT_TRUE(CCooltimerMgr::CreateInstance());
    CCooltimerMgr* first = g_cooltimerMgr;
    EXPECT_FALSE(CCooltimerMgr::CreateInstance());
    EXPECT_EQ(g_cooltimerMgr, first);
    CCooltimerMgr::DestroyInstance();
    EXPECT_EQ(g_cooltimerMgr, nullptr);
    CCooltimerMgr::DestroyInstance();
}

} // namespace
