/*
 * Moves pooled jobs between threads under single ownership: the queues take handles by move, and
 * dropping a handle returns its job to the pool. The request queue releases its semaphore once for
 * each pushed job, and Pop keeps the taken job's key busy until Done is called with it, so equal
 * keys do not run together. The pool manager must outlive the handles, which keep a plain pointer
 * to it.
 */
#include "base/AsyncWork.h"

#include <algorithm>

NAsyncWorkPtr::NAsyncWorkPtr(NRecycleObjectPoolMgr* poolMgr, const std::string& poolName) {
    if (poolMgr == nullptr)
        return;
    NRecycleObject* object = poolMgr->Alloc(poolName);
    if (object == nullptr)
        return;
    m_poolMgr = poolMgr;
    m_work = dynamic_cast<NAsyncWork*>(object);
    if (m_work == nullptr) // a pool of something that is not a job
        poolMgr->Free(poolName, object);
}

NAsyncWorkPtr::NAsyncWorkPtr(NAsyncWorkPtr&& other) noexcept
    : m_poolMgr(other.m_poolMgr), m_work(other.m_work) {
    other.m_poolMgr = nullptr;
    other.m_work = nullptr;
}

NAsyncWorkPtr& NAsyncWorkPtr::operator=(NAsyncWorkPtr&& other) noexcept {
    // Without this test a self-move would free the job and leave the handle empty.
    if (this != &other) {
        Reset();
        m_poolMgr = other.m_poolMgr;
        m_work = other.m_work;
        other.m_poolMgr = nullptr;
        other.m_work = nullptr;
    }
    return *this;
}

NAsyncWorkPtr::~NAsyncWorkPtr() { Reset(); }

void NAsyncWorkPtr::Reset() {
    if (m_work != nullptr && m_poolMgr != nullptr)
        m_poolMgr->Free(m_work->GetPoolName(), m_work);
    m_work = nullptr;
    m_poolMgr = nullptr;
}

NAsyncWorkRequestQueue::NAsyncWorkRequestQueue() : m_semaphore(0, 0x7FFFFFFF) {
    m_ok = m_semaphore.IsOk() ? 1 : 0;
}

NAsyncWorkRequestQueue::~NAsyncWorkRequestQueue() = default;

void NAsyncWorkRequestQueue::Push(NAsyncWorkPtr job) {
    NSyncObject sync(m_lock);
    m_jobs.push_back(std::move(job));
    m_semaphore.Release(1);
}

void NAsyncWorkRequestQueue::PushFront(NAsyncWorkPtr job) {
    NSyncObject sync(m_lock);
    m_jobs.push_front(std::move(job));
    m_semaphore.Release(1);
}

NAsyncWorkPtr NAsyncWorkRequestQueue::Pop() {
    NSyncObject sync(m_lock);
    if (m_jobs.empty())
        return {};
    int position = 1;
    for (auto it = m_jobs.begin(); it != m_jobs.end() && position <= kMaxScan; ++it, ++position) {
        // An empty handle cannot be queued by the manager, but one must never stall the list.
        int64_t key = *it ? (*it)->GetKey() : 0;
        if (std::find(m_busyKeys.begin(), m_busyKeys.end(), key) != m_busyKeys.end())
            continue;
        m_busyKeys.push_back(key);
        NAsyncWorkPtr job = std::move(*it);
        m_jobs.erase(it);
        return job;
    }
    // Jobs are waiting, but those scanned have busy keys, so the wake-up is counted instead of
    // lost. With two jobs of key 7 and two workers, the second worker gets here and m_deferred
    // becomes 1; Done(7) sets it back to 0 and releases the semaphore, so the second job can be
    // taken.
    ++m_deferred;
    return {};
}

void NAsyncWorkRequestQueue::Done(int64_t key) {
    NSyncObject sync(m_lock);
    auto it = std::find(m_busyKeys.begin(), m_busyKeys.end(), key);
    // Pop refuses busy keys, so a key is listed at most once and one erase frees it.
    if (it != m_busyKeys.end())
        m_busyKeys.erase(it);
    if (m_deferred != 0) {
        --m_deferred;
        m_semaphore.Release(1);
    }
}

size_t NAsyncWorkRequestQueue::GetJobCount() {
    NSyncObject sync(m_lock);
    return m_jobs.size();
}

size_t NAsyncWorkRequestQueue::GetBusyKeyCount() {
    NSyncObject sync(m_lock);
    return m_busyKeys.size();
}

uint32_t NAsyncWorkRequestQueue::GetDeferredWakeups() {
    NSyncObject sync(m_lock);
    return m_deferred;
}

void NAsyncWorkResponseQueue::Push(NAsyncWorkPtr job) {
    NSyncObject sync(m_lock);
    m_jobs.push_back(std::move(job));
}

NAsyncWorkPtr NAsyncWorkResponseQueue::Pop(bool& found) {
    NSyncObject sync(m_lock);
    // Tells an empty queue from a queued empty handle, as both give the same return value.
    found = false;
    if (m_jobs.empty())
        return {};
    NAsyncWorkPtr job = std::move(m_jobs.front());
    m_jobs.pop_front();
    found = true;
    return job;
}

size_t NAsyncWorkResponseQueue::GetJobCount() {
    NSyncObject sync(m_lock);
    return m_jobs.size();
}
