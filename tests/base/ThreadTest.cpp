/*
 * Covers the threading base: object serial numbers, the reentrant lock, the start and stop
 * protocol of NThread, semaphores, message queues and the registry that posts to them by number.
 * Two thread bodies drive the protocol, one that ends when asked and one that holds on until
 * released. Tests wait on atomics or semaphores instead of sleeping, and the timeout test runs on
 * a manual clock, so results do not depend on machine speed.
 */
#include "base/Thread.h"
#include "base/FailPoint.h"
#include "base/MessageMgr.h"
#include "base/MessageQueue.h"
#include "base/Object.h"
#include "base/Semaphore.h"
#include "base/SyncObject.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The destructor puts the real clock back even when a failed ASSERT leaves the test early.
struct ManualClock {
    ManualClock() { plat::SetManualClock(true, 1000); }
    ~ManualClock() { plat::SetManualClock(false); }
};

// A body that returns when asked, or at once when `quick` is set.
class PoliteThread : public NThread {
  public:
    PoliteThread() : NThread("Polite") {}
    // Stop and Join belong in this destructor: the body uses the members below, which are gone by
    // the time the NThread destructor runs.
    ~PoliteThread() override {
        Stop();
        Join();
    }
    std::atomic<bool> quick{false};
    std::atomic<int> runs{0};
    std::atomic<int> stopRequests{0};
    // Starts empty with room for one, so Run blocks until RequestStop releases it. A release that
    // comes before the wait is kept and not lost.
    NSemaphore stop{0, 1};

  protected:
    uint32_t Run() override {
        ++runs;
        if (!quick)
            NSemaphore::WaitAny({&stop});
        return 7;
    }
    void RequestStop() override {
        ++stopRequests;
        stop.Release();
    }
};

// A body that ignores RequestStop until released; asking it to stop lets the clock run out.
class StubbornThread : public NThread {
  public:
    StubbornThread() : NThread("Stubborn") {}
    ~StubbornThread() override {
        destroying = true;
        Stop();
        // Recorded before stopReturned is set, because the releasing thread reads it as soon as it
        // sees that flag.
        handleAfterStop = HasHandle();
        stopReturned = true;
        Join(); // the counter below must outlive the body
    }
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    std::atomic<bool> destroying{false};
    std::atomic<bool> stopReturned{false};
    std::atomic<bool> handleAfterStop{false};
    std::atomic<int> touched{0};

  protected:
    uint32_t Run() override {
        started = true;
        while (!release) {
            touched.fetch_add(1);
            std::this_thread::yield();
        }
        touched.fetch_add(1);
        return 0;
    }
    // Moves the manual clock by the whole stop wait, so Stop reaches its timeout without real time
    // passing. It needs a ManualClock in the test.
    void RequestStop() override { plat::AdvanceTime(NThread::kStopWaitMs); }
};

} // namespace

TEST(NObject, SerialNumbersCountUpFromOne) {
    // The counter is global and other tests create objects too, so it is reset to make the numbers
    // predictable.
    g_objectSerial = 0;
    NObject first;
    NObject second;
    EXPECT_EQ(first.GetSerial(), 1u);
    EXPECT_EQ(second.GetSerial(), 2u);
}

TEST(NSyncObject, CriticalSectionIsReentrantAndHeldUntilTheOuterLockEnds) {
    NCriticalSection cs;
    // The probe has to run on another thread, since the owner could enter the section again and
    // would learn nothing. It uses try_lock because a blocking lock would hang the join while the
    // section is held.
    auto otherThreadEnters = [&cs] {
        bool entered = false;
        std::thread t([&] {
            if (cs.try_lock()) {
                entered = true;
                cs.unlock();
            }
        });
        t.join();
        return entered;
    };
    {
        NSyncObject outer(cs);
        {
            NSyncObject inner(cs); // the same thread enters again without blocking
            EXPECT_FALSE(otherThreadEnters());
        }
        // Two entries need two exits: leaving the inner scope lowers the depth from 2 to 1, which
        // still keeps others out.
        EXPECT_FALSE(otherThreadEnters()) << "the outer lock still holds the section";
    }
    EXPECT_TRUE(otherThreadEnters());
}

