// Text layout in windows: wrapping 4 KB of CP949 text at 280 pixels, against one measurement of
// the same text (the counter "wrap_per_width" is the ratio of the two, taken in the same run).
#include "platform/text/Codepage.h"
#include "ui/UIWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

// Both benchmarks work on one mixed Korean and English text, built here by repeating five pieces
// and held by Fixture beside a small window. One measures the width of the whole text and the
// other wraps it, then times both operations again outside the library's loop to get their ratio.
std::string FourKilobytes() {
    const std::string pieces[] = {plat::codepage::K("벨모르의 동쪽 끝에서 "), "Healing Draught x3, ",
                                  "^FF8000" + plat::codepage::K("치유의 물약") + "^000000 ", "[Plain Tunic] ",
                                  plat::codepage::K("가나다라마바사아자차카타파하 ")};
    std::string s;
    for (size_t i = 0; s.size() < 4096; ++i)
        s += pieces[i % std::size(pieces)];
    // Cut at a character boundary.
    const char* end = s.data() + s.size();
    const char* p = s.data();
    while (p < end) {
        const char* n = plat::codepage::CharNext(949, p, end);
        // The loop above overshoots, so the cut walks whole characters and stops before the one
        // that would pass the limit: a two-byte character starting at offset 4095 is dropped,
        // leaving 4095 bytes.
        if (n - s.data() > 4096)
            break;
        p = n;
    }
    s.resize(static_cast<size_t>(p - s.data()));
    return s;
}

struct Fixture {
    UIWindow win;
    // Member initialisers run before the constructor body, so the text is built before the current
    // code page is set; the cut passes 949 explicitly.
    std::string text = FourKilobytes();
    Fixture() {
        plat::codepage::SetCurrent(949);
        win.Create(300, 20);
    }
};

double SecondsPerCall(int calls, const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / calls;
}

void BM_GetTextWidth(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.win.GetTextWidth(f.text.c_str(), 0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.text.size()));
}
BENCHMARK(BM_GetTextWidth);

void BM_WrapTextToWidth(benchmark::State& state) {
    Fixture f;
    std::vector<std::string> lines;
    for (auto _ : state) {
        // Cleared each round so the vector holds the lines of one wrap; its capacity is kept for
        // the next.
        lines.clear();
        f.win.WrapTextToWidth(f.text.c_str(), lines, 280);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.text.size()));
    const double width =
        SecondsPerCall(50, [&] { benchmark::DoNotOptimize(f.win.GetTextWidth(f.text.c_str(), 0)); });
    const double wrap = SecondsPerCall(5, [&] {
        lines.clear();
        f.win.WrapTextToWidth(f.text.c_str(), lines, 280);
    });
    // Both times are averages per call, so the differing call counts, 5 and 50, don't skew the
    // ratio: 2 ms against 0.1 ms gives 20.
    state.counters["wrap_per_width"] = wrap / width;
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_WrapTextToWidth)->Unit(benchmark::kMillisecond);

} // namespace
