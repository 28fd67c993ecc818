// The route search over links: the fewest links first, then the lowest cost; the route options
// admit service and airship links; the search leaves no marks behind.
#include "NaviGraph.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using navitest::Graph;

// Supplies a manager and three maps without links; each test adds its own. The member order
// matters: `g` is built on `mgr` and the maps are created through `g`, and members are initialised
// in the order they are declared.
class RouteSearch : public ::testing::Test {
  protected:
    CNavigationMgr mgr;
    Graph g{mgr};
    CNavi_Map* home = g.Map("velmor");
    CNavi_Map* mid = g.Map("eastreach");
    CNavi_Map* dest = g.Map("harbor");

    // Adds a link the route may begin with and the cost of reaching it. Searches leave this set in
    // place, and its order settles ties.
    void Start(CNavi_Link* link, int cost) { mgr.m_startSet.push_back({link, cost}); }
    // Always searches for `dest` as a whole with no cell given. With `mapOnly` false, arrival
    // counts only through a link in the goal set.
    int Search(std::vector<CNavi_Link*>& route, bool mapOnly = true, bool services = false, bool items = false,
               bool airship = false, int selector = 0) {
        mgr.SetDestination(dest, -1, -1);
        return mgr.SearchRoute(route, mapOnly, services, items, airship, selector);
    }
    // Checks that a search has put its working state back: the cost ceiling at 50000, no nodes,
    // and depth 0 on the links of each map. A leftover depth would make the next search take a
    // link for one already reached.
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
    // The way through `mid` costs 1 + 1 = 2 in each row and still loses, because it needs two
    // links. Among the direct links the cheaper one wins, and on equal cost a later one does not
    // replace an earlier one.
    struct Case {
        int slowCost, slowerCost, expected;
        CNavi_Link* first;
    } cases[] = {
        {500, 700, 500, slow},
        {30, 12, 12, slower},
        {12, 12, 12, slow}, // equal costs: the start set's order decides
    };
    for (const Case& c : cases) {
        // The start set outlives a search, so the previous row's links must go first.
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
    // Leads from the destination map back into it, so it can serve as the last step towards a
    // point inside.
    CNavi_Link* inside = g.Link(dest, 6, 6, dest, 15, 15);
    Graph::Onward(direct, inside, 4);
    Start(direct, 7);
    mgr.m_goalSet.push_back({inside, 3});
    std::vector<CNavi_Link*> route;
    // Here `direct` reaches the map but is no goal, so the search goes on: 7 to reach it, 4 onward
    // to `inside` and 3 from there to the point, 14 together.
    EXPECT_EQ(Search(route, false), 7 + 4 + 3);
    EXPECT_EQ(route, (std::vector<CNavi_Link*>{direct, inside}));
    // Arriving on the map is enough for a whole-map destination.
    EXPECT_EQ(Search(route, true), 7);
    EXPECT_EQ(route, std::vector<CNavi_Link*>{direct});
    ExpectClean();
}

TEST_F(RouteSearch, RouteOptionsAdmitServiceAndAirshipLinks) {
    // Kind 205 needs the airship option and 204 the service option. 202 and 203 need services too,
    // plus selector 2 or 1 respectively. 200 and 206 need no option.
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
        // An ordinary warp that no option shuts out, so in the second search only the kind of
        // `asOnward` decides whether `dest` can be reached.
        CNavi_Link* warp = graph.Link(a, 3, 3, b, 2, 2);
        CNavi_Link* asOnward = graph.Link(b, 4, 4, d, 2, 2, c.kind);
        Graph::Onward(warp, asOnward, 1);
        m.SetDestination(d, -1, -1);
        m.m_startSet = {{asStart, 5}};
        std::vector<CNavi_Link*> route;
        EXPECT_EQ(m.SearchRoute(route, true, c.services, false, c.airship, c.selector) != 0, c.used)
            << "start kind " << c.kind;
        // Replaces the start set, which removes the direct link; otherwise it could answer for the
        // onward one.
        m.m_startSet = {{warp, 5}};
        EXPECT_EQ(m.SearchRoute(route, true, c.services, false, c.airship, c.selector) != 0, c.used)
            << "onward kind " << c.kind;
    }
}

