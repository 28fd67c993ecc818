#include "base/Thread.h"

#include "base/FailPoint.h"
#include "platform/process/Crash.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <chrono>
#if defined(__linux__)
#include <pthread.h>
#endif

namespace {
std::atomic<uint32_t> g_nextThreadId{1};
}

void SetThreadName(std::thread& thread, const char* name) {
#if defined(__linux__)
    // The kernel keeps 15 characters; longer names would make the call fail.
    char shortName[16] = {};
    for (int i = 0; i < 15 && name[i] != 0; ++i)
        shortName[i] = name[i];
    pthread_setname_np(thread.native_handle(), shortName);
#else
    (void)thread;
    (void)name;
#endif
}

NThread::NThread(const char* name) : m_name(name ? name : "") {}

NThread::~NThread() {
    if (m_handle.joinable())
        Join();
}

bool NThread::Start() {
    if (m_handle.joinable() || m_state.load() != STATE_IDLE)
        return false;
    if (nfail::Hit("thread"))
        return false;
    {
        std::lock_guard lock(m_lock);
        m_bodyDone = false;
    }
    // Running is set before the body can run, so a body that returns at once is never
    // overwritten back to running.
    m_state.store(STATE_RUNNING);
    try {
        m_handle = plat::crash::StartThread(&NThread::ThreadProc, this);
    } catch (const std::system_error&) {
        m_state.store(STATE_IDLE);
        return false;
    }
    m_threadId = g_nextThreadId.fetch_add(1);
    SetThreadName(m_handle, m_name.c_str());
    return true;
}

uint32_t NThread::ThreadProc(NThread* self) {
    uint32_t code = self->Run();
    std::lock_guard lock(self->m_lock);
    self->m_bodyDone = true;
    self->m_state.store(STATE_FINISHED);
    self->m_cv.notify_all();
    return code;
}

void NThread::Stop() {
    int state = m_state.load();
    if (state == STATE_SUSPENDED) {
        Resume();
        state = m_state.load();
    }
    if (state == STATE_RUNNING) {
        // The wait is measured on the client's clock, in short real slices, so a test on the
        // manual clock decides when the time is up.
        const uint32_t start = plat::TimeMs();
        RequestStop();
        std::unique_lock lock(m_lock);
        while (!m_bodyDone) {
            uint32_t elapsed = plat::TimeMs() - start;
            if (elapsed >= kStopWaitMs)
                break;
            uint32_t slice = std::min<uint32_t>(kStopWaitMs - elapsed, 10);
            m_cv.wait_for(lock, std::chrono::milliseconds(slice));
        }
        if (!m_bodyDone)
            return; // still running: kept, and joined by a later Stop or by Join
    }
    if (m_handle.joinable())
        m_handle.join();
    m_state.store(STATE_IDLE);
}

void NThread::Join() {
    if (m_handle.joinable())
        m_handle.join();
    m_state.store(STATE_IDLE);
}

void NThread::Suspend() {
    std::lock_guard lock(m_lock);
    if (m_state.load() == STATE_RUNNING && !m_bodyDone)
        m_state.store(STATE_SUSPENDED);
}

void NThread::Resume() {
    std::lock_guard lock(m_lock);
    if (m_state.load() == STATE_SUSPENDED) {
        m_state.store(STATE_RUNNING);
        m_cv.notify_all();
    }
}

void NThread::WaitWhileSuspended() {
    std::unique_lock lock(m_lock);
    m_cv.wait(lock, [&] { return m_state.load() != STATE_SUSPENDED; });
}
