// velmap FOLDER WORLD [SECONDS [CELLX CELLY]]: opens the main window on a client folder and runs the game
// mode on one world ("demo.rsw"): ground, water, models arriving from the loader thread, the camera turning
// slowly around the start cell. Ends when the window closes or after SECONDS.
#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "app/MainWnd.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/WinMain.h"
#include "common/ToolArgs.h"
#include "placeholders/FrameTicks.h"
#include "placeholders/GameMode.h"
#include "state/GameState.h"
#include "platform/fs/Fs.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"
#include "world/View.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
const char kUsage[] = "usage: velmap FOLDER WORLD [SECONDS [CELLX CELLY]]\n"
                      "Shows WORLD (\"demo.rsw\") of the client folder FOLDER in the game mode, the camera\n"
                      "turning around the start cell (96, 96 unless given); ends when the window closes\n"
                      "or after SECONDS.\n";
}

int main(int argc, char** argv) {
    if (auto rc = tool::CheckArgs("velmap", kUsage, argc, argv))
        return *rc;
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!plat::fs::SetCurrentFolder(argv[1])) {
        std::fprintf(stderr, "velmap: cannot enter %s\n", argv[1]);
        return 1;
    }
    const unsigned seconds = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 0;
    InitAngleTables();
    // The start cell: the demo map's unless the caller names one.
    g_gameState.m_playerPosX = argc > 5 ? std::atoi(argv[4]) : 96;
    g_gameState.m_playerPosY = argc > 5 ? std::atoi(argv[5]) : 96;
    if (!CreateMainWindow() || !InitDevice())
        return 1;
    g_mouse.Init();
    g_renderer = g_3dDevice.CreateRenderer();
    SetFrameRate(60);
    const uint32_t start = plat::TimeMs();
    CGameMode::s_onFrame = [&](CGameMode& mode) {
        if (mode.m_view) {
            mode.m_view->m_wantDistance = 400.0f;
            mode.m_view->m_wantLatitude = -40.0f;
            mode.m_view->AddLongitude(0.15f);
        }
        if (seconds && plat::TimeMs() - start >= seconds * 1000u)
            g_modeMgr.Quit();
    };
    g_modeMgr.Run(CModeMgr::MODE_GAME, argv[2]);
    CGameMode::s_onFrame = nullptr;
    InstanceCResMgr().UnloadAll();
    g_texMgr.DestroyAll();
    g_3dDevice.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    g_3dDevice.Release();
    CloseMainWindow();
    return 0;
}
