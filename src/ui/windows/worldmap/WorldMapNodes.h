#pragma once
/// Maps of the world picture as nodes, the teleport service's destination lists filled by the
/// data scripts, and the object that grows the service's arrows from the map under the mouse.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct WorldViewRect;
class UIVmMapWnd;

/// One map on the world picture: its rectangle in screen pixels, centre and size.
struct SWorldMapNode {
    std::string name;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t value = 0;
    float cx = 0, cy = 0;
    float w = 0, h = 0;
};

void FillWorldMapNode(const std::string& name, const WorldViewRect& rect, SWorldMapNode& node);

/// Destinations of the teleport service per map file name, in the order the scripts add them.
extern std::map<std::string, std::vector<std::string>> g_dedirServiceMapList;
/// Mini-map offsets the scripts give per map file name; kept, nothing draws by them.
extern std::map<std::string, std::pair<float, float>> g_dedirMiniMapPosExceptions;

/// Puts the two list functions into the main script state's registration list, which opening the
/// main state registers.
void InstallWorldMapLuaFunctions();

/// The teleport service's arrows from the hovered service map to its destinations.
class CDedirMoveMapServiceInfo {
  public:
    /// Asks the scripts for both lists again, after emptying them.
    CDedirMoveMapServiceInfo();
    virtual ~CDedirMoveMapServiceInfo() = default;

    static bool IsServiceMap(const std::string& name);
    /// Follows the window's hovered map; dt in seconds.
    void Update(UIVmMapWnd& window, float dt);
    void Draw(UIVmMapWnd& window);

    std::vector<SWorldMapNode> m_destinations;
    SWorldMapNode m_source;
    std::string m_sourceName;
    float m_progress = 0;

  private:
    void RebuildDestinations(const std::string& name);
};
