#pragma once
/// Map-name rules of map entry.
#include <cstdint>
#include <string>
#include <vector>

/// The base map of an instance copy: the three copy digits before the last '@' (when it stands at
/// index 4 or later) are removed; at most 15 characters.
std::string GetInstanceBaseMapName(const char* name);
/// The colour the scene is cleared to on the map (ARGB; 0 for most maps).
uint32_t MapBackgroundColour(const char* mapName);
/// The weather kinds map entry launches on the map, in order, under the effect switch's value.
std::vector<int> MapWeatherKinds(const char* mapName, int effectSwitch);
