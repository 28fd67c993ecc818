// The route guide's calls into the world map while it is open: the target, the search results
// and the route become the world view's lists; without the map they stay as they were. And the
// navigation help window the navigation window's help button toggles.
#include "WorldMapFixture.h"

#include "ui/controls/UITextViewer.h"
#include "ui/windows/navi/UINavigationHelpWnd.h"

namespace {

std::vector<std::string> MapsOf(const std::list<CWorldViewMapRef>& list) {
    std::vector<std::string> out;
    for (const CWorldViewMapRef& r : list)
        out.push_back(r.mapName + ":" + std::to_string(r.count));
    return out;
}

} // namespace

TEST_F(WorldMapFixture, MarkingAMapPositionSelectsItsMapOnlyWhileTheMapIsOpen) {
    DefaultWorlds();
    ASSERT_TRUE(g_navigationMgr.NavigateToMapPos("eastreach", 10, 20));
    EXPECT_TRUE(g_worldViewData.m_currentMap.mapName.empty()) << "no world map: nothing selected";
    UIVmMapWnd* map = OpenMap();
    EXPECT_EQ(g_worldViewData.m_currentMap.mapName, "eastreach.rsw") << "the map shows the target on opening";
    ASSERT_TRUE(g_navigationMgr.NavigateToMapPos("velmor", 1000, 0));
    EXPECT_EQ(g_worldViewData.m_currentMap.mapName, "velmor.rsw");
    map->m_isDirty = 0;
    ASSERT_TRUE(g_navigationMgr.NavigateToMapPos("eastreach", 5, 5));
    EXPECT_EQ(g_worldViewData.m_currentMap.mapName, "eastreach.rsw");
    EXPECT_EQ(map->m_isDirty, 1);
}

TEST_F(WorldMapFixture, SearchResultsBecomeTheSecondListWithTheirCounts) {
    DefaultWorlds();
    UIVmMapWnd* map = OpenMap();
    Open(); // the navigation window: a search then refreshes the map's results
    ASSERT_TRUE(g_navigationMgr.SearchByText("Dusk", 0, 0));
    EXPECT_EQ(MapsOf(g_worldViewData.m_search2), (std::vector<std::string>{"eastreach.rsw:60"}));
    ASSERT_TRUE(g_navigationMgr.SearchByText("Mira", 0, 0));
    EXPECT_EQ(MapsOf(g_worldViewData.m_search2), (std::vector<std::string>{"velmor.rsw:10000"}));

    // A search without results empties the list and leaves the map untouched.
    map->m_isDirty = 0;
    g_navigationMgr.m_results.clear();
    map->ShowSearchResults();
    EXPECT_TRUE(g_worldViewData.m_search2.empty());
    EXPECT_EQ(map->m_isDirty, 0);

    // The map's own search box searches without showing the navigation window.
    map->m_searchEdit->SetText("Dusk");
    map->SendMsg(map->m_searchEdit, 0, 0, 0, 0, 0);
    EXPECT_EQ(MapsOf(g_worldViewData.m_search2), (std::vector<std::string>{"eastreach.rsw:60"}));
    EXPECT_TRUE(g_navigationMgr.m_windowHidden);
}

TEST_F(WorldMapFixture, TheNavigationWindowsListsSelectTheTargetOnTheMap) {
    DefaultWorlds();
    UINavigationV4Wnd* nav = Open();
    UIVmMapWnd* map = OpenMap();
    nav->m_searchEdit->SetText("Dusk");
    nav->SendMsg(nullptr, 6, UINavigationV4Wnd::kCtlSearch, 0, 0, 0);
    EXPECT_EQ(MapsOf(g_worldViewData.m_search2), (std::vector<std::string>{"eastreach.rsw:60"}));
    EXPECT_TRUE(g_worldViewData.m_currentMap.mapName.empty());
    nav->m_resultList->m_selected = 0;
    nav->SendMsg(nullptr, 6, UINavigationV4Wnd::kCtlResultList, 0, 0, 0);
    EXPECT_EQ(g_worldViewData.m_currentMap.mapName, "eastreach.rsw");
    g_worldViewData.ClearCurrentMap();
    nav->SelectEntry(0);
    EXPECT_EQ(g_worldViewData.m_currentMap.mapName, "eastreach.rsw");
    // No route followed: the route list is emptied and the map left alone.
    g_worldViewData.AddSearchResult("velmor.rsw");
    map->m_isDirty = 0;
    map->ShowNavigationRoute();
    EXPECT_TRUE(g_worldViewData.m_search.empty());
    EXPECT_EQ(map->m_isDirty, 0);
    // A target without a map clears the selection.
    g_navigationMgr.ClearRouteTarget();
    map->ShowNavigationTarget();
    EXPECT_TRUE(g_worldViewData.m_currentMap.mapName.empty());
}

