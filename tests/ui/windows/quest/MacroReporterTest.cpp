// The macro report: players picked from the map (or named by the server) listed once each, kept
// across openings, scrolled ten rows at a time, reported one packet per player; the range field
// and the report types; the label under a clicked name.
#include "QuestWndFixture.h"
#include "TestActor.h"

#include "app/Mouse.h"
#include "world/ActorPickNode.h"

#include "base/MsgFormat.h"
#include "mode/game/GameMode.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextButton.h"
#include "ui/windows/quest/UIMacroReporterWnd.h"
#include "world/World.h"

namespace {

// Exercises the macro report window against a small world of test actors. Put() places an actor
// and its name in the game mode, SetTarget() offers an id to the window, and accepted ids become
// entries in m_targets with a pair of buttons in m_rows. Reports are read back as bytes from
// Sent(), and confirmation boxes are answered by ReportMode while the click that opened them is
// still running. The fixture's game mode must be the current one throughout, because names, actors
// and map presses are looked up there.
constexpr int kMonsterJob = 1002;

// Swaps the base fixture's mode for a game mode with a world, and puts it back afterwards.
class MacroReporter : public QuestWndFixture {
  protected:
    /// A game mode that answers the modal boxes as the test asks.
    struct ReportMode : CGameMode {
        // Runs while a modal box is up, inside the SendMsg that opened it. It notes the box's
        // summary first, since answering may end the box, then presses the button set in answer.
        // The input and window passes that follow let the answered box go.
        void OnUpdate() override {
            if (UIWindow* modal = g_windowMgr.m_modal) {
                boxes.push_back(ModalAnswerMode::Summary(modal));
                modal->SendMsg(nullptr, 6, answer, 0, 0, 0);
            }
            g_windowMgr.ProcessInput();
            g_windowMgr.ProcessWindows();
        }
        int answer = MB_RESULT_YES;
        std::vector<std::string> boxes;
    };

    // The base fixture installs its own mode, so the game mode is set after it; the world must
    // exist before Put() adds actors.
    void SetUp() override {
        QuestWndFixture::SetUp();
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        g_modeMgr.m_mode = &game;
        game.m_world = new CWorld();
        Connect();
    }
    // The base teardown runs first, while the game mode and its world are still in place for
    // anything it closes. The actors made by Put() are then deleted and the list cleared, so that
    // no dangling pointers remain. The mode pointer goes back last because game dies with the
    // fixture.
    void TearDown() override {
        QuestWndFixture::TearDown();
        for (CGameActor* a : game.m_world->m_actorList)
            delete a;
        game.m_world->m_actorList.clear();
        g_modeMgr.m_mode = &mode;
        g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
    }
    // The job decides whether the actor counts as a player: 0 and 4 are listed, kMonsterJob is
    // not. The name is stored apart from the actor, so it stays known after the actor is gone.
    void Put(int id, int job, const std::string& name) {
        auto* actor = new vel::test::TestActor();
        actor->m_gid = id;
        actor->SetJob(job);
        game.m_world->m_actorList.push_back(actor);
        game.m_actorNames[id] = name;
    }
    static UIMacroReporterWnd* Open() {
        return dynamic_cast<UIMacroReporterWnd*>(g_windowMgr.MakeWindow(286));
    }
    static std::vector<uint32_t> Ids(const UIMacroReporterWnd& w) {
        std::vector<uint32_t> ids;
        for (const auto& t : w.m_targets)
            ids.push_back(t.actorId);
        return ids;
    }
    // The result is the signed number of rows the list really moved, which can be less than was
    // asked.
    static int Scroll(UIMacroReporterWnd& w, int msg, int a = 0) {
        return static_cast<int>(w.SendMsg(nullptr, msg, a, 0, 0, 0));
    }

