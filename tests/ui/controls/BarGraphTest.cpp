// Bar graphs: the printed percentage, bar lengths worked out by hand, the low colour, values
// beyond 32 bits and the hover text.
#include "ui/controls/UIBarGraph.h"

#include "ControlsFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Draws bars from known values and measures the coloured pixels against lengths worked out by
// hand. The measuring function starts at column 1, past the frame, and returns the last column of
// an unbroken run, so 0 means no bar at all. The value bars get the addresses of two integers and
// read them when they draw or show a hover text, so a test changes a local variable and draws
// again without telling the bar. Other bars are given a ratio or copied numbers instead.
int BarEnd(UIWindow& w, int y, uint32_t rgb) {
    int x = 1;
    while (x < w.m_w && (w.m_dc->GetPixel(x, y) & 0xFFFFFF) == rgb)
        ++x;
    return x - 1;
}

// Looks at the whole bitmap, for pictures whose pieces may be partly covered by numbers.
int Count(UIWindow& w, uint32_t rgb) {
    int n = 0;
    for (int y = 0; y < w.m_h; ++y)
        for (int x = 0; x < w.m_w; ++x)
            n += (w.m_dc->GetPixel(x, y) & 0xFFFFFF) == rgb;
    return n;
}

class BarGraphs : public ControlsTest {
  protected:
    // Three distinct colours, none of them the low red, so that one pixel tells which part of the
    // bar was drawn there.
    static constexpr uint32_t kChipFrame = 0x102030, kChipBack = 0x405060, kChipBar = 0x708090;
    void SetUp() override {
        ControlsTest::SetUp();
        // The colour chips the value bars read: (26, 2) frame, (30, 2) background, (2, 6) bar.
        std::vector<uint32_t> chips(32 * 8, 0xFFFFFF);
        // The index is row × 32 + column, so the chip at (26, 2) is element 90.
        chips[2 * 32 + 26] = kChipFrame;
        chips[2 * 32 + 30] = kChipBack;
        chips[6 * 32 + 2] = kChipBar;
        UiBitmapPixels("colorchip.bmp", 32, 8, chips);
    }
};

TEST(BarGraph2Text, TheTruncatedPercentageWithinTheBar) {
    struct Case {
        float p;
        const char* text;
    } cases[] = {{33.9f, " 33%"},
                 {0, "  0%"},
                 {99.99f, " 99%"},
                 {100, "100%"},
                 {250, "100%"},
                 {-4, "  0%"},
                 {std::numeric_limits<float>::quiet_NaN(), "  0%"}};
    for (const Case& c : cases)
        EXPECT_EQ(UIBarGraph2::PercentText(c.p), c.text) << c.p;
}

TEST_F(BarGraphs, BarGraph2FillsAcrossOrUpward) {
    UIBarGraph2 across;
    across.Create(204, 15);
    // The frame takes one column on each side, leaving 202 of 204. 202 × 0.339 = 68.5 is cut to
    // 68, which fills columns 1 to 68 and leaves 69 as background.
    across.SetRatio(33.9f);
    across.OnDraw();
    EXPECT_EQ(Rgb(across, 0, 7), 0x00FFFFu) << "the frame";
    EXPECT_EQ(BarEnd(across, 7, 0x2A4B8Fu), 68) << "trunc(202 × 33.9 / 100)";
    EXPECT_EQ(Rgb(across, 69, 7), 0x8E8E8Eu);
    across.SetRatio(400);
    across.OnDraw();
    EXPECT_EQ(Rgb(across, 203, 7), 0x00FFFFu) << "an overfull ratio stays inside the frame";

    UIBarGraph2 upward;
    // Set before Create. Without a frame all 50 rows count: 16.95 is cut to 16, so the bar covers
    // rows 34 to 49.
    upward.m_vertical = 1;
    upward.Create(10, 50);
    upward.SetRatio(33.9f);
    upward.OnDraw();
    EXPECT_EQ(Rgb(upward, 5, 34), 0x2A4B8Fu) << "trunc(50 × 33.9 / 100) = 16 rows from the bottom";
    EXPECT_EQ(Rgb(upward, 5, 33), 0x8E8E8Eu);
    EXPECT_EQ(Rgb(upward, 0, 49), 0x2A4B8Fu) << "no frame";
}

