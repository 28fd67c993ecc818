// Re-wrapping a full chat history (240 stored messages, every third with an item link) as a chat
// window resize does; the counter "frame_share" is its share of a 60 Hz frame (16.7 ms).
#include "data/tables/ItemTables.h"
#include "platform/text/Codepage.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/markup/TagCodec.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// The constructor fills one chat box with 240 raw messages, and the benchmark then rewraps that
// same box again and again, so the cost of filling it stays out of the figures. The code page and
// the two item names are set before the first message is stored.
struct History {
    UIChatHisBox box;
    History() {
        plat::codepage::SetCurrent(949);
        ItemDescTable()[501].identifiedName = "Healing Draught";
        ItemDescTable()[1201].identifiedName = "Eastreach Blade";
        box.Create(0, 0, 420, 200, 1);
        const std::string draught = "<ITEML>00000085&00(00(00(00(00</ITEML>";
        const std::string blade = "<ITEML>0000g1jn%07&00(00(00(00(00</ITEML>";
        for (int i = 0; i < 240; ++i) {
            std::string text = "Aria" + std::to_string(i % 7) + " : ";
            // Of the 240 messages, 80 carry two item links each, and the other 160 end in Korean
            // text.
            if (i % 3 == 0)
                text += "selling " + draught + " and " + blade + " near the Velmor gate, whisper me";
            else
                text += "the caravan to Eastreach leaves at dawn, bring water and a spare cloak " +
                        plat::codepage::K("벨모르 동쪽 끝");
            box.StoreRawLine(text.c_str(), 0xFFFFFF, i % 5 == 0 ? "Aria" : nullptr);
        }
    }
};

void BM_ChatHisBoxRewrap(benchmark::State& state) {
    History h;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        h.box.Rewrap();
        // Summed by hand because the counter below needs the seconds inside this function, apart
        // from the library's own timing.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(h.box.Count());
    }
    const double perRewrap = seconds / static_cast<double>(state.iterations());
    // Dividing by 1/60 s turns seconds into a share: a rewrap of 0.005 s gives 0.3.
    state.counters["frame_share"] = perRewrap / (1.0 / 60.0);
    state.counters["lines"] = h.box.Count();
}
BENCHMARK(BM_ChatHisBoxRewrap)->Unit(benchmark::kMillisecond);

} // namespace
