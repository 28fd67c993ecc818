#pragma once
/// Worker threads fed by a shared request queue whose finished jobs the main thread collects
/// each frame with ProcessResponses.
#include "base/AsyncWork.h"
#include "base/MessageQueue.h"
#include "base/Object.h"
#include "base/Thread.h"

#include <cstdint>
#include <vector>

/// Message that ends a worker's loop.
constexpr int32_t NMSG_QUIT = 0x50000;

/// One worker: sleeps until a control message or a job arrives.
class NAsyncWorkThread : public NObject, public NInter, public NThread {
  public:
    NAsyncWorkThread(NAsyncWorkRequestQueue* requests, NAsyncWorkResponseQueue* responses);
    /// Stops and joins the body before the members it uses go, then unregisters.
    ~NAsyncWorkThread() override;

    bool IsOk() const { return m_ok != 0; }
    void Post(int32_t id, int32_t first, int32_t second) override;

  protected:
    uint32_t Run() override;
    void RequestStop() override;

  private:
    uint8_t m_ok = 0;
    NMessageQueue m_messages;
    NAsyncWorkRequestQueue* m_requests;
    NAsyncWorkResponseQueue* m_responses;
    bool m_registered = false;
};

class NAsyncWorkMgr {
  public:
    /// Creates the request queue, the response queue and the workers, stopping at the first
    /// failure; ok only when everything was created.
    explicit NAsyncWorkMgr(uint32_t workerCount);
    virtual ~NAsyncWorkMgr();
    NAsyncWorkMgr(const NAsyncWorkMgr&) = delete;
    NAsyncWorkMgr& operator=(const NAsyncWorkMgr&) = delete;

    bool IsOk() const { return m_ok != 0; }
    /// Starts every worker; false at the first that does not start. True with no worker.
    bool Start();
    /// Queues a job (an empty handle is dropped).
    void Request(NAsyncWorkPtr job);
    /// Main thread: completes up to `count` finished jobs, in the order they finished.
    virtual void ProcessResponses(uint32_t count);
    /// Asks every worker to end and waits for each (bounded per worker).
    void Stop();

    uint32_t GetWorkerCount() const { return m_workerCount; }
    size_t GetThreadCount() const { return m_workers.size(); }
    NAsyncWorkRequestQueue* GetRequestQueue() const { return m_requestQueue; }
    NAsyncWorkResponseQueue* GetResponseQueue() const { return m_responseQueue; }

  protected:
    /// Stops and deletes the workers, then the request and the response queue; the jobs still
    /// queued go back to their pools. Safe to call twice: a derived class that owns the pools
    /// calls it first, so the pools outlive every handle.
    void Release();

  private:
    uint8_t m_ok = 0;
    uint32_t m_workerCount;
    NAsyncWorkRequestQueue* m_requestQueue = nullptr;
    NAsyncWorkResponseQueue* m_responseQueue = nullptr;
    std::vector<NAsyncWorkThread*> m_workers;
};
