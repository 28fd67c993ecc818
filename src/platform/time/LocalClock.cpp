#include "platform/time/LocalClock.h"

namespace plat {

std::time_t LocalTimeToEpoch(const DateTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // Whether summer time applies is the zone's to say for that day.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

} // namespace plat
