// The large mini map's repaint, which happens every frame while party members are shown (their
// positions arrive each frame): the 512 x 512 map picture, its shade and 60 member marks, given
// also as a ratio ("per_reference") to one full-screen DrawSurface measured in the same run.
#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "mkclient/HudOptionsData.h"
#include "platform/fs/Fs.h"
#include "platform/window/MessageBox.h"
#include "state/GameState.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/shop/UIMiniMapWnd.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

namespace {

double SecondsPer(const std::function<void()>& f, int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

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
    plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
    Folder folder;
    plat::gfx::MemoryOutput output(1024, 768);
    const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
    g_3dDevice.Init(&output, nullptr, &dev, nullptr, D3DDEVFLAG_BACKBUFFER);
    CRenderer* renderer = g_3dDevice.CreateRenderer();
    g_renderer = renderer;
    g_windowMgr.SetScreenSize(1024, 768);
    g_gameState.m_curMapName = "bench";
    {
        UIMiniMapWnd mini;
        mini.Create(516, 559);
        for (int kind = 0; kind < 2; ++kind) {
            mini.SendMsg(nullptr, 461, kind, 30, 0, 0);
            for (int i = 0; i < 30; ++i)
                mini.SendMsg(nullptr, 460, kind, i, (i * 7 + kind * 13) % 100, (i * 5) % 50);
        }
        CTexture full(1024, 768, TF_A1R5G5B5);
        const double reference = SecondsPer(
            [&] {
                full.DrawSurface(0, 0, 1024, 768, 0xFFFFFFFF);
                g_renderer->DrawScene();
                g_renderer->ResetLists();
            },
            20);
        auto repaint = [&] {
            mini.Invalidate();
            mini.DrawTree(false);
        };
        repaint();
        for (auto _ : state)
            repaint();
        state.counters["per_reference"] = SecondsPer(repaint, 20) / reference;
    }
    g_windowMgr = UIWindowMgr();
    g_texMgr.DestroyAll();
    g_3dDevice.DestroyRenderer(renderer);
    g_renderer = nullptr;
    g_3dDevice.Release();
    plat::SetMessageBoxHandler(nullptr);
}
BENCHMARK(BM_MiniMapRepaint)->Unit(benchmark::kMillisecond);

} // namespace
