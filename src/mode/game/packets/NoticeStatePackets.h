#pragma once
#include <cstdint>

class CGameMode;

/// What the route guide's start packet (0x08e2) makes of its encoded byte: the decimal digits
/// of hundreds, tens and ones, each present, give the flags 1, 2 and 4.
int NavigationFlags(int encoded);

/// Sets one of the wide status values both value packets carry (experience, its next level, money)
/// and refreshes the windows that show them; false for a code that is not one of them.
bool ApplyLongValue(CGameMode& mode, int code, int64_t value);

/// Sets both experience bars of the basic-information window, when it is open, from the player's
/// experience and the next level's.
void RefreshBasicInfoExpBars();
