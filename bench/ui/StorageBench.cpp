// A storage of 600 items rebuilt sorted by name with three category windows open, as the storage
// packets make it do, against one redraw of the storage window in the same run ("per_redraw"); the
// counter "frame_share" is the rebuild's share of a 60 Hz frame (16.7 ms).
#include "data/tables/ItemTables.h"
#include "platform/text/Codepage.h"
#include "state/GameStateItems.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/storage/ItemStoreWnds.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// The constructor fills the global storage list and creates the main window and its three
// sub-windows, and Rebuild sends all four the same message. The benchmark times a rebuild and then
// a redraw in every iteration, keeps the two sums apart and derives its counters from them.
struct Storage {
    UIItemStoreWnd store;
    UIItemStoreSubWnd subs[3] = {UIItemStoreSubWnd(0), UIItemStoreSubWnd(2), UIItemStoreSubWnd(3)};
    Storage() {
        plat::codepage::SetCurrent(949);
        const char* names[] = {"Healing Draught", "Eastreach Blade", "Plain Tunic", "Tova's Cap",
                               "Mossling Card"};
        // Parallel to names: record 7 takes index 2 in both, so it has id 503 and type 4.
        const int types[] = {0, 5, 4, 4, 6};
        for (int id = 0; id < 5; ++id)
            ItemDescTable()[501 + id].identifiedName = names[id];
        // The list is global and the library may run the benchmark function several times, so
        // without this a second run would hold 1,200 records.
        g_itemState.m_storageList.clear();
        for (int i = 0; i < 600; ++i) {
            CItemRecord r;
            r.SetItemId(501 + i % 5);
            r.m_type = types[i % 5];
            // Indexes run from 2 to 601 without duplicates, while counts cycle through 1 to 30.
            r.m_index = 2 + i;
            r.m_count = 1 + i % 30;
            r.m_isIdentified = 1;
            r.m_refiningLevel = i % 7;
            g_itemState.m_storageList.push_back(r);
        }
        store.Create(280, 458);
        for (UIItemStoreSubWnd& sub : subs)
            sub.Create(140, 145);
        storagelist::SetSortOrder(1);
    }
    // The main window gets the message first, then each sub-window gets it with the main window as
    // its sender.
    void Rebuild() {
        store.SendMsg(nullptr, 23, 0, 0, 0, 0);
        for (UIItemStoreSubWnd& sub : subs)
            sub.SendMsg(&store, 23, 0, 0, 0, 0);
    }
};

template <class F> double Seconds(F f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_StorageRebuild(benchmark::State& state) {
    Storage s;
    double rebuild = 0, redraw = 0;
    for (auto _ : state) {
        rebuild += Seconds([&] { s.Rebuild(); });
        redraw += Seconds([&] { s.store.OnDraw(); });
        benchmark::DoNotOptimize(s.store.m_itemList.size());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_share"] = rebuild / n / (1.0 / 60.0);
    // Both sums cover the same iterations, so their plain ratio equals the ratio of the averages;
    // a zero redraw time gives 0 instead of a division by zero.
    state.counters["per_redraw"] = redraw > 0 ? rebuild / redraw : 0;
    state.counters["rebuild_ms"] = rebuild / n * 1000.0;
}
BENCHMARK(BM_StorageRebuild)->Unit(benchmark::kMillisecond);

} // namespace
