// The large mini map on a generated 100 x 50 map: its scale, its marks by message, its pictures
// with the checks on and off, route guidance from its icons, and the memo points' file.
#include "ShopFixture.h"

#include "3dlib/DC.h"

#include "../../../navi/NaviGraph.h"
#include "Maps.h"
#include "ModalAnswer.h"
#include "navi/NavigationMgr.h"
#include "platform/fs/Fs.h"
#include "state/GameStateMap.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/windows/shop/UIMiniMapWnd.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace golden = vel::test::golden;

// Opens window 273 on a small known map and checks it from outside: numbered messages go in, and
// window points, composed pictures, the navigation target and the memo file come out. The fixture
// adds three town entries, stands the player on the map and empties the navigation tables; Open()
// then makes the window. Memo notes travel through a file named after the current map, which the
// tests write before loading and read after saving. The navigation manager is global and outlives
// a test, so it is emptied both before and after.
class MiniMapTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        m_classes[273] = [] { return std::make_unique<UIMiniMapWnd>(); };
        m_classes[274] = [] { return std::make_unique<UIEditctrlWnd>(); };
        ASSERT_TRUE(CTownInfoMgr::CreateInstance());
        g_townInfoMgr->AddTownInfo("minitown", "Aldric", 20, 40, 0);
        g_townInfoMgr->AddTownInfo("minitown", "Tova", 60, 10, 5);
        // The entry of type 8 is the warp. It is drawn from the mark positions, while the two
        // other entries become buttons.
        g_townInfoMgr->AddTownInfo("minitown", "Eastreach Gate", 95, 25, 8);
        Stand("minitown", 100, 50, 30, 20);
        g_navigationMgr.ClearTables();
    }
    void TearDown() override {
        // The route and search go before the tables, and all three before the base fixture is
        // taken down.
        g_navigationMgr.ResetRoute(true);
        g_navigationMgr.ClearSearch();
        g_navigationMgr.ClearTables();
        ShopTest::TearDown();
    }

    UIMiniMapWnd* Open() {
        auto* w = dynamic_cast<UIMiniMapWnd*>(g_windowMgr.MakeWindow(273));
        EXPECT_NE(w, nullptr);
        return w;
    }
    /// The map picture drawn by the client folder's tool from the grid's cells: a wall band and a pond.
    void WriteMapPicture() {
        maps::AttrFile cells;
        cells.width = 100;
        cells.height = 50;
        cells.cells.resize(100 * 50);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x) {
                maps::AttrCell& c = cells.cells[static_cast<size_t>(y * 100 + x)];
                // The integer division makes steps of ten cells: 0 for x 0 to 9, -1 for 10 to 19,
                // down to -9 for 90 to 99.
                c.h[0] = c.h[1] = c.h[2] = c.h[3] = static_cast<float>(-x / 10);
                if (x == 50 && y > 10)
                    c.type = 1;
                // A disc around (75, 35) with a radius just under 8: (82, 35) gives 49 and is in,
                // (83, 35) gives 64 and is out.
                if ((x - 75) * (x - 75) + (y - 35) * (y - 35) < 64)
                    c.type = 3;
            }
        const maps::Bytes gat = cells.Build();
        m_folder.Write(mkclient::UiFolder() + std::string("map/minitown.bmp"),
                       mkclient::MiniMapPictureFromCells(std::string(gat.begin(), gat.end())));
    }
    // A file that cannot be opened gives an empty string, the same as an empty file.
    static std::string ReadMemoFile(const std::string& map = "minitown") {
        std::ifstream in("memo/$$" + map + ".txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteMemoFile(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the window loads it. Binary mode keeps the line ends as given. The memo folder must
        // exist already, since a stream does not create it.
        std::ofstream("memo/$$minitown.txt", std::ios::binary) << text;
    }
    /// The placed notes as "x,y:text" in button order.
    static std::vector<std::string> Notes(UIMiniMapWnd* w) {
        // The memo buttons exist whether or not they hold a note; one without a note is told by an
        // x that is not above 0 and is left out.
        std::vector<std::string> out;
        for (UIBitmapButton* b : w->m_memoButtons)
            if (b->m_x > 0)
                out.push_back(std::to_string(b->m_x) + "," + std::to_string(b->m_y) + ":" +
                              w->GetMemoText(b));
        return out;
    }
};

