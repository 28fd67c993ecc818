#pragma once
/// Route guidance to a map, an NPC or a monster. Until the route search exists it keeps the
/// destination, the search and the map position it was last given, which the navigation window
/// will read.
#include <memory>
#include <string>
#include <vector>

#include "navi/NaviRecords.h"
#include "navi/NaviSearchResult.h"

class CLuaScript;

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
    struct TextSearch {
        std::string text;
        int kind = -1;
    };
    TextSearch m_search;
    struct MapPos {
        std::string map;
        int x = 0, y = 0;
    };
    MapPos m_mapPos;
    struct Cell {
        int x = -1, y = -1;
    };
    Cell m_playerCell;

    // ---- navigation tables: the record graph and its lookups ----
    /// Appends a record the tables made, taking ownership; false for none.
    bool AddMap(CNavi_Map* map);
    bool AddItemRoute(CNavi_Link* link);
    int MapCount() const { return static_cast<int>(m_mapList.size()); }
    int ItemRouteCount() const { return static_cast<int>(m_itemRouteList.size()); }
    /// First map whose name equals the text (bytes); null when none.
    CNavi_Map* FindMap(const std::string& name) const;
    /// By serial, or by list position (a negative position finds nothing).
    CNavi_Link* FindItemRoute(int value, bool bySerial) const;
    /// Across all maps in list order: an NPC (flag 0x1), a monster (0x10) or a link (0x100) with
    /// that serial; serials of 9999 and below find nothing.
    CNavi_Object* FindRecordBySerial(int serial, int flags) const;
    /// The record of the map the player is on, looked up again when the map changed.
    CNavi_Map* GetCurrentMapRecord();
    /// Destroys every map and item-route record, and forgets everything that pointed into them.
    void ClearTables();
    /// Builds the records from the navigation query functions of the data Lua state, after
    /// destroying any earlier ones. A table that fails to read ends with a box; the tables read
    /// before it stay. Always true.
    bool LoadLuaTables(CLuaScript* lua);

    std::vector<std::unique_ptr<CNavi_Map>> m_mapList;
    std::vector<std::unique_ptr<CNavi_Link>> m_itemRouteList;
    CNavi_Map* m_currentMapRecord = nullptr; // not owned
    // ---- end of navigation tables ----

    // ---- destination search and result list ----
    /// Query forms, chosen by the first word: plain words, everything, a monster level range, a
    /// monster database name; 0 for a special prefix that fits none of them (searched as words).
    enum QueryForm : int {
        kQueryUnparsed = 0,
        kQueryPlain = 1,
        kQueryAll = 2,
        kQueryLevel = 3,
        kQueryDbName = 4
    };
    /// Fills the results from every map, in map order, for a category (0 all, 1 maps, 2 NPCs,
    /// 3 monsters); false, the results untouched, for a query without a word.
    bool Search(std::string query, int category, std::vector<NaviSearchResult>& results);
    /// The form of a query's words; a level range replaces them by its two bounds.
    static int ClassifyQuery(std::vector<std::string>& words);
};
