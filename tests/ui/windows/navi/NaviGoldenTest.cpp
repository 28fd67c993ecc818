// The navigation windows drawn from the generated client folder's pictures and our fonts, each
// compared with its committed golden image. Rewritten only with --update.
#include "NaviFixture.h"

#include "NaviTables.h"
#include "Sprites.h"
#include "WindowPicture.h"
#include "data/lua/LuaScript.h"
#include "platform/text/Codepage.h"
#include "state/GameStateJobs.h"
#include "state/GameStateSprites.h"
#include "platform/time/Random.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/windows/navi/UIListBox_NaviSearch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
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

// The NPC's figure: its job, sex and head from the nine looks its record carries in the tables'
// files; an NPC whose first look is 0 shows its own sprite instead, and a monster its own.
TEST_F(NaviGolden, NpcFiguresFollowTheirRecordsAndMonstersShowTheirSprite) {
    g_spriteState.InstallResourceNames();
    g_jobState.InitJobNames();
    // A one-motion act and its sprite: a solid w × h image of palette index `index` centred at
    // (0, y), its attach point at (0, attachY).
    const auto write = [](const std::string& act, const std::string& spr, int w, int h, uint8_t index, int y,
                          int attachY) {
        vel::test::ActFile file;
        file.actions.assign(1, std::vector<vel::test::ActMotionDef>(1));
        vel::test::ActClip clip;
        clip.y = y;
        file.actions[0][0].clips.push_back(clip);
        file.actions[0][0].attach = {{0, attachY, 1}};
        vel::test::SprFile sprite;
        sprite.indexed.push_back(
            vel::test::SprIndexedImage{w, h, std::vector<uint8_t>(size_t(w * h), index), {}, false});
        for (const auto& [name, bytes] : {std::pair{act, file.Bytes()}, std::pair{spr, sprite.Bytes()}}) {
            std::string path = "data/sprite/" + plat::codepage::ToUtf8(name, 949);
            std::replace(path.begin(), path.end(), '\\', '/');
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
        }
    };
    constexpr int kJob = 1, kSex = 1, kHead = 2;
    // The body stands on its point; the head sits on the body's top.
    write(g_spriteState.GetBodyActName(kJob, kSex, 0), g_spriteState.GetBodySprName(kJob, kSex, 0), 20, 40, 10,
          -20, -40);
    int style = kHead;
    const std::string headAct = g_spriteState.GetHeadActName(kJob, kSex, style);
    style = kHead;
    write(headAct, g_spriteState.GetHeadSprName(kJob, kSex, style), 12, 12, 3, 0, 6);
    // Tova (class 1002) and the Dusk Wolf's (class 1003) own sprites.
    const std::string tova = g_jobState.GetJobName(1002), wolf = g_jobState.GetJobName(1003);
    write(plat::codepage::K("npc\\") + tova + ".act", plat::codepage::K("npc\\") + tova + ".spr", 30, 30, 5, -15, 0);
    write(plat::codepage::K("몬스터\\") + wolf + ".act", plat::codepage::K("몬스터\\") + wolf + ".spr", 24, 24, 7,
          -12, 0);

    // The tables as the client reads them: Mira with her looks, Tova with none.
    navi::NaviTables t;
    t.maps = {{"velmor", "Velmor Town", 5001, 200, 160}};
    t.npcs = {{"velmor", 1, 100, 0, "Mira", "", 40, 50}, {"velmor", 2, 100, 1002, "Tova", "", 60, 70}};
    t.mobs = {{"velmor", 3, 300, 60 << 16 | 1003, "Dusk Wolf", "DUSK_WOLF", 12, 0}};
    t.picks = {{"velmor", 40, 50, {kJob, kSex, 0, kHead, 0, 0, 0, 0, 0}}, {"velmor", 60, 70, {0, 1, 0, 2}}};
    CLuaScript lua;
    lua.Open();
    ASSERT_EQ(luaL_dostring(lua.GetState(), t.ToLua().c_str()), 0) << lua_tostring(lua.GetState(), -1);
    g_navigationMgr.ClearTables();
    ASSERT_TRUE(g_navigationMgr.LoadLuaTables(&lua));

    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    // The colours in the figure's box.
    const auto colours = [w] {
        const golden::Image picture = golden::ComposedPicture(*w);
        std::set<uint32_t> seen;
        for (int y = 45; y < 45 + 116; ++y)
            for (int x = 147; x < 147 + 116; ++x)
                seen.insert(picture.pixels[static_cast<size_t>(y * picture.width + x)] & 0xFFFFFF);
        return seen;
    };
    ChooseTarget("Mira");
    ASSERT_EQ(g_navigationMgr.GetRouteTarget().kind, 2);
    const std::set<uint32_t> mira = colours();
    EXPECT_TRUE(Matches("npc_figure", w));
    ChooseTarget("Tova");
    ASSERT_EQ(g_navigationMgr.GetRouteTarget().kind, 2);
    const std::set<uint32_t> own = colours();
    EXPECT_TRUE(Matches("npc_own_sprite", w));
    // Body and head make two colours that Tova's one sprite does not show, and hers is not theirs.
    std::vector<uint32_t> onlyMira, onlyTova;
    std::set_difference(mira.begin(), mira.end(), own.begin(), own.end(), std::back_inserter(onlyMira));
    std::set_difference(own.begin(), own.end(), mira.begin(), mira.end(), std::back_inserter(onlyTova));
    EXPECT_GE(onlyMira.size(), 2u);
    EXPECT_GE(onlyTova.size(), 1u);

    // A monster shows its own sprite, found by its class under the monsters' folder first.
    ChooseTarget("Dusk Wolf");
    ASSERT_EQ(g_navigationMgr.GetRouteTarget().kind, 3);
    const std::set<uint32_t> monster = colours();
    EXPECT_TRUE(Matches("monster_preview", w));
    std::vector<uint32_t> onlyWolf;
    std::set_difference(monster.begin(), monster.end(), own.begin(), own.end(), std::back_inserter(onlyWolf));
    EXPECT_GE(onlyWolf.size(), 1u);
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
