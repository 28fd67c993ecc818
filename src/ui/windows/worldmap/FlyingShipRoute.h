#pragma once
/// The two airship lines of the world map: the cycle of stops from the hovered stop, its bands,
/// and an airship flying it leg by leg at 200 pixels a second.
#include "ui/windows/worldmap/WorldMapNodes.h"

#include <string>
#include <vector>

struct CWorldViewMapRef;

/// One row of the fixed line table: the hovered stop and the cycle it starts.
struct SFlyingShipRouteRow {
    int kind;
    const char* hovered;
    std::vector<const char*> stops;
};
/// The built-in line table (kind 1 is route A, kind 0 route B).
const std::vector<SFlyingShipRouteRow>& FlyingShipRouteTable();

class CFlyingShipRouteInfo {
  public:
    static constexpr float kSpeed = 200.0f;

    virtual ~CFlyingShipRouteInfo() = default;

    /// Builds the cycle for a hovered stop of this line, keeps it while stops stay hovered and
    /// resets once no stop is; true while the airship flies.
    bool Track(const CWorldViewMapRef* hovered);
    void Advance(UIVmMapWnd& window, float dt);
    void Draw(UIVmMapWnd& window);
    bool IsRouteMap(const std::string& name) const;
    void BuildRoute(const std::vector<const char*>& names);
    /// Replaces the built-in table (tests fly invented stops).
    void SetTable(const std::vector<SFlyingShipRouteRow>* table) { m_table = table; }

    std::vector<SWorldMapNode> m_stops;
    int32_t m_leg = 0;
    float m_fraction = 0;
    float m_legLength = 0;
    float m_travelled = 0;
    int32_t m_kind = 0;
    uint32_t m_colour = 0;
    uint8_t m_active = 0;
    uint8_t m_built = 0;
    std::string m_routePicture;

  private:
    const SFlyingShipRouteRow* FindRow(const std::string& name) const;
    const std::vector<SFlyingShipRouteRow>* m_table = nullptr;
};
