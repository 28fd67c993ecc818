#pragma once
/// Numbers as the game windows show them: zero-padded to a fixed number of digits, or grouped by
/// thousands with an optional sign.
#include <string>

/// digits 0: plain decimal. Otherwise at least ten zero-padded digits (a '-' in front for a
/// negative value), of which the last `digits` characters are kept: (42, 3) gives "042".
std::string FormatNumber(int value, unsigned digits);
/// Without group the plain decimal; with group "," between thousands, a '-' for negative values
/// or a '+' for positive ones when plusSign is set.
std::string FormatNumberGrouped(int value, bool group, bool plusSign);
