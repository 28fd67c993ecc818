#pragma once
/// The rasterising threads of a software device: every worker runs the same task at once.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::gfx::soft {

/// Runs one task on every worker index at once; the calling thread takes index 0.
class RasterPool {
  public:
    explicit RasterPool(int count) : m_count(count) {
        for (int i = 1; i < count; ++i)
            m_threads.emplace_back([this, i] { Work(i); });
    }
    ~RasterPool() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (auto& t : m_threads)
            t.join();
    }
    int Count() const { return m_count; }
    /// Runs task(i) for every i in [0, Count()) and returns when all are done.
    void Run(const std::function<void(int)>& task) {
        {
            std::lock_guard lock(m_mutex);
            m_task = &task;
            m_remaining = m_count - 1;
            ++m_generation;
        }
        m_wake.notify_all();
        task(0);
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
                task = m_task;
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
    const std::function<void(int)>* m_task = nullptr;
    uint64_t m_generation = 0;
    int m_remaining = 0;
    bool m_stop = false;
};

} // namespace plat::gfx::soft
