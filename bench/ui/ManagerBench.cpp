// The interface's share of a frame at 1024 x 768: ProcessInput, ProcessWindows and RenderAll over
// 40 frame windows (280 x 120 to 600 x 400, ten children each), idle and with every window dirty;
// and the save and load of 5,400 skill use levels against one atomic write of a registry store of
// that size. Each figure is also given as a ratio ("per_reference") to its reference measured in
// the same run: one full-screen DrawSurface, and the one store write.
#include "BenchScreen.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "app/Mouse.h"
#include "data/lua/LuaScript.h"
#include "platform/registry/Registry.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "state/GameStateData.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

using benchscreen::Screen;
using benchscreen::SecondsPer;

using benchscreen::AddBusyWindows;
using benchscreen::InterfaceFrame;

void BM_InterfaceFrame(benchmark::State& state) {
    const bool dirty = state.range(0) != 0;
    Screen screen;
    AddBusyWindows();
    g_mouse.m_x = 500, g_mouse.m_y = 400;
    const double reference = benchscreen::FullScreenSeconds();
    InterfaceFrame();
    for (auto _ : state) {
        if (dirty)
            g_windowMgr.InvalidateAllWindows();
        InterfaceFrame();
    }
    const double frame = SecondsPer(
        [&] {
            if (dirty)
                g_windowMgr.InvalidateAllWindows();
            InterfaceFrame();
        },
        20);
    state.counters["per_reference"] = frame / reference;
}
BENCHMARK(BM_InterfaceFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The reference alone, so that its processor time stands beside the frames' (on a loaded machine the
/// wall-clock ratio above varies more than the processor times do).
void BM_FullScreenQuad(benchmark::State& state) {
    Screen screen;
    CTexture full(1024, 768, TF_A1R5G5B5);
    benchscreen::MakeOpaque(full);
    for (auto _ : state)
        benchscreen::DrawFullScreen(full);
}
BENCHMARK(BM_FullScreenQuad)->Unit(benchmark::kMillisecond);

class ScratchRegistry {
  public:
    ScratchRegistry() {
        m_dir =
            std::filesystem::temp_directory_path() / ("velmeria-levels-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        plat::Registry::SetFolder(m_dir.string());
        auto lua = std::make_unique<CLuaScript>();
        lua->Open();
        luaL_dostring(lua->GetState(), "function GetSkillIdName(id) return 'SKILL_NAME_' .. id end\n"
                                       "function IsLevelUseSkill(id) return true end\n");
        lua_settop(lua->GetState(), 0);
        g_dataState.m_luaScript = std::move(lua);
        g_shortcutState.m_vecSkillUseLevel.assign(5074, 3);
        g_shortcutState.m_vecHomunSkillUseLevel.assign(45, 3);
        g_shortcutState.m_vecMercSkillUseLevel.assign(243, 3);
    }
    ~ScratchRegistry() {
        g_dataState.m_luaScript.reset();
        std::filesystem::remove_all(m_dir);
    }

  private:
    std::filesystem::path m_dir;
};

/// One atomic write of a store holding 5,400 values of the same names.
double StoreWriteSeconds() {
    plat::Registry key;
    key.Create(plat::Registry::LocalMachine, "Software\\Velmeria Bench\\Reference");
    for (int i = 0; i < 5400; ++i)
        key.SetDword("SKILL_NAME_" + std::to_string(i) + "0", static_cast<uint32_t>(i));
    key.Close();
    return SecondsPer(
        [] {
            plat::Registry k;
            k.Open(plat::Registry::LocalMachine, "Software\\Velmeria Bench\\Reference");
            static uint32_t v = 0;
            k.SetDword("SKILL_NAME_10", ++v);
            k.Close();
        },
        10);
}

void BM_SkillUseLevels(benchmark::State& state) {
    const bool save = state.range(0) != 0;
    ScratchRegistry scratch;
    g_windowMgr.SaveSkillUseLevels();
    const double reference = StoreWriteSeconds();
    int round = 0;
    auto once = [&] {
        if (save) {
            // A changed level, so that the store has something to write.
            g_skillState.SetSkillUseLevel(28, ++round % 10);
            g_windowMgr.SaveSkillUseLevels();
        } else {
            g_windowMgr.LoadSkillUseLevels();
        }
    };
    for (auto _ : state)
        once();
    state.counters["per_reference"] = SecondsPer(once, 5) / reference;
}
BENCHMARK(BM_SkillUseLevels)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
