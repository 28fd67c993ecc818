#pragma once
/// What the data layer needs from the layers above it (service settings, the language object, the
/// main script state), handed down once at start-up; unset hooks answer as the home service would.
#include <functional>
#include <string>

struct lua_State;
class CLuaScript;

struct DataHooks {
    /// `g_serviceType` (0 home service ... 19).
    std::function<int()> serviceType;
    /// `g_multiLanguage`.
    std::function<bool()> multiLanguage;
    /// `g_arabicInterface`: the "uae\" language folder is selected (service type 19).
    std::function<bool()> arabicInterface;
    /// `CLanguage::GetLocalizedPath`; unset while no language object exists.
    std::function<std::string(const std::string& path)> localizedPath;
    /// `CLanguage::GetCharsetTag(true)`; unset gives the empty tag.
    std::function<std::string()> charsetTag;
    /// The game state's main script holder (null before its Lua loading step).
    std::function<CLuaScript*()> mainScript;
    /// Registers the C functions of the main state as globals; called by `CLuaScript::Open`.
    std::function<void(lua_State*)> registerMainFunctions;
};

DataHooks& GetDataHooks();

int DataServiceType();
bool DataMultiLanguage();
bool DataArabicInterface();
CLuaScript* DataMainScript();
