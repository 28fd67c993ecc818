#pragma once
/// The two sets of item ids the material-list packet (0x07e3) tells apart.

/// The item ids 990 to 993.
bool IsItemIdInFirstSet(int itemId);
/// The item ids 994 to 997.
bool IsItemIdInSecondSet(int itemId);
