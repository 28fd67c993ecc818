// Gauges: bar lengths and colours worked out from the percentages by hand, values beyond 32-bit
// products, empty maxima, and the mouse passing through.
#include "ui/controls/UIGage.h"

#include "ControlsFixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

/// A colour of the window system (red low) as the bitmap keeps it (red high).
uint32_t Px(uint32_t bgr) { return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF); }

/// The last column of the bar's colour on row y, or 0 when column 1 is not in that colour.
int BarEnd(UIWindow& w, int y, uint32_t bgr) {
    int x = 1;
    while (x < w.m_w && (w.m_dc->GetPixel(x, y) & 0xFFFFFF) == Px(bgr))
        ++x;
    return x - 1;
}

using Gages = ControlsTest;

// A 102-pixel gauge: a bar of p percent is trunc(102 × p / 100 − 2) wide, from column 1.
TEST_F(Gages, OneBarLengthAndColourFollowThePercentage) {
    struct Case {
        const char* what;
        int current, maximum;
        int end;  // last bar column, 0 for no bar
        bool low; // drawn in the low colour
    } cases[] = {
        {"24 %", 24, 100, 22, true},
        {"25 %", 25, 100, 23, false},
        {"1 of 1000 is 0 %", 1, 1000, 0, false},
        {"maximum 0", 5, 0, 0, false},
        {"negative maximum", 5, -10, 0, false},
        {"negative current", -5, 10, 0, false},
        {"2,000,000,000 of 2,100,000,000 (95 %)", 2000000000, 2100000000, 94, false},
        {"above the maximum stays inside", 300, 100, 100, false},
        {"INT_MAX of 1", INT_MAX, 1, 100, false},
    };
    for (const Case& c : cases) {
        UIPcGage g;
        g.Create(102, 8);
        g.SetHp(c.current, c.maximum);
        g.OnDraw();
        EXPECT_EQ(Rgb(g, 0, 0), Px(g.m_frameColor)) << c.what;
        EXPECT_EQ(Rgb(g, 101, 3), Px(g.m_frameColor)) << c.what << ": the right frame is never covered";
        if (c.end == 0) {
            EXPECT_EQ(Rgb(g, 1, 3), Px(g.m_backgroundColor)) << c.what;
            continue;
        }
        const uint32_t colour = c.low ? g.m_lowColor : g.m_fullColor;
        EXPECT_EQ(BarEnd(g, 3, colour), c.end) << c.what;
        EXPECT_EQ(Rgb(g, c.end + 1, 3), Px(c.end == 100 ? g.m_frameColor : g.m_backgroundColor)) << c.what;
    }
}

TEST_F(Gages, TwoBarsNeedBothMaxima) {
    UIPcGage g;
    g.Create(102, 9); // bars of (9 - 3) / 2 = 3 rows at y 1 and 9 / 2 + 1 = 5
    g.SetTwoBars(1);
    g.SetHp(50, 100);
    g.SetSp(10, 0);
    g.OnDraw();
    EXPECT_EQ(Rgb(g, 1, 1), Px(g.m_backgroundColor)) << "second maximum 0: no bar at all";
    EXPECT_EQ(Rgb(g, 1, 5), Px(g.m_backgroundColor));
    g.SetSp(10, 100);
    g.OnDraw();
    EXPECT_EQ(BarEnd(g, 1, g.m_fullColor), 49);  // trunc(51 - 2)
    EXPECT_EQ(BarEnd(g, 5, g.m_secondColor), 8); // trunc(10.2 - 2)
    EXPECT_EQ(Rgb(g, 1, 4), Px(g.m_frameColor)) << "the rows between the bars stay frame";
}

TEST_F(Gages, MonsterGageThresholdAndOverfullValues) {
    struct Case {
        int current, maximum;
        int end;
        bool low;
    } cases[] = {
        {10, 40, 25, false},  // 25.0 %: trunc(100 × 25 / 100)
        {9, 40, 22, true},    // 22.5 %
        {80, 40, 100, false}, // above the maximum: cut at the gauge's inside
        {3, 0, 0, false},     {-3, 40, 0, false},
    };
    for (const Case& c : cases) {
        UIMonsterGage g;
        g.Create(102, 6);
        g.SetHp(c.current, c.maximum);
        g.OnDraw();
        if (c.end == 0) {
            EXPECT_EQ(Rgb(g, 1, 2), Px(0x424142)) << c.current;
            continue;
        }
        EXPECT_EQ(BarEnd(g, 2, c.low ? 0xFFFFu : 0xE700FFu), c.end) << c.current << "/" << c.maximum;
        EXPECT_EQ(Rgb(g, 101, 2), Px(0x9C1810)) << c.current;
    }
}

TEST_F(Gages, PlayerGageReadsItsSourcesAndKeepsItsPictureWithoutThem) {
    int hp = 150, maxHp = 100, sp = 5, maxSp = 0, third = 1, maxThird = 10;
    UIPlayerGage g;
    g.Create(102, 13);
    g.m_mode = 8;
    g.SetHpSource(&hp, &maxHp);
    g.SetSpSource(&sp, &maxSp);
    g.SetThirdSource(&third, &maxThird);
    g.OnDraw();
    // Rows: (13 - 3) / 3 = 3 high at y 1, 13 / 3 + 1 = 5 and 13 / 3 + 5 = 9.
    EXPECT_EQ(BarEnd(g, 1, g.m_fullColor), 100) << "above its maximum: a full bar";
    EXPECT_EQ(BarEnd(g, 5, g.m_secondColor), 100) << "maximum 0 is raised to the current value";
    EXPECT_EQ(BarEnd(g, 9, g.m_thirdLowColor), 8) << "10 %: trunc(10.2 - 2)";
    const uint32_t before = g.m_dc->GetPixel(1, 1);
    hp = 0;
    g.SetThirdSource(nullptr, &maxThird);
    g.OnDraw();
    EXPECT_EQ(g.m_dc->GetPixel(1, 1), before) << "a missing source leaves the last picture";
    g.m_mode = 7;
    g.SetThirdSource(&third, &maxThird);
    third = 5;
    g.OnDraw();
    EXPECT_EQ(BarEnd(g, 1, g.m_thirdColor), 49) << "mode 7: one bar of the third value";
}

TEST_F(Gages, RechargeGageInOneColour) {
    UIRechargeGage g;
    g.Create(102, 6);
    g.OnDraw();
    EXPECT_EQ(Rgb(g, 1, 2), Px(g.m_backgroundColor));
    g.SetValues(1, 10);
    g.OnDraw();
    EXPECT_EQ(BarEnd(g, 2, g.m_fullColor), 8) << "10 % is in the full colour too";
    g.SetValues(2000000000, 2000000000);
    g.OnDraw();
    EXPECT_EQ(BarEnd(g, 2, g.m_fullColor), 100);
}

TEST_F(Gages, TheMouseFallsThroughToTheWindowBelow) {
    auto* g = new UIPcGage();
    g->Create(50, 6);
    g->Move(10, 10);
    m_parent->AddChild(g);
    EXPECT_EQ(m_parent->HitTest(100 + 12, 100 + 12), m_parent);
    auto* top = new UIRechargeGage();
    top->Create(50, 6);
    top->Move(110, 110);
    g_windowMgr.AddWindow(top);
    EXPECT_EQ(g_windowMgr.FindWindowAt(112, 112), m_parent);
}

} // namespace
