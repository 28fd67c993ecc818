// Costs of the base library's thread plumbing: a control message through a queue, and a job's
// round trip from the main thread to a worker and back.
#include "base/AsyncWorkMgr.h"
#include "base/MessageMgr.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

struct NopJob : NAsyncWork {
    NopJob() : NAsyncWork("nop") {}
    void Reset() override {}
    void OnComplete() override { ++*completed; }
    std::atomic<int64_t>* completed = nullptr;
};

struct Pools : NRecycleObjectPoolMgr {
    NRecycleObjectPool<NopJob> pool{2};
    Pools() { AddPool("nop", &pool); }
};

void BM_MessageQueuePostGet(benchmark::State& state) {
    NMessageQueue q;
    bool found = false;
    for (auto _ : state) {
        q.Post(1, 2, 3);
        q.GetSemaphore()->TryAcquire();
        benchmark::DoNotOptimize(q.Get(found));
    }
}
BENCHMARK(BM_MessageQueuePostGet);

// One job at a time: request, then poll the responses as a frame would until it is back.
void BM_AsyncRoundTrip(benchmark::State& state) {
    NMessageMgr::CreateInstance();
    Pools pools;
    std::atomic<int64_t> completed{0};
    {
        NAsyncWorkMgr mgr(2);
        mgr.Start();
        int64_t expected = 0;
        for (auto _ : state) {
            NAsyncWorkPtr job(&pools, "nop");
            static_cast<NopJob*>(job.Get())->completed = &completed;
            job->SetKey(expected);
            mgr.Request(std::move(job));
            ++expected;
            while (completed.load() < expected)
                mgr.ProcessResponses(1000);
        }
        mgr.Stop();
    }
    NMessageMgr::DestroyInstance();
}
BENCHMARK(BM_AsyncRoundTrip)->UseRealTime();

// A burst of jobs with distinct keys over two workers, completed in frames of up to 1000.
void BM_AsyncBurst(benchmark::State& state) {
    NMessageMgr::CreateInstance();
    Pools pools;
    std::atomic<int64_t> completed{0};
    const int64_t burst = state.range(0);
    {
        NAsyncWorkMgr mgr(2);
        mgr.Start();
        int64_t expected = 0;
        for (auto _ : state) {
            for (int64_t i = 0; i < burst; ++i) {
                NAsyncWorkPtr job(&pools, "nop");
                static_cast<NopJob*>(job.Get())->completed = &completed;
                job->SetKey(expected + i);
                mgr.Request(std::move(job));
            }
            expected += burst;
            while (completed.load() < expected)
                mgr.ProcessResponses(1000);
        }
        mgr.Stop();
        state.SetItemsProcessed(expected);
    }
    NMessageMgr::DestroyInstance();
}
BENCHMARK(BM_AsyncBurst)->Arg(100)->Arg(1000)->UseRealTime();

} // namespace
