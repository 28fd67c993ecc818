/*
 * Checks how the manager fills, groups and selects its list of search results. Entries come from
 * route file lines, from a text search or directly from the test, and m_resultGroups holds indexes
 * into m_results, so groups are only meaningful for the list they were built from. A selection
 * goes from group and column to such an index and then to m_routeTarget. Each test gets a fresh
 * manager with two small maps; the last one also works on the global window manager through a spy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StandInSpies.h"
#include "navi/NavigationMgr.h"
#include "ui/manager/UIWindowMgr.h"

namespace {

// Two maps with a few records, rebuilt for each test. The raw pointers are for comparison only:
// the maps own the records and `mgr` owns the maps, so nothing here is deleted by hand.
class NaviResults : public ::testing::Test {
  protected:
    void SetUp() override {
        velmor = new CNavi_Map(0, "velmor", "Velmor", 300, 300, 5001);
        fields = new CNavi_Map(1, "eastreach_fields", "Eastreach Fields", 400, 400, 5001);
        mgr.AddMap(velmor);
        mgr.AddMap(fields);
        aldric = new CNavi_Object(100, 46, "Aldric", nullptr, 150, 180, velmor);
        // Same name as the NPC in the other map, so grouping and searching have a name that spans
        // two maps.
        aldric2 = new CNavi_Object(100, 46, "Aldric", nullptr, 60, 300, fields);
        mira = new CNavi_Object(100, 46, "Mira", nullptr, 10, 10, velmor);
        slime = new CNavi_Object(300, 40 * 65536 + 1002, "Velmor Slime", "VELMOR_SLIME", 3, 0, velmor);
        // The upper half of the id is the amount, 7, which comes back as this monster's weight in
        // the result text test.
        toad = new CNavi_Object(301, 7 * 65536 + 1031, "Marsh Toad", "MARSH_TOAD", 12, 0, fields);
        velmor->AddNpc(aldric);
        velmor->AddNpc(mira);
        fields->AddNpc(aldric2);
        velmor->AddMonster(slime);
        fields->AddMonster(toad);
    }

    /// The groups as text: "[0 3] [1]".
    std::string Groups() const {
        std::string out;
        for (const auto& g : mgr.m_resultGroups) {
            out += out.empty() ? "[" : " [";
            for (size_t i = 0; i < g.size(); ++i)
                out += (i ? " " : "") + std::to_string(g[i]);
            out += "]";
        }
        return out;
    }

    CNavigationMgr mgr;
    CNavi_Map *velmor = nullptr, *fields = nullptr;
    CNavi_Object *aldric = nullptr, *aldric2 = nullptr, *mira = nullptr, *slime = nullptr, *toad = nullptr;
};

} // namespace

TEST_F(NaviResults, RouteFileLines) {
    // A line is a map name, a cell as "x/y" and any number of name words. Each word is appended
    // with a space in front, so "Town", "Gate" becomes " Town Gate". A coordinate of 500 passes
    // and 501 is refused, as are an unknown map and a cell without a slash.
    struct Case {
        std::vector<std::string> words;
        bool added;
        const char* name;
        int x, y;
    } cases[] = {
        {{"velmor", "150/180", "Aldric"}, true, " Aldric", 150, 180},
        {{"velmor", "150/180"}, true, "", 150, 180},
        {{"velmor", "0/500", "Town", "Gate"}, true, " Town Gate", 0, 500},
        {{"velmor"}, false, "", 0, 0},
        {{"nowhere", "1/1"}, false, "", 0, 0},
        {{"velmor", "501/3"}, false, "", 0, 0},
        {{"velmor", "150"}, false, "", 0, 0},
    };
    for (const Case& c : cases) {
        // Without this the entries of earlier rows would pile up and the count could not be 0 or
        // 1.
        mgr.ClearResults();
        EXPECT_EQ(mgr.AddRouteFileLine(c.words), c.added) << c.words[0] << " " << c.words.size();
        ASSERT_EQ(mgr.GetResultCount(), c.added ? 1 : 0);
        if (!c.added)
            continue;
        const NaviSearchResult r = mgr.GetResult(0);
        EXPECT_EQ(r.kind, 0);
        EXPECT_EQ(r.GetMapRecord(), velmor);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
    }
    mgr.ClearResults();
    mgr.AddRouteFileLine({"velmor", "1/2"});
    mgr.AddRouteFileLine({"eastreach_fields", "1/2"});
    // Both entries have the same empty name and still get a group each: this grouping ignores
    // names.
    EXPECT_EQ(mgr.GroupResultsSingly(), 2);
    EXPECT_EQ(Groups(), "[0] [1]");
}

TEST_F(NaviResults, GroupsGatherOneNameAndAMapsMonsters) {
    mgr.m_results = {
        {2, aldric, 150, 180, "Aldric"},          // 0
        {3, slime, -1000, -1000, "Velmor Slime"}, // 1: found through its map
        {1, velmor, -1, -1, "velmor"},            // 2
        {2, mira, 10, 10, "Mira"},                // 3
        {2, aldric2, 60, 300, "Aldric"},          // 4
        {3, slime, 3, 0, "Velmor Slime"},         // 5: found by its own name
        {3, toad, -1000, -1000, "Marsh Toad"},    // 6: its map is not listed
        {1, fields, -1, -1, "eastreach_fields"},  // 7
    };
    // In category 0, entry 1 comes before its map's entry 2 but is listed behind it, and entry 6
    // joins map entry 7. Entry 5 carries a real cell, so it stays out of the map's group. Category
    // 3 has no map entries to join, so 1 and 5 meet under their common name.
    struct Case {
        int category;
        const char* groups;
    } cases[] = {
        // Map groups first; monsters found through their map join it, as does one whose map comes later.
        {0, "[2 1] [7 6] [0 4] [3] [5]"},
        {1, "[2] [7]"},
        {2, "[0 4] [3]"},
        {3, "[1 5] [6]"},
    };
    for (const Case& c : cases) {
        mgr.m_category = c.category;
        // The return value counts results, not groups: category 1 forms two groups and still
        // answers 8.
        EXPECT_EQ(mgr.GroupResults(), 8);
        EXPECT_EQ(Groups(), c.groups) << "category " << c.category;
    }
}

TEST_F(NaviResults, GroupedSelection) {
    mgr.m_results = {
        {1, velmor, -1, -1, "velmor"}, {2, aldric, 150, 180, "Aldric"}, {2, aldric2, 60, 300, "Aldric"}};
    mgr.GroupResults();
    ASSERT_EQ(Groups(), "[0] [1 2]");
    // The column counts inside the selected group: group 1 is [1 2], so column 1 gives result 2. A
    // group or column outside its range gives -1.
    struct Case {
        int group, column, expect;
    } cases[] = {{-1, 0, -1}, {-1, 5, -1}, {0, 0, 0}, {1, 1, 2}, {1, 2, -1}, {1, -1, -1}, {2, 0, -1}};
    for (const Case& c : cases) {
        mgr.m_selectedGroup = c.group;
        EXPECT_EQ(mgr.GetGroupedResult(c.column), c.expect) << c.group << "/" << c.column;
    }

    mgr.m_selectedGroup = 1;
    mgr.m_selectedColumn = 1;
    mgr.SelectGroupedResult();
    EXPECT_EQ(mgr.m_routeTarget.GetObjectRecord(), aldric2);
    EXPECT_EQ(mgr.m_routeTarget.x, 60);
    // Group 1 has only two columns. Unlike SelectResult, which leaves the old target alone, a
    // failed grouped selection resets it.
    mgr.m_selectedColumn = 7;
    EXPECT_FALSE(mgr.SelectGroupedResult());
    EXPECT_EQ(mgr.m_routeTarget.kind, -1) << "no valid selection clears the route target";
    EXPECT_FALSE(mgr.m_routeTarget.HasRecord());
}

TEST_F(NaviResults, SelectingAResultWithoutRecordChangesNothing) {
    EXPECT_FALSE(mgr.SelectResult(0)) << "empty list";
    // The cast says which type of record pointer is meant, since an entry can refer to a map or to
    // an object.
    mgr.m_results = {{2, static_cast<CNavi_Object*>(nullptr), 1, 1, "ghost"}, {1, velmor, -1, -1, "velmor"}};
    // A target set beforehand, so that a refused selection which altered it would show.
    mgr.m_routeTarget = NaviSearchResult(1, fields);
    EXPECT_FALSE(mgr.SelectResult(0));
    EXPECT_FALSE(mgr.SelectResult(2));
    EXPECT_FALSE(mgr.SelectResult(-1));
    EXPECT_EQ(mgr.m_routeTarget.GetMapRecord(), fields);
    mgr.SelectResult(1);
    EXPECT_EQ(mgr.m_routeTarget.GetMapRecord(), velmor);
}

TEST_F(NaviResults, ResultTextNamesTheMapAndWeighsTheEntry) {
    mgr.m_results = {{0, velmor, 5, 5, " Gate"},
                     {1, fields, -1, -1, "eastreach_fields"},
                     {2, aldric, 150, 180, "Aldric"},
                     {3, toad, 12, 0, "Marsh Toad"},
                     {2, static_cast<CNavi_Object*>(nullptr), 0, 0, "ghost"}};
    // The text is the name of the map the record belongs to, not the entry's own name. Kinds 0 and
    // 1 weigh 0, kind 2 weighs 10000 even without a record, and a monster weighs its amount, the 7
    // from the toad's id.
    struct Case {
        int n;
        const char* text;
        int weight;
    } cases[] = {{0, "velmor", 0},     {1, "eastreach_fields", 0},
                 {2, "velmor", 10000}, {3, "eastreach_fields", 7},
                 {4, "", 10000},       {5, "", -5},
                 {-1, "", -5}};
    for (const Case& c : cases) {
        int weight = -5; // outside the list the weight is left as it was
        EXPECT_EQ(mgr.GetResultText(c.n, weight), c.text) << c.n;
        EXPECT_EQ(weight, c.weight) << c.n;
    }
    EXPECT_EQ(mgr.GetResult(9).kind, -1);
}

TEST_F(NaviResults, RunSearchSortsNamesDescendingAndGroups) {
    // "Pike" has no "a" and must be missing from the list; "Alder" and "Aldric" match through
    // their capital, as the search ignores case.
    const char* names[] = {"Pike", "Zeta Guard", "Alder", "arden", "Mira Vale"};
    for (const char* n : names)
        velmor->AddNpc(new CNavi_Object(100, 46, n, nullptr, 1, 1, velmor));
    mgr.m_text = "a";
    mgr.m_category = 3;
    // Set to a value other than 0 so that the reset by RunSearch is visible.
    mgr.m_listView = 1;
    ASSERT_TRUE(mgr.RunSearch());
    EXPECT_EQ(mgr.m_listView, 0);
    std::vector<std::string> got;
    for (const NaviSearchResult& r : mgr.m_results)
        got.push_back(r.name);
    // Lower-case letters are greater bytes than capitals.
    const std::vector<std::string> expect = {
        "eastreach_fields", "arden",      "Zeta Guard", "Mira Vale", "Mira",
        "Marsh Toad",       "Marsh Toad", "Aldric",     "Aldric",    "Alder"};
    // One toad record gives two "Marsh Toad" entries: through its map, whose name also contains
    // "a", and by its own name. The two Aldrics are separate NPCs.
    EXPECT_EQ(got, expect);
    EXPECT_EQ(mgr.m_category, 3) << "the stored category stays; the search itself ran over every kind";
    EXPECT_FALSE(mgr.m_resultGroups.empty());

    mgr.m_text = "  ";
    EXPECT_FALSE(mgr.RunSearch());
    EXPECT_EQ(mgr.GetResultCount(), 10) << "a refused search keeps the list";

    mgr.m_text = "aldric";
    mgr.m_category = 2;
    ASSERT_TRUE(mgr.RunCategorySearch());
    EXPECT_EQ(mgr.GetResultCount(), 2);
    EXPECT_EQ(mgr.GetResult(0).x, 150) << "search order, no sort";
}

TEST_F(NaviResults, SearchByTextChecksTheCategory) {
    mgr.m_text = "before";
    // The category is checked before anything is stored, so a refused call leaves the old text in
    // place.
    EXPECT_FALSE(mgr.SearchByText("aldric", 5, 1));
    EXPECT_FALSE(mgr.SearchByText("aldric", -1, 1));
    EXPECT_EQ(mgr.m_text, "before");
    EXPECT_TRUE(mgr.SearchByText("aldric", 4, 1));
    EXPECT_EQ(mgr.m_text, "aldric");
    EXPECT_EQ(mgr.m_category, 4);
    EXPECT_TRUE(mgr.m_windowHidden);
    EXPECT_EQ(mgr.GetResultCount(), 2);
}

TEST_F(NaviResults, SearchByTextShowsTheWindowUnlessHidden) {
    WindowMgrSpy spy;
    // Hiding only prevents a new window: in the last row the open one stays, without being sent
    // the button. A window created by the search itself does not get the button either.
    struct Case {
        int hidden;
        bool open; // the window exists before
        bool shown;
        bool maximised; // the open window was sent its maximise button
    } cases[] = {
        {1, false, false, false}, {0, false, true, false}, {0, true, true, true}, {1, true, true, false}};
    for (const Case& c : cases) {
        // Each row has to start without a window, or one left by the row before would count as
        // already open.
        g_windowMgr.RemoveAllWindows();
        g_windowMgr.ProcessInput();
        if (c.open)
            g_windowMgr.MakeWindow(kWndNavigationV4);
        ASSERT_TRUE(mgr.SearchByText("aldric", 0, c.hidden));
        SpyWindow* window = WindowMgrSpy::Window(kWndNavigationV4);
        EXPECT_EQ(window != nullptr, c.shown) << c.hidden << " " << c.open;
        const bool maximised =
            window && std::any_of(window->m_msgs.begin(), window->m_msgs.end(),
                                  [](const SpyWindow::Msg& m) { return m.msg == 6 && m.a == 177; });
        EXPECT_EQ(maximised, c.maximised) << c.hidden << " " << c.open;
        // The same manager searches in each row, so a count that stays at 2 shows that a search
        // replaces the list instead of adding to it.
        EXPECT_EQ(mgr.GetResultCount(), 2);
    }
    g_windowMgr.RemoveAllWindows();
}