TEST_F(MiniMapTest, ScaleCentresTheMapInTheSquare) {
    // The longer side fills 512 pixels: 512 / 100 = 5.12. The shorter side then takes 50 * 5.12 =
    // 256 and the other 256 are split evenly, so a tall map starts at x 2 + 128 = 130 and a wide
    // one at y 531 - 128 = 403. The y origin is the bottom edge, as cells count upwards.
    struct Case {
        int w, h;
        float scale, originX, originY;
    } cases[] = {
        {100, 50, 5.12f, 2.0f, 403.0f}, // twice as wide: a quarter of 512 higher
        {50, 100, 5.12f, 130.0f, 531.0f},
        {64, 64, 8.0f, 2.0f, 531.0f},
        {0, 0, 1.0f, 2.0f, 531.0f}, // no cells loaded: a fixed scale, no division by zero
    };
    UIMiniMapWnd* w = Open();
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        // The size is changed under the open window, so ComputeScale has to be called by hand
        // before the results are read.
        m_attr->m_width = c.w;
        m_attr->m_height = c.h;
        w->ComputeScale();
        EXPECT_FLOAT_EQ(w->m_scale, c.scale) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(w->m_originX, c.originX) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(w->m_originY, c.originY) << c.w << " x " << c.h;
    }
}

