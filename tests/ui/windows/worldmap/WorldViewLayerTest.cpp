// The world map's screen layer as the renderer gets it: search cells by count class, route cells
// with their bands and the end flag, dungeon marks, the teleport service's growing arrows and the
// airships flying their cycles at 200 pixels a second.
#include "WorldMapFixture.h"

#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "state/ScriptFunctions.h"

#include <cmath>

namespace {

// Corners are checked in the order the quad stores them, which differs by shape: a cell has 0
// upper left and 3 lower right, while an arrow body has 0 and 1 at its start and 2 and 3 at its
// tip.
void ExpectCorner(const SeenQuad& q, int i, float x, float y, const char* what) {
    EXPECT_NEAR(q.x[i], x, 0.01f) << what << " corner " << i;
    EXPECT_NEAR(q.y[i], y, 0.01f) << what << " corner " << i;
}

} // namespace

TEST_F(WorldMapFixture, SearchResultsAreFilledByTheirCountClass) {
    DefaultWorlds();
    // Every class gets a colour of its own, such as 0xFF000001 for class 0 and 0xFF000D01 for
    // class 13, so a cell filled by the wrong class cannot pass by chance.
    for (int kind = 0; kind < 16; ++kind)
        g_worldViewData.m_searchIconColor[kind] = 0xFF000000u + 0x0100u * static_cast<uint32_t>(kind) + 1;
    UIVmMapWnd* map = OpenMap();
    // Counts 4, 19, 49 and 99 give classes 1 to 4 and 100 is already in class 5. From 10000 up the
    // expected classes start again at 10: 10000 gives 10, 10025 gives 13 and 10150 gives 15.
    const struct {
        int count;
        int kind;
    } cases[] = {{10025, 13}, {0, 0}, {4, 1}, {19, 2}, {49, 3}, {99, 4}, {100, 5}, {10000, 10}, {10150, 15}};
    for (const auto& c : cases) {
        // The list is emptied for each case, since a result left from the last count would add
        // quads and break the size check below.
        g_worldViewData.ClearSearchList2();
        ASSERT_TRUE(g_worldViewData.AddSearchResult2("eastreach.rsw", c.count));
        m_renderer.ResetLists();
        map->DrawSearchResults();
        const std::vector<SeenQuad> q = Quads();
        ASSERT_EQ(q.size(), 2u) << c.count;
        EXPECT_EQ(q[0].colour, g_worldViewData.m_searchIconColor[c.kind]) << c.count;
        ExpectCorner(q[0], 0, 501, 201, "inset cell");
        ExpectCorner(q[0], 3, 619, 279, "inset cell");
        EXPECT_EQ(q[1].colour, 0xFFFFFFFFu);
    }
    // A result of another world is left out.
    g_worldViewData.m_currentWorld = 1;
    // Nothing resets the renderer's lists between the loop's last read and this draw, so the empty
    // result also relies on Quads handing out each quad once.
    map->DrawSearchResults();
    EXPECT_TRUE(Quads().empty());
}

