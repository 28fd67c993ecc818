// velmap FOLDER WORLD [SECONDS [CELLX CELLY]] [--scene FILE]: opens the main window on a client folder and
// runs the game mode on one world ("demo.rsw"): ground, water, models arriving from the loader thread, the
// map's sign boards, ground items around the start cell (one of them dropped again and again) and the ground
// cursor on the clicked cell, seen by a camera looking down on the start cell; with a scene file, the
// actors its lines make and move (ActorScene.h). The ground item or actor under the mouse, as the pick tree
// finds it, is reported on the standard output. Ends when the window closes or after SECONDS.
// With --effect, effects of the newer engine over the player or at cells; --shot saves a frame after a
// number of ticks on the manual clock. The player, drawn from its layers, walks to the clicked cell.
// velmap --demo-scene COUNT CELLX CELLY SECONDS writes a scene of COUNT monsters to the standard output.
// --repeat plays the scene again once it is over and --windows keeps the windows of the map entry
// shown: a long run under load (tests/soak) reaches the same code again and again.
#include "ActorScene.h"
#include "EffectScene.h"
#include "PrimScene.h"
#include "GameServers.h"
#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "actor/Item.h"
#include "actor/Player.h"
#include "actor/RenderObject.h"
#include "app/MainWnd.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/WinMain.h"
#include "common/ToolArgs.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "file/FileMgr.h"
#include "net/Connection.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/GameMode.h"
#include "platform/fs/Fs.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"
#include "state/GameStateData.h"
#include "state/GameStateJobs.h"
#include "state/GameStateMap.h"
#include "state/GameStatePlayer.h"
#include "state/GameStatePosition.h"
#include "state/GameStateSprites.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/ActorPickNode.h"
#include "world/SignBoard.h"
#include "world/View.h"
#include "world/World.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
const char kUsage[] = "usage: velmap FOLDER WORLD [SECONDS [CELLX CELLY]] [--scene FILE [--repeat]]\n"
                      "       velmap --demo-scene COUNT CELLX CELLY SECONDS\n"
                      "Shows WORLD (\"demo.rsw\") of the client folder FOLDER in the game mode around the\n"
                      "start cell (96, 96 unless given), with sign boards, ground items and the ground\n"
                      "cursor (click a cell to move it), and the actors of a scene file (one actor\n"
                      "message a line: TICK GID WHAT NAME=VALUE...); prints the ground item or actor\n"
                      "under the mouse. Ends when the window closes or after SECONDS. --demo-scene\n"
                      "writes a scene of COUNT monsters around a cell to the standard output.\n"
                      "  --repeat           play the scene again from its start once its last line is\n"
                      "                     played and a second has passed\n"
                      "  --windows          keep the windows that the map entry opens shown\n"
                      "  --effect ID[@X,Y][:L]  launch effect ID over the player, or with no owner at cell\n"
                      "                     X,Y, at level L (coins and souls: their count); launched again\n"
                      "                     whenever it ends (repeatable); a scene line \"TICK GID effect id=ID\n"
                      "                     [cellX=X cellY=Y] [level=L]\" launches one on an actor at a level\n"
                      "  --effect-class NAME  show an effect class that no effect id reaches over the\n"
                      "                     player, under an id given to it for the run (repeatable)\n"
                      "  --effects          list the effect ids with their classes and end\n"
                      "  --primitive KIND[/PRESET][@X,Y]  primitives of KIND (0-171) with a preset, over the\n"
                      "                     player or at cell X,Y, launched again whenever they end\n"
                      "                     (repeatable); \"all\" shows each built kind in turn, with\n"
                      "                     --shot DIR --ticks N a BMP file DIR/pKIND.bmp each\n"
                      "  --primitives       list the primitive kinds and their presets\n"
                      "  --shot FILE --ticks N  run N ticks on the manual clock (random source seeded with\n"
                      "                     1), save the frame as a BMP file and end\n";

struct Scene {
    CMousePointer* cursor = nullptr;
    CItem* dropped = nullptr;
    GROUNDITEM_INFO droppedInfo;
    uint32_t lastDrop = 0;
    int lastPicked = -1;
    int lastButton = 0;
    std::unique_ptr<velmap::ScenePlayer> actors;
    int lastActorCount = -1;
    bool repeat = false;
    bool windows = false;
    uint32_t doneAt = 0;
};

