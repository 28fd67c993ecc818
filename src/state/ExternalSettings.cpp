// Values the data scripts hand the game state at start-up: the service's level limits and level
// auras, the navigation scripts, the blinking (transparent) items and the shadow size of each job.
#include "state/GameState.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/WinMain.h"
#include "data/lua/LuaScript.h"
#include "navi/NavigationMgr.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"
#include "state/tables/ScriptAsk.h"

#include <string>

namespace {

// The position of a key is its index in m_maxLevelTable, so the order must not change:
// LoadExternalSettings copies entry 1 to the third-job limit and asks for entries 12 and 13 apart
// from the first twelve.
constexpr const char* kMaxLevelKeys[14] = {
    "BaseLevel",       "BaseLevel3rd",        "BaseLevelExtend2", "BaseLevelUpperJob", "BaseLevelHomun",
    "JobLevelNovice",  "JobLevelSuperNovice", "JobLevelBase",     "JobLevel2nd",       "JobLevel3rd",
    "JobLevelExtend2", "JobLevelUpperJob",    "BaseLevelDoram",   "JobLevelDoram",
};

struct AuraKey {
    const char* table;
    const char* key;
};
// Each row fills the entry of m_levelAuraTable with the same index. Inserting a row in the middle
// would shift the values after it.
constexpr AuraKey kAuraKeys[15] = {
    {"Level99AuraTable", "Default99LvAura"},       {"Level99AuraTable", "Default99LvAura_sub"},
    {"Level99AuraTable", "Baby99LvAura"},          {"Level99AuraTable", "Baby99LvAura_sub"},
    {"Level99AuraTable", "SecondHigh99LvAura"},    {"Level99AuraTable", "SecondHigh99LvAura_sub"},
    {"Level99AuraTable", "Homun99LvAura"},         {"Level99AuraTable", "Homun99LvAura_sub"},
    {"Level99AuraTable", "Boss99LvAura_sub"},      {"MaxLevelAuraTable", "Default150LvAura"},
    {"MaxLevelAuraTable", "Default150LvAura_sub"}, {"MaxLevelAuraTable", "Default160LvAura"},
    {"MaxLevelAuraTable", "Default160LvAura_sub"}, {"MaxLevelAuraTable", "HomunMaxLvAura"},
    {"MaxLevelAuraTable", "HomunMaxLvAura_sub"},
};

struct ServiceFile {
    int service;
    const char* file;
};
// Service 0 is not listed because GetExternalSettingsFile builds its name separately; a service
// without a row gets no settings file.
constexpr ServiceFile kServiceFiles[] = {
    {1, "Lua Files\\service_usa\\ExternalSettings_usa"},
    {2, "Lua Files\\service_japan\\ExternalSettings_jp"},
    {3, "Lua Files\\service_china\\ExternalSettings_ch"},
    {4, "Lua Files\\service_taiwan\\ExternalSettings_tw"},
    {5, "Lua Files\\service_thailand\\ExternalSettings_th"},
    {6, "Lua Files\\service_indonesia\\ExternalSettings_id"},
    {7, "Lua Files\\service_philippine\\ExternalSettings_ph"},
    {12, "Lua Files\\service_brazil\\ExternalSettings_br"},
    {18, "Lua Files\\service_france\\ExternalSettings_fr"},
};

// The edition word of the home service's test build of the second server type.
constexpr const char* kQmEditionMarker = "QM";

// Only the beginnings of the names: LoadNavigationLua appends the server type's suffix, giving for
// example "Navi_Map_krTol" for server type 1.
constexpr const char* kNaviFiles[] = {
    "Lua Files\\Navigation\\Navi_Map_",          "Lua Files\\Navigation\\Navi_Npc_",
    "Lua Files\\Navigation\\Navi_Mob_",          "Lua Files\\Navigation\\Navi_Link_",
    "Lua Files\\Navigation\\Navi_LinkDistance_", "Lua Files\\Navigation\\Navi_NpcDistance_",
    "Lua Files\\Navigation\\Navi_Scroll_",       "Lua Files\\Navigation\\navi_picknpc_",
};

void AskTableInt(CLuaScript* lua, const char* table, const char* key, int& value) {
    // The call writes to a copy, so a failed one cannot leave a half-written result behind.
    // Without the function or after a failure, the caller's value stays what it was.
    int v = value;
    if (gametables::HasFunction(lua, "GetTableIntValueForC") &&
        LuaCallFunction(lua, "GetTableIntValueForC", "ss>d", table, key, &v))
        value = v;
}

} // namespace

// Picks the script by service, then by server type and, for service 0, by a word in the edition.
// Service 0 with server type 1 and an edition containing "QM" ends in
// "ExternalSettings_kr_tol_qm"; service 2 with server type 1 ends in "ExternalSettings_jp_tol". An
// unknown service gives an empty string, which LoadExternalSettings takes as nothing to load.
std::string CGameStateData::GetExternalSettingsFile(int serviceType, int serverType,
                                                    const std::string& edition) {
    if (serviceType == 0) {
        const std::string base = "Lua Files\\service_korea\\ExternalSettings_kr";
        switch (serverType) {
        case 1:
            return base + (edition.find(kQmEditionMarker) != std::string::npos ? "_tol_qm" : "_tol");
        case 2:
            return base + "_indoor";
        case 0:
            return base + (edition.find("Dev") != std::string::npos ? "_qm" : "");
        default:
            return base;
        }
    }
    // For these services the edition plays no part, and server types other than 1 share the plain
    // name.
    for (const ServiceFile& f : kServiceFiles)
        if (f.service == serviceType)
            return std::string(f.file) + (serverType == 1 ? "_tol" : "");
    return {};
}

