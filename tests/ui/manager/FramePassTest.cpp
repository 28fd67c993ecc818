/*
 * Sets the mouse, the clock and the device by hand, then checks which windows get calls, in what
 * order, and which pixels come out. The input tests put logging windows under the manager, run
 * ProcessInput and compare the text those windows wrote to one shared log. The drawing tests add
 * plain coloured windows, call RenderAll and DrawScene, and read the back buffer or the counts of
 * redraws, composed pixels and copied quads. Screen replaces the manager as well as the device, so
 * a test that needs another size calls it before adding windows.
 */
#include "FactoryFixture.h"

#include "3dlib/ScreenQuad.h"
#include "ImageFiles.h"
#include "PakFixture.h"
#include "app/Mouse.h"
#include "platform/time/Time.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "state/GameStateParty.h"
#include "ui/UIRedrawCount.h"
#include "ui/manager/InterfaceLayer.h"
#include "ui/windows/party/UIMiniPartyWnd.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Shared by all LogWnd windows, so the order of calls between different windows can be checked
// too. It is not emptied between tests: whoever runs the manager without Pass clears it first.
std::vector<std::string> g_log;

/// A window that writes every call the input pass makes into the log, with its name.
class LogWnd : public UIWindow {
  public:
    // The two flags are the fixed answers to IsRaisedOnClick and IsInputTransparent; by default
    // the window takes input and stays at its depth when clicked.
    LogWnd(std::string name, bool raise = false, bool transparent = false)
        : m_name(std::move(name)), m_raise(raise), m_transparent(transparent) {}
    bool IsRaisedOnClick() override { return m_raise; }
    bool IsInputTransparent() override { return m_transparent; }
    void OnLBtnDown(int x, int y) override { Log("LDown", x, y); }
    void OnLBtnDblClk(int x, int y) override { Log("LDbl", x, y); }
    void OnLBtnUp(int x, int y) override { Log("LUp", x, y); }
    void OnRBtnDown(int x, int y) override { Log("RDown", x, y); }
    void OnRBtnUp(int x, int y) override { Log("RUp", x, y); }
    void OnRBtnDblClk(int x, int y) override { Log("RDbl", x, y); }
    void OnMouseMove(int x, int y) override { Log("Move", x, y); }
    void OnMouseHover(int x, int y) override { Log("Hover", x, y); }
    void OnSetCursor(int x, int y) override { Log("Cursor", x, y); }
    // The delta follows the word directly, sign included, so a step of -120 on window A reads
    // "A.Wheel-120".
    void OnWheel(int d) override { g_log.push_back(m_name + ".Wheel" + std::to_string(d)); }
    // Logged without a position. Pass recognises these entries by the text ".Track" and drops
    // them, so a window name must not contain that text.
    void TrackMouse(int, int) override { g_log.push_back(m_name + ".Track"); }
    void OnProcess() override { g_log.push_back(m_name + ".Process"); }

