// The scroll bar's geometry, the requests it sends its parent (steps, pages, drags) through the
// window manager's input pass, the hand-over of the mouse with nothing to scroll, and its drawing.
#include "ui/controls/UIScrollBar.h"

#include "ControlsFixture.h"

#include <gtest/gtest.h>

namespace {
constexpr int P = CMouse::BUTTON_PRESSED, R = CMouse::BUTTON_RELEASED, D = CMouse::BUTTON_DOUBLECLICK,
              H = CMouse::BUTTON_HELD;

class ScrollBars : public ControlsTest {
  protected:
    /// A vertical 13 × 100 bar at (20, 10) of the parent.
    UIScrollBar* AddBar(int length = 100, int orientation = 1) {
        auto* bar = new UIScrollBar();
        bar->Create(20, 10, orientation, length);
        m_parent->AddChild(bar);
        return bar;
    }
    /// The step counts (a) of the messages of one number.
    std::vector<intptr_t> Steps(int msg) const {
        std::vector<intptr_t> out;
        for (const auto& m : Received(msg))
            out.push_back(m.a);
        return out;
    }
};
} // namespace

TEST_F(ScrollBars, GeometryOfAThirteenByHundredBar) {
    UIScrollBar* bar = AddBar();
    EXPECT_EQ(bar->m_w, 13);
    EXPECT_EQ(bar->m_h, 100);
    bar->SetRange(3, 10, 13);
    bar->SetPos(2);
    EXPECT_EQ(bar->GetThumbLength(), 56); // 74 × 10 / 13
    EXPECT_EQ(bar->GetFreeTrackLength(), 18);
    EXPECT_EQ(bar->GetThumbPos(), 12); // thumb from y = 25
    struct Hit {
        int y, part;
    } hits[] = {{0, 0}, {12, 0}, {13, 1}, {24, 1}, {25, 2}, {80, 2}, {81, 3}, {86, 3}, {87, 4}, {99, 4}, {100, -1}};
    for (const Hit& h : hits)
        EXPECT_EQ(bar->HitPart(5, h.y), h.part) << h.y;
    EXPECT_EQ(bar->HitPart(13, 50), -1);

    // The position is the owner's: stored as given, but the thumb stays inside the track.
    bar->SetPos(10);
    EXPECT_EQ(bar->m_position, 10);
    EXPECT_EQ(bar->GetThumbPos(), 18);
    bar->SetPos(-4);
    EXPECT_EQ(bar->GetThumbPos(), 0);
    bar->SetPos(3);
    bar->SetRange(1, 10, 11);
    EXPECT_EQ(bar->m_position, 1);

    // Short tracks: the minimum thumb of 8, or none.
    struct Case {
        int length, visible, total, minimum;
        int thumb, free;
    } cases[] = {{100, 1, 100, 1, 8, 66},  {100, 1, 100, 0, 0, 74}, {30, 1, 2, 1, 8, -4},
                 {100, 5, 0, 1, 74, 0},    {100, 20, 10, 1, 74, 0}, {100, -3, 10, 1, 8, 66}};
    for (const Case& c : cases) {
        UIScrollBar b;
        b.Create(0, 0, 1, c.length);
        b.m_minimumThumb = c.minimum;
        b.SetRange(5, c.visible, c.total);
        EXPECT_EQ(b.GetThumbLength(), c.thumb) << c.length << " " << c.visible << "/" << c.total;
        EXPECT_EQ(b.GetFreeTrackLength(), c.free) << c.length << " " << c.visible << "/" << c.total;
    }
}

TEST_F(ScrollBars, ArrowsAndTrackSendOneStepOrPagePerPress) {
    struct Case {
        int orientation;
        int x, y, left;
        int msg;
        intptr_t a;
    } cases[] = {
        {1, 25, 15, P, 7, -1},   {1, 25, 105, P, 7, 1}, {1, 25, 30, P, 9, 0},  {1, 25, 95, P, 10, 0},
        {0, 25, 15, P, 8, -1},   {0, 115, 15, P, 8, 1}, {0, 40, 15, P, 11, 0}, {0, 105, 15, P, 12, 0},
    };
    for (const Case& c : cases) {
        m_parent->m_msgs.clear();
        UIScrollBar* bar = AddBar(100, c.orientation);
        bar->SetRange(3, 10, 13);
        bar->SetPos(2);
        Mouse(c.x, c.y, c.left);
        Mouse(c.x, c.y, H); // held: no repeat
        Mouse(c.x, c.y, R);
        ASSERT_EQ(Received(c.msg).size(), 1u) << c.orientation << " " << c.x << "," << c.y;
        EXPECT_EQ(Received(c.msg)[0].a, c.a);
        EXPECT_EQ(Received(c.msg)[0].sender, bar);
        m_parent->RemoveChild(bar, true);
    }

    // A double click is a second press.
    m_parent->m_msgs.clear();
    UIScrollBar* bar = AddBar();
    bar->SetRange(3, 10, 13);
    Mouse(25, 15, P);
    Mouse(25, 15, R);
    Mouse(25, 15, D);
    Mouse(25, 15, R);
    EXPECT_EQ(Steps(7), (std::vector<intptr_t>{-1, -1}));
}