GROUNDITEM_INFO ItemAt(const char* id, int serverId, int cellX, int cellY, int amount, bool drop) {
    GROUNDITEM_INFO r;
    std::snprintf(r.itemId, sizeof r.itemId, "%s", id);
    r.serverId = serverId;
    r.cellX = cellX;
    r.cellY = cellY;
    r.subX = r.subY = 8;
    r.amount = amount;
    r.identified = 1;
    r.dropFlag = drop ? 1 : 0;
    return r;
}

CItem* AddItem(CWorld& world, const GROUNDITEM_INFO& r) {
    auto* item = new CItem;
    world.m_objectList.push_back(item);
    world.m_itemList.push_back(item);
    item->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
    return item;
}

/// The ground items, the cursor on a cell next to the start, once the world is there.
void Populate(Scene& s, CGameMode& mode, int cx, int cy) {
    CWorld& world = *mode.m_world;
    AddItem(world, ItemAt("501", 9001, cx + 3, cy, 3, false));
    AddItem(world, ItemAt("1201", 9002, cx - 3, cy + 1, 1, false));
    AddItem(world, ItemAt("2301", 9003, cx + 1, cy - 3, 1, false));
    s.droppedInfo = ItemAt("501", 9004, cx - 1, cy + 3, 12, true);
    s.dropped = AddItem(world, s.droppedInfo);
    s.lastDrop = plat::TimeMs();
    s.cursor = new CMousePointer;
    world.m_objectList.push_back(s.cursor);
    float point[2];
    mode.CellToWorld(cx + 2, cy + 2, &point[0], &point[1]);
    s.cursor->SendMsg(nullptr, 1, reinterpret_cast<intptr_t>(point), 0, 0, 0);
    // velmap shows the map and what hangs over its actors: the interface windows that map entry
    // opened (many still empty frames) would cover it. Windows made later, such as balloons, show.
    if (!s.windows)
        for (UIWindow* w : g_windowMgr.m_topLevel)
            w->SetShow(0);
    if (s.actors)
        s.actors->Start();
}

/// Sign-board windows hang over the scene; the window manager does not draw them yet.
void DrawBoardWindows(CGameMode& mode) {
    if (!mode.m_world || !g_renderer)
        return;
    for (CGameObject* o : mode.m_world->m_objectList)
        if (auto* board = dynamic_cast<C3DCooRendering*>(o); board && board->m_window) {
            UIWindow* w = board->m_window;
            w->Invalidate();
            w->DrawTree(true);
            if (RPQuad* q = w->GetScreenQuad(); q && q->tex)
                g_renderer->AddRP(q, RP_ALPHA | RP_NOZTEST);
        }
}

void Step(Scene& s, CGameMode& mode) {
    // The dropped item falls again every three seconds.
    if (s.dropped && plat::TimeMs() - s.lastDrop >= 3000) {
        s.dropped->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&s.droppedInfo), 0, 0, 0);
        s.lastDrop = plat::TimeMs();
    }
    // A click puts the cursor on the cell under the mouse.
    const int button = g_mouse.GetLBtn();
    if (button && !s.lastButton && s.cursor && !mode.m_mouseCellHidden) {
        float point[2];
        mode.CellToWorld(mode.m_mouseCellX, mode.m_mouseCellY, &point[0], &point[1]);
        s.cursor->SendMsg(nullptr, 1, reinterpret_cast<intptr_t>(point), 0, 0, 0);
        // The game mode's own input sends the walk; the in-process map server answers it.
    }
    s.lastButton = button;
    if (s.actors) {
        s.actors->Step(*mode.m_world);
        if (s.repeat && s.actors->Done()) {
            if (!s.doneAt)
                s.doneAt = plat::TimeMs();
            else if (plat::TimeMs() - s.doneAt >= 1000) {
                s.actors->Start();
                s.doneAt = 0;
            }
        }
        const int count = s.actors->ActorCount(*mode.m_world);
        if (count / 25 != s.lastActorCount / 25 || (count == 0 && s.lastActorCount != 0)) {
            std::printf("velmap: %d actors in the world\n", count);
            std::fflush(stdout);
        }
        s.lastActorCount = count;
    }
    // The pick tree holds the areas of the frame just drawn.
    const CPickArea* a =
        g_actorPickNode.Find(static_cast<float>(g_mouse.GetX()), static_cast<float>(g_mouse.GetY()));
    const int picked = a ? a->gameId : 0;
    if (picked != s.lastPicked) {
        s.lastPicked = picked;
        const CItem* item = picked && a->job == kGroundItemPickJob
                                ? mode.m_world->FindGroundItem(static_cast<uint32_t>(picked))
                                : nullptr;
        if (item)
            std::printf("velmap: under the mouse: ground item %d (item %d), \"%s\"\n", picked, item->m_itemId,
                        item->m_label.c_str());
        else if (picked)
            std::printf("velmap: under the mouse: actor %d (job %d)\n", picked, a->job);
        else
            std::printf("velmap: under the mouse: nothing\n");
        std::fflush(stdout);
    }
}
} // namespace

