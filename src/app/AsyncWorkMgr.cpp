/*
 * Runs the game's background jobs through a single manager: loading and saving account-linked user
 * data and sending Twitter posts. Each job type has a named pool of reusable objects; a request
 * takes an object from its pool, fills it in and hands it to the queue of the base manager.
 * CreateInstance must have succeeded before requests can be made, and DestroyInstance ends it all.
 */
#include "app/AsyncWorkMgr.h"

#include "Contents/AccountLinkedUserData/AccountLinkedUserDataAsyncWork.h"
#include "Contents/Twitter/TwitterDataAsyncWork.h"

#include <new>

CAsyncWorkMgr* g_asyncWorkMgr = nullptr;

CAsyncWorkMgr* InstanceCAsyncWorkMgr() { return g_asyncWorkMgr; }

// A constructor can't return a failure, so it is kept in `m_ok` for CreateInstance to read.
CAsyncWorkRecycleObjectPoolMgr::CAsyncWorkRecycleObjectPoolMgr() { m_ok = CreatePools() ? 1 : 0; }

CAsyncWorkRecycleObjectPoolMgr::~CAsyncWorkRecycleObjectPoolMgr() {
    for (auto& [name, pool] : m_pools)
        delete pool;
    m_pools.clear();
}

// The pool belongs to this object only once AddPool has accepted it; until then it must be deleted
// here. A hit on "jobpool" acts like a failed allocation.
template <class T> bool CAsyncWorkRecycleObjectPoolMgr::CreatePool(const char* name) {
    NRecycleObjectPool<T>* pool =
        nfail::Hit("jobpool") ? nullptr : new (std::nothrow) NRecycleObjectPool<T>(kReuseThreshold);
    if (pool == nullptr)
        return false;
    if (!AddPool(name, pool)) {
        delete pool;
        return false;
    }
    return true;
}

bool CAsyncWorkRecycleObjectPoolMgr::CreatePools() {
    // Stops at the first failure; pools already added are freed by the destructor.
    return CreatePool<CAccountLinkedUserDataLoadAsyncWork>(CAccountLinkedUserDataLoadAsyncWork::kPoolName) &&
           CreatePool<CAccountLinkedUserDataSaveAsyncWork>(CAccountLinkedUserDataSaveAsyncWork::kPoolName) &&
           CreatePool<CTwitterDataSendAsyncWork>(CTwitterDataSendAsyncWork::kPoolName);
}

CAsyncWorkMgr::CAsyncWorkMgr(uint32_t workerCount) : NAsyncWorkMgr(workerCount) { m_ok = 1; }

// Release runs while `m_pools` still exists, since members are destroyed after this body.
CAsyncWorkMgr::~CAsyncWorkMgr() { Release(); }

bool CAsyncWorkMgr::CreateInstance(uint32_t workerCount) {
    // A second call fails and leaves the running manager untouched.
    if (g_asyncWorkMgr != nullptr)
        return false;
    auto* mgr = new (std::nothrow) CAsyncWorkMgr(workerCount);
    if (mgr == nullptr)
        return false;
    // A manager without its queues, all its workers or its pools would accept requests it can
    // never run; start-up must hear of it.
    if (!mgr->IsOk() || !mgr->NAsyncWorkMgr::IsOk() || !mgr->m_pools.IsOk()) {
        delete mgr;
        return false;
    }
    g_asyncWorkMgr = mgr;
    return true;
}

void CAsyncWorkMgr::DestroyInstance() {
    delete g_asyncWorkMgr;
    g_asyncWorkMgr = nullptr;
}

bool CAsyncWorkMgr::RequestAccountLinkedUserDataLoad(uint32_t accountId, const std::string& worldName,
                                                     const std::string& url) {
    NAsyncWorkPtr job(&m_pools, CAccountLinkedUserDataLoadAsyncWork::kPoolName);
    // An empty handle means the pool gave no object; the request is then refused.
    if (!job)
        return false;
    // The cast relies on the pool name above belonging to this very type.
    static_cast<CAccountLinkedUserDataLoadAsyncWork*>(job.Get())->Set(accountId, worldName, url);
    Request(std::move(job));
    return true;
}

bool CAsyncWorkMgr::RequestAccountLinkedUserDataSave(uint32_t accountId, const std::string& worldName,
                                                     const std::string& url, const std::string& authToken,
                                                     const std::string& data) {
    NAsyncWorkPtr job(&m_pools, CAccountLinkedUserDataSaveAsyncWork::kPoolName);
    if (!job)
        return false;
    static_cast<CAccountLinkedUserDataSaveAsyncWork*>(job.Get())->Set(accountId, worldName, url, authToken,
                                                                      data);
    // The job is filled in before this, as a worker may run it at once; afterwards the handle has
    // been given away.
    Request(std::move(job));
    return true;
}

bool CAsyncWorkMgr::RequestTwitterDataSend(uint32_t accountId, const std::string& authToken,
                                           const std::string& url, const std::string& text,
                                           const std::string& imagePath) {
    NAsyncWorkPtr job(&m_pools, CTwitterDataSendAsyncWork::kPoolName);
    if (!job)
        return false;
    static_cast<CTwitterDataSendAsyncWork*>(job.Get())->Set(accountId, authToken, url, text, imagePath);
    Request(std::move(job));
    return true;
}
