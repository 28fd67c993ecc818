/*
 * Fills the navigation manager's tables from Lua query functions that are called with rising row
 * numbers until an end marker or a failed call. Maps come first, because later rows name their map
 * and are resolved against the maps already loaded. NPCs, monsters and links follow, then the pick
 * values and distance tables that refer to them by cell or serial. Text results are turned into
 * strings or resolved before the next Lua call, and one template walks both distance tables, with
 * a callback reading the passes.
 */
#include <string>

#include "data/lua/LuaScript.h"
#include "navi/NavigationMgr.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"

namespace {

using plat::codepage::K;

// Counts the data gives (entries of a distance table) and pass numbers are
// bounded, so a table that never answers its end marker cannot stall the
// start-up.
constexpr int kMaxEntriesPerTableRow = 4096;
constexpr int kMaxPasses = 4096;

// Joins the text and the row number where reading stopped, so "X " with 12 shows "X 12". The
// caller decides what to do next; here each one ends the table it was reading.
void LoadError(const std::string& text, int number, const char* caption = "Error") {
    plat::MessageBox(caption, text + std::to_string(number), plat::MB_OK);
}

// Building a std::string from a null pointer is undefined, so null becomes empty. A caller that
// must tell null from empty has to test the pointer before copying.
std::string Copy(const char* text) { return text ? std::string(text) : std::string(); }

// Every text result is copied at once: it points into Lua memory that the next
// call may free.
struct ObjectRow {
    std::string map, name, secondName;
    // Keeps apart a null map text, which ends the table, and an empty one, which is merely looked
    // up; both look the same in the copied string.
    bool hasMap = false;
    int serial = 0, kind = 100, id = 0, x = 0, y = 0;
};

// In the signature the part before ">" lists the arguments and the part after it the results, so
// "d>sdddssdd" sends the row number and takes back eight values in the order of the pointers.
// Returns false when the call fails; the texts in the row are then empty.
bool ReadObjectRow(CLuaScript* lua, const char* fn, int i, ObjectRow& row) {
    const char *map = nullptr, *name = nullptr, *second = nullptr;
    // The caller reuses one row for a whole table, so it is reset here to keep values of the
    // previous row from showing through.
    row = ObjectRow{};
    if (!LuaCallFunction(lua, fn, "d>sdddssdd", i, &map, &row.serial, &row.kind, &row.id, &name, &second,
                         &row.x, &row.y))
        return false;
    row.hasMap = map != nullptr;
    row.map = Copy(map);
    row.name = Copy(name);
    row.secondName = Copy(second);
    return true;
}

// Clamps to 0..4096: -3 gives 0 and no links are read, 5000 gives 4096.
int BoundedCount(int c) { return c < 0 ? 0 : c > kMaxEntriesPerTableRow ? kMaxEntriesPerTableRow : c; }

// The distance tables: a map row every third number (name and link count, a null name ends the
// table), then each of its links' serials; `link` reads a link's passes.
template <class Link>
void ForEachDistanceLink(const CNavigationMgr& mgr, CLuaScript* lua, const char* mapFn, const char* linkFn,
                         const std::string& failText, Link link) {
    // Rows are numbered 1, 4, 7 and so on. The same n is handed to the link and pass queries, so
    // the callback must use it unchanged.
    for (int n = 1; n < 999999; n += 3) {
        const char* name = nullptr;
        int count = 0;
        if (!LuaCallFunction(lua, mapFn, "d>sd", n, &name, &count)) {
            LoadError(failText, n);
            break;
        }
        if (!name)
            break;
        // An unknown map costs just its own row, and the walk goes on at n + 3.
        CNavi_Map* map = mgr.FindMap(name);
        if (!map)
            continue;
        for (int k = 1, c = BoundedCount(count); k <= c; ++k) {
            // A link number whose query fails is passed over without a message, and the remaining
            // links of the row are still read.
            int serial = -1;
            if (LuaCallFunction(lua, linkFn, "dd>d", n, k, &serial))
                link(map, n, k, serial);
        }
    }
}

} // namespace

