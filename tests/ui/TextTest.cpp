// Text in window bitmaps: colour codes and their colour runs (drawn with the installed fonts),
// money colours, and the bold markup (measured with fixed advances).
#include "3dlib/Font.h"
#include "platform/text/Codepage.h"
#include "ui/TextMeasure.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

/// Colours (0x00RRGGBB) of the non-key pixels in the columns [x0, x1).
std::set<uint32_t> InkColours(UIWindow& w, int x0, int x1) {
    // A set drops order and repeats, so comparing it proves that exactly these colours occur, not
    // how often or where within the columns.
    std::set<uint32_t> out;
    for (int y = 0; y < w.m_h; ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, w.m_w); ++x)
            if (w.m_dc->GetPixel(x, y) != kDCColorKey)
                out.insert(w.m_dc->GetPixel(x, y) & 0xFFFFFF);
    return out;
}

// Columns form the outer loop, so the first hit is the leftmost ink whatever its row. Returns -1
// for a blank bitmap.
int FirstInkColumn(UIWindow& w) {
    for (int x = 0; x < w.m_w; ++x)
        for (int y = 0; y < w.m_h; ++y)
            if (w.m_dc->GetPixel(x, y) != kDCColorKey)
                return x;
    return -1;
}

TEST(ColorCodes, FoundOnlyWhereSixDigitsFollowWithinTheText) {
    // The Korean codepage makes the Hangul character two bytes long, which is why the code after
    // it is expected at position 2.
    plat::codepage::SetCurrent(949);
    struct Case {
        std::string text;
        int len; // bytes looked at (0: all)
        int at;  // expected position of the first code, -1 none
        uint32_t colour;
    } cases[] = {
        {"^ABCDEF", 0, 0, 0xEFCDAB},
        {"ab^ff0000", 0, 2, 0x0000FF}, // ends exactly at the limit: a code
        {"ab^ff0000", 8, -1, 0},       // one byte short
        {"^12345", 0, -1, 0},
        {"^12345Gx", 0, -1, 0},
        {"^" + plat::codepage::K("가") + "1234", 0, -1, 0},
        {plat::codepage::K("가") + "^00FF00", 0, 2, 0x00FF00},
    };
    for (const Case& c : cases) {
        const char* p = c.text.data();
        const char* end = p + (c.len ? c.len : static_cast<int>(c.text.size()));
        // A search without a result returns the end pointer, not null.
        const char* found = FindColorCode(p, end);
        EXPECT_EQ(found == end ? -1 : static_cast<int>(found - p), c.at) << c.text;
        uint32_t colour = 0;
        if (c.at >= 0) {
            // A parsed code moves the pointer past the caret and six digits. The digits are
            // written red first but the value holds red in the low byte, so ABCDEF reads as
            // 0xEFCDAB.
            EXPECT_EQ(ParseColorCode(found, end, &colour), found + 7);
            EXPECT_EQ(colour, c.colour) << c.text;
        } else {
            // On failure the same pointer comes back, which is how a caller tells that no code
            // starts there.
            EXPECT_EQ(ParseColorCode(p, end, &colour), p) << c.text;
        }
    }
    EXPECT_EQ(FindColorCode(nullptr, nullptr), nullptr);
}

TEST(ColorCodes, PriceColoursByAmount) {
    // Marks an amount that has no second colour. Black cannot serve for that, since several bands
    // use 0x000000 as a real second colour.
    const uint32_t none = 0xFFFFFFFF;
    struct Case {
        int64_t amount;
        uint32_t text, second;
    } cases[] = {
        {1000000000, 0x7F00FF, 0x0000FF}, {999999999, 0x64C8C8, 0x000000}, {100000000, 0x64C8C8, 0x000000},
        {99999999, 0x0000FF, none},       {10000000, 0x0000FF, none},      {9999999, 0x00FF00, 0x000000},
        {1000000, 0x00FF00, 0x000000},    {999999, 0xFF0000, none},        {100000, 0xFF0000, none},
        {99999, 0xFF1EFF, none},          {10000, 0xFF1EFF, none},         {9999, 0x00FFFF, 0x0000FF},
        {1000, 0x00FFFF, 0x0000FF},       {999, 0xFFFF00, 0xFF0000},       {100, 0xFFFF00, 0xFF0000},
        {99, 0xC800C8, 0xFF0000},         {10, 0xC800C8, 0xFF0000},        {9, 0xFFFF00, 0x000000},
        {0, 0xFFFF00, 0x000000},          {-5000, 0xFFFF00, 0x000000},
    };
    // The bands change at powers of ten and the table holds both ends of the inner ones, such as
    // 1000 and 9999. Everything below 10, negative amounts included, shares the last band.
    for (const Case& c : cases) {
        const PriceColor p = GetPriceColor(c.amount);
        EXPECT_EQ(p.text, c.text) << c.amount;
        EXPECT_EQ(p.second, c.second) << c.amount;
    }
}

