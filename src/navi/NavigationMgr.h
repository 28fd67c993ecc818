#pragma once
/// The route guide: the navigation records, the destination search's results, the destination
/// being shown and the one being guided to, the route over map links, the walking path drawn on
/// the ground and the state the navigation windows show. One global object, `g_navigationMgr`.
#include "navi/NaviRecords.h"
#include "navi/NaviSearchResult.h"
#include "ui/WindowIds.h"
#include "world/PathFinder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class C3dGround;
class CLuaScript;
class CMatrix;
class CTexture;
class CSprRes;
class CActRes;

/// One node of the route search: the node it was reached from (-1 for a start link), the link and
/// the total cost from the player to the link.
struct NaviRouteNode {
    int parent = -1;
    CNavi_Link* link = nullptr;
    int cost = 0;
};

/// One text line of the preview; the window picks the font by style (1 map lines, 2 NPC and
/// monster lines).
struct NaviLabel {
    int style = 0;
    int x = 0, y = 0;
    std::string text;
    uint32_t colour = 0xDCDCDC;
    uint32_t secondColour = 0xCB6B54;
};

class CNavigationMgr {
  public:
    /// Result codes of the guide (shown as chat lines by ShowResultMessage).
    enum ResultCode : int {
        kAtTarget = 11,
        kSameTarget = 10,
        kWalkOnMap = 9,
        kOnMonsterMap = 8,
        kOnNpcMap = 7,
        kOnDestinationMap = 6,
        kFollowRoute = 5,
        kUseItemRoute = 4,
        kIsDestinationMap = 3,
        kIsMonsterMap = 2,
        kStarted = 1,
        kAdopted = 0,
        kNotATarget = -92,
        kMapUnsupported = -93,
        kNotInTables = -94,
        kNoPlayer = -95,
        kNoRoute = -96,
        kNoDestination = -97,
        kNoStart = -98,
        kOtherMap = -99,
        kBadArguments = -100,
    };
    /// Destination kinds of NaviSearchResult as the guide uses them.
    enum TargetKind : int { kCell = 0, kWholeMap = 1, kNpc = 2, kMonster = 3, kRouteStep = 6 };
    static constexpr int kNoCost = 50000;

    /// The one manager, `g_navigationMgr`.
    static CNavigationMgr& GetInstance();

    CNavigationMgr();
    ~CNavigationMgr();
    CNavigationMgr(const CNavigationMgr&) = delete;
    CNavigationMgr& operator=(const CNavigationMgr&) = delete;

    // ---- entry points and lifecycle (NavigationMgr.cpp) ----
    /// Sets the current destination and guides to it; false for a kind outside 0..4, kind 4, an
    /// unknown map, an NPC or monster missing from its map, or a failed route computation.
    bool StartNavigation(std::string name, int kind, int options, int windowHidden, int x, int y, int monsterId);
    /// Marks a destination without guiding it; false when no map record has the name.
    bool NavigateToMapPos(std::string name, int x, int y);
    /// Chat line (where 0, 1) and message box (where 0, 2) for a result code.
    void ShowResultMessage(int code, int where);
    void ResetRoute(bool full);
    void StopGuidance();
    void ClearSearch();
    void ClearRouteTarget();
    void ResetSearchState();
    /// "x/y" of the chat command: (-1, -1) unless both are 0..500.
    static std::pair<int, int> ParseNaviCell(const std::string& text);
    /// "a/b/c" of 0/1 values; false, the flags unchanged, for anything else.
    static bool ParseNaviOptions(const std::string& text, bool& a, bool& b, bool& c);
    /// Packet 0x0A49 asking for a private airship flight; nothing for an empty name.
    void SendAirshipRequest(const std::string& mapName, int itemId);

