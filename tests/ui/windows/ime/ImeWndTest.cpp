// The input method's windows drawn into memory: their sizes by language, the candidate page
// arrows, the frame-only kinds, and message 65 that carries more than the nine texts it holds.
#include "ui/windows/ime/UIImeWnds.h"

#include "app/ClientInfo.h"
#include "res/ResMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/input/Language.h"

#include <gtest/gtest.h>

namespace {

// Checks the input method windows at three levels: the static size functions on plain numbers,
// windows built directly and fed messages 65 and 66, and windows made by the manager. The tests
// then read back either fields or pixels of the window's own bitmap. They steer through the
// globals g_fontSet, g_language and g_serviceType, so each sets the font set before it creates the
// window that depends on it. TearDown returns the font set to 0 and unloads the resources for the
// next test.
class ImeWindows : public ::testing::Test {
  protected:
    void TearDown() override {
        g_fontSet = 0;
        InstanceCResMgr().UnloadAll();
    }
    /// Sends message 65 with the first `count` of "one", "two", ... and the page values.
    static void Send(UICandidateWnd& w, int count, int selected, int page, int lastPage) {
        static const char* const kWords[] = {"one", "two",   "three", "four", "five",
                                             "six", "seven", "eight", "nine"};
        // The array lives only for this call, while tests read EntryText after Send returns, so
        // the window has to keep its own copies.
        std::string texts[9];
        // The words stop at nine, but info carries the raw count: 12 fills nine texts and still
        // announces 12, and -3 fills none.
        for (int i = 0; i < std::min(count, 9); ++i)
            texts[i] = kWords[i];
        int info[4] = {selected, page, lastPage, count};
        w.SendMsg(nullptr, 65, reinterpret_cast<intptr_t>(texts), reinterpret_cast<intptr_t>(info), 0, 0);
    }
    static uint32_t Rgb(UIWindow& w, int x, int y) { return w.m_dc->GetPixel(x, y) & 0xFFFFFF; }
};

TEST(ImeWindowSizes, CompositionWidthRoundsUpToTilesOf28) {
    // The cases fit text plus 20, rounded up to a multiple of 28, with 34 as the least: 36 + 20 is
    // exactly 56, while 37 + 20 = 57 needs 84.
    const struct { int text, want; } cases[] = {{0, 34}, {8, 34}, {10, 56}, {36, 56}, {37, 84}, {40, 84}};
    for (const auto& c : cases)
        EXPECT_EQ(UICompositionWnd::WidthFor(c.text), c.want) << c.text;
}

TEST(ImeWindowSizes, CandidateRowAddsEntriesAndTheJapaneseListStacksThem) {
    const int three[] = {30, 40, 50};
    int w = 0, h = 0;
    UICandidateWnd::SizeFor(0, three, 3, 34, &w, &h);
    // Each of the three entries adds 8 pixels to its text, which gives the 24.
    EXPECT_EQ(w, 22 + 30 + 40 + 50 + 24);
    EXPECT_EQ(h, 34);
    const int nine[] = {10, 70, 20, 30, 40, 50, 60, 15, 25};
    UICandidateWnd::SizeFor(2, nine, 9, 212, &w, &h);
    // Stacked entries need only the widest one, 70, so the order of the widths does not matter.
    EXPECT_EQ(w, 70 + 8 + 22);
    EXPECT_EQ(h, 194);
}

TEST_F(ImeWindows, MessagesResizeByTheMeasuredTexts) {
    g_fontSet = 0;
    UICandidateWnd korean;
    korean.Create(292, 34);
    Send(korean, 3, 0, 0, 0);
    int sum = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string e = korean.EntryText(i);
        sum += korean.GetTextWidth(e.c_str(), static_cast<int>(e.size())) + 8;
    }
    // Both sides of the width check below use the same measuring, so widths of zero would agree
    // unnoticed; this line rules that out.
    EXPECT_GT(sum, 3 * 8) << "the entries were measured";
    EXPECT_EQ(korean.EntryText(2), "3 three");
    EXPECT_EQ(korean.m_w, 22 + sum);
    EXPECT_EQ(korean.m_h, 34);

    g_fontSet = 2;
    UICandidateWnd japanese;
    japanese.Create(120, 212);
    Send(japanese, 9, 4, 0, 1);
    EXPECT_EQ(japanese.m_h, 194);

    UICompositionWnd comp;
    comp.Create(34, 34);
    comp.SendMsg(nullptr, 66, reinterpret_cast<intptr_t>("abc"), 0, 0, 0);
    EXPECT_EQ(comp.m_w, UICompositionWnd::WidthFor(comp.GetTextWidth("abc", 3)));
    EXPECT_EQ(comp.m_h, 34);
    comp.SendMsg(nullptr, 66, 0, 0, 0, 0); // null is ignored
    EXPECT_EQ(comp.m_text, "abc");
}

