/*
 * Collects the marks of each town map from a Lua script and hands them out one by one. The
 * script's AddTownInfo calls are checked and passed to the object in g_townInfoMgr, which adds the
 * icon path for the kind and appends the mark to its map's list. Readers ask by map name and
 * index, and the empty record tells them that the list has ended.
 */
#include "data/tables/TownInfoMgr.h"

#include "data/tables/LuaArgs.h"
#include "platform/text/Codepage.h"

#include <new>

CTownInfoMgr* g_townInfoMgr = nullptr;

// False also when an instance already exists, which is then left alone.
bool CTownInfoMgr::CreateInstance() {
    if (g_townInfoMgr)
        return false;
    auto* mgr = new (std::nothrow) CTownInfoMgr;
    if (!mgr)
        return false;
    if (!mgr->m_created) {
        delete mgr;
        return false;
    }
    g_townInfoMgr = mgr;
    return true;
}

void CTownInfoMgr::DestroyInstance() {
    delete g_townInfoMgr;
    g_townInfoMgr = nullptr;
}

// The kind is the index into this table, so the order of the icons is part of the script's data
// format. A new kind needs a new entry, a larger kKinds and a new range in the message of
// LuaAddTownInfo.
std::string CTownInfoMgr::IconOfKind(int type) {
    static const char* const kIcons[kKinds] = {
        "유저인터페이스\\Information\\Store.bmp",      "유저인터페이스\\Information\\Weaponshop.bmp",
        "유저인터페이스\\Information\\ArmorShops.bmp", "유저인터페이스\\Information\\Smithy.bmp",
        "유저인터페이스\\Information\\Guide.bmp",      "유저인터페이스\\Information\\Inn.bmp",
        "유저인터페이스\\Information\\dedir.bmp",      "유저인터페이스\\Information\\style.bmp",
        "유저인터페이스\\Information\\warp.bmp",       "유저인터페이스\\minimap\\Quest.bmp"};
    if (type < 0 || type >= kKinds)
        return {};
    return plat::codepage::K(kIcons[type]);
}

namespace {
using namespace luaargs;

// Checks run from the last argument to the first, and the first failure found is the one reported.
int LuaAddTownInfo(lua_State* L) {
    const int n = 5;
    if (!IsNumber(L, At(L, n, 5)))
        return Fail(L, "5th argment is must number");
    if (!IsNumber(L, At(L, n, 4)))
        return Fail(L, "4th argment is must number");
    if (!IsNumber(L, At(L, n, 3)))
        return Fail(L, "3th argment is must number");
    if (!IsString(L, At(L, n, 2)))
        return Fail(L, "2nd argment is must string");
    if (!IsString(L, At(L, n, 1)))
        return Fail(L, "1st argment is must string");
    const int type = ToInt(L, At(L, n, 5));
    // A kind without an icon would end the map's list early for every reader.
    if (type < 0 || type >= CTownInfoMgr::kKinds)
        return Fail(L, "5th argment is must 0 to 9");
    if (g_townInfoMgr)
        g_townInfoMgr->AddTownInfo(ToString(L, At(L, n, 1)), ToString(L, At(L, n, 2)), ToInt(L, At(L, n, 3)),
                                   ToInt(L, At(L, n, 4)), type);
    return Good(L);
}
} // namespace

// Although static, this needs the instance to exist: without it each AddTownInfo call succeeds and
// stores nothing.
bool CTownInfoMgr::Load() {
    NLuaState state;
    return state.RunMain("System/Towninfo.lub", "CTownInfoMgr", NLuaState::FailWording::ErrorFound,
                         [](lua_State* L) { lua_register(L, "AddTownInfo", LuaAddTownInfo); });
}

bool CTownInfoMgr::AddTownInfo(std::string mapName, std::string name, int x, int y, int type) {
    std::string icon = IconOfKind(type);
    if (icon.empty())
        return false;
    // The map name is the key exactly as the script gives it, while the getter cuts its name at
    // the first dot, so a key has to be written without an extension to be found.
    m_marks[mapName].push_back(STownInfo{type, std::move(name), x, y, std::move(icon)});
    return true;
}

STownInfo CTownInfoMgr::GetTownInfoList(std::string mapName, unsigned index) const {
    // A file name works as well as a bare one: town.rsw is looked up as town.
    const size_t dot = mapName.find('.');
    if (dot != std::string::npos)
        mapName.resize(dot);
    auto it = m_marks.find(mapName);
    // A reader can count the index up from 0 until it gets a record of type -1, which no stored
    // mark has.
    if (it == m_marks.end() || index >= it->second.size())
        return STownInfo{};
    return it->second[index];
}
