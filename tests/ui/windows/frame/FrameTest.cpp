// The frame window driven by synthetic mouse events through its input hooks, snapped by the
// window manager: screen edges within 10 pixels pull a window flush.
#include "ui/windows/frame/UIFrameWnd.h"

#include "3dlib/Renderer.h"
#include "StandInSpies.h"
#include "data/tables/ItemRecord.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateEquip.h"
#include "state/GameStateOptions.h"
#include "platform/time/Time.h"
#include "ui/controls/SnapMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kScreenW = 1024, kScreenH = 768;

/// A frame that keeps its control events.
class RecordingFrame : public UIFrameWnd {
  public:
    // The base class is expected to answer messages 0 and 1 by sending message 6 back through this
    // virtual call, so the control id in a is kept here before the base handles it.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 6)
            m_controls.push_back(static_cast<int>(a));
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<int> m_controls;
};

// The frames under test are locals of the test bodies, while the window, snap, option and
// equipment state is global, so TearDown has to undo what a drag or a case leaves there or it
// would reach the next test.
class Frame : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::SetManualClock(true, 5000);
        m_renderer.m_width = kScreenW;
        m_renderer.m_height = kScreenH;
        g_renderer = &m_renderer;
        g_windowMgr.SetScreenSize(kScreenW, kScreenH);
        g_displayState.m_screenWidth = kScreenW;
        g_displayState.m_screenHeight = kScreenH;
    }
    void TearDown() override {
        g_snapMgr.RemoveAll();
        g_windowMgr.RemoveAllWindows();
        g_windowMgr.ReleaseCapture();
        g_windowMgr.m_lastPressedWindowId = -1;
        g_windowMgr.m_recentWindowIds.clear();
        g_optionState.m_itemCompareOn = 0;
        g_equipState.ClearEquipment();
        // The renderer is a member of this fixture, so the global pointer must be dropped before
        // the fixture is destroyed.
        g_renderer = nullptr;
        plat::SetManualClock(false);
    }
    static void Place(UIWindow& w, int id, int x, int y, int cw, int ch) {
        w.m_id = id;
        // The qualified call runs the base Move even if the window's class overrides it.
        w.UIWindow::Move(x, y);
        w.m_w = cw;
        w.m_h = ch;
    }
    /// Press at a window-local point, move the pointer by (dx, dy) on the screen, release.
    static void Drag(UIFrameWnd& w, int dx, int dy, bool release = true) {
        const int px = 5, py = 5;
        w.OnLBtnDown(px, py);
        // Local coordinates of the moved pointer, as the manager computes them each frame.
        w.OnMouseMove(px + dx - (w.m_x - w.m_savedX), py + dy - (w.m_y - w.m_savedY));
        if (release)
            w.OnLBtnUp(0, 0);
    }

    CRenderer m_renderer;
    WindowMgrSpy m_spy;
};

} // namespace

TEST_F(Frame, DragFadesSnapsAndIgnoresFarPointers) {
    struct Case {
        const char* what;
        // The second case puts the left edge at 200 - 195 = 5, within 10 pixels of 0, so x ends at
        // 0. The third puts the right edge at 200 + 720 + 100 = 1020, 4 short of 1024, so x ends
        // at 924.
        int startX, dx, dy;
        int endX, endY;
    } cases[] = {
        {"free place", 200, 100, 50, 300, 250},
        {"near the left edge: snapped flush", 200, -195, 0, 0, 200},
        {"near the right edge: snapped flush", 200, 720, 0, kScreenW - 100, 200},
    };
    for (const Case& c : cases) {
        UIFrameWnd w;
        Place(w, 7, c.startX, 200, 100, 80);
        w.OnLBtnDown(5, 5);
        EXPECT_EQ(g_windowMgr.GetCapture(), &w);
        EXPECT_EQ(w.m_targetAlpha, 128) << c.what;
        w.OnMouseMove(5 + c.dx, 5 + c.dy);
        EXPECT_EQ(w.m_x, c.endX) << c.what;
        EXPECT_EQ(w.m_y, c.endY) << c.what;
        w.OnLBtnUp(0, 0);
        EXPECT_EQ(w.m_targetAlpha, 255) << c.what;
        EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    }

    // Window-local pointer positions at minus a screen width or height are dropped.
    UIFrameWnd w;
    Place(w, 7, 300, 300, 100, 80);
    w.OnLBtnDown(5, 5);
    // A coordinate of exactly -1024 or -768 is refused even though the window holds the capture;
    // -1023 below is already accepted and gives x = 300 - 1028 = -728.
    w.OnMouseMove(-kScreenW, 5);
    w.OnMouseMove(5, -kScreenH);
    EXPECT_EQ(w.m_x, 300);
    EXPECT_EQ(w.m_y, 300);
    w.OnMouseMove(-kScreenW + 1, 5);
    EXPECT_EQ(w.m_x, 300 + (-kScreenW + 1 - 5)); // moved: nothing to snap to that far out
    w.OnLBtnUp(0, 0);

    // Without the capture nothing moves.
    UIFrameWnd idle;
    Place(idle, 8, 300, 300, 100, 80);
    idle.OnMouseMove(50, 50);
    EXPECT_EQ(idle.m_x, 300);
}