TEST_F(ScrollBars, DragCountsFromThePressAndTrustsTheParentsReply) {
    struct Case {
        intptr_t reply;
        std::vector<int> moves; // y offsets from the press, in order
        std::vector<intptr_t> sent;
    } cases[] = {
        {2, {9, 10}, {2}},          // 9 × 4 / 18 = 2, then 10 × 4 / 18 = 2 already accepted
        {0, {9, 10, 18}, {2, 2, 4}}, // a parent that moves nothing is asked for all of it again
        {2, {-9}, {-2}},            // upwards from the press
    };
    for (const Case& c : cases) {
        m_parent->m_msgs.clear();
        m_parent->m_answer = c.reply;
        UIScrollBar* bar = AddBar();
        bar->SetRange(3, 10, 13);
        bar->SetPos(2);
        const int pressY = 10 + 40; // on the thumb (25 .. 80 of the bar)
        Mouse(25, pressY, P);
        EXPECT_EQ(g_windowMgr.GetCapture(), bar);
        for (int dy : c.moves)
            Mouse(25, pressY + dy, H);
        Mouse(25, pressY + c.moves.back(), R);
        EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
        EXPECT_EQ(Steps(7), c.sent) << c.reply;
        m_parent->RemoveChild(bar, true);
    }
    m_parent->m_answer = 0;
}

TEST_F(ScrollBars, NoFreeTrackMeansNoDragAndNoHover) {
    // Total 0: the thumb fills the track. A 30-pixel bar: the 8-pixel thumb is longer than the
    // 4-pixel track. Arrows still step; dragging sends nothing and never divides by the track.
    struct Case {
        int length, visible, total;
    } cases[] = {{100, 5, 0}, {30, 1, 2}};
    for (const Case& c : cases) {
        m_parent->m_msgs.clear();
        UIScrollBar* bar = AddBar(c.length);
        bar->SetRange(5, c.visible, c.total);
        bar->SetPos(0);
        ASSERT_LE(bar->GetFreeTrackLength(), 0);
        Mouse(25, 12, P); // first arrow
        Mouse(25, 12, R);
        EXPECT_EQ(Steps(7), (std::vector<intptr_t>{-1})) << c.length;
        const int thumbY = 10 + bar->m_arrowSize + bar->GetThumbPos() + 1;
        Mouse(25, thumbY, P);
        EXPECT_EQ(bar->HitPart(5, thumbY - 10), 2);
        Mouse(25, thumbY + 30, H);
        Mouse(25, thumbY + 60, H);
        Mouse(25, thumbY + 60, R);
        EXPECT_EQ(Steps(7).size(), 1u) << c.length;
        EXPECT_EQ(bar->m_hoverState, 6) << c.length; // moves leave the hover state alone
        // Drawn inside the bar.
        bar->OnDraw();
        m_parent->RemoveChild(bar, true);
    }
}

TEST_F(ScrollBars, WithNothingToScrollTheParentGetsTheMouse) {
    struct Parent : UIWindow {
        void OnLBtnDown(int x, int y) override { log.push_back("down " + At(x, y)); }
        void OnLBtnDblClk(int x, int y) override { log.push_back("dbl " + At(x, y)); }
        void OnLBtnUp(int x, int y) override { log.push_back("up " + At(x, y)); }
        void OnRBtnUp(int x, int y) override { log.push_back("rup " + At(x, y)); }
        void OnMouseMove(int x, int y) override { log.push_back("move " + At(x, y)); }
        void OnWheel(int d) override { log.push_back("wheel " + std::to_string(d)); }
        bool IsInputTransparent() override { return transparent; }
        static std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
        std::vector<std::string> log;
        bool transparent = true;
    } parent;
    parent.Create(100, 120);
    UIScrollBar bar;
    bar.Create(20, 10, 1, 100);
    parent.AddChild(&bar);
    bar.OnLBtnDown(3, 4);
    bar.OnLBtnDblClk(3, 4);
    bar.OnLBtnUp(3, 4);
    bar.OnRBtnUp(3, 4);
    bar.OnMouseMove(3, 4);
    bar.OnWheel(-120);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"down 23,14", "down 23,14", "dbl 23,14", "up 23,14",
                                                    "rup 23,14", "move 23,14", "wheel -120"}));
    EXPECT_TRUE(bar.IsInputTransparent());
    parent.transparent = false;
    EXPECT_FALSE(bar.IsInputTransparent());
    parent.transparent = true;
    bar.SetRange(1, 1, 2);
    EXPECT_FALSE(bar.IsInputTransparent());
    parent.RemoveChild(&bar, false);
}

