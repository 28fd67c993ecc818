/*
 * Keeps the single scheduler instance and its list of owned schedules. `AddSchedule` starts a
 * schedule's clock, and `Process` then runs it whenever it is due. A job ends by clearing its
 * `active` flag, and the object is deleted on a later pass, not while its own `OnTime` is running.
 */
#include "Contents/TimeScheduler/TimeScheduler.h"

#include "platform/time/Time.h"

#include <new>

CTimeScheduler* g_timeScheduler = nullptr;

namespace {
CSchedulerIDAlocator g_schedulerIdAlocator;
} // namespace

// Increments before returning, so 0 is never the first id.
int32_t CSchedulerIDAlocator::Next() { return ++g_schedulerIdAlocator.m_counter; }

CSchedule::CSchedule(int64_t start, int32_t intervalSeconds, int32_t scheduleKind, int32_t scheduleId,
                     int32_t tag)
    : id(scheduleId), startTime(start), interval(intervalSeconds), kind(scheduleKind), typeTag(tag) {}

void CSchedule::OnTime(int64_t now) {
    if (kind == ONCE)
        active = false;
    else
        startTime = now;
}

bool CTimeScheduler::CreateInstance() {
    if (g_timeScheduler)
        return false;
    auto* scheduler = new (std::nothrow) CTimeScheduler();
    if (!scheduler)
        return false;
    if (!scheduler->ready) {
        delete scheduler;
        return false;
    }
    g_timeScheduler = scheduler;
    return true;
}

void CTimeScheduler::DestroyInstance() {
    delete g_timeScheduler;
    g_timeScheduler = nullptr;
}

CTimeScheduler* CTimeScheduler::GetInstance() { return g_timeScheduler; }

int64_t CTimeScheduler::Now() { return static_cast<int64_t>(plat::WallClock()); }

CSchedule* CTimeScheduler::AddSchedule(CSchedule* schedule) {
    if (!schedule)
        return nullptr;
    // Replaces the start time given to the constructor, so the first wait counts from here: added
    // at 100 with interval 5, it first runs at 106.
    schedule->startTime = Now();
    schedules.push_back(schedule);
    return schedule;
}

CSchedule* CTimeScheduler::FindSchedule(int32_t typeTag, uint32_t key) const {
    for (CSchedule* s : schedules)
        if (s && s->typeTag == typeTag && s->SearchKey() == key)
            return s;
    return nullptr;
}

void CTimeScheduler::Process() {
    for (auto it = schedules.begin(); it != schedules.end();) {
        // Taken before the entry is handled, because erasing it invalidates `it`.
        auto next = std::next(it);
        CSchedule* s = *it;
        if (s && !s->active) {
            delete s;
            schedules.erase(it);
        } else if (s) {
            const int64_t now = Now();
            if (s->IsDue(now))
                s->OnTime(now);
        }
        it = next;
    }
}

// Deletes the objects before emptying the list, which holds plain pointers and would not free
// them; schedules must therefore come from `new`.
void CTimeScheduler::Clear() {
    for (CSchedule* s : schedules)
        delete s;
    schedules.clear();
}