    // Builds entries such as "A.LDown(5,6)". The expected lists in the tests spell out this
    // format, and the position is the one the manager handed over, relative to the window's own
    // corner.
    void Log(const char* what, int x, int y) {
        g_log.push_back(m_name + "." + what + "(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
    std::string m_name;
    bool m_raise, m_transparent;
};

// Sizes and places the window before the manager learns of it. Windows added later lie above
// earlier ones, so the order of these calls sets the depth.
LogWnd* AddLogWnd(const char* name, int x, int y, int w, int h, bool raise = false) {
    auto* wnd = new LogWnd(name, raise);
    wnd->Create(w, h);
    wnd->Move(x, y);
    g_windowMgr.AddWindow(wnd);
    return wnd;
}

// Writes the whole mouse state at once, so a button or wheel value left out goes back to 0. As the
// expected logs show, a button value of 1 is a press, 2 held down, 3 a release and 4 a double
// click.
void Mouse(int x, int y, int left = 0, int right = 0, int wheel = 0) {
    g_mouse.m_x = x;
    g_mouse.m_y = y;
    g_mouse.m_button[0] = left;
    g_mouse.m_button[1] = right;
    g_mouse.m_wheel = wheel;
}

/// The log entries of the pass without the tracking calls every pass makes.
std::vector<std::string> Pass(int* result = nullptr) {
    // Cleared first, so the result holds the calls of this one pass only.
    g_log.clear();
    // The return value tells whether the interface took the mouse: 1 over a window or while a
    // modal window is set, 0 over free ground.
    const int r = g_windowMgr.ProcessInput();
    if (result)
        *result = r;
    std::vector<std::string> out;
    for (const std::string& s : g_log)
        if (s.find(".Track") == std::string::npos)
            out.push_back(s);
    return out;
}

using Log = std::vector<std::string>;

// Adds a known mouse state to the factory fixture, since g_mouse is a global that outlives each
// test.
class FramePassTest : public FactoryTest {
  protected:
    void SetUp() override {
        FactoryTest::SetUp();
        // Outside every window placed at zero or above, with no button down, so the first position
        // a test sets counts as a real move.
        Mouse(-1, -1);
    }
    void TearDown() override {
        // Puts the global mouse back before the base class takes the manager and the device down.
        Mouse(0, 0);
        FactoryTest::TearDown();
    }
};

} // namespace

// The window stands at (10,10) and the mouse at (15,16), hence (5,6) in every entry. The cases run
// in order and depend on it: only the first has the mouse arriving, so it logs Move, while the
// later ones find it unmoved and log Hover. Presses and double clicks come before the cursor call,
// releases and the wheel after the hover.
TEST_F(FramePassTest, WindowUnderTheMouseGetsItsEventsInOrder) {
    AddLogWnd("A", 10, 10, 100, 100);
    struct Case {
        int left, right, wheel;
        Log expected;
    } cases[] = {
        {1, 0, 0, {"A.LDown(5,6)", "A.Cursor(5,6)", "A.Move(5,6)"}},
        {2, 0, 0, {"A.Cursor(5,6)", "A.Hover(5,6)"}},
        {3, 3, 0, {"A.Cursor(5,6)", "A.Hover(5,6)", "A.RUp(5,6)", "A.LUp(5,6)"}},
        {4, 4, 0, {"A.LDbl(5,6)", "A.RDbl(5,6)", "A.Cursor(5,6)", "A.Hover(5,6)"}},
        {0, 1, -120, {"A.RDown(5,6)", "A.Cursor(5,6)", "A.Hover(5,6)", "A.Wheel-120"}},
    };
    for (const Case& c : cases) {
        Mouse(15, 16, c.left, c.right, c.wheel);
        int result = -1;
        EXPECT_EQ(Pass(&result), c.expected) << c.left << " " << c.right;
        EXPECT_EQ(result, 1);
    }
    // Leaving for empty ground sends the old window nothing, unlike moving straight onto another
    // window, where the old one gets a last move.
    Mouse(500, 500);
    int result = -1;
    EXPECT_EQ(Pass(&result), Log{});
    EXPECT_EQ(result, 0);
}

// The mouse is over B, yet A holds the capture and gets everything in its own coordinates: 305 -
// 10 = 295 and 306 - 10 = 296. The right button reaches neither window.
TEST_F(FramePassTest, CaptureTakesEverythingButTheRightButton) {
    LogWnd* a = AddLogWnd("A", 10, 10, 100, 100);
    AddLogWnd("B", 300, 300, 100, 100);
    g_windowMgr.SetCapture(a);
    Mouse(305, 306, 1, 1, 0);
    EXPECT_EQ(Pass(), (Log{"A.LDown(295,296)", "A.Cursor(295,296)", "A.Move(295,296)"}));
    // Under capture a double click arrives as LDown followed by LDbl, whereas without capture only
    // LDbl comes. The right release given here leaves no entry.
    Mouse(305, 306, 4, 3, 0);
    EXPECT_EQ(Pass(), (Log{"A.LDown(295,296)", "A.LDbl(295,296)", "A.Cursor(295,296)", "A.Hover(295,296)"}));
    Mouse(305, 306, 3, 0, 0);
    EXPECT_EQ(Pass(), (Log{"A.Cursor(295,296)", "A.Hover(295,296)", "A.LUp(295,296)"}));
}

// The press lands on A, which lies outside the modal box. Nobody is told of it, but the pass still
// answers 1, so the click counts as taken by the interface.
TEST_F(FramePassTest, ModalWindowShutsOthersOutButKeepsTheMouse) {
    AddLogWnd("A", 10, 10, 100, 100);
    LogWnd* box = AddLogWnd("Box", 300, 300, 100, 100);
    g_windowMgr.m_modal = box;
    Mouse(20, 20, 1);
    int result = -1;
    EXPECT_EQ(Pass(&result), Log{});
    EXPECT_EQ(result, 1);
    g_windowMgr.m_modal = nullptr;
}

// Two removals are requested while a modal window is up, and they follow different rules: the
// party entry goes in the next pass, the posted window stays listed until the modal window is
// cleared.
TEST_F(FramePassTest, ModalWindowHoldsPostedWindowsButNotPartyEntryRemovals) {
    LogWnd* box = AddLogWnd("Box", 300, 300, 100, 100);
    LogWnd* posted = AddLogWnd("Posted", 10, 10, 50, 50);
    g_partyState.m_partyList.clear();
    CPartyMemberInfo member;
    member.m_bValid = 1;
    member.m_accountId = 4242;
    g_partyState.m_partyList.push_back(member);
    // Carries the same account id as the party member above, which is the key that both the
    // removal and the lookup below use.
    auto* entry = new UIMiniPartyWnd;
    entry->m_member.m_accountId = 4242;
    g_windowMgr.AddMiniPartyWindow(entry);
    g_windowMgr.m_modal = box;
    g_windowMgr.PostDestroyWindow(posted);
    g_windowMgr.RemoveMiniPartyWindow(4242);
    // Compares addresses only and never reads through the pointer, so it can still be asked after
    // the posted window has been taken out.
    auto listed = [&] {
        return std::find(g_windowMgr.m_topLevel.begin(), g_windowMgr.m_topLevel.end(), posted) !=
               g_windowMgr.m_topLevel.end();
    };
    Pass();
    EXPECT_EQ(g_windowMgr.FindMiniPartyWindowByMember(4242), nullptr) << "the party's entry goes at once";
    EXPECT_TRUE(listed()) << "a posted window waits for the modal window";
    g_windowMgr.m_modal = nullptr;
    Pass();
    EXPECT_FALSE(listed());
    // The queue has to be drained as well; a leftover entry would be handled again in a later
    // pass.
    EXPECT_TRUE(g_windowMgr.m_deadList.empty());
    g_partyState.m_partyList.clear();
}

// When the hover changes, the new window is served first. The old one then gets a last Move and
// Cursor in its own coordinates: A stands at 0, so it sees x = 110, beyond its width of 50, and
// can tell that the mouse has left. B sees 110 - 100 = 10.
TEST_F(FramePassTest, HoverMovesWithTheFinalMoveToTheOldWindow) {
    AddLogWnd("A", 0, 0, 50, 50);
    AddLogWnd("B", 100, 0, 50, 50);
    Mouse(10, 10);
    EXPECT_EQ(Pass(), (Log{"A.Cursor(10,10)", "A.Move(10,10)"}));
    Mouse(110, 10);
    EXPECT_EQ(Pass(), (Log{"B.Cursor(10,10)", "B.Move(10,10)", "A.Move(110,10)", "A.Cursor(110,10)"}));
    Mouse(110, 10);
    EXPECT_EQ(Pass(), (Log{"B.Cursor(10,10)", "B.Hover(10,10)"}));
}

// The end of m_topLevel is the top. Low was added first and lies below High until the press raises
// it, so tracking in the order Low, High shows both that the raise came before the tracking and
// that hidden windows are tracked too.
TEST_F(FramePassTest, LeftPressRaisesTheFrameAndTrackingReachesAllTopmostFirst) {
    LogWnd* low = AddLogWnd("Low", 0, 0, 100, 100, true);
    LogWnd* high = AddLogWnd("High", 200, 0, 100, 100, true);
    high->SetShow(0);
    Mouse(10, 10, 1);
    // Runs the manager directly, because Pass would filter out the very entries this test is
    // about.
    g_log.clear();
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.m_topLevel.back(), low);
    std::vector<std::string> tracks;
    for (const std::string& s : g_log)
        if (s.find(".Track") != std::string::npos)
            tracks.push_back(s);
    EXPECT_EQ(tracks, (Log{"Low.Track", "High.Track"}));
}

