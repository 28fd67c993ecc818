#pragma once
/// The route guide's graph: one map record per map and, on each, the NPCs, monsters and links
/// (passages to other maps) that stand on it. Built once from the navigation tables and then
/// only read, apart from the depth marks the route search leaves on links.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CNavi_Map;
class CNavi_Object;
class CNavi_Link;
struct NaviSearchResult;

/// An edge of the graph: a record (in practice always a link) and a walking distance in cells.
struct NaviDistance {
    CNavi_Object* target = nullptr; // not owned
    int distance = 0;
};

/// An NPC or a monster standing on a map; also the base of the link record.
class CNavi_Object {
  public:
    using DistanceList = std::vector<NaviDistance>;
    using DistanceIter = DistanceList::iterator;
    using PickValues = std::array<int, 9>;

    CNavi_Object();
    /// The loader's form for NPCs and monsters; a null text leaves that name empty.
    CNavi_Object(int kind, int id, const char* name, const char* secondName, int x, int y, CNavi_Map* map);
    CNavi_Object(const CNavi_Object& other) = default;
    CNavi_Object& operator=(const CNavi_Object&) = delete;
    virtual ~CNavi_Object();

    virtual int GetSerial() const { return m_serial; }
    virtual int GetKind() const { return m_kind; }
    /// Monsters (kinds 300 and 301) pack the spawn amount in the high half of their id.
    virtual int GetId() const;
    virtual int GetIdHigh() const;
    virtual const std::string& GetName() const { return m_name; }
    virtual const std::string& GetSecondName() const { return m_secondName; }
    virtual std::pair<int, int> GetPosition() const { return {m_x, m_y}; }
    virtual CNavi_Map* GetMap() const { return m_map; }
    /// Sets the serial once: false, serial unchanged, when it was already set.
    virtual bool SetSerial(int serial);
    virtual void SetKind(int kind);
    virtual DistanceIter DistanceBegin() { return m_distances.begin(); }
    virtual DistanceIter DistanceEnd() { return m_distances.end(); }
    virtual int DistanceCount() const { return static_cast<int>(m_distances.size()); }
    virtual void AddDistance(const NaviDistance& entry) { m_distances.push_back(entry); }
    /// Removes the entry at `it`, which then designates the entry that followed (or the end).
    virtual void EraseDistance(DistanceIter& it);
    virtual void ClearDistances() { m_distances.clear(); }
    /// Target of the first entry whose target stands on (x, y); null when none.
    virtual CNavi_Object* FindDistanceByPosition(int x, int y) const;
    /// Target of the first entry whose target link arrives on (x, y); null when none.
    virtual CNavi_Object* FindDistanceByDestination(int x, int y) const;

    const DistanceList& Distances() const { return m_distances; }
    DistanceList CopyDistances() const { return m_distances; }
    /// Sets the serial without the once-only rule.
    void ResetSerial(int serial) { m_serial = serial; }
    void SetId(int id) { m_id = id; }
    /// Moves the record to (x, y); false, nothing stored, when either value is negative.
    bool SetPosition(int x, int y);
    const PickValues& GetPickValues() const { return m_pickValues; }
    void SetPickValues(const PickValues& values) { m_pickValues = values; }

  protected:
    int m_serial = -1;
    int m_kind = 101;
    int m_id = 0;
    std::string m_name;
    std::string m_secondName;
    CNavi_Map* m_map = nullptr;
    int m_x = 0, m_y = 0;
    DistanceList m_distances;
    PickValues m_pickValues{};
};

/// A passage from a cell of one map to a cell of another (warp, transport service, airship), or
/// a route that begins by using an item (kind 400: no source map, no source cell).
class CNavi_Link : public CNavi_Object {
  public:
    static constexpr int kItemRoute = 400;

    CNavi_Link();
    /// Stores the kind unchecked (item routes are made with this form).
    CNavi_Link(int kind, int id, const char* name, const char* secondName, int x, int y, CNavi_Map* map,
               CNavi_Map* destMap, int destX, int destY);
    /// Takes id, names, cell and map from another record.
    CNavi_Link(int kind, const CNavi_Object& from, CNavi_Map* destMap, int destX, int destY);
    CNavi_Link(const CNavi_Link& other) = default;
    ~CNavi_Link() override;

    int GetId() const override { return m_id; }
    /// An item route answers the map the player is on now.
    CNavi_Map* GetMap() const override;
    /// Keeps a kind in 200..206; anything else becomes 200.
    void SetKind(int kind) override;

    CNavi_Map* GetDestinationMap() const { return m_destMap; }
    std::string GetDestinationMapName() const;
    std::pair<int, int> GetDestinationCell() const { return {m_destX, m_destY}; }
    int GetDepth() const { return m_depth; }
    void SetDepth(int depth) { m_depth = depth; }

    DistanceIter OnwardBegin() { return m_onward.begin(); }
    DistanceIter OnwardEnd() { return m_onward.end(); }
    const DistanceList& Onward() const { return m_onward; }
    int OnwardCount() const { return static_cast<int>(m_onward.size()); }
    void AddOnward(const NaviDistance& entry) { m_onward.push_back(entry); }
    void EraseOnward(DistanceIter& it);
    void ClearOnward() { m_onward.clear(); }
    CNavi_Object* FindOnwardByDestination(int x, int y) const;

    /// Same cells and same map names on both ends; false when a map is missing on either side.
    bool SameAs(const CNavi_Link& other) const;

