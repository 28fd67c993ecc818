#pragma once
/// The per-map effect-tool data: the Lua file of a map configures its placed effects of the four
/// tool ids through five C functions, addressing each effect by id and launch position.
#include <string>

struct lua_State;

/// The current map's name as the tool data keys it (at-sign rule, extension cut).
std::string GetEffectMapName();
/// The map name rule applied to a map file name.
std::string EffectMapNameOf(const std::string& mapFile);
/// "_" + map + "_" + key with the first at sign removed.
std::string MakeEffectToolKey(const std::string& map, const std::string& key);
/// Adds "SetEmitterInfo", "SetAnimatedEmitterInfo", "SetEvilsPawInfo", "SetMagicFloorInfo" and
/// "SetOtherEffectInfo" to a Lua state.
void RegisterEffectToolFunctions(lua_State* L);
/// Joins the main state's registration list once (start-up; tests that open their own state).
void InstallEffectToolFunctions();