// The list is cleared between presses so that each check sees just what that press put in. A
// release leaves the last pressed id at -1 and the next press pushes again; without a release in
// between, the second press adds nothing.
TEST_F(Frame, PressPushesTheRecentIdOncePerPress) {
    UIFrameWnd w;
    Place(w, 11, 300, 300, 100, 80);
    auto& recent = g_windowMgr.m_recentWindowIds;
    recent.push_back(40);
    w.OnLBtnDown(1, 1);
    EXPECT_EQ(recent, (std::list<int>{11, 40}));
    w.OnLBtnUp(1, 1);
    recent.clear();
    w.OnLBtnDown(1, 1);
    EXPECT_EQ(recent, (std::list<int>{11})) << "a new press pushes again";
    recent.clear();
    w.OnLBtnDown(1, 1); // pressed again without a release in between
    EXPECT_TRUE(recent.empty());
    w.OnLBtnUp(1, 1);
    EXPECT_EQ(g_windowMgr.m_lastPressedWindowId, -1);
}

TEST_F(Frame, EnterAndEscapeBecomeControlEvents) {
    // Ids left at kNoWindowId both fall back to control 522, while an enter id of 0 sends no
    // event, which leaves 165 from escape alone in the last row.
    struct Case {
        int enterId, escapeId;
        std::vector<int> controls;
    } cases[] = {
        {kNoWindowId, kNoWindowId, {522, 522}},
        {161, 162, {161, 162}},
        {0, 165, {165}},
    };
    for (const Case& c : cases) {
        RecordingFrame f;
        SpyWindow parent;
        parent.AddChild(&f);
        f.m_enterControlId = c.enterId;
        f.m_escapeControlId = c.escapeId;
        EXPECT_EQ(f.SendMsg(nullptr, 0, 0, 0, 0, 0), 0);
        EXPECT_EQ(f.SendMsg(nullptr, 1, 0, 0, 0, 0), 0);
        EXPECT_EQ(f.m_controls, c.controls) << c.enterId;
        EXPECT_TRUE(parent.m_msgs.empty()); // never passed on to the parent
        // Both windows are locals and parent, declared last, is destroyed first, so the child is
        // unlinked before either goes.
        parent.RemoveChild(&f, false);
    }
}

