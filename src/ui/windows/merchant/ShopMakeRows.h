#pragma once
/// The set-up window's price texts: numbers with thousands commas read back, blank rows, and the
/// colour a price edit takes by its amount.
#include <cstdint>

class UIEditCtrl;

namespace shopmake {

constexpr int64_t kPriceMax = 2147483647;
/// The text's number with its commas removed; false when anything but digits is left. An empty
/// text is 0.
bool ParsePrice(const char* text, int64_t* value);
/// A row that holds no price yet: empty, or a number that is 0.
bool IsBlankPrice(const char* text);
/// The edit's text in the colour of its amount (plain, or bold in two colours).
void ColourPriceEdit(UIEditCtrl& edit);

} // namespace shopmake
