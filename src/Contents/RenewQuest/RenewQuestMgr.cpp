/*
 * Keeps the ongoing and recommended quests in two tables by id, joining what the caller supplies
 * with texts, rewards and positions from the main Lua script. LoadLua registers the row functions,
 * loads the script files and starts the recommended list; the rows come back through
 * g_renewQuestMgr and are dropped while it is null. For an ongoing quest, LoadOngoingQuestInfo
 * asks the script for the fixed fields, stores the record, then calls the script again for
 * descriptions and rewards. Lookups that miss return a shared empty record, and RefreshWindows
 * brings the quest windows up to date.
 */
#include "Contents/RenewQuest/RenewQuestMgr.h"

#include "app/StringHelpers.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "platform/time/Time.h"
#include "ui/manager/UIWindowMgr.h"

#include <cmath>
#include <cstring>
#include <new>

CRenewQuestMgr* g_renewQuestMgr = nullptr;

namespace {

/// A script number as a quest id or reward value: truncated to 64 bits, then its low 32 bits.
uint32_t LowBits(lua_Number n) {
    // NaN fails both range tests below, and casting it to an integer would be undefined.
    if (std::isnan(n))
        return 0;
    // As a double this literal is 2^63, so each value that gets past both tests fits the cast. The
    // two fixed answers are the low halves of the largest and smallest 64-bit integers.
    if (n >= 9223372036854775807.0)
        return 0xFFFFFFFFu;
    if (n <= -9223372036854775808.0)
        return 0;
    // For example, 4294967301 gives 5 and -1 gives 0xFFFFFFFF.
    return static_cast<uint32_t>(static_cast<int64_t>(n));
}

std::string Unescaped(const char* text, size_t n) {
    std::string s(text, n);
    UnescapeString(s);
    return s;
}

// The registered functions raise Lua's argument errors, which jump over C++ frames: each reads
// every argument before any object with a destructor exists, then hands the values to a body.

void AddOngoingDescriptionBody(uint32_t id, const char* text, size_t n) {
    // OngoingAt makes the record when the id is new, and a repeated call appends another line
    // rather than replacing one.
    if (g_renewQuestMgr)
        g_renewQuestMgr->OngoingAt(id).descriptions.push_back(Unescaped(text, n));
}

int LuaAddOngoingDescription(lua_State* L) {
    const lua_Number id = luaL_checknumber(L, 1);
    size_t n = 0;
    // The pointer belongs to Lua and holds while the string is on the stack, so the body must copy
    // the text before this function returns.
    const char* text = luaL_checklstring(L, 2, &n);
    AddOngoingDescriptionBody(LowBits(id), text, n);
    return 0;
}

int LuaAddOngoingRewardInfo(lua_State* L) {
    const lua_Number id = luaL_checknumber(L, 1);
    const lua_Number item = luaL_checknumber(L, 2);
    const lua_Number count = luaL_checknumber(L, 3);
    // Negative values survive LowBits: -1 becomes 0xFFFFFFFF and is -1 again as int32_t.
    if (g_renewQuestMgr)
        g_renewQuestMgr->OngoingAt(LowBits(id))
            .rewardItems.push_back(
                {static_cast<int32_t>(LowBits(item)), static_cast<int32_t>(LowBits(count))});
    return 0;
}

// Plain data without a destructor, so an argument error raised halfway through the reading skips
// no cleanup. The texts are borrowed from Lua, not owned.
struct RecommendedArgs {
    uint32_t id;
    const char* text[6];
    size_t size[6];
    int32_t npcX, npcY;
};

void InsertRecommendedBody(const RecommendedArgs& a) {
    if (!g_renewQuestMgr)
        return;
    CRecommendedQuestInfo info;
    // The order is that of script arguments 2 to 7; moving an entry would put texts in the wrong
    // fields. They are stored as given, without the unescaping the list texts get.
    std::string* fields[6] = {&info.title,     &info.iconName,  &info.summary,
                              &info.imageName, &info.npcSprite, &info.npcMap};
    for (int i = 0; i < 6; ++i)
        fields[i]->assign(a.text[i], a.size[i]);
    info.npcX = a.npcX;
    info.npcY = a.npcY;
    info.typeLabel = CRenewQuestMgr::TypeLabelOf(info.iconName);
    g_renewQuestMgr->SetRecommendedQuestInfo(a.id, info);
}

int LuaInsertRecommededQuestInfo(lua_State* L) {
    RecommendedArgs a;
    a.id = LowBits(luaL_checknumber(L, 1));
    // With i = 5 this reads argument 7; the coordinates follow at 8 and 9.
    for (int i = 0; i < 6; ++i)
        a.text[i] = luaL_checklstring(L, 2 + i, &a.size[i]);
    a.npcX = LuaNumberToInt(luaL_checknumber(L, 8));
    a.npcY = LuaNumberToInt(luaL_checknumber(L, 9));
    InsertRecommendedBody(a);
    return 0;
}

void AddRecommendedBody(uint32_t id, int list, const char* text, size_t n) {
    // A record has exactly three lists; another index names none of them.
    if (!g_renewQuestMgr || list < 0 || list > 2)
        return;
    g_renewQuestMgr->RecommendedAt(id).textLists[static_cast<size_t>(list)].push_back(Unescaped(text, n));
}

int LuaAddRecommendedQuestInfo(lua_State* L) {
    const lua_Number id = luaL_checknumber(L, 1);
    const lua_Number list = luaL_checknumber(L, 2);
    size_t n = 0;
    const char* text = luaL_checklstring(L, 3, &n);
    AddRecommendedBody(LowBits(id), LuaNumberToInt(list), text, n);
    return 0;
}

// Clears the active flag of the given quest; the id is the one argument read, and an unknown id
// changes nothing.
int LuaSetRecommendedQuestActive(lua_State* L) {
    const lua_Number id = luaL_checknumber(L, 1);
    if (g_renewQuestMgr)
        g_renewQuestMgr->SetRecommendedActive(LowBits(id), false);
    return 0;
}

// Building a std::string from a null pointer is undefined, and the script call's text pointers
// start out null.
std::string TextOrEmpty(const char* s) { return s ? s : ""; }

} // namespace

