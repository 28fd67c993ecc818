// The navigation windows drawn from the generated client folder's pictures and our fonts, each
// compared with its committed golden image. Rewritten only with --update.
#include "NaviFixture.h"

#include "WindowPicture.h"
#include "platform/time/Random.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/windows/navi/UIListBox_NaviSearch.h"

#include <string>

namespace {

using namespace vel::test;

class NaviGolden : public NaviFixture {
  protected:
    void SetUp() override {
        NaviFixture::SetUp();
        plat::SeedRandom(1);
    }
    static ::testing::AssertionResult Matches(const char* name, UIWindow* w) {
        return golden::MatchesGolden(std::string("ui/windows/navi/golden/") + name + ".png",
                                     golden::ComposedPicture(*w), golden::UsedFontFiles());
    }
};

} // namespace

TEST_F(NaviGolden, ResultListRouteListAndCompactView) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    // The result list: a search for "a" finds both maps' names and the NPC and the monster.
    w->m_searchEdit->SetText("a");
    w->SendMsg(w->m_searchEdit, 0, 0, 0, 0, 0);
    ASSERT_GT(w->m_resultList->Count(), 1);
    ClickAt(w->m_resultList, 30, 4);
    EXPECT_TRUE(Matches("result_list", w));

    // The route view of a marked cell: the map picture in place of the lists.
    ASSERT_TRUE(g_navigationMgr.NavigateToMapPos("velmor", 60, 40));
    g_navigationMgr.m_listView = 1;
    w->Relayout();
    EXPECT_TRUE(Matches("route_view", w));

    // The route list window of a guided destination without steps: the destination line alone.
    g_navigationMgr.m_destMap = m_velmor;
    g_navigationMgr.m_destX = 60, g_navigationMgr.m_destY = 40;
    UIWindow* routeList = g_windowMgr.MakeWindow(314);
    ASSERT_NE(routeList, nullptr);
    EXPECT_TRUE(Matches("route_list", routeList));

    // The compact view while guiding: the next step and the destination.
    g_navigationMgr.m_state = 2;
    w->SendMsg(nullptr, 6, kCtlMinimise, 0, 0, 0);
    EXPECT_TRUE(Matches("compact_view", w));
}

TEST_F(NaviGolden, MapPickViewWithItsHintAndCrossHair) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(g_navigationMgr.NavigateToMapPos("velmor", 1000, 0));
    w->SendMsg(nullptr, 6, UINavigationV4Wnd::kCtlShare, 0, 0, 0);
    ASSERT_EQ(g_navigationMgr.m_listView, 2);
    int x = 100, y = 150;
    w->LocalToScreen(&x, &y);
    g_mouse.m_x = x, g_mouse.m_y = y;
    EXPECT_TRUE(Matches("map_pick", w));
    plat::AdvanceTime(5000);
    EXPECT_TRUE(Matches("map_pick_after_hint", w));
}

TEST_F(NaviGolden, RoadIconPicker) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 40, 6, 0, 0, 0);
    UIWindow* picker = g_windowMgr.MakeWindow(306);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(Matches("road_icon_picker", picker));
}