TEST_F(WorldMapFixture, RouteCellsAreLinkedAndTheDestinationFlagged) {
    DefaultWorlds();
    g_worldViewData.m_runColor = 0xC0FF5028;
    UIVmMapWnd* map = OpenMap();
    g_worldViewData.ClearSearchList();
    // The island sits between the two cells on purpose: skipping it must not make Velmor and
    // Eastreach neighbours, or a band would be drawn as a fourth quad.
    for (const char* name : {"velmor.rsw", "isle.rsw", "eastreach.rsw"})
        ASSERT_TRUE(g_worldViewData.AddSearchResult(name));
    g_navigationMgr.m_destMap = m_eastreach;
    m_renderer.ResetLists();
    map->DrawRouteSteps();
    std::vector<SeenQuad> q = Quads();
    // Two cells of this world, no band across the island of the other world, the end flag.
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].colour, 0xC0FF5028u);
    EXPECT_EQ(q[1].colour, 0xC0FF5028u);
    ASSERT_EQ(WithTexture(q, "wv_end.bmp").size(), 1u);
    const SeenQuad flag = WithTexture(q, "wv_end.bmp")[0];
    EXPECT_EQ(flag.colour, 0xCCFFFFFFu);
    // Lower right corner on the inset cell's centre (560, 240); the flag picture is 20 × 24.
    ExpectCorner(flag, 3, 560, 240, "end flag");
    ExpectCorner(flag, 0, 540, 216, "end flag");

    // Consecutive cells of one world are joined by a band between their centres.
    g_worldViewData.ClearSearchList();
    g_worldViewData.AddSearchResult("velmor.rsw");
    g_worldViewData.AddSearchResult("eastreach.rsw");
    // The flag needs the destination to be the last entry of the route. Velmor is the first here,
    // so the flag stays away although the destination is on the route.
    g_navigationMgr.m_destMap = m_velmor; // not the last entry: no flag
    map->DrawRouteSteps();
    q = Quads();
    const std::vector<SeenQuad> band = WithTexture(q, "wv_airf2.bmp");
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(band[0].colour, 0x99FFFFFFu);
    // Corners 0 and 1 are the band's start and 2 and 3 its end, so each pair's mean lies on the
    // centre line whichever side comes first: from x 250 in Velmor to x 560 in Eastreach.
    EXPECT_NEAR((band[0].x[0] + band[0].x[1]) / 2, 250, 0.01f);
    EXPECT_NEAR((band[0].x[2] + band[0].x[3]) / 2, 560, 0.01f);
    EXPECT_NEAR(std::abs(band[0].y[1] - band[0].y[0]), 10, 0.01f) << "half width 5 on each side";
    EXPECT_TRUE(WithTexture(q, "wv_end.bmp").empty());
    // The navigation manager is a global and outlives this test, so the map pointer must not stay
    // in it.
    g_navigationMgr.m_destMap = nullptr;
}

TEST_F(WorldMapFixture, DungeonsShowTheirMarkAndTheHoveredOneAtFullStrength) {
    DefaultWorlds();
    g_worldViewData.m_dungeonLineColor = 0x80FFE678;
    g_worldViewData.m_dungeonMarkerColor = 0x80FFFFFF;
    UIVmMapWnd* map = OpenMap();
    m_renderer.ResetLists();
    map->DrawDungeonMarks();
    std::vector<SeenQuad> q = Quads();
    ASSERT_EQ(q.size(), 3u) << "line, position picture, name box";
    EXPECT_EQ(q[0].colour, 0x80FFE678u);
    EXPECT_EQ(WithTexture(q, "wv_dunpos.bmp").at(0).colour, 0x80FFFFFFu);
    const SeenQuad box = WithTexture(q, "wv_dunselect.bmp").at(0);
    ExpectCorner(box, 0, 200, 400, "name box");
    // The point lies 50 right of and 10 below the name box's upper left corner at (200, 400), so
    // hovering the name is enough to select the dungeon.
    map->OnMouseMove(250, 410);
    map->DrawDungeonMarks();
    q = Quads();
    // The OR forces the alpha to full whatever alpha the select colour has. The test sets no
    // select colour itself and compares with the one in force.
    EXPECT_EQ(q[0].colour, g_worldViewData.m_dungeonSelectColor | 0xFF000000u);
    EXPECT_EQ(WithTexture(q, "wv_dunselect.bmp").at(0).colour, 0xFFFFFFFFu);
}

