// The tip box and the tip of the day made by id: pages and arrows, titles cut at '#', the marks
// on the moved clock, the search, and the check box that the registry keeps.
#include "SystemWndFixture.h"
#include "Sprites.h"

#include "app/DataTableHooks.h"
#include "data/tables/TableHooks.h"
#include "res/BitmapRes.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIListBoxVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/windows/system/UITipOfTheDayWnd.h"
#include "ui/windows/system/UITipboxWnd.h"

#include <cmath>
#include <limits>

namespace {

UITipboxWnd* MakeTipbox() { return dynamic_cast<UITipboxWnd*>(g_windowMgr.MakeWindow(315)); }

int ShownDots(const UITipboxWnd& w) {
    int n = 0;
    for (const UITipboxWnd::Dot& d : w.m_dots)
        n += d.shown;
    return n;
}

/// One pass of the window's per-frame work after the clock moved.
void Step(UITipboxWnd& w, uint32_t ms) {
    plat::AdvanceTime(ms);
    w.OnProcess();
}

TEST_F(SystemWndTest, TitlesAreCutBeforeTheirFirstHash) {
    const struct {
        const char* title;
        const char* cut;
    } cases[] = {
        {"Moving around#walk", "Moving around"}, {"#hidden", ""}, {"No marker", "No marker"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(UITipboxWnd::CutAtMarker(c.title, '#'), c.cut) << c.title;

    WalkingTip();
    Tips().AddTipInfo(2, "#hidden title", true, "");
    Tips().AddPageText(2, "text");
    UITipboxWnd* w = MakeTipbox();
    ASSERT_NE(w, nullptr);
    w->ShowTip(1);
    EXPECT_EQ(w->m_titleLines[0]->m_fullText, "Moving around");
    EXPECT_TRUE(w->m_titleLines[0]->m_show);
    w->ShowTip(2);
    EXPECT_FALSE(w->m_titleLines[0]->m_show) << "a title starting with '#' shows no line";
}

TEST_F(SystemWndTest, DotsGrowOnePerStepAndIconsMoveOnTheClock) {
    WalkingTip();
    UITipboxWnd* w = MakeTipbox();
    ASSERT_NE(w, nullptr);
    w->ShowTip(1);
    ASSERT_EQ(w->m_dots.size(), 5u) << "a dotted line of value 0 has five dots";
    ASSERT_EQ(w->m_icons.size(), 2u);
    w->OnProcess();
    // Frames a millisecond apart: one more dot once 300 ms have passed, and 300 ms after the
    // fifth all go, so that the line grows again.
    std::vector<int> counts;
    std::vector<uint32_t> at;
    int last = 0;
    for (uint32_t t = 1; t <= 2200; ++t) {
        Step(*w, 1);
        if (ShownDots(*w) != last) {
            last = ShownDots(*w);
            counts.push_back(last);
            at.push_back(t);
        }
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_NEAR(static_cast<double>(at[i]), 301.0 * static_cast<double>(i + 1), 1.0) << "step " << i;

    // The moving icon crosses from (40, 260) to (180, 260) in its two-second cycle, then starts over.
    w->ShowTip(1);
    w->OnProcess();
    const UITipboxWnd::Icon& mover = w->m_icons[1];
    for (int i = 0; i < 10; ++i)
        Step(*w, 100);
    EXPECT_NEAR(mover.x, 110.0f, 0.01f) << "halfway after one second";
    EXPECT_EQ(mover.y, 260.0f);
    for (int i = 0; i < 10; ++i)
        Step(*w, 100);
    EXPECT_NEAR(mover.x, 180.0f, 0.01f) << "at its end after two seconds";
    Step(*w, 100);
    EXPECT_EQ(mover.x, 40.0f) << "then back at its start";
}

TEST_F(SystemWndTest, ABlinkingIconIsHiddenHalfASecondAndShownHalfASecond) {
    WalkingTip();
    UITipboxWnd* w = MakeTipbox();
    ASSERT_NE(w, nullptr);
    w->ShowTip(1);
    w->OnProcess();
    const UITipboxWnd::Icon& blink = w->m_icons[0];
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        Step(*w, 250);
        seen.push_back(blink.shown);
    }
    // Shown from the start; from then on hidden for 500 ms and shown for 500 ms in turn.
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 1, 0, 0, 1, 1}));
}

