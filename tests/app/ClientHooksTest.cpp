// The start-up wiring of the hooks through which the lower layers ask the game: the function the
// client's start-up calls sets every one, and each hook it leaves out is named.
#include "AppFixture.h"
#include "Sprites.h"

#include "app/ClientHooks.h"
#include "3dlib/TextDC.h"
#include "data/tables/MsgString.h"
#include "data/tables/TableHooks.h"
#include "platform/process/Crash.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateJobs.h"
#include "state/GameStatePlayer.h"
#include "state/GameStatePosition.h"
#include "state/GameStateMap.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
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

// What the fatal-signal handler writes, asked of its filter in this process (a real crash ends the
// process, and the test's view of it): the job from the game state's job names and, while a map
// is entered, the map and the player's cell.
TEST_F(ClientHooksTest, TheCrashReportNamesTheJobAndWhereThePlayerStood) {
    InstallClientHooks();
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string keptDriver = driver ? driver : "";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1); // no dialog: the report goes to the client folder
    g_jobState.m_jobNames = {"Novice", "Swordman"};
    g_playerState.m_job = 1;
    g_positionState.m_playerPosX = 150;
    g_positionState.m_playerPosY = 180;
    plat::crash::Context ctx;
    ctx.code = 0xC0000005u;
    ctx.pc = 0;
    unsigned char stack[256] = {};
    ctx.sp = reinterpret_cast<uintptr_t>(stack);
    const auto report = [&] {
        EXPECT_EQ(CUnhandledExceptionHandler::TopLevelFilter(ctx), 1);
        std::ifstream in("CrashReport.txt", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(text, CrashReportText()) << "the file holds the report the dialog would show";
        return text;
    };

    const std::string atLogin = report();
    EXPECT_NE(atLogin.find("\r\nJob : Swordman\r\n"), std::string::npos) << atLogin;
    EXPECT_EQ(atLogin.find("150 180"), std::string::npos) << "no map outside the game mode";

    auto mode = std::make_unique<CGameMode>();
    std::snprintf(mode->m_mapName, sizeof mode->m_mapName, "%s", "velmor.rsw");
    g_modeMgr.m_mode = mode.get();
    g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    const std::string onMap = report();
    g_modeMgr = CModeMgr();
    EXPECT_NE(onMap.find("\r\nvelmor.rsw 150 180\r\n"), std::string::npos) << onMap;

    if (driver)
        ::setenv("SDL_VIDEODRIVER", keptDriver.c_str(), 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");
    for (const ClientHook& hook : ClientHooks())
        hook.clear();
}