TEST_F(WorldMapFixture, TeleportArrowsGrowWithinOneSecond) {
    DefaultWorlds();
    UIVmMapWnd* map = OpenMap();
    // Opening the map reads the lists from the scripts; here they are given after.
    g_dedirServiceMapList["velmor.rsw"] = {"eastreach.rsw", "velmor.rsw", "nowhere.rsw", "eastreach.rsw"};
    map->OnMouseMove(250, 240);
    // The advances add up to 0, 500, 1000 and 1700 ms. The arrow covers the 200 pixels from x 300
    // to 500 in one second, so at 500 ms the tip is at 300 + 200 * 0.5 = 400. From 1000 ms on it
    // stays at 500 and the head is gone.
    const struct {
        uint32_t advance;
        float tip;
        bool head;
    } steps[] = {{0, 300, true}, {500, 400, true}, {500, 500, false}, {700, 500, false}};
    for (const auto& s : steps) {
        plat::SetManualClock(true, plat::TimeMs() + s.advance);
        m_renderer.ResetLists();
        map->DrawWorldView();
        const std::vector<SeenQuad> q = Quads();
        const std::vector<SeenQuad> bodies = WithTexture(q, "maparrow_body.bmp");
        // Two arrows to Eastreach; none to Velmor itself (no direction) nor to a map not shown.
        ASSERT_EQ(bodies.size(), 2u) << s.advance;
        const SeenQuad& b = bodies[0];
        EXPECT_EQ(b.colour, 0xAAFFFFFFu);
        ExpectCorner(b, 0, 300, 240, "exit point");
        ExpectCorner(b, 1, 300, 250, "exit point, one width aside");
        ExpectCorner(b, 2, s.tip, 240, "tip");
        ExpectCorner(b, 3, s.tip, 250, "far tip corner");
        const std::vector<SeenQuad> heads = WithTexture(q, "maparrow_head.bmp");
        EXPECT_EQ(heads.size(), s.head ? 2u : 0u) << s.advance;
        if (s.head) {
            // The head is centred on the tip, at the middle of the 10 pixel wide body (y 245), and
            // reaches 10 pixels to each side: with the tip at 400 it runs from 390 to 410.
            ExpectCorner(heads[0], 0, s.tip - 10, 245, "head base");
            ExpectCorner(heads[0], 3, s.tip + 10, 245, "head point");
        }
        // At 0 ms the body has no length, the case where dividing by the length would give NaN or
        // infinite corners.
        for (const SeenQuad& quad : q)
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(std::isfinite(quad.x[i]) && std::isfinite(quad.y[i]));
    }
    // The sprite stands on Velmor's upper right corner and its hole is kept.
    EXPECT_EQ(map->m_spriteHole[2] + map->m_spriteHole[0], 2 * 300);
    EXPECT_EQ(map->m_spriteHole[3], 200);
    // Away from the service map the arrows go at once.
    map->OnMouseMove(560, 240);
    map->DrawWorldView();
    EXPECT_TRUE(WithTexture(Quads(), "maparrow_body.bmp").empty());
    EXPECT_TRUE(map->m_teleportService.m_sourceName.empty());
}

TEST_F(WorldMapFixture, TheScriptsListsAreReadAgainNotAppendedTwice) {
    // Start-up's wiring: the functions join the main state's list, which opening the state registers.
    InstallWorldMapLuaFunctions();
    InstallScriptFunctions();
    CLuaScript script;
    script.Open();
    // The hook holds a reference to the local script, so it must be cleared before the test
    // returns.
    GetDataHooks().mainScript = [&script] { return &script; };
    ASSERT_EQ(luaL_dostring(script.GetState(),
                            "function ReadDedirMoveMapServiceInfo()\n"
                            "  AddItmeTokafraServiceMapList('velmor.rsw', 'demo.rsw')\n"
                            "  AddItmeTokafraServiceMapList('velmor.rsw', 'eastreach.rsw')\n"
                            "end\n"
                            "function ReadDedirMiniMapPosInfo()\n"
                            "  AddItmeToExceptionMiniMapPosList('velmor.rsw', 10.7, -3.2)\n"
                            "  AddItmeToExceptionMiniMapPosList('demo.rsw', 0/0, 1e300)\n"
                            "end\n"),
              0);
    // Constructing the service object runs both script functions. With appending, the second pass
    // would leave four entries instead of two.
    for (int i = 0; i < 2; ++i) {
        CDedirMoveMapServiceInfo service;
        EXPECT_EQ(g_dedirServiceMapList["velmor.rsw"],
                  (std::vector<std::string>{"demo.rsw", "eastreach.rsw"}));
    }
    // Positions are cut towards zero, not rounded down: 10.7 gives 10 and -3.2 gives -3.
    EXPECT_EQ(g_dedirMiniMapPosExceptions["velmor.rsw"], std::make_pair(10.0f, -3.0f));
    EXPECT_EQ(g_dedirMiniMapPosExceptions["demo.rsw"].first, 0.0f) << "NaN gives 0";
    EXPECT_EQ(g_dedirMiniMapPosExceptions["demo.rsw"].second, 2147483647.0f) << "too large gives the limit";
    EXPECT_TRUE(CDedirMoveMapServiceInfo::IsServiceMap("velmor.rsw"));
    EXPECT_FALSE(CDedirMoveMapServiceInfo::IsServiceMap("Velmor.rsw"));
    // Wrong argument kinds are Lua errors, the lists untouched.
    for (const char* bad :
         {"AddItmeTokafraServiceMapList('velmor.rsw', {})", "AddItmeTokafraServiceMapList()",
          "AddItmeToExceptionMiniMapPosList('velmor.rsw', 'x', 1)"})
        EXPECT_NE(luaL_dostring(script.GetState(), bad), 0) << bad;
    EXPECT_EQ(g_dedirServiceMapList["velmor.rsw"].size(), 2u);
    GetDataHooks().mainScript = nullptr;
    GetDataHooks().registerMainFunctions = nullptr;
}