TEST_F(MiniMapTest, MessagesPlaceAndCountTheMarks) {
    UIMiniMapWnd* w = Open();
    ASSERT_NE(w, nullptr);
    using P = std::pair<int, int>;
    // A missing mark becomes (-1, -1), so the comparison fails with a message instead of reading
    // through null.
    auto at = [](UIWindow* b) { return b ? P{b->m_x, b->m_y} : P{-1, -1}; };
    // The rows run in order on one window and build on each other: 461 must size a list before 460
    // can place an entry in it, and new entries wait at (-100, -100), outside the window. For the
    // player at cell (10, 20), half is 13: x is 51.2 - 13 + 2 = 40.2, cut to 40, and y is 403 -
    // (102.4 + 13) = 287.6, cut to 287. Half is 12 for the boss, 8 for warps, and 6 for quest
    // marks and list 0.
    struct Case {
        int msg;
        intptr_t a, b, c, d;
        std::function<void()> check;
    } cases[] = {
        // Window point of a cell: (x * 5.12 - half + 2, 403 - (y * 5.12 + half)), truncated.
        {458, 10, 20, 0, 0, [&] { EXPECT_EQ(at(w->m_playerMark), P(40, 287)); }},
        {459, 50, 25, 0, 0, [&] { EXPECT_EQ(at(w->m_bossMark), P(246, 263)); }},
        {458, INT32_MAX, INT32_MIN, 0, 0,
         [&] { EXPECT_EQ(at(w->m_playerMark), P(1000000, 1000000)) << "a far cell stays far, not wrapped"; }},
        {461, 0, 3, 0, 0, [&] { EXPECT_EQ(w->m_markPositions[0], std::vector<P>(3, P(-100, -100))); }},
        {461, 0, -1, 0, 0, [&] { EXPECT_EQ(w->m_markPositions[0].size(), 3u); }},
        {461, 1, 1001, 0, 0,
         [&] { EXPECT_TRUE(w->m_markPositions[1].empty()) << "a count above 1,000 is refused"; }},
        {461, 1, 1000, 0, 0, [&] { EXPECT_EQ(w->m_markPositions[1].size(), 1000u); }},
        {461, 3, 2, 0, 0, [&] { EXPECT_EQ(w->m_markPositions[2].size(), 1u) << "the town warp stays"; }},
        {460, 0, 1, 30, 10, [&] { EXPECT_EQ(w->m_markPositions[0][1], P(149, 345)); }},
        {460, 2, 0, 30, 10, [&] { EXPECT_EQ(w->m_markPositions[2][0], P(147, 343)) << "warps are 16 wide"; }},
        {460, 0, 3, 30, 10, [&] { EXPECT_EQ(w->m_markPositions[0].size(), 3u) << "no such index"; }},
        {460, 3, 0, 30, 10, [&] { EXPECT_EQ(w->m_markPositions[0][0], P(-100, -100)); }},
        {462, 1, 2, 40, 10,
         [&] {
             // The count is checked first because operator[] would add an empty entry for a
             // missing id; the failed assert leaves the check before that.
             ASSERT_EQ(w->m_questMarks.count(2001), 1u);
             EXPECT_EQ(at(w->m_questMarks[2001]), P(200, 345));
             EXPECT_EQ(w->m_questMarkCells[2001], P(40, 10));
         }},
        {462, 0, 0, 1, 1, [&] { EXPECT_EQ(w->m_questMarks.count(2002), 1u); }},
        {463, 0, 0, 0, 0,
         [&] {
             // Buttons and cells are kept in two maps under the same ids, so clearing must empty
             // both.
             EXPECT_TRUE(w->m_questMarks.empty());
             EXPECT_TRUE(w->m_questMarkCells.empty());
         }},
        {462, 0, 1, 2, 3, [&] { EXPECT_EQ(w->m_questMarks.count(2001), 1u) << "ids count again from 2001"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("message " + std::to_string(c.msg) + " a " + std::to_string(c.a) + " b " +
                     std::to_string(c.b));
        w->SendMsg(nullptr, c.msg, c.a, c.b, c.c, c.d);
        // Checked right after its own message, since later rows change the same lists.
        c.check();
    }
}

TEST_F(MiniMapTest, PictureWithEveryMarkAndWithTheChecksOff) {
    // Picture and memo file are both written before the window opens, so that they are there when
    // it looks for them.
    WriteMapPicture();
    WriteMemoFile("300\t100\tcamp\r\n");
    UIMiniMapWnd* w = Open();
    ASSERT_NE(w, nullptr);
    m_spy.m_makeWindow = nullptr;
    w->SendMsg(nullptr, 458, 30, 20, 0, 0);
    w->SendMsg(nullptr, 459, 70, 40, 0, 0);
    // The counts come first: a position for an index beyond the list is dropped.
    w->SendMsg(nullptr, 461, 0, 2, 0, 0);
    w->SendMsg(nullptr, 461, 1, 1, 0, 0);
    w->SendMsg(nullptr, 460, 0, 0, 10, 10);
    w->SendMsg(nullptr, 460, 0, 1, 15, 30);
    w->SendMsg(nullptr, 460, 1, 0, 85, 5);
    w->SendMsg(nullptr, 462, 1, 2, 40, 35);
    EXPECT_TRUE(golden::MatchesGolden("ui/windows/shop/golden/minimap_marks.png", golden::ComposedPicture(*w),
                                      golden::UsedFontFiles()));
    // Quest marks, NPC icons, party and guild off: the warp, boss, player and memo stay.
    for (UICheckBox* box : {w->m_questCheck, w->m_townCheck, w->m_partyCheck})
        box->SetCheck(0);
    // Unchecking only hides the mark; its entry stays in the map under its id.
    EXPECT_FALSE(w->m_questMarks.at(2001)->m_show);
    EXPECT_TRUE(golden::MatchesGolden("ui/windows/shop/golden/minimap_unchecked.png",
                                      golden::ComposedPicture(*w), golden::UsedFontFiles()));
    // A quest mark arriving while its box is off shows anyway.
    w->SendMsg(nullptr, 462, 2, 1, 60, 30);
    EXPECT_TRUE(w->m_questMarks.at(2002)->m_show);
}

TEST_F(MiniMapTest, IconAndQuestMarkClicksStartTheRouteGuide) {
    navitest::Graph graph(g_navigationMgr);
    graph.Map("minitown", 100, 50);
    UIMiniMapWnd* w = Open();
    ASSERT_NE(w, nullptr);
    // Three town entries less the warp leave two buttons.
    ASSERT_EQ(w->m_townMarks.size(), 2u) << "the warp is drawn, not a button";
    ClickChild(w->m_townMarks.at(1));
    EXPECT_EQ(g_navigationMgr.m_text, "minitown");
    EXPECT_EQ(g_navigationMgr.GetCurrentTarget().kind, 0);
    // Route and text are cleared, so the name found after the next click can only come from the
    // quest mark.
    g_navigationMgr.ResetRoute(true);
    g_navigationMgr.m_text.clear();
    w->SendMsg(nullptr, 462, 1, 1, 44, 12);
    ClickChild(w->m_questMarks.at(2001));
    EXPECT_EQ(g_navigationMgr.m_text, "minitown");
    // An id past the marks guides nowhere.
    g_navigationMgr.m_text.clear();
    // A click on a mark arrives as message 6 with the mark's id. Only 2001 exists here, so 2005
    // must be looked up without being assumed present.
    w->SendMsg(nullptr, 6, 2005, 0, 0, 0);
    EXPECT_EQ(g_navigationMgr.m_text, "");
}

TEST_F(MiniMapTest, MemoFilesBecomeNotes) {
    std::string forty;
    for (int i = 0; i < 38; ++i)
        forty += "\r\n";
    forty += "10 20 a\r\n30 40 b\r\n";
    std::string twentyOne;
    // The x values stop at 210, so it is the number of buttons and not the window's width that
    // drops the last note.
    for (int i = 1; i <= 21; ++i)
        twentyOne +=
            std::to_string(i * 10) + "\t" + std::to_string(i * 10) + "\tn" + std::to_string(i) + "\r\n";
    // Each word is stored with a space before it, which is why the expected texts start with one.
    // In the long row three words make 3 * 11 = 33 characters; that is past 30, so the fourth is
    // left out. A coordinate may come from the following line, as in the first row, where 15 is x
    // and 40 is y.
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> notes;
    } cases[] = {
        {"a number alone, then the rest", "15\r\n40 hello\r\n", {"15,40: hello"}},
        {"tabs, spaces and commas", "10\t20\tgo,to  the\tinn\r\n", {"10,20: go to the inn"}},
        {"cut after the word that passes 30",
         "10 20 aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd\r\n",
         {"10,20: aaaaaaaaaa bbbbbbbbbb cccccccccc"}},
        {"x 0 ends the reading", "10 20 a\r\n0\t20\tx\r\n30 40 b\r\n", {"10,20: a"}},
        {"past the window's width", "600 20 a\r\n", {}},
        {"only 39 lines are read", forty, {"10,20: a"}},
        {"missing file", "", {}},
    };
    UIMiniMapWnd* w = Open();
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        // Without this the missing-file row would read the file of the row before it.
        std::filesystem::remove("memo/$$minitown.txt");
        if (!c.file.empty())
            WriteMemoFile(c.file);
        // The same window loads again for each row, so LoadMemos must drop the earlier notes
        // first; a row that expects none follows one that left a note.
        EXPECT_EQ(w->LoadMemos(), static_cast<int>(c.notes.size())) << c.name;
        EXPECT_EQ(Notes(w), c.notes) << c.name;
    }
    WriteMemoFile(twentyOne);
    EXPECT_EQ(w->LoadMemos(), 20) << "twenty buttons";
    EXPECT_EQ(Notes(w).back(), "200,200: n20");
}

