// The window tree: serials, hit tests, invalidation, focus order, messages, drops, fades and the
// deletion of children.
#include "StandInSpies.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "platform/time/Time.h"
#include "ui/UIWindow.h"
#include "ui/manager/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace {

// Builds small window trees by hand and calls their methods directly, so each result follows from
// the order of AddChild calls, the positions and the show flags. The helper types each override
// one virtual, to count refreshes, refuse the mouse, accept the focus or keep what the mode is
// sent. Children come from new and are handed to a parent, because RemoveChild with true deletes
// them. The serial counter, the mode pointer, the clock and the window manager are shared with
// other tests, so a test that depends on one sets it first.
struct Counting : UIWindow {
    explicit Counting(bool texture = false) : UIWindow(texture) {}
    void OnRefresh() override { ++refreshes; }
    int refreshes = 0;
};
// Refuses the mouse for itself; the hit test below shows that this also shuts out its children.
struct Untouchable : UIWindow {
    bool IsHitTestable() override { return false; }
};
struct Focusable : UIWindow {
    bool CanTakeFocus() override { return true; }
};
// Keeps the message and its first three values. The fourth value is dropped, and the answer is 0
// for every message.
struct RecordingMode : CMode {
    intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c, intptr_t /*d*/ = 0) override {
        got.push_back({message, a, b, c});
        return 0;
    }
    struct Got {
        int msg;
        intptr_t a, b, c;
    };
    std::vector<Got> got;
};

// Writes the size straight into the fields, with the position relative to the parent. The order of
// calls matters: a later sibling lies above an earlier one and follows it in the focus order.
UIWindow* Child(UIWindow& parent, UIWindow* child, int x, int y, int w, int h) {
    child->Move(x, y);
    child->m_w = w;
    child->m_h = h;
    parent.AddChild(child);
    return child;
}

TEST(WindowTree, SerialsCountUpFromOneAndAreNeverReused) {
    // Starting from 0 makes the first window number 1, however many windows earlier tests have
    // built.
    g_windowSerial = 0;
    UIWindow first;
    auto second = std::make_unique<UIWindow>();
    EXPECT_EQ(first.m_serial, 1);
    EXPECT_EQ(second->m_serial, 2);
    // Destroying number 2 does not free its number: the next window gets 3.
    second.reset();
    UIWindow third;
    EXPECT_EQ(third.m_serial, 3);
    // Window 3 exists but hangs under no parent here, so the search from another window misses it.
    EXPECT_EQ(first.FindChildBySerial(3), nullptr);
    first.AddChild(new UIWindow);
    EXPECT_EQ(first.FindChildBySerial(4), first.Children().front());
}

TEST(WindowTree, HitTestFindsTheDeepestShownTestableWindow) {
    UIWindow root;
    // The root covers screen columns 100 to 139 and rows 50 to 79. The far edges are exclusive:
    // (139, 79) still hits it, while x = 140 or y = 80 hits nothing.
    root.Move(100, 50);
    root.m_w = 40;
    root.m_h = 30;
    UIWindow* a = Child(root, new UIWindow, 0, 0, 20, 20);
    UIWindow* b = Child(root, new UIWindow, 10, 10, 20, 20); // later: on top where they overlap
    // Two levels of offset add up: 100 + 10 + 5 puts its left edge at 115 and 50 + 10 + 5 its top
    // at 65. So (115, 65) finds this window and (125, 65) only its parent.
    UIWindow* deep = Child(*b, new UIWindow, 5, 5, 4, 4);
    // Added after a and b and as large as the root, it would win every point if it took part. Its
    // child could be hit anywhere too, so the expected results also prove that the search does not
    // go below it.
    UIWindow* ghost = Child(root, new Untouchable, 0, 0, 40, 30);
    Child(*ghost, new UIWindow, 0, 0, 40, 30);
    UIWindow* hidden = Child(root, new UIWindow, 30, 0, 10, 10);
    // The point (135, 55) lies inside this window and falls through to the root.
    hidden->SetShow(0);
    struct Case {
        int x, y;
        UIWindow* want;
    } cases[] = {
        {105, 55, a},       {125, 65, b},      {115, 65, deep},  {139, 79, &root}, {140, 60, nullptr},
        {120, 80, nullptr}, {99, 60, nullptr}, {135, 55, &root}, {129, 69, b},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root.HitTest(c.x, c.y), c.want) << c.x << "," << c.y;
    // Hiding the root removes the whole tree from the search, although a itself is still shown.
    root.SetShow(0);
    EXPECT_EQ(root.HitTest(105, 55), nullptr);
    root.SetShow(2); // any non-zero value takes part in hit tests
    EXPECT_EQ(root.HitTest(105, 55), a);
}

