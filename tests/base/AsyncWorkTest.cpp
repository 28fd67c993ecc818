/*
 * Exercises the background job system: pooled job handles, the request queue that lets only one
 * job per key run at a time, the response queue, the worker thread and the manager joining them. A
 * job is taken from a pool, pushed as a request, run by a worker through DoWork, and completed
 * when the test calls ProcessResponses, after which its handle returns it to the pool. The queue
 * tests call Pop and Done by hand to fix the order of events; the later ones use real threads and
 * wait by polling. Pools and the message manager must outlive the queues and workers that use
 * them.
 */
#include "base/AsyncWorkMgr.h"
#include "base/FailPoint.h"
#include "base/MessageMgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Counts constructed Job objects, including idle ones in a pool, so it tells a job that was
// recycled from one that was deleted. It is shared by all tests, so compare it with an earlier
// reading.
std::atomic<int> g_jobsAlive{0};

struct Job : NAsyncWork {
    Job() : NAsyncWork("jobs") { ++g_jobsAlive; }
    ~Job() override { --g_jobsAlive; }
    // Clears everything a test may set, callbacks included, because they capture locals of the
    // test by reference and a reused job must not carry them along.
    void Reset() override {
        work = nullptr;
        complete = nullptr;
        id = 0;
        passes = 0;
    }
    bool DoWork() override {
        // Counted before the callback runs, so the callback sees the number of the current pass,
        // starting at 1.
        ++passes;
        return work ? work(*this) : false;
    }
    void OnComplete() override {
        if (complete)
            complete(*this);
    }
    std::function<bool(Job&)> work;
    std::function<void(Job&)> complete;
    int id = 0;
    int passes = 0;
};

struct Pools : NRecycleObjectPoolMgr {
    // The 2 is no ceiling on the number of jobs: tests below hold more than forty at once.
    NRecycleObjectPool<Job> jobs{2};
    Pools() { AddPool("jobs", &jobs); }
};

NAsyncWorkPtr MakeJob(Pools& pools, int64_t key, int id = 0) {
    NAsyncWorkPtr p(&pools, "jobs");
    p->SetKey(key);
    // The cast relies on the pool named "jobs" holding nothing but Job objects.
    static_cast<Job*>(p.Get())->id = id;
    return p;
}

// The handle must hold a job; an empty one has nothing to read the id from.
int IdOf(const NAsyncWorkPtr& p) { return static_cast<Job*>(p.Get())->id; }

class AsyncWork : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(NMessageMgr::CreateInstance()); }
    // Locals of a test body are destroyed before TearDown runs, so its workers are gone when the
    // message manager goes.
    void TearDown() override { NMessageMgr::DestroyInstance(); }
    Pools pools; // declared first: outlives every manager and queue of a test
};

} // namespace