    ReportMode game;
};

TEST_F(MacroReporter, OnlyPlayersOnTheMapAreListedOnceAndOkReportsEachOnce) {
    Put(11, 0, "Aldric");
    Put(12, 4, "Mira");
    Put(13, kMonsterJob, "Snapper");
    UIMacroReporterWnd* w = Open();
    ASSERT_NE(w, nullptr);
    // 13 is the monster, 99 was never put on the map and the second 11 is a repeat, so 11 and 12
    // remain in the order they were offered.
    for (uint32_t id : {11u, 13u, 99u, 12u, 11u})
        w->SetTarget(id);
    EXPECT_EQ(Ids(*w), (std::vector<uint32_t>{11, 12})) << "no monster, no stranger, no duplicate";
    ASSERT_EQ(w->m_rows.size(), 2u);
    EXPECT_EQ(w->m_rows[1].second->m_caption, "Mira");
    // The OK button's state is brought up to date while drawing, so OnDraw must run before
    // m_disabled is read.
    w->OnDraw();
    EXPECT_EQ(w->m_ok->m_disabled, 0);

    game.answer = MB_RESULT_NO;
    w->SendMsg(nullptr, 6, UIMacroReporterWnd::kOk, 0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(game.boxes.size(), 1u);
    // The summary holds the question before its first bar; the question carries the number of
    // targets, here 2.
    EXPECT_EQ(game.boxes[0].substr(0, game.boxes[0].find('|')), FormatMsgText(Msg(2876), {MsgArg(2)}));

    game.answer = MB_RESULT_YES;
    w->SendMsg(nullptr, 6, UIMacroReporterWnd::kOk, 0, 0, 0);
    // Two packets of six bytes: 0x0a56 low byte first, then the player's id as 32 bits, in list
    // order.
    EXPECT_EQ(Sent(), (Bytes{0x56, 0x0a, 11, 0, 0, 0, 0x56, 0x0a, 12, 0, 0, 0}));
    EXPECT_TRUE(w->m_targets.empty());
    EXPECT_TRUE(w->m_rows.empty());
    // The row buttons leave on the next frame, not while their click is being handled.
    EXPECT_EQ(w->m_pendingDeletions.size(), 4u);
    // Counted before OnProcess, while the four buttons (a delete and a name button for both rows)
    // are still children.
    const size_t children = w->m_children.size();
    w->OnProcess();
    EXPECT_TRUE(w->m_pendingDeletions.empty());
    EXPECT_EQ(w->m_children.size(), children - 4);
    w->OnDraw();
    EXPECT_EQ(w->m_ok->m_disabled, 1) << "nothing left to report";
}

TEST_F(MacroReporter, ElevenTargetsScrollByOneRowAndTheListOutlivesTheWindow) {
    UIMacroReporterWnd* w = Open();
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 11; ++i) {
        Put(100 + i, 0, "Tova" + std::to_string(i));
        w->SetTarget(100 + i);
    }
    EXPECT_EQ(w->m_scrollable, 1);
    EXPECT_EQ(Scroll(*w, 7, 3), 1) << "the wheel's three rows, clamped to the one there is";
    // Eleven targets in ten rows leave one step. From row 1, message 9 goes back to row 0 and
    // gives -1, and message 10 goes forward again and gives 1.
    EXPECT_EQ(Scroll(*w, 9), -1);
    EXPECT_EQ(Scroll(*w, 10), 1);
    // Deleting a row makes ten: nothing to scroll any more.
    w->SendMsg(w->m_rows[0].first, 6, UIMacroReporterWnd::kDeleteRow, 100, 0, 0);
    EXPECT_EQ(w->m_scrollable, 0);
    // The list stood at row 1, so the deletion has to pull it back or the first of the ten would
    // be out of sight.
    EXPECT_EQ(w->m_firstRow, 0);
    EXPECT_EQ(w->m_targets.size(), 10u);
    w->m_pickBox->SetCheck(1);
    EXPECT_EQ(w->GetPickMode(), 1);
    EXPECT_EQ(w->m_targetAlpha, 128);

    // The players are gone from the map; the reopened window still lists them, in order.
    for (CGameActor* a : game.m_world->m_actorList)
        delete a;
    game.m_world->m_actorList.clear();
    g_windowMgr.DeleteWindow(286);
    // DeleteWindow is finished by this pass; without it the old window could still be found when
    // the next one is opened.
    g_windowMgr.ProcessInput();
    w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_targets.size(), 10u);
    EXPECT_EQ(w->m_rows.size(), 10u);
    EXPECT_EQ(w->m_rows[0].second->m_caption, "Tova1");
    EXPECT_EQ(w->GetPickMode(), 1);
}

