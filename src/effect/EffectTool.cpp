/*
 * Connects the per-map effect tables, kept as Lua data, with the effects made from them. On
 * loading, the map name is turned into a script path and into table names, the script is run
 * unless its tables are already there, and the Lua reader functions that suit its version are
 * called. In the other direction, five C functions let Lua code set one value of one tool effect,
 * named by id, index and a kind number. Calls that name no effect or an unknown kind change
 * nothing.
 */
#include "effect/EffectTool.h"

#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "effect/EffectLua.h"
#include "effect/EffectMgr.h"
#include "effect/EmitterEffect.h"
#include "effect/classes/QuadEffects.h"
#include "mode/game/GameMode.h"
#include "state/ScriptFunctions.h"

#include <algorithm>

// Null stands for both a missing main state and a missing function, so callers need a single test
// before they call.
CLuaScript* EffectLuaFunction(const char* name) {
    CLuaScript* lua = DataMainScript();
    return lua && lua->IsFunction(name) ? lua : nullptr;
}

std::string EffectMapNameOf(const std::string& mapFile) {
    std::string name = mapFile;
    const size_t at = name.rfind('@');
    // With '@' nearer the start, at - 4 would wrap round to a huge unsigned position.
    if (at != std::string::npos && at >= 4)
        name.erase(at - 4, 3);
    return name.substr(0, name.find('.'));
}

std::string GetEffectMapName() {
    CGameMode* mode = EffectGameMode();
    if (!mode)
        return {};
    const auto* file = reinterpret_cast<const char*>(mode->SendMsg(modemsg::kCurrentMapName, 0, 0, 0));
    return EffectMapNameOf(file ? file : "");
}

// Lua identifiers cannot contain '@', so it is dropped: map "3@abc" with key "Effect" gives
// "_3abc_Effect".
std::string MakeEffectToolKey(const std::string& map, const std::string& key) {
    std::string name = "_" + map + "_" + key;
    if (const size_t at = name.find('@'); at != std::string::npos)
        name.erase(at, 1);
    return name;
}

namespace {
// True only if the call itself succeeds and the script answers true. A null state counts as no, so
// the result of EffectLuaFunction can be passed in untested.
bool CallExists(CLuaScript* lua, const std::string& name) {
    bool exists = false;
    return lua && LuaCallFunction(lua, "IsExistValue", "s>b", name, &exists) && exists;
}

// A reader the scripts do not define is passed over without an error.
void CallReader(const char* reader, const std::string& table) {
    if (CLuaScript* lua = EffectLuaFunction(reader))
        LuaCallFunction(lua, reader, "s", table);
}
} // namespace

void CEffectMgr::LoadEffectDefinitions() {
    if (m_toolEffects.empty())
        return;
    const std::string map = GetEffectMapName();
    const std::string path = "Lua Files\\EffectTool\\" + map;
    CLuaScript* lua = DataMainScript();
    if (!lua)
        return;
    CLuaScript* ask = EffectLuaFunction("IsExistValue");
    // Either table shows that this map's script has run already, for instance on an earlier visit,
    // and then it is not loaded again.
    const bool loaded = CallExists(ask, MakeEffectToolKey(map, "effect_version")) ||
                        CallExists(ask, MakeEffectToolKey(map, "emitterInfo"));
    if (!loaded && !lua->LoadFile(path.c_str(), true, false))
        return;
    // Starts at 0, so with no GetValue function the map is read in the same way as version 1.
    int version = 0;
    if (CLuaScript* get = EffectLuaFunction("GetValue"))
        LuaCallFunction(get, "GetValue", "s>d", MakeEffectToolKey(map, "effect_version"), &version);
    // The versions differ in their tables and in the emitter reader; a version other than 0, 1 or
    // 2 reads nothing.
    if (version == 0 || version == 1) {
        CallReader("ReadEmitterInfoz_ver_1_0", MakeEffectToolKey(map, "emitterInfo"));
        CallReader("ReadEffectInfoz", MakeEffectToolKey(map, "Effect"));
    } else if (version == 2) {
        CallReader("ReadEmitterInfoz", MakeEffectToolKey(map, "emitterInfo"));
        CallReader("ReadMagicFloorInfoz", MakeEffectToolKey(map, "magicfloorInfo"));
        CallReader("ReadEvilsPawInfoz", MakeEffectToolKey(map, "evilsPawInfo"));
        CallReader("ReadAnimatedEmitterInfoz", MakeEffectToolKey(map, "animatedEmitterInfo"));
    }
}

