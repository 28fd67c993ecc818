// The replay playback bar made by id: its two faces, the commands its buttons send and the speed
// and time lines it shows.
#include "../login/LoginFixture.h"

#include "replay/ReplayMgr.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/replay/UIReplayControlWnd.h"

namespace {

// Drives the bar through the window manager and reads the outcome from the command log of the mode
// and from the window's own fields. The replay manager is one shared object, so a speed, clock or
// play length set by one test would show up in the next; TearDown puts these three back before the
// login fixture goes down.
class ReplayBar : public LoginFixture {
  protected:
    void TearDown() override {
        CReplayMgr::GetInstance()->speed = 1.0f;
        CReplayMgr::GetInstance()->clock = 0;
        CReplayMgr::GetInstance()->header.playLength = 0;
        LoginFixture::TearDown();
    }
    // The cast gives null both when no window was made and when id 187 made another class. EXPECT
    // only records the failure, so callers still need their own ASSERT before they use the
    // pointer.
    UIReplayControlWnd* Open() {
        auto* w = dynamic_cast<UIReplayControlWnd*>(g_windowMgr.MakeWindow(187));
        EXPECT_NE(w, nullptr);
        return w;
    }
};

} // namespace

TEST_F(ReplayBar, PlayAndPauseShareOnePlaceAndEachClickFlipsTheFace) {
    UIReplayControlWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_x, 1024 - 197);
    EXPECT_EQ(w->m_y, 768 - 138);
    EXPECT_EQ(g_windowMgr.MakeWindow(187), nullptr) << "one bar at a time";
    // A step is one click: the button hit, the command the mode must log for it, and whether the
    // pause face is the one on show afterwards.
    struct Step {
        UIReplayButton* button;
        const char* sent;
        bool pauseShown;
    } steps[] = {{w->m_playButton, "275:0", true}, {w->m_pauseButton, "276:0", false}, {w->m_playButton, "275:0", true}};
    for (const Step& s : steps) {
        m_mode->m_log.clear();
        Click(s.button);
        EXPECT_EQ(m_mode->m_log, std::vector<std::string>({s.sent}));
        // The faces swap by moving: the one on show stands at 5, 89 and the other is parked at
        // -100, outside the bar.
        EXPECT_EQ(w->m_pauseButton->m_x, s.pauseShown ? 5 : -100);
        EXPECT_EQ(w->m_pauseButton->m_y, s.pauseShown ? 89 : -100);
        EXPECT_EQ(w->m_playButton->m_x, s.pauseShown ? -100 : 5);
    }
    // Released outside: no command, no flip.
    m_mode->m_log.clear();
    // The release at x -5 lies left of the button. The last step left the pause face on show, so
    // it must still stand at x 5.
    w->m_pauseButton->OnLBtnDown(1, 1);
    w->m_pauseButton->OnLBtnUp(-5, 1);
    EXPECT_TRUE(m_mode->m_log.empty());
    EXPECT_EQ(w->m_pauseButton->m_x, 5);
}

