/*
 * Registers a manager's row functions as globals of a Lua state that lives only for one run of the
 * data file, and checks the values of a row call before the row function converts them.
 */
#include "Contents/LuaFedMgr.h"

namespace luafed {

bool Load(const char* path, const char* caption, std::initializer_list<luaL_Reg> functions,
          size_t failTextMax) {
    NLuaState state;
    return state.RunMain(
        path, caption, NLuaState::FailWording::ErrorColon,
        [&](lua_State* L) {
            for (const luaL_Reg& f : functions) {
                lua_pushcclosure(L, f.func, 0);
                lua_setfield(L, LUA_GLOBALSINDEX, f.name);
            }
        },
        NLuaState::SecondValue::StringOrNumber, failTextMax);
}

const char* CheckArgs(lua_State* L, std::span<const Arg> args) {
    const int count = static_cast<int>(args.size());
    // With two values given where four are expected, the answer is args[2].message, the third
    // argument's.
    const int given = lua_gettop(L);
    // Counted back from the top, a short call would read below its own values.
    if (given < count)
        return args[static_cast<size_t>(given)].message;
    for (int k = 1; k <= count; ++k) {
        const Arg& a = args[static_cast<size_t>(k - 1)];
        // Surplus leading values are ignored: with five given for four, argument 1 is the second
        // value.
        const int index = At(L, count, k);
        const bool ok = a.type == 'n' ? luaargs::IsNumber(L, index) : luaargs::IsString(L, index);
        if (!ok)
            return a.message;
    }
    return nullptr;
}

} // namespace luafed
