/*
 * Reads the attendance event's period and daily rewards from a Lua script and answers reward
 * lookups by day. Load registers two functions: one overwrites the manager's start and end dates,
 * the other checks a reward row and hands it to AddReward. A refused reward row goes back to the
 * script as a failure with the offending values in its text.
 */
#include "Contents/CheckAttendance/CheckAttendanceMgr.h"

#include "app/StringHelpers.h"

#include <string>

CCheckAttendanceMgr* g_checkAttendanceMgr = nullptr;

namespace {

using luaargs::ToInt;
using luafed::Arg;
using luafed::At;

int LuaInsertCheckAttendanceConfig(lua_State* L) {
    static constexpr Arg args[] = {{'n', "[InsertCheckAttendanceConfig] argument 1st is must number"},
                                   {'n', "[InsertCheckAttendanceConfig] argument 2nd is must number"}};
    if (const char* bad = luafed::CheckArgs(L, args))
        return luaargs::Fail(L, bad);
    // Without a manager the dates are dropped and the call still succeeds.
    if (g_checkAttendanceMgr) {
        g_checkAttendanceMgr->startDate = ToInt(L, At(L, 2, 1));
        g_checkAttendanceMgr->endDate = ToInt(L, At(L, 2, 2));
    }
    return luaargs::Good(L);
}

int LuaInsertCheckAttendanceReward(lua_State* L) {
    static constexpr Arg args[] = {{'n', "[InsertCheckAttendanceReward] argument 1st is must number"},
                                   {'s', "[InsertCheckAttendanceReward] argument 2nd is must string"},
                                   {'n', "[InsertCheckAttendanceReward] argument 3rd is must number"}};
    if (const char* bad = luafed::CheckArgs(L, args))
        return luaargs::Fail(L, bad);
    const int day = ToInt(L, At(L, 3, 1));
    // The item comes as a text; one that is not a number reads as 0.
    const int item = ToInt(L, At(L, 3, 2));
    std::string text;
    if (item == 0)
        return luaargs::Fail(L, FormatString(text, "[InsertCheckAttendanceReward] Check ItemID : %d", item));
    const int count = ToInt(L, At(L, 3, 3));
    if (count <= 0)
        return luaargs::Fail(
            L, FormatString(text, "[InsertCheckAttendanceReward] Check ItemCnt : [%d] %d", item, count));
    // The checks above come first, so a reward filed by the script has a nonzero item and a count
    // of at least 1.
    if (g_checkAttendanceMgr && !g_checkAttendanceMgr->AddReward(day, item, count))
        return luaargs::Fail(L,
                             FormatString(text, "[InsertCheckAttendanceReward] Check RewardInfo : %d [%s] %d",
                                          day, std::to_string(item).c_str(), count));
    return luaargs::Good(L);
}

} // namespace

bool CCheckAttendanceMgr::Load() {
    return luafed::Load("System/CheckAttendance.lub", "CCheckAttendanceMgr",
                        {{"InsertCheckAttendanceConfig", LuaInsertCheckAttendanceConfig},
                         {"InsertCheckAttendanceReward", LuaInsertCheckAttendanceReward}});
}

bool CCheckAttendanceMgr::AddReward(int day, int itemId, int count) {
    // emplace leaves an existing entry alone: once day 3 is filed, a second row for day 3 returns
    // false.
    return rewards.emplace(day, lcReward(itemId, count)).second;
}

std::pair<int, int> CCheckAttendanceMgr::GetReward(int day) const {
    auto it = rewards.find(day);
    // Script rows with item 0 are refused, so (0, 0) cannot be mistaken for a reward from the data
    // file.
    return it == rewards.end() ? std::pair{0, 0} : std::pair{it->second.itemId, it->second.count};
}
