// The basic-information window: its two layouts drawn from the generated client folder's
// pictures (golden images), the experience share, the warning colours, where its children and
// the glued windows go, its saved record and the controls it answers.
#include "HudFixture.h"

#include "Golden.h"
#include "WindowPicture.h"

#include "state/GameStateJobs.h"
#include "state/GameStateLevels.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateWallet.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"

#include <cstdio>

namespace {

using namespace vel::test;

::testing::AssertionResult Matches(const char* name, UIWindow* w) {
    return golden::MatchesGolden(std::string("ui/windows/hud/golden/") + name + ".png",
                                 golden::ComposedPicture(*w), golden::UsedFontFiles());
}

std::string Tenths(float percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(percent));
    return text;
}

/// Pixels of a strip whose colour is strongly red (the warning colour), counted.
int RedPixels(UIWindow& w, int top, int bottom, int left = 0, int right = -1) {
    if (right < 0)
        right = w.m_w;
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t p = w.m_dc->GetPixel(x, y);
            const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            n += r > 150 && g < 90 && b < 90;
        }
    return n;
}

std::vector<int> At(const UIWindow* w) { return {w->m_x, w->m_y}; }

} // namespace

TEST_F(HudTest, BothLayoutsMatchTheirGoldenImages) {
    UIBasicInfoWnd* basic = MakeHud();
    ASSERT_NE(basic, nullptr);
    ASSERT_EQ(basic->m_h, 134) << "the default record opens the full layout";
    EXPECT_TRUE(Matches("basic_full", basic));
    basic->SendMsg(nullptr, 6, 179, 0, 0, 0);
    ASSERT_EQ(basic->m_h, 55);
    EXPECT_TRUE(Matches("basic_mini", basic));

    // A long job name: the short form of the line, centred, with the short HP and SP texts.
    g_jobState.m_jobNames[0] = "Lancer of the Eastreach Marches";
    basic->Invalidate();
    EXPECT_TRUE(Matches("basic_mini_short", basic));
}

TEST_F(HudTest, TheExperienceShareIsCutToTenths) {
    struct Case {
        int64_t current, next;
        int level;
        const char* shown;
    } cases[] = {
        {5, 0, 12, "83.3"},                               // no next value: current + 1
        {999, 1000, 12, "99.9"},                          // cut, never rounded up to 100
        {-40, 1000, 12, "0.0"},                           // a negative value counts as 0
        {1, 3, 12, "33.3"},      {10, 1000, 99, "100.0"}, // the maximum base level
    };
    for (const Case& c : cases) {
        g_playerState.m_baseExp = c.current;
        g_playerState.m_baseExpNext = c.next;
        g_playerState.m_baseLevel = c.level;
        EXPECT_EQ(Tenths(UIBasicInfoWnd::ExpPercent()), c.shown) << c.current << "/" << c.next;
    }
}

TEST_F(HudTest, LowVitalsAndHeavyLoadsShowInRed) {
    UIBasicInfoWnd* basic = MakeHud();
    ASSERT_NE(basic, nullptr);
    struct Case {
        int hp, weight;
        bool hpRed, weightRed;
    } cases[] = {
        {24, 50, true, true},   // under a quarter; at the default 50 per cent
        {25, 49, false, false}, // a quarter exactly; just under the warning share
    };
    for (const Case& c : cases) {
        g_playerState.m_hp = c.hp;
        g_walletState.m_weight = c.weight;
        basic->SetLayout(55);
        golden::ComposedPicture(*basic);
        // The HP text is the line's first piece (x 9 up to the SP text).
        EXPECT_EQ(RedPixels(*basic, 36, 52, 9, 110) > 0, c.hpRed) << c.hp;
        basic->SetLayout(134);
        golden::ComposedPicture(*basic);
        // The weight text sits left of the money text on the money line.
        EXPECT_EQ(RedPixels(*basic, 13 + 103, 13 + 119, 0, 120) > 0, c.weightRed) << c.weight;
    }
    g_walletState.m_maxWeight = 0; // taken as 1 for the test: any weight is heavy
    g_walletState.m_weight = 1;
    golden::ComposedPicture(*basic);
    EXPECT_GT(RedPixels(*basic, 13 + 103, 13 + 119, 0, 120), 0);
}