// The press falls on free ground, as the result 0 confirms, and still closes the list. The window
// is looked up only after a second pass with the button up.
TEST_F(FramePassTest, ClickElsewhereClosesAnOpenDropDownList) {
    ASSERT_NE(g_windowMgr.MakeWindow(26), nullptr);
    Mouse(1000, 700, 1);
    int result = -1;
    Pass(&result);
    EXPECT_EQ(result, 0);
    Mouse(1000, 700, 0);
    Pass();
    EXPECT_EQ(g_windowMgr.GetWindow(26), nullptr);
}

// A release would normally go to the window holding the capture. The child is removed first, so
// the manager has to have dropped it: the mouse is still over the child's old area, 10 to 60 on
// both axes, and any call there would reach a removed window.
TEST_F(FramePassTest, ChildRemovedWhileHoldingTheCaptureGetsNothingMore) {
    LogWnd* parent = AddLogWnd("P", 0, 0, 200, 200);
    auto* child = new LogWnd("C");
    child->Create(50, 50);
    child->Move(10, 10);
    parent->AddChild(child);
    g_windowMgr.SetCapture(child);
    parent->RemoveChild(child, true);
    Mouse(20, 20, 3);
    const Log log = Pass();
    // Searching backwards from position 0 matches only at the start of an entry, so this looks for
    // calls made on the child and ignores those on its parent.
    for (const std::string& s : log)
        EXPECT_EQ(s.rfind("C.", 0), std::string::npos) << s;
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
}

// Processing goes from the bottom of the list to the top, the reverse of tracking, and does not
// skip hidden windows.
TEST_F(FramePassTest, ProcessWindowsRunsEveryWindowInListOrder) {
    AddLogWnd("A", 0, 0, 10, 10);
    AddLogWnd("B", 0, 0, 10, 10)->SetShow(0);
    g_log.clear();
    g_windowMgr.ProcessWindows();
    EXPECT_EQ(g_log, (Log{"A.Process", "B.Process"}));
}

