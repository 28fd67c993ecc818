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
    Search(w, "a");
    ASSERT_GT(w->m_resultList->Count(), 1);
    ClickAt(w->m_resultList, 30, 4);
    EXPECT_TRUE(Matches("result_list", w));

    // The route view of a marked cell: the map picture in place of the lists. The guide takes the
    // cell as its destination on a map the tables do not know and stops; back shows the route view.
    ASSERT_TRUE(g_navigationMgr.NavigateToMapPos("velmor", 60, 40));
    g_mapState.m_curMapName = "reef";
    Click(w->m_guideButton);
    Click(w->m_backButton);
    Mouse(-10000, -10000, CMouse::BUTTON_UP); // the button is drawn without the pointer over it
    ASSERT_EQ(g_navigationMgr.m_listView, 1);
    EXPECT_TRUE(Matches("route_view", w));

    // The route list window of a guided destination without steps: the destination line alone.
    // The guide is pressed in the search view, standing on the map of the marked cell.
    ASSERT_TRUE(g_navigationMgr.NavigateToMapPos("velmor", 60, 40));
    StandOn("velmor", 20, 20);
    Click(w->m_guideButton);
    ASSERT_EQ(g_navigationMgr.GetState(), 2);
    ASSERT_EQ(g_navigationMgr.GetRouteStepCount(), 0);
    UIWindow* routeList = g_windowMgr.MakeWindow(314);
    ASSERT_NE(routeList, nullptr);
    EXPECT_TRUE(Matches("route_list", routeList));

    // The compact view while guiding: the next step and the destination.
    Click(w->m_miniButton);
    EXPECT_TRUE(Matches("compact_view", w));
}

// Guiding to Mira from the window's own guide button: her map's picture with the route's points,
// the destination flag on the last, the player's mark and the step and destination texts.
TEST_F(NaviGolden, GuidanceViewWithTheRouteAndBothMarks) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    GuideToMira(w);
    Mouse(-10000, -10000, CMouse::BUTTON_UP);
    const auto& points = g_navigationMgr.m_picturePath;
    ASSERT_GT(points.size(), 2u);
    EXPECT_TRUE(Matches("guidance_view", w));
    // The points before the flag are 2 × 2 dots of the path's colour (blue-green on the picture).
    const golden::Image picture = golden::ComposedPicture(*w);
    const float scale = 266 * 0.0078125f;
    int dots = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const int x = static_cast<int>(static_cast<float>(points[i].first) * scale + 3.0f);
        const int y = static_cast<int>(static_cast<float>(points[i].second) * scale + 46.0f);
        dots += (picture.pixels[static_cast<size_t>(y * picture.width + x)] & 0xFFFFFF) == 0x0AF0F0;
    }
    EXPECT_GT(dots, static_cast<int>(points.size()) / 2);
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
