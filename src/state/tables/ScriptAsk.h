#pragma once
/// Questions to the data scripts by signature with the missing-value conventions: a missing function,
/// a failed call or an answer of the wrong kind gives nothing. Texts are copied at once.
#include "data/lua/LuaScript.h"

#include <optional>
#include <string>

namespace gametables {

/// Whether the scripts define a function of the name. A missing function is not called: each call
/// would raise its own error box, and some of these lookups run for every id or every frame.
inline bool HasFunction(CLuaScript* lua, const char* name) {
    lua_State* L = lua ? lua->GetState() : nullptr;
    if (!L || !lua_checkstack(L, 2))
        return false;
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
    const bool found = lua_isfunction(L, -1);
    lua_pop(L, 1);
    return found;
}

template <class... A>
std::optional<std::string> AskText(CLuaScript* lua, const char* fn, const char* sig, A... args) {
    const char* s = nullptr;
    if (!HasFunction(lua, fn) || !LuaCallFunction(lua, fn, sig, args..., &s) || !s)
        return std::nullopt;
    return std::string(s);
}

/// The integer answer to one to three integers; `missing` when the call fails.
template <class... A> int AskInt(CLuaScript* lua, const char* fn, int missing, A... args) {
    static_assert(sizeof...(A) >= 1 && sizeof...(A) <= 3);
    constexpr const char* kSignatures[] = {"d>d", "dd>d", "ddd>d"};
    int v = missing;
    if (!HasFunction(lua, fn) || !LuaCallFunction(lua, fn, kSignatures[sizeof...(A) - 1], args..., &v))
        return missing;
    return v;
}

inline bool AskBool(CLuaScript* lua, const char* fn, int arg) {
    bool v = false;
    return HasFunction(lua, fn) && LuaCallFunction(lua, fn, "d>b", arg, &v) && v;
}

} // namespace gametables
