/*
 * Lets one thread sleep on several counting semaphores at once. WaitAny registers a waiter from
 * its own stack with each semaphore, then alternates between trying to take one and sleeping until
 * a Release signals it. Release raises the count and wakes every registered waiter; those that
 * find nothing left sleep again.
 */
#include "base/Semaphore.h"

#include "base/FailPoint.h"

#include <algorithm>

NSemaphore::NSemaphore(long initial, long maximum) : m_count(initial), m_max(maximum) {
    if (nfail::Hit("semaphore") || initial < 0 || maximum <= 0 || initial > maximum)
        m_ok = false;
}

NSemaphore::~NSemaphore() = default;

bool NSemaphore::Release(long count) {
    std::vector<Waiter*> wake;
    {
        std::lock_guard lock(m_lock);
        // Comparing with m_max - count avoids overflow in m_count + count: with maximum 10 and
        // count 8, Release(3) tests 8 > 7 and adds nothing.
        if (!m_ok || count <= 0 || m_count > m_max - count)
            return false;
        m_count += count;
        wake = m_waiters;
        // Each waiter is woken under the semaphore's lock so that it cannot unregister and go
        // away between being copied here and being signalled.
        for (Waiter* w : wake) {
            std::lock_guard wl(w->lock);
            w->signalled = true;
            w->cv.notify_one();
        }
    }
    return true;
}

bool NSemaphore::TryAcquire() {
    std::lock_guard lock(m_lock);
    if (!m_ok || m_count == 0)
        return false;
    --m_count;
    return true;
}

long NSemaphore::GetCount() const {
    std::lock_guard lock(m_lock);
    return m_count;
}

void NSemaphore::AddWaiter(Waiter* w) {
    std::lock_guard lock(m_lock);
    m_waiters.push_back(w);
}

void NSemaphore::RemoveWaiter(Waiter* w) {
    std::lock_guard lock(m_lock);
    m_waiters.erase(std::remove(m_waiters.begin(), m_waiters.end(), w), m_waiters.end());
}

int NSemaphore::WaitAny(std::initializer_list<NSemaphore*> sems) {
    for (NSemaphore* s : sems)
        if (s == nullptr || !s->IsOk())
            return -1;
    Waiter waiter;
    // Registration comes before the first scan; a release falling between a scan and a later
    // registration would signal nobody.
    for (NSemaphore* s : sems)
        s->AddWaiter(&waiter);
    int result = -1;
    for (;;) {
        {
            // Cleared before scanning: a release after the scan sets it again, so no wake-up is lost.
            std::lock_guard wl(waiter.lock);
            waiter.signalled = false;
        }
        int index = 0;
        for (NSemaphore* s : sems) {
            if (s->TryAcquire()) {
                result = index;
                break;
            }
            ++index;
        }
        if (result >= 0)
            break;
        std::unique_lock wl(waiter.lock);
        waiter.cv.wait(wl, [&] { return waiter.signalled; });
    }
    // The semaphores hold a pointer to this local, so it must be taken out before the function
    // returns.
    for (NSemaphore* s : sems)
        s->RemoveWaiter(&waiter);
    return result;
}
