// The navigation list, the road-icon picker's cells and the splitting of user route files.
#include "NaviFixture.h"

#include "ui/controls/UIComboBox.h"
#include "ui/windows/menu/UIComboBoxWnd.h"
#include "ui/windows/navi/NaviRouteFile.h"
#include "ui/windows/navi/UIListBox_NaviSearch.h"
#include "ui/windows/navi/UINavigationroadiconWnd.h"
#include "ui/windows/navi/UIScrollBar_Navi.h"

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::vector<std::string>>;

// These tests cover the navigation result list, the hit areas of the road-icon picker, the reading
// and splitting of route files, and the drop-down host. MakeList places a list with id 418 inside
// a SpyParent, which records the id and line of every message 6 the list sends up. The parent
// belongs to the window manager and the list to the parent, so the tests delete neither. FirstInk
// redraws the list and scans its pixels, which lets a test measure where an icon or a text starts.
class NaviControls : public NaviFixture {
  protected:
    /// A list of `lines` lines, 132 × 80 (five lines of 16 shown), inside a plain parent.
    UIListBox_NaviSearch* MakeList(int lines) {
        m_parent = new SpyParent();
        m_parent->Create(200, 120);
        m_parent->Move(100, 100);
        g_windowMgr.AddWindow(m_parent);
        auto* list = new UIListBox_NaviSearch();
        list->Create(0, 0, 132, 80, 0);
        list->m_id = 418;
        list->Move(10, 10);
        m_parent->AddChild(list);
        for (int i = 0; i < lines; ++i)
            list->AddItem(("line " + std::to_string(i)).c_str(), 1);
        return list;
    }
    struct SpyParent : UIWindow {
        intptr_t SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
            if (msg == 6)
                reports.emplace_back(static_cast<int>(a), static_cast<int>(b));
            return 0;
        }
        std::vector<std::pair<int, int>> reports;
    };
    /// The first column of a row band whose pixel differs from the list's background.
    static int FirstInk(UIListBox_NaviSearch* list, int row) {
        list->OnDraw();
        const uint32_t* px = list->m_dc->GetPixels();
        // The band's top left pixel serves as the background colour. The scan goes column by
        // column, so the first hit is the leftmost ink, and -1 means a blank row. The last two
        // columns and the last pixel line of the 16-pixel band are left out.
        const uint32_t back = px[static_cast<size_t>(row * 16 * list->m_w)] & 0xFFFFFF;
        for (int x = 0; x < list->m_w - 2; ++x)
            for (int y = row * 16; y < row * 16 + 15; ++y)
                if ((px[static_cast<size_t>(y * list->m_w + x)] & 0xFFFFFF) != back)
                    return x;
        return -1;
    }
    SpyParent* m_parent = nullptr;
};

} // namespace

TEST_F(NaviControls, KeysPickTheIconAndTheIndent) {
    UIListBox_NaviSearch* list = MakeList(0);
    // Text in a font of its own: the measured start is the same for every key with text "|".
    struct Case {
        int key;
        int textStart; // where the text begins: 3, or 3 + 11 after an icon or a known key's place
    } cases[] = {{0, 3}, {-4, 3}, {7, 14}, {1, 3}, {300, 3}};
    for (const Case& c : cases) {
        list->ClearItems();
        list->AddItem("", c.key);
        // An icon (keys 1, 2, 3, 100, 200, 300) is drawn at x 3; no icon leaves the row blank.
        const bool icon = c.key == 1 || c.key == 300;
        EXPECT_EQ(FirstInk(list, 0), icon ? 3 : -1) << "key " << c.key;
        list->ClearItems();
        list->AddItem("|||", c.key);
        const int start = FirstInk(list, 0);
        // With an icon, the first ink is the icon itself, so the start of the text can only be
        // measured on rows without one.
        if (!icon) {
            EXPECT_GE(start, c.textStart) << "key " << c.key;
            // The glyph may leave a little space before its stroke, so up to two pixels past the
            // start are accepted.
            EXPECT_LT(start, c.textStart + 3) << "key " << c.key;
        }
    }
    list->ClearItems();
    EXPECT_TRUE(list->m_keys.empty()) << "clearing drops the keys with the lines";
}

TEST_F(NaviControls, AColourCodeColoursTheLinesBelowInTheSameDraw) {
    UIListBox_NaviSearch* list = MakeList(0);
    // Only the first line carries the colour code; the pixels are then taken from the second
    // line's band, y 16 to 30.
    list->AddItem("^ff0000WWW", 0);
    list->AddItem("WWW", 0);
    list->OnDraw();
    const uint32_t* px = list->m_dc->GetPixels();
    int reddish = 0;
    for (int y = 16; y < 31; ++y)
        for (int x = 3; x < 40; ++x) {
            const uint32_t p = px[static_cast<size_t>(y * list->m_w + x)];
            // Shifts bind tighter than &, so each channel is moved down before it is masked. The
            // limits are loose so that blended edge pixels of the red text count as well.
            const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            reddish += r > 150 && g < 100 && b < 100;
        }
    EXPECT_GT(reddish, 0) << "the second line goes on in red";
}

