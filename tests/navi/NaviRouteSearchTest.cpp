// The route search over links: the fewest links first, then the lowest cost; the route options
// admit service and airship links; the search leaves no marks behind.
#include "NaviGraph.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using navitest::Graph;

class RouteSearch : public ::testing::Test {
  protected:
    CNavigationMgr mgr;
    Graph g{mgr};
    CNavi_Map* home = g.Map("velmor");
    CNavi_Map* mid = g.Map("eastreach");
    CNavi_Map* dest = g.Map("harbor");

    void Start(CNavi_Link* link, int cost) { mgr.m_startSet.push_back({link, cost}); }
    int Search(std::vector<CNavi_Link*>& route, bool mapOnly = true, bool services = false, bool items = false,
               bool airship = false, int selector = 0) {
        mgr.SetDestination(dest, -1, -1);
        return mgr.SearchRoute(route, mapOnly, services, items, airship, selector);
    }
    void ExpectClean() {
        EXPECT_EQ(mgr.m_minCost, 50000);
        EXPECT_TRUE(mgr.m_nodes.empty());
        for (const auto& map : mgr.m_mapList)
            for (const auto& link : map->Links())
                EXPECT_EQ(link->GetDepth(), 0) << map->GetName();
    }
};

TEST_F(RouteSearch, TheFewestLinksWinThenTheLowestCostThenTheFirstFound) {
    // Two direct links and a two-link route that is far cheaper.
    CNavi_Link* slow = g.Link(home, 1, 1, dest, 5, 5);
    CNavi_Link* slower = g.Link(home, 2, 2, dest, 5, 5);
    CNavi_Link* toMid = g.Link(home, 3, 3, mid, 1, 1);
    CNavi_Link* midOut = g.Link(mid, 9, 9, dest, 1, 1);
    Graph::Onward(toMid, midOut, 1);
    struct Case {
        int slowCost, slowerCost, expected;
        CNavi_Link* first;
    } cases[] = {
        {500, 700, 500, slow},
        {30, 12, 12, slower},
        {12, 12, 12, slow}, // equal costs: the start set's order decides
    };
    for (const Case& c : cases) {
        mgr.m_startSet.clear();
        Start(toMid, 1);
        Start(slow, c.slowCost);
        Start(slower, c.slowerCost);
        std::vector<CNavi_Link*> route;
        EXPECT_EQ(Search(route), c.expected);
        EXPECT_EQ(route, std::vector<CNavi_Link*>{c.first});
        ExpectClean();
    }
}

TEST_F(RouteSearch, AGoalLinkEndsARouteThatMustReachAPoint) {
    // The direct link arrives on the map but not near the point; the onward link is a goal.
    CNavi_Link* direct = g.Link(home, 1, 1, dest, 5, 5);
    CNavi_Link* inside = g.Link(dest, 6, 6, dest, 15, 15);
    Graph::Onward(direct, inside, 4);
    Start(direct, 7);
    mgr.m_goalSet.push_back({inside, 3});
    std::vector<CNavi_Link*> route;
    EXPECT_EQ(Search(route, false), 7 + 4 + 3);
    EXPECT_EQ(route, (std::vector<CNavi_Link*>{direct, inside}));
    // Arriving on the map is enough for a whole-map destination.
    EXPECT_EQ(Search(route, true), 7);
    EXPECT_EQ(route, std::vector<CNavi_Link*>{direct});
    ExpectClean();
}

TEST_F(RouteSearch, RouteOptionsAdmitServiceAndAirshipLinks) {
    struct Case {
        int kind;
        bool services, airship;
        int selector;
        bool used;
    } cases[] = {
        {205, false, true, 0, true},  {205, true, false, 0, false}, {204, true, false, 0, true},
        {204, false, true, 0, false}, {202, true, false, 2, true},  {202, true, false, 1, false},
        {203, true, false, 1, true},  {203, true, false, 2, false}, {203, false, false, 1, false},
        {200, false, false, 0, true}, {206, false, false, 0, true},
    };
    for (const Case& c : cases) {
        CNavigationMgr m;
        Graph graph{m};
        CNavi_Map* a = graph.Map("velmor");
        CNavi_Map* b = graph.Map("eastreach");
        CNavi_Map* d = graph.Map("harbor");
        // As a start link and as an onward target.
        CNavi_Link* asStart = graph.Link(a, 1, 1, d, 2, 2, c.kind);
        CNavi_Link* warp = graph.Link(a, 3, 3, b, 2, 2);
        CNavi_Link* asOnward = graph.Link(b, 4, 4, d, 2, 2, c.kind);
        Graph::Onward(warp, asOnward, 1);
        m.SetDestination(d, -1, -1);
        m.m_startSet = {{asStart, 5}};
        std::vector<CNavi_Link*> route;
        EXPECT_EQ(m.SearchRoute(route, true, c.services, false, c.airship, c.selector) != 0, c.used)
            << "start kind " << c.kind;
        m.m_startSet = {{warp, 5}};
        EXPECT_EQ(m.SearchRoute(route, true, c.services, false, c.airship, c.selector) != 0, c.used)
            << "onward kind " << c.kind;
    }
}

