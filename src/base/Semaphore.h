#pragma once
/// Counting semaphore that a thread can wait on together with others, as the worker threads
/// wait on their message queue and the shared request queue at once.
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <vector>

class NSemaphore {
  public:
    /// `ok` is false when the semaphore could not be made (only under a test fail point).
    NSemaphore(long initial, long maximum);
    ~NSemaphore();
    NSemaphore(const NSemaphore&) = delete;
    NSemaphore& operator=(const NSemaphore&) = delete;

    bool IsOk() const { return m_ok; }
    /// Adds `count`; false (and nothing added) when that would pass the maximum or it is not ok.
    bool Release(long count = 1);
    /// Takes one without waiting; false when the count is 0.
    bool TryAcquire();
    long GetCount() const;

    /// Waits without limit until one of the semaphores can be taken, takes it and answers its
    /// index; with several available the lowest index wins. Answers -1 at once when one is
    /// missing or not ok, so that nobody sleeps on nothing.
    static int WaitAny(std::initializer_list<NSemaphore*> sems);

  private:
    struct Waiter {
        std::mutex lock;
        std::condition_variable cv;
        bool signalled = false;
    };
    void AddWaiter(Waiter* w);
    void RemoveWaiter(Waiter* w);

    mutable std::mutex m_lock;
    long m_count;
    long m_max;
    bool m_ok = true;
    std::vector<Waiter*> m_waiters;
};