TEST_F(NaviControls, ScrollingByWheelAndPages) {
    UIListBox_NaviSearch* list = MakeList(30);
    ASSERT_EQ(list->Visible(), 5);
    EXPECT_EQ(list->m_vertBarNeeded, 1);
    // The steps build on each other. A wheel notch moves 6 lines, a page moves 4, one less than
    // the five shown, and the ends clamp to 0 and to 30 - 5 = 25.
    struct Step {
        const char* what;
        int msg;
        int wheel;
        int first;
    } steps[] = {
        {"wheel down", 0, -120, 6},
        {"wheel down", 0, -120, 12},
        {"wheel up", 0, 120, 6},
        {"page down", 10, 0, 10},
        {"page up", 9, 0, 6},
        {"line up past the top", 7, -50, 0},
        {"line down past the end", 7, 500, 25},
    };
    for (const Step& s : steps) {
        // Message 0 marks a wheel step here; for the others the wheel field is passed as the
        // message's argument, which for message 7 is the number of lines.
        if (s.msg == 0)
            list->OnWheel(s.wheel);
        else
            list->SendMsg(list->m_vertBar, s.msg, s.wheel, 0, 0, 0);
        EXPECT_EQ(list->m_firstVisible, s.first) << s.what;
        EXPECT_EQ(list->m_vertBar->m_position, s.first) << s.what;
    }
    // Five lines fit exactly: nothing to scroll and no thumb.
    UIListBox_NaviSearch* exact = MakeList(5);
    EXPECT_EQ(exact->m_vertBarNeeded, 0);
    EXPECT_EQ(exact->m_vertBar->m_range, 0);
    exact->OnWheel(-120);
    EXPECT_EQ(exact->m_firstVisible, 0);
    EXPECT_NE(dynamic_cast<UIScrollBar_Navi*>(list->m_vertBar), nullptr);
    EXPECT_EQ(list->m_vertBar->m_w, 7) << "the slim bar";
}

TEST_F(NaviControls, AResizedListKeepsItsSlimBarsAtItsNewEdges) {
    UIListBox_NaviSearch* list = MakeList(30);
    // This sets the list's position without telling the bar; the wheel step at the end checks that
    // both agree again.
    list->m_firstVisible = 4;
    list->Resize(160, 96);
    // 96 / 16 gives six visible lines, which leaves 24 positions to scroll out of 30.
    EXPECT_EQ(list->Visible(), 6);
    EXPECT_EQ(list->m_vertBar->m_x, 160 - 13);
    EXPECT_EQ(list->m_vertBar->m_y, 0);
    EXPECT_EQ(list->m_vertBar->m_w, 7) << "the slim bar keeps its thickness";
    EXPECT_EQ(list->m_vertBar->m_h, 96);
    EXPECT_EQ(list->m_horzBar->m_y, 96 - 13);
    EXPECT_EQ(list->m_vertBar->m_range, 30 - 6) << "the bar's range follows the new height";
    list->OnWheel(-120);
    EXPECT_EQ(list->m_vertBar->m_position, list->m_firstVisible);
}

TEST_F(NaviControls, APressReportsItsLineOnceAndADoubleClickNothing) {
    UIListBox_NaviSearch* list = MakeList(3);
    ClickAt(list, 20, 16 + 4);
    EXPECT_EQ(list->m_selected, 1);
    ClickAt(list, 20, 70); // below the last line
    EXPECT_EQ(list->m_selected, -1);
    list->OnLBtnDblClk(20, 4);
    EXPECT_EQ(m_parent->reports, (std::vector<std::pair<int, int>>{{418, 1}})) << "no report for no line";
}