TEST_F(RouteSearch, ItemRoutesStartFirstAtCostOne) {
    // Not put in the start set: with `items` on, the search takes it from the manager's item
    // routes by itself.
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
    // Serves twice: as the content the route starts out with, and as a start link into `mid`, from
    // where nothing leads on.
    CNavi_Link* keep = g.Link(home, 1, 1, mid, 1, 1);
    std::vector<CNavi_Link*> route{keep};
    // A start cost of -1 means no start link at all. The third row does arrive, but with a total
    // of 0, which is also the answer for "no route"; a caller can only recognise routes that cost
    // at least 1.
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
        // One map more than links, as each link joins two neighbours in the chain.
        for (int i = 0; i <= links; ++i)
            maps.push_back(graph.Map("chain" + std::to_string(i)));
        std::vector<CNavi_Link*> chain;
        for (int i = 0; i < links; ++i)
            chain.push_back(graph.Link(maps[size_t(i)], 1, 1, maps[size_t(i) + 1], 2, 2));
        // Written as i + 1 < size so that the last link, which has no successor, is left out
        // without an unsigned subtraction.
        for (size_t i = 0; i + 1 < chain.size(); ++i)
            Graph::Onward(chain[i], chain[i + 1], 1);
        m.m_startSet = {{chain[0], 1}};
        m.SetDestination(maps.back(), -1, -1);
        std::vector<CNavi_Link*> route;
        // Each of the links costs 1, so the total equals their number: 99 for the longest chain
        // allowed, while 100 gives 0 and an empty route.
        EXPECT_EQ(m.SearchRoute(route, true, false, false, false, 0), links == 99 ? 99 : 0) << links;
        EXPECT_EQ(route.size(), links == 99 ? 99u : 0u);
    }
}

TEST_F(RouteSearch, LinksIntoAMapComeFromEveryMapAndTheItemRoutes) {
    CNavi_Link* a = g.Link(home, 1, 1, dest, 1, 1);
    g.Link(home, 2, 2, mid, 1, 1);
    CNavi_Link* b = g.Link(mid, 3, 3, dest, 1, 1);
    CNavi_Link* scroll = g.ItemRoute("Harbor Scroll", dest, 3, 3);
    // Filled beforehand to show that the list is cleared first: `a` appears once in the result,
    // and a map nobody links to leaves the list empty. Results follow the order of the maps, with
    // item routes last.
    std::vector<CNavi_Link*> links{a};
    EXPECT_TRUE(mgr.CollectLinksInto(dest, links));
    EXPECT_EQ(links, (std::vector<CNavi_Link*>{a, b, scroll}));
    EXPECT_FALSE(mgr.CollectLinksInto(home, links));
    EXPECT_TRUE(links.empty());
}

} // namespace

namespace {

/// The search as written out step by step, every copy of a link expanded: the answer the
/// guide's bounded search must give on graphs small enough for it.
int ReferenceSearch(const std::vector<NaviDistance>& starts, const std::vector<NaviDistance>& goals,
                    const CNavi_Map* dest, bool mapOnly, std::vector<CNavi_Link*>& route) {
    // A tree kept as a flat list: each node stores the index of the node it came from, -1 for a
    // start. Nodes are never removed, so the indexes stay valid.
    std::vector<NaviRouteNode> nodes;
    // The level at which a link was last queued; 0, the map's default value, means not reached
    // yet.
    std::map<const CNavi_Link*, int> depth;
    for (const NaviDistance& s : starts) {
        auto* link = static_cast<CNavi_Link*>(s.target);
        depth[link] = 1;
        nodes.push_back({-1, link, s.distance});
    }
    int best = -1, minCost = 50000;
    bool found = false;
    // The range from `first` up to `count` is the level being worked on. New nodes are appended
    // behind `count` and wait for the next level.
    size_t first = 0, count = nodes.size();
    for (int step = 1;;) {
        for (size_t i = first; i < count; ++i) {
            // A copy, not a reference: the push_back further down may move the whole vector.
            const NaviRouteNode n = nodes[i];
            if (n.link->GetDestinationMap() == dest) {
                int total = n.cost;
                bool arrives = mapOnly;
                for (const NaviDistance& g : goals)
                    if (!mapOnly && g.target == n.link) {
                        total += g.distance;
                        arrives = true;
                        // Only the first matching goal entry counts, even if a later one for the
                        // same link were cheaper.
                        break;
                    }
                if (arrives) {
                    // Strictly less, so on equal totals the earlier node stays the best, which is
                    // the tie rule the real search has to share.
                    if (total < minCost) {
                        minCost = total;
                        best = static_cast<int>(i);
                    }
                    found = true;
                    continue;
                }
            }
            // After an arrival nothing is expanded any more, but the rest of this level is still
            // examined, since another route of the same length may cost less.
            if (found)
                continue;
            for (const NaviDistance& o : n.link->Onward()) {
                auto* t = static_cast<CNavi_Link*>(o.target);
                // Drops links reached on this level or an earlier one. A link first queued for the
                // next level has depth step + 1 and is queued again, because this copy may be the
                // cheaper one.
                if (depth[t] != 0 && depth[t] <= step)
                    continue;
                depth[t] = step + 1;
                nodes.push_back({static_cast<int>(i), t, n.cost + o.distance});
            }
        }
        first = count;
        // Stops when the level added nothing, when 99 levels have been worked through, or after an
        // arrival. The step only advances if new nodes exist, as the || ends at the first true
        // part.
        if (nodes.size() == count || ++step >= 100 || found)
            break;
        count = nodes.size();
    }
    if (!found)
        return 0;
    std::vector<CNavi_Link*> reversed;
    // Following the parents yields the last link first, so the route is copied out backwards.
    for (int n = best; n >= 0; n = nodes[static_cast<size_t>(n)].parent)
        reversed.push_back(nodes[static_cast<size_t>(n)].link);
    route.assign(reversed.rbegin(), reversed.rend());
    return minCost;
}

TEST(RouteSearchBound, RandomGraphsGiveTheWrittenOutAnswerWithoutExpandingEveryCopy) {
    // A fixed seed, so a failing round number stands for the same graph on a rerun.
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t n) {
        // Relies on unsigned arithmetic wrapping around. The result is taken from the upper bits
        // because the low bits of such a generator repeat after a short cycle.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 300; ++round) {
        CNavigationMgr m;
        Graph g{m};
        std::vector<CNavi_Map*> maps;
        for (int i = 0; i < 6; ++i)
            maps.push_back(g.Map("map" + std::to_string(i)));
        std::vector<CNavi_Link*> links;
        for (int i = 0; i < 18; ++i) {
            CNavi_Map* from = maps[next(6)];
            CNavi_Map* to = maps[next(6)];
            // The maps are drawn in statements of their own to fix their order. The two cell draws
            // share one call, where C++ leaves the order open; that can only swap x and y, not
            // change the graph.
            links.push_back(g.Link(from, static_cast<int>(next(20)), static_cast<int>(next(20)), to, 1, 1));
        }
        // Onward edges to links of the arrival map, with few distinct distances so ties happen.
        for (CNavi_Link* l : links)
            for (const auto& n : l->GetDestinationMap()->Links())
                if (next(3) != 0)
                    Graph::Onward(l, n.get(), 1 + static_cast<int>(next(3)));
        for (const auto& l : maps[0]->Links())
            m.m_startSet.push_back({l.get(), 1 + static_cast<int>(next(4))});
        // About half of the rounds demand a goal link, the others accept any arrival on maps[5].
        const bool mapOnly = next(2) == 0;
        for (CNavi_Link* l : links)
            if (l->GetDestinationMap() == maps[5] && next(2) == 0)
                m.m_goalSet.push_back({l, static_cast<int>(next(3))});
        m.SetDestination(maps[5], -1, -1);
        std::vector<CNavi_Link*> expected, actual;
        // The reference knows nothing of link kinds or item routes, so the real search must run
        // with all options off to be comparable.
        const int want = ReferenceSearch(m.m_startSet, m.m_goalSet, maps[5], mapOnly, expected);
        EXPECT_EQ(m.SearchRoute(actual, mapOnly, false, false, false, 0), want) << round;
        // Compares the links themselves, so a route of equal cost chosen by another tie rule also
        // fails.
        EXPECT_EQ(actual, expected) << round;
    }
}

