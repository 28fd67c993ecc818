#pragma once
/// Local calendar time back to seconds since the epoch, for the windows that take a date a user
/// typed.
#include "platform/time/Time.h"

#include <ctime>

namespace plat {

/// The moment a local date and time names (TZ applies; milliseconds and weekday are not read).
/// Fields out of their range carry over as the C library's normalisation does (day 32 of a month
/// is the first of the next); -1 when the moment cannot be represented.
std::time_t LocalTimeToEpoch(const DateTime& t);

} // namespace plat
