#pragma once
// The small tables the state-block fuzzer and its seeds share, so decoded records find maps,
// NPCs, monsters and links to match.
#include "navi/NavigationMgr.h"

namespace navifuzz {

inline void BuildTables(CNavigationMgr& m) {
    m.ClearTables();
    auto* velmor = new CNavi_Map(0, "velmor", "Velmor", 40, 40, 5001);
    auto* fields = new CNavi_Map(1, "eastreach", "Eastreach Fields", 40, 40, 5001);
    m.AddMap(velmor);
    m.AddMap(fields);
    auto* warp = new CNavi_Link(200, 0, "gate", nullptr, 38, 20, velmor, fields, 1, 20);
    auto* back = new CNavi_Link(200, 0, "gate", nullptr, 0, 20, fields, velmor, 37, 20);
    velmor->AddLink(warp);
    fields->AddLink(back);
    warp->AddOnward({back, 19});
    auto* aldric = new CNavi_Object(100, 1002, "Aldric", nullptr, 12, 12, fields);
    aldric->AddDistance({warp, 11});
    fields->AddNpc(aldric);
    fields->AddMonster(new CNavi_Object(300, 77, "Marsh Toad", "TOAD", 12, 0x10203, fields));
    m.AddItemRoute(new CNavi_Link(400, 0, "Fields Scroll", nullptr, 0, 0, nullptr, fields, 5, 5));
}

} // namespace navifuzz