// ---------------------------------------------------------------- airships

namespace {

/// Invented lines: route A circles north, south and back; route B shares the hub.
const std::vector<SFlyingShipRouteRow>& InventedLines() {
    // The rows are static because the routes are given their address and read them after this
    // function has returned. Kind 1 rows serve route A and kind 0 rows route B; each cycle starts
    // and ends at its hovered stop.
    static const std::vector<SFlyingShipRouteRow> rows = {
        {1, "north.rsw", {"north.rsw", "south.rsw", "hub.rsw", "north.rsw"}},
        {1, "south.rsw", {"south.rsw", "hub.rsw", "north.rsw", "south.rsw"}},
        {1, "hub.rsw", {"hub.rsw", "north.rsw", "south.rsw", "hub.rsw"}},
        {0, "hub.rsw", {"hub.rsw", "isle.rsw", "hub.rsw"}},
    };
    return rows;
}

} // namespace

// Puts three stops on a right angle with easy distances, 400 pixels from north to south and 300
// from south to hub, and swaps the invented tables in once the map is open.
class AirshipTest : public WorldMapFixture {
  protected:
    void SetUp() override {
        WorldMapFixture::SetUp();
        CWorldViewWorld& w = World("Velmeria");
        // Centres (100, 100), (100, 500), (400, 500).
        Area(w, 100, "Lines", {0, 20, 1000, 700},
             {{"north.rsw", {80, 80, 120, 120}},
              {"south.rsw", {80, 480, 120, 520}},
              {"hub.rsw", {380, 480, 420, 520}}});
        m_map = OpenMap();
        m_map->m_routeA.SetTable(&InventedLines());
        m_map->m_routeB.SetTable(&InventedLines());
    }
    // Moves the clock on before drawing, so the ship's step covers exactly these milliseconds. The
    // lists are reset first and hold this frame's quads alone.
    void Frame(uint32_t ms) {
        plat::SetManualClock(true, plat::TimeMs() + ms);
        m_renderer.ResetLists();
        m_map->DrawWorldView();
    }
    UIVmMapWnd* m_map = nullptr;
};

TEST_F(AirshipTest, TheAirshipFliesEachLegAt200PixelsASecond) {
    m_map->OnMouseMove(100, 100);
    // A frame of 0 ms builds the cycle for the hovered stop without moving the ship.
    Frame(0);
    CFlyingShipRouteInfo& a = m_map->m_routeA;
    ASSERT_EQ(a.m_stops.size(), 4u) << "north, south, hub, north";
    EXPECT_EQ(a.m_stops[1].name, "south.rsw");
    EXPECT_FLOAT_EQ(a.m_legLength, 400);
    EXPECT_FLOAT_EQ(a.m_fraction, 0);
    Frame(1000);
    EXPECT_EQ(a.m_leg, 0);
    EXPECT_FLOAT_EQ(a.m_fraction, 0.5f);
    // Bands on all three legs, and the ship half way down the first leg, facing south.
    const std::vector<SeenQuad> q = Quads();
    EXPECT_EQ(WithTexture(q, "wv_airf3.bmp").size(), 3u);
    const std::vector<SeenQuad> ship = WithTexture(q, "wv_airplen32.bmp");
    ASSERT_EQ(ship.size(), 1u);
    EXPECT_NEAR((ship[0].y[0] + ship[0].y[1]) / 2, ship[0].y[2] + 40, 1.0f) << "nose 2g ahead of the base";
    EXPECT_FALSE(WithTexture(q, "wv_airf.bmp").empty()) << "a trail of dashes behind it";
    // The flight time is now 2001 ms, or 400.2 pixels at 200 a second, just past the 400 pixel
    // leg. The short frame after it lets the new leg be in place before it is read.
    Frame(1001);
    Frame(16);
    EXPECT_EQ(a.m_leg, 1) << "past the leg's end: the next leg";
    EXPECT_FLOAT_EQ(a.m_legLength, 300);
    EXPECT_FALSE(m_map->m_routeB.m_active) << "north is not a stop of route B";
}

