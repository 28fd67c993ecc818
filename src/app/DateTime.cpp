/*
 * Turns a stored count of seconds into local calendar fields and builds such a count from a local
 * day and hour. The readers share one conversion helper and convert afresh on each call.
 */
#include "app/DateTime.h"

#include "platform/time/Time.h"

#include <ctime>

namespace {
// Times before 1970 have no local-time conversion of the original's; they read as the epoch.
std::tm Local(int64_t time) {
    std::time_t t = time < 0 ? 0 : time;
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}
} // namespace

bool CDateTime::IsPast() const { return m_time < static_cast<int64_t>(plat::WallClock()); }

int CDateTime::GetYear() const { return Local(m_time).tm_year + 1900; }
int CDateTime::GetMonth() const { return Local(m_time).tm_mon + 1; }
int CDateTime::GetDay() const { return Local(m_time).tm_mday; }
int CDateTime::GetHour() const { return Local(m_time).tm_hour; }
int CDateTime::GetMinute() const { return Local(m_time).tm_min; }
int CDateTime::GetSecond() const { return Local(m_time).tm_sec; }

CDateTime::TimeRecord& CDateTime::GetTimeRecord(TimeRecord& out) {
    // Unlike the getters, this writes the clamp back, so a later Get() also returns 0.
    if (m_time < 0)
        m_time = 0;
    std::tm t = Local(m_time);
    out.year = static_cast<uint16_t>(t.tm_year + 1900);
    out.month = static_cast<uint16_t>(t.tm_mon + 1);
    out.day = static_cast<uint16_t>(t.tm_mday);
    out.hour = static_cast<uint16_t>(t.tm_hour);
    out.minute = static_cast<uint16_t>(t.tm_min);
    out.second = static_cast<uint16_t>(t.tm_sec);
    out.reserved = 0;
    return out;
}

int32_t CDateTime::SetDate(int year, int month, int day, int hour) {
    std::tm t{};
    // The tm fields count years from 1900 and months from 0: March 2024 goes in as 124 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = 0;
    std::time_t v = std::mktime(&t);
    // A failed or out-of-range conversion is stored as -1 as well as returned, and the field
    // readers then show the epoch.
    m_time =
        (v == static_cast<std::time_t>(-1) || v < INT32_MIN || v > INT32_MAX) ? -1 : static_cast<int32_t>(v);
    return m_time;
}