TEST(NThread, StartStopProtocol) {
    PoliteThread t;
    EXPECT_EQ(t.GetState(), NThread::STATE_IDLE);
    t.Stop(); // idle: nothing
    EXPECT_EQ(t.stopRequests, 0);

    ASSERT_TRUE(t.Start());
    uint32_t firstId = t.GetThreadId();
    EXPECT_NE(firstId, 0u);
    EXPECT_EQ(t.GetState(), NThread::STATE_RUNNING);
    EXPECT_FALSE(t.Start()); // a second start leaves the running thread alone
    EXPECT_EQ(t.GetState(), NThread::STATE_RUNNING);

    t.Stop();
    EXPECT_EQ(t.stopRequests, 1);
    EXPECT_EQ(t.GetState(), NThread::STATE_IDLE);
    EXPECT_FALSE(t.HasHandle());

    ASSERT_TRUE(t.Start()); // a stopped thread starts again with a new id
    EXPECT_NE(t.GetThreadId(), firstId);
    t.Stop();
    EXPECT_EQ(t.runs, 2);
}

TEST(NThread, FinishedThreadKeepsHandleUntilStop) {
    PoliteThread t;
    t.quick = true;
    ASSERT_TRUE(t.Start());
    // The body returns at once but on its own schedule, so the test spins until the state shows
    // it.
    while (t.GetState() != NThread::STATE_FINISHED)
        std::this_thread::yield();
    EXPECT_TRUE(t.HasHandle());
    EXPECT_FALSE(t.Start()); // refused until stopped
    t.Stop();                // only closes the handle
    EXPECT_EQ(t.stopRequests, 0);
    EXPECT_EQ(t.GetState(), NThread::STATE_IDLE);
    EXPECT_TRUE(t.Start());
}

TEST(NThread, StopResumesASuspendedThreadFirst) {
    PoliteThread t;
    ASSERT_TRUE(t.Start());
    t.Suspend();
    EXPECT_EQ(t.GetState(), NThread::STATE_SUSPENDED);
    t.Resume();
    EXPECT_EQ(t.GetState(), NThread::STATE_RUNNING);
    t.Suspend();
    // The body cannot answer a stop request while suspended; without the resume inside Stop this
    // would sit out the wait.
    t.Stop();
    EXPECT_EQ(t.stopRequests, 1);
    EXPECT_EQ(t.GetState(), NThread::STATE_IDLE);
}

TEST(NThread, StubbornBodyDelaysStopByTheWaitAndIsNeverOutlivedByItsObject) {
    ManualClock clock;
    std::atomic<bool> ok{false};
    auto* t = new StubbornThread();
    ASSERT_TRUE(t->Start());
    while (!t->started)
        std::this_thread::yield();
    // Taken before the delete, so the difference checked at the end is exactly the time
    // RequestStop added to the clock.
    uint32_t before = plat::TimeMs();
    // Another thread lets the body end only after Stop gave up, while the object is being
    // destroyed; the destructor must wait for it.
    std::thread releaser([&] {
        while (!t->stopReturned)
            std::this_thread::yield();
        ok = t->handleAfterStop.load();
        // Must be the last access to t: once release is set, the body ends, Join returns and the
        // object is freed.
        t->release = true;
    });
    delete t;
    releaser.join();
    EXPECT_TRUE(ok); // Stop returned after the wait with the body still running
    EXPECT_EQ(plat::TimeMs() - before, NThread::kStopWaitMs);
}

TEST(NThread, StopAfterTimeOutFinishesTheJobLater) {
    ManualClock clock;
    StubbornThread t;
    ASSERT_TRUE(t.Start());
    // Times out with the body still running, which leaves the handle in place for the second Stop
    // below.
    t.Stop();
    EXPECT_TRUE(t.HasHandle()); // not abandoned: still owned
    EXPECT_FALSE(t.Start());    // and not started a second time over a live body
    t.release = true;
    while (t.GetState() != NThread::STATE_FINISHED)
        std::this_thread::yield();
    t.Stop();
    EXPECT_FALSE(t.HasHandle());
    EXPECT_EQ(t.GetState(), NThread::STATE_IDLE);
}

TEST(NSemaphore, WaitAnyPrefersTheLowestIndex) {
    NSemaphore a(0, 10), b(0, 10);
    b.Release();
    a.Release();
    // Both counts are 1 here. The first wait takes from a although b was released earlier; the
    // second finds a empty and takes from b.
    EXPECT_EQ(NSemaphore::WaitAny({&a, &b}), 0);
    EXPECT_EQ(NSemaphore::WaitAny({&a, &b}), 1);
    // A release past the maximum is refused whole: 0 + 11 exceeds 10, so the count stays 0 and is
    // not raised to 10.
    EXPECT_FALSE(b.Release(11)); // past the maximum
    EXPECT_EQ(b.GetCount(), 0);
}

