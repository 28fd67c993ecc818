// Loading and saving a table-sized workbook: the entry-queue table is read at start-up, and the
// container rewrites every table and the directory on each change.
#include "data/xls/XlsBook.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {
// Builds a workbook of 17 cells a row (a number, two texts, nine numbers, five file names), saves
// it in the temporary folder and returns its path. The caller removes the file.
std::string MakeBook(int rows) {
    std::string path =
        (std::filesystem::temp_directory_path() / ("velxls_bench_" + std::to_string(rows) + ".xls")).string();
    XlsBook b;
    b.CreateNew(1);
    XlsSheet* s = b.SheetAt(0);
    for (int r = 0; r < rows; ++r) {
        s->CellAt(r, 0)->SetInt(r + 1);
        s->CellAt(r, 1)->SetText("queue_" + std::to_string(r));
        s->CellAt(r, 2)->SetWideText(u"\xC804\xC7A5 " +
                                     std::u16string(1, static_cast<char16_t>(u'A' + r % 26)));
        // The product comes before the remainder: row 200, column 7 holds 1400 % 1000 = 400.
        for (int c = 3; c < 12; ++c)
            s->CellAt(r, c)->SetInt(r * c % 1000);
        for (int c = 12; c < 17; ++c)
            s->CellAt(r, c)->SetText("file_" + std::to_string(r % 50) + ".bmp");
    }
    b.SaveFileAs(path);
    return path;
}

void BM_LoadWorkbook(benchmark::State& state) {
    std::string path = MakeBook(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new book for each pass, so building and destroying it count in the measured time.
        XlsBook b;
        benchmark::DoNotOptimize(b.LoadFile(path));
    }
    // Items are cells: 5000 rows make 85000 an iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 17);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadWorkbook)->Arg(100)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_SaveWorkbook(benchmark::State& state) {
    std::string path = MakeBook(static_cast<int>(state.range(0)));
    XlsBook b;
    // Loaded once, before the loop, so the time covers saving alone.
    b.LoadFile(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(b.SaveFile());
    state.SetItemsProcessed(state.iterations() * state.range(0) * 17);
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveWorkbook)->Arg(100)->Arg(5000)->Unit(benchmark::kMicrosecond);
} // namespace
