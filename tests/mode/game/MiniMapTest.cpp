// The corner mini map drawn into memory: the player's arrow, party squares, guild triangles, a
// boss and a quest NPC off the map held at the edge, blinking crosses in and out of their beat.
#include "../../actor/GameActorFixture.h"

#include "Golden.h"
#include "NpcWire.h"
#include "ImageFiles.h"
#include "PlaceWindow.h"
#include "Sprites.h"
#include "StandInSpies.h"
#include "app/Mouse.h"
#include "data/tables/TownInfoMgr.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using actor_test::GameActorTest;

ModeMiniMapMark Blink(int id, int x, int y, uint32_t createdAt) {
    ModeMiniMapMark m;
    m.id = id;
    m.x = x;
    m.y = y;
    m.colour = 0xFFFFFF00;
    m.createdAt = createdAt;
    return m;
}

TEST_F(GameActorTest, TheMiniMapDrawsEachMarkKind) {
    // The mini map is made once a run: one an earlier test left (with its map picture) goes first.
    if (UIWindow* earlier = g_windowMgr.GetWindow(273))
        g_windowMgr.RemoveWindow(earlier);
    ASSERT_NE(g_windowMgr.MakeWindow(273), nullptr);
    const uint32_t now = plat::TimeMs();
    mode->m_partyMarks[1] = {10, 5, static_cast<int32_t>(0xFF3366FFu)};
    mode->m_guildMarks[2] = {4, 12, static_cast<int32_t>(0xFFFFA6D2u)};
    mode->m_showBossMark = 1;
    mode->m_bossPos[0] = 40; // off the map to the east: held at the right edge
    mode->m_bossPos[1] = 8;
    mode->m_questNpcMarks[3] = {8, 40, 1};                    // off to the north: an arrow at the top
    mode->m_miniMapMarks.insert(Blink(1, 3, 3, now - 200));   // shown
    mode->m_miniMapMarks.insert(Blink(2, 12, 12, now - 700)); // between beats
    mode->m_miniMapMarks.insert(Blink(3, 6, 6, now - 16000)); // gone
    g_renderer->ClearToBackground();
    mode->DrawMiniMap();
    g_renderer->DrawScene();
    g_renderer->Flip(false);
    EXPECT_TRUE(
        vel::test::golden::MatchesGolden("mode/game/golden/minimap.png", vel::test::golden::FrameOf(output)));
    EXPECT_EQ(mode->m_miniMapMarks.size(), 2u) << "an unpinned mark goes after 15000 ms";
    EXPECT_EQ(mode->m_lastPlayerMarkCell[0], 8);
    EXPECT_EQ(mode->m_lastBossMarkCell[0], 40);
}

// The town's marks place the zoom window's buttons where they stand (430) or hide them behind an
// arrow at the edge (432), up to the first warp of the list, and only while the window shows them.
TEST_F(GameActorTest, TownMarksPlaceOrHideTheZoomWindowsButtons) {
    // The mini map kept from an earlier test serves as well.
    ASSERT_TRUE(g_windowMgr.GetWindow(273) || g_windowMgr.MakeWindow(273));
    auto* zoom = new SpyWindow;
    PlaceWindowUnderId(14, zoom);
    ASSERT_TRUE(CTownInfoMgr::CreateInstance());
    g_townInfoMgr->AddTownInfo("none", "Smithy", 8, 8, 1);
    g_townInfoMgr->AddTownInfo("none", "Far inn", 40, 8, 2); // east of the map: held at the edge
    g_townInfoMgr->AddTownInfo("none", "Gate", 5, 5, 8);     // the first warp ends the list
    g_townInfoMgr->AddTownInfo("none", "Stall", 6, 6, 1);
    g_windowMgr.m_settings.minimapZoom = 1.0f;
    const auto drawn = [&] {
        zoom->m_msgs.clear();
        mode->DrawMiniMap();
        std::vector<std::pair<intptr_t, intptr_t>> out;
        for (const SpyWindow::Msg& m : zoom->m_msgs)
            if (m.msg == 6)
                out.emplace_back(m.a, m.b);
        return out;
    };
    g_windowMgr.m_settings.minimapObjectFlag = 1;
    EXPECT_EQ(drawn(), (std::vector<std::pair<intptr_t, intptr_t>>{{430, 0}, {432, 1}}));
    g_windowMgr.m_settings.minimapObjectFlag = 0;
    EXPECT_TRUE(drawn().empty());
    CTownInfoMgr::DestroyInstance();
    g_windowMgr.m_settings.minimapObjectFlag = 1;
}