// Runs the settings script first, since the getters asked afterwards answer from the tables it
// defines. Values the script does not supply keep what the record already held.
void CGameStateData::LoadExternalSettings() {
    CLuaScript* lua = m_luaScript.get();
    const std::string file = GetExternalSettingsFile(g_serviceType, g_serverType, g_edition);
    if (lua && !file.empty())
        lua->LoadFile(file.c_str(), true, false);
    // Collected over the whole loop, so several missing limits among the first twelve show one box
    // and not one each.
    bool missing = false;
    for (size_t i = 0; i < 12; ++i) {
        AskTableInt(lua, "MaxLevelTable", kMaxLevelKeys[i], Self().m_maxLevelTable[i]);
        missing |= Self().m_maxLevelTable[i] == -1;
    }
    if (missing)
        ErrorMsg("Error ExternSettings Value");
    AskTableInt(lua, "MaxLevelTable", kMaxLevelKeys[12], Self().m_maxLevelTable[12]);
    AskTableInt(lua, "MaxLevelTable", kMaxLevelKeys[13], Self().m_maxLevelTable[13]);
    if (Self().m_maxLevelTable[13] == -1)
        ErrorMsg("Error ExternSettings Value");
    // Starts from the current setting and is written back only after a successful call, the same
    // rule AskTableInt follows for numbers.
    bool doram = Self().m_isDoramMakeable;
    if (gametables::HasFunction(lua, "GetTableBoolValueForC") &&
        LuaCallFunction(lua, "GetTableBoolValueForC", "ss>b", "MakeableRace", "Doram", &doram))
        Self().m_isDoramMakeable = doram;
    for (size_t i = 0; i < 15; ++i)
        AskTableInt(lua, kAuraKeys[i].table, kAuraKeys[i].key, Self().m_levelAuraTable[i]);
    // The third-job base level limit is what the item tables compare with.
    if (Self().m_maxLevelTable[1] > 0)
        Self().m_baseLevel3rdLimit = Self().m_maxLevelTable[1];
}

// Loads the function script, then the data scripts, and hands the script state to the navigation
// manager last, when the tables it reads have been loaded. Does nothing without a script state.
void CGameStateData::LoadNavigationLua() {
    CLuaScript* lua = m_luaScript.get();
    if (!lua)
        return;
    // Server type 0 uses "krpri", 1 uses "krTol" and every other value "krLoc".
    const char* suffix = g_serverType == 0 ? "krpri" : g_serverType == 1 ? "krTol" : "krLoc";
    // Without the function script the data files are not tried and the manager is not called.
    if (!lua->LoadFile((std::string("Lua Files\\Navigation\\Navi_f_") + suffix).c_str(), true, false))
        return;
    for (const char* name : kNaviFiles)
        lua->LoadFile((std::string(name) + suffix).c_str(), true, false);
    CNavigationMgr::GetInstance().LoadLuaTables(lua);
}

void CGameStateData::LoadTransparentItemInfo() {
    // A missing table function is a failed call like any other: the box names row 1.
    CLuaScript* lua = m_luaScript.get();
    for (int i = 1; i <= 999; ++i) {
        // Fresh zeros for each row, so an id from the row before cannot be mistaken for this
        // one's.
        int id = 0, a = 0, b = 0, period = 0;
        if (!LuaCallFunction(lua, "querytransparentiteminfo", "d>dddd", i, &id, &a, &b, &period)) {
            plat::MessageBox(
                "Error", "querytransparentiteminfo // " + std::to_string(i) + plat::codepage::K(" 읽기 실패"),
                plat::MB_OK);
            return;
        }
        // An id of 0 marks the end of the table and ends the loop quietly, unlike a failed call,
        // which shows the box. A table that never answers 0 is read up to row 999.
        if (id == 0)
            return;
        Self().m_blinkTable.emplace(id, BlinkEntry{a, b, period});
    }
}

// Asks the script once for each job number from 0 to 32000 and keeps only the jobs that have a
// factor. The table is emptied first, so without the script function it ends up empty and holds no
// old values.
void CGameStateJobs::InitShadowFactors() {
    m_shadowFactorTable.clear();
    CLuaScript* lua = Self().m_luaScript.get();
    if (!gametables::HasFunction(lua, "ReqshadowFactor"))
        return;
    for (int job = 0; job <= 32000; ++job) {
        // Negative means no factor: a job whose answer stays at -1 gets no entry, while a factor
        // of 0 is a real value and is stored.
        double factor = -1.0;
        if (LuaCallFunction(lua, "ReqshadowFactor", "d>l", job, &factor) && factor >= 0)
            m_shadowFactorTable[job] = static_cast<float>(factor);
    }
}
