#pragma once
/// The current map, the map tables of start-up and their lookups.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_mapState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateMap {
    CGameStateMap() = default;
    CGameStateMap(const CGameStateMap&) = delete;
    CGameStateMap& operator=(const CGameStateMap&) = delete;

    /// "MapInfoTable.scp" into the map-property matrix; false when the file is missing.
    bool LoadMapInfoTable();
    /// The values of a "MapInfoTable.scp" text as (map type, property, value), in file order.
    static void ParseMapInfoTable(std::string_view text, std::vector<std::array<int, 3>>& out);
    // ---- map tables and their lookups (MapTables.cpp)
    struct MapRect {
        int left = 0, top = 0, right = 0, bottom = 0, valid = 0;
    };
    using TextPair = std::pair<const char*, const char*>;
    struct MapValues {
        std::string name;
        std::vector<std::string> values;
    };
    bool LoadMp3NameTable();
    bool LoadMapNameTable();
    bool LoadIndoorMapTable();
    bool LoadViewPointTable();
    bool LoadFogParameterTable();
    bool LoadMapPosTable();
    /// Scales every world-map rectangle from the 1280 x 1024 layout to a screen of this size.
    void ScaleWorldMapPositions(int screenWidth, int screenHeight);
    bool LoadMinimapExceptionTable();
    bool LoadBuyingStoreItemList();
    /// Records of `width` '#'-ended fields of a text; a line break drops the field begun so far.
    static void ParseRecordTable(std::string_view text, size_t width, std::vector<MapValues>& out);
    /// The map-position file's groups; false when the group count is refused (no groups then) or a
    /// record named a group outside it (that record is skipped).
    bool ParseMapPosTable(std::string_view text);
    /// The name an instanced copy of a map stands for.
    static std::string ApplyInstanceRule(std::string_view name);
    const char* GetRswName(const char* name);
    std::string GetMapDisplayName(const char* mapFileName) const;
    std::string GetMapBgmName(const char* mapFileName) const;
    std::string GetCurrentMapDisplayName() const;
    bool IsIndoorMap(const char* mapName) const;
    const std::vector<std::string>& GetViewPoint(const char* mapName, int* found) const;
    const std::vector<std::string>& GetFogParameterText(const char* mapName, int* found) const;
    bool IsMinimapAllowed() const;
    int IsMapTypeProperty19() const;
    int IsMapTypeProperty9() const;
    int IsMapTypeProperty15() const;
    int GetMapProperty8() const;
    int GetMapProperty7() const;
    /// True on battle maps (false outside the game mode).
    bool IsBattleMap() const;
    // ================================================================ members, in groups
    int m_mapType = 0;
    /// Set while the current map type has property 16, 17 or 18 (the map-property packet).
    std::array<int, 3> m_mapPropertyFlags{};
    /// Temporary marks on the map by id: draws left, cell x and y (the map-mark packet sets them,
    /// the map overlay counts them down).
    struct MapMark {
        int remaining = 120;
        int x = 0, y = 0;
    };
    std::map<uint32_t, MapMark> m_mapMarks;
    /// The siege mark's actor (-1 while none) and its four values.
    struct SiegeMark {
        int32_t actorId = -1;
        uint32_t values[4] = {};
    } m_siegeMark;
    std::vector<TextPair> m_mp3NameTable, m_mapNameTable;
    std::vector<const char*> m_indoorRswTable;
    std::vector<MapValues> m_viewPointTable, m_fogParameterTable;
    std::vector<std::string> m_minimapExceptionList;
    std::map<std::string, MapRect> m_mapPosTable;
    std::vector<std::map<std::string, MapRect>> m_mapPosGroups;
    std::map<int, MapRect> m_mapGroupRects;
    std::string m_curMapName; ///< without extension

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateMap& g_mapState;
