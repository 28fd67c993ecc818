#pragma once
/// Timed jobs run on the main thread: schedules with a start time, an interval in seconds and a
/// kind (once or repeat). The scheduler owns every schedule added to it; the running mode asks it
/// once per frame to run the due ones and to delete the ones that have ended. Times are calendar
/// seconds, kept in 64 bits.
#include <cstdint>
#include <list>

class CSchedule {
  public:
    enum Kind : int32_t { ONCE = 0, REPEAT = 1 };

    CSchedule(int64_t startTime, int32_t interval, int32_t kind, int32_t id, int32_t typeTag);
    /// The job; the base applies the kind: once ends the schedule, repeat restarts it from now.
    virtual void OnTime(int64_t now);
    virtual ~CSchedule() = default;
    CSchedule(const CSchedule&) = delete;
    CSchedule& operator=(const CSchedule&) = delete;

    /// Strictly later than start + interval; never for an interval of 0 or less.
    bool IsDue(int64_t now) const { return interval > 0 && startTime + interval < now; }
    /// The subclass's first own field, the second key of `CTimeScheduler::FindSchedule`.
    virtual uint32_t SearchKey() const { return 0; }

    int32_t id;
    int64_t startTime;
    int32_t interval;
    int32_t kind;
    bool active = true;
    int32_t typeTag;
};

/// The sequence numbers of schedules: the first schedule of a run has id 1; never reset.
class CSchedulerIDAlocator {
  public:
    virtual ~CSchedulerIDAlocator() = default;
    static int32_t Next();

  private:
    int32_t m_counter = 0;
};

class CTimeScheduler {
  public:
    /// False when an instance exists or the object could not be made.
    static bool CreateInstance();
    /// Deletes the instance and every schedule left in it.
    static void DestroyInstance();
    static CTimeScheduler* GetInstance();

    virtual ~CTimeScheduler() { Clear(); }
    CTimeScheduler(const CTimeScheduler&) = delete;
    CTimeScheduler& operator=(const CTimeScheduler&) = delete;

    /// Stamps the start time with now and takes ownership; null is ignored (and returned).
    CSchedule* AddSchedule(CSchedule* schedule);
    /// The first schedule in list order with this tag and key, inactive ones included.
    CSchedule* FindSchedule(int32_t typeTag, uint32_t key) const;
    /// One pass: deletes the inactive schedules and runs the due ones.
    void Process();
    void Clear();

    /// "Now": the wall clock in calendar seconds.
    static int64_t Now();

    std::list<CSchedule*> schedules;
    bool ready = false;

  private:
    CTimeScheduler() { ready = true; }
};

extern CTimeScheduler* g_timeScheduler;