TEST_F(MiniMapTest, PlacingANoteAtTheLeftEdgeWritesOneItReadsBack) {
    UIMiniMapWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, 333, 0, 0, 0);
    ASSERT_EQ(w->m_isPlacingMemo, 1);
    // The note goes 6 left of and above the click: y is 100 - 6 = 94, and x would be 3 - 6 = -3
    // but is held at 1. An x of 0 would end the reading of the file, and the note would be lost on
    // the next load.
    ClickAt(w, 3, 100);
    EXPECT_EQ(w->m_isPlacingMemo, 0);
    auto* prompt = dynamic_cast<UIEditctrlWnd*>(g_windowMgr.GetWindow(274));
    ASSERT_NE(prompt, nullptr);
    // The prompt: its title bar over a white ground.
    prompt->DrawTree(false);
    // A point near the bottom right corner must be white and one in the fifth row must not. The
    // mask drops the top byte and leaves the colour.
    EXPECT_EQ(prompt->m_dc->GetPixels()[(prompt->m_h - 2) * prompt->m_w + prompt->m_w - 3] & 0xFFFFFF,
              0xFFFFFFu);
    EXPECT_NE(prompt->m_dc->GetPixels()[5 * prompt->m_w + prompt->m_w / 2] & 0xFFFFFF, 0xFFFFFFu);
    prompt->m_memoEdit->SetText("well");
    // Message 161 confirms the prompt, which writes the file and loads it again, so the note's
    // text already has its leading space.
    prompt->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_EQ(ReadMemoFile(), "1\t94\twell\r\n");
    EXPECT_EQ(Notes(w), std::vector<std::string>{"1,94: well"});
    EXPECT_EQ(w->m_memoCount, 1);
    // The confirmed prompt is gone after the input pass, so the lookup comes after it.
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(274), nullptr);

    // Deleting the only note leaves an empty file.
    {
        // The answer must be in place before the delete message, which asks its question at once;
        // the block ends this mode before the file is checked.
        ModalAnswerMode modal;
        modal.m_answer = 164;
        w->SendMsg(nullptr, 6, 523, 0, 0, 0);
        EXPECT_EQ(modal.m_boxes.size(), 1u);
    }
    EXPECT_EQ(ReadMemoFile(), "");
    EXPECT_TRUE(Notes(w).empty());
}

