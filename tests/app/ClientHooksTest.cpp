// The start-up wiring of the hooks through which the lower layers ask the game: the function the
// client's start-up calls sets every one, and each hook it leaves out is named.
#include "AppFixture.h"
#include "Sprites.h"

#include "app/ClientHooks.h"
#include "3dlib/TextDC.h"
#include "data/tables/MsgString.h"
#include "data/tables/TableHooks.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateMap.h"

#include <fstream>
#include <tuple>

using ClientHooksTest = AppTest;

TEST_F(ClientHooksTest, TheStartUpWiringSetsEveryHookAndEachOneLeftOutIsNamed) {
    InstallClientHooks();
    EXPECT_EQ(UnsetClientHooks(), std::vector<std::string>{});
    for (const ClientHook& hook : ClientHooks()) {
        hook.clear();
        EXPECT_EQ(UnsetClientHooks(), std::vector<std::string>{hook.name});
        InstallClientHooks();
    }
    for (const ClientHook& hook : ClientHooks())
        hook.clear();
}

// The hooks no start-up used to set answer from the game: the tip box's sprite picture, the known
// maps of the world view, the creator names of items, the world map's positions and the user's
// language for text output.
TEST_F(ClientHooksTest, TheLateWiredHooksAnswerFromTheGame) {
    InstallClientHooks();
    vel::test::SprFile spr;
    spr.indexed = {vel::test::PatternImage(40, 60), vel::test::PatternImage(8, 8)};
    std::filesystem::create_directories("data/sprite");
    const std::vector<uint8_t> bytes = spr.Bytes();
    std::ofstream("data/sprite/tipnpc.spr", std::ios::binary) << std::string(bytes.begin(), bytes.end());
    TableHooks& h = GetTableHooks();
    int w = 0, ht = 0;
    EXPECT_TRUE(h.spriteSize("sprite\\tipnpc.spr", w, ht));
    EXPECT_EQ(std::make_pair(w, ht), std::make_pair(40, 60));
    EXPECT_FALSE(h.spriteSize("sprite\\nothere.spr", w, ht));

    EXPECT_EQ(h.mapDisplayName("nowhere.rsw"), GetMsgString(187));
    std::string name = "kept";
    EXPECT_FALSE(h.charName(150001, name)) << "no game mode runs";

    ASSERT_TRUE(g_mapState.ParseMapPosTable("1@0#velmor#640#512#1280#1024#"));
    g_displayState.m_screenWidth = 1024;
    g_displayState.m_screenHeight = 768;
    h.scaleWorldMapPositions();
    const CGameStateMap::MapRect& r = g_mapState.m_mapPosTable["velmor"];
    EXPECT_EQ(std::make_tuple(r.left, r.top, r.right, r.bottom), std::make_tuple(512, 393, 1024, 768));

    s_language.SetUserLanguageId(31);
    EXPECT_EQ(TextSettings().userLanguage(), 31);
    s_language.SetUserLanguageId(9);
    for (const ClientHook& hook : ClientHooks())
        hook.clear();
}