TEST_F(ImeWindows, CountAndSelectionBeyondTheNineTextsAreClamped) {
    UICandidateWnd w;
    w.Create(292, 34);
    Send(w, 12, 20, 0, 1);
    // Nine texts make 8 the last valid selection; negative values end at 0.
    EXPECT_EQ(w.m_count, 9);
    EXPECT_EQ(w.m_selected, 8);
    Send(w, -3, -1, 0, 0);
    EXPECT_EQ(w.m_count, 0);
    EXPECT_EQ(w.m_selected, 0);
    w.OnDraw(); // draws without reading past the texts
}

TEST_F(ImeWindows, PageArrowsAreGreyAtTheEnds) {
    const uint32_t blue = 0x709FFF, grey = 0xD2D2D2;
    struct Case {
        // Pages count from 0, and an arrow is blue only if a page lies on its side; 0 of 0 is a
        // single page, so both are grey.
        int page, lastPage;
        uint32_t left, right;
    } cases[] = {{0, 2, grey, blue}, {1, 2, blue, blue}, {2, 2, blue, grey}, {0, 0, grey, grey}};
    for (const Case& c : cases) {
        g_fontSet = 0;
        UICandidateWnd w;
        w.Create(292, 34);
        Send(w, 2, 0, c.page, c.lastPage);
        w.OnDraw();
        EXPECT_EQ(Rgb(w, 12, 18), c.left) << c.page;
        // The width follows the texts, so the right arrow is found from the right edge.
        EXPECT_EQ(Rgb(w, w.m_w - 12, 18), c.right) << c.page;
    }
}

TEST_F(ImeWindows, KindsWithoutAListDrawOnlyTheFrame) {
    for (int fontSet : {1, 5, 6}) {
        g_fontSet = fontSet;
        UICandidateWnd w, empty;
        w.Create(292, 34);
        empty.Create(292, 34);
        Send(w, 3, 0, 0, 2);
        // Message 65 may have changed the first window's size, and the pixel comparison needs two
        // bitmaps of equal size.
        empty.Resize(w.m_w, w.m_h);
        w.OnDraw();
        empty.OnDraw();
        for (int y = 0; y < w.m_h; ++y)
            for (int x = 0; x < w.m_w; ++x)
                ASSERT_EQ(Rgb(w, x, y), Rgb(empty, x, y)) << fontSet << " at " << x << "," << y;
    }
}

TEST_F(ImeWindows, KeyStrokesShowOnlyForTraditionalChinese) {
    CLanguageTC tc;
    g_language = &tc;
    tc.OnChar('1');
    for (int fontSet : {4, 0}) {
        g_fontSet = fontSet;
        UIKeyStrokeWnd w;
        w.Create(60, 18);
        // The fill colour marks untouched pixels: if the corner still has it after OnDraw, nothing
        // was drawn there.
        w.ClearBitmap(0x00FF00FF);
        w.OnDraw();
        const bool drawn = Rgb(w, 0, 0) != 0xFF00FF;
        EXPECT_EQ(drawn, fontSet == 4) << fontSet;
    }
    // The language object is local to this test, so the global must not keep pointing at it.
    g_language = nullptr;
}

} // namespace

// The manager makes the three windows at their sizes and places (a 640 x 480 screen here); the
// candidate list is tall and narrow for Japanese, whether the language was chosen before the
// manager was built or after.
TEST_F(ImeWindows, TheManagerMakesThemAtTheirSizesAndPlaces) {
    struct Case {
        const char* what;
        int serviceType; // -1: the font set is set before the manager is built
        int fontSet;
        int w, h;
    } cases[] = {
        {"Korean", -1, 0, 292, 34},
        {"Japanese", -1, 2, 120, 212},
        {"Japanese chosen later", 2, 0, 120, 212},
        {"Korean chosen later", 0, 2, 292, 34},
    };
    const int savedService = g_serviceType;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_fontSet = c.fontSet;
        // The manager is rebuilt under the case's first font set; in the "later" cases
        // SelectLanguage then switches it, and the sizes must follow the switch.
        g_windowMgr = UIWindowMgr();
        if (c.serviceType >= 0) {
            g_serviceType = c.serviceType;
            SelectLanguage();
        }
        // The candidate list sits in the lower right corner: 292 x 34 lies at 348, 446 and 120 x
        // 212 at 520, 268.
        const struct {
            int id, w, h, x, y;
        } made[] = {{51, c.w, c.h, 640 - c.w, 480 - c.h}, {52, 34, 34, 0, 0}, {85, 60, 18, 185, 300 - 60}};
        for (const auto& m : made) {
            UIWindow* w = g_windowMgr.MakeWindow(m.id);
            ASSERT_NE(w, nullptr) << m.id;
            EXPECT_EQ(w->m_w, m.w) << m.id;
            EXPECT_EQ(w->m_h, m.h) << m.id;
            EXPECT_EQ(w->m_x, m.x) << m.id;
            EXPECT_EQ(w->m_y, m.y) << m.id;
        }
        g_windowMgr.RemoveAllWindows();
    }
    g_serviceType = savedService;
    // The language is derived from the service type, so that is restored first, and the manager is
    // rebuilt last.
    SelectLanguage();
    g_windowMgr = UIWindowMgr();
}
