#pragma once
/// The per-map effect-tool data: the Lua file of a map configures its placed effects of the four
/// tool ids through five C functions, addressing each effect by id and launch position.
#include <string>

/// The current map's name as the tool data keys it (at-sign rule, extension cut).
std::string GetEffectMapName();
/// The map name rule applied to a map file name.
std::string EffectMapNameOf(const std::string& mapFile);
/// "_" + map + "_" + key with the first at sign removed.
std::string MakeEffectToolKey(const std::string& map, const std::string& key);
/// Adds "SetEmitterInfo", "SetAnimatedEmitterInfo", "SetEvilsPawInfo", "SetMagicFloorInfo" and
/// "SetOtherEffectInfo" to the main state's registration list (start-up), which opening the main
/// state registers.
void InstallEffectToolFunctions();