    NaviSearchResult GetRouteTarget() const { return m_routeTarget; }
    NaviSearchResult GetCurrentTarget() const { return m_currentTarget; }
    std::string GetRouteTargetMapName() const;
    bool IsRouteTargetOnMap(const std::string& name) const;
    CNavi_Link* GetRouteStep(int n) const;
    int GetResultCount() const { return static_cast<int>(m_results.size()); }
    int GetRouteStepCount() const { return static_cast<int>(m_route.size()); }
    int GetRouteLength() const { return m_routeLength; }
    int GetCurrentStep() const { return m_currentStep; }
    bool IsArrivalWatched() const { return m_arrivalWatch; }
    int GetRouteTargetKind() const { return m_routeTarget.kind; }
    /// The game mode's player cell; false without a game mode.
    bool GetPlayerCell(int& x, int& y) const;
    CNavi_Map* GetDestinationMap() const { return m_destMap; }
    std::pair<int, int> GetDestinationCell() const { return {m_destX, m_destY}; }
    bool SetState(int state);
    int GetState() const { return m_state; }
    bool IsGuiding() const { return m_state == 2; }
    bool IsPreviewPicture() const { return m_previewMode == 1; }
    bool IsPreviewSprite() const { return m_previewMode == 2; }
    void SetRouteOptionBits(int bits);
    void ClearRoute() { m_route.clear(); }
    void ResetRouteTargetRecord();
    std::pair<int, int> GetMapSize(const std::string& name) const;
    static CNavi_Map* GetDestinationMapOf(const NaviSearchResult& destination);
    static std::vector<NaviDistance> GetDistancesFrom(int x, int y, const std::vector<CNavi_Object*>& records);
    static std::string StripNameSuffix(const std::string& text);

    // ---- route search over links (NaviRouteSearch.cpp) ----
    /// Breadth-first by number of links (at most 99), cheapest among the fewest; the total cost,
    /// or 0 when there is no route (the route then stays as it was).
    int SearchRoute(std::vector<CNavi_Link*>& route, bool mapOnly, bool services, bool itemRoutes,
                    bool airship, int selector);
    bool SetDestination(CNavi_Map* map, int x, int y);
    bool CollectLinksInto(CNavi_Map* map, std::vector<CNavi_Link*>& result) const;
    void ResetLinkDepths();
    /// True when node `index` arrives; a cheaper arrival becomes the minimum cost and `best`.
    bool TestArrival(int index, int& best, bool mapOnly);
    static bool IsLinkAdmitted(const CNavi_Link& link, bool services, bool airship, int selector);

    // ---- route computation and guidance (NaviGuidance.cpp) ----
    int ComputeRoute(int x, int y);
    int ContinueFromCurrentMap();
    /// Called by the game mode after a map was entered.
    void ResumeGuidance();
    /// The cell the local player was last sent walking to.
    void OnPlayerCell(int x, int y);
    void OnArrived();
    int AdoptRouteTarget();
    void SelectRouteStep(int n);
    NaviSearchResult GetStepTarget(int n);
    /// Gives the path finder the current world's cell attributes.
    bool BindPathFinder();
    bool FindPathTo(int sx, int sy, int gx, int gy, bool show);
    bool SetDestinationFromTarget(int x, int y);
    bool ReachableLinksFromCell(const std::string& mapName, int x, int y, std::vector<NaviDistance>& out);
    bool IsAtTarget(int x, int y);
    int GuideWithinMap(int x, int y);
    bool CollectStartLinks();
    bool CollectGoalLinks(int x, int y);
    bool LocateOnRoute(CNavi_Map* map, int px, int py);
    CNavi_Map* PlayerMapRecord();
    static std::pair<int, int> MapCellToPicture(const CNavi_Map* map, int x, int y, int size);
    std::pair<int, int> MapCellToPictureByName(const std::string& name, int x, int y, int size);

    // ---- display (NaviDisplay.cpp) ----
    void DrawGuidance(const CMatrix& view);
    void BuildPathImageNames();
    bool PreparePreview();
    /// The preview's picture, action and sprite as they are now (loaded again when they were
    /// unloaded); null when the preview has none.
    CTexture* PreviewPicture() const;
    CActRes* PreviewAction() const;
    CSprRes* PreviewSprite() const;
    bool BuildPreviewLabels();
    int AddWrappedLabel(int style, int x, int y, const std::string& text);
    void ClearLabels();
    bool BuildDetailLabels(NaviSearchResult destination, int left, int top, int height);
    std::string GetStepMapDisplayName();
    std::string GetStepPlainText();
    std::string GetDestinationText();
    std::string GetStepText();
    std::string GetDestinationShortText();
    bool FormatTargetText(char* buffer, int length) const;