TEST_F(BarGraphs, ValueBarTurnsRedBelowAQuarterUnlessTold) {
    struct Case {
        int current, maximum;
        uint8_t noLow;
        uint32_t bar; // 0: no bar
        int end;
    } cases[] = {
        {20, 100, 0, 0xFF0000, 20},
        {20, 100, 1, kChipBar, 20},
        {25, 100, 0, kChipBar, 25},
        {0, 100, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {INT_MIN, 1, 0, 0, 0}, // a share far below 0: no bar, and no width beyond int
    };
    for (const Case& c : cases) {
        // The bar keeps the addresses, so the variables are declared before it and outlive it.
        int current = c.current, maximum = c.maximum;
        UIBarGraph4 bar;
        // A width of 102 leaves 100 columns inside the frame, which makes the last bar column
        // equal to the percentage. The low colour applies below 25 %, so 25 of 100 keeps the
        // normal one.
        bar.Create(102, 6);
        bar.m_noLowColor = c.noLow;
        bar.SetSource(&current, &maximum);
        bar.OnDraw();
        EXPECT_EQ(Rgb(bar, 0, 0), kChipFrame);
        if (c.bar == 0) {
            EXPECT_EQ(Rgb(bar, 1, 2), kChipBack) << c.current << "/" << c.maximum;
            continue;
        }
        EXPECT_EQ(BarEnd(bar, 2, c.bar), c.end) << c.current << " flag " << int(c.noLow);
    }
}

TEST_F(BarGraphs, ValueBarAboveItsMaximumOrWithoutSourcesKeepsItsPicture) {
    int current = 50, maximum = 100;
    UIBarGraph4 bar;
    bar.Create(102, 6);
    bar.OnDraw();
    EXPECT_EQ(bar.m_dc->GetPixel(1, 2), kDCColorKey) << "no sources: nothing drawn";
    bar.SetSource(&current, &maximum);
    bar.OnDraw();
    // 101 of 100 is not drawn as a full bar: the call leaves the bitmap alone, so the bar of 50
    // remains.
    current = 101;
    bar.OnDraw();
    EXPECT_EQ(BarEnd(bar, 2, kChipBar), 50);
}

TEST_F(BarGraphs, Int64BarBeyondThirtyTwoBits) {
    UIINT64BarGraph bar;
    bar.Create(102, 6);
    const int64_t max = 6000000000LL, cur = 1500000000LL; // 25 %
    // Each value is passed as a low and a high half, the current value first. 6000000000 is 1 ×
    // 2^32 + 1705032704, so dropping the high half would give a much larger share than 25 %.
    bar.SetValues(static_cast<uint32_t>(cur), static_cast<uint32_t>(cur >> 32), static_cast<uint32_t>(max),
                  static_cast<uint32_t>(max >> 32));
    EXPECT_EQ(bar.m_maximum, max);
    bar.OnDraw();
    EXPECT_EQ(BarEnd(bar, 2, 0xFF0000), 0) << "25 % is not below a quarter";
    EXPECT_EQ(BarEnd(bar, 2, kChipBar), 25);
}

TEST(BarHover, ShareCutToTenths) {
    struct Case {
        int64_t current, maximum;
        const char* text;
    } cases[] = {{1, 3, "33.3 %"},
                 {2, 3, "66.6 %"},
                 {0, 5, "0.0 %"},
                 {5, 5, "100.0 %"},
                 {6, 5, ""},
                 {1, 0, ""},
                 {3000000000LL, 9000000000LL, "33.3 %"}};
    // Tenths are cut too: two thirds give 66.6 and not 66.7. A current value above the maximum, or
    // a maximum of 0, gives an empty text.
    for (const Case& c : cases)
        EXPECT_EQ(BarHoverText(c.current, c.maximum), c.text) << c.current << "/" << c.maximum;
}

TEST_F(BarGraphs, HoverShowsTheShareInTheHelpBalloonAboveTheBar) {
    auto* bar = new UIINT64BarGraph();
    bar->Create(102, 6);
    bar->Move(20, 30);
    m_parent->AddChild(bar);
    // A maximum of 0 has no share to show, so the hover must not even create the balloon.
    bar->SetValues(0, 0, 0, 0);
    bar->OnMouseHover(5, 2);
    EXPECT_EQ(m_mode.m_helpBalloon, nullptr) << "maximum 0: no balloon";
    bar->SetValues(1, 0, 3, 0);
    bar->OnMouseHover(5, 2);
    ASSERT_NE(m_mode.m_helpBalloon, nullptr);
    EXPECT_EQ(Balloon(), "33.3 %");
}

// The value bar reads its two values where they live: resting the mouse on it shows their share
// as they stand then.
TEST_F(BarGraphs, RestingOnAValueBarShowsTheShareOfItsLiveValues) {
    int current = 1, maximum = 4;
    auto* bar = new UIBarGraph4();
    bar->Create(102, 6);
    bar->Move(20, 30);
    m_parent->AddChild(bar);
    bar->SetSource(&current, &maximum);
    // The first call moves the mouse onto the bar and the second, at the same point, counts as
    // resting there. (25, 32) is the bar's own (5, 2).
    Mouse(25, 32);
    Mouse(25, 32);
    EXPECT_EQ(Balloon(), "25.0 %");
    // Only the variable changes; a share stored at the first hover would still read 25.0 %.
    current = 3;
    Mouse(26, 32);
    Mouse(26, 32);
    EXPECT_EQ(Balloon(), "75.0 %") << "the value as it stands now";
}

TEST_F(BarGraphs, HitPointBarPiecesAndNumbers) {
    constexpr uint32_t kBg = 0x303030, kRed = 0xC00000, kBlue = 0x0000C0;
    UiBitmap("basic_interface/gze_bg1.bmp", 108, 10, kBg);
    for (const char* word : {"red", "blue"})
        for (const char* piece : {"_left", "_mid", "_right"})
            UiBitmap(std::string("basic_interface/gze") + word + piece + ".bmp", 4, 10,
                     std::string(word) == "red" ? kRed : kBlue);
    struct Case {
        int current, maximum;
        bool red, blue, numbers;
    } cases[] = {{24, 100, true, false, true}, {25, 100, false, true, true}, {0, 100, false, false, false}};
    // At 24 % the red pieces are used and at 25 % the blue ones, never both. A current value of 0
    // leaves the background without pieces or numbers.
    for (const Case& c : cases) {
        int current = c.current, maximum = c.maximum;
        UIBarGraphPlayerHp bar;
        bar.Create(108, 10);
        bar.SetSource(&current, &maximum);
        bar.OnDraw();
        EXPECT_EQ(Count(bar, kRed) > 0, c.red) << c.current;
        EXPECT_EQ(Count(bar, kBlue) > 0, c.blue) << c.current;
        EXPECT_EQ(Count(bar, 0) > 0, c.numbers) << c.current << ": black numbers";
        // A copy of every pixel, since the bar redraws into the same bitmap.
        const std::vector<uint32_t> before(bar.m_dc->GetPixels(), bar.m_dc->GetPixels() + 108 * 10);
        current = 101;
        bar.OnDraw();
        EXPECT_EQ(std::vector<uint32_t>(bar.m_dc->GetPixels(), bar.m_dc->GetPixels() + 108 * 10), before)
            << "above the maximum: the last picture stays";
    }

    // A negative maximum with a current value below it is no overfull bar: the share is held to
    // 100 before it counts pieces, so the right cap ends the full bar inside the bitmap.
    int current = INT_MIN, maximum = -1;
    UIBarGraphPlayerHp bar;
    bar.Create(108, 10);
    bar.SetSource(&current, &maximum);
    bar.OnDraw();
    // The numbers run over the pieces: a column shows its piece on some row.
    auto blueIn = [&](int x) {
        for (int y = 0; y < 10; ++y)
            if (Rgb(bar, x, y) == kBlue)
                return true;
        return false;
    };
    // The left cap fills columns 0 to 3 and one hundred middle columns follow, so the right cap
    // lies at 104 to 107, the last columns of the 108.
    EXPECT_TRUE(blueIn(105)) << "the right cap at 4 + 100";
    EXPECT_TRUE(blueIn(50)) << "middle pieces all along";
}

} // namespace
