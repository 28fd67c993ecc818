// The menu button row: its flow layout, its picture on the screen (golden image of a frame),
// clicks through the window manager's input pass opening and closing the windows of the
// buttons, the filter while a replay is played back, and the recording button's refusal.
#include "HudFixture.h"
#include "app/StringHelpers.h"

#include "Golden.h"
#include "PlaceWindow.h"
#include "WindowPicture.h"

#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "state/GameStateOptions.h"
#include "state/GuildInfo.h"
#include "ui/controls/UIButton.h"

namespace {

using namespace vel::test;
using B = UIButtonsOfBasicWnd;

std::vector<int> Place(const UIWindow* w) { return {w->m_x, w->m_y}; }

} // namespace

TEST_F(HudTest, TheRowFlowsItsButtonsThroughItsWidth) {
    MakeHud();
    ASSERT_NE(m_row, nullptr);
    // 26-pixel buttons in a 220-pixel row: eight to a line, the status button first; after the
    // last button the row keeps a line more than its buttons need.
    EXPECT_EQ(Place(m_row->m_buttons[B::kStatus]), std::vector<int>({0, 0}));
    EXPECT_EQ(Place(m_row->m_buttons[B::kInfo]), std::vector<int>({26, 0}));
    EXPECT_EQ(Place(m_row->m_buttons[B::kBattleField]), std::vector<int>({182, 0}));
    EXPECT_EQ(Place(m_row->m_buttons[B::kQuest]), std::vector<int>({0, 20}));
    EXPECT_EQ(Place(m_row->m_buttons[B::kMail]), std::vector<int>({156, 20}));
    EXPECT_EQ(Place(m_row->m_buttons[B::kAchievement]), std::vector<int>({182, 20}));
    EXPECT_EQ(m_row->m_h, 60) << "grown from the script's 24";

    // Without the battle-field option fifteen buttons show and the hidden one cannot be hit.
    g_optionState.m_bShowBattleFieldIcon = 0;
    m_row->SendMsg(nullptr, 60, 0, 0, 0, 0);
    EXPECT_EQ(Place(m_row->m_buttons[B::kBattleField]), std::vector<int>({-100, -100}));
    EXPECT_EQ(Place(m_row->m_buttons[B::kQuest]), std::vector<int>({182, 0}));
    EXPECT_EQ(Place(m_row->m_buttons[B::kAchievement]), std::vector<int>({156, 20}));

    // Narrower than two status buttons: one button a line, the second on the next.
    m_row->Resize(40, 10);
    m_row->LayoutButtons();
    EXPECT_EQ(Place(m_row->m_buttons[B::kInfo]), std::vector<int>({0, 20}));
    EXPECT_EQ(Place(m_row->m_buttons[B::kSkill]), std::vector<int>({0, 40}));
    EXPECT_EQ(Place(m_row->m_buttons[B::kAchievement]), std::vector<int>({0, 14 * 20}));
    EXPECT_EQ(m_row->m_h, 15 * 20 + 20) << "the last button moves the bottom one line further";
}

TEST_F(HudTest, TheRowDrawsStraightOntoTheScreen) {
    UIBasicInfoWnd* basic = MakeHud();
    ASSERT_NE(basic, nullptr);
    basic->m_buttonRowShown = 1;
    basic->SetLayout(134);
    // The mouse rests on the rec button: its hover picture shows.
    int x = 5, y = 5;
    m_row->m_buttons[B::kRec]->LocalToScreen(&x, &y);
    Mouse(x, y, CMouse::BUTTON_UP);
    g_renderer->ClearToBackground();
    g_windowMgr.RenderAll();
    g_renderer->DrawScene();
    g_renderer->Flip(false);
    EXPECT_TRUE(golden::MatchesGolden("ui/windows/hud/golden/row_screen.png", golden::FrameOf(m_output),
                                      golden::UsedFontFiles()));
}

TEST_F(HudTest, ClicksOpenAndCloseTheWindowsOfTheButtons) {
    MakeHud();
    ASSERT_NE(m_row, nullptr);
    m_row->SetShow(1);
    struct Case {
        B::Button button;
        int window;
    } cases[] = {
        {B::kInfo, 10},         {B::kSkill, 37},
        {B::kItem, 8},          {B::kMap, 140},
        {B::kQuest, 321},       {B::kOption, 155},
        {B::kBooking, 169},     {B::kRec, 198},
        {B::kBattleField, 157}, {B::kStatus, 11},
        {B::kMail, 263},        {B::kAchievement, 270},
        {B::kGuild, 212},       {B::kNavigation, WID_NAVIGATION},
    };
    for (const Case& c : cases) {
        UIWindow* button = m_row->m_buttons[c.button];
        ClickChild(button);
        EXPECT_TRUE(Open(c.window)) << "opened " << c.window;
        HideOthers();
        if (c.window == WID_NAVIGATION) {
            // The navigation window is asked to close itself.
            auto* nav = dynamic_cast<SpyWindow*>(g_windowMgr.GetWindow(WID_NAVIGATION));
            ASSERT_NE(nav, nullptr);
            ClickChild(button);
            ASSERT_FALSE(nav->m_msgs.empty());
            EXPECT_EQ(std::vector<int>({nav->m_msgs.back().msg, static_cast<int>(nav->m_msgs.back().a)}),
                      std::vector<int>({6, 178}));
            continue;
        }
        ClickChild(button);
        EXPECT_FALSE(Open(c.window)) << "closed " << c.window;
        ClickChild(button);
        EXPECT_TRUE(Open(c.window)) << "opened again " << c.window;
        HideOthers();
    }
    // In a guild the guild button opens the guild window instead of its help.
    g_guildInfo.m_nGuildId = 3;
    ClickChild(m_row->m_buttons[B::kGuild]);
    EXPECT_TRUE(Open(60)) << "the guild's first page";
    g_guildInfo.m_nGuildId = 0;
}

