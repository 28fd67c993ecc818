// The world map as it reaches the screen, on a software device at 640 × 480: its bitmap over the
// world-view layer (picture, route and search cells, dungeon marks, the hovered map's preview),
// with the monster display off and on, the party popup of a hovered mark, and the navigation
// help window.
#include "WorldMapFixture.h"

#include "Golden.h"
#include "WindowPicture.h"

#include "3dlib/3dDevice.h"
#include "data/tables/TableHooks.h"
#include "platform/window/MessageBox.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateParty.h"
#include "ui/windows/navi/UINavigationHelpWnd.h"

using namespace vel::test;

// Draws the world map through a real software device and compares the finished frames with stored
// pictures. SetUp replaces the fixture's renderer with one made by the device and fills the world
// view with fixed rectangles and colours, so that the pictures stay reproducible. Each map test
// then moves the mouse, renders through Frame and compares the result. Some parts are placed by
// one repaint and used by the next, which is why tests render and invalidate before the frame they
// compare.
class WorldMapGolden : public WorldMapFixture {
  protected:
    static constexpr int kW = 640, kH = 480;

    void SetUp() override {
        WorldMapFixture::SetUp();
        // Any message box is answered with 1 at once, so a test cannot stop to wait for a dialog.
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        ASSERT_EQ(g_3dDevice.Init(&m_output, nullptr, &dev, nullptr, D3DDEVFLAG_BACKBUFFER), 0u);
        g_3dDevice.SetTexelCalibration(false);
        m_device = g_3dDevice.CreateRenderer();
        // From here on windows draw through the device's renderer; TearDown must point this back
        // before the fixture uses its own renderer again.
        g_renderer = m_device;
        g_windowMgr.SetScreenSize(kW, kH);
        TableHooks& h = GetTableHooks();
        h.getTexture = [](const std::string& name) { return g_texMgr.GetTexture(name.c_str(), false, true); };
        h.drawStretched = [](CTexture* t, int x, int y, int w, int hh) {
            t->DrawSurfaceStretch(x, y, w, hh);
        };
        g_characterState.m_charName = "Mira";
        // Rectangles in screen pixels of the 640 × 480 screen.
        CWorldViewWorld& w = World("Velmeria");
        Area(w, 100, "Velmor", {120, 120, 230, 220},
             {{"velmor.rsw", {130, 130, 220, 210}, "Dusk Wolf", "Lv 9"}});
        // The two maps share the edge y = 170 and fill the area less a margin of ten pixels, so a
        // point above that edge belongs to the first and one below it to the second.
        Area(w, 101, "Eastreach", {300, 110, 420, 230},
             {{"eastreach.rsw", {310, 120, 410, 170}, "Marsh Toad", "Lv 12"},
              {"eastreach_hills.rsw", {310, 170, 410, 220}, "Ember Wisp", "Lv 20"}});
        // The id is below 100, which makes this a labelled region. Its small rectangle and the
        // name box of its map lie apart, so both can be told in the picture.
        Area(w, 1, "Cellar", {170, 260, 186, 276}, {{"cellar01.rsw", {60, 300, 160, 316}, "Cellar 1"}},
             "Lv 5");
        g_worldViewData.m_runColor = 0x96FF5028;
        g_worldViewData.m_dungeonLineColor = 0xDCFFE678;
        g_worldViewData.m_dungeonMarkerColor = 0xDCFFFFFF;
        g_worldViewData.m_selectBoxColor = 0x46FFFF00;
        for (int kind = 0; kind < 16; ++kind)
            g_worldViewData.m_searchIconColor[kind] = 0xA0FFDC3C;
    }
    void TearDown() override {
        // Windows go first, with ProcessInput finishing their removal, while the hooks, textures
        // and renderer they may use still exist.
        g_windowMgr.RemoveAllWindows();
        g_windowMgr.ProcessInput();
        GetTableHooks().getTexture = nullptr;
        GetTableHooks().drawStretched = nullptr;
        InstanceCResMgr().UnloadAll();
        g_texMgr.DestroyAll();
        g_3dDevice.DestroyRenderer(m_device);
        // The device's renderer has just been destroyed, so the global must not keep pointing at
        // it.
        g_renderer = &m_renderer;
        g_3dDevice.Release();
        plat::SetMessageBoxHandler(nullptr);
        WorldMapFixture::TearDown();
    }
    // Renders one whole frame and reads it back from the memory output. The lists are emptied
    // after the flip so that quads of this frame are not drawn again in the next.
    golden::Image Frame() {
        g_renderer->ClearToBackground();
        g_windowMgr.RenderAll();
        g_renderer->DrawScene();
        g_renderer->Flip(false);
        g_renderer->ResetLists();
        return golden::FrameOf(m_output);
    }
    // Fills the route and search lists by hand instead of running a search. The map is opened
    // first because opening it sets these lists from the navigation state.
    UIVmMapWnd* RouteMap() {
        UIVmMapWnd* map = OpenMap();
        g_worldViewData.AddSearchResult("velmor.rsw");
        g_worldViewData.AddSearchResult("eastreach.rsw");
        g_worldViewData.AddSearchResult2("eastreach_hills.rsw", 60);
        g_navigationMgr.m_destMap = m_eastreach;
        return map;
    }