namespace {
/// A window whose bitmap is one colour (0xAABBGGRR).
class SolidWnd : public UIWindow {
  public:
    // Changing m_colour later has no effect on the screen by itself; Invalidate has to follow to
    // get OnDraw called again.
    explicit SolidWnd(uint32_t colour) : m_colour(colour) {}
    void OnDraw() override { ClearBitmap(m_colour); }
    uint32_t m_colour;
};

// The counterpart of AddLogWnd for drawing tests: later calls lie above earlier ones. The window
// is returned so that its fade, colour or visibility can be changed afterwards.
SolidWnd* AddSolid(uint32_t colour, int x, int y, int w, int h) {
    auto* wnd = new SolidWnd(colour);
    wnd->Create(w, h);
    wnd->Move(x, y);
    g_windowMgr.AddWindow(wnd);
    return wnd;
}
} // namespace

TEST_F(FactoryTest, RenderAllDrawsShownWindowsInListOrderWithTheirFades) {
    Screen(64, 64);
    AddSolid(0xFF0000FF, 0, 0, 32, 32);   // red
    AddSolid(0xFF00FF00, 16, 16, 32, 32); // green, over the red
    AddSolid(0xFFFF0000, 48, 0, 16, 16)->SetShow(0);
    SolidWnd* faded = AddSolid(0xFFFFFFFF, 0, 48, 16, 16);
    // Both values are set, so the window is already at its target and no fade runs on while the
    // test draws.
    faded->m_alpha = faded->m_targetAlpha = 128;
    g_3dDevice.Clear(0xFF000000);
    g_windowMgr.RenderAll();
    // RenderAll only hands the windows to the renderer; the back buffer is read after DrawScene.
    ASSERT_TRUE(renderer->DrawScene());
    // Reads 0xAARRGGBB and masks the alpha, while window colours are 0xAABBGGRR. A window of
    // 0xFF0000FF therefore reads back as 0xFF0000, red in both notations.
    auto at = [](int x, int y) { return g_3dDevice.GetBackSurface()->GetARGB(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(4, 4), 0xFF0000u);
    EXPECT_EQ(at(20, 20), 0x00FF00u);
    EXPECT_EQ(at(56, 8), 0x000000u) << "hidden windows are skipped";
    // White at alpha 128 over black gives about 0x80. The bounds leave room for rounding in the
    // blend, yet exclude both a fully opaque and an undrawn window.
    const uint32_t half = at(4, 52);
    EXPECT_GT(half & 0xFF, 0x60u);
    EXPECT_LT(half & 0xFF, 0xA0u);
}

// Separates two costs that a frame can avoid: painting the bitmap, counted by draws, and uploading
// it to the texture, which is made visible by changing a pixel without telling the window.
TEST_F(FactoryTest, OnlyAChangedWindowIsRedrawnAndUploadedAgain) {
    /// Counts its paints.
    struct CountedWnd : SolidWnd {
        using SolidWnd::SolidWnd;
        // Counts and then paints as usual, so the picture stays that of a SolidWnd.
        void OnDraw() override {
            ++draws;
            SolidWnd::OnDraw();
        }
        int draws = 0;
    };
    Screen(64, 64);
    auto* left = new CountedWnd(0xFF0000FF); // red
    left->Create(32, 32);
    g_windowMgr.AddWindow(left);
    auto* right = new CountedWnd(0xFF00FF00); // green
    right->Create(32, 32);
    right->Move(32, 0);
    g_windowMgr.AddWindow(right);
    // One whole frame without any input pass. It clears first, so what is read afterwards was
    // drawn in this frame.
    auto frame = [this] {
        g_3dDevice.Clear(0xFF000000);
        g_windowMgr.RenderAll();
        return renderer->DrawScene();
    };
    auto at = [](int x, int y) { return g_3dDevice.GetBackSurface()->GetARGB(x, y) & 0xFFFFFF; };
    ASSERT_TRUE(frame());
    EXPECT_EQ(left->draws, 1);
    EXPECT_EQ(right->draws, 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(frame());
    EXPECT_EQ(left->draws, 1) << "an unchanged window is not redrawn";
    EXPECT_EQ(right->draws, 1);
    // A pixel changed behind the bitmap's back reaches the screen only with an upload: none comes
    // while the window is unchanged.
    left->m_dc->GetPixels()[0] = 0xFF0000FFu; // blue, 0xAARRGGBB
    ASSERT_TRUE(frame());
    EXPECT_EQ(at(0, 0), 0xFF0000u) << "an unchanged bitmap is not uploaded again";

    // The colour and Invalidate go together: the new colour alone would leave the window marked as
    // unchanged.
    right->m_colour = 0xFFFFFFFF;
    right->Invalidate();
    ASSERT_TRUE(frame());
    EXPECT_EQ(right->draws, 2) << "the changed window is redrawn";
    EXPECT_EQ(left->draws, 1) << "its neighbour is not";
    EXPECT_EQ(at(40, 8), 0xFFFFFFu);
    EXPECT_EQ(at(0, 0), 0xFF0000u) << "nor is the neighbour's bitmap uploaded";
}

namespace {
/// A one-colour window with a see-through hole (the colour key) in its middle.
class HoledWnd : public SolidWnd {
  public:
    using SolidWnd::SolidWnd;
    // The hole is cut after the base class has filled the bitmap, as the fill would cover it
    // again. It spans the middle half each way: a window of 280 x 150 gets a hole of 140 x 75 at
    // (70,37).
    void OnDraw() override {
        SolidWnd::OnDraw();
        FillBox(m_w / 4, m_h / 4, m_w / 2, m_h / 2, kDCColorKey);
    }
};

// Draws one frame with the chosen switches and returns its pixels row by row from the top. The
// clear colour is neither black nor a colour of the test windows, so wrongly covered holes and
// gaps show up in a comparison. Both switches stay as set, and the fixture does not reset them; a
// test that ends with one off has to turn it on again.
std::vector<uint32_t> FramePixels(bool layer, bool copies = true) {
    g_interfaceLayer.m_enabled = layer;
    g_copyOpaqueScreenQuads = copies;
    g_3dDevice.Clear(0xFF203040);
    g_windowMgr.RenderAll();
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(g_renderer->DrawScene());
    g_renderer->ResetLists();
    const plat::gfx::Surface& back = *g_3dDevice.GetBackSurface();
    std::vector<uint32_t> out;
    for (int y = 0; y < back.Height(); ++y)
        for (int x = 0; x < back.Width(); ++x)
            out.push_back(back.GetARGB(x, y));
    return out;
}
} // namespace

// The windows overlap, and some reach past the screen edges, so holes, a fade and clipping are all
// part of the picture. The reference is the same scene drawn without the layer.
TEST_F(FactoryTest, InterfaceLayerShowsEveryPixelAsTheWindowsDrawnOneByOne) {
    Screen(320, 300);
    SolidWnd* under = AddSolid(0xFF0000FF, -20, -10, 300, 280);
    auto* holed = new HoledWnd(0xFF00FF00);
    holed->Create(280, 150);
    holed->Move(30, 40);
    g_windowMgr.AddWindow(holed);
    SolidWnd* faded = AddSolid(0xFFFFFFFF, 100, 100, 60, 60);
    faded->m_alpha = faded->m_targetAlpha = 128;
    SolidWnd* over = AddSolid(0xFF00FFFF, 120, 120, 80, 300);
    SolidWnd* hidden = AddSolid(0xFFFF0000, 0, 0, 50, 50);
    hidden->SetShow(0);
    // Each step changes what the layer holds; both ways of drawing give the same frame after it.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"first frame", [] {}},
        {"idle", [] {}},
        {"moved", [&] { holed->Move(60, 20); }},
        {"raised", [&] { g_windowMgr.BringToFront(under); }},
        {"shown", [&] { hidden->SetShow(1); }},
        {"redrawn",
         [&] {
             over->m_colour = 0xFF808080;
             over->Invalidate();
         }},
        {"fade ended", [&] { faded->m_alpha = 255, faded->m_targetAlpha = 255; }},
        {"resized",
         [&] {
             holed->Resize(120, 90);
             holed->Invalidate();
         }},
        {"hidden", [&] { over->SetShow(0); }},
    };
    // The changes add up: each step starts from the state the last one left, so reordering them
    // changes what is tested. The layered frame is drawn first and thus is the one that meets the
    // fresh change.
    for (const auto& [name, change] : steps) {
        change();
        const std::vector<uint32_t> layered = FramePixels(true);
        // Proves that the layer really was in use; if it showed nothing, two frames drawn the same
        // way would match and the comparison would say nothing.
        EXPECT_GT(g_interfaceLayer.m_shownPixels, 0) << name;
        const std::vector<uint32_t> alone = FramePixels(false);
        EXPECT_TRUE(layered == alone) << name;
    }
    // The last frame was drawn without the layer, and the switch is global, so later tests would
    // inherit it.
    g_interfaceLayer.m_enabled = true;
}

namespace {
/// A window drawn through its own texture: a translucent rim round an opaque middle.
class RimmedWnd : public UIWindow {
  public:
    RimmedWnd() : UIWindow(true) {}
    // The translucent quad covers the whole window and the opaque one goes on top of it, 6 pixels
    // in from each side. At 100 x 80 the middle is 88 x 68. One window thus needs blending at its
    // rim but not inside.
    void OnDraw() override {
        SetColorQuad(m_w, m_h, 0x80FF8000);
        AddColorQuad(6, 6, m_w - 12, m_h - 12, 0xFF4080C0);
    }
};
} // namespace

// Copying a quad instead of blending it is a shortcut that must not alter the picture. Each scene
// is drawn with blending as the reference and then with copies, and all pixels are compared.
TEST_F(FactoryTest, InterfaceQuadsDrawnAsCopiesShowTheBlendedPicture) {
    Screen(320, 240);
    enum Kind { Opaque, Keyed, Faded, Rimmed };
    struct Case {
        const char* name;
        Kind kind;
        int x, y, w, h;
        uint32_t colour;
    };
    // Listed from bottom to top, since the loop adds them in this order. Moving an entry changes
    // which window covers which. The colour of the rimmed window is 0 because RimmedWnd brings its
    // own colours.
    const Case cases[] = {
        {"opaque", Opaque, 10, 10, 120, 80, 0xFF0000FF},
        {"colour key, over the opaque one", Keyed, 60, 40, 140, 100, 0xFF00FF00},
        {"off the left and bottom", Opaque, -30, 180, 100, 100, 0xFFFF0000},
        {"off the top and right", Keyed, 260, -20, 100, 90, 0xFF00FFFF},
        {"translucent rim", Rimmed, 150, 120, 100, 80, 0},
        {"faded", Faded, 200, 20, 60, 60, 0xFFFFFFFF},
        {"opaque over the faded one", Opaque, 230, 50, 60, 60, 0xFF808000},
        {"colour key over the rim", Keyed, 120, 150, 90, 70, 0xFF2060A0},
    };
    for (const Case& c : cases) {
        UIWindow* w = nullptr;
        if (c.kind == Rimmed) {
            w = new RimmedWnd();
        } else if (c.kind == Keyed) {
            w = new HoledWnd(c.colour);
        } else {
            auto* solid = new SolidWnd(c.colour);
            if (c.kind == Faded)
                solid->m_alpha = solid->m_targetAlpha = 128;
            w = solid;
        }
        w->Create(c.w, c.h);
        w->Move(c.x, c.y);
        g_windowMgr.AddWindow(w);
    }
    // The first frame draws and composes, the second is idle; each both ways, with and without
    // the interface layer.
    for (const bool layer : {true, false})
        for (const char* frame : {"first", "idle"}) {
            // In the idle round this follows a frame that did copy quads, so a count of 0 also
            // requires the counter to start afresh with each frame.
            const std::vector<uint32_t> blended = FramePixels(layer, false);
            EXPECT_EQ(g_copiedScreenQuads, 0);
            const std::vector<uint32_t> copied = FramePixels(layer, true);
            EXPECT_TRUE(copied == blended)
                << frame << (layer ? " frame, layer" : " frame, windows one by one");
            // The layer's rectangles or the windows' own tiles are copied; the rim and the faded
            // window are blended.
            EXPECT_GT(g_copiedScreenQuads, 0) << frame;
        }
    g_copyOpaqueScreenQuads = true;
    g_interfaceLayer.m_enabled = true;
}

// Follows three separate things: whether a window is painted, whether the layer composes pixels
// again, and whether it is shown. Idle frames do only the last.
TEST_F(FactoryTest, NothingIsDrawnOrComposedAgainWhileNothingChanges) {
    Screen(320, 240);
    std::vector<SolidWnd*> windows;
    // Steps of 0x3000 change the green byte to 0x00, 0x30, 0x60 and 0x90, so every window has its
    // own colour. Each lies 50 right of and 40 below the one before, overlapping it.
    for (int i = 0; i < 4; ++i)
        windows.push_back(AddSolid(0xFF0000FF + 0x3000u * i, 20 + 50 * i, 10 + 40 * i, 100, 80));
    auto counts = [&] {
        std::vector<int> n;
        for (SolidWnd* w : windows)
            n.push_back(GetRedrawCount(w));
        return n;
    };
    FramePixels(true);
    ASSERT_EQ(counts(), (std::vector<int>{1, 1, 1, 1}));
    for (int i = 0; i < 3; ++i) {
        FramePixels(true);
        EXPECT_EQ(g_interfaceLayer.m_composedPixels, 0) << "frame " << i;
        EXPECT_GT(g_interfaceLayer.m_shownPixels, 0);
    }
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1}));
    // Repaints with the same colour. The redraw count rises, but no pixel differs, so the layer
    // has nothing to compose.
    windows[1]->Invalidate();
    FramePixels(true);
    EXPECT_EQ(counts(), (std::vector<int>{1, 2, 1, 1})) << "the changed window alone is drawn again";
    EXPECT_EQ(g_interfaceLayer.m_composedPixels, 0) << "a picture drawn again the same changes nothing";
    windows[1]->m_colour = 0xFFFFFFFF;
    windows[1]->Invalidate();
    FramePixels(true);
    EXPECT_EQ(counts(), (std::vector<int>{1, 3, 1, 1}));
    // Its rectangle alone is composed: itself and the parts of its neighbours inside it.
    EXPECT_EQ(g_interfaceLayer.m_composedPixels, 100 * 80 + 50 * 40 + 50 * 40);
    FramePixels(true);
    EXPECT_EQ(g_interfaceLayer.m_composedPixels, 0);
}