// ---------------------------------------------------------------- the C functions

namespace {
/// Argument n as a number (0 when absent or not a number).
double Num(lua_State* L, int n) { return lua_tonumber(L, n); }
int Int(lua_State* L, int n) { return LuaNumberToInt(lua_tonumber(L, n)); }

/// The tool effect at a truncated index; a negative index names none.
CEffect* ToolEffect(int32_t effectId, int index) {
    if (!g_effectMgr || index < 0)
        return nullptr;
    return g_effectMgr->GetToolEffect(effectId, static_cast<uint32_t>(index));
}

/// Kinds 16..42: the tool parameters every effect carries.
void SetBaseValue(CEffect* e, int kind, double value) {
    // Only kinds 16 and 42 keep the fraction; the others store the whole number, even where the
    // field is a float.
    const int whole = LuaNumberToInt(value);
    switch (kind) {
    case 16:
        e->m_toolFloat16 = static_cast<float>(value);
        return;
    case 17:
        e->m_toolInt17 = whole;
        return;
    case 18:
        e->m_toolFloat18 = static_cast<float>(whole);
        return;
    case 19:
        e->m_toolInt19 = whole;
        return;
    case 20:
        e->m_toolInt20 = whole;
        return;
    case 42:
        e->m_toolFloat42 = static_cast<float>(value);
        return;
    default:
        // Kinds 21 to 41 fill slots 0 to 20, so kind 25 lands in slot 4.
        if (kind >= 21 && kind <= 41)
            e->m_toolValues[kind - 21] = static_cast<float>(whole);
        return;
    }
}

/// A value of a tool-made effect: kind 0 applies its emitter's parameters, 1 to 42 go to its base
/// values; anything else, or no effect, is passed over.
void SetToolValue(CEffect* e, int kind, double value) {
    if (!e || kind < 0 || kind > 42)
        return;
    if (kind == 0)
        e->ApplyEmitterParams();
    else
        SetBaseValue(e, kind, value);
}

/// The emitter kinds; arguments 3 on hold the values.
void SetEmitterValue(lua_State* L, CEffect* effect, int kind) {
    if (kind < 0 || kind > 43)
        return;
    // Handled before the cast, since every effect has ApplyEmitterParams; the kinds below need the
    // fields of an emitter.
    if (kind == 0) {
        effect->ApplyEmitterParams();
        return;
    }
    auto* e = dynamic_cast<CEmitterEffect*>(effect);
    if (!e)
        return;
    // Missing arguments read as 0, so a vector kind replaces all three parts even when fewer are
    // given.
    auto vec = [L] {
        return vector3d{static_cast<float>(Num(L, 3)), static_cast<float>(Num(L, 4)),
                        static_cast<float>(Num(L, 5))};
    };
    switch (kind) {
    case 1:
        e->m_velocityMin = vec();
        break;
    case 2:
        e->m_velocityMax = vec();
        break;
    case 3:
        e->m_acceleration = vec();
        break;
    case 4:
        e->m_pos = vec();
        break;
    case 5:
        e->m_spawnSpread = vec();
        break;
    case 6:
        // Takes arguments 3 to 6; a value of 300 is stored as 255.
        for (int i = 0; i < 4; ++i)
            e->m_color[i] = std::min(Int(L, 3 + i), 255);
        break;
    case 7:
        e->m_rateMin = static_cast<float>(Num(L, 3));
        e->m_rateMax = static_cast<float>(Num(L, 4));
        break;
    case 8:
        e->m_sizeMin = static_cast<float>(Num(L, 3));
        e->m_sizeMax = static_cast<float>(Num(L, 4));
        break;
    case 9:
        e->m_lifeMin = static_cast<float>(Num(L, 3));
        e->m_lifeMax = static_cast<float>(Num(L, 4));
        break;
    case 10:
        // Without a usable string the present texture stays.
        if (const char* name = lua_tostring(L, 3))
            e->SetTextureName(name);
        break;
    case 11:
        e->SetParticleSpeed(static_cast<float>(Num(L, 3)));
        break;
    case 12:
        e->m_srcBlend = Int(L, 3);
        break;
    case 13:
        e->m_destBlend = Int(L, 3);
        break;
    case 14:
        // Held to the range the emitter allows, so a script cannot ask for a negative or an
        // oversized count.
        e->SetParticleCount(std::clamp(Int(L, 3), 0, CEmitterEffect::kMaxParticles));
        break;
    case 43:
        e->m_useDepth = Int(L, 3) != 0;
        break;
    // Kinds 15 to 42 are accepted but have no effect on an emitter.
    default:
        break;
    }
}

// Each function reads its arguments into plain values before anything that owns memory is
// made, so a Lua error raised by a check never skips a destructor.
/// The emitter setter of the tool's effects of one id.
template <int32_t EffectId> int SetEmitterInfoOf(lua_State* L) {
    // A missing or non-numeric index or kind raises a Lua error here, before any effect is looked
    // up.
    const int index = LuaNumberToInt(luaL_checknumber(L, 1));
    const int kind = LuaNumberToInt(luaL_checknumber(L, 2));
    if (CEffect* e = ToolEffect(EffectId, index))
        SetEmitterValue(L, e, kind);
    return 0;
}
// The plain emitter and the animated one answer to the same arguments.
constexpr lua_CFunction SetEmitterInfo = SetEmitterInfoOf<974>;
constexpr lua_CFunction SetAnimatedEmitterInfo = SetEmitterInfoOf<1073>;

// Besides kind 0, only 8, 11 and 44 change anything; the other kinds up to 44 are ignored.
int SetEvilsPawInfo(lua_State* L) {
    const int index = LuaNumberToInt(luaL_checknumber(L, 1));
    const int kind = LuaNumberToInt(luaL_checknumber(L, 2));
    CEffect* e = ToolEffect(1039, index);
    if (!e || kind < 0 || kind > 44)
        return 0;
    if (kind == 0) {
        e->ApplyEmitterParams();
        return 0;
    }
    auto* paw = dynamic_cast<CEvilsPawEffect*>(e);
    if (!paw)
        return 0;
    // The value passes through a float before it is truncated, as the tool wrote it.
    auto whole = [&](int n) { return LuaNumberToInt(static_cast<float>(Num(L, n))); };
    switch (kind) {
    case 8:
        paw->quadSize = whole(3);
        break;
    case 11:
        paw->frameInterval = whole(3);
        break;
    case 44:
        paw->offset = {static_cast<float>(Num(L, 3)), static_cast<float>(Num(L, 4)),
                       static_cast<float>(Num(L, 5))};
        break;
    default:
        break;
    }
    return 0;
}

int SetMagicFloorInfo(lua_State* L) {
    const int index = LuaNumberToInt(luaL_checknumber(L, 1));
    const int kind = LuaNumberToInt(luaL_checknumber(L, 2));
    // Read without a check, unlike index and kind, so a call of kind 0 may leave the value out.
    const double value = lua_tonumber(L, 3);
    CEffect* e = ToolEffect(1025, index);
    SetToolValue(e, kind, value);
    return 0;
}

// The script names the effect id itself, so index, kind and value each sit one argument later than
// in the other setters.
int SetOtherEffectInfo(lua_State* L) {
    const int effectId = LuaNumberToInt(luaL_checknumber(L, 1));
    const int index = LuaNumberToInt(luaL_checknumber(L, 2));
    const int kind = LuaNumberToInt(luaL_checknumber(L, 3));
    const double value = lua_tonumber(L, 4);
    CEffect* e = ToolEffect(effectId, index);
    SetToolValue(e, kind, value);
    return 0;
}
} // namespace

void InstallEffectToolFunctions() {
    // The five take their places in the main state's one registration list; the game state's
    // argument-checking stand-ins for the same names then leave them in place.
    AddScriptFunction("SetEmitterInfo", SetEmitterInfo);
    AddScriptFunction("SetMagicFloorInfo", SetMagicFloorInfo);
    AddScriptFunction("SetEvilsPawInfo", SetEvilsPawInfo);
    AddScriptFunction("SetOtherEffectInfo", SetOtherEffectInfo);
    AddScriptFunction("SetAnimatedEmitterInfo", SetAnimatedEmitterInfo);
    // Set only when empty, so a hook installed earlier stays in place.
    if (!GetDataHooks().registerMainFunctions)
        GetDataHooks().registerMainFunctions = RegisterScriptFunctions;
}