TEST_F(MacroReporter, TheRangeTakesOneDigitUpToFiveAndOnlyTheAreaTypeEditsIt) {
    UIMacroReporterWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_rangeEdit->m_disabled, 1) << "players are reported by default";
    w->SendMsg(w->m_radios[1], 6, UIMacroReporterWnd::kReportType, 1, 0, 0);
    EXPECT_EQ(w->GetReportType(), 1);
    EXPECT_EQ(w->m_rangeEdit->m_disabled, 0);
    // The cases share one field and depend on their order: 7 is cut to 5, and the unusable "x" and
    // "" that follow then fall back to that 5.
    const struct {
        const char* typed;
        int range;
        std::string shown;
    } cases[] = {{"0", 0, "0"}, {"7", 5, "5"}, {"x", 5, "5"}, {"", 5, "5"}, {"3", 3, "3"}};
    for (const auto& c : cases) {
        w->m_rangeEdit->SetText(c.typed);
        // Message 0 from the edit control tells the window that the text changed; SetText alone is
        // not relied on.
        w->SendMsg(w->m_rangeEdit, 0, 0, 0, 0, 0);
        EXPECT_EQ(w->GetRange(), c.range) << c.typed;
        EXPECT_EQ(std::string(w->m_rangeEdit->GetText()), c.shown) << c.typed;
    }
    w->SendReport(300, 0x1234, w->GetRange());
    // After 0x0a6c come the two coordinates as 16 bits, low byte first (300 is 0x012c, so 2c 01),
    // and the range as one byte.
    EXPECT_EQ(Sent(), (Bytes{0x6c, 0x0a, 0x2c, 0x01, 0x34, 0x12, 3}));
    w->SendMsg(w->m_radios[0], 6, UIMacroReporterWnd::kReportType, 0, 0, 0);
    EXPECT_EQ(w->m_rangeEdit->m_disabled, 1);
}

TEST_F(MacroReporter, ANameOpensItsLabelUnderItsShownRowAndASecondClickClosesIt) {
    UIMacroReporterWnd* w = Open();
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 12; ++i) {
        Put(200 + i, 0, "Bryn" + std::to_string(i));
        w->SetTarget(200 + i);
    }
    Scroll(*w, 7, 2);
    // m_rows counts from the top of the whole list. After scrolling by two, index 2 is the first
    // row on screen, which is why its label lies at 78.
    UITextButton* third = w->m_rows[2].second;
    w->SendMsg(third, 98, 202, 0, 0, 0);
    auto* info = dynamic_cast<UIMacroUserInfoWnd*>(g_windowMgr.GetWindow(287));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_name, "Bryn2");
    EXPECT_EQ(info->m_x, w->m_x + 15);
    EXPECT_EQ(info->m_y, w->m_y + 78) << "the first shown row";
    EXPECT_TRUE(info->IsInputTransparent());
    w->SendMsg(third, 98, 202, 0, 0, 0);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(287), nullptr);
}

TEST_F(MacroReporter, WhilePickingTheMapsPressesGoToTheWindowNotTheWorld) {
    Put(31, 0, "Aldric");
    Put(32, kMonsterJob, "Snapper");
    UIMacroReporterWnd* w = Open();
    ASSERT_NE(w, nullptr);
    // Plays one press on an actor's pick area and returns what the mode made of it: -1 when the
    // window took the press. The button is released again so that a press does not leak into the
    // next step.
    auto pressOn = [&](int id, int job) {
        g_mouse.m_button[0] = CMouse::BUTTON_PRESSED;
        const CPickArea pick{0, 0, 0.5f, 10, 10, 0.5f, id, job, 0, 0};
        const int r = game.ProcessPick(0, &pick);
        g_mouse.m_button[0] = CMouse::BUTTON_UP;
        return r;
    };
    EXPECT_NE(pressOn(31, 0), -1) << "without the pick box the press is the world's";
    EXPECT_TRUE(w->m_targets.empty());

    w->m_pickBox->SetCheck(1);
    EXPECT_EQ(pressOn(31, 0), -1);
    EXPECT_EQ(pressOn(32, kMonsterJob), -1) << "taken, though a monster is not listed";
    EXPECT_EQ(Ids(*w), (std::vector<uint32_t>{31}));
    EXPECT_NE(game.ProcessGroundClick(0), -1) << "players are picked, not the ground";

    // The area report takes the ground's presses and leaves the actors to the world.
    w->SendMsg(w->m_radios[1], 6, UIMacroReporterWnd::kReportType, 1, 0, 0);
    EXPECT_NE(pressOn(31, 0), -1);
    EXPECT_EQ(game.ProcessGroundClick(0), -1);
    // Emptying the sent bytes here makes the check below speak for the press that follows alone.
    Sent(); // what the world's own presses asked
    g_mouse.m_button[1] = CMouse::BUTTON_PRESSED;
    EXPECT_EQ(game.ProcessGroundClick(0), -1);
    g_mouse.m_button[1] = CMouse::BUTTON_UP;
    EXPECT_TRUE(Sent().empty()) << "no cell under the pointer: nothing to report";
}

} // namespace
