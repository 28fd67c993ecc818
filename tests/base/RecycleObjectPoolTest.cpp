/*
 * Exercises a pool that hands out recycled objects and the manager that finds pools by name. Alloc
 * takes the longest-waiting free object only while at least two wait, and otherwise creates a new
 * one; Free puts an object back in the queue. The pool owns what it created, whether handed out or
 * waiting, and deletes it when it is destroyed.
 */
#include "base/RecycleObjectPool.h"

#include <gtest/gtest.h>

namespace {

// Constructions minus destructions of Item; a test that reads it sets it to 0 first.
int g_alive = 0;

struct Item : NRecycleObject {
    Item() : NRecycleObject("items") { ++g_alive; }
    ~Item() override { --g_alive; }
    void Reset() override { ++resets; }
    int resets = 0;
};

struct Other : NRecycleObject {
    Other() : NRecycleObject("others") {}
    void Reset() override {}
};

// The pools are members, so they are already built when the constructor body registers their
// addresses.
struct TwoPools : NRecycleObjectPoolMgr {
    NRecycleObjectPool<Item> items{2};
    NRecycleObjectPool<Other> others{2};
    TwoPools() {
        AddPool("items", &items);
        AddPool("others", &others);
    }
    bool AddAgain() { return AddPool("items", &others); }
};

} // namespace

TEST(NRecycleObjectPool, ReusesTheOldestOnlyWhileTwoWait) {
    NRecycleObjectPool<Item> pool(2);
    ASSERT_TRUE(pool.IsOk());
    NRecycleObject* a = pool.Alloc();
    NRecycleObject* b = pool.Alloc();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    pool.Free(a);
    NRecycleObject* c = pool.Alloc(); // one free is not enough: a new one
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    pool.Free(b);
    // The queue is a, b at this point: a leaves it and b stays, while c makes the third object.
    EXPECT_EQ(pool.Alloc(), a); // two free: the oldest comes back
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    EXPECT_EQ(pool.GetObjectCount(), 3u);
    EXPECT_EQ(static_cast<Item*>(a)->resets, 2); // Reset on every hand-out
    EXPECT_EQ(static_cast<Item*>(b)->resets, 1);
}

TEST(NRecycleObjectPool, IgnoresForeignNullAndRepeatedGiveBacks) {
    NRecycleObjectPool<Item> pool(2);
    Other stranger;
    pool.Free(nullptr);
    // This object lives on the stack and belongs to no pool, so queueing it would let the pool
    // hand out something it does not own.
    pool.Free(&stranger);
    EXPECT_EQ(pool.GetFreeCount(), 0u);

    NRecycleObject* a = pool.Alloc();
    NRecycleObject* b = pool.Alloc();
    pool.Free(a);
    pool.Free(a); // given back twice: must not wait twice in the free queue
    pool.Free(b);
    EXPECT_EQ(pool.GetFreeCount(), 2u);
    // With a queued twice, the queue would be a, a, b and both x and y would be a. Queued once, x
    // takes a, and y and z are new because only b waits.
    NRecycleObject* x = pool.Alloc();
    NRecycleObject* y = pool.Alloc();
    NRecycleObject* z = pool.Alloc();
    EXPECT_NE(x, y); // nobody gets an object someone else holds
    EXPECT_NE(y, z);
    EXPECT_NE(x, z);
}

TEST(NRecycleObjectPool, DestroyingThePoolDeletesObjectsStillOut) {
    g_alive = 0;
    {
        NRecycleObjectPool<Item> pool(2);
        pool.Alloc();
        // One object stays out and the other waits in the queue, so the destructor meets both
        // kinds.
        pool.Free(pool.Alloc());
        EXPECT_EQ(g_alive, 2);
    }
    EXPECT_EQ(g_alive, 0);
}

TEST(NRecycleObjectPoolMgr, FindsPoolsByName) {
    TwoPools mgr;
    ASSERT_TRUE(mgr.IsOk());
    EXPECT_FALSE(mgr.AddAgain()); // a name is registered once
    EXPECT_EQ(mgr.Alloc("nothing"), nullptr);
    NRecycleObject* item = mgr.Alloc("items");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetPoolName(), "items");
    mgr.Free("nothing", item); // no such pool: nothing happens
    EXPECT_EQ(mgr.items.GetFreeCount(), 0u);
    mgr.Free("others", item); // the other pool does not know it
    EXPECT_EQ(mgr.others.GetFreeCount(), 0u);
    mgr.Free(item->GetPoolName(), item);
    EXPECT_EQ(mgr.items.GetFreeCount(), 1u);
}

TEST(NRecycleObjectPool, FailedAllocationRecordsNothing) {
    NRecycleObjectPool<Item> pool(2);
    // The armed failure hits the next allocation only; the one after it succeeds.
    nfail::Arm("pool", 1);
    EXPECT_EQ(pool.Alloc(), nullptr);
    EXPECT_EQ(pool.GetObjectCount(), 0u);
    EXPECT_NE(pool.Alloc(), nullptr);
}