TEST(NSemaphore, WaitAnyWakesOnARelease) {
    NSemaphore a(0, 10), b(0, 10);
    std::thread poster([&] { b.Release(); });
    // The answer is 1 whether the release comes before or during the wait, as nothing ever
    // releases a.
    EXPECT_EQ(NSemaphore::WaitAny({&a, &b}), 1);
    poster.join();
}

TEST(NSemaphore, WaitOnNothingAnswersAtOnce) {
    NSemaphore good(1, 10);
    // One unusable entry spoils the whole list. The wait returns -1 without taking from the good
    // semaphore, whose count is still 1 at the end.
    EXPECT_EQ(NSemaphore::WaitAny({&good, nullptr}), -1);
    nfail::Arm("semaphore", 1);
    NSemaphore bad(0, 10);
    EXPECT_FALSE(bad.IsOk());
    EXPECT_EQ(NSemaphore::WaitAny({&bad, &good}), -1);
    EXPECT_EQ(good.GetCount(), 1);
}

TEST(NMessageQueue, FirstInFirstOutWithOneReleasePerMessage) {
    NMessageQueue q;
    ASSERT_TRUE(q.IsOk());
    bool found = true;
    // An empty queue returns at once with found set to false and a message whose id is 0, so
    // callers have to test found and not the id.
    NMessage m = q.Get(found);
    EXPECT_FALSE(found);
    EXPECT_EQ(m.id, 0);
    EXPECT_EQ(q.GetSemaphore()->GetCount(), 0);

    q.Post(1, 10, 11);
    q.Post(2, 20, 21);
    q.Post(3, 30, 31);
    EXPECT_EQ(q.GetSemaphore()->GetCount(), 3);
    for (int i = 1; i <= 3; ++i) {
        m = q.Get(found);
        EXPECT_TRUE(found);
        EXPECT_EQ(m.id, i);
        EXPECT_EQ(m.first, i * 10);
        EXPECT_EQ(m.second, i * 10 + 1);
    }
    EXPECT_EQ(q.GetSemaphore()->GetCount(), 3); // Get leaves the semaphore to the owner's wait
}

TEST(NMessageQueue, QueueWithoutSemaphoreIsNotOk) {
    nfail::Arm("semaphore", 1);
    NMessageQueue q;
    EXPECT_FALSE(q.IsOk());
}

namespace {
// Passes each message on to its own queue, so a test can read what the registry delivered.
struct Recorder : NInter {
    NMessageQueue queue;
    void Post(int32_t id, int32_t first, int32_t second) override { queue.Post(id, first, second); }
};
} // namespace

TEST(NMessageMgr, RegistryBySerialNumber) {
    ASSERT_TRUE(NMessageMgr::CreateInstance());
    NMessageMgr* mgr = NMessageMgr::GetInstance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_TRUE(NMessageMgr::CreateInstance()); // a second call keeps the first
    EXPECT_EQ(NMessageMgr::GetInstance(), mgr);

    Recorder a, b;
    EXPECT_TRUE(mgr->Register(42, &a));
    EXPECT_FALSE(mgr->Register(42, &b));
    EXPECT_TRUE(mgr->Post(42, 7, 1, 2));
    bool found = false;
    EXPECT_EQ(a.queue.Get(found).id, 7);
    EXPECT_TRUE(found);
    b.queue.Get(found);
    EXPECT_FALSE(found);

    // Unregister compares the pointer as well as the number, so an object that failed to register
    // as 42 cannot remove the one that did.
    mgr->Unregister(42, &b); // stale pointer: the entry stays
    EXPECT_TRUE(mgr->Post(42, 8, 0, 0));
    mgr->Unregister(42, &a);
    EXPECT_FALSE(mgr->Post(42, 9, 0, 0));
    EXPECT_FALSE(mgr->Post(43, 9, 0, 0));

    NMessageMgr::DestroyInstance();
    EXPECT_EQ(g_messageMgr, nullptr);
    NMessageMgr::DestroyInstance(); // nothing left to do
}

TEST(NThread, ThreadThatCannotBeCreatedLeavesTheObjectIdle) {
    PoliteThread t;
    // The failure applies to one creation only, so the second Start below works on the same
    // object.
    nfail::Arm("thread", 1);
    EXPECT_FALSE(t.Start());
    EXPECT_EQ(t.GetState(), NThread::STATE_IDLE);
    EXPECT_FALSE(t.HasHandle());
    EXPECT_TRUE(t.Start());
}