TEST_F(AirshipTest, TrackingIsKeptAcrossStopsAndResetByAFrameWithout) {
    m_map->OnMouseMove(100, 100);
    Frame(0);
    Frame(1000);
    CFlyingShipRouteInfo& a = m_map->m_routeA;
    m_map->OnMouseMove(100, 500);
    Frame(10);
    EXPECT_EQ(a.m_stops[0].name, "north.rsw") << "the first cycle is kept with the ship's place";
    // After 1000 ms the ship has flown 200 pixels. The 10 ms frame over the other stop adds 2
    // more, where a restart would have left only 2.
    EXPECT_GT(a.m_travelled, 200);
    // No stop lies at this point. It takes a drawn frame here to drop the cycle; moving straight
    // from stop to stop keeps it.
    m_map->OnMouseMove(600, 300);
    Frame(10);
    EXPECT_FALSE(a.m_active);
    EXPECT_EQ(a.m_leg, 0);
    EXPECT_FLOAT_EQ(a.m_travelled, 0);
    m_map->OnMouseMove(101, 500);
    Frame(10);
    EXPECT_EQ(a.m_stops[0].name, "south.rsw") << "the next hovered stop builds its own cycle";
}

TEST_F(AirshipTest, AStopOfBothLinesFliesBothAirships) {
    m_map->OnMouseMove(400, 500);
    Frame(0);
    Frame(100);
    EXPECT_TRUE(m_map->m_routeA.m_active);
    EXPECT_TRUE(m_map->m_routeB.m_active);
    // Without isle the row hub, isle, hub shrinks to hub, hub. That leg has length 0 and no
    // direction, so route B is active but the single ship drawn is route A's.
    EXPECT_EQ(m_map->m_routeB.m_stops.size(), 2u) << "isle is not in the first world: left out";
    EXPECT_EQ(WithTexture(Quads(), "wv_airplen32.bmp").size(), 1u) << "route B's stops share one centre";
}

TEST(FlyingShipRouteTable, HoldsThePartsLines) {
    // The first name of each row is also its hovered stop. Rows of one kind are the same round
    // trip begun at different stops, so a change to a line has to be made in all of them.
    const std::vector<std::pair<int, std::vector<std::string>>> expected = {
        {1, {"einbroch", "lighthalzen", "einbroch", "yuno", "hugel", "yuno", "einbroch"}},
        {1, {"lighthalzen", "einbroch", "yuno", "hugel", "yuno", "einbroch", "lighthalzen"}},
        {1, {"hugel", "yuno", "einbroch", "lighthalzen", "einbroch", "yuno", "hugel"}},
        {1, {"yuno", "einbroch", "lighthalzen", "einbroch", "yuno", "hugel", "yuno"}},
        {0, {"izlude", "yuno", "ra_fild12", "izlude"}},
        {0, {"ra_fild12", "izlude", "yuno", "ra_fild12"}},
        {0, {"yuno", "ra_fild12", "izlude", "yuno"}},
    };
    const std::vector<SFlyingShipRouteRow>& table = FlyingShipRouteTable();
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].kind, expected[i].first);
        EXPECT_EQ(std::string(table[i].hovered), expected[i].second[0] + ".rsw");
        ASSERT_EQ(table[i].stops.size(), expected[i].second.size());
        for (size_t j = 0; j < table[i].stops.size(); ++j)
            EXPECT_EQ(std::string(table[i].stops[j]), expected[i].second[j] + ".rsw");
    }
}
