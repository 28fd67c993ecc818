#pragma once
/// A calendar time (seconds since 1970-01-01 UTC) read back in local time. Held in 64 bits: a
/// server's unsigned 32-bit time passes 2038, where a signed one would turn negative.
#include <cstdint>

class CDateTime {
  public:
    /// Local time broken down as the original's record carried it.
    struct TimeRecord {
        uint16_t year, month, day, hour, minute, second;
        uint32_t reserved; // always 0
    };

    CDateTime() = default;
    explicit CDateTime(int64_t time) : m_time(time) {}

    void Set(int64_t time) { m_time = time; }
    int64_t Get() const { return m_time; }
    /// True when the stored time lies before now (the client's wall clock).
    bool IsPast() const;

    int GetYear() const;
    int GetMonth() const; // 1..12
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;

    /// Fills the local-time record; a negative stored time is first set to 0.
    TimeRecord& GetTimeRecord(TimeRecord& out);
    /// Stores the local time of that day and hour (minute and second 0, no daylight saving;
    /// out-of-range days roll over) and returns it; -1 when it is outside the 32-bit range.
    int32_t SetDate(int year, int month, int day, int hour);

  private:
    int64_t m_time = 0;
};