void CQuestInfo::SetEnd(std::time_t ends) {
    const plat::DateTime date = plat::LocalTimeOf(ends);
    endYear = date.year;
    endMonth = date.month;
    endDay = date.day;
    // Time 0 would otherwise show the zone's offset, such as 9:00 at UTC+9; the date fields are
    // still taken from the conversion.
    endHour = ends ? date.hour : 0;
    endMinute = ends ? date.minute : 0;
}

bool CRenewQuestMgr::CreateInstance() {
    if (g_renewQuestMgr)
        return false;
    auto* mgr = new (std::nothrow) CRenewQuestMgr();
    if (!mgr)
        return false;
    if (!mgr->valid) {
        delete mgr;
        return false;
    }
    // Published only after the valid test, so GetInstance does not return an object that is still
    // being built or was rejected.
    g_renewQuestMgr = mgr;
    return true;
}

void CRenewQuestMgr::DestroyInstance() {
    delete g_renewQuestMgr;
    g_renewQuestMgr = nullptr;
}

CRenewQuestMgr* CRenewQuestMgr::GetInstance() { return g_renewQuestMgr; }

bool CRenewQuestMgr::LoadLua() {
    CLuaScript* lua = DataMainScript();
    if (!lua)
        return false;
    // Registered before the files load, so the functions exist for code a file runs at once as
    // well as for later calls.
    lua->RegisterFunction("AddOngoingDescription", LuaAddOngoingDescription);
    lua->RegisterFunction("AddOngoingRewardInfo", LuaAddOngoingRewardInfo);
    lua->RegisterFunction("InsertRecommededQuestInfo", LuaInsertRecommededQuestInfo);
    lua->RegisterFunction("AddRecommendedQuestInfo", LuaAddRecommendedQuestInfo);
    lua->RegisterFunction("SetRecommendedQuestActive", LuaSetRecommendedQuestActive);
    lua->LoadFile("Lua Files\\DataInfo\\QuestInfo_f", true, false);
    lua->LoadFile("savedata\\OngoingSimpleViewList", false, true);
    lua->LoadFile("savedata\\RecommendedActiveList", false, true);
    lua->LoadFile("system\\OngoingQuestInfoList_True", false, true);
    lua->LoadFile("system\\RecommendedQuestInfoList_True", false, true);
    // Records come before flags: SetRecommendedActive changes existing records only, so a flag
    // applied earlier would be lost.
    LuaCallFunction(lua, "RecommendedQuestInfoLoad", "");
    return LuaCallFunction(lua, "RecommendedQuestActiveLoad", "");
}

// Looks for the key anywhere in the icon name, case-sensitively, and takes the first hit in table
// order: "ico_dq_01" gives "DAILY QUEST", an empty name "NORMAL QUEST".
const char* CRenewQuestMgr::TypeLabelOf(const std::string& iconName) {
    static constexpr struct {
        const char* key;
        const char* label;
    } kLabels[] = {{"ico_ep", "EPISODE QUEST"}, {"ico_dq", "DAILY QUEST"}, {"ico_lq", "LOCAL QUEST"},
                   {"ico_jq", "JOB QUEST"},     {"ico_gq", "GUIDE QUEST"}, {"ico_ev", "EVENT QUEST"}};
    for (const auto& l : kLabels)
        if (iconName.find(l.key) != std::string::npos)
            return l.label;
    return "NORMAL QUEST";
}

