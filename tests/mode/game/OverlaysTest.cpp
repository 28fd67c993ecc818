// The overlays of the frame besides the mini map: the map mark's illustration window placed by its
// kind, the rank numbers and the dragged thing's sprite, drawn into memory.
#include "../../actor/GameActorFixture.h"

#include "Golden.h"
#include "Sprites.h"
#include "app/Mouse.h"
#include "platform/text/Codepage.h"
#include "replay/ReplayMgr.h"
#include "state/GameStatePosition.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using actor_test::GameActorTest;

/// A picture window that takes the size of a 40 × 30 picture (and a 17-pixel title bar when asked
/// for one) and keeps the messages the mode sends it.
class IllustProbe : public UIWindow {
  public:
    // Answers messages 34 and 78 itself and hands the rest to UIWindow. The order of the two
    // counts: 34 only switches the title bar, and the size follows when 78 brings the picture.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 34) {
            log.emplace_back(34, a);
            // Only -1 and -2 touch the title bar; other values, such as the 3 and 4 of the cases
            // below, are just logged.
            if (a == -1)
                titleBar = false;
            else if (a == -2)
                titleBar = true;
            return 0;
        }
        if (msg == 78) {
            // Logs 0 in place of the text pointer, whose value changes from run to run, so that
            // whole logs can be compared with constants.
            log.emplace_back(78, 0);
            picture = a ? reinterpret_cast<const char*>(a) : "";
            // 47 is the 30 rows of the picture plus the 17 of the title bar.
            Resize(40, titleBar ? 47 : 30);
            return 0;
        }
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<std::pair<int, intptr_t>> log;
    std::string picture;
    bool titleBar = false;
};

class OverlaysTest : public GameActorTest {
  protected:
    void SetUp() override {
        GameActorTest::SetUp();
        // Only window 78 can be made; a request for another id gets null.
        windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id == 78)
                return std::make_unique<IllustProbe>();
            return nullptr;
        };
    }
    void TearDown() override {
        // The ranks are global and outlive the mode, so a number left here would be there in the
        // next test.
        g_positionState.m_pkRank[0] = g_positionState.m_pkRank[1] = -1;
        GameActorTest::TearDown();
    }
    // Null both when no window 78 is open and when it is not a probe, so check it before use.
    static IllustProbe* Illust() { return dynamic_cast<IllustProbe*>(g_windowMgr.GetWindow(78)); }
    // Changes the mark and runs one update, as a single frame would.
    void Mark(int kind, const char* picture) {
        mode->m_mapMark.kind = kind;
        mode->m_mapMark.text = picture;
        mode->UpdateMapMarkWnd();
    }
    /// A sprite font under "이팩트": frame d is a (3 + d) × 5 block, frame 10 a 2 × 9 bar, so every
    /// digit can be told apart in the picture.
    void WriteFont(const std::string& name) {
        vel::test::SprFile spr;
        vel::test::ActFile act;
        act.actions.resize(1);
        for (int d = 0; d <= 10; ++d) {
            // Block widths run from 3 for digit 0 to 12 for digit 9, so a wrong or shifted digit
            // changes the picture.
            spr.indexed.push_back(d < 10 ? vel::test::PatternImage(3 + d, 5) : vel::test::PatternImage(2, 9));
            vel::test::ActMotionDef motion;
            motion.clips.push_back({});
            motion.clips.back().sprIndex = d;
            act.actions[0].push_back(motion);
        }
        folder.Write("data/sprite/이팩트/" + name + ".spr", spr.Bytes());
        folder.Write("data/sprite/이팩트/" + name + ".act", act.Bytes());
    }
    void Present() {
        g_renderer->DrawScene();
        g_renderer->Flip(false);
    }
};