TEST_F(HudTest, TheMailButtonRefusesWhileRefining) {
    MakeHud();
    ASSERT_NE(m_row, nullptr);
    m_row->SetShow(1);
    PlaceWindowUnderId(295, new SpyWindow());
    ClickChild(m_row->m_buttons[B::kMail]);
    EXPECT_FALSE(Open(263));
    ASSERT_FALSE(m_spy.m_sent.empty());
    EXPECT_EQ(m_spy.m_sent.back().msg, 1);
    EXPECT_EQ(m_spy.m_sent.back().b, 0xFF);
    EXPECT_EQ(m_spy.m_chatLines.back(), plat::codepage::K("제련 중에는 메일을 사용할 수 없습니다."));
}

TEST_F(HudTest, PlaybackLetsThroughOnlyWhatTheRecordingKept) {
    MakeHud();
    ASSERT_NE(m_row, nullptr);
    uint8_t* options = CReplayMgr::GetInstance()->header.options;
    struct Case {
        std::vector<int> optionsOn;
        std::vector<int> acting; // of the control ids below
    } cases[] = {
        {{}, {}},
        {{1, 2, 3, 5, 8}, {}}, // nothing without the basic-information snapshot
        {{0}, {338, 196}},
        {{0, 1, 2}, {338, 196, 172, 171}},
        {{0, 3, 5, 8}, {338, 196, 173, 176, 169}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {338, 196, 172, 171, 173, 176, 169}},
    };
    const int controls[] = {172, 171, 173, 176, 169, 338, 196, 350, 170, 376, 450, 453};
    for (const Case& c : cases) {
        std::memset(options, 0, replay::kOptionCount);
        for (int o : c.optionsOn)
            options[o] = 1;
        for (int control : controls) {
            g_replayPlaying = 1;
            EXPECT_EQ(UIButtonsOfBasicWnd::IsAllowedInPlayback(control),
                      std::count(c.acting.begin(), c.acting.end(), control) == 1)
                << control;
        }
    }
    // Through the row's handler: a refused id opens nothing, an allowed one its window.
    std::memset(options, 0, replay::kOptionCount);
    options[0] = 1;
    g_replayPlaying = 1;
    m_row->SendMsg(nullptr, 6, 172, 0, 0, 0);
    m_row->SendMsg(nullptr, 6, 376, 0, 0, 0);
    EXPECT_FALSE(Open(10));
    EXPECT_FALSE(Open(198));
    m_row->SendMsg(nullptr, 6, 196, 0, 0, 0);
    EXPECT_TRUE(Open(140));
    g_replayPlaying = 0;
    m_row->SendMsg(nullptr, 6, 172, 0, 0, 0);
    EXPECT_TRUE(Open(10));
}

TEST_F(HudTest, TheRecButtonAsksToEndARunningRecording) {
    ModalAnswerMode mode;
    mode.m_answer = 161;
    MakeHud();
    ASSERT_NE(m_row, nullptr);
    m_row->SetShow(1);
    CReplayMgr::GetInstance()->state = 2;
    ClickChild(m_row->m_buttons[B::kRec]);
    EXPECT_FALSE(Open(198));
    ASSERT_EQ(mode.m_boxes.size(), 1u);
    EXPECT_EQ(mode.m_boxes[0].rfind("REC End please|" + std::string(BoxTitle()) + "|", 0), 0u)
        << mode.m_boxes[0];
    EXPECT_NE(mode.m_boxes[0].find("|280x120"), std::string::npos) << mode.m_boxes[0];
    CReplayMgr::GetInstance()->state = 1;
    ClickChild(m_row->m_buttons[B::kRec]);
    EXPECT_TRUE(Open(198));
    EXPECT_EQ(mode.m_boxes.size(), 1u);
}

TEST_F(HudTest, TheBattleFieldButtonAsksAboutAnApplication) {
    MakeHud();
    ASSERT_NE(m_row, nullptr);
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance() || g_entryQueueMgr);
    g_entryQueueMgr->isApplied = true;
    m_row->SendMsg(nullptr, 6, 353, 0, 0, 0);
    EXPECT_FALSE(Open(kWndEntryQueue)) << "the server is asked instead";
    g_entryQueueMgr->isApplied = false;
    m_row->SendMsg(nullptr, 6, 353, 0, 0, 0);
    EXPECT_TRUE(Open(kWndEntryQueue));
    CEntryQueueMgr::DestroyInstance();
}