void CRenewQuestMgr::LoadOngoingQuestInfo(uint32_t id, const CQuestInfo& serverPart) {
    CQuestInfo record = serverPart;
    CLuaScript* lua = DataMainScript();
    bool flag = true;
    const char* texts[7] = {};
    int x = 0, y = 0;
    // The format must match the pointers in number and order: one number in, then a flag, seven
    // texts and two numbers out. When the call fails, the record keeps the fields of serverPart.
    if (LuaCallFunction(lua, "GetOngoingQuestInfoByID", "d>bsssssssdd", id, &flag, &texts[0], &texts[1],
                        &texts[2], &texts[3], &texts[4], &texts[5], &texts[6], &x, &y)) {
        record.title = TextOrEmpty(texts[0]);
        record.iconName = TextOrEmpty(texts[1]);
        record.summary = TextOrEmpty(texts[2]);
        record.npcSprite = TextOrEmpty(texts[3]);
        record.npcMap = TextOrEmpty(texts[4]);
        record.rewardExp = TextOrEmpty(texts[5]);
        record.rewardJobExp = TextOrEmpty(texts[6]);
        record.npcX = x;
        record.npcY = y;
        record.simpleView = flag;
        record.typeLabel = TypeLabelOf(record.iconName);
    }
    // The window does the measuring; while it does not exist, title and summary stay uncut.
    if (UIWindow* basic = g_windowMgr.GetWindow(WID_BASICINFO)) {
        std::string fitted;
        basic->FitTextToWidth(fitted, 250, record.title.c_str(), 0, 12, 1);
        record.title = fitted;
        basic->FitTextToWidth(fitted, 250, record.summary.c_str(), 0, 12, 0);
        record.summary = fitted;
    }
    // emplace leaves an existing entry alone, so without the erase a second load would keep the
    // old record.
    ongoing.erase(id);
    ongoing.emplace(id, record);
    // Both calls must follow the emplace: rows added through OngoingAt go into the stored record,
    // and the erase above would discard any added sooner.
    LuaCallFunction(lua, "GetOngoingDescription", "d", id);
    LuaCallFunction(lua, "GetOngoingRewardInfo", "d", id);
}

// Changes an existing record only and does not refresh the windows; that is left to the caller.
bool CRenewQuestMgr::SetOngoingState(uint32_t id, bool active) {
    auto it = ongoing.find(id);
    if (it == ongoing.end())
        return false;
    it->second.active = active;
    return true;
}

bool CRenewQuestMgr::SetOngoingSimpleView(uint32_t id, bool shown) {
    auto it = ongoing.find(id);
    if (it == ongoing.end())
        return false;
    it->second.simpleView = shown;
    return true;
}

// Every miss returns the same fallback object, so check `found` before writing through the
// reference: a change would show up in later misses. `found` may be null.
CQuestInfo& CRenewQuestMgr::GetQuestInfo(uint32_t id, bool* found) {
    static CQuestInfo* const empty = new CQuestInfo; // kept until exit
    auto it = ongoing.find(id);
    if (found)
        *found = it != ongoing.end();
    return it != ongoing.end() ? it->second : *empty;
}

CQuestBaseInfo& CRenewQuestMgr::GetQuestBaseInfo(uint32_t id, bool* found) { return GetQuestInfo(id, found); }

// Unlike GetQuestInfo, this inserts a default record when the id is unknown.
CQuestInfo& CRenewQuestMgr::OngoingAt(uint32_t id) { return ongoing[id]; }

// An unknown id is harmless to the table, but the windows are refreshed all the same.
void CRenewQuestMgr::RemoveOngoing(uint32_t id) {
    ongoing.erase(id);
    RefreshWindows();
}

bool CRenewQuestMgr::SetRecommendedActive(uint32_t id, bool value) {
    auto it = recommended.find(id);
    if (it == recommended.end())
        return false;
    it->second.active = value;
    return true;
}

// Works as GetQuestInfo does, with a fallback record of its own for the recommended table.
CRecommendedQuestInfo& CRenewQuestMgr::GetRecommendedQuestInfo(uint32_t id, bool* found) {
    static CRecommendedQuestInfo* const empty = new CRecommendedQuestInfo;
    auto it = recommended.find(id);
    if (found)
        *found = it != recommended.end();
    return it != recommended.end() ? it->second : *empty;
}

CQuestBaseInfo& CRenewQuestMgr::GetRecommendedBaseInfo(uint32_t id, bool* found) {
    return GetRecommendedQuestInfo(id, found);
}

// Either window may be absent; a null result just skips that one.
void CRenewQuestMgr::RefreshWindows() {
    if (UIWindow* text = g_windowMgr.GetWindow(kWndQuestDisplay))
        text->Invalidate();
    if (UIWindow* quests = g_windowMgr.GetWindow(kWndRenewQuest))
        quests->SendMsg(nullptr, 23, 1, 0, 0, 0);
}