// Uses the manual clock to walk through caret phases of 500 ms in steps of 100 ms. Counts are
// compared with those of an earlier step, so it does not matter how often the first frame paints.
TEST_F(FactoryTest, FocusedWindowIsDrawnAgainWhenItsCaretBlinksOrTheFocusMoves) {
    Screen(320, 240);
    SolidWnd* frame = AddSolid(0xFF0000FF, 10, 10, 100, 80);
    auto* edit = new SolidWnd(0xFFFFFFFF);
    edit->Create(60, 12);
    edit->Move(10, 40);
    frame->AddChild(edit);
    SolidWnd* other = AddSolid(0xFF00FF00, 150, 10, 100, 80);
    g_mouse.m_x = g_mouse.m_y = -1;
    // One frame of the client: input, then drawing; the clock steps 100 ms.
    auto step = [&] {
        // The clock moves before the frame, so the first step after the time is set to 100000 runs
        // at 100100 and the fifth at 100500.
        plat::AdvanceTime(100);
        g_windowMgr.ProcessInput();
        FramePixels(true);
        return std::vector<int>{GetRedrawCount(frame), GetRedrawCount(edit), GetRedrawCount(other)};
    };
    // Set to a multiple of 500 so that the turns fall exactly on 100500 and 101000. Starting
    // elsewhere would shift the frame in which a redraw is expected.
    plat::SetTime(100000); // a caret phase starts
    g_windowMgr.SetFocus(edit);
    const std::vector<int> first = step();
    // The phase turns at 100500: the frames at 100200-100400 draw nothing.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(step(), first) << "frame " << i;
    const std::vector<int> blinked = step();
    EXPECT_EQ(blinked, (std::vector<int>{first[0] + 1, first[1] + 1, first[2]}))
        << "the caret's phase turned: the focused control and its frame are drawn again";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(step(), blinked) << "frame " << i;
    // Set at 100800, between two turns, so the redraw at 100900 can only come from the change of
    // focus and not from a blink. The old control and its frame are not painted again.
    g_windowMgr.SetFocus(other);
    const std::vector<int> moved = step(); // 100900: still the same phase
    EXPECT_EQ(moved, (std::vector<int>{blinked[0], blinked[1], blinked[2] + 1}))
        << "the focus moved: the new focus is drawn at once";
    EXPECT_EQ(step(), (std::vector<int>{moved[0], moved[1], moved[2] + 1})) << "101000: the new focus blinks";
}

