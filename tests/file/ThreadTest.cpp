/*
 * Four threads open and read entries of a single archive through the global file manager, and each
 * result is compared with the content that was packed. Mismatches are only counted in the threads;
 * the check follows after the join.
 */
#include "PakFixture.h"
#include "file/File.h"
#include "file/FileMgr.h"
#include "file/GPakWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using vel::test::NoiseBytes;
using vel::test::ScopedClientFolder;
using vel::test::TextBytes;

// The model loader thread reads files while the main thread does: one archive's view and
// unscrambling buffer are shared by both.
TEST(FileThreads, ParallelReadsOfOneArchiveGetTheirOwnContent) {
    ScopedClientFolder folder;
    g_fileMgr.RemoveAllPaks();
    CGPakWriter w(0x200);
    std::vector<std::string> contents;
    for (int i = 0; i < 24; ++i) {
        contents.push_back(i % 2 ? TextBytes(3000 + i * 100, i) : NoiseBytes(2000 + i * 50, i));
        // Every third entry gets flags 3, the others 5, so differently scrambled entries alternate
        // under the readers.
        w.Add("data\\f" + std::to_string(i) + ".bin", contents.back(),
              static_cast<uint8_t>(1 | (i % 3 == 0 ? 2 : 4)));
    }
    folder.Write("data.qpk", w.Build());
    ASSERT_TRUE(g_fileMgr.AddPak("data.qpk"));
    std::atomic<int> wrong{0};
    auto reader = [&](int seed) {
        for (int k = 0; k < 150; ++k) {
            // 7 shares no factor with 24, so each thread visits all the entries, starting five
            // apart.
            int i = (k * 7 + seed * 5) % 24;
            CFile f;
            std::string name = "f" + std::to_string(i) + ".bin";
            if (!f.Open(name.c_str(), CFile::MODE_READ) ||
                std::string(reinterpret_cast<const char*>(f.GetBuf()), f.GetLength()) != contents[i])
                ++wrong;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(reader, t);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    g_fileMgr.RemoveAllPaks();
}

} // namespace
