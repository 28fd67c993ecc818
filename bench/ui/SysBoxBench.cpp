// Redraws 100 sysbox frames of 280 x 120 in the game mode: every tile asks the path resolver,
// which asks whether the skin has the file. With a skin that lacks half the pieces each of
// those tiles also takes the fall-back lookup; without a skin only the plain lookup runs.
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "mkclient/UiData.h"
#include "platform/fs/Fs.h"
#include "res/ResMgr.h"
#include "ui/controls/SkinMgr.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class ClientFolder {
  public:
    ClientFolder() {
        m_previous = plat::fs::CurrentFolder();
        m_path =
            std::filesystem::temp_directory_path() / ("velmeria-sysbox-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path);
        for (const mkclient::UiFile& f : mkclient::UiFiles())
            Write(f.path, f.content);
        // A skin with half of the frame pieces.
        int i = 0;
        for (const mkclient::UiFile& f : mkclient::SysBoxFiles(mkclient::kVelmorLook))
            if (i++ % 2 == 0)
                Write("skin/Half/" + f.path, f.content);
        plat::fs::SetCurrentFolder(m_path.string());
    }
    ~ClientFolder() {
        plat::fs::SetCurrentFolder(m_previous);
        std::filesystem::remove_all(m_path);
    }

  private:
    void Write(const std::string& rel, const std::string& content) {
        std::filesystem::path p = m_path / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    std::filesystem::path m_path;
    std::string m_previous;
};

void BM_SysBoxes(benchmark::State& state) {
    const bool skinned = state.range(0) != 0;
    ClientFolder folder;
    CMode mode;
    g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    g_modeMgr.m_mode = &mode;
    g_skinMgr.m_wantedSkinName = skinned ? "Half" : "";
    g_skinMgr.ScanSkins();
    UIFrameWnd window;
    window.Create(1024, 768);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            window.DrawSysBox((i % 3) * 290, (i / 3 % 6) * 125, 280, 120);
        benchmark::DoNotOptimize(window.m_dc.get());
    }
    state.SetItemsProcessed(state.iterations() * 100);
    state.SetLabel(skinned ? "skin lacking half the pieces" : "no skin");
    g_modeMgr.m_mode = nullptr;
    g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
    g_skinMgr.m_wantedSkinName.clear();
    g_skinMgr.ScanSkins();
    InstanceCResMgr().UnloadAll();
}
BENCHMARK(BM_SysBoxes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
