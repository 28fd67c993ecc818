#pragma once
/// The main Lua state as the effect engine reaches it.
class CLuaScript;

/// The main script state when it defines the global function, else none: a script without one of
/// the optional effect functions means the documented default, not an error box per call.
CLuaScript* EffectLuaFunction(const char* name);
