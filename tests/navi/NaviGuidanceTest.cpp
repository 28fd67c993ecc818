// Route computation and guidance on generated maps: a destination on the player's map is walked
// to, one elsewhere is reached over links, and each move and map entry follows the player until
// arrival.
#include "NaviGuideFixture.h"

#include "3dlib/Matrix.h"

namespace {

using navitest::Graph;

/// Three maps in a row (velmor, eastreach, harbor) joined by warps, an airship straight from
/// velmor to harbor, an item route to harbor, and an NPC on harbor reached after the second warp.
class Guidance : public NaviGuideTest {
  protected:
    CNavi_Map* velmor = nullptr;
    CNavi_Map* eastreach = nullptr;
    CNavi_Map* harbor = nullptr;
    CNavi_Link* warp1 = nullptr;
    CNavi_Link* warp2 = nullptr;
    CNavi_Link* airship = nullptr;
    CNavi_Link* scroll = nullptr;
    CNavi_Object* aldric = nullptr;

    void SetUp() override {
        NaviGuideTest::SetUp();
        velmor = Map("velmor");
        eastreach = Map("eastreach");
        harbor = Map("harbor", 20, 20, {{15, 15}});
        warp1 = g.Link(velmor, 18, 10, eastreach, 1, 10);
        warp2 = g.Link(eastreach, 18, 10, harbor, 1, 10);
        airship = g.Link(velmor, 10, 18, harbor, 10, 1, 205, "Skyferry");
        scroll = g.ItemRoute("Harbor Scroll", harbor, 5, 5);
        Graph::Onward(warp1, warp2, 17);
        aldric = g.Npc(harbor, "Aldric", 12, 12);
        aldric->AddDistance({warp2, 11});
    }
    bool Start(const char* map, int kind, int options, int x, int y, int monster = 1002) {
        return g_navigationMgr.StartNavigation(map, kind, options, 0, x, y, monster);
    }
};

TEST_F(Guidance, ADestinationOnThePlayersMap) {
    g.Npc(velmor, "Mira", 8, 3);
    struct Case {
        const char* what;
        int kind, x, y;
        int msgId, state;
        int length; // the route length: the offset from the player's cell
    } cases[] = {
        {"one cell away: here", 0, 3, 3, 2314, 0, 0},
        {"a cell to walk to", 0, 10, 12, 2313, 2, 8 + 10},
        {"an NPC", 2, 8, 3, 2310, 2, 6 + 1},
    };
    for (const Case& c : cases) {
        Stand("velmor", 2, 2);
        g_navigationMgr.ResetRoute(true);
        TakeChat();
        EXPECT_TRUE(Start("velmor", c.kind, 5, c.x, c.y)) << c.what;
        EXPECT_EQ(TakeChat(), std::vector<std::string>{ResultLine(c.msgId)}) << c.what;
        EXPECT_EQ(g_navigationMgr.m_state, c.state) << c.what;
        EXPECT_TRUE(g_navigationMgr.m_route.empty()) << c.what;
        EXPECT_EQ(g_navigationMgr.m_currentStep, -1) << c.what;
        EXPECT_EQ(g_navigationMgr.m_routeLength, c.length) << c.what;
        EXPECT_EQ(g_navigationMgr.m_arrivalWatch, c.state == 2) << c.what;
        EXPECT_EQ(g_windowMgr.GetWindow(203) != nullptr, true) << c.what;
    }
}

TEST_F(Guidance, ADestinationElsewhereIsReachedOverLinks) {
    struct Case {
        const char* what;
        const char* map;
        int kind, options, x, y;
        std::vector<CNavi_Link*> route;
        int msgId;
    } cases[] = {
        {"a cell behind one warp", "eastreach", 0, 0, 10, 10, {warp1}, 2308},
        {"an NPC behind two warps", "harbor", 2, 0, 12, 12, {warp1, warp2}, 2308},
        {"a whole map", "harbor", 1, 0, -1, -1, {warp1, warp2}, 2308},
        {"a whole map by airship", "harbor", 1, 4, -1, -1, {airship}, 2308},
        {"a whole map by item", "harbor", 1, 2, -1, -1, {scroll}, 2307},
    };
    for (const Case& c : cases) {
        Stand("velmor", 2, 10);
        g_navigationMgr.ResetRoute(true);
        TakeChat();
        EXPECT_TRUE(Start(c.map, c.kind, c.options, c.x, c.y)) << c.what;
        EXPECT_EQ(g_navigationMgr.m_route, c.route) << c.what;
        EXPECT_EQ(g_navigationMgr.m_currentStep, 0) << c.what;
        EXPECT_EQ(g_navigationMgr.m_state, 2) << c.what;
        const std::vector<std::string> chat = TakeChat();
        ASSERT_FALSE(chat.empty()) << c.what;
        EXPECT_EQ(chat[0], ResultLine(c.msgId)) << c.what;
        EXPECT_TRUE(g_navigationMgr.m_showPath) << c.what;
        // The route target follows the step the player heads for.
        EXPECT_EQ(g_navigationMgr.m_routeTarget.kind, 6) << c.what;
    }
}

TEST_F(Guidance, AFollowedWarpStepSaysHowToGoOn) {
    Stand("velmor", 2, 10);
    ASSERT_TRUE(Start("eastreach", 0, 0, 10, 10));
    // The code's line, then the warp line of the step's kind.
    EXPECT_EQ(TakeChat(), (std::vector<std::string>{ResultLine(2308), GetMsgString(2320)}));
    // An airship step names its link and says to board it.
    g_navigationMgr.ResetRoute(true);
    ASSERT_TRUE(Start("harbor", 1, 4, -1, -1));
    EXPECT_EQ(TakeChat(), (std::vector<std::string>{
                              ResultLine(2308), FormatMsgText(GetMsgString(2316), {std::string("Skyferry")}),
                              GetMsgString(2319)}));
}

TEST_F(Guidance, FailuresKeepTheDestinationAndOpenNoWindow) {
    Map("islet");
    WriteAttr("nowhere", 20, 20); // a map the tables do not know
    g.Npc(harbor, "Bram", 3, 3);  // no distances: no link leads near him
    struct Case {
        const char* what;
        const char* stand;
        const char* map;
        int kind, x, y;
        int code;
    } cases[] = {
        {"an unwalkable cell", "velmor", "harbor", 0, 15, 15, -97},
        {"an NPC nothing leads to", "velmor", "harbor", 2, 3, 3, -97},
        {"no link to walk to", "islet", "harbor", 1, -1, -1, -98},
        {"a map without a way in", "velmor", "islet", 1, -1, -1, -97},
        {"a map without records", "nowhere", "harbor", 1, -1, -1, -93},
    };
    for (const Case& c : cases) {
        Stand(c.stand, 2, 2);
        g_navigationMgr.ResetRoute(true);
        g_windowMgr.RemoveAllWindows();
        TakeChat();
        EXPECT_FALSE(Start(c.map, c.kind, 0, c.x, c.y)) << c.what;
        EXPECT_EQ(TakeChat(), std::vector<std::string>{ResultLine(2294 + c.code + 100)}) << c.what;
        EXPECT_NE(g_navigationMgr.m_currentTarget.record, nullptr) << c.what;
        EXPECT_EQ(g_windowMgr.GetWindow(203), nullptr) << c.what;
    }
}

// A cell destination elsewhere is checked on its own map's cells. When that route then fails, the
// walking path still shown on the player's map is searched again on the player's cells: the guide
// redraws it from wherever the player walked to.
TEST_F(Guidance, AFailedRouteLeavesThePathFinderOnThePlayersMap) {
    Map("islet"); // no link leaves it
    CNavi_Map* pond = Map("pond", 8, 8, {{3, 3}});
    g.Link(eastreach, 5, 5, pond, 1, 1);
    struct Case {
        const char* what;
        const char* stand;
        int x, y;
        int code;
    } cases[] = {
        {"an unwalkable cell", "velmor", 3, 3, -97},
        {"a cell no link of the player's map leads to", "islet", 5, 5, -98},
    };
    for (const Case& c : cases) {
        Stand(c.stand, 2, 2);
        g_navigationMgr.ResetRoute(true);
        ASSERT_TRUE(Start(c.stand, 0, 0, 6, 2)) << c.what;
        ASSERT_TRUE(g_navigationMgr.m_showPath) << c.what;
        TakeChat();

        EXPECT_FALSE(Start("pond", 0, 0, c.x, c.y)) << c.what;
        EXPECT_EQ(TakeChat(), std::vector<std::string>{ResultLine(2294 + c.code + 100)}) << c.what;
        EXPECT_EQ(g_navigationMgr.m_pathFinder.GetAttr(), mode->m_world->m_attr) << c.what;

        // The player walked off the shown path: the next frame's guide finds it anew.
        Stand(c.stand, 18, 18);
        g_navigationMgr.DrawGuidance(CMatrix::Identity());
        ASSERT_FALSE(g_navigationMgr.m_path.cells.empty()) << c.what;
        EXPECT_EQ(std::pair(g_navigationMgr.m_path.cells.back().x, g_navigationMgr.m_path.cells.back().y),
                  std::pair(6, 2))
            << c.what;
    }
}

TEST_F(Guidance, AMoveWithinFiveCellsOfTheDestinationArrives) {
    struct Case {
        int x, y;
        bool arrives;
    } cases[] = {{10, 10, true}, {20, 20, true}, {15, 9, false}, {9, 15, false}, {21, 15, false}};
    for (const Case& c : cases) {
        Stand("velmor", 2, 2);
        g_navigationMgr.ResetRoute(true);
        ASSERT_TRUE(Start("velmor", 0, 0, 15, 15));
        TakeChat();
        g_navigationMgr.OnPlayerCell(c.x, c.y);
        EXPECT_EQ(g_navigationMgr.m_state, c.arrives ? 1 : 2) << c.x << "," << c.y;
        EXPECT_EQ(TakeChat().size(), c.arrives ? 1u : 0u) << c.x << "," << c.y;
    }
    // Without guidance nothing is watched.
    g_navigationMgr.ResetRoute(true);
    g_navigationMgr.OnPlayerCell(15, 15);
    EXPECT_TRUE(TakeChat().empty());
}

TEST_F(Guidance, EachMapEnteredPlacesThePlayerOnTheRouteUntilArrival) {
    Stand("velmor", 2, 10);
    g_navigationMgr.m_results.push_back(NaviSearchResult(1, harbor));
    ASSERT_TRUE(Start("harbor", 1, 0, -1, -1));
    ASSERT_EQ(g_navigationMgr.m_route, (std::vector<CNavi_Link*>{warp1, warp2}));
    TakeChat();

    // Out of the first warp: the second is the step now.
    Stand("eastreach", 1, 10);
    g_navigationMgr.ResumeGuidance();
    EXPECT_EQ(g_navigationMgr.m_currentStep, 1);
    EXPECT_EQ(g_navigationMgr.m_state, 2);
    EXPECT_EQ(TakeChat().front(), ResultLine(2308));

    // On the destination map the whole-map destination arrives; the results stay.
    Stand("harbor", 1, 10);
    g_navigationMgr.ResumeGuidance();
    EXPECT_EQ(TakeChat(), (std::vector<std::string>{GetMsgString(2309), ResultLine(2309)}));
    EXPECT_TRUE(g_navigationMgr.m_route.empty());
    EXPECT_EQ(g_navigationMgr.m_state, 1);
    EXPECT_EQ(g_navigationMgr.m_results.size(), 1u);
}

TEST_F(Guidance, AnItemRouteIsUsedWhereverThePlayerStands) {
    // Walled in on (1, 1): no cell can be walked to, yet the item route is the first step.
    Map("cell", 5, 5, {{0, 1}, {1, 0}, {2, 1}, {1, 2}, {0, 0}, {2, 0}, {0, 2}, {2, 2}});
    g.Link(g_navigationMgr.FindMap("cell"), 4, 4, harbor, 1, 1);
    Stand("cell", 1, 1);
    g_navigationMgr.m_currentTarget = NaviSearchResult(1, harbor);
    g_navigationMgr.SetDestination(harbor, -1, -1);
    g_navigationMgr.m_route = {scroll};
    EXPECT_EQ(g_navigationMgr.ContinueFromCurrentMap(), 4);
    EXPECT_EQ(g_navigationMgr.m_currentStep, 0);
    EXPECT_FALSE(g_navigationMgr.m_showPath);
}

TEST(NaviPicture, MapCellsScaleIntoTheSquarePicture) {
    const CNavi_Map wide(0, "wide", "Wide", 200, 100, 5001);
    const CNavi_Map tall(1, "tall", "Tall", 100, 200, 5001);
    const CNavi_Map square(2, "square", "Square", 63, 63, 5001);
    struct Case {
        const CNavi_Map* map;
        int x, y;
        std::pair<int, int> point;
    } cases[] = {
        {&wide, 0, 0, {0, 95}},                                 // scale 0.63, y offset 31
        {&wide, 200, 100, {126, 32}}, {&tall, 0, 0, {31, 126}}, // x offset 31
        {&square, 10, 20, {20, 86}},                            // scale 2
        {nullptr, 1, 1, {-1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CNavigationMgr::MapCellToPicture(c.map, c.x, c.y, 126), c.point) << c.x << "," << c.y;
}

} // namespace

namespace {

TEST_F(Guidance, TheLinksReachableFromACellOfAMap) {
    warp1->AddDistance({airship, 9});
    Map("walled", 10, 10, {{4, 5}, {6, 5}, {5, 4}, {5, 6}, {4, 4}, {6, 6}, {4, 6}, {6, 4}});
    g.Link(g_navigationMgr.FindMap("walled"), 1, 1, velmor, 2, 2);
    std::vector<NaviDistance> out{{scroll, 1}};
    // The first link a path reaches, then the links of its distance list at the same length.
    ASSERT_TRUE(g_navigationMgr.ReachableLinksFromCell("velmor", 12, 10, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].target, warp1);
    EXPECT_EQ(out[1].target, airship);
    EXPECT_EQ(out[0].distance, out[1].distance);
    EXPECT_EQ(out[0].distance, 7) << "the cells from (12, 10) to (18, 10), the start included";
    struct Case {
        const char* map;
        int x, y;
    } refused[] = {{"walled", 5, 5}, {"walled", 4, 5}, {"reef", 1, 1}, {"", 1, 1}};
    for (const Case& c : refused)
        EXPECT_FALSE(g_navigationMgr.ReachableLinksFromCell(c.map, c.x, c.y, out)) << c.map << c.x;
}

} // namespace

namespace {

/// The navigation window's guide button: only a destination of kind 0 to 3 with a record becomes
/// the current target; a route step answers -92 and anything else -97, and both leave the current
/// target as it was.
TEST_F(Guidance, OnlyADestinationBecomesTheCurrentTarget) {
    CNavi_Object* wolf = g.Monster(eastreach, "Dusk Wolf", 1002, 12, 0);
    struct Case {
        const char* what;
        NaviSearchResult target;
        int code;
    } cases[] = {
        {"a cell", NaviSearchResult(0, harbor, 4, 5, "harbor 4,5"), 0},
        {"a map", NaviSearchResult(1, harbor), 0},
        {"an NPC", NaviSearchResult(2, aldric, 12, 12, "Aldric"), 0},
        {"a monster", NaviSearchResult(3, wolf, -1000, -1000, "Dusk Wolf"), 0},
        {"a route step", NaviSearchResult(6, static_cast<CNavi_Object*>(warp1)), -92},
        {"a map kind without its record", NaviSearchResult(1, static_cast<CNavi_Map*>(nullptr)), -97},
        {"an unknown kind", NaviSearchResult(4, harbor), -97},
        {"nothing", NaviSearchResult(), -97},
    };
    const NaviSearchResult before(0, velmor, 7, 8, "velmor 7,8");
    for (const Case& c : cases) {
        g_navigationMgr.m_currentTarget = before;
        g_navigationMgr.m_routeTarget = c.target;
        EXPECT_EQ(g_navigationMgr.AdoptRouteTarget(), c.code) << c.what;
        const NaviSearchResult& want = c.code == 0 ? c.target : before;
        const NaviSearchResult& now = g_navigationMgr.m_currentTarget;
        EXPECT_EQ(now.kind, want.kind) << c.what;
        EXPECT_EQ(now.record, want.record) << c.what;
        EXPECT_EQ(std::make_pair(now.x, now.y), std::make_pair(want.x, want.y)) << c.what;
        EXPECT_EQ(now.name, want.name) << c.what;
    }
}

/// A step of the route becomes the route target as a kind-6 destination that keeps the current
/// target's cell and name; a step outside the route gives the current target back.
TEST_F(Guidance, AStepOfTheRouteBecomesTheRouteTarget) {
    g_navigationMgr.m_currentTarget = NaviSearchResult(2, aldric, 12, 12, "Aldric");
    g_navigationMgr.m_route = {warp1, warp2};
    struct Case {
        int step;
        int kind;
        void* record;
    } cases[] = {{0, 6, warp1}, {1, 6, warp2}, {2, 2, aldric}, {-1, 2, aldric}};
    for (const Case& c : cases) {
        g_navigationMgr.m_routeTarget = NaviSearchResult(1, velmor);
        g_navigationMgr.SelectRouteStep(c.step);
        const NaviSearchResult& t = g_navigationMgr.m_routeTarget;
        EXPECT_EQ(t.kind, c.kind) << c.step;
        EXPECT_EQ(t.record, c.record) << c.step;
        EXPECT_EQ(std::make_pair(t.x, t.y), std::make_pair(12, 12)) << c.step;
        EXPECT_EQ(t.name, "Aldric") << c.step;
        // The preview follows: a warp standing on an ordinary map marks its cell on the picture.
        EXPECT_EQ(g_navigationMgr.m_previewMode, c.kind == 6 ? 1 : 2) << c.step;
    }
    const NaviSearchResult copy = g_navigationMgr.GetStepTarget(1);
    EXPECT_EQ(copy.record, warp2);
    EXPECT_EQ(g_navigationMgr.m_routeTarget.record, warp2) << "the copy is the route target kept";
}

} // namespace