TEST(RouteSearchBound, AGridOfEqualRoutesIsSearchedInBoundedWork) {
    // 20 x 20 maps joined to their neighbours: the routes of equal length are countless.
    constexpr int kSide = 20;
    CNavigationMgr m;
    Graph g{m};
    std::vector<CNavi_Map*> maps;
    for (int i = 0; i < kSide * kSide; ++i)
        maps.push_back(g.Map("grid" + std::to_string(i)));
    const auto at = [&](int x, int y) { return maps[static_cast<size_t>(x + y * kSide)]; };
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (x + 1 < kSide) {
                // Each pair of neighbours gets a link both ways, so a search can also walk back
                // and has to recognise maps it has already passed.
                g.Link(at(x, y), 19, 10, at(x + 1, y), 0, 10);
                g.Link(at(x + 1, y), 0, 10, at(x, y), 19, 10);
            }
            if (y + 1 < kSide) {
                g.Link(at(x, y), 10, 19, at(x, y + 1), 10, 0);
                g.Link(at(x, y + 1), 10, 0, at(x, y), 10, 19);
            }
        }
    for (CNavi_Map* map : maps)
        for (const auto& l : map->Links())
            for (const auto& n : l->GetDestinationMap()->Links())
                Graph::Onward(l.get(), n.get(), 20);
    for (const auto& l : at(0, 0)->Links())
        m.m_startSet.push_back({l.get(), 5});
    m.SetDestination(at(kSide - 1, kSide - 1), -1, -1);
    std::vector<CNavi_Link*> route;
    // Corner to corner takes 19 + 19 = 38 links: 5 for the first and 20 for each of the other 37,
    // 745 in all. There are over 35 billion such routes, so a search that expanded each copy, as
    // the reference does, would never get to this check; that is how a lost bound shows.
    EXPECT_EQ(m.SearchRoute(route, true, false, false, false, 0), 5 + 20 * (2 * (kSide - 1) - 1));
    EXPECT_EQ(route.size(), static_cast<size_t>(2 * (kSide - 1)));
}

} // namespace
