#pragma once
/// Argument checks of the C functions the data loaders register: positions counted back from the
/// last argument, Lua's own number and string tests, no Lua error, two results for the script.
#include "data/lua/LuaScript.h"

#include <string>

namespace luaargs {

/// Stack index of listed argument `pos` (1-based) of `count`, counted back from the last one;
/// 0 or less when the call passed too few.
inline int At(lua_State* L, int count, int pos) { return lua_gettop(L) - count + pos; }

inline bool IsNumber(lua_State* L, int index) { return index > 0 && lua_isnumber(L, index); }
inline bool IsString(lua_State* L, int index) { return index > 0 && lua_isstring(L, index); }
inline bool IsBoolean(lua_State* L, int index) { return index > 0 && lua_type(L, index) == LUA_TBOOLEAN; }

/// The number truncated to 32 bits; 0 for an absent or non-numeric argument.
inline int ToInt(lua_State* L, int index) { return index > 0 ? LuaNumberToInt(lua_tonumber(L, index)) : 0; }
inline double ToNumber(lua_State* L, int index) { return index > 0 ? lua_tonumber(L, index) : 0.0; }
/// The text of a string or number argument (a number as its Lua text).
inline std::string ToString(lua_State* L, int index) {
    size_t n = 0;
    const char* s = index > 0 ? lua_tolstring(L, index, &n) : nullptr;
    return s ? std::string(s, n) : std::string();
}

/// Hands the script its two results: the flag and "good" or the message.
inline int Answer(lua_State* L, bool ok, const std::string& text) {
    lua_pushboolean(L, ok ? 1 : 0);
    lua_pushlstring(L, text.data(), text.size());
    return 2;
}
inline int Good(lua_State* L) { return Answer(L, true, "good"); }
inline int Fail(lua_State* L, const std::string& text) { return Answer(L, false, text); }

} // namespace luaargs