TEST_F(MiniMapTest, AMapNameThatLeavesTheFolderReadsAndWritesNothing) {
    std::filesystem::create_directories("x");
    // A note planted under the bare last part of the name: a window that merely cut off the folder
    // would load it.
    std::ofstream("memo/$$x.txt") << "10 20 planted\r\n";
    // Set before Open(), so that the window meets this name from the start.
    g_mapState.m_curMapName = "..\\x";
    UIMiniMapWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(UIMiniMapWnd::MemoPath(), "");
    EXPECT_TRUE(Notes(w).empty());
    w->SendMsg(nullptr, 6, 333, 0, 0, 0);
    ClickAt(w, 100, 100);
    auto* prompt = dynamic_cast<UIEditctrlWnd*>(g_windowMgr.GetWindow(274));
    ASSERT_NE(prompt, nullptr);
    prompt->m_memoEdit->SetText("lost");
    prompt->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // With no path the note cannot be saved, and the prompt stays open with the typed text.
    EXPECT_NE(g_windowMgr.GetWindow(274), nullptr) << "the prompt stays";
    EXPECT_TRUE(std::filesystem::is_empty("x"));
    // Looks through the text files below the working folder for the typed word, so a note written
    // under an unexpected name is found too.
    for (const auto& e : std::filesystem::recursive_directory_iterator("."))
        if (e.is_regular_file() && e.path().extension() == ".txt") {
            std::ifstream in(e.path(), std::ios::binary);
            const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(content.find("lost"), std::string::npos) << e.path();
        }
    // The same rule for forward slashes. MemoPath reads the current map name on each call, so the
    // window need not be made again.
    g_mapState.m_curMapName = "minitown/../../etc";
    EXPECT_EQ(UIMiniMapWnd::MemoPath(), "");
}

} // namespace