TEST_F(ReplayBar, SpeedButtonsAndTheSpeedLine) {
    CReplayMgr* mgr = CReplayMgr::GetInstance();
    // The bar only sends commands and does not change the speed itself. This handler passes 278
    // and 279 on to the manager, without which the speed line would stay at X 1.
    m_mode->m_onMessage = [mgr](int message) {
        if (message == 278)
            mgr->SpeedUp();
        else if (message == 279)
            mgr->SpeedDown();
    };
    UIReplayControlWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_texts[1]->m_fullText, "Speed : X 1   ");
    // Starting from X 1, three clicks up give 2, 4 and again 4, then five clicks down give 2, 1,
    // 1/2, 1/4 and again 1/4. The value is padded with blanks to four characters.
    struct Step {
        int control;
        const char* shown;
    } steps[] = {
        {382, "Speed : X 2   "},  {382, "Speed : X 4   "},  {382, "Speed : X 4   "}, {383, "Speed : X 2   "},
        {383, "Speed : X 1   "},  {383, "Speed : X 1/2 "}, {383, "Speed : X 1/4 "}, {383, "Speed : X 1/4 "},
    };
    for (const Step& s : steps) {
        w->SendMsg(nullptr, 6, s.control, 0, 0, 0);
        EXPECT_EQ(w->m_texts[1]->m_fullText, s.shown);
    }
    // Speeds the buttons never reach, and one the manager does not know.
    struct Speed {
        float speed;
        std::string shown;
    } speeds[] = {{8.0f, "Speed : X 8   "}, {16.0f, "Speed : X 16  "}, {3.0f, plat::codepage::K("Speed : 알수없음")}};
    for (const Speed& s : speeds) {
        mgr->speed = s.speed;
        // The speed was set behind the bar's back, so message 60 is needed to make it read the
        // manager again.
        w->SendMsg(nullptr, 60, 0, 0, 0, 0);
        EXPECT_EQ(w->m_texts[1]->m_fullText, s.shown);
    }
}

TEST_F(ReplayBar, StopAndEndResetTheSpeedAfterTheirCommand) {
    CReplayMgr* mgr = CReplayMgr::GetInstance();
    std::vector<float> speedAtCommand;
    // Notes the speed at the moment a command arrives. It must still be 4.0 and 0.5 there, while
    // the checks after SendMsg see 1.0, which proves the order.
    m_mode->m_onMessage = [&](int) { speedAtCommand.push_back(mgr->speed); };
    UIReplayControlWnd* w = Open();
    ASSERT_NE(w, nullptr);
    mgr->speed = 4.0f;
    w->SendMsg(nullptr, 6, 380, 0, 0, 0);
    EXPECT_EQ(mgr->speed, 1.0f);
    mgr->speed = 0.5f;
    w->SendMsg(nullptr, 6, 381, 0, 0, 0);
    EXPECT_EQ(mgr->speed, 1.0f);
    EXPECT_EQ(m_mode->m_log, std::vector<std::string>({"277:0", "280:0"}));
    EXPECT_EQ(speedAtCommand, std::vector<float>({4.0f, 0.5f}));
    EXPECT_TRUE(Posted(w)) << "end closes the bar";
}

TEST_F(ReplayBar, TheTimeLine) {
    // 3723004 ms is 3600000 + 120000 + 3000 + 4, so it reads 1:2:3 with the 4 ms dropped and no
    // leading zeros. 59999 ms stays at 59 seconds, as nothing is rounded up.
    struct Case {
        uint32_t elapsed, length;
        const char* shown;
    } cases[] = {
        {0, 0, "Elapsed time: 0:0:0 / 0:0:0"},
        {3723004, (2 * 3600 + 3 * 60 + 9) * 1000, "Elapsed time: 1:2:3 / 2:3:9"},
        {59999, 60000, "Elapsed time: 0:0:59 / 0:1:0"},
    };
    CReplayMgr* mgr = CReplayMgr::GetInstance();
    UIReplayControlWnd* w = Open();
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        mgr->clock = c.elapsed;
        mgr->header.playLength = c.length;
        w->SendMsg(nullptr, 60, 0, 0, 0, 0);
        EXPECT_EQ(w->m_texts[0]->m_fullText, c.shown);
    }
    // The progress bar reads the same clock against the length.
    mgr->clock = 1234;
    mgr->header.playLength = 10000;
    ASSERT_NE(w->m_progressBar, nullptr);
    EXPECT_EQ(std::vector<int>({w->m_progressBar->m_x, w->m_progressBar->m_y, w->m_progressBar->m_w}),
              std::vector<int>({5, 72, 188}));
    // 1234 of 10000 is 12.34 percent, shown with one decimal. The bar holds pointers to both
    // values, so no refresh message is needed after changing them.
    EXPECT_EQ(BarHoverText(*w->m_progressBar->m_current, *w->m_progressBar->m_maximum), "12.3 %");
}
