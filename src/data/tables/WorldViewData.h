#pragma once
/// What the full-screen world map shows: world pictures divided into dungeon entries and field
/// regions holding the maps, the world map's colours, fonts and icons, the map navigation points
/// at and the maps navigation found.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CTexture;
class CLuaScript;

struct WorldViewRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0, flag = 0;
    /// Strictly inside on all four sides.
    bool Contains(int x, int y) const { return left < x && x < right && top < y && y < bottom; }
};

class CWorldViewMap {
  public:
    WorldViewRect rect;
    std::string name;
    std::string text1, text2;
};

class CWorldViewArea {
  public:
    std::string name;
    std::string text2;
    int32_t id = 0;
    WorldViewRect rect;
    std::vector<std::unique_ptr<CWorldViewMap>> maps;

    CWorldViewMap* FindMapAt(int x, int y) const;
};

class CWorldViewWorld {
  public:
    std::string name;
    std::string picture;
    CTexture* texture = nullptr; // owned by the texture manager
    std::vector<std::unique_ptr<CWorldViewArea>> areas;

    bool LoadImage();
    void DrawImage(int x, int y, int width, int height);
    CWorldViewArea* FindDungeonAt(int x, int y, int* index) const;
    CWorldViewArea* FindAreaAt(int x, int y, int* index) const;
    CWorldViewMap* FindMapAt(int x, int y, int* areaIndex) const;
    CWorldViewMap* FindMapByName(const std::string& name) const;
    CWorldViewMap* FindMapAndArea(int* areaIndex, const std::string& name) const;
    CWorldViewArea* FindArea(int id) const;
    /// Puts the map into the area of that id (made from the map when absent), widening its rectangle.
    void AddMap(int id, const std::string& name, std::unique_ptr<CWorldViewMap> map);
};

struct CWorldViewMapRef {
    int32_t world = 0;
    int32_t area = 0;
    int32_t count = 0;
    WorldViewRect areaRect;
    std::string mapName;
    WorldViewRect mapRect;
    std::list<std::string> lines;
};

class CWorldViewData {
  public:
    CWorldViewData();

    void PrepareForScreen();
    void SelectWorldOfCurrentMap() { m_currentWorld = FindWorldOfCurrentMap(); }
    int FindWorldOfCurrentMap() const;
    /// Null while there is no world.
    CWorldViewWorld* GetCurrentWorld() const;
    void DrawCurrentWorld(int x, int y, int width, int height);

    int GetSearchResultCount() const { return static_cast<int>(m_search.size()); }
    int GetSearchResult2Count() const { return static_cast<int>(m_search2.size()); }
    const CWorldViewMapRef* GetSearchResult(int index, bool currentWorldOnly) const;
    const WorldViewRect* GetSearchResultRect(int index, bool currentWorldOnly) const;
    /// Adds the entry's icon kind to `kind` (callers pass 0).
    const WorldViewRect* GetSearchResult2Rect(int& kind, int index, bool currentWorldOnly) const;

    bool SetCurrentMap(const char* name);
    void ClearCurrentMap();
    bool AddSearchResult(const char* name);
    void ClearSearchList() { m_search.clear(); }
    bool AddSearchResult2(const char* name, int count);
    void ClearSearchList2() { m_search2.clear(); }
    CWorldViewMapRef* FindSearchResult(const std::string& name);
    CWorldViewMapRef* FindSearchResult2(const std::string& name);

    bool IsKnownMap(const std::string& name) const;
    bool ScaleToScreen();
    /// Back to the state before loading (tests).
    void Reset();

    std::list<CWorldViewMapRef> m_search;
    std::list<CWorldViewMapRef> m_search2;
    CWorldViewMapRef m_currentMap;
    int32_t m_currentWorld = 0;
    int32_t m_sizeClass = 0;
    std::vector<std::unique_ptr<CWorldViewWorld>> m_worlds;
    uint32_t m_dungeonLineColor = 0;
    uint32_t m_dungeonMarkerColor = 0;
    uint32_t m_dungeonTextColor = 0xFFFFFFFF;
    uint32_t m_dungeonEdgeColor = 0xFF000000;
    int32_t m_dungeonFontHeight[4] = {10, 10, 10, 10};
    uint32_t m_dungeonSelectColor = 0xFFFFFFFF;
    uint32_t m_dungeonSelectColorRef = 0xFFFFFFFF;
    uint32_t m_mobTextColor = 0xFFFFFFFF, m_mobEdgeColor = 0xFF000000;
    int32_t m_mobFontHeight[4] = {10, 10, 10, 10};
    uint32_t m_mobLvTextColor = 0xFFFFFFFF, m_mobLvEdgeColor = 0xFF000000;
    int32_t m_mobLvFontHeight[4] = {10, 10, 10, 10};
    uint32_t m_boxLineColor = 0x282828;
    uint32_t m_searchIconColor[16];
    std::string m_searchIconBitmap[16];
    uint32_t m_runColor = 0;
    uint32_t m_runTextColor = 0xFF000000, m_runEdgeColor = 0;
    int32_t m_runFontHeight[4] = {10, 10, 10, 10};
    uint32_t m_selectBoxColor = 0;

  private:
    // The first field-region map of that name: its world and area index, name and rectangle go
    // into `ref`; false leaves `ref` as it was.
    bool FindFieldMap(const char* name, CWorldViewMapRef& ref) const;
    bool m_scaled = false;
};

extern CWorldViewData g_worldViewData;

/// Fills `g_worldViewData` from the world view scripts of the main script state.
void LoadWorldViewData(CLuaScript* script);
