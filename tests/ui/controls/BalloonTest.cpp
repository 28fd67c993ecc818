// Balloon texts: the mouse passes through, line colours, wrapping and replacing lines, the box
// that follows the window, and the name balloons' sizes.
#include "ui/controls/UIBalloonText.h"

#include "ControlsFixture.h"
#include "app/ClientInfo.h"
#include "ui/controls/SkinMgr.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Fills balloons through their text calls and compares the resulting lines, sizes and bitmap
// pixels. Text colours are given as 0x00BBGGRR while pixels read back as 0x00RRGGBB, so the swap
// here turns 0x0000FF into 0xFF0000 before the two are compared. Only the mouse test hands its
// balloons to the window manager; the others keep them on the stack and call OnDraw themselves
// where they need pixels.
uint32_t Px(uint32_t bgr) { return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF); }

/// The colours found on the rows [top, bottom) of a window's bitmap.
std::set<uint32_t> ColoursOnRows(UIWindow& w, int top, int bottom) {
    std::set<uint32_t> out;
    // The band is cut at the bottom of the bitmap, so a line expected too low gives fewer colours
    // instead of a read outside the window.
    for (int y = top; y < bottom && y < w.m_h; ++y)
        for (int x = 0; x < w.m_w; ++x)
            out.insert(w.m_dc->GetPixel(x, y) & 0xFFFFFF);
    return out;
}

using Balloons = ControlsTest;

TEST_F(Balloons, NeverTheWindowUnderTheMouse) {
    auto* trans = new UITransBalloonText();
    trans->Create(8, 8);
    // Both balloons are top-level windows lying over the fixture's parent at the tested point, yet
    // the search must return the parent beneath them.
    g_windowMgr.AddWindow(trans);
    trans->SetWrappedText("Healing Draught", 35);
    trans->Move(110, 110);
    auto* name = new UINameBalloonText();
    name->Create(8, 8);
    g_windowMgr.AddWindow(name);
    name->SetText("Velmor guard");
    name->Move(110, 110);
    EXPECT_EQ(g_windowMgr.FindWindowAt(115, 115), m_parent);
    trans->OnProcess();
    trans->OnProcess();
    EXPECT_EQ(trans->m_frameCount, 2) << "owners expire balloons by their frames";
}

TEST_F(Balloons, LinesWithoutAColourUseTheTextColour) {
    UITransBalloonText b;
    b.Create(8, 8);
    b.m_textColor = 0x00FF00;
    b.AddColoredLine("first line", 0); // a zero colour means the text colour
    b.AddColoredLine("second line", 0x0000FF);
    b.AddLine("third line");
    ASSERT_EQ(b.m_lines.size(), 3u);
    // Adding lines only stores them and their colours; the pixels exist after this call.
    b.OnDraw();
    const int h = b.GetTextHeight("first line", 10, 0, 12);
    const uint32_t text = Px(0x00FF00), red = Px(0x0000FF);
    for (int i = 0; i < 3; ++i) {
        // The first line starts 4 rows down and each next one h + 4 rows further. With a text
        // height of 12 the bands would start at rows 4, 20 and 36.
        const std::set<uint32_t> found = ColoursOnRows(b, 4 + i * (h + 4), 4 + i * (h + 4) + h);
        // Each band must hold its own colour and lack the other one, so a colour that leaks into a
        // neighbouring line fails as well.
        EXPECT_EQ(found.count(text) == 1, i != 1) << "line " << i;
        EXPECT_EQ(found.count(red) == 1, i == 1) << "line " << i;
    }
    EXPECT_EQ(b.m_dc->GetPixel(0, 0), kDCColorKey) << "the cut corner shows the box";
    EXPECT_EQ(b.m_dc->GetPixel(5, 0) & 0xFFFFFF, 0x5C5C5Cu) << "the frame";
}

TEST_F(Balloons, WrappingSizesTheBalloonAndTheBoxFollowsIt) {
    UITransBalloonText b;
    b.Create(8, 8);
    EXPECT_EQ(b.m_boxColor, 0x66000000u);
    b.SetWrappedText("Healing Draught of Velmor", 10);
    // A copy, because the later call with an empty text must be compared with the lines as they
    // were.
    const std::vector<std::string> lines = b.m_lines;
    ASSERT_GT(lines.size(), 1u);
    int widest = 0;
    for (const std::string& l : lines)
        widest = std::max(widest, b.GetTextWidth(l.c_str(), static_cast<int>(l.size())));
    // The longest wrapped line sets the width, with 12 pixels added for the margins.
    EXPECT_EQ(b.m_w, widest + 12);
    b.SetWrappedText("", 10);
    EXPECT_EQ(b.m_lines, lines) << "an empty text changes nothing";
    // The box is asked for after the move, so it must give the current place and not the one at
    // creation.
    b.Move(40, 50);
    UIBackgroundBox box;
    ASSERT_TRUE(b.GetBackgroundBox(&box));
    EXPECT_EQ(box.x, 40);
    EXPECT_EQ(box.y, 50);
    EXPECT_EQ(box.w, b.m_w);
    EXPECT_EQ(box.h, b.m_h);
}