TEST_F(GameActorTest, TheMiniMapShowsTheMapsPictureFromTheInterfaceFolder) {
    // The map's picture lies in the interface folder's Korean-named map folder (a name of its own:
    // the texture cache keeps the missing picture of the map the other tests draw).
    const std::vector<uint32_t> red(16 * 16, 0xFF0000);
    const auto bmp = imagefiles::Bmp24(16, 16, red);
    folder.Write("data/texture/유저인터페이스/map/redfield.bmp", std::string(bmp.begin(), bmp.end()));
    // The name as entering the map leaves it: in the code page.
    std::snprintf(mode->m_minimapName, sizeof mode->m_minimapName, "%s",
                  plat::codepage::K("유저인터페이스\\map\\redfield.bmp").c_str());
    // The corner map draws while its window is open (an earlier test may have left it open).
    g_windowMgr.MakeWindow(273);
    ASSERT_NE(g_windowMgr.GetWindow(273), nullptr);
    const uint32_t savedArgb = g_windowMgr.m_settings.minimapArgb;
    g_windowMgr.m_settings.minimapArgb = 0xFFFFFFFF;
    g_renderer->ClearToBackground();
    mode->DrawMiniMap();
    g_renderer->DrawScene();
    g_renderer->Flip(false);
    // Inside the corner square, away from the player's arrow in its middle.
    const uint32_t inside = output.At(g_renderer->GetWidth() - 140, 20);
    EXPECT_GE(inside >> 16 & 0xFF, 0xE0u) << std::hex << inside;
    EXPECT_LE(inside >> 8 & 0xFF, 0x20u) << std::hex << inside;
    g_windowMgr.m_settings.minimapArgb = savedArgb;
}

// Every quest mark the server sends stands on the corner mini map by its icon, whatever its type:
// only the list of the large mini map's window leaves the marks of type 0 out.
TEST_F(GameActorTest, TheCornerMiniMapShowsTheQuestMarksOfEveryType) {
    ASSERT_TRUE(g_windowMgr.GetWindow(273) || g_windowMgr.MakeWindow(273));
    const uint32_t colours[2] = {0x30C0F0, 0xF0C030};
    for (int icon : {3, 4}) {
        const auto bmp = imagefiles::Bmp24(8, 8, std::vector<uint32_t>(64, colours[icon - 3]));
        folder.Write("data/texture/유저인터페이스/basic_interface/quest_" + std::to_string(icon) + ".bmp",
                     std::string(bmp.begin(), bmp.end()));
    }
    for (const auto& packet : {npcwire::QuestNpcMark(300, 5, 5, 3, 1), npcwire::QuestNpcMark(301, 11, 11, 4, 0)}) {
        std::vector<uint8_t> p = packet;
        ZonePacketTable::Get().HandlerOf(0x0446)(*mode, p.data(), static_cast<uint16_t>(p.size()));
    }
    g_renderer->ClearToBackground();
    mode->DrawMiniMap();
    g_renderer->DrawScene();
    g_renderer->Flip(false);
    const vel::test::golden::Image frame = vel::test::golden::FrameOf(output);
    const auto shows = [&frame](uint32_t colour) {
        return std::any_of(frame.pixels.begin(), frame.pixels.end(), [colour](uint32_t px) {
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(static_cast<int>(px >> shift & 0xFF) - static_cast<int>(colour >> shift & 0xFF)) > 12)
                    return false;
            return true;
        });
    };
    EXPECT_TRUE(shows(colours[0])) << "type 1";
    EXPECT_TRUE(shows(colours[1])) << "type 0";
}

TEST_F(GameActorTest, AWaitingSkillShowsItsLevelBesideThePointer) {
    // Digit d is a (3 + d) × 5 block: each digit of the number can be told apart.
    vel::test::SprFile spr;
    vel::test::ActFile act;
    act.actions.resize(1);
    for (int d = 0; d < 10; ++d) {
        spr.indexed.push_back(vel::test::PatternImage(3 + d, 5));
        vel::test::ActMotionDef motion;
        motion.clips.push_back({});
        motion.clips.back().sprIndex = d;
        act.actions[0].push_back(motion);
    }
    folder.Write("data/sprite/이팩트/숫자.spr", spr.Bytes());
    folder.Write("data/sprite/이팩트/숫자.act", act.Bytes());
    g_mouse.m_x = 40;
    g_mouse.m_y = 60;
    mode->m_targetMode = 1;
    mode->m_targetSkillLevel = 12345; // shown as 9999
    g_renderer->ClearToBackground();
    mode->DrawSkillLevelDigits();
    mode->m_targetSkillLevel = 307;
    g_mouse.m_y = 90;
    mode->DrawSkillLevelDigits();
    mode->m_targetMode = 0;
    g_mouse.m_y = 20;
    mode->DrawSkillLevelDigits(); // nothing waits: nothing drawn
    g_renderer->DrawScene();
    g_renderer->Flip(false);
    EXPECT_TRUE(vel::test::golden::MatchesGolden("mode/game/golden/skill_level_digits.png",
                                                 vel::test::golden::FrameOf(output)));
}

} // namespace
