#pragma once
/// Jobs that run on worker threads and hand their results back on the main thread, the owning
/// handle that returns a job to its pool, and the request and response queues between them.
#include "base/RecycleObjectPool.h"
#include "base/Semaphore.h"
#include "base/SyncObject.h"

#include <cstdint>
#include <list>
#include <string>

/// One job. Jobs with equal keys never run at the same time.
class NAsyncWork : public NRecycleObject {
  public:
    explicit NAsyncWork(std::string poolName) : NRecycleObject(std::move(poolName)) {}
    ~NAsyncWork() override = default;
    /// On a worker: the work itself. True asks for another pass (back to the front of the
    /// request queue); false means finished.
    virtual bool DoWork() { return false; }
    /// On the main thread: hands the result to whoever asked for the work.
    virtual void OnComplete() {}

    int64_t GetKey() const { return m_key; }
    void SetKey(int64_t key) { m_key = key; }

  private:
    int64_t m_key = 0;
};

/// Owning, move-only handle of one pooled job; destroying it gives the job back to its pool.
class NAsyncWorkPtr {
  public:
    NAsyncWorkPtr() = default;
    /// Asks the manager for an object of that pool; empty when there is no manager, no such
    /// pool, or the pool cannot make one.
    NAsyncWorkPtr(NRecycleObjectPoolMgr* poolMgr, const std::string& poolName);
    NAsyncWorkPtr(NAsyncWorkPtr&& other) noexcept;
    NAsyncWorkPtr& operator=(NAsyncWorkPtr&& other) noexcept;
    NAsyncWorkPtr(const NAsyncWorkPtr&) = delete;
    NAsyncWorkPtr& operator=(const NAsyncWorkPtr&) = delete;
    virtual ~NAsyncWorkPtr();

    NAsyncWork* Get() const { return m_work; }
    NAsyncWork* operator->() const { return m_work; }
    explicit operator bool() const { return m_work != nullptr; }
    /// Gives the job back now; the handle is empty afterwards.
    void Reset();

  private:
    NRecycleObjectPoolMgr* m_poolMgr = nullptr;
    NAsyncWork* m_work = nullptr;
};

/// Waiting jobs. A worker takes the first of the first kMaxScan jobs whose key no worker holds;
/// a wake-up that finds nothing it may take is deferred and given back when a key is done.
class NAsyncWorkRequestQueue {
  public:
    static constexpr int kMaxScan = 40;

    NAsyncWorkRequestQueue();
    virtual ~NAsyncWorkRequestQueue();
    NAsyncWorkRequestQueue(const NAsyncWorkRequestQueue&) = delete;
    NAsyncWorkRequestQueue& operator=(const NAsyncWorkRequestQueue&) = delete;

    bool IsOk() const { return m_ok != 0; }
    void Push(NAsyncWorkPtr job);
    void PushFront(NAsyncWorkPtr job);
    /// The job taken (its key now busy), or an empty handle.
    NAsyncWorkPtr Pop();
    /// The key is no longer busy; one deferred wake-up (if any) goes back to the semaphore.
    void Done(int64_t key);
    NSemaphore* GetSemaphore() { return &m_semaphore; }

    size_t GetJobCount();
    size_t GetBusyKeyCount();
    uint32_t GetDeferredWakeups();

  private:
    std::list<NAsyncWorkPtr> m_jobs;
    std::list<int64_t> m_busyKeys;
    uint32_t m_deferred = 0;
    NSemaphore m_semaphore;
    NCriticalSection m_lock;
    uint8_t m_ok = 0;
};

/// Finished jobs in order of completion; the main thread polls it.
class NAsyncWorkResponseQueue {
  public:
    NAsyncWorkResponseQueue() { m_ok = 1; }
    virtual ~NAsyncWorkResponseQueue() = default;
    NAsyncWorkResponseQueue(const NAsyncWorkResponseQueue&) = delete;
    NAsyncWorkResponseQueue& operator=(const NAsyncWorkResponseQueue&) = delete;

    bool IsOk() const { return m_ok != 0; }
    void Push(NAsyncWorkPtr job);
    NAsyncWorkPtr Pop(bool& found);
    size_t GetJobCount();

  private:
    std::list<NAsyncWorkPtr> m_jobs;
    NCriticalSection m_lock;
    uint8_t m_ok = 0;
};