    plat::gfx::MemoryOutput m_output{kW, kH};
    CRenderer* m_device = nullptr;
};

TEST_F(WorldMapGolden, TheMapOverItsLayerWithTheMonstersOffAndOn) {
    UIVmMapWnd* map = RouteMap();
    // The centre of velmor.rsw: (130 + 220) / 2 = 175 and (130 + 210) / 2 = 170.
    map->OnMouseMove(175, 170);
    Frame(); // the preview square is placed by the first repaint
    map->Invalidate();
    EXPECT_TRUE(golden::MatchesGolden("ui/windows/worldmap/golden/worldmap_route.png", Frame(),
                                      golden::UsedFontFiles()));
    map->SendMsg(nullptr, 6, UIVmMapWnd::kCtlMonsters, 0, 0, 0);
    // This point is outside every area, so the second picture shows the monsters without a hovered
    // map.
    map->OnMouseMove(600, 400);
    EXPECT_TRUE(golden::MatchesGolden("ui/windows/worldmap/golden/worldmap_monsters.png", Frame(),
                                      golden::UsedFontFiles()));
    // The manager is global and outlives this test, so the destination set by RouteMap is taken
    // back.
    g_navigationMgr.m_destMap = nullptr;
}

TEST_F(WorldMapGolden, APreviewWithThePartyPopup) {
    CPartyMemberInfo mira, brann;
    mira.m_bValid = brann.m_bValid = 1;
    mira.m_strName = "Mira";
    brann.m_strName = "Brann";
    mira.m_strMapName = brann.m_strMapName = "eastreach.rsw";
    g_partyState.m_partyList = {mira, brann};
    UIVmMapWnd* map = OpenMap();
    // Inside eastreach.rsw, where both members stand, and above the y = 170 edge of the hills map.
    map->OnMouseMove(360, 140);
    Frame();
    map->Invalidate();
    Frame(); // the popup opens beside the preview the previous repaint placed
    map->Invalidate();
    EXPECT_TRUE(golden::MatchesGolden("ui/windows/worldmap/golden/worldmap_party.png", Frame(),
                                      golden::UsedFontFiles()));
    ASSERT_NE(map->m_partyPopupRect, nullptr);
    EXPECT_EQ(map->m_partyPopupRect->x, map->m_previewRect->right + 10);
}

TEST_F(WorldMapGolden, TheNavigationHelpWindow) {
    UIWindow* help = g_windowMgr.MakeWindow(229);
    ASSERT_NE(help, nullptr);
    // The window is composed on its own, without the screen around it, so its position has no
    // effect on the picture.
    EXPECT_TRUE(golden::MatchesGolden("ui/windows/worldmap/golden/navigation_help.png",
                                      golden::ComposedPicture(*help), golden::UsedFontFiles()));
}
