#pragma once
/// What the route guide's start packet (0x08e2) makes of its encoded byte: the decimal digits
/// of hundreds, tens and ones, each present, give the flags 1, 2 and 4.
int NavigationFlags(int encoded);