TEST_F(NaviControls, PickerCellsLeaveGapsBetweenThem) {
    // The points sit on the borders of the cells: x 41 is still in the first, 42 and 46 are in the
    // gap, and 47 begins the second. Likewise y 55 is inside the upper row, 56 and 62 are between
    // the rows, and 63 is in the lower one.
    struct Case {
        int x, y, style;
    } cases[] = {
        {11, 25, 1},  {41, 55, 1},  {47, 30, 2}, {83, 30, 3}, {149, 55, 4}, {11, 63, 5},  {77, 91, 6},
        {100, 70, 7}, {120, 90, 8}, {42, 30, 0}, {46, 30, 0}, {78, 30, 0},  {114, 30, 0}, {118, 30, 0},
        {20, 56, 0},  {20, 62, 0},  {20, 24, 0}, {20, 92, 0}, {10, 30, 0},  {150, 30, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UINavigationroadiconWnd::HitTestStyle(c.x, c.y), c.style) << c.x << "," << c.y;
    for (int s = 1; s <= 8; ++s) {
        // Each style's drawing cell lies inside its own hit area.
        const int x = 36 * UINavigationroadiconWnd::StyleCellX(s) - 26 + 16;
        const int y = (UINavigationroadiconWnd::StyleCellY(s) == 1 ? 24 : 60) + 10;
        EXPECT_EQ(UINavigationroadiconWnd::HitTestStyle(x, y), s);
    }
}

TEST_F(NaviControls, RouteFileLinesSplitIntoWords) {
    const std::string wide(1500, 'x');
    // The text with a zero byte needs its length of 27, or the string would end at the zero; the
    // rest of that line is dropped and the next line is still read. For the long line, the first
    // 1023 bytes hold "m " and 1021 letters, and the other 1500 - 1021 = 479 letters form a line
    // of their own.
    struct Case {
        const char* what;
        std::string bytes;
        Words words;
    } cases[] = {
        {"blanks, tabs and a comma",
         "velmor 150/180\tDedir, east gate\n",
         {{"velmor", "150/180", "Dedir", "east", "gate"}}},
        {"a comma between map and cell", "velmor,150/180\n", {{"velmor", "150/180"}}},
        {"a carriage return stays", "velmor 7/8\r\n", {{"velmor", "7/8\r"}}},
        {"empty lines and separators only", "\n \t,\n\n", {}},
        {"a zero byte ends its line",
         std::string("velmor 1/2\0 ghost\nnext 3/4\n", 27),
         {{"velmor", "1/2"}, {"next", "3/4"}}},
        {"no final line feed", "a 1/1", {{"a", "1/1"}}},
        {"a long line in pieces of 1023 bytes",
         "m " + wide + "\n",
         {{"m", std::string(1021, 'x')}, {std::string(479, 'x')}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NaviRouteFile::Split(c.bytes), c.words) << c.what;
}

TEST_F(NaviControls, RouteFilesAreReadWholeWithinTheirBound) {
    WriteRouteFile("small.txt", "velmor 1/2\n");
    WriteRouteFile("empty.txt", "");
    // One byte over the bound must be refused, while a file of exactly kMaxBytes is still read
    // whole.
    WriteRouteFile("huge.txt", std::string(NaviRouteFile::kMaxBytes + 1, 'a'));
    WriteRouteFile("limit.txt", std::string(NaviRouteFile::kMaxBytes, 'a'));
    struct Case {
        const char* name;
        NaviRouteFile::Result result;
        size_t size;
    } cases[] = {{"small.txt", NaviRouteFile::kRead, 11},
                 {"empty.txt", NaviRouteFile::kRead, 0},
                 {"limit.txt", NaviRouteFile::kRead, NaviRouteFile::kMaxBytes},
                 {"huge.txt", NaviRouteFile::kTooLarge, 0},
                 {"missing.txt", NaviRouteFile::kMissing, 0}};
    for (const Case& c : cases) {
        // The old content shows that Read replaces the buffer in every case: after a missing or
        // too large file it must be empty, not "stale".
        std::string bytes = "stale";
        EXPECT_EQ(NaviRouteFile::Read(std::string("Navigationdata\\") + c.name, &bytes), c.result) << c.name;
        EXPECT_EQ(bytes.size(), c.size) << c.name;
    }
}

TEST_F(NaviControls, TheDropDownHostSteersItsList) {
    auto* host = dynamic_cast<UIComboBoxWnd*>(g_windowMgr.MakeWindow(26));
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->m_list, nullptr);
    // Message 31 appends a line and 40 selects one by index, so the lines are sent first.
    host->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>("first.txt"), 0, 0, 0);
    host->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>("second.txt"), 0, 0, 0);
    host->SendMsg(nullptr, 40, 1, 0, 0, 0);
    EXPECT_EQ(host->m_list->m_items, (std::vector<std::string>{"first.txt", "second.txt"}));
    EXPECT_EQ(host->m_list->m_selected, 1);
    // The list must follow the host to its full new size.
    host->Resize(160, 32);
    EXPECT_EQ(host->m_list->m_w, 160);
    EXPECT_EQ(host->m_list->m_h, 32);
    // The choice itself goes to the window that message 83 names (the route-file drop-down of
    // the navigation window shows it).
}