int main(int argc, char** argv) {
    if (auto rc = tool::CheckArgs("velmap", kUsage, argc, argv,
                                  {{"--scene", 1},
                                   {"--demo-scene", 4},
                                   {"--effect", 1},
                                   {"--repeat"},
                                   {"--windows"},
                                   {"--effect-class", 1},
                                   {"--effects"},
                                   {"--primitive", 1},
                                   {"--primitives"},
                                   {"--shot", 1},
                                   {"--ticks", 1}}))
        return *rc;
    if (argc == 6 && std::strcmp(argv[1], "--demo-scene") == 0) {
        std::fputs(velmap::MakeDemoScene(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                                         std::atoi(argv[5]))
                       .c_str(),
                   stdout);
        return 0;
    }
    // The scene option may stand anywhere; the rest are positional.
    std::string scenePath;
    bool repeat = false, windows = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc)
            scenePath = argv[++i];
        else if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = true;
        else if (std::strcmp(argv[i], "--windows") == 0)
            windows = true;
        else
            args.push_back(argv[i]);
    }
    argc = static_cast<int>(args.size());
    argv = args.data();
    velmap::PrimOptions prims = velmap::TakePrimOptions(argc, argv);
    if (prims.bad) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (prims.list)
        return velmap::ListPrimitives();
    velmap::EffectOptions effects = velmap::TakeEffectOptions(argc, argv);
    if (effects.bad || (argc < 2 && effects.list)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (effects.list) {
        if (!plat::fs::SetCurrentFolder(argv[1])) {
            std::fprintf(stderr, "velmap: cannot enter %s\n", argv[1]);
            return 1;
        }
        return velmap::ListEffects();
    }
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string sceneText;
    if (!scenePath.empty()) {
        std::ifstream file(scenePath, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "velmap: cannot read the scene %s\n", scenePath.c_str());
            return 1;
        }
        sceneText.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    if (!plat::fs::SetCurrentFolder(argv[1])) {
        std::fprintf(stderr, "velmap: cannot enter %s\n", argv[1]);
        return 1;
    }
    // The folder's resource archive, looked in first as the client does (the generated folder
    // keeps its interface pictures there).
    if (plat::fs::Exists("data.qpk"))
        g_fileMgr.AddPak("data.qpk");
    const unsigned seconds = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 0;
    InitAngleTables();
    // The start cell: the demo map's unless the caller names one.
    const int cx = argc > 5 ? std::atoi(argv[4]) : 96, cy = argc > 5 ? std::atoi(argv[5]) : 96;
    g_positionState.m_playerPosX = cx;
    g_positionState.m_playerPosY = cy;
    // The data scripts name the monsters' sprites, the headgears, weapons and capes, answer the
    // layer questions of a dressed character and place the windows that the map entry opens.
    g_dataState.m_luaScript = std::make_unique<CLuaScript>();
    CLuaScript& lua = *g_dataState.m_luaScript;
    lua.Open();
    for (const char* file :
         {"Lua Files\\EffectTool\\ForceRenderEffect", "Lua Files\\SignBoardList_F",
          "Lua Files\\SignBoardList", "Lua Files\\DataInfo\\jobName_F", "Lua Files\\DataInfo\\jobName",
          "Lua Files\\DataInfo\\accName_F", "Lua Files\\DataInfo\\accName",
          "Lua Files\\DataInfo\\WeaponTable", "Lua Files\\DataInfo\\WeaponTable_F",
          "Lua Files\\DataInfo\\SpriteRobeId", "Lua Files\\DataInfo\\SpriteRobeName_F",
          "Lua Files\\SprEditInfo\\_New_2DLayerDir_F", "Lua Files\\Common"})
        lua.LoadFile(file, true, false);
    g_jobState.m_isNew2DLayerTable = 1;
    // The player is drawn from its layers: the names of the body and head files, dressed in a cap,
    // a leaf crown and a cape.
    g_jobState.InitJobNames();
    g_jobState.InitJobSpriteNames();
    g_spriteState.InstallResourceNames();
    g_playerState.m_lookValues[CGameStatePlayer::LOOK_ACCESSORY1] = 1;
    g_playerState.m_lookValues[CGameStatePlayer::LOOK_ACCESSORY3] = 2;
    g_playerState.m_lookValues[CGameStatePlayer::LOOK_ROBE] = 1;
    if (!CreateMainWindow() || !InitDevice())
        return 1;
    g_mouse.Init();
    g_renderer = g_3dDevice.CreateRenderer();
    SetFrameRate(60);
    // The sign boards of the data scripts; the game mode places those of its map.
    velmap::RegisterEffectFunctions();
    GetDataHooks().mainScript = [&lua] { return &lua; };
    if (!velmap::CreateEffectManagers())
        return 1;
    CSignBoardMgr::CreateInstance();
    g_signBoardMgr->ReadList();

    // The local test server's map port, in process: it answers the walks along the map's grid.
    veltest::GameServers servers;
    const std::string world = argv[2];
    const std::string stem = world.size() > 4 ? world.substr(0, world.size() - 4) : world;
    plat::fs::ReadFile("data/" + stem + ".gat", servers.walkGrid);
    servers.startX = cx;
    servers.startY = cy;
    // The map server's accept of the entry starts the mode of the map the login road chose.
    g_mapState.m_curMapName = stem;
    if (servers.Start(0, 0, 0, stem)) {
        SERVER_ADDR addr;
        std::snprintf(addr.ip, sizeof addr.ip, "127.0.0.1");
        addr.port = servers.mapPort;
        CConnection& conn = CVelConnection::GetInstance();
        if (conn.Connect(addr)) {
            // The enter packet the login road ends with: account, character, key, time, sex.
            uint8_t enter[19] = {0x36, 0x04, 0x81, 0x84, 0x1e, 0x00, 0xf1, 0x49, 0x02, 0x00, 111};
            conn.SendPacket(sizeof enter, enter);
        }
    }

    Scene scene;
    scene.repeat = repeat;
    scene.windows = windows;
    if (!scenePath.empty()) {
        scene.actors = std::make_unique<velmap::ScenePlayer>(velmap::ReadScene(sceneText));
        // The in-process map server walks the homunculus where its script asks.
        scene.actors->onCompanion = [&servers](int gid, int x, int y) {
            servers.PlaceActor(static_cast<uint32_t>(gid), x, y);
        };
    }
    const uint32_t start = plat::TimeMs();
    CGameMode::s_beforePresent = [](CGameMode& mode) { DrawBoardWindows(mode); };
    CGameMode::s_onFrame = [&](CGameMode& mode) {
        // velmap made its game mode before entering the map server: the accept's request for the
        // map's mode would start that mode again, without the scene velmap placed.
        if (!mode.m_isLooping && g_modeMgr.m_isRunning) {
            mode.m_isLooping = 1;
            g_modeMgr.m_nextWorldName.clear();
        }
        if (mode.m_view) {
            mode.m_view->m_wantDistance = 300.0f;
            mode.m_view->m_wantLatitude = -40.0f;
        }
        if (!scene.cursor && mode.m_world && mode.m_world->m_ground)
            Populate(scene, mode, cx, cy);
        if (scene.cursor)
            Step(scene, mode);
        if (velmap::StepEffects(effects, mode))
            g_modeMgr.Quit();
        if (velmap::StepPrimitives(prims, mode))
            g_modeMgr.Quit();
        if (seconds && plat::TimeMs() - start >= seconds * 1000u)
            g_modeMgr.Quit();
    };
    if (!effects.shot.empty() || !prims.shotDir.empty())
        velmap::StartShotClock();
    g_modeMgr.Run(CModeMgr::MODE_GAME, argv[2]);
    CGameMode::s_onFrame = nullptr;
    CGameMode::s_beforePresent = nullptr;
    CSignBoardMgr::DestroyInstance();
    velmap::DestroyEffectManagers();
    GetDataHooks().mainScript = nullptr;
    g_dataState.m_luaScript.reset();
    InstanceCResMgr().UnloadAll();
    g_texMgr.DestroyAll();
    g_3dDevice.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    g_3dDevice.Release();
    CloseMainWindow();
    return 0;
}
