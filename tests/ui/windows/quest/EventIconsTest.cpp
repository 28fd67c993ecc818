// The mileage counter and the mail and roulette icons on a set clock.
#include "QuestWndFixture.h"

#include "base/MsgFormat.h"
#include "state/GameStateWindows.h"
#include "ui/TextLayout.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/windows/quest/UIEventIcons.h"

namespace {

// These tests make the windows through g_windowMgr, send them numbered messages, and read the
// outcome from their fields, g_windowState, the chat lines or the bytes Sent() returns. Mileage()
// starts the countdown with message 34. The tests then move the clock with plat::AdvanceTime and
// call OnProcess, in that order, because the window takes the elapsed time up in OnProcess.
// Message 6 with kIcon plays a press on an icon.
class EventIcons : public QuestWndFixture {
  protected:
    // The elapsed argument is in seconds out of one hour: 3000 leaves 3600 - 3000 = 600, shown as
    // 10 : 00. The result is null when the manager gives no such window, so callers assert before
    // using it.
    static UIMileageWnd* Mileage(int active, int points, int elapsed, int grade = 1) {
        auto* w = dynamic_cast<UIMileageWnd*>(g_windowMgr.MakeWindow(UIMileageWnd::kWindowId));
        if (w)
            w->SendMsg(nullptr, 34, active, points, elapsed, grade);
        return w;
    }
};

TEST_F(EventIcons, TheMileageCountsWholeSecondsAndKeepsTheRest) {
    UIMileageWnd* w = Mileage(1, 12, 3000);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TimeText(), "10 : 00");
    // 2500 ms takes two whole seconds off 600 and leaves 500 ms over for the next call.
    plat::AdvanceTime(2500);
    w->OnProcess();
    EXPECT_EQ(w->m_remaining, 598);
    plat::AdvanceTime(500);
    w->OnProcess();
    EXPECT_EQ(w->m_remaining, 597) << "the 500 ms kept make the next second";
    EXPECT_EQ(w->TimeText(), "09 : 57");
    // The game state follows, so the next map's window starts where this one stands.
    EXPECT_EQ(g_windowState.m_mileageActive, 1);
    EXPECT_EQ(g_windowState.m_mileagePoints, 12);
    EXPECT_EQ(g_windowState.m_mileageElapsed, 3600 - 597);
    // A negative time played grants no more than the hour.
    w->SendMsg(nullptr, 34, 1, 12, -500, 1);
    EXPECT_EQ(w->m_remaining, 3600);
}

TEST_F(EventIcons, TheMileageStandsStillWhenFullOrPastTheHourAndHidesWhenInactive) {
    UIMileageWnd* w = Mileage(1, 300, 100);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TimeText(), "-- : --");
    // At 300 points the countdown is frozen, so five seconds later m_remaining is still 3600 - 100
    // = 3500.
    plat::AdvanceTime(5000);
    w->OnProcess();
    EXPECT_EQ(w->m_remaining, 3500);
    // 4000 seconds is more than the hour, so the remainder stops at 0 and does not go negative.
    w->SendMsg(nullptr, 34, 1, 20, 4000, 2);
    EXPECT_EQ(w->m_remaining, 0);
    EXPECT_EQ(w->TimeText(), "00 : 00");
    EXPECT_EQ(w->m_grade, 2);
    w->SendMsg(nullptr, 34, 0, 99, 0, 3);
    EXPECT_EQ(w->m_show, 0);
    EXPECT_EQ(w->m_points, 20) << "an inactive notice leaves the values";
    EXPECT_EQ(w->m_grade, 2);
}

TEST_F(EventIcons, AClickOnTheMileageTellsTheServerAndAHoverShowsItsTip) {
    Connect();
    UIMileageWnd* w = Mileage(1, 12, 0);
    ASSERT_NE(w, nullptr);
    w->OnLBtnUp(5, 5);
    EXPECT_EQ(Sent(), nettest::Wire().U16(0x0a16).Text(UIMileageWnd::kServiceKey, 24).bytes);
    w->OnMouseHover(5, 5);
    ASSERT_NE(mode.m_helpBalloon, nullptr);
    std::vector<std::string> tip; // the help balloon's lines of 35 bytes
    WrapTextToLines(FormatMsgText(Msg(2619), {MsgArg(300)}).c_str(), tip, 35);
    EXPECT_EQ(mode.m_helpBalloon->m_lines, tip);
}

TEST_F(EventIcons, TheRouletteIconAsksOnlyWhileTheRouletteIsClosed) {
    Connect();
    UIWindow* icon = g_windowMgr.MakeWindow(UIOpenRoulletteWnd::kWindowId);
    ASSERT_NE(dynamic_cast<UIOpenRoulletteWnd*>(icon), nullptr);
    icon->SendMsg(nullptr, 6, UIEventIconWnd::kIcon, 0, 0, 0);
    EXPECT_EQ(Sent(), (Bytes{0x19, 0x0a}));
    // Window 269 is the roulette; once it is open the same press must send nothing.
    g_windowMgr.MakeWindow(269);
    icon->SendMsg(nullptr, 6, UIEventIconWnd::kIcon, 0, 0, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EventIcons, TheMailIconTogglesTheInboxButNotWhileRefining) {
    UIWindow* icon = g_windowMgr.MakeWindow(UIOpenMailBoxWnd::kWindowId);
    ASSERT_NE(dynamic_cast<UIOpenMailBoxWnd*>(icon), nullptr);
    icon->SendMsg(nullptr, 6, UIEventIconWnd::kIcon, 0, 0, 0);
    EXPECT_NE(g_windowMgr.GetWindow(263), nullptr);
    icon->SendMsg(nullptr, 6, UIEventIconWnd::kIcon, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(263), nullptr);
    // The second press closed the inbox, so a window 263 found after this point could come only
    // from the press made while 295 is open.
    g_windowMgr.MakeWindow(295);
    icon->SendMsg(nullptr, 6, UIEventIconWnd::kIcon, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(263), nullptr);
    EXPECT_EQ(chat.lines, std::vector<std::string>{Msg(2992)});
}

} // namespace
