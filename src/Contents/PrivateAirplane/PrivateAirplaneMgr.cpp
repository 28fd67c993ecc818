#include "Contents/PrivateAirplane/PrivateAirplaneMgr.h"

#include <iterator>

CPrivateAirplaneMgr* g_privateAirplaneMgr = nullptr;

namespace {

// These functions test only the value on top of the stack, whatever the number of values.
int LuaInsertStartableMap(lua_State* L) {
    if (!luaargs::IsString(L, lua_gettop(L)))
        return luaargs::Fail(L, "[InsertStartableMap] argument 1st is must string");
    if (g_privateAirplaneMgr)
        g_privateAirplaneMgr->startableMaps.insert(luaargs::ToString(L, lua_gettop(L)) + ".gat");
    return luaargs::Good(L);
}

int LuaInsertEndableMap(lua_State* L) {
    if (!luaargs::IsString(L, lua_gettop(L)))
        return luaargs::Fail(L, "[InsertEndableMap] argument 1st is must string");
    if (g_privateAirplaneMgr)
        g_privateAirplaneMgr->endableMaps.insert(luaargs::ToString(L, lua_gettop(L)) + ".gat");
    return luaargs::Good(L);
}

int LuaInsertNeedItem(lua_State* L) {
    // The item id is the value below the name: a call with one value has none to read.
    const int top = lua_gettop(L);
    if (top < 2 || !luaargs::IsString(L, top))
        return luaargs::Fail(L, "[InsertNeedItem] argument 1st is must string");
    if (g_privateAirplaneMgr)
        g_privateAirplaneMgr->needItems.insert(luaargs::ToInt(L, top - 1));
    return luaargs::Good(L);
}

} // namespace

bool CPrivateAirplaneMgr::Load() {
    return luafed::Load("System\\PrivateAirplane_True.lub", "CPrivateAirplaneMgr",
                        {{"InsertStartableMap", LuaInsertStartableMap},
                         {"InsertEndableMap", LuaInsertEndableMap},
                         {"InsertNeedItem", LuaInsertNeedItem}});
}

int32_t CPrivateAirplaneMgr::GetNeedItemAt(int i) const {
    if (i < 0 || i >= GetNeedItemCount())
        return 0;
    return *std::next(needItems.begin(), i);
}
