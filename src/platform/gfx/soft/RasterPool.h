#pragma once
/// The rasterising threads of a software device: every worker runs the same task at once.
#include "platform/process/Crash.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::gfx::soft {

/// Runs one task on every worker index at once; the thread that finishes it takes index 0.
class RasterPool {
  public:
    explicit RasterPool(int count) : m_count(count) {
        for (int i = 1; i < count; ++i)
            m_threads.push_back(plat::crash::StartThread([this, i] { Work(i); }));
    }
    ~RasterPool() {
        Finish();
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (auto& t : m_threads)
            t.join();
    }
    int Count() const { return m_count; }
    /// Hands task(i) for i in [1, Count()) to the workers and returns at once; the task is kept
    /// until Finish, which runs task(0) on the calling thread and waits for the workers.
    void Start(std::function<void(int)> task) {
        Finish();
        {
            std::lock_guard lock(m_mutex);
            m_task = std::move(task);
            m_remaining = m_count - 1;
            ++m_generation;
        }
        m_started = true;
        m_wake.notify_all();
    }
    /// The caller's share of the started task (index 0), then the wait for the workers' shares.
    void Finish() {
        if (!m_started)
            return;
        m_started = false;
        m_task(0);
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return m_remaining == 0; });
        m_task = nullptr;
    }

  private:
    void Work(int index) {
        uint64_t seen = 0;
        for (;;) {
            const std::function<void(int)>* task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
                if (m_stop)
                    return;
                seen = m_generation;
                task = &m_task;
            }
            (*task)(index);
            std::lock_guard lock(m_mutex);
            if (--m_remaining == 0)
                m_done.notify_one();
        }
    }

    int m_count;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::function<void(int)> m_task;
    uint64_t m_generation = 0;
    int m_remaining = 0;
    bool m_stop = false;
    /// Guarded by the owner's lock, as Start and Finish are.
    bool m_started = false;
};

} // namespace plat::gfx::soft