// The interface is 32 x 32 inside a 64 x 64 buffer and so occupies 16 to 48 on both axes. The
// small picture is set first, so the larger one has to replace something already made for 4 x 4.
TEST_F(FactoryTest, BackgroundIsStretchedOverTheInterfaceAndRemadeForALargerPicture) {
    Screen(64, 64);
    g_windowMgr.SetScreenSize(32, 32);
    CBitmapRes small, large;
    small.Create(4, 4);
    // Bitmap data is 0xAARRGGBB, unlike the window colours above: this is red, and the same layout
    // makes 0xFF0000FF below blue.
    std::fill(small.GetData(), small.GetData() + 16, 0xFFFF0000u);
    large.Create(16, 16);
    std::fill(large.GetData(), large.GetData() + 256, 0xFF0000FFu);
    g_windowMgr.SetBackground(&small);
    g_windowMgr.SetBackground(&large);
    g_3dDevice.Clear(0xFF000000);
    g_windowMgr.DrawBackground();
    ASSERT_TRUE(renderer->DrawScene());
    auto at = [](int x, int y) { return g_3dDevice.GetBackSurface()->GetARGB(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(20, 20), 0x0000FFu) << "the larger picture is shown whole";
    EXPECT_EQ(at(46, 46), 0x0000FFu);
    EXPECT_EQ(at(4, 4), 0x000000u) << "centred: (64 - 32) / 2";
    // Cleared while both bitmaps, which are locals of this test, still exist.
    g_windowMgr.SetBackground(nullptr);
}

TEST_F(FactoryTest, MapChangeKeepsTheChatDetachedChatsAndMacroDetector) {
    // Without a chat window everything goes, kept kinds included.
    g_windowMgr.MakeWindow(285);
    g_windowMgr.MakeWindow(8);
    g_windowMgr.RemoveWindowsOnMapChange();
    EXPECT_TRUE(g_windowMgr.m_topLevel.empty());
    EXPECT_EQ(g_windowMgr.GetWindow(285), nullptr);

    // With a chat window present, the chat, the macro detector and the detached chat survive in
    // their old order, while windows 8 and 16 go. The lists are checked at once, with no input
    // pass between.
    UIWindow* chat = g_windowMgr.MakeWindow(1);
    UIWindow* detector = g_windowMgr.MakeWindow(285);
    UIWindow* sub = g_windowMgr.MakeChatSubWindow(0, -1, -1, 0, 0);
    g_windowMgr.MakeWindow(8);
    g_windowMgr.MakeWindow(16);
    g_windowMgr.RemoveWindowsOnMapChange();
    EXPECT_EQ(g_windowMgr.m_topLevel, (std::list<UIWindow*>{chat, detector, sub}));
    EXPECT_EQ(g_windowMgr.GetWindow(285), detector);
    EXPECT_EQ(g_windowMgr.GetWindow(1), chat);
    EXPECT_EQ(g_windowMgr.GetWindow(8), nullptr);
    // This removal makes no exceptions: the detector that a map change keeps is gone too.
    g_windowMgr.RemoveAllWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(285), nullptr);
}