class TextPixels : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::codepage::SetCurrent(949);
        win.Create(160, 20);
    }
    UIWindow win;
};

TEST_F(TextPixels, ColourCodesColourTheRunsThatFollowThem) {
    const char* text = "^FF0000red^0000FFblue";
    uint32_t colour = 0xFFFFFF;
    win.TextOutColored(2, 2, text, 0, &colour, 0, 12, false);
    // The variable is both the starting colour and the result. 0xFF0000 is blue here, since a
    // COLORREF keeps red in the low byte, while the same number from InkColours means red.
    EXPECT_EQ(colour, 0xFF0000u) << "the last colour used, as a COLORREF";
    const int red = win.GetTextWidth("red", 3);
    const int blue = win.GetTextWidth("blue", 4);
    // With a zero width the column range for the first run would hold no glyph, and the checks
    // below would say nothing about the drawing.
    ASSERT_GT(red, 0);
    EXPECT_EQ(InkColours(win, 0, 2 + red), (std::set<uint32_t>{0xFF0000}));
    EXPECT_EQ(InkColours(win, 2 + red, 2 + red + blue), (std::set<uint32_t>{0x0000FF}));
    EXPECT_TRUE(InkColours(win, 2 + red + blue + 1, 160).empty());

    win.ClearBitmap(kDCColorKey);
    colour = 0x00FF00;
    win.TextOutColored(0, 0, "^12345Gx", 0, &colour, 0, 12, true); // no code: one run, with shadow
    // Black comes from the shadow. G is no hex digit, so the caret text is drawn as it stands in
    // the colour passed in.
    EXPECT_EQ(InkColours(win, 0, 160), (std::set<uint32_t>{0x00FF00, 0x000000}));
    EXPECT_EQ(colour, 0x00FF00u);
}

TEST_F(TextPixels, MoneyIsDrawnTwiceWhenItHasASecondColour) {
    struct Case {
        int amount;
        std::set<uint32_t> colours; // 0x00RRGGBB
        uint32_t leftmost;          // the second colour drawn one pixel to the left
        int firstColumn;
    } cases[] = {
        {1500, {0xFFFF00, 0xFF0000}, 0xFF0000, 9},
        {5, {0x00FFFF, 0x000000}, 0x000000, 9},
        {50000000, {0xFF0000}, 0xFF0000, 10},
    };
    UIWindow ref;
    ref.Create(160, 20);
    ref.TextOut(10, 2, "1,234", 0);
    // The glyph may not begin exactly at x, so the first column is compared with a plain drawing
    // at 10. For 1500 that means refFirst + 9 - 10, one column to the left.
    const int refFirst = FirstInkColumn(ref);
    for (const Case& c : cases) {
        win.ClearBitmap(kDCColorKey);
        win.DrawPriceText(c.amount, "1,234", 10, 2);
        EXPECT_EQ(InkColours(win, 0, 160), c.colours) << c.amount;
        const int first = FirstInkColumn(win);
        EXPECT_EQ(first, refFirst + c.firstColumn - 10) << c.amount;
        // Only the shifted pass reaches this column, so it must show the second colour alone; with
        // a single pass it shows the text colour.
        EXPECT_EQ(InkColours(win, first, first + 1), (std::set<uint32_t>{c.leftmost})) << c.amount;
    }
}

TEST_F(TextPixels, CentredTextWithoutWidthStartsAtX) {
    UIWindow a, b;
    a.Create(60, 16);
    b.Create(60, 16);
    a.TextOutCentered(5, 0, "abc", 0, 0, 12, 0xFFFFFF, 0);
    b.TextOut(5, 0, "abc", 0, 0, 12, 0xFFFFFF, 0);
    EXPECT_EQ(FirstInkColumn(a), FirstInkColumn(b));
    a.ClearBitmap(kDCColorKey);
    a.TextOutCentered(5, 0, "abc", 40, 0, 12, 0xFFFFFF, 0);
    // With a width of 40 the text moves right by half of the space it leaves free.
    EXPECT_EQ(FirstInkColumn(a), FirstInkColumn(b) + (40 - a.GetTextWidth("abc", 0)) / 2);
}

