// Arbitrary Lua text as the row tables of the navigation files, read by the client's own query
// functions into the navigation records: whatever the rows hold (wrong types, huge or negative
// numbers, missing cells, unknown names), the load ends and every record it keeps points only at
// records of the tables.
#include "NaviTables.h"
#include "data/lua/LuaScript.h"
#include "navi/NavigationMgr.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessageBoxText.h"

#include <cstdint>
#include <set>
#include <string>

namespace {

// Scripts that loop stop after this many instructions.
void StopLongScripts(lua_State* L, lua_Debug*) { luaL_error(L, "instruction limit"); }

void Check(const CNavigationMgr& mgr) {
    std::set<const CNavi_Object*> links;
    std::set<const CNavi_Map*> maps;
    for (const auto& m : mgr.m_mapList) {
        maps.insert(m.get());
        for (const auto& l : m->Links())
            links.insert(l.get());
    }
    for (const auto& r : mgr.m_itemRouteList)
        links.insert(r.get());
    const auto targetsKnown = [&](const CNavi_Object::DistanceList& list) {
        for (const NaviDistance& d : list)
            if (!links.count(d.target))
                __builtin_trap();
    };
    for (const auto& m : mgr.m_mapList) {
        for (const auto& n : m->Npcs()) {
            if (n->GetMap() != m.get())
                __builtin_trap();
            targetsKnown(n->Distances());
        }
        for (const auto& l : m->Links()) {
            // A row may give a link the item-route kind, whose map is the player's.
            const bool itemKind = l->GetKind() == CNavi_Link::kItemRoute;
            if ((!itemKind && l->GetMap() != m.get()) || !maps.count(l->GetDestinationMap()))
                __builtin_trap();
            targetsKnown(l->Distances());
            targetsKnown(l->Onward());
        }
    }
    for (const auto& r : mgr.m_itemRouteList) {
        if (!maps.count(r->GetDestinationMap()))
            __builtin_trap();
        targetsKnown(r->Onward());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return plat::IDOK; });
    // A table whose rows fail raises a box per row, thousands an input: their texts go unread.
    plat::SetMessageBoxTextsWanted(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CNavigationMgr* mgr = new CNavigationMgr;
    CLuaScript lua;
    lua.Open();
    lua_State* L = lua.GetState();
    // No script of the data allocates without bound.
    luaL_dostring(L, "string.rep = nil");
    lua_sethook(L, StopLongScripts, LUA_MASKCOUNT, 200000);
    const std::string script =
        navi::NaviTables::FunctionsLua() + std::string(reinterpret_cast<const char*>(data), size);
    if (luaL_dostring(L, script.c_str()) != 0)
        lua_settop(L, 0);
    mgr->LoadLuaTables(&lua);
    Check(*mgr);
    mgr->ClearTables();
    return 0;
}