TEST_F(SystemWndTest, AScriptsDotCountAndCycleAreKeptSound) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float value;
        int x2;
        int dots;
    } cases[] = {{0.0f, 100, 5},  {3.9f, 100, 3}, {1e30f, 100, 100},
                 {-7.0f, 100, 1}, {nan, 100, 1},  {0.0f, 2, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(UITipboxWnd::DotCount({6, 0, 0, 0, c.x2, 0, c.value}), c.dots)
            << c.value << " over " << c.x2;

    for (float cycle : {0.0f, nan, -1.0f}) {
        Tips().m_tips.clear();
        Tips().AddTipInfo(1, "Marks", true, "");
        Tips().AddEffect(1, {2, 0, 10, 20, 200, 20, cycle});
        UITipboxWnd* w = MakeTipbox();
        ASSERT_NE(w, nullptr);
        w->ShowTip(1);
        for (int i = 0; i < 5; ++i)
            Step(*w, 400);
        EXPECT_EQ(w->m_icons[0].x, 10.0f) << "cycle " << cycle;
        g_windowMgr.DeleteWindow(315);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(SystemWndTest, APictureOutsideTheCentreCellIsScaledAndCutAtTheAreasEdges) {
    // A 240 x 320 picture whose every pixel differs, so that a drawn pixel names its source.
    constexpr int kW = 240, kH = 320;
    std::vector<uint32_t> px(static_cast<size_t>(kW * kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            px[static_cast<size_t>(y * kW + x)] = static_cast<uint32_t>(x << 9 | y);
    m_folder.Write(std::string(mkclient::UiFolder()) + "tipbox/pattern.bmp", mkclient::Bmp24(kW, kH, px));
    const std::string name = plat::codepage::K("유저인터페이스\\tipbox\\pattern");
    // The layout centres the picture, scaled, on its cell of the 240 x 320 area at (1, 17); what
    // would pass the area's left or top edge is cut off there.
    const struct {
        int cell, scale;
        int wx, wy; ///< a point of the window
        int sx, sy; ///< the picture's pixel that shows there; -1: not the picture
    } cases[] = {
        {5, 50, 60, 97, 0, 0},       // centre (120, 177), 120 x 160 at (60, 97)
        {5, 50, 61, 98, 2, 2},       // every second pixel
        {5, 50, 179, 256, 238, 318}, // the last one drawn
        {5, 50, 59, 150, -1, -1},    // left of the picture
        {5, 50, 120, 257, -1, -1},   // below it
        {1, 100, 1, 17, 81, 106},    // centre (40, 70.3): 80 and 89.7 pixels cut off
        {1, 100, 159, 230, 239, 319}, {5, 200, 1, 17, 60, 80}, // 480 x 640 centred: cut on both sides
        {5, 200, 240, 336, 180, 239},
    };
    for (const auto& c : cases) {
        Tips().m_tips.clear();
        Tips().AddTipInfo(7, "Pattern", true, name);
        Tips().SetImageCoord(7, c.cell, c.scale);
        UITipboxWnd* w = MakeTipbox();
        ASSERT_NE(w, nullptr);
        w->ShowTip(7);
        w->InvalidateAll();
        w->DrawTree(false);
        CBitmapRes* picture = GetBitmapRes((name + ".bmp").c_str());
        ASSERT_NE(picture, nullptr);
        const uint32_t drawn = w->m_dc->GetPixel(c.wx, c.wy) & 0xFFFFFF;
        if (c.sx >= 0)
            EXPECT_EQ(drawn, picture->GetData()[c.sy * kW + c.sx] & 0xFFFFFF)
                << "cell " << c.cell << " at " << c.scale << "%, point " << c.wx << "," << c.wy;
        else
            for (int sy = 0; sy < kH; sy += 7)
                for (int sx = 0; sx < kW; sx += 7)
                    ASSERT_NE(drawn, picture->GetData()[sy * kW + sx] & 0xFFFFFF)
                        << "cell " << c.cell << " at " << c.scale << "%, point " << c.wx << "," << c.wy;
        g_windowMgr.DeleteWindow(315);
        g_windowMgr.ProcessInput();
    }
}

// A sprite picture is laid on the screen after the window each time the window draws: the window
// draws every frame while such a tip shows, and a tip without marks or sprite does not.
TEST_F(SystemWndTest, ATipWhosePictureIsASpriteRedrawsEveryFrame) {
    const TableHooks kept = GetTableHooks();
    InstallDataTableHooks(); // the client's own sprite size
    vel::test::SprFile spr;
    spr.indexed = {vel::test::PatternImage(40, 60)};
    m_folder.Write("data/sprite/tipslime.spr", spr.Bytes());
    Tips().AddTipInfo(3, "Slimes#slime", true, "tipslime");
    Tips().AddTipInfo(4, "Lone tip", true, "");
    UITipboxWnd* w = MakeTipbox();
    ASSERT_NE(w, nullptr);
    const struct {
        int tip;
        int redrawn;
    } cases[] = {{3, 1}, {4, 0}};
    for (const auto& c : cases) {
        w->ShowTip(c.tip);
        w->OnProcess();
        EXPECT_EQ(Tips().m_image.kind == 1, c.tip == 3) << c.tip;
        for (int frame = 0; frame < 3; ++frame) {
            w->m_isDirty = 0;
            Step(*w, 16);
            EXPECT_EQ(w->m_isDirty, c.redrawn) << "tip " << c.tip << ", frame " << frame;
        }
    }
    GetTableHooks() = kept;
}

TEST_F(SystemWndTest, PageArrowsStayWithinThePages) {
    WalkingTip();
    Tips().AddTipInfo(2, "Lone tip", true, "");
    UITipboxWnd* w = MakeTipbox();
    ASSERT_NE(w, nullptr);
    w->ShowTip(1);
    EXPECT_FALSE(w->m_rightArrow->m_disabled);
    EXPECT_TRUE(w->m_leftArrow->m_disabled);
    // From page -1 the next arrow goes to page 1.
    Tips().m_page = -1;
    w->SendMsg(nullptr, 6, 195, 0, 0, 0);
    EXPECT_EQ(Tips().m_page, 1);
    EXPECT_TRUE(w->m_rightArrow->m_disabled) << "the last page";
    EXPECT_FALSE(w->m_leftArrow->m_disabled);
    w->SendMsg(nullptr, 6, 195, 0, 0, 0);
    EXPECT_EQ(Tips().m_page, 1) << "never past the last page";
    w->SendMsg(nullptr, 6, 223, 0, 0, 0);
    EXPECT_EQ(Tips().m_page, 0);
    EXPECT_TRUE(w->m_leftArrow->m_disabled);

    // A tip without pages shows no text and has nowhere to go.
    w->ShowTip(2);
    w->OnProcess();
    EXPECT_EQ(w->m_viewer->Count(), 0);
    EXPECT_TRUE(w->m_rightArrow->m_disabled);
    w->SendMsg(nullptr, 6, 195, 0, 0, 0);
    EXPECT_EQ(Tips().m_page, 0);
}

TEST_F(SystemWndTest, ALongLinkToAnotherTipIsCutIntoOneButtonPerPiece) {
    Tips().AddTipInfo(1, "Moving around", true, "");
    Tips().AddPageText(1, "abcdefghij <TIPBOX>one two three four five six seven<INFO>3</INFO></TIPBOX>");
    UITipboxWnd* w = MakeTipbox();
    ASSERT_NE(w, nullptr);
    w->ShowTip(1);
    w->OnProcess();
    std::string joined;
    for (UITextButton* b : w->m_viewer->m_linkButtons)
        joined += b->m_caption;
    EXPECT_GE(w->m_viewer->m_linkButtons.size(), 2u);
    EXPECT_EQ(joined, "one two three four five six seven");
}

TEST_F(SystemWndTest, ASearchListsTitlesAndAResultOpensItsTip) {
    WalkingTip();
    Tips().AddTipInfo(2, "Chatting with others", true, "");
    Tips().AddPageText(2, "Press Enter.");
    UITipboxWnd* w = MakeTipbox();
    ASSERT_NE(w, nullptr);
    w->m_searchEdit->SetText("around");
    w->SendMsg(nullptr, 6, UITipboxWnd::kCtlSearch, 0, 0, 0);
    EXPECT_TRUE(w->m_resultList->m_show);
    EXPECT_EQ(w->m_resultList->m_items, std::vector<std::string>{"Moving around"});
    EXPECT_FALSE(w->m_leftArrow->m_show);
    EXPECT_TRUE(w->m_icons.empty() && w->m_dots.empty());
    w->m_resultList->m_selected = 0;
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_FALSE(w->m_resultList->m_show);
    EXPECT_TRUE(w->m_leftArrow->m_show && w->m_rightArrow->m_show);
    EXPECT_EQ(Tips().m_current.title, "Moving around#walk");
    // An empty search text does nothing.
    w->SendMsg(nullptr, 6, UITipboxWnd::kCtlSearch, 0, 0, 0);
    EXPECT_FALSE(w->m_resultList->m_show);
}

TEST_F(SystemWndTest, TheCheckBoxWritesTheStartUpValueOfBothTipWindows) {
    const struct {
        int window;
        int start, clicked;
    } cases[] = {{315, 1, 0}, {315, 0, 1}, {38, 0, 1}, {38, 1, 0}};
    for (const auto& c : cases) {
        g_showTipsAtStartup = static_cast<uint32_t>(c.start);
        UIWindow* w = g_windowMgr.MakeWindow(c.window);
        ASSERT_NE(w, nullptr);
        UICheckBox* box = nullptr;
        for (UIWindow* child : w->Children())
            if (auto* b = dynamic_cast<UICheckBox*>(child))
                box = b;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->m_state, c.start) << "the box starts from the flag";
        box->SetCheck(c.clicked);
        EXPECT_EQ(g_showTipsAtStartup, static_cast<uint32_t>(c.clicked));
        plat::Registry key;
        ASSERT_TRUE(key.Open(plat::Registry::LocalMachine, g_setupKey));
        uint32_t stored = 99;
        EXPECT_TRUE(key.QueryDword("SHOWTIPSATSTARTUP", stored));
        EXPECT_EQ(stored, static_cast<uint32_t>(c.clicked)) << c.window;
        g_windowMgr.DeleteWindow(c.window);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(SystemWndTest, TheTipOfTheDayWrapsBothWays) {
    m_folder.Write("tipOfTheday.txt", "first line\r\nsecond line\r\n#only the second tip\r\n#third\r\n#");
    ResetTipLists();
    auto* w = dynamic_cast<UITipOfTheDayWnd*>(g_windowMgr.MakeWindow(38));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(GetTipOfTheDayCount(), 3);
    w->m_tipIndex = 0;
    w->SendMsg(nullptr, 6, 223, 0, 0, 0);
    EXPECT_EQ(w->m_tipIndex, 2) << "back from the first tip shows the last";
    w->SendMsg(nullptr, 6, 195, 0, 0, 0);
    EXPECT_EQ(w->m_tipIndex, 0);
    EXPECT_EQ(w->m_viewer->m_items.front(), "m175") << "the heading first";
    EXPECT_EQ(w->m_viewer->m_items.at(1), "first line");

    // With one tip both arrows show it again.
    m_folder.Write("tipOfTheday.txt", "lonely\r\n#");
    ResetTipLists();
    for (int control : {195, 223}) {
        w->SendMsg(nullptr, 6, control, 0, 0, 0);
        EXPECT_EQ(w->m_tipIndex, 0);
        EXPECT_EQ(w->m_viewer->m_items.at(1), "lonely");
    }
}

} // namespace

namespace {
/// The pixels of a window's bitmap in one colour.
int PixelsOf(const UIWindow& w, uint32_t rgb) {
    int n = 0;
    for (int y = 0; y < w.m_h; ++y)
        for (int x = 0; x < w.m_w; ++x)
            n += (w.m_dc->GetPixel(x, y) & 0xFFFFFF) == rgb;
    return n;
}
} // namespace

// The empty search field shows its grey hint, which a plain edit of black text never draws.
TEST_F(SystemWndTest, TheEmptySearchFieldShowsItsGreyHint) {
    WalkingTip();
    UITipboxWnd* w = MakeTipbox();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->m_searchEdit, nullptr);
    g_windowMgr.RenderAll();
    EXPECT_GT(PixelsOf(*w->m_searchEdit, 0xB1B1B1), 0);
    EXPECT_STREQ(w->m_searchEdit->GetText(), "") << "the hint is drawn, not typed";
    g_windowMgr.DeleteWindow(315);
    g_windowMgr.ProcessInput();
}
