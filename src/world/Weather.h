#pragma once
/// The weather of maps and the scene light: the list of map weathers from "etcinfo.txt", the one
/// endless weather effect launched on the player, and the light factors that the ground and the
/// placed models multiply their colours by each frame.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CVelEffect;

class CWeather {
  public:
    CWeather();

    /// Records the weather of a map (both names lower-cased by the caller).
    void LoadList(const char* map, const char* weather);
    /// Starts what the list names for a map file name ("xmas.rsw"); names compare exactly.
    void StartForMap(const std::string& mapFile);
    void StartSnow();
    void StartSakura();
    void StartFireworks();
    void LaunchByKind(uint8_t kind);
    /// The current effect ends within 300 ticks.
    void StopEffect();
    void ForgetEffect() { m_currentEffect = nullptr; }
    void SetDark() { m_dark = 1; }
    void ClearDark() { m_dark = 0; }
    /// Once per frame of the game mode: the dark fade, the forgotten effect, the result factors.
    void FadeAmbient();
    /// 1000 units straight above the origin.
    void GetSunPosition(float out[3]) const;
    /// Sets the map's light as a world description gives it (diffuse and ambient colours).
    void SetMapLight(const float diffuse[3], const float ambient[3]);

    uint8_t m_dark = 0;
    uint8_t m_groundLight = 1;
    std::vector<std::pair<std::string, std::string>> m_entries;
    /// The object id of the actor the weather effects are launched on (0: none). Kept as an id
    /// and looked up in the world each time: the world may have deleted the actor meanwhile.
    uint64_t m_effectOwner = 0;
    float m_current[3] = {1, 1, 1};
    float m_ceiling[3] = {0, 0, 0};
    float m_base[3] = {0, 0, 0};
    float m_result[3] = {1, 1, 1};
    CVelEffect* m_currentEffect = nullptr;

  private:
    void Launch(int effectId);
};

extern CWeather g_weather;
/// Set while the player suffers the blind status: models and ground take `base`, not `result`.
extern int g_playerBlindShown;