TEST_F(WorldMapFixture, TheHelpWindowListsItsLinesAndClosesByItsButton) {
    UINavigationV4Wnd* nav = Open();
    nav->SendMsg(nullptr, 6, UINavigationV4Wnd::kCtlHelp, 0, 0, 0);
    auto* help = dynamic_cast<UINavigationHelpWnd*>(g_windowMgr.GetWindow(229));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->m_w, 310);
    EXPECT_EQ(help->m_h, 200);
    EXPECT_EQ(help->m_x, 100);
    EXPECT_EQ(help->m_y, 100);
    EXPECT_EQ(g_windowMgr.MakeWindow(229), nullptr) << "one at most";
    ASSERT_NE(help->m_textViewer, nullptr);
    ASSERT_GE(help->m_textViewer->Count(), 30);
    EXPECT_EQ(help->m_textViewer->m_items.front(), GetMsgString(2241));
    const std::string last = GetMsgString(3218);
    EXPECT_EQ(last.substr(last.size() - help->m_textViewer->m_items.back().size()),
              help->m_textViewer->m_items.back())
        << "the last text ends the list";
    help->SendMsg(nullptr, 0, 0, 0, 0, 0);
    help->SendMsg(nullptr, 1, 0, 0, 0, 0);
    EXPECT_FALSE(Posted(help)) << "Enter and Escape do nothing";
    nav->SendMsg(nullptr, 6, UINavigationV4Wnd::kCtlHelp, 0, 0, 0);
    EXPECT_TRUE(Posted(help)) << "the help button again closes it";
    g_windowMgr.ProcessInput();
    nav->SendMsg(nullptr, 6, UINavigationV4Wnd::kCtlHelp, 0, 0, 0);
    help = dynamic_cast<UINavigationHelpWnd*>(g_windowMgr.GetWindow(229));
    ASSERT_NE(help, nullptr);
    help->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_TRUE(Posted(help));
}

TEST_F(WorldMapFixture, AFollowedRouteBecomesTheFirstListWithItsDestination) {
    DefaultWorlds();
    auto* gate = new CNavi_Link(200, 0, "East Gate", "", 190, 80, m_velmor, m_eastreach, 5, 80);
    m_velmor->AddLink(gate);
    CNavigationMgr& nav = g_navigationMgr;
    nav.m_route = {gate};
    nav.m_destMap = m_eastreach;
    nav.m_state = 2;
    UIVmMapWnd* map = OpenMap();
    EXPECT_EQ(MapsOf(g_worldViewData.m_search), (std::vector<std::string>{"velmor.rsw:0", "eastreach.rsw:0"}))
        << "the step's map, then the destination's, each once";
    // Called again (the guide button does) it lists them anew and repaints the map.
    g_worldViewData.ClearSearchList();
    map->m_isDirty = 0;
    map->ShowNavigationRoute();
    EXPECT_EQ(g_worldViewData.m_search.size(), 2u);
    EXPECT_EQ(map->m_isDirty, 1);
    g_windowMgr.DeleteWindow(140);
    g_windowMgr.ProcessInput();
    g_worldViewData.ClearSearchList();
    nav.m_state = 0;
    nav.m_route.clear();
    nav.m_destMap = nullptr;
}
