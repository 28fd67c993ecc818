/*
 * Turns the untyped record of a search result back into a map or an object by its kind, and
 * compares names for sorting and filtering. The constructors do not check that kind fits the
 * record, so the casts here rely on the caller having paired them correctly.
 */
#include "navi/NaviSearchResult.h"

#include "navi/NaviRecords.h"

// A matching kind with a null record also answers null, so callers need only one test.
CNavi_Map* NaviSearchResult::GetMapRecord() const {
    return kind == kMapCell || kind == kMap ? static_cast<CNavi_Map*>(record) : nullptr;
}

CNavi_Object* NaviSearchResult::GetObjectRecord() const {
    return kind == kNpc || kind == kMonster || kind == kRouteStep ? static_cast<CNavi_Object*>(record)
                                                                  : nullptr;
}

CNavi_Map* NaviSearchResult::GetDestinationMap() const {
    // Map kinds are tried first; for them the record is itself the destination.
    if (CNavi_Map* map = GetMapRecord())
        return map;
    const CNavi_Object* object = GetObjectRecord();
    return object ? object->GetMap() : nullptr;
}

bool NaviSearchResult::NameContains(const std::string& text) const {
    return name.find(text) != std::string::npos;
}

// std::string compares through char_traits<char>, which orders bytes as unsigned values.
bool NaviNameLess(const NaviSearchResult& a, const NaviSearchResult& b) { return a.name < b.name; }
// Both orders are strict: equal names give false either way, as std::sort requires.
bool NaviNameGreater(const NaviSearchResult& a, const NaviSearchResult& b) { return a.name > b.name; }
bool NaviNameLess(const CNavi_Object& a, const CNavi_Object& b) { return a.GetName() < b.GetName(); }
bool NaviNameGreater(const CNavi_Object& a, const CNavi_Object& b) { return a.GetName() > b.GetName(); }
bool NaviNameLess(const CNavi_Map& a, const CNavi_Map& b) { return a.GetName() < b.GetName(); }
bool NaviNameGreater(const CNavi_Map& a, const CNavi_Map& b) { return a.GetName() > b.GetName(); }
bool NaviNameContains(const CNavi_Object& o, const std::string& text) {
    return o.GetName().find(text) != std::string::npos;
}
bool NaviNameContains(const CNavi_Map& m, const std::string& text) {
    return m.GetName().find(text) != std::string::npos;
}
