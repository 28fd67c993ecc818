/*
 * Tests an item id against one of two inclusive, non-overlapping ranges.
 */
#include "mode/game/requests/ItemIdSets.h"

bool IsItemIdInFirstSet(int itemId) { return itemId >= 990 && itemId <= 993; }
bool IsItemIdInSecondSet(int itemId) { return itemId >= 994 && itemId <= 997; }
