#pragma once
/// The one formatter for date patterns that data supplies ("%Y.%m.%d" from a message text): a
/// pattern is never handed to strftime, so an edited message table cannot crash the client.
#include "platform/time/Time.h"

#include <cstddef>
#include <string>
#include <string_view>

/// The pattern with "%Y" (year), "%y" (two digits), "%m", "%d", "%H", "%M", "%S" (two digits) and
/// "%%" filled from the time; any other "%" is copied as it stands. The result is cut to fewer
/// than `maxBytes` bytes (a zero `maxBytes` leaves it whole), as a buffer of that size would hold.
std::string FormatDatePattern(std::string_view pattern, const plat::DateTime& time, size_t maxBytes = 0);