TEST_F(OverlaysTest, TheMapMarkWindowStandsWhereItsKindPlacesIt) {
    // The test screen is 160 × 120; the picture 40 × 30, with a title bar 40 × 47.
    struct Case {
        int kind;
        int x, y;
        std::vector<std::pair<int, intptr_t>> log;
    };
    // Kind 1 is centred across, (160 - 40) / 2 = 60, and ends at the bottom, 120 - 30 = 90. Kinds
    // 0 and 2 lie 120 pixels to either side of it, outside the screen. Kind 4 is centred both
    // ways, 60 - 15 = 45. Kind 3 has the title bar, so its y is 60 - 47 / 2 = 37 with the half
    // rounded down.
    const Case cases[] = {
        {0, 180, 90, {{34, -1}, {78, 0}}},
        {1, 60, 90, {{34, -1}, {78, 0}}},
        {2, -60, 90, {{34, -1}, {78, 0}}},
        {3, 60, 37, {{34, -1}, {34, -2}, {78, 0}, {34, 3}}},
        {4, 60, 45, {{34, -1}, {78, 0}, {34, 4}}},
        {7, 140, 0, {{34, -1}, {78, 0}}},
    };
    for (const Case& c : cases) {
        Mark(c.kind, c.kind % 2 ? "velmor_guard.bmp" : "mira.bmp");
        IllustProbe* w = Illust();
        ASSERT_NE(w, nullptr) << c.kind;
        // Each log starts by switching the title bar off. Without that, kind 4 would keep the
        // 47-pixel height it got from kind 3 just before.
        EXPECT_EQ(w->log, c.log) << "kind " << c.kind;
        EXPECT_EQ(w->picture, c.kind % 2 ? "velmor_guard.bmp" : "mira.bmp");
        EXPECT_EQ(w->m_x, c.x) << "kind " << c.kind;
        EXPECT_EQ(w->m_y, c.y) << "kind " << c.kind;
        // The window is kept from one mark to the next, so its log has to be emptied for the next
        // case.
        w->log.clear();
    }
}

TEST_F(OverlaysTest, TheMapMarkWindowIsLeftAloneUntilItsMarkChangesAndGoesWithKindMinusOne) {
    Mark(1, "mira.bmp");
    IllustProbe* w = Illust();
    ASSERT_NE(w, nullptr);
    w->log.clear();
    w->Move(5, 6); // dragged by the user, or simply the same frame again
    // An unchanged mark must send nothing and leave the position alone, so x stays at the 5 set by
    // hand.
    mode->UpdateMapMarkWnd();
    EXPECT_TRUE(w->log.empty());
    EXPECT_EQ(w->m_x, 5);
    Mark(1, "velmor_guard.bmp");
    EXPECT_EQ(w->log.size(), 2u) << "a new picture";
    // After this w no longer names an open window; later checks fetch the window again.
    Mark(-1, "");
    EXPECT_EQ(g_windowMgr.GetWindow(78), nullptr);
    Mark(-1, "");
    EXPECT_EQ(g_windowMgr.GetWindow(78), nullptr);
    // The same mark again after its window went: a new window, placed.
    Mark(1, "velmor_guard.bmp");
    ASSERT_NE(Illust(), nullptr);
    EXPECT_EQ(Illust()->m_x, 60);
    Mark(-1, "");
    // The window is already closed here, so finding none afterwards shows that a valid mark of
    // kind 2 did not open one.
    mode->m_mapMarkOn = 0;
    Mark(2, "mira.bmp");
    EXPECT_EQ(g_windowMgr.GetWindow(78), nullptr) << "switched off";
}

TEST_F(OverlaysTest, TheRankNumbersStandAroundTheirSeparatorAndAreCutAtFourDigits) {
    WriteFont("RankFont");
    g_renderer->ClearToBackground();
    g_positionState.m_pkRank[0] = 12345; // drawn as 9999, growing to the right off the screen
    // Takes frames 4 and 8, blocks 7 and 11 pixels wide.
    g_positionState.m_pkRank[1] = 48;
    mode->DrawRankNumbers();
    g_positionState.m_pkRank[0] = 0; // hidden: nothing more is drawn
    mode->DrawRankNumbers();
    Present();
    // One picture covers both calls, so anything drawn by the second, hidden one would show as a
    // difference.
    EXPECT_TRUE(
        vel::test::golden::MatchesGolden("mode/game/golden/rank_numbers.png", vel::test::golden::FrameOf(output)));
}

