/*
 * Runs jobs on a fixed set of worker threads and delivers their results on the thread that calls
 * ProcessResponses. A requested job waits in the request queue until a worker runs DoWork on it,
 * then goes back to the front for another pass or into the response queue to wait for OnComplete.
 * The constructor only creates the workers, so Start must follow before anything runs.
 */
#include "base/AsyncWorkMgr.h"

#include "base/MessageMgr.h"

#include <new>

NAsyncWorkThread::NAsyncWorkThread(NAsyncWorkRequestQueue* requests, NAsyncWorkResponseQueue* responses)
    : NThread("AsyncWorkThread"), m_requests(requests), m_responses(responses) {
    if (g_messageMgr != nullptr) {
        g_messageMgr->Register(GetSerial(), this);
        m_registered = true;
    }
    // A worker must have something to wait on and somewhere to put results; one without its
    // message semaphore could never be told to quit.
    m_ok = (m_registered && m_messages.IsOk() && m_requests != nullptr && m_requests->IsOk() &&
            m_responses != nullptr)
               ? 1
               : 0;
}

NAsyncWorkThread::~NAsyncWorkThread() {
    Stop();
    // Run uses m_messages until it returns, so the thread must have ended before the members are
    // destroyed.
    Join();
    if (m_registered && g_messageMgr != nullptr)
        g_messageMgr->Unregister(GetSerial(), this);
}

void NAsyncWorkThread::Post(int32_t id, int32_t first, int32_t second) { m_messages.Post(id, first, second); }

void NAsyncWorkThread::RequestStop() { m_messages.Post(NMSG_QUIT, 0, 0); }

uint32_t NAsyncWorkThread::Run() {
    for (;;) {
        // The message semaphore comes first: a pending quit is taken before any further job.
        int signalled = NSemaphore::WaitAny({m_messages.GetSemaphore(), m_requests->GetSemaphore()});
        if (signalled < 0)
            return 1; // nothing to wait on: end rather than spin
        // A worker held here has used up a wake-up but has no job and no busy key yet.
        WaitWhileSuspended();
        if (signalled == 0) {
            bool found = false;
            NMessage msg = m_messages.Get(found);
            if (found && msg.id == NMSG_QUIT)
                return 0;
            continue;
        }
        NAsyncWorkPtr job = m_requests->Pop();
        if (!job)
            continue;
        // Read now because the job is moved away below, while Done needs the key that Pop marked
        // busy.
        const int64_t key = job->GetKey();
        if (job->DoWork())
            m_requests->PushFront(std::move(job));
        else
            m_responses->Push(std::move(job));
        // Done follows the push, so an unfinished job is at the front again before its key is
        // free, and a later job with that key cannot run between its passes.
        m_requests->Done(key);
    }
}

NAsyncWorkMgr::NAsyncWorkMgr(uint32_t workerCount) : m_workerCount(workerCount) {
    m_requestQueue = new (std::nothrow) NAsyncWorkRequestQueue();
    if (m_requestQueue != nullptr && !m_requestQueue->IsOk()) {
        delete m_requestQueue;
        m_requestQueue = nullptr;
    }
    if (m_requestQueue == nullptr)
        return;
    m_responseQueue = new (std::nothrow) NAsyncWorkResponseQueue();
    if (m_responseQueue != nullptr && !m_responseQueue->IsOk()) {
        delete m_responseQueue;
        m_responseQueue = nullptr;
    }
    if (m_responseQueue == nullptr)
        return;
    // On failure the workers made so far stay in m_workers for Release to delete. A count of 0
    // succeeds, but jobs are then queued and never run.
    for (uint32_t i = 1; i <= workerCount; ++i) {
        auto* worker = new (std::nothrow) NAsyncWorkThread(m_requestQueue, m_responseQueue);
        if (worker == nullptr)
            return;
        if (!worker->IsOk()) {
            delete worker;
            return;
        }
        m_workers.push_back(worker);
    }
    m_ok = 1;
}

NAsyncWorkMgr::~NAsyncWorkMgr() { Release(); }

bool NAsyncWorkMgr::Start() {
    // The first failure ends the loop; workers started before it keep running until Stop or
    // Release.
    for (NAsyncWorkThread* worker : m_workers)
        if (!worker->Start())
            return false;
    return true;
}

void NAsyncWorkMgr::Request(NAsyncWorkPtr job) {
    if (!job || m_requestQueue == nullptr)
        return;
    m_requestQueue->Push(std::move(job));
}

void NAsyncWorkMgr::ProcessResponses(uint32_t count) {
    if (m_responseQueue == nullptr)
        return;
    // With count 5 and 3 finished jobs, the fourth Pop finds nothing and ends the loop. Each job
    // returns to its pool at the end of its pass.
    for (uint32_t i = 0; i < count; ++i) {
        bool found = false;
        NAsyncWorkPtr job = m_responseQueue->Pop(found);
        if (!found)
            break;
        if (job)
            job->OnComplete();
    }
}

void NAsyncWorkMgr::Stop() {
    for (NAsyncWorkThread* worker : m_workers)
        worker->Stop();
}

void NAsyncWorkMgr::Release() {
    Stop();
    // Deleting a worker joins its thread, so the queues it points to can go only after this loop.
    // Jobs still queued then return to their pools without OnComplete.
    for (NAsyncWorkThread* worker : m_workers)
        delete worker;
    m_workers.clear();
    delete m_requestQueue;
    m_requestQueue = nullptr;
    delete m_responseQueue;
    m_responseQueue = nullptr;
}
