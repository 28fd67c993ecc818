/*
 * Exercises a byte queue that is filled at the back and emptied from the front, with its held
 * bytes readable in one piece through Data. Numbered byte patterns show whether the right bytes
 * survive moves and growth, while sizes and capacities show when the storage is compacted, doubled
 * or left alone.
 */
#include "net/ByteQueue.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {
// Values wrap at 256, so the byte at position 20000 of a run from 0 is 20000 & 0xFF, that is 32.
std::vector<uint8_t> Seq(int n, int start = 0) {
    std::vector<uint8_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = static_cast<uint8_t>(start + i);
    return v;
}
} // namespace

TEST(ByteQueue, PeekReadConsumeRefuseWhenTooFewHeld) {
    CByteQueue q(16);
    auto a = Seq(5);
    ASSERT_TRUE(q.Append(5, a.data()));
    uint8_t out[8] = {};
    EXPECT_FALSE(q.Peek(6, out));
    // A refused Peek copies nothing, not even the 5 bytes that are held.
    EXPECT_EQ(out[0], 0);
    EXPECT_TRUE(q.Peek(3, out));
    EXPECT_EQ(q.Size(), 5);
    EXPECT_TRUE(q.Read(2, out));
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(q.Size(), 3);
    EXPECT_FALSE(q.Consume(4));
    EXPECT_EQ(q.Size(), 3);
    EXPECT_TRUE(q.Consume(3));
    EXPECT_EQ(q.Size(), 0);
}

TEST(ByteQueue, CompactsBeforeGrowingAndDoublesWhenFull) {
    CByteQueue q(40960);
    auto big = Seq(30000);
    ASSERT_TRUE(q.Append(30000, big.data()));
    ASSERT_TRUE(q.Consume(20000));
    // 10000 held + 20000 new fit only after compaction: no growth.
    auto more = Seq(20000, 7);
    ASSERT_TRUE(q.Append(20000, more.data()));
    EXPECT_EQ(q.Capacity(), 40960);
    EXPECT_EQ(q.Size(), 30000);
    EXPECT_EQ(q.Data()[0], static_cast<uint8_t>(20000 & 0xFF));
    EXPECT_EQ(q.Data()[10000], 7);
    // 30000 + 20000 cannot fit in 40960: doubled once.
    ASSERT_TRUE(q.Append(20000, more.data()));
    EXPECT_EQ(q.Capacity(), 81920);
    EXPECT_EQ(q.Size(), 50000);
    q.Reset(40960);
    EXPECT_EQ(q.Capacity(), 40960);
    EXPECT_EQ(q.Size(), 0);
}

TEST(ByteQueue, AppendLongerThanTwiceTheStorageGrowsUntilItFits) {
    CByteQueue q(40960);
    auto held = Seq(100);
    ASSERT_TRUE(q.Append(100, held.data()));
    std::vector<uint8_t> huge(200000, 0x5A);
    ASSERT_TRUE(q.Append(static_cast<int>(huge.size()), huge.data()));
    EXPECT_EQ(q.Size(), 200100);
    EXPECT_GE(q.Capacity(), 200100);
    // Doubling goes 81920, 163840, 327680; the last is the first to hold 200100 bytes.
    EXPECT_EQ(q.Capacity(), 40960 * 8);
    EXPECT_EQ(q.Data()[99], 99);
    EXPECT_EQ(q.Data()[200099], 0x5A);
}

TEST(ByteQueue, RefusesBadAppends) {
    CByteQueue q;
    uint8_t b = 1;
    EXPECT_FALSE(q.Append(-1, &b));
    EXPECT_FALSE(q.Append(1, nullptr));
    // A null source is accepted only because there is nothing to copy.
    EXPECT_TRUE(q.Append(0, nullptr));
    // Refused before a byte is read, so a one-byte source is enough.
    EXPECT_FALSE(q.Append(CByteQueue::kMaxCapacity + 1, &b));
    EXPECT_EQ(q.Size(), 0);
    // An empty storage grows on first use.
    EXPECT_TRUE(q.Append(1, &b));
    EXPECT_EQ(q.Size(), 1);
}
