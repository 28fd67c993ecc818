#pragma once
/// The client's one asynchronous work manager: two workers and the pools of the feature
/// managers' jobs (loading and saving the account-linked data, sending a social-network post).
#include "base/AsyncWorkMgr.h"
#include "base/RecycleObjectPool.h"

#include <cstdint>
#include <string>

/// The job pools, each registered under its job kind's name; it owns them.
class CAsyncWorkRecycleObjectPoolMgr : public NRecycleObjectPoolMgr {
  public:
    static constexpr uint32_t kReuseThreshold = 2;

    CAsyncWorkRecycleObjectPoolMgr();
    ~CAsyncWorkRecycleObjectPoolMgr() override;

    bool IsOk() const { return m_ok != 0; }

  private:
    bool CreatePools();
    template <class T> bool CreatePool(const char* name);

    uint8_t m_ok = 0;
};

class CAsyncWorkMgr : public NAsyncWorkMgr {
  public:
    explicit CAsyncWorkMgr(uint32_t workerCount);
    /// The workers and queues go first, so every job still queued finds its pool alive.
    ~CAsyncWorkMgr() override;

    /// False when a manager exists, or when its queues, workers or pools could not be made.
    static bool CreateInstance(uint32_t workerCount);
    static void DestroyInstance();

    bool IsOk() const { return m_ok != 0; }

    /// Main thread: a job from the pool of its kind, set up with the same arguments and queued.
    /// False when the pool gave no job: the request is dropped.
    bool RequestAccountLinkedUserDataLoad(uint32_t accountId, const std::string& worldName,
                                          const std::string& url);
    bool RequestAccountLinkedUserDataSave(uint32_t accountId, const std::string& worldName,
                                          const std::string& url, const std::string& authToken,
                                          const std::string& data);
    bool RequestTwitterDataSend(uint32_t accountId, const std::string& authToken, const std::string& url,
                                const std::string& text, const std::string& imagePath);

    CAsyncWorkRecycleObjectPoolMgr& GetPools() { return m_pools; }

  private:
    uint8_t m_ok = 0;
    CAsyncWorkRecycleObjectPoolMgr m_pools;
};

extern CAsyncWorkMgr* g_asyncWorkMgr;
CAsyncWorkMgr* InstanceCAsyncWorkMgr();