class Markup : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::codepage::SetCurrent(949);
        // Bold characters are one pixel wider.
        SetTextMeasureForTests([](const char*, int len, int, int size, int weight) {
            // Fixed advances make the expected widths plain arithmetic: 6 per byte, 7 when bold,
            // with the font size as height. A two-byte character therefore counts as 12.
            return UITextExtent{len * 6 + (weight ? len : 0), size};
        });
        win.Create(10, 10);
    }
    // The measure function outlives the fixture, so it is taken out again before tests that rely
    // on the installed fonts run.
    void TearDown() override { SetTextMeasureForTests(nullptr); }
    UIWindow win;
};

TEST_F(Markup, VerticalTextHeightsSumItsCharactersAndColouredWidthsDropTheirCodes) {
    // Heights go by character, not by byte: the two-byte Hangul character counts once, giving
    // three rows of 14.
    EXPECT_EQ(win.GetVerticalTextHeight((plat::codepage::K("가") + "ab").c_str(), 0, 0, 14, 0), 3 * 14);
    EXPECT_EQ(win.GetVerticalTextHeight("", 0, 0, 14, 0), 0);
    // All 17 bytes measure 102, the two codes take off 84 and 6 is added back, giving 24. The next
    // case shows that a black code at the start is not taken off at all.
    EXPECT_EQ(win.GetColoredTextWidth("^FF0000abc^000000", 0, 0, 12, 0), 17 * 6 - 2 * 42 + 6);
    EXPECT_EQ(win.GetColoredTextWidth("^000000abc", 0, 0, 12, 0), 10 * 6) << "a black first code";
    EXPECT_EQ(win.GetColoredTextWidth("abc", 0, 0, 12, 0), 18);
}

TEST_F(Markup, BoldRunsAreMeasuredBoldAndCodesTakeNoRoom) {
    // Four bold characters at 7 and six plain ones, the space included, at 6 make 64; neither
    // markup code adds width.
    EXPECT_EQ(win.GetMarkupTextWidth("^bBold^/b plain", 0, 12, 0), 4 * 7 + 6 * 6);
    EXPECT_EQ(win.GetMarkupTextWidth("^FF0000ab^b", 0, 12, 0), 12);
    EXPECT_EQ(win.GetMarkupTextWidth("^+12345x", 0, 12, 0), 6) << "a base-16 conversion takes a sign";
    // A caret that starts no complete code is measured as ordinary text, and so is the unfinished
    // one in the next case.
    EXPECT_EQ(win.GetMarkupTextWidth("^", 0, 12, 0), 6);
    EXPECT_EQ(win.GetMarkupTextWidth("^/", 0, 12, 0), 12);
}

TEST_F(Markup, WrappingCarriesTheColourButNotTheBoldIntoLaterLines) {
    using Lines = std::vector<std::string>;
    // The text holds a backslash and an n, two characters, which break the line just as the real
    // newline in the next case does. A newline at the end adds no empty line.
    EXPECT_EQ(win.WrapMarkupText("a\\nb", 100, 0, 12, 0), (Lines{"a", "b"}));
    EXPECT_EQ(win.WrapMarkupText("a\nb\n", 100, 0, 12, 0), (Lines{"a", "b"}));
    // Four characters of 6 fill the width of 24. The code takes no room and is repeated at the
    // front of each line, so every line can be drawn by itself.
    EXPECT_EQ(win.WrapMarkupText("^FF0000abcdefghij", 24, 0, 12, 0),
              (Lines{"^FF0000abcd", "^FF0000efgh", "^FF0000ij"}));
    // Two bold characters fill 14 exactly. The next line starts plain, without a bold code.
    EXPECT_EQ(win.WrapMarkupText("^bab^/bcd", 14, 0, 12, 0), (Lines{"^bab^/b", "cd"}));
    // Each line takes at least one character even if it is too wide.
    EXPECT_EQ(win.WrapMarkupText("abc", 2, 0, 12, 0), (Lines{"a", "b", "c"})) << "wider than the width";
    EXPECT_TRUE(win.WrapMarkupText("", 10, 0, 12, 0).empty());
    // A line advances by its height plus the spacing, 12 + 3 = 15, but the last adds only its
    // height, so three lines take 42.
    EXPECT_EQ(win.DrawTextWrapped(0, 0, "a\\nb\\nc", 0, 3, 0, 0, 12, 0, 0), 2 * 15 + 12);
    EXPECT_EQ(win.DrawTextWrapped(0, 0, "", 0, 3, 0, 0, 12, 0, 0), 0);
}

} // namespace