    // ---- replay events and state records (NaviStateRecords.cpp) ----
    int RecordStartNavigation(const std::string& name, int kind, int options, int windowHidden, int x, int y,
                              int monsterId);
    int RecordMapPos(const std::string& name, int x, int y);
    std::vector<uint8_t> WriteResultList() const;
    bool ReadResultList(const std::vector<uint8_t>& block);
    void WriteStateRecords(std::vector<uint8_t>& snapshot) const;
    /// Position reached in the block, or -1 when it does not begin with the navigation records.
    int ReadStateRecords(const std::vector<uint8_t>& block);
    std::vector<uint8_t> EncodeNaviTarget(const NaviSearchResult& target) const;
    static std::vector<uint8_t> EncodeNaviObject(const CNavi_Object& object);
    static std::vector<uint8_t> EncodeNaviLink(const CNavi_Link& link);
    NaviSearchResult DecodeNaviTarget(const uint8_t* bytes, size_t length) const;
    CNavi_Object* DecodeNaviObject(const uint8_t* bytes, size_t length) const;
    CNavi_Link* DecodeNaviLink(const uint8_t* bytes, size_t length) const;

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
    /// Keeps the query, category and window flag, searches, and shows the results unless the
    /// window is to stay hidden; false, nothing changed, for a category outside 0..4.
    bool SearchByText(std::string text, int category, int windowHidden = 0);
    /// The window's search: every kind, names in descending byte order, then grouped.
    bool RunSearch();
    /// The search with the stored category, in search order, without groups.
    bool RunCategorySearch();
    /// Copy of result n; an empty destination outside the list.
    NaviSearchResult GetResult(int n) const;
    /// The map name of result n and its weight (a monster's spawn amount, 10000 for an NPC, 0
    /// otherwise); empty, the weight untouched, outside the list.
    std::string GetResultText(int n, int& weight) const;
    /// The weight of a destination as the result text gives it.
    static int GetDestinationWeight(const NaviSearchResult& destination);
    /// Empties the result list (not the groups).
    void ClearResults();
    /// Result n becomes the route target and is previewed; false for no such result or record.
    bool SelectResult(int n);
    /// The result index at a column of the selected group; -1 without a valid selection.
    int GetGroupedResult(int column) const;
    bool SelectGroupedResult();
    /// The group result i joins: one name, or a monster found through its map with that map.
    int FindResultGroup(int i) const;
    /// Groups the results for display; the number of results.
    int GroupResults();
    /// One group per result (a user route file's entries).
    int GroupResultsSingly();
    /// One line of a user route file: map, "x/y" and an optional name; false, nothing added, for
    /// a line it cannot use.
    bool AddRouteFileLine(const std::vector<std::string>& words);

    // ---- table and search part ----
    CNavi_Map* m_destMap = nullptr;
    int m_destX = 0, m_destY = 0;
    int m_minCost = kNoCost;
    std::vector<NaviRouteNode> m_nodes;
    std::vector<NaviDistance> m_startSet;
    std::vector<NaviDistance> m_goalSet;
    CPathFinder m_pathFinder;
    std::vector<NaviSearchResult> m_results;

    // ---- the guide ----
    NaviSearchResult m_routeTarget;   ///< shown in the navigation window
    NaviSearchResult m_currentTarget; ///< being guided to
    int m_routeLength = 0;
    std::vector<CNavi_Link*> m_route;
    bool m_arrivalWatch = false;
    int m_currentStep = -1;
    CPathInfo m_path;
    bool m_showPath = false;
    std::array<std::string, 8> m_pathImages;
    C3dGround* m_ground = nullptr;
    bool m_windowHidden = false;
    int m_reserved[2] = {-1, -1};
    bool m_compactView = false;
    int m_state = 0; ///< 0 none, 1 destination marked, 2 guiding
    int m_listView = 0;
    int m_category = 0;
    std::string m_text;
    bool m_optServices = false, m_optItemRoutes = false, m_optAirship = false;
    int m_serviceSelector = 0;
    int m_previewMode = 0; ///< 0 nothing, 1 map picture, 2 sprite
    // The preview's picture, action and sprite are kept by name and looked up when drawn: a route
    // outlives map changes, whose unloading frees what nobody used for a while.
    std::string m_previewPicture;
    int m_markerX = -1, m_markerY = -1;
    std::vector<std::pair<int, int>> m_picturePath;
    std::string m_previewAction;
    std::string m_previewSprite;
    std::vector<NaviLabel> m_labels;
    bool m_showDestMarker = false;
    std::vector<std::vector<int>> m_resultGroups;
    int m_selectedGroup = -1, m_selectedColumn = -1;
    int m_pathImageStyle = 1;
    std::array<std::string, 5> m_textBuffers;

  private:
    /// Values restored from a replay file that the windows index with, brought back into range.
    void KeepRestoredValuesInRange();
    std::string BuildStepText(const char* format, int buffer, bool keepOnMiss);
};

extern CNavigationMgr g_navigationMgr;
