// The large mini map's repaint, which happens every frame while party members are shown (their
// positions arrive each frame): the 512 x 512 map picture, its shade and 60 member marks, given
// also as a ratio ("per_reference") to one full-screen DrawSurface measured in the same run.
#include "BenchScreen.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "mkclient/HudOptionsData.h"
#include "platform/fs/Fs.h"
#include "platform/window/MessageBox.h"
#include "state/GameStateMap.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/shop/UIMiniMapWnd.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

namespace {

/// A client folder of the mini map's pictures and a 100 x 50 map's picture, entered for the run.
class Folder {
  public:
    Folder() {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("velmeria-bench-" + std::to_string(rd()));
        std::vector<mkclient::UiFile> files;
        for (mkclient::UiFile& f : mkclient::HudOptionsPictureFiles())
            files.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
        std::string gat = "GRAT";
        gat += static_cast<char>(1);
        gat += static_cast<char>(2);
        for (int v : {100, 50})
            for (int b = 0; b < 4; ++b)
                gat += static_cast<char>(v >> (8 * b));
        gat.append(static_cast<size_t>(100 * 50 * 20), '\0');
        files.push_back(
            {mkclient::UiFolder() + std::string("map/bench.bmp"), mkclient::MiniMapPictureFromCells(gat)});
        for (const mkclient::UiFile& f : files) {
            const std::filesystem::path p = m_path / f.path;
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary) << f.content;
        }
        m_previous = plat::fs::CurrentFolder();
        plat::fs::SetCurrentFolder(m_path.string());
    }
    ~Folder() {
        plat::fs::SetCurrentFolder(m_previous);
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

  private:
    std::filesystem::path m_path;
    std::string m_previous;
};

void BM_MiniMapRepaint(benchmark::State& state) {
    Folder folder;
    benchscreen::Screen screen;
    g_mapState.m_curMapName = "bench";
    {
        UIMiniMapWnd mini;
        mini.Create(516, 559);
        for (int kind = 0; kind < 2; ++kind) {
            mini.SendMsg(nullptr, 461, kind, 30, 0, 0);
            for (int i = 0; i < 30; ++i)
                mini.SendMsg(nullptr, 460, kind, i, (i * 7 + kind * 13) % 100, (i * 5) % 50);
        }
        const double reference = benchscreen::FullScreenSeconds();
        auto repaint = [&] {
            mini.Invalidate();
            mini.DrawTree(false);
        };
        repaint();
        for (auto _ : state)
            repaint();
        state.counters["per_reference"] = benchscreen::SecondsPer(repaint, 20) / reference;
    }
}
BENCHMARK(BM_MiniMapRepaint)->Unit(benchmark::kMillisecond);

} // namespace