TEST_F(RouteSearch, ItemRoutesStartFirstAtCostOne) {
    CNavi_Link* scroll = g.ItemRoute("Harbor Scroll", dest, 3, 3);
    CNavi_Link* walk = g.Link(home, 1, 1, dest, 5, 5);
    Start(walk, 1);
    std::vector<CNavi_Link*> route;
    EXPECT_EQ(Search(route, true, false, true), 1);
    EXPECT_EQ(route, std::vector<CNavi_Link*>{scroll}) << "equal cost: the item route comes first";
    EXPECT_EQ(Search(route, true, false, false), 1);
    EXPECT_EQ(route, std::vector<CNavi_Link*>{walk});
}

TEST_F(RouteSearch, NoRouteLeavesTheRouteAsItWas) {
    CNavi_Link* keep = g.Link(home, 1, 1, mid, 1, 1);
    std::vector<CNavi_Link*> route{keep};
    struct Case {
        const char* what;
        int startCost;
        bool arrives;
    } cases[] = {{"no start", -1, false}, {"no way on", 4, false}, {"a free route reads as none", 0, true}};
    for (const Case& c : cases) {
        mgr.m_startSet.clear();
        if (c.startCost >= 0)
            Start(c.arrives ? g.Link(home, 2, 2, dest, 1, 1) : keep, c.startCost);
        EXPECT_EQ(Search(route), 0) << c.what;
        ExpectClean();
    }
    EXPECT_EQ(route.size(), 1u);
}

TEST_F(RouteSearch, RoutesStopAtNinetyNineLinks) {
    // A chain of maps where reaching the destination takes `links` links.
    for (int links : {99, 100}) {
        CNavigationMgr m;
        Graph graph{m};
        std::vector<CNavi_Map*> maps;
        for (int i = 0; i <= links; ++i)
            maps.push_back(graph.Map("chain" + std::to_string(i)));
        std::vector<CNavi_Link*> chain;
        for (int i = 0; i < links; ++i)
            chain.push_back(graph.Link(maps[size_t(i)], 1, 1, maps[size_t(i) + 1], 2, 2));
        for (size_t i = 0; i + 1 < chain.size(); ++i)
            Graph::Onward(chain[i], chain[i + 1], 1);
        m.m_startSet = {{chain[0], 1}};
        m.SetDestination(maps.back(), -1, -1);
        std::vector<CNavi_Link*> route;
        EXPECT_EQ(m.SearchRoute(route, true, false, false, false, 0), links == 99 ? 99 : 0) << links;
        EXPECT_EQ(route.size(), links == 99 ? 99u : 0u);
    }
}

TEST_F(RouteSearch, LinksIntoAMapComeFromEveryMapAndTheItemRoutes) {
    CNavi_Link* a = g.Link(home, 1, 1, dest, 1, 1);
    g.Link(home, 2, 2, mid, 1, 1);
    CNavi_Link* b = g.Link(mid, 3, 3, dest, 1, 1);
    CNavi_Link* scroll = g.ItemRoute("Harbor Scroll", dest, 3, 3);
    std::vector<CNavi_Link*> links{a};
    EXPECT_TRUE(mgr.CollectLinksInto(dest, links));
    EXPECT_EQ(links, (std::vector<CNavi_Link*>{a, b, scroll}));
    EXPECT_FALSE(mgr.CollectLinksInto(home, links));
    EXPECT_TRUE(links.empty());
}

} // namespace
