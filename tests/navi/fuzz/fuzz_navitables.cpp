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

namespace {

int AppendChunk(lua_State*, const void* p, size_t n, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(p), n);
    return 0;
}

/// The query functions, compiled once: parsing them took a tenth of each input.
const std::string& FunctionsChunk() {
    static const std::string chunk = [] {
        std::string out;
        lua_State* L = luaL_newstate();
        const std::string text = navi::NaviTables::FunctionsLua();
        if (luaL_loadbuffer(L, text.data(), text.size(), "=functions") == 0)
            lua_dump(L, AppendChunk, &out);
        lua_close(L);
        return out;
    }();
    return chunk;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CNavigationMgr* mgr = new CNavigationMgr;
    CLuaScript lua;
    lua.Open();
    lua_State* L = lua.GetState();
    // No script of the data allocates without bound.
    lua_getglobal(L, "string");
    lua_pushnil(L);
    lua_setfield(L, -2, "rep");
    lua_settop(L, 0);
    lua_sethook(L, StopLongScripts, LUA_MASKCOUNT, 200000);
    const std::string& functions = FunctionsChunk();
    if (luaL_loadbuffer(L, functions.data(), functions.size(), "=functions") != 0 || lua_pcall(L, 0, 0, 0) != 0)
        __builtin_trap();
    if (luaL_loadbuffer(L, reinterpret_cast<const char*>(data), size, "=tables") != 0 || lua_pcall(L, 0, 0, 0) != 0)
        lua_settop(L, 0);
    mgr->LoadLuaTables(&lua);
    Check(*mgr);
    mgr->ClearTables();
    return 0;
}
