#include "app/MainThread.h"

#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace {
// Static initialisation runs on the thread that starts the program, before main.
const std::thread::id g_mainThread = std::this_thread::get_id();
std::mutex g_lock;
std::deque<std::function<void()>> g_queue;
} // namespace

bool OnMainThread() { return std::this_thread::get_id() == g_mainThread; }

void RunOnMainThread(std::function<void()> work) {
    if (!work)
        return;
    if (OnMainThread()) {
        work();
        return;
    }
    std::lock_guard<std::mutex> lock(g_lock);
    g_queue.push_back(std::move(work));
}

void RunMainThreadQueue() {
    if (!OnMainThread())
        return;
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> lock(g_lock);
            if (g_queue.empty())
                return;
            work = std::move(g_queue.front());
            g_queue.pop_front();
        }
        // Run outside the lock: a box re-enters the frame loop, which runs this queue again.
        work();
    }
}
