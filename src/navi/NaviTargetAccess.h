#pragma once
/// How the guide reads and builds the record of a destination: kinds 0 and 1 hold a map, kinds 2
/// and 3 an NPC or monster, kind 6 a link.
#include "navi/NaviRecords.h"
#include "navi/NaviSearchResult.h"

namespace navi {

inline CNavi_Map* TargetMap(const NaviSearchResult& t) { return static_cast<CNavi_Map*>(t.record); }
inline CNavi_Object* TargetObject(const NaviSearchResult& t) { return static_cast<CNavi_Object*>(t.record); }
inline CNavi_Link* TargetLink(const NaviSearchResult& t) { return static_cast<CNavi_Link*>(TargetObject(t)); }
inline bool IsMapKind(int kind) { return kind == 0 || kind == 1; }

inline NaviSearchResult MakeTarget(int kind, CNavi_Map* map) { return NaviSearchResult(kind, map); }
inline NaviSearchResult MakeTarget(int kind, CNavi_Object* object) { return NaviSearchResult(kind, object); }

/// The map a destination lies on: the record itself for kinds 0 and 1, the record's map for 2, 3
/// and 6; none otherwise.
inline CNavi_Map* MapOfTarget(const NaviSearchResult& t) {
    if (!t.record)
        return nullptr;
    if (IsMapKind(t.kind))
        return TargetMap(t);
    if (t.kind == 2 || t.kind == 3 || t.kind == 6)
        return TargetObject(t)->GetMap();
    return nullptr;
}

} // namespace navi