TEST_F(HudTest, LayoutsPlaceTheChildrenAndTheGluedWindows) {
    UIBasicInfoWnd* basic = MakeHud();
    ASSERT_NE(basic, nullptr);
    basic->Move(40, 30);
    basic->SetLayout(134);
    EXPECT_EQ(At(basic->m_hpBar), std::vector<int>({35, 53}));
    EXPECT_EQ(At(basic->m_spBar), std::vector<int>({35, 68}));
    EXPECT_EQ(At(basic->m_nameText), std::vector<int>({9, 22}));
    EXPECT_EQ(basic->m_nameText->m_w, 200);
    EXPECT_EQ(At(basic->m_baseExpBar), std::vector<int>({85, 13 + 76}));
    EXPECT_EQ(At(basic->m_jobExpBar), std::vector<int>({85, 13 + 88}));
    EXPECT_EQ(m_row->m_show, 1);
    EXPECT_EQ(At(m_row), std::vector<int>({40, 30 + 134}));

    basic->SetLayout(55);
    EXPECT_EQ(basic->m_h, 55);
    EXPECT_EQ(m_row->m_show, 0);
    EXPECT_EQ(At(m_row), std::vector<int>({40, 30 + 55}));
    EXPECT_EQ(At(basic->m_nameText), std::vector<int>({17, 3}));
    for (UIWindow* bar : {static_cast<UIWindow*>(basic->m_hpBar), static_cast<UIWindow*>(basic->m_jobExpBar)})
        EXPECT_EQ(At(bar), std::vector<int>({-100, -100}));

    // Another height changes nothing.
    basic->SetLayout(100);
    EXPECT_EQ(basic->m_h, 55);
    EXPECT_EQ(At(basic->m_nameText), std::vector<int>({17, 3}));

    // At the maximum base level, and above the maximum job level, the bars leave the window.
    g_playerState.m_baseLevel = 99;
    g_playerState.m_jobLevel = 120;
    basic->SetLayout(134);
    EXPECT_EQ(At(basic->m_baseExpBar), std::vector<int>({-200, 78}));
    EXPECT_EQ(At(basic->m_jobExpBar), std::vector<int>({-200, 88}));
}

TEST_F(HudTest, AJobChangeMeasuresTheBarsAgainstTheNewJobsLimits) {
    UIBasicInfoWnd* basic = MakeHud();
    ASSERT_NE(basic, nullptr);
    g_playerState.m_baseLevel = 99;
    basic->SetLayout(134);
    EXPECT_EQ(At(basic->m_baseExpBar), std::vector<int>({-200, 78})) << "level 99 is the limit of job 0";
    g_levelState.m_maxLevelTable[1] = 175; // the third jobs' base level limit
    g_playerState.m_job = 4054;
    g_jobState.OnJobChanged();
    EXPECT_EQ(basic->m_h, 134);
    EXPECT_EQ(At(basic->m_baseExpBar), std::vector<int>({85, 13 + 76}));
}