TEST_F(Frame, ItemLinkOpensTheDescriptionAndTheComparisonWhenWanted) {
    CItemRecord linked;
    linked.SetItemId(2301);
    linked.m_location = 0x10;
    CItemRecord worn;
    worn.SetItemId(2302);
    worn.m_wearLocation = 0x10;
    worn.m_count = 1;
    // The linked and the worn item share location 0x10, so there is something to compare. Window
    // 234 is expected just when the option is on, an item is worn and d is 0; each row after the
    // first breaks one of these three conditions.
    struct Case {
        int compareOn;
        bool wearing;
        intptr_t d;
        bool comparison;
    } cases[] = {
        {1, true, 0, true},
        {0, true, 0, false},
        {1, false, 0, false},
        {1, true, 1, false},
    };
    for (const Case& c : cases) {
        // Windows 12 and 234 left from the previous row would be found again below and spoil the
        // checks.
        g_windowMgr.RemoveAllWindows();
        g_optionState.m_itemCompareOn = c.compareOn;
        g_equipState.ClearEquipment();
        if (c.wearing)
            g_equipState.SetEquipItem(worn);
        UIFrameWnd f;
        EXPECT_EQ(f.SendMsg(nullptr, 98, 0, 0, reinterpret_cast<intptr_t>(&linked), c.d), 0);
        SpyWindow* description = WindowMgrSpy::Window(12);
        ASSERT_NE(description, nullptr);
        ASSERT_EQ(description->m_msgs.size(), 1u);
        EXPECT_EQ(description->m_msgs[0].msg, 24);
        EXPECT_EQ(description->m_msgs[0].a, reinterpret_cast<intptr_t>(&linked));
        SpyWindow* comparison = WindowMgrSpy::Window(234);
        EXPECT_EQ(comparison != nullptr, c.comparison) << c.compareOn << c.wearing << c.d;
        if (comparison) {
            ASSERT_EQ(comparison->m_msgs.size(), 1u);
            EXPECT_EQ(comparison->m_msgs[0].msg, 24);
            EXPECT_EQ(comparison->m_msgs[0].b, 1);
            EXPECT_NE(comparison->m_msgs[0].a, 0);
        }
    }
    g_windowMgr.RemoveAllWindows();
    UIFrameWnd f;
    f.SendMsg(nullptr, 98, 0, 0, 0, 0); // no item: nothing opens
    EXPECT_EQ(WindowMgrSpy::Window(12), nullptr);
}

TEST_F(Frame, AnchorDragTakesTheLargerOfItsOwnAndTheGroupCorrection) {
    // In the first row the member's right edge lands at 100 + 620 + 300 = 1020 and needs a
    // correction of 4, while the anchor's lands at 820 and needs none, so both end at 724. In the
    // second the anchor lands at -5 and needs 5, the member at 45 needs none, so they end at 0 and
    // 50.
    struct Case {
        const char* what;
        int memberX, dx;
        int anchorX, memberEndX;
    } cases[] = {
        // The member comes within 4 pixels of the right edge: the whole group snaps there.
        {"group correction", 100, 620, 724, 724},
        // The anchor alone reaches past the left edge: its own larger correction wins.
        {"own correction", 150, -105, 0, 50},
    };
    for (const Case& c : cases) {
        UIFrameWnd anchor, member;
        Place(anchor, 0, 100, 100, 100, 100);
        Place(member, 8, c.memberX, 200, 300, 100); // under the anchor, touching it
        g_snapMgr.RemoveAll();
        g_snapMgr.SetAnchorWindow(&anchor);
        g_snapMgr.AddWindow(&member);
        ASSERT_TRUE(g_snapMgr.IsAttachedToAnchor(&member)) << c.what;
        Drag(anchor, c.dx, 0);
        EXPECT_EQ(anchor.m_x, c.anchorX) << c.what;
        EXPECT_EQ(member.m_x, c.memberEndX) << c.what;
        EXPECT_EQ(member.m_y, 200) << c.what;
        EXPECT_TRUE(g_snapMgr.IsAttachedToAnchor(&member)) << c.what;
    }
}

TEST(FrameHelpers, ScreenCenteringAndMonsterJobs) {
    CRenderer r;
    r.m_width = 1025;
    r.m_height = 767;
    g_renderer = &r;
    EXPECT_EQ(ScreenCenteredX(185), 185 + 192); // (1025 - 640) / 2 truncated
    // The 143 fits a reference height of 480: (767 - 480) / 2 = 143.5, cut to 143.
    EXPECT_EQ(ScreenCenteredY(300), 300 + 143);
    r.m_width = 600; // narrower than the reference: truncated toward zero
    EXPECT_EQ(ScreenCenteredX(0), -20);
    g_renderer = nullptr;
    // These are the ends of two ranges, 1001 to 3998 and 20021 to 31999; the refused list below
    // holds their nearest neighbours outside, plus 0 and 4001.
    for (int job : {1001, 3998, 20021, 31999})
        EXPECT_TRUE(IsMonsterJob(job)) << job;
    for (int job : {1000, 3999, 20020, 32000, 0, 4001})
        EXPECT_FALSE(IsMonsterJob(job)) << job;
}