// Window 17 is made last and lies on top, so the description and the comparison window both have
// to move to end up as the last two. The comparison window follows on its own, directly below the
// one that was raised.
TEST_F(FactoryTest, BringToFrontRefusalsAndTheComparisonWindowBelow) {
    UIWindow* a = g_windowMgr.MakeWindow(16);
    UIWindow* description = g_windowMgr.MakeWindow(12);
    UIWindow* comparison = g_windowMgr.MakeWindow(234);
    g_windowMgr.MakeWindow(17);
    g_windowMgr.BringToFront(description);
    auto last = std::prev(g_windowMgr.m_topLevel.end());
    EXPECT_EQ(*last, description);
    EXPECT_EQ(*std::prev(last), comparison);
    // The world map lets only the navigation window come up.
    g_windowMgr.MakeWindow(140);
    UIWindow* map = g_windowMgr.m_topLevel.back();
    // Window 16 is an ordinary one, so the request is refused and the top of the list stays as it
    // was.
    g_windowMgr.BringToFront(a);
    EXPECT_EQ(g_windowMgr.m_topLevel.back(), map);
}

// The bitmap goes straight into the back buffer, so pixels are read without RenderAll or
// DrawScene. The file is written under data/texture, while the call gives the bare file name.
TEST_F(FactoryTest, BitmapDrawnAtAPlaceIsCopiedOntoTheBackBufferWhereItFits) {
    vel::test::ScopedClientFolder folder;
    // Empties the resource cache so that the bitmap comes from the temporary folder and not from
    // an earlier test.
    InstanceCResMgr().UnloadAll();
    // 3 x 2, top row first: red green blue / white grey magenta (copied as it is, no colour key).
    const std::vector<uint32_t> px = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF808080, 0xFFFF00FF};
    folder.Write("data/texture/vel_logo.bmp", imagefiles::Bmp24(3, 2, px));
    Screen(16, 16);
    g_3dDevice.Clear(0xFF000000);
    auto at = [](int x, int y) { return g_3dDevice.GetBackSurface()->GetARGB(x, y) & 0xFFFFFF; };
    g_windowMgr.DrawBitmapAt(4, 5, "vel_logo.bmp");
    EXPECT_EQ(at(4, 5), 0xFF0000u);
    EXPECT_EQ(at(6, 5), 0x0000FFu);
    EXPECT_EQ(at(5, 6), 0x808080u);
    EXPECT_EQ(at(6, 6), 0xFF00FFu);
    // The pixels just left of and just below the 3 x 2 picture stay black, so nothing is written
    // outside it.
    EXPECT_EQ(at(3, 5), 0u);
    EXPECT_EQ(at(4, 7), 0u);
    // Past the right and bottom edges, and over the top left corner: only what lies on the buffer.
    g_windowMgr.DrawBitmapAt(14, 15, "vel_logo.bmp");
    // At (14,15) only two columns and one row fit into 16 x 16, which leaves the red and green
    // pixels of the top row.
    EXPECT_EQ(at(14, 15), 0xFF0000u);
    EXPECT_EQ(at(15, 15), 0x00FF00u);
    g_windowMgr.DrawBitmapAt(-2, -1, "vel_logo.bmp");
    // At (-2,-1) two columns and one row are cut off, so only the bottom right pixel, magenta,
    // remains and lands on (0,0).
    EXPECT_EQ(at(0, 0), 0xFF00FFu);
    // No such bitmap, or no name: nothing drawn.
    g_3dDevice.Clear(0xFF000000);
    g_windowMgr.DrawBitmapAt(0, 0, "none.bmp");
    g_windowMgr.DrawBitmapAt(0, 0, nullptr);
    EXPECT_EQ(at(0, 0), 0u);
    // Drops what was loaded before the temporary folder goes out of scope, so later tests do not
    // find this bitmap in the cache.
    InstanceCResMgr().UnloadAll();
}
