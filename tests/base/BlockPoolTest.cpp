/*
 * Checks the fixed-size block pool directly and through PooledNodes, the allocator that feeds list
 * nodes from it. The first test takes blocks across several chunks, fills them, and gives some
 * back to see what is handed out next. The second moves nodes between lists, which works only if
 * one list may free what another allocated.
 */
#include "base/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <set>
#include <vector>

TEST(BlockPool, BlocksAreDistinctAlignedAndWholeAcrossChunks) {
    // Three blocks a chunk: taking ten crosses chunks; each block keeps what is written in it.
    struct Case {
        size_t size, alignment;
    };
    // Sizes 40 and 100 are no multiples of 16, so neighbouring blocks must lie further apart than
    // their size: at least 48 and 112 bytes.
    for (const Case c : {Case{1, 1}, Case{24, 8}, Case{40, 16}, Case{100, 4}, Case{100, 16}}) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes at " << c.alignment);
        BlockPool pool(c.size, c.alignment, 3);
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 10; ++i) {
            auto* b = static_cast<unsigned char*>(pool.Take());
            ASSERT_NE(b, nullptr);
            // Even a one-byte block must be aligned for a pointer.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % std::max(c.alignment, alignof(void*)), 0u);
            std::memset(b, i, c.size);
            blocks.push_back(b);
        }
        // Compared only after all ten are filled, so a block overlapping a later one shows the
        // later value.
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(std::all_of(blocks[i], blocks[i] + c.size, [i](unsigned char v) { return v == i; })) << i;
        // Given back and taken again, a block is one of the pool's (or a fresh one), never one
        // still taken.
        pool.Give(blocks[4]);
        pool.Give(blocks[7]);
        const std::set<unsigned char*> taken(blocks.begin(), blocks.end());
        for (int i = 0; i < 2; ++i) {
            auto* again = static_cast<unsigned char*>(pool.Take());
            EXPECT_TRUE(again == blocks[4] || again == blocks[7] || !taken.count(again));
            pool.Give(again);
        }
        pool.Give(nullptr);
        // Blocks 4 and 7 were already given back; giving a block twice would break the pool.
        for (int i = 0; i < 10; ++i)
            if (i != 4 && i != 7)
                pool.Give(blocks[i]);
    }
}

TEST(BlockPool, ListsOfPooledNodesSwapSpliceAndEraseAsPlainLists) {
    using Pooled = std::list<int, PooledNodes<int>>;
    Pooled a, b;
    for (int i = 0; i < 100; ++i)
        (i % 2 ? a : b).push_back(i);
    a.swap(b);
    EXPECT_EQ(a.front(), 0);
    EXPECT_EQ(b.front(), 1);
    // Splicing requires equal allocators, as the nodes change lists without being copied.
    a.splice(a.end(), b);
    EXPECT_TRUE(b.empty());
    ASSERT_EQ(a.size(), 100u);
    a.remove_if([](int v) { return v % 3 == 0; });
    // 0 to 99 holds 34 multiples of 3, which leaves 66.
    EXPECT_EQ(a.size(), 66u);
    Pooled moved = std::move(a);
    EXPECT_EQ(moved.size(), 66u);
    EXPECT_EQ(std::count_if(moved.begin(), moved.end(), [](int v) { return v % 3 == 0; }), 0);
}
