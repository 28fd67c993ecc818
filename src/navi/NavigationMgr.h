#pragma once
/// Route guidance to a map, an NPC or a monster. Until the route search exists it keeps the
/// destination, the search and the map position it was last given, which the navigation window
/// will read.
#include <string>

class CNavigationMgr {
  public:
    static CNavigationMgr& GetInstance();

    /// Sets the destination (kind 0 to 4: a map, an NPC, a monster ...) and opens the navigation
    /// window unless `toggle` hides it; false for another kind or an empty name, the destination
    /// then staying as it was.
    bool StartNavigation(const char* name, int kind, int flags, int toggle, int x, int y, int targetId);
    /// Keeps a text search of a destination kind (0 to 4); false for another kind.
    bool SearchByText(const std::string& text, int kind, int unused = 0);
    /// Marks a cell of a map as the destination; false for an empty map name.
    bool NavigateToMapPos(const std::string& map, int x, int y);
    /// The cell the local player was last sent walking to: guidance will compare it with the
    /// destination to find the arrival.
    void OnPlayerCell(int x, int y) { m_playerCell = {x, y}; }

    struct Destination {
        std::string name;
        int kind = -1;
        int flags = 0;
        int toggle = 0;
        int x = 0, y = 0;
        int targetId = 0;
    };
    Destination m_destination;
    struct Search {
        std::string text;
        int kind = -1;
    };
    Search m_search;
    struct MapPos {
        std::string map;
        int x = 0, y = 0;
    };
    MapPos m_mapPos;
    struct Cell {
        int x = -1, y = -1;
    };
    Cell m_playerCell;
};