TEST_F(HudTest, TheSavedRecordDecidesLayoutPlaceAndRow) {
    UIRectInfo& record = g_windowMgr.m_rects[UIRectInfo::BASICINFO];
    struct Case {
        UIRectInfo in;
        std::vector<int> rect; // x, y, width, height after message 34
        int rowShown;
    } cases[] = {
        {{40, 30, 220, 55, {1}}, {40, 30, 220, 55}, 1},
        {{40, 30, 220, 134, {0}}, {40, 30, 220, 134}, 0},
        {{40, 30, 220, 134, {1}}, {40, 30, 220, 134}, 1},
        {{40, 30, 300, 134, {1}}, {0, 0, 220, 134}, 0}, // a foreign width: the default record
        {{200, 30, 220, 55, {0}}, {0, 0, 220, 134}, 0}, // off the 320-pixel screen
    };
    for (const Case& c : cases) {
        g_windowMgr = UIWindowMgr();
        g_windowMgr.SetScreenSize(kScreenW, kScreenH);
        m_spy.Install();
        g_windowMgr.m_rects[UIRectInfo::BASICINFO] = c.in;
        UIBasicInfoWnd* basic = MakeHud();
        ASSERT_NE(basic, nullptr);
        EXPECT_EQ(std::vector<int>({basic->m_x, basic->m_y, basic->m_w, basic->m_h}), c.rect) << c.in.x;
        EXPECT_EQ(m_row->m_show, c.rowShown) << c.in.x;
        EXPECT_EQ(At(m_row), std::vector<int>({c.rect[0], c.rect[1] + c.rect[3]}));
        // Refresh: outside the full layout the row follows the flag again.
        m_row->SetShow(1 - c.rowShown);
        basic->SendMsg(nullptr, 60, 0, 0, 0, 0);
        EXPECT_EQ(m_row->m_show, basic->m_h == 134 ? 1 - c.rowShown : c.rowShown);
    }
    // Closing writes the window back into its record, the row flag with it.
    UIBasicInfoWnd* basic = dynamic_cast<UIBasicInfoWnd*>(g_windowMgr.GetWindow(0));
    ASSERT_NE(basic, nullptr);
    basic->m_buttonRowShown = 1;
    basic->Move(50, 40);
    g_windowMgr.DeleteWindow(0);
    g_windowMgr.ProcessInput(); // destroys the closed window
    EXPECT_EQ(std::vector<int>({record.x, record.y, record.w, record.h, record.extra[0]}),
              std::vector<int>({50, 40, 220, 134, 1}));
}

TEST_F(HudTest, TheTitleStripTogglesTheLayoutAndTheCloseAllControlFolds) {
    UIBasicInfoWnd* basic = MakeHud();
    ASSERT_NE(basic, nullptr);
    int x = 100, y = 8;
    basic->LocalToScreen(&x, &y);
    Mouse(x, y, CMouse::BUTTON_PRESSED);
    Mouse(x, y, CMouse::BUTTON_RELEASED);
    Mouse(x, y, CMouse::BUTTON_DOUBLECLICK);
    Mouse(x, y, CMouse::BUTTON_RELEASED);
    EXPECT_EQ(basic->m_h, 55) << "a double click on the title strip folds";
    Mouse(x, 100, CMouse::BUTTON_DOUBLECLICK);
    Mouse(x, 100, CMouse::BUTTON_RELEASED);
    EXPECT_EQ(basic->m_h, 55) << "below the strip it does nothing";
    basic->SendMsg(nullptr, 6, 179, 0, 0, 0);
    EXPECT_EQ(basic->m_h, 134);
    EXPECT_EQ(m_row->m_show, 1);

    for (int id : {11, 8, 321, 10})
        g_windowMgr.MakeWindow(id);
    basic->SendMsg(nullptr, 6, 199, 0, 0, 0);
    g_windowMgr.ProcessWindows();
    for (int id : {11, 8, 321, 10})
        EXPECT_FALSE(Open(id)) << id;
    EXPECT_EQ(basic->m_h, 55);
    EXPECT_EQ(m_row->m_show, 0);
}

TEST_F(HudTest, HoveringTheWeightCornerShowsTheShare) {
    CMode mode;
    CMode* previous = g_modeMgr.m_mode;
    g_modeMgr.m_mode = &mode;
    UIBasicInfoWnd* basic = MakeHud();
    ASSERT_NE(basic, nullptr);
    g_walletState.m_weight = 333;
    g_walletState.m_maxWeight = 1000;
    basic->OnMouseHover(99, 134 - 20);
    ASSERT_NE(mode.m_helpBalloon, nullptr);
    std::string text;
    for (const std::string& line : mode.m_helpBalloon->m_lines)
        text += line;
    EXPECT_EQ(text, "Weight 33%");
    g_windowMgr.RemoveAllWindows();
    mode.m_helpBalloon = nullptr;

    CMode mini;
    g_modeMgr.m_mode = &mini;
    basic = MakeHud();
    basic->SetLayout(55);
    basic->OnMouseHover(10, 50);
    basic->SetLayout(134);
    basic->OnMouseHover(100, 134 - 20); // right of the corner
    EXPECT_EQ(mini.m_helpBalloon, nullptr);
    g_windowMgr.RemoveAllWindows();
    g_modeMgr.m_mode = previous;
}