TEST_F(Balloons, ReplaceLineOnlyReplacesAnExistingLine) {
    struct Case {
        std::vector<std::string> lines;
        int index;
        std::vector<std::string> after;
    } cases[] = {
        {{}, -1, {}},
        {{"a", "b"}, -1, {"a", "X"}},
        {{"a", "b"}, 0, {"X", "b"}},
        {{"a", "b"}, 2, {"a", "b"}},
        {{"a", "b"}, -2, {"a", "b"}},
        {{"a", ""}, 1, {"a", ""}},
    };
    for (const Case& c : cases) {
        UITransBalloonText b;
        b.Create(8, 8);
        for (const std::string& l : c.lines)
            b.AddLine(l.c_str());
        b.ReplaceLine("X", c.index);
        EXPECT_EQ(b.m_lines, c.after) << c.index;
    }
}

TEST_F(Balloons, NameBalloonLaysOutOnceAndMakesRoomForTheBossIcon) {
    // Taller than one line of text, so the icon decides the height; its width of 20 is added to
    // the text width.
    UiBitmap("montype_boss.bmp", 20, 40, 0x123456);
    UINameBalloonText b;
    b.Create(8, 8);
    EXPECT_EQ(b.SetText("Velmor guard"), 1);
    // The return value tells whether the text was laid out anew; the same text again gives 0.
    EXPECT_EQ(b.SetText("Velmor guard"), 0);
    UINameRecord record;
    record.name = "Eastreach drake#2";
    b.SetActorName(record, true, 1);
    EXPECT_EQ(b.m_lines, std::vector<std::string>{"Eastreach drake"});
    EXPECT_GE(b.m_h, 40);
    EXPECT_EQ(b.m_w, 20 + b.m_textWidth);
    // Without the icon the name keeps its "#2", which the boss balloon above cut off.
    record.noMonsterIcon = true;
    UINameBalloonText plain;
    plain.Create(8, 8);
    plain.SetActorName(record, false, 0);
    EXPECT_EQ(plain.m_lines, std::vector<std::string>{"Eastreach drake#2"});
    // One line of text plus 8 rows: a font height of 12 gives 20.
    EXPECT_EQ(plain.m_h, g_balloonFontHeight + 2 + 6);
}

TEST_F(Balloons, NameLinesFollowTheLayoutSwitch) {
    const bool layout = g_balloonExtraLines, service = g_serviceType;
    UINameRecord record;
    record.name = "Arin";
    record.partyName = "Wayfarers";
    record.guildName = "Lanterns";
    record.secondLeft = "Keeper";
    record.secondRight = "Velmor";
    UINameBalloonText b;
    b.Create(8, 8);
    // With the switch off, party, name and guild share the first line and the two second-line
    // parts form another.
    g_balloonExtraLines = false;
    g_serviceType = 1;
    b.SetActorName(record, false, 0);
    EXPECT_EQ(b.m_lines, (std::vector<std::string>{"[Wayfarers] Arin (Lanterns)", "Keeper [Velmor]"}));
    // With the switch on, the same record gives the right-hand part above the bare name; party,
    // guild and the left-hand part are left out.
    g_balloonExtraLines = true;
    b.SetActorName(record, false, 0);
    EXPECT_EQ(b.m_lines, (std::vector<std::string>{"Velmor", "Arin"}));
    g_balloonExtraLines = layout;
    g_serviceType = service;
}

} // namespace

namespace {

TEST_F(Balloons, IconsWidenTheNameBalloon) {
    UiBitmap("emblem_frame.bmp", 28, 28, 0x00AA00);
    struct Case {
        const char* icon; // an interface bitmap or null
        int kind;
        int extra; // width added to the text width, 0: size unchanged
    } cases[] = {
        {"emblem_frame.bmp", 0, 25}, {nullptr, 0, 0}, {nullptr, 1, 29},
        {"emblem_frame.bmp", 1, 29}, {nullptr, 2, 0},
    };
    for (const Case& c : cases) {
        UINameBalloonText b;
        b.Create(8, 8);
        b.SetText("Arin");
        const int w = b.m_w, h = b.m_h;
        const std::string icon = c.icon ? UiFolderPrefix() + c.icon : std::string();
        // Kind 0 needs a bitmap to widen the balloon, kind 1 widens it by 29 with or without one,
        // and kind 2 leaves it alone.
        b.SetIcon(c.icon ? icon.c_str() : nullptr, c.kind);
        if (c.extra == 0) {
            EXPECT_EQ(b.m_w, w) << c.kind;
            continue;
        }
        EXPECT_EQ(b.m_w, b.m_textWidth + c.extra) << c.kind;
        // The height grows only if the text is lower than the icon needs: at a height of 20, an
        // extra width of 25 gives 24 rows, while a balloon already 25 rows high stays as it is.
        EXPECT_EQ(b.m_h, h < c.extra ? c.extra - 1 : h) << c.kind;
    }
}

} // namespace
