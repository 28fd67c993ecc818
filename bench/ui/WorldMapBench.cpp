// A mouse move over the world map at 1024 x 768 with the monster display on: the hover search,
// the bitmap's repaint and the world-view layer (the stretched world picture, the markers and the
// teleport arrows), drawn. Also given as a
// ratio ("per_reference") to one full-screen DrawSurface measured in the same run.
#include "BenchScreen.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "data/tables/TableHooks.h"
#include "data/tables/WorldViewData.h"
#include "mkclient/NaviData.h"
#include "mkclient/UiData.h"
#include "mkclient/WorldMapPictures.h"
#include "platform/fs/Fs.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/worldmap/UIVmMapWnd.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

using benchscreen::SecondsPer;

class MapScreen {
  public:
    MapScreen() {
        m_previous = plat::fs::CurrentFolder();
        m_path = std::filesystem::temp_directory_path() /
                 ("velmeria-worldmap-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path);
        std::vector<mkclient::UiFile> files = mkclient::UiFiles();
        for (mkclient::UiFile& f : mkclient::WorldMapPictureFiles())
            files.push_back(std::move(f));
        for (mkclient::UiFile& f : mkclient::NaviPictureFiles())
            files.push_back(std::move(f));
        for (const mkclient::UiFile& f : files) {
            const std::filesystem::path p = m_path / std::filesystem::u8path(f.path);
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary) << f.content;
        }
        plat::fs::SetCurrentFolder(m_path.string());
        RegisterWindowClasses();
        // The world picture comes through the texture manager and is drawn stretched, as in the game.
        TableHooks& h = GetTableHooks();
        h.getTexture = [](const std::string& name) { return g_texMgr.GetTexture(name.c_str(), false, true); };
        h.drawStretched = [](CTexture* t, int x, int y, int w, int hh) {
            t->DrawSurfaceStretch(x, y, w, hh);
        };
    }
    ~MapScreen() {
        g_windowMgr = UIWindowMgr();
        GetTableHooks().getTexture = nullptr;
        GetTableHooks().drawStretched = nullptr;
        g_worldViewData.Reset();
        g_dedirServiceMapList.clear();
        InstanceCResMgr().UnloadAll();
        plat::fs::SetCurrentFolder(m_previous);
        std::filesystem::remove_all(m_path);
    }

  private:
    benchscreen::Screen m_screen;
    std::filesystem::path m_path;
    std::string m_previous;
};

/// Six rows of eight monster areas of two maps each, with names and levels, and four dungeons.
void BuildWorld() {
    auto world = std::make_unique<CWorldViewWorld>();
    world->name = "Velmeria";
    world->picture = "worldview.bmp";
    for (int i = 0; i < 48; ++i) {
        auto area = std::make_unique<CWorldViewArea>();
        area->id = 100 + i;
        const int x = 20 + (i % 8) * 125, y = 40 + (i / 8) * 120;
        area->rect = {x, y, x + 120, y + 110, 0};
        for (int m = 0; m < 2; ++m) {
            auto map = std::make_unique<CWorldViewMap>();
            map->name = "field" + std::to_string(i) + "_" + std::to_string(m) + ".rsw";
            map->rect = {x + 2 + m * 59, y + 2, x + 59 + m * 59, y + 108, 0};
            map->text1 = "Dusk Wolf";
            map->text2 = "Lv 20";
            area->maps.push_back(std::move(map));
        }
        world->areas.push_back(std::move(area));
    }
    for (int i = 0; i < 4; ++i) {
        auto area = std::make_unique<CWorldViewArea>();
        area->id = 1 + i;
        area->name = "Cellar";
        area->text2 = "Lv 5";
        area->rect = {100 + i * 200, 700, 116 + i * 200, 716, 0};
        auto map = std::make_unique<CWorldViewMap>();
        map->name = "cellar" + std::to_string(i) + ".rsw";
        map->rect = {60 + i * 200, 730, 160 + i * 200, 746, 0};
        map->text1 = "Cellar";
        area->maps.push_back(std::move(map));
        world->areas.push_back(std::move(area));
    }
    g_worldViewData.m_worlds.push_back(std::move(world));
    g_dedirServiceMapList["field9_0.rsw"] = {"field0_0.rsw", "field20_1.rsw", "field30_0.rsw",
                                             "field47_1.rsw"};
}

void BM_WorldMapMouseMove(benchmark::State& state) {
    MapScreen screen;
    BuildWorld();
    auto* map = dynamic_cast<UIVmMapWnd*>(g_windowMgr.MakeWindow(140));
    map->SendMsg(nullptr, 6, UIVmMapWnd::kCtlMonsters, 0, 0, 0);
    const double reference = benchscreen::FullScreenSeconds();
    // Over a teleport-service map, one pixel back and forth.
    int x = 190;
    const auto move = [&] {
        x = x == 190 ? 191 : 190;
        map->OnMouseMove(x, 280);
        map->DrawTree(false);
        map->DrawWorldView();
        g_renderer->DrawScene();
        g_renderer->ResetLists();
    };
    move();
    for (auto _ : state)
        move();
    state.counters["per_reference"] = SecondsPer(move, 20) / reference;
}
BENCHMARK(BM_WorldMapMouseMove)->Unit(benchmark::kMillisecond);

} // namespace
