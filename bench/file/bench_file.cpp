// Archive figures: opening an archive of 100,000 entries, looking names up in it, and reading
// entries through the file layer beside a bare zlib uncompress of the same bytes.
#include "PakFixture.h"
#include "file/File.h"
#include "file/FileMgr.h"
#include "file/GPak.h"
#include "file/GPakWriter.h"
#include "file/MemFile.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 100000;

std::string EntryName(int i) {
    return "data\\texture\\folder" + std::to_string(i % 97) + "\\file" + std::to_string(i) + ".bmp";
}

// One client folder for the whole run, with the generated archives in it.
struct Fixture {
    vel::test::ScopedClientFolder folder;
    Fixture() {
        for (uint32_t version : {0x101u, 0x200u}) {
            CGPakWriter w(version);
            for (int i = 0; i < kEntries; ++i)
                w.Add(EntryName(i), "entry " + std::to_string(i), 1);
            folder.Write("big" + std::to_string(version) + ".qpk", w.Build());
        }
        CGPakWriter w(0x200);
        for (int size : {4 << 10, 64 << 10, 1 << 20})
            w.Add("data\\read" + std::to_string(size) + ".txt", vel::test::TextBytes(size, size), 1);
        // The same content again, scrambled both ways (compressed size 6 digits: cycle 15).
        w.Add("data\\mixed.txt", vel::test::TextBytes(1 << 20, 1 << 20), 3);
        w.Add("data\\header.txt", vel::test::TextBytes(1 << 20, 1 << 20), 5);
        folder.Write("read.qpk", w.Build());
    }
};

Fixture& GetFixture() {
    static Fixture f;
    return f;
}

void BM_OpenArchive(benchmark::State& state) {
    GetFixture();
    const std::string name = "big" + std::to_string(state.range(0)) + ".qpk";
    for (auto _ : state) {
        CMemMapFile file(name);
        CGPak pak;
        if (!pak.OpenPak(&file))
            state.SkipWithError("archive refused");
        benchmark::DoNotOptimize(pak.GetEntryCount());
    }
}
BENCHMARK(BM_OpenArchive)->Arg(0x101)->Arg(0x200)->Unit(benchmark::kMillisecond);

void BM_FindEntry(benchmark::State& state) {
    GetFixture();
    CMemMapFile file("big512.qpk");
    CGPak pak;
    pak.OpenPak(&file);
    std::vector<std::string> names;
    for (int i = 0; i < 1024; ++i)
        names.push_back(EntryName((i * 7919) % kEntries));
    size_t i = 0, found = 0;
    for (auto _ : state) {
        found += pak.FindEntry(CHashName(names[i++ & 1023]), nullptr);
    }
    if (found != state.iterations())
        state.SkipWithError("lookup missed");
}
BENCHMARK(BM_FindEntry);

// Our read path: lookup, buffer, inflate, through CFile as every reader does.
void BM_ReadEntry(benchmark::State& state) {
    GetFixture();
    g_fileMgr.RemoveAllPaks();
    g_fileMgr.AddPak("read.qpk");
    const std::string name = "read" + std::to_string(state.range(0)) + ".txt";
    for (auto _ : state) {
        CFile f;
        if (!f.Open(name.c_str(), CFile::MODE_READ))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(f.GetBuf());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    g_fileMgr.RemoveAllPaks();
}
BENCHMARK(BM_ReadEntry)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

// A 1 MiB entry whose stored bytes are scrambled: 0 mixed, 1 header transform.
void BM_ReadScrambledEntry(benchmark::State& state) {
    GetFixture();
    g_fileMgr.RemoveAllPaks();
    g_fileMgr.AddPak("read.qpk");
    const char* name = state.range(0) == 0 ? "mixed.txt" : "header.txt";
    for (auto _ : state) {
        CFile f;
        if (!f.Open(name, CFile::MODE_READ))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(f.GetBuf());
    }
    state.SetBytesProcessed(state.iterations() * (1 << 20));
    g_fileMgr.RemoveAllPaks();
}
BENCHMARK(BM_ReadScrambledEntry)->Arg(0)->Arg(1);

// The same bytes inflated by zlib alone into a buffer allocated once.
void BM_BareUncompress(benchmark::State& state) {
    const std::string text = vel::test::TextBytes(state.range(0), static_cast<uint32_t>(state.range(0)));
    uLongf len = compressBound(text.size());
    std::vector<Bytef> packed(len);
    compress(packed.data(), &len, reinterpret_cast<const Bytef*>(text.data()), text.size());
    std::vector<Bytef> out(text.size());
    for (auto _ : state) {
        uLongf outLen = out.size();
        if (uncompress(out.data(), &outLen, packed.data(), len) != Z_OK)
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareUncompress)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

} // namespace
