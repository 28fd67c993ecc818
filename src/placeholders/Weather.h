#pragma once
/// Stand-in for the world scene's weather object until it is built: it only keeps the list of
/// map weathers that "etcinfo.txt" names.
#include <string>
#include <utility>
#include <vector>

class CWeather {
  public:
    /// Records the weather of a map (both names lower-cased by the caller).
    void LoadList(const char* map, const char* weather) { m_list.emplace_back(map, weather); }
    std::vector<std::pair<std::string, std::string>> m_list;
};
inline CWeather g_weather;
