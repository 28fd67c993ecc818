// The open styling shop's frame at 1024 x 768: it repaints its whole subtree every frame and its
// payment panel asks the catalogue script for every row each time. Given as a ratio
// ("per_interface_frame") to the interface frame of 40 idle frame windows measured in the same run.
#include "BenchScreen.h"

#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "state/GameStateData.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateWallet.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/shop/UIStylingShopWnd.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <benchmark/benchmark.h>

namespace {

using benchscreen::Screen;
using benchscreen::SecondsPer;

using benchscreen::InterfaceFrame;

// A small Lua catalogue is installed as the main script, the interface frame is timed with the
// busy windows alone, and the shop window is then added and the same frame timed again. The ratio
// therefore still contains the 40 windows: 1 would mean that the shop adds nothing. The baseline
// has to be taken before the shop joins the window manager, and the script has to be in place
// before the shop is created.
const char* const kCatalogue =
    "StylingShopTables = { HeadPalette = { {1, 100}, {2, 100}, {3, 150}, {4, 150} },\n"
    "  HeadStyle = { {2, 300}, {3, 300}, {5, 400} }, BodyPalette = { {0, 200}, {2, 200} },\n"
    "  TopAccessory = { {5101, 500} }, MidAccessory = { }, BottomAccessory = { {5102, 700} } }\n"
    "function StylingShop_GetSizeInTable(n) local t = StylingShopTables[n] if t == nil then return 0 end "
    "return #t end\n"
    "function StylingShop_GetGoods(n, s) local t = StylingShopTables[n] if t == nil or t[s] == nil then "
    "return 0 end return t[s][1] end\n"
    "function StylingShop_GetPayment(n, s) local t = StylingShopTables[n] if t == nil or t[s] == nil then "
    "return 0, 0, 0 end return t[s][2], 0, 0 end\n"
    "function StylingShop_GetIsColoring(s) return true end\n"
    "function StylingShop_GetIsDoram(n, s) return true end\n";

void BM_StylingShopFrame(benchmark::State& state) {
    Screen screen;
    auto lua = std::make_unique<CLuaScript>();
    lua->Open();
    // The catalogue's rows count from 1, and an unknown table or row yields zeros instead of a
    // script error; payment for row 3 of HeadStyle is 400, 0, 0.
    luaL_dostring(lua->GetState(), kCatalogue);
    // Drops whatever running the chunk left on the Lua stack.
    lua_settop(lua->GetState(), 0);
    g_dataState.m_luaScript = std::move(lua);
    GetDataHooks().mainScript = [] { return g_dataState.m_luaScript.get(); };
    g_playerState.m_nHairStyle = 2;
    g_walletState.m_money = 5000;
    benchscreen::AddBusyWindows();
    // The first frame after adding windows is run untimed, so its one-off work stays out of the
    // baseline; the shop gets the same treatment below.
    InterfaceFrame();
    const double interfaceFrame = SecondsPer(InterfaceFrame, 20);
    auto* shop = new UIStylingShopWnd();
    shop->m_id = UIStylingShopWnd::kWindowId;
    shop->Create(400, 250);
    // Centres the window: (1024 - 400) / 2 = 312 and (768 - 250) / 2 = 259.
    shop->Move(312, 259);
    g_windowMgr.AddWindow(shop);
    // A changed look: three payment rows to price every frame.
    for (const auto& [button, page] : shop->m_tabs)
        if (page->m_show && page->m_preview) {
            // Each value is paired with the catalogue row that holds it: palette 3 is row 3 at
            // 150, style 5 is row 3 at 400 and body palette 2 is row 2 at 200.
            page->m_preview->m_look.headPalette = 3;
            page->m_preview->m_look.seq[0] = 3;
            page->m_preview->m_look.headStyle = 5;
            page->m_preview->m_look.seq[1] = 3;
            page->m_preview->m_look.bodyPalette = 2;
            page->m_preview->m_look.seq[2] = 2;
        }
    InterfaceFrame();
    for (auto _ : state)
        InterfaceFrame();
    state.counters["per_interface_frame"] = SecondsPer(InterfaceFrame, 20) / interfaceFrame;
    // The manager is replaced while the hook and the script still exist, so a script call made
    // during that teardown would still find them.
    g_windowMgr = UIWindowMgr();
    GetDataHooks().mainScript = nullptr;
    g_dataState.m_luaScript.reset();
}
BENCHMARK(BM_StylingShopFrame)->Unit(benchmark::kMillisecond);

} // namespace
