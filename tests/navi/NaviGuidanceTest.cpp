// Route computation and guidance on generated maps: a destination on the player's map is walked
// to, one elsewhere is reached over links, and each move and map entry follows the player until
// arrival.
#include "NaviGuideFixture.h"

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
    EXPECT_EQ(TakeChat(), (std::vector<std::string>{ResultLine(2308),
                                                     FormatMsgText(GetMsgString(2316), {std::string("Skyferry")}),
                                                     GetMsgString(2319)}));
}

TEST_F(Guidance, FailuresKeepTheDestinationAndOpenNoWindow) {
    Map("islet");
    WriteAttr("nowhere", 20, 20); // a map the tables do not know
    g.Npc(harbor, "Bram", 3, 3); // no distances: no link leads near him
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
        {&wide, 0, 0, {0, 95}},     // scale 0.63, y offset 31
        {&wide, 200, 100, {126, 32}},
        {&tall, 0, 0, {31, 126}},   // x offset 31
        {&square, 10, 20, {20, 86}}, // scale 2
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