  private:
    CNavi_Map* m_destMap = nullptr;
    int m_destX = 0, m_destY = 0;
    int m_depth = 0;
    DistanceList m_onward;
};

/// One map with its size and the NPC, monster and link records standing on it, which it owns.
class CNavi_Map {
  public:
    using ObjectList = std::vector<std::unique_ptr<CNavi_Object>>;
    using LinkList = std::vector<std::unique_ptr<CNavi_Link>>;
    static constexpr int kOrdinaryMap = 5001;

    CNavi_Map(int index, const char* name, const char* displayName, int width, int height, int kind);
    CNavi_Map(const CNavi_Map&) = delete;
    CNavi_Map& operator=(const CNavi_Map&) = delete;
    ~CNavi_Map();

    /// Takes ownership; false for a null record.
    bool AddNpc(CNavi_Object* npc);
    bool AddMonster(CNavi_Object* monster);
    bool AddLink(CNavi_Link* link);

    int GetIndex() const { return m_index; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetDisplayName() const { return m_displayName; }
    int GetNameLength() const { return static_cast<int>(m_name.size()); }
    int GetKind() const { return m_kind; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    int NpcCount() const { return static_cast<int>(m_npcs.size()); }
    int MonsterCount() const { return static_cast<int>(m_monsters.size()); }
    int LinkCount() const { return static_cast<int>(m_links.size()); }
    const ObjectList& Npcs() const { return m_npcs; }
    const ObjectList& Monsters() const { return m_monsters; }
    const LinkList& Links() const { return m_links; }
    ObjectList::const_iterator NpcBegin() const { return m_npcs.begin(); }
    ObjectList::const_iterator NpcEnd() const { return m_npcs.end(); }
    ObjectList::const_iterator MonsterBegin() const { return m_monsters.begin(); }
    ObjectList::const_iterator MonsterEnd() const { return m_monsters.end(); }
    LinkList::const_iterator LinkBegin() const { return m_links.begin(); }
    LinkList::const_iterator LinkEnd() const { return m_links.end(); }

    /// By serial, or by list position (a negative position finds nothing); null when none.
    CNavi_Object* FindNpc(int value, bool bySerial) const;
    CNavi_Object* FindMonster(int value, bool bySerial) const;
    CNavi_Link* FindLink(int value, bool bySerial) const;
    CNavi_Object* FindNpcAt(int x, int y) const;
    CNavi_Object* FindNpcByName(const std::string& name) const;
    CNavi_Object* FindMonsterByName(const std::string& name) const;
    CNavi_Object* FindMonsterById(int id) const;
    CNavi_Object* FindMonsterByDbName(const std::string& dbName) const;
    CNavi_Link* FindSameLink(const CNavi_Link& link) const;

    /// The destination search's parts on this map (category 0 all, 1 maps, 2 NPCs, 3 monsters):
    /// each appends its findings to the results.
    using Words = std::vector<std::string>;
    using Results = std::vector<NaviSearchResult>;
    void SearchText(int category, const Words& words, Results& results) const;
    void ListAll(int category, Results& results) const;
    void SearchMonsterLevel(int low, int high, Results& results) const;
    void SearchMonsterDbName(const std::string& dbName, Results& results) const;
    void SearchMapName(const Words& words, Results& results) const;
    void SearchMonsterName(const Words& words, Results& results) const;
    void SearchNpcName(const Words& words, Results& results) const;

    bool NameEquals(const char* text) const { return text && m_name == text; }
    bool NameEquals(const std::string& text) const { return m_name == text; }
    bool NameEquals(const CNavi_Map& other) const { return m_name == other.m_name; }

  private:
    int m_index;
    int m_kind;
    std::string m_name;
    std::string m_displayName;
    int m_width, m_height;
    ObjectList m_npcs;
    ObjectList m_monsters;
    LinkList m_links;
};

/// Maps whose name holds "_in" (indoor maps) are left out of the search by name, apart from "gl_in01".
bool IsSearchableMapName(const std::string& name);

/// Lookups over lists of records: the first match in list order, null (or 0) when none.
CNavi_Object* NaviFindBySerial(const CNavi_Map::ObjectList& list, int serial);
CNavi_Object* NaviFindByName(const CNavi_Map::ObjectList& list, const std::string& name);
CNavi_Object* NaviFindByCell(const CNavi_Map::ObjectList& list, int x, int y);
CNavi_Link* NaviFindSameLink(const CNavi_Map::LinkList& list, const CNavi_Link& link);
int NaviFindInt(const std::vector<int>& list, int key);
int NaviIntAt(const std::vector<int>& list, int index);

/// Predicates of the same rules for the standard algorithms.
struct NaviSerialEquals {
    int serial;
    bool operator()(const CNavi_Object* o) const { return o && o->GetSerial() == serial; }
};
struct NaviNameEquals {
    std::string name;
    bool operator()(const CNavi_Object* o) const { return o && o->GetName() == name; }
};
struct NaviCellEquals {
    int x, y;
    bool operator()(const CNavi_Object* o) const { return o && o->GetPosition() == std::pair{x, y}; }
};
/// Equal cell and equal map names, both maps set.
struct NaviSameObject {
    const CNavi_Object* other;
    bool operator()(const CNavi_Object* o) const;
};
struct NaviMapNameEquals {
    std::string name;
    bool operator()(const CNavi_Map* m) const { return m && m->GetName() == name; }
};