TEST(WindowTree, InvalidationStopsAtHiddenChildrenAndClimbsTextureParents) {
    Counting root;
    auto* shown = new Counting;
    auto* hidden = new Counting;
    auto* under = new Counting;
    root.AddChild(shown);
    root.AddChild(hidden);
    hidden->AddChild(under);
    hidden->SetShow(0);
    // Building the tree and hiding a window may leave marks, so the flags are cleared to show only
    // what InvalidateAll does.
    root.m_isDirty = shown->m_isDirty = hidden->m_isDirty = under->m_isDirty = 0;
    root.InvalidateAll();
    EXPECT_EQ(root.refreshes, 1);
    EXPECT_EQ(shown->refreshes, 1);
    EXPECT_EQ(hidden->refreshes, 0);
    EXPECT_EQ(under->refreshes, 0);
    EXPECT_EQ(hidden->m_isDirty, 0);

    // The chain is texture window, plain window, plain window. A mark climbs one step only if the
    // direct parent is a texture window, so the innermost call does not reach the top, two levels
    // up.
    Counting textured(true);
    auto* inTexture = new UIWindow;
    auto* inPlain = new UIWindow;
    textured.AddChild(inTexture);
    inTexture->AddChild(inPlain);
    textured.m_isDirty = inTexture->m_isDirty = inPlain->m_isDirty = 0;
    inPlain->Invalidate();
    EXPECT_EQ(inPlain->m_isDirty, 1);
    EXPECT_EQ(inTexture->m_isDirty, 0) << "a plain parent is not marked";
    EXPECT_EQ(textured.m_isDirty, 0);
    inTexture->Invalidate();
    EXPECT_EQ(textured.m_isDirty, 1) << "a texture parent composes its children: it is marked";
}

TEST(WindowTree, AncestryScreenPointsStateResetAndBroadcasts) {
    SpyWindow root;
    root.Move(100, 200);
    auto* mid = new SpyWindow;
    mid->Move(10, 20);
    root.AddChild(mid);
    auto* leaf = new SpyWindow;
    leaf->Move(1, 2);
    mid->AddChild(leaf);
    leaf->SetShow(0);
    int x = 3, y = 4;
    // The point is converted in place by adding every position up to the root: 3 + 1 + 10 + 100 =
    // 114 and 4 + 2 + 20 + 200 = 226. The leaf being hidden makes no difference.
    leaf->LocalToScreen(&x, &y);
    EXPECT_EQ(x, 114);
    EXPECT_EQ(y, 226);
    EXPECT_TRUE(leaf->IsDescendantOf(&root));
    // A window is not its own descendant, whereas IsInSubtree counts the window itself.
    EXPECT_FALSE(leaf->IsDescendantOf(leaf));
    EXPECT_FALSE(root.IsDescendantOf(leaf));
    EXPECT_TRUE(root.IsInSubtree(leaf)) << "hidden windows count";
    EXPECT_TRUE(root.IsInSubtree(&root));
    EXPECT_FALSE(mid->IsInSubtree(&root));
    EXPECT_FALSE(root.IsInSubtree(nullptr));
    EXPECT_EQ(leaf->GetTopLevel(), &root);

    leaf->m_state = 2;
    leaf->m_isDirty = 0;
    root.ResetState();
    EXPECT_EQ(leaf->m_state, 0) << "hidden children too, at every depth";
    EXPECT_EQ(leaf->m_isDirty, 1);

    // The window that broadcasts receives the message too, as well as its direct children.
    root.BroadcastMsg4();
    ASSERT_EQ(root.m_msgs.size(), 1u);
    EXPECT_EQ(root.m_msgs[0].msg, 4);
    ASSERT_EQ(mid->m_msgs.size(), 1u);
    EXPECT_TRUE(leaf->m_msgs.empty()) << "direct children only";
}

TEST(WindowTree, FocusMovesAmongFocusableChildrenWithoutWrapping) {
    UIWindow parent;
    // All four share one place and size, so only the order in which they were added can decide the
    // focus order.
    UIWindow* f1 = Child(parent, new Focusable, 0, 0, 1, 1);
    UIWindow* plain = Child(parent, new UIWindow, 0, 0, 1, 1);
    UIWindow* f2 = Child(parent, new Focusable, 0, 0, 1, 1);
    UIWindow* f3 = Child(parent, new Focusable, 0, 0, 1, 1);
    // The plain window between the two is skipped.
    EXPECT_EQ(parent.GetNextFocusChild(f1), f2);
    EXPECT_EQ(parent.GetNextFocusChild(f2), f3);
    EXPECT_EQ(parent.GetNextFocusChild(f3), nullptr);
    EXPECT_EQ(parent.GetPrevFocusChild(f3), f2);
    EXPECT_EQ(parent.GetPrevFocusChild(f1), nullptr);
    EXPECT_EQ(parent.GetNextFocusChild(plain), nullptr) << "not a focusable child";
    UIWindow stranger;
    EXPECT_EQ(parent.GetNextFocusChild(&stranger), nullptr);
}

