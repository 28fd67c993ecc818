#pragma once
/// An abstract thread with a fixed start and stop protocol: Start runs Run on a new thread,
/// Stop asks the body to return (RequestStop) and waits for it a bounded time.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class NThread {
  public:
    enum State : int { STATE_IDLE = 0, STATE_RUNNING = 1, STATE_SUSPENDED = 2, STATE_FINISHED = 3 };
    /// How long Stop waits for a body that was asked to return.
    static constexpr uint32_t kStopWaitMs = 3000;

    explicit NThread(const char* name);
    /// Joins a body that is still running (a derived class stops it first: RequestStop is its own).
    virtual ~NThread();
    NThread(const NThread&) = delete;
    NThread& operator=(const NThread&) = delete;

    /// False, changing nothing, when a thread exists (running, or finished and not yet stopped).
    bool Start();
    /// Asks a running body to return and waits up to kStopWaitMs for it. A body that has ended
    /// is joined and the object is idle again; one that has not is left running, still owned by
    /// this object, so that it can never outlive the object (see Join).
    void Stop();
    /// Cooperative: a body that honours it parks in WaitWhileSuspended until Resume.
    void Suspend();
    void Resume();

    int GetState() const { return m_state.load(); }
    uint32_t GetThreadId() const { return m_threadId; }
    bool HasHandle() const { return m_handle.joinable(); }
    const std::string& GetName() const { return m_name; }

  protected:
    /// The body; its result is the thread's exit code.
    virtual uint32_t Run() = 0;
    /// Asks a running body to return soon; called on the stopping thread.
    virtual void RequestStop() = 0;
    /// Waits without limit for the body to end, then the object is idle. A derived destructor
    /// calls it after Stop, so that the members the body uses outlive the body.
    void Join();
    /// Safe point of a body: returns at once unless the thread is suspended.
    void WaitWhileSuspended();

  private:
    static uint32_t ThreadProc(NThread* self);

    uint32_t m_threadId = 0;
    std::atomic<int> m_state{STATE_IDLE};
    std::thread m_handle;
    std::string m_name;
    std::mutex m_lock;
    std::condition_variable m_cv;
    bool m_bodyDone = false;
};

/// Names a thread for debuggers; never fails visibly.
void SetThreadName(std::thread& thread, const char* name);