TEST_F(ScrollBars, DrawingPlacesArrowsTrackAndThumb) {
    UiBitmap("scroll0up.bmp", 13, 13, 0x110000);
    UiBitmap("scroll0mid.bmp", 13, 13, 0x220000);
    UiBitmap("scroll0down.bmp", 13, 13, 0x330000);
    UiBitmap("scroll0bar_up.bmp", 13, 4, 0x000044);
    UiBitmap("scroll0bar_mid.bmp", 13, 4, 0x000055);
    UiBitmap("scroll0bar_down.bmp", 13, 4, 0x000066);
    UIScrollBar* bar = AddBar();
    bar->OnDraw();
    EXPECT_EQ(bar->m_dc->GetPixel(5, 50), kDCColorKey); // range 0: blank
    bar->SetRange(3, 10, 13);
    bar->SetPos(2);
    bar->OnDraw();
    struct Row {
        int y;
        uint32_t rgb;
    } rows[] = {{0, 0xFF00FF},  {1, 0x110000},  {12, 0x110000}, {13, 0x220000}, {24, 0x220000},
                {25, 0x000044}, {28, 0x000044}, {29, 0x000055}, {76, 0x000055}, {77, 0x000066},
                {80, 0x000066}, {81, 0x220000}, {85, 0x220000}, {86, 0x330000}, {98, 0x330000},
                {99, 0xFF00FF}};
    for (const Row& r : rows)
        EXPECT_EQ(Rgb(*bar, 5, r.y), r.rgb) << r.y;

    // The third variant loses its minimum thumb at its first draw.
    UIScrollBar3 third;
    third.Create(0, 0, 1, 100);
    third.SetRange(3, 1, 100);
    EXPECT_EQ(third.GetThumbLength(), 8);
    third.OnDraw();
    EXPECT_EQ(third.m_minimumThumb, 0);
    EXPECT_EQ(third.GetThumbLength(), 0);
}

TEST_F(ScrollBars, CustomBarSkipsMissingAndHeightlessPieces) {
    m_folder.Write("data/texture/bar/top.bmp", [] {
        auto b = imagefiles::Bmp24(9, 3, std::vector<uint32_t>(27, 0x000077));
        return std::string(b.begin(), b.end());
    }());
    UIScrollBar_Custom bar;
    bar.CreateWithMetrics(0, 0, 80, 1, 9, 9);
    EXPECT_EQ(bar.m_w, 9);
    bar.SetRange(4, 10, 20);
    bar.SetThumbBitmaps("bar\\top.bmp", "bar\\missing.bmp", nullptr);
    bar.OnDraw();
    const int t = 9 + bar.GetThumbPos();
    EXPECT_EQ(Rgb(bar, 4, t), 0x000077u);
    EXPECT_EQ(bar.m_dc->GetPixel(4, t + 3), kDCColorKey);
}

// The resource manager drops unlocked bitmaps on a skin change: the bar must not draw the one it
// saw first, freed under it, but the piece as it is now.
TEST_F(ScrollBars, CustomBarDrawsItsPiecesAfterTheResourceManagerDroppedThem) {
    auto arrow = [](uint32_t colour) {
        auto b = imagefiles::Bmp24(9, 4, std::vector<uint32_t>(36, colour));
        return std::string(b.begin(), b.end());
    };
    m_folder.Write("data/texture/bar/up.bmp", arrow(0xCC0000));
    UIScrollBar_Custom bar;
    bar.CreateWithMetrics(0, 0, 80, 1, 9, 9);
    bar.SetRange(4, 10, 20);
    bar.SetArrowBitmaps("bar\\up.bmp", nullptr);
    bar.OnDraw();
    EXPECT_EQ(Rgb(bar, 4, 1), 0xCC0000u);
    m_folder.Write("data/texture/bar/up.bmp", arrow(0x0000CC));
    InstanceCResMgr().UnloadType("bmp");
    bar.OnDraw();
    EXPECT_EQ(Rgb(bar, 4, 1), 0x0000CCu);
}