TEST(WindowTree, EnterAndEscapeClimbToTheFrameWithoutArguments) {
    SpyWindow frame;
    // A non-zero answer from the frame shows that it is not passed back: the control still returns
    // 0.
    frame.m_answer = 7;
    auto* panel = new UIWindow;
    frame.AddChild(panel);
    auto* control = new UIWindow;
    panel->AddChild(control);
    // Each window passes 0 and 1 to its parent under its own name, so the frame sees the panel as
    // sender and zeros instead of 5 and 6. Message 6 does not climb, which leaves two records.
    EXPECT_EQ(control->SendMsg(nullptr, 0, 5, 6, 7, 8), 0);
    EXPECT_EQ(control->SendMsg(nullptr, 1, 5, 6, 7, 8), 0);
    EXPECT_EQ(control->SendMsg(nullptr, 6, 5, 6, 7, 8), 0);
    ASSERT_EQ(frame.m_msgs.size(), 2u);
    EXPECT_EQ(frame.m_msgs[0].msg, 0);
    EXPECT_EQ(frame.m_msgs[0].sender, panel);
    EXPECT_EQ(frame.m_msgs[0].a, 0);
    EXPECT_EQ(frame.m_msgs[0].b, 0);
    EXPECT_EQ(frame.m_msgs[1].msg, 1);
}

TEST(WindowTree, ADropOnAPlainWindowTellsTheModeMessage18) {
    RecordingMode mode;
    g_modeMgr.m_mode = &mode;
    UIWindow w;
    CDragInfo drag;
    drag.m_kind = 99;
    w.OnDrop(3, 4, &drag);
    // The mode lives on this stack, so the global pointer is cleared before a failing ASSERT can
    // leave the test.
    g_modeMgr.m_mode = nullptr;
    ASSERT_EQ(mode.got.size(), 1u);
    EXPECT_EQ(mode.got[0].msg, 18);
    EXPECT_EQ(mode.got[0].a, 0);
    EXPECT_EQ(mode.got[0].b, 0);
    EXPECT_EQ(mode.got[0].c, 0);
}

TEST(WindowTree, FadeStepsGrowWithTimeSinceTheStartAndStopAtTheTarget) {
    plat::SetManualClock(true, 5000);
    UIWindow w;
    EXPECT_EQ(w.GetFadeColor(), 0xFFFFFFFFu);
    w.StartFade(128);
    // 320 ms after the start the step is 20, one per 16 ms. Each call takes the step for the whole
    // time since StartFade, so a second call at the same time moves by 20 again: 255, 235, 215.
    plat::SetTime(5320);
    EXPECT_EQ(w.GetFadeColor(), 0xEBFFFFFFu); // 235
    EXPECT_EQ(w.GetFadeColor(), 0xD7FFFFFFu); // 215: the start is not renewed
    // Ten more steps of 20 would lead to 15; the alpha is held at the target of 128.
    for (int i = 0; i < 10; ++i)
        w.GetFadeColor();
    EXPECT_EQ(w.m_alpha, 128);
    w.StartFade(255);
    // After 3200 ms one step is 200, and 128 + 200 would exceed the target, so the alpha ends at
    // 255.
    plat::SetTime(5320 + 16 * 200);
    EXPECT_EQ(w.GetFadeColor(), 0xFFFFFFFFu);
    plat::SetManualClock(false);
}

TEST(WindowTree, RemoveChildDeletesOnlyItsOwnChildAndForgetsItsSubtreeAtOnce) {
    g_windowMgr = UIWindowMgr();
    UIWindow parent;
    UIWindow stranger;
    parent.RemoveChild(&stranger, true); // not a child: left alone (deleting it would crash)
    EXPECT_EQ(stranger.m_parent, nullptr);

    auto* child = new UIWindow;
    auto* grandchild = new UIWindow;
    parent.AddChild(child);
    child->AddChild(grandchild);
    // Focus and capture point into the subtree about to go and hover points outside it, so the
    // checks cover both what is forgotten and what is kept.
    g_windowMgr.m_focus = grandchild;
    g_windowMgr.m_capture = child;
    g_windowMgr.m_hover = &parent;
    // The grandchild is queued for deletion and then deleted with its parent; a queue entry left
    // behind would refer to freed memory.
    g_windowMgr.PostDestroyWindow(grandchild);
    parent.RemoveChild(child, true);
    EXPECT_TRUE(parent.Children().empty());
    EXPECT_EQ(g_windowMgr.m_focus, nullptr);
    EXPECT_EQ(g_windowMgr.m_capture, nullptr);
    EXPECT_EQ(g_windowMgr.m_hover, &parent);
    EXPECT_TRUE(g_windowMgr.m_deadList.empty()) << "no freed window may wait in the dead list";

    auto* kept = new UIWindow;
    parent.AddChild(kept);
    // With false the child is only detached and belongs to the caller again, hence the delete
    // below.
    parent.RemoveChild(kept, false);
    EXPECT_TRUE(parent.Children().empty());
    delete kept;
}

} // namespace