TEST_F(AsyncWork, HandleGivesTheJobBackOnceAndMoves) {
    NAsyncWorkPtr empty;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(NAsyncWorkPtr(nullptr, "jobs"));
    EXPECT_FALSE(NAsyncWorkPtr(&pools, "unknown"));
    {
        NAsyncWorkPtr a(&pools, "jobs");
        ASSERT_TRUE(a);
        NAsyncWorkPtr b(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_TRUE(b);
        NAsyncWorkPtr c;
        c = std::move(b);
        EXPECT_EQ(pools.jobs.GetFreeCount(), 0u);
    }
    // Three handles held the job in turn, yet it is counted free once: a moved-from handle gives
    // nothing back.
    EXPECT_EQ(pools.jobs.GetFreeCount(), 1u);
}

TEST_F(AsyncWork, EqualKeysWaitAndTheWakeUpIsDeferredUntilDone) {
    NAsyncWorkRequestQueue q;
    q.Push(MakeJob(pools, 5, 1));
    q.Push(MakeJob(pools, 5, 2));
    q.Push(MakeJob(pools, 6, 3));
    EXPECT_EQ(q.GetSemaphore()->GetCount(), 3);

    NAsyncWorkPtr first = q.Pop();
    EXPECT_EQ(IdOf(first), 1);
    NAsyncWorkPtr other = q.Pop(); // key 5 is busy: the job with key 6 overtakes
    EXPECT_EQ(IdOf(other), 3);
    EXPECT_FALSE(q.Pop()); // only a busy key left
    EXPECT_EQ(q.GetDeferredWakeups(), 1u);

    // Only the change matters here, so the count is read just before Done rather than worked out
    // from the pushes and pops.
    long before = q.GetSemaphore()->GetCount();
    q.Done(5);
    EXPECT_EQ(q.GetDeferredWakeups(), 0u);
    EXPECT_EQ(q.GetSemaphore()->GetCount(), before + 1); // the wake-up is given back
    EXPECT_EQ(IdOf(q.Pop()), 2);
}

TEST_F(AsyncWork, PopLooksAtNoMoreThanFortyJobs) {
    NAsyncWorkRequestQueue q;
    NAsyncWorkPtr holder = MakeJob(pools, 1);
    q.Push(std::move(holder));
    NAsyncWorkPtr running = q.Pop(); // key 1 now busy
    for (int i = 0; i < 40; ++i)
        q.Push(MakeJob(pools, 1, i));
    q.Push(MakeJob(pools, 2, 99)); // the 41st: out of reach
    EXPECT_FALSE(q.Pop());
    EXPECT_EQ(q.GetDeferredWakeups(), 1u);
    q.Done(1);
    // With key 1 released, the first of the forty waiting jobs is within reach again, and it comes
    // out before the job with key 2.
    EXPECT_EQ(IdOf(q.Pop()), 0);
}

TEST_F(AsyncWork, AnotherPassGoesBackToTheFront) {
    NAsyncWorkRequestQueue q;
    q.Push(MakeJob(pools, 1, 1));
    q.Push(MakeJob(pools, 1, 2));
    NAsyncWorkPtr job = q.Pop();
    q.PushFront(std::move(job)); // DoWork asked for another pass
    EXPECT_FALSE(q.Pop());       // its key is still busy until Done
    q.Done(1);
    EXPECT_EQ(IdOf(q.Pop()), 1); // ahead of the job queued behind it
}

TEST_F(AsyncWork, ResponsesComeBackInOrderUpToTheCount) {
    NAsyncWorkMgr mgr(0);
    ASSERT_TRUE(mgr.IsOk());
    // With no workers to start, Start still succeeds, and nothing but the test touches the queues.
    EXPECT_TRUE(mgr.Start()); // no workers
    std::vector<int> completed;
    for (int i = 1; i <= 3; ++i) {
        NAsyncWorkPtr p = MakeJob(pools, i, i);
        static_cast<Job*>(p.Get())->complete = [&](Job& j) { completed.push_back(j.id); };
        mgr.GetResponseQueue()->Push(std::move(p));
    }
    mgr.ProcessResponses(0);
    EXPECT_TRUE(completed.empty());
    mgr.ProcessResponses(2);
    EXPECT_EQ(completed, (std::vector<int>{1, 2}));
    mgr.ProcessResponses(1000);
    EXPECT_EQ(completed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pools.jobs.GetFreeCount(), 3u); // each completed job went back to its pool
}

TEST_F(AsyncWork, EmptyHandleIsDropped) {
    NAsyncWorkMgr mgr(0);
    mgr.Request(NAsyncWorkPtr(&pools, "unknown"));
    EXPECT_EQ(mgr.GetRequestQueue()->GetJobCount(), 0u);
    // A count without a queued job would wake a worker for nothing, so the semaphore must stay at
    // zero too.
    EXPECT_EQ(mgr.GetRequestQueue()->GetSemaphore()->GetCount(), 0);
}

TEST_F(AsyncWork, QuitIsTakenBeforeAWaitingJob) {
    NAsyncWorkRequestQueue requests;
    NAsyncWorkResponseQueue responses;
    NAsyncWorkThread worker(&requests, &responses);
    ASSERT_TRUE(worker.IsOk());
    std::atomic<int> ran{0};
    NAsyncWorkPtr p = MakeJob(pools, 1);
    static_cast<Job*>(p.Get())->work = [&](Job&) {
        ++ran;
        return false;
    };
    requests.Push(std::move(p));
    // Both the job and the quit message are waiting before the thread starts, so the result shows
    // which one the worker takes first and doesn't depend on timing.
    worker.Post(NMSG_QUIT, 0, 0);
    ASSERT_TRUE(worker.Start());
    // Waits for the thread to end by itself before calling Stop, which shows that the message
    // ended it and not Stop.
    while (worker.GetState() != NThread::STATE_FINISHED)
        std::this_thread::yield();
    worker.Stop();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(requests.GetJobCount(), 1u);
}

TEST_F(AsyncWork, WorkerIsAddressableThroughTheMessageManager) {
    NAsyncWorkRequestQueue requests;
    NAsyncWorkResponseQueue responses;
    // Declared after both queues, so it is destroyed before the queues it points to.
    NAsyncWorkThread worker(&requests, &responses);
    ASSERT_TRUE(worker.Start());
    EXPECT_TRUE(g_messageMgr->Post(worker.GetSerial(), NMSG_QUIT, 0, 0));
    while (worker.GetState() != NThread::STATE_FINISHED)
        std::this_thread::yield();
    worker.Stop();
}

TEST_F(AsyncWork, EqualKeysNeverOverlapAndKeepTheirOrder) {
    NAsyncWorkMgr mgr(2);
    ASSERT_TRUE(mgr.IsOk());
    ASSERT_EQ(mgr.GetThreadCount(), 2u);
    ASSERT_TRUE(mgr.Start());

    std::mutex lock;
    std::map<int64_t, int> inside;
    std::map<int64_t, std::vector<int>> order;
    bool overlap = false;
    int done = 0;
    const int kJobs = 60;
    for (int i = 0; i < kJobs; ++i) {
        // Sixty jobs over three keys: key 0 gets ids 0, 3, 6 up to 57, twenty for each key.
        int64_t key = i % 3;
        NAsyncWorkPtr p = MakeJob(pools, key, i);
        Job* job = static_cast<Job*>(p.Get());
        // The callbacks must be in place before Request, since a worker may run the job as soon as
        // it is queued.
        job->work = [&, key](Job& j) {
            {
                std::lock_guard g(lock);
                if (++inside[key] > 1)
                    overlap = true;
                order[key].push_back(j.id);
            }
            // Spins with the lock released, giving the other worker time to enter with the same
            // key if the queue let it; holding the lock here would hide an overlap.
            for (int spin = 0; spin < 200; ++spin)
                std::this_thread::yield();
            std::lock_guard g(lock);
            --inside[key];
            return false;
        };
        // Needs no lock: completion runs inside ProcessResponses, on this thread.
        job->complete = [&](Job&) { ++done; };
        mgr.Request(std::move(p));
    }
    while (done < kJobs) {
        mgr.ProcessResponses(1000);
        std::this_thread::yield();
    }
    // The workers must have ended before overlap and order are read without the lock.
    mgr.Stop();
    EXPECT_FALSE(overlap);
    for (auto& [key, ids] : order)
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << "key " << key;
    EXPECT_EQ(mgr.GetRequestQueue()->GetBusyKeyCount(), 0u);
}

TEST_F(AsyncWork, JobAskingForAnotherPassRunsAgain) {
    NAsyncWorkMgr mgr(1);
    ASSERT_TRUE(mgr.Start());
    std::atomic<bool> completed{false};
    NAsyncWorkPtr p = MakeJob(pools, 1);
    Job* job = static_cast<Job*>(p.Get());
    // Passes 1 and 2 return true and ask for another; pass 3 returns false and finishes the job.
    job->work = [](Job& j) { return j.passes < 3; };
    int passes = 0;
    job->complete = [&](Job& j) {
        // Copied out here because the job returns to its pool after completion and may be reset.
        passes = j.passes;
        completed = true;
    };
    mgr.Request(std::move(p));
    while (!completed) {
        mgr.ProcessResponses(1000);
        std::this_thread::yield();
    }
    EXPECT_EQ(passes, 3);
}

TEST_F(AsyncWork, QueuedJobsGoBackToTheirPoolsWhenTheManagerGoes) {
    int aliveBefore = g_jobsAlive;
    {
        NAsyncWorkMgr mgr(1); // never started: the jobs stay queued
        for (int i = 0; i < 3; ++i)
            mgr.Request(MakeJob(pools, i));
        mgr.GetResponseQueue()->Push(MakeJob(pools, 9));
    }
    // Three requests and one response make four objects. All are free again and still alive, so
    // the manager's destructor recycled them and didn't delete them.
    EXPECT_EQ(pools.jobs.GetObjectCount(), 4u);
    EXPECT_EQ(pools.jobs.GetFreeCount(), 4u);
    EXPECT_EQ(g_jobsAlive, aliveBefore + 4);
}

TEST_F(AsyncWork, FailedQueueOrWorkerLeavesTheManagerNotOk) {
    nfail::Arm("semaphore", 1); // the request queue's
    {
        NAsyncWorkMgr mgr(2);
        EXPECT_FALSE(mgr.IsOk());
        EXPECT_EQ(mgr.GetRequestQueue(), nullptr);
        EXPECT_EQ(mgr.GetThreadCount(), 0u);
        // Start succeeds even though construction failed, so only IsOk tells a caller about it.
        EXPECT_TRUE(mgr.Start());
    }
    // The second worker's message queue gets no semaphore: that worker could never be told
    // to quit, so it is not kept and the manager reports the failure.
    nfail::Arm("semaphore", 1, 2);
    {
        // The semaphores of the request queue and the first worker are made normally; the third
        // one made is the one that fails.
        NAsyncWorkMgr mgr(2);
        EXPECT_FALSE(mgr.IsOk());
        EXPECT_EQ(mgr.GetThreadCount(), 1u);
        EXPECT_TRUE(mgr.Start()); // the worker that exists runs and stops
    }
    NMessageMgr::DestroyInstance(); // a worker needs the message manager
    {
        NAsyncWorkMgr mgr(1);
        EXPECT_FALSE(mgr.IsOk());
        EXPECT_EQ(mgr.GetThreadCount(), 0u);
    }
    // Puts back the instance that SetUp made, so TearDown finds the state it expects.
    ASSERT_TRUE(NMessageMgr::CreateInstance());
}