// The order of the blocks matters: each one looks up records made by those before it. A failed
// query shows a message and ends its own table, while the following tables are still read, so the
// result is true even after such failures.
bool CNavigationMgr::LoadLuaTables(CLuaScript* lua) {
    ClearTables();

    for (int i = 1; i < 9999; ++i) {
        const char *name = nullptr, *display = nullptr;
        int kind = 0, width = 0, height = 0;
        if (!LuaCallFunction(lua, "queryNavi_MapInfo", "d>ssddd", i, &name, &display, &kind, &width,
                             &height)) {
            LoadError(K("Map 루아 읽기 실패 "), i);
            break;
        }
        if (!name)
            break;
        const std::string mapName(name), displayName(Copy(display));
        // The number of maps before this one is added becomes its index.
        AddMap(new CNavi_Map(MapCount(), mapName.c_str(), displayName.c_str(), width, height, kind));
    }

    // Pairs a query with the member function that stores its records, so one loop serves both the
    // NPC and the monster list.
    struct ObjectTable {
        const char* fn;
        const char* error;
        bool (CNavi_Map::*add)(CNavi_Object*);
    };
    const ObjectTable objectTables[] = {
        {"queryNavi_NpcInfo", "Npc 루아 읽기 실패 ", &CNavi_Map::AddNpc},
        {"queryNavi_MobInfo", "몬스터 루아 읽기 실패 ", &CNavi_Map::AddMonster}};
    for (const ObjectTable& table : objectTables) {
        ObjectRow row;
        for (int i = 1; i < 99999; ++i) {
            if (!ReadObjectRow(lua, table.fn, i, row)) {
                LoadError(K(table.error), i);
                break;
            }
            // A null map is the end marker. The break leaves the row loop alone, and the next
            // table still starts at row 1.
            if (!row.hasMap)
                break;
            CNavi_Map* map = FindMap(row.map);
            // Checked before the object is created, so a skipped row leaves nothing to delete.
            if (!map)
                continue;
            auto* object = new CNavi_Object(row.kind, row.id, row.name.c_str(), row.secondName.c_str(), row.x,
                                            row.y, map);
            // A new object holds serial -1, which lets this one call set it. Distance rows later
            // find NPCs by this number.
            object->SetSerial(row.serial);
            (map->*table.add)(object);
        }
    }

    for (int i = 1; i < 99999; ++i) {
        const char *from = nullptr, *name = nullptr, *second = nullptr, *to = nullptr;
        int serial = 0, kind = 100, id = 0, x = 0, y = 0, dx = 0, dy = 0;
        if (!LuaCallFunction(lua, "queryNavi_LinkInfo", "d>sdddssddsdd", i, &from, &serial, &kind, &id, &name,
                             &second, &x, &y, &to, &dx, &dy)) {
            LoadError(K("Link 루아 읽기 실패 "), i);
            break;
        }
        if (!from)
            break;
        CNavi_Map* source = FindMap(from);
        CNavi_Map* dest = to ? FindMap(to) : nullptr;
        // A link needs both ends. When either map is unknown the row is dropped before anything is
        // allocated.
        if (!source || !dest)
            continue;
        auto* link =
            new CNavi_Link(kind, id, Copy(name).c_str(), Copy(second).c_str(), x, y, source, dest, dx, dy);
        link->SetSerial(serial);
        // The source map takes ownership; the destination map is merely pointed to.
        source->AddLink(link);
    }

    CNavi_Object::PickValues pick{};
    for (int i = 1; i < 9999; ++i) {
        const char* map = nullptr;
        int x = 0, y = 0;
        if (!LuaCallFunction(lua, "queryNavi_PickNpc", "d>sddddddddddd", i, &map, &x, &y, &pick[0], &pick[1],
                             &pick[2], &pick[3], &pick[4], &pick[5], &pick[6], &pick[7], &pick[8])) {
            LoadError(K("Link 루아 읽기 실패 "), i, "Error queryNavi_PickNpc ");
            break;
        }
        if (!map)
            break;
        // Matches an NPC by its exact cell, so the NPC table must be loaded by now. With several
        // on one cell the first loaded gets the values, and a row without a match is ignored.
        if (CNavi_Map* m = FindMap(map))
            if (CNavi_Object* npc = m->FindNpcAt(x, y))
                npc->SetPickValues(pick);
    }

    // Reads the passes of one link until the type "NULL" or a failed call. For example, type "E",
    // target 7 and distance 30 append the destination map's link with serial 7 to this link's
    // onward list at distance 30.
    const auto linkPasses = [&](CNavi_Map* map, int n, int k, int serial) {
        CNavi_Link* link = map->FindLink(serial, true);
        if (!link)
            return;
        for (int p = 1; p <= kMaxPasses; ++p) {
            const char* type = nullptr;
            int target = -1, distance = 0;
            // A pass that fails once would fail for every further number: the
            // link's passes end.
            if (!LuaCallFunction(lua, "queryNavi_Distance_Pass", "ddd>sdd", n, k, p, &type, &target,
                                 &distance))
                break;
            // A null type becomes empty, matches none of the cases and is skipped without ending
            // the loop.
            const std::string passType = Copy(type);
            if (passType == "NULL")
                break;
            // "P" targets a link on the same map and goes to the ordinary distances; "E" targets a
            // link on the map this link leads to and goes to the onward list. Unknown serials are
            // dropped.
            if (passType == "P") {
                if (CNavi_Link* t = map->FindLink(target, true))
                    link->AddDistance({t, distance});
            } else if (passType == "E") {
                CNavi_Map* dest = link->GetDestinationMap();
                if (CNavi_Link* t = dest ? dest->FindLink(target, true) : nullptr)
                    link->AddOnward({t, distance});
            }
        }
    };
    ForEachDistanceLink(*this, lua, "queryNavi_Distance_Map", "queryNavi_Distance_Link",
                        K("워프 길 정보 읽기 실패 "), linkPasses);

    // Item routes are read before the NPC distances, whose passes may name them.
    for (int t = 1; t < 200; ++t) {
        const char *name = nullptr, *to = nullptr;
        int serial = 0, id = 0, dx = 0, dy = 0;
        if (!LuaCallFunction(lua, "queryNavi_Scroll", "d>sddsdd", t, &name, &serial, &id, &to, &dx, &dy)) {
            LoadError(K("Scroll 정보 읽기 실패 "), t);
            break;
        }
        const std::string routeName = Copy(name), destName = Copy(to);
        // Both texts must read "NULL" to end the table; a single one does not stop it.
        if (routeName == "NULL" && destName == "NULL")
            break;
        CNavi_Map* dest = to ? FindMap(destName) : nullptr;
        if (!dest)
            continue;
        // An item route has no source map or cell. Its GetMap answers the manager's current map
        // record instead of a stored one.
        auto* route = new CNavi_Link(CNavi_Link::kItemRoute, id, routeName.c_str(), nullptr, 0, 0, nullptr,
                                     dest, dx, dy);
        route->SetSerial(serial);
        AddItemRoute(route);
        route->ClearOnward();
        for (int p = 1; p <= kMaxPasses; ++p) {
            int target = -1, distance = 0;
            if (!LuaCallFunction(lua, "queryNavi_Scroll_Pass", "dd>dd", t, p, &target, &distance))
                break;
            // Zero for both values ends the passes. A zero target with a distance of 5 would still
            // be looked up as serial 0.
            if (target == 0 && distance == 0)
                break;
            if (CNavi_Link* l = dest->FindLink(target, true))
                route->AddOnward({l, distance});
        }
    }

    // Reads the passes of one NPC. Targets may lie on whichever map the pass names, so they are
    // resolved per pass and not against the NPC's own map.
    const auto npcPasses = [&](CNavi_Map* map, int n, int k, int serial) {
        CNavi_Object* npc = map->FindNpc(serial, true);
        if (!npc)
            return;
        for (int p = 1; p <= kMaxPasses; ++p) {
            const char* mapText = nullptr;
            int target = -1, distance = 0;
            if (!LuaCallFunction(lua, "queryNavi_NpcDistance_Pass", "ddd>sdd", n, k, p, &mapText, &target,
                                 &distance))
                break;
            if (target == 0 && distance == 0)
                break;
            CNavi_Map* targetMap = mapText ? FindMap(mapText) : nullptr;
            // Without a known map, whether the text is null or names none that was loaded, the
            // target is taken as the serial of an item route.
            CNavi_Link* t = targetMap ? targetMap->FindLink(target, true) : FindItemRoute(target, true);
            if (t)
                npc->AddDistance({t, distance});
        }
    };
    ForEachDistanceLink(*this, lua, "queryNavi_NpcDistance_Map", "queryNavi_NpcDistance_Link",
                        K("Npc 워프 길 정보 읽기 실패 "), npcPasses);

    // Needs the finished map list, and is null when no map of that name was loaded.
    m_currentMapRecord = FindMap("divodudo");
    return true;
}