TEST_F(OverlaysTest, TheDragSpriteFollowsThePointer) {
    vel::test::SprFile spr;
    spr.indexed.push_back(vel::test::PatternImage(9, 13));
    vel::test::ActFile act;
    act.actions.resize(1);
    act.actions[0].resize(1);
    act.actions[0][0].clips.push_back({});
    folder.Write("data/sprite/이팩트/card_drag.spr", spr.Bytes());
    folder.Write("data/sprite/이팩트/card_drag.act", act.Bytes());
    mode->m_dragSpriteOn = 1;
    mode->m_dragSpriteName = plat::codepage::K("이팩트\\card_drag");
    g_renderer->ClearToBackground();
    // Each of the three calls has its own pointer position, so a sprite drawn by the wrong one
    // would stand out in the picture.
    g_mouse.m_x = 50;
    g_mouse.m_y = 40;
    mode->m_dragInfo.m_kind = 1;
    mode->DrawDragImage();
    g_mouse.m_x = 110;
    mode->m_dragInfo.m_kind = 29; // the window manager's own picture: not the mode's
    mode->DrawDragImage();
    g_mouse.m_x = 80;
    g_mouse.m_y = 90;
    mode->m_dragInfo.m_kind = 0; // nothing dragged
    mode->DrawDragImage();
    Present();
    EXPECT_TRUE(
        vel::test::golden::MatchesGolden("mode/game/golden/drag_sprite.png", vel::test::golden::FrameOf(output)));
}

TEST_F(OverlaysTest, ADragWithoutItsSpriteEndsOnlyOnceTheButtonNoLongerCarriesIt) {
    struct Case {
        int button;
        bool replayKeeps;
        int kind;
        bool kept;
    };
    // This test sets no drag sprite. Of the six cases only one ends the drag: the button is up, no
    // replay keeps it, and the kind is not 29.
    const Case cases[] = {
        {CMouse::BUTTON_HELD, false, 1, true},     {CMouse::BUTTON_PRESSED, false, 1, true},
        {CMouse::BUTTON_RELEASED, false, 1, true}, {CMouse::BUTTON_UP, false, 1, false},
        {CMouse::BUTTON_UP, true, 1, true},        {CMouse::BUTTON_UP, false, 29, true},
    };
    for (const Case& c : cases) {
        mode->m_dragInfo = CDragInfo{};
        mode->m_dragInfo.m_kind = c.kind;
        // These values differ from the reset ones, 0 for the index and -1 for the extra, so a
        // reset can be told from a drag left alone.
        mode->m_dragInfo.m_index = 7;
        mode->m_dragInfo.m_extra = 3;
        mode->m_dragInfo.m_skillName = "Heal";
        mode->m_keepDragInfo = c.replayKeeps ? 1 : 0;
        g_replayPlaying = c.replayKeeps ? 1 : 0;
        g_mouse.m_button[0] = c.button;
        mode->DrawDragImage();
        EXPECT_EQ(mode->m_dragInfo.m_kind, c.kept ? c.kind : 0) << "button " << c.button << " kind " << c.kind;
        EXPECT_EQ(mode->m_dragInfo.m_index, c.kept ? 7 : 0);
        EXPECT_EQ(mode->m_dragInfo.m_extra, c.kept ? 3 : -1);
        EXPECT_EQ(mode->m_dragInfo.m_skillName, "Heal") << "not a field the reset clears";
    }
    // The replay flag and the mouse are global, so they are put back for the tests that follow.
    g_replayPlaying = 0;
    mode->m_keepDragInfo = 0;
    g_mouse.m_button[0] = CMouse::BUTTON_UP;
}

} // namespace
