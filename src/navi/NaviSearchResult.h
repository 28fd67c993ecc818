#pragma once
/// One entry of the destination search's result list, and the navigation manager's destination
/// type: a map, a cell of a map, an NPC, a monster or a step of the route.
#include <string>
#include <utility>

class CNavi_Map;
class CNavi_Object;

struct NaviSearchResult {
    enum Kind { kEmpty = -1, kMapCell = 0, kMap = 1, kNpc = 2, kMonster = 3, kRouteStep = 6 };

    NaviSearchResult() = default;
    NaviSearchResult(int kind, CNavi_Map* map) : kind(kind), record(map) {}
    NaviSearchResult(int kind, CNavi_Object* object) : kind(kind), record(object) {}
    NaviSearchResult(int kind, CNavi_Map* map, int x, int y, std::string name)
        : kind(kind), record(map), x(x), y(y), name(std::move(name)) {}
    NaviSearchResult(int kind, CNavi_Object* object, int x, int y, std::string name)
        : kind(kind), record(object), x(x), y(y), name(std::move(name)) {}

    bool HasRecord() const { return record != nullptr; }
    /// The record as a map: only kinds 0 and 1 hold one, any other kind answers null.
    CNavi_Map* GetMapRecord() const;
    /// The record as an NPC, monster or link: only kinds 2, 3 and 6 hold one.
    CNavi_Object* GetObjectRecord() const;
    /// The map the destination lies on: the record itself for kinds 0 and 1, the record's map for
    /// kinds 2, 3 and 6, null otherwise.
    CNavi_Map* GetDestinationMap() const;
    /// The name contains the text (bytes, case-sensitive).
    bool NameContains(const std::string& text) const;

    int kind = kEmpty;
    void* record = nullptr; // not owned: a CNavi_Map or a CNavi_Object by kind
    int x = -1, y = -1;
    std::string name;
};

/// Orders by name, byte by byte without case folding; the same pairs for records.
bool NaviNameLess(const NaviSearchResult& a, const NaviSearchResult& b);
bool NaviNameGreater(const NaviSearchResult& a, const NaviSearchResult& b);
bool NaviNameLess(const CNavi_Object& a, const CNavi_Object& b);
bool NaviNameGreater(const CNavi_Object& a, const CNavi_Object& b);
bool NaviNameLess(const CNavi_Map& a, const CNavi_Map& b);
bool NaviNameGreater(const CNavi_Map& a, const CNavi_Map& b);
bool NaviNameContains(const CNavi_Object& o, const std::string& text);
bool NaviNameContains(const CNavi_Map& m, const std::string& text);
