// The route guide's marks on the ground of the fixture map: every second cell of the walking path
// near the player, tinted by the pulse, and the destination marker, drawn by the camera into a
// memory frame and compared byte for byte with the committed image.
#include "WorldFixture.h"
#include "WorldFrames.h"

#include "Golden.h"
#include "ImageFiles.h"
#include "actor/Player.h"
#include "mode/game/FrameTicks.h"
#include "navi/NavigationMgr.h"
#include "state/GameStateMap.h"
#include "world/View.h"

namespace {

/// A 16 × 16 picture: an opaque ring in a colour on a clear middle, so the cell under it shows.
std::vector<uint32_t> Ring(uint32_t colour) {
    std::vector<uint32_t> px(16 * 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (x < 3 || y < 3 || x > 12 || y > 12)
                px[static_cast<size_t>(x + y * 16)] = 0xFF000000u | colour;
    return px;
}

TEST_F(WorldTest, TheGuidesPathAndMarkerLieOnTheGround) {
    WriteScene(maps::SceneSpec{});
    const std::string folder3 = "data/texture/유저인터페이스/navigation_interface3/";
    for (int d = 0; d < 8; ++d)
        folder.Write(
            folder3 + "navi_grid1_" + std::to_string(d) + ".tga",
            imagefiles::Tga(16, 16, Ring(0x20E040u + static_cast<uint32_t>(d) * 0x100020u), true, false));
    for (int f = 1; f <= 4; ++f)
        folder.Write(
            folder3 + "location" + std::to_string(f) + ".tga",
            imagefiles::Tga(16, 16, Ring(0xE02020u + static_cast<uint32_t>(f) * 0x2000u), true, false));
    CGameMode& m = world_frames::WithViewLoaded(MakeMode("velmor.rsw"));
    ASSERT_TRUE(boxes.empty());
    g_mapState.m_curMapName = "velmor";

    // The player on the start cell, a path past the lake and the destination at its end.
    m.m_world->CreatePlayer();
    m.CellToWorld(8, 8, &m.m_world->m_player->m_pos.x, &m.m_world->m_player->m_pos.z);
    CNavigationMgr& navi = g_navigationMgr;
    navi.ResetRoute(true);
    navi.ClearTables();
    auto* velmor = new CNavi_Map(0, "velmor", "Velmor", 16, 16, 5001);
    navi.AddMap(velmor);
    ASSERT_TRUE(navi.BindPathFinder());
    for (int x = 1; x <= 9; ++x)
        navi.m_path.cells.push_back({x, 14, 6, 0});
    for (int y = 13; y >= 8; --y)
        navi.m_path.cells.push_back({9, y, 4, 0});
    navi.m_showPath = true;
    navi.SetDestination(velmor, 9, 8);
    navi.m_showDestMarker = true;

    world_frames::DrawSettledFrames(m);
    EXPECT_TRUE(
        vel::test::golden::MatchesGolden("world/golden/navi_ground.png", vel::test::golden::FrameOf(output)));

    navi.ResetRoute(true);
    navi.ClearSearch();
    navi.ClearTables();
    navi.m_pathFinder.SetAttr(nullptr);
    g_mapState.m_curMapName.clear();
}

} // namespace
