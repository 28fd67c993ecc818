/*
 * Fills and queries the achievement catalogue. Load runs the data script, whose calls land in the
 * Lua functions here; each checks its arguments, passes them to a manager method and turns the
 * returned InsertReply into the script's answer. Records go into infos by id and tab lists into
 * tabs by a combined key. The two are linked by id alone, so a tab may list an id that has no
 * record. An id's InsertInfo row has to come before its conditions, rewards and window settings.
 * The queries leave both maps unchanged, and completion is read from g_achievementState.
 */
#include "Contents/Achievement/AchievementMgr.h"

#include "base/SafeFormat.h"
#include "state/GameStateAchievements.h"

#include <algorithm>
#include <limits>

CAchievementMgr* g_achievementMgr = nullptr;

namespace {

using luaargs::ToInt;
using luaargs::ToString;
using luafed::Arg;
using luafed::At;

std::string IdText(const char* before, int id, const char* after) {
    return before + std::to_string(id) + after;
}
std::string NotFound(int id) { return IdText("achievement info [", id, "] cannot be find"); }

/// The script's answer to a manager reply: "good", or the function's prefix with the reason.
int Reply(lua_State* L, const InsertReply& r, const char* prefixFormat) {
    if (r.first)
        return luaargs::Good(L);
    // The reason goes in as an argument and not as the format, so a percent sign in it stays plain
    // text. A second row for id 12 gives "InsertAchieveInfo : duplicate achievement info [12]".
    return luaargs::Fail(L, SafeFormat(prefixFormat, r.second.c_str()));
}

int LuaInsertAchieveInfo(lua_State* L) {
    // One entry per argument in call order: n wants a number, s a string. The 5 handed to At below
    // has to match the number of entries, so an added argument changes both.
    static constexpr Arg args[] = {{'n', "argment 1nd is must number"},
                                   {'s', "argment 2th is must string"},
                                   {'s', "argment 3th is must string"},
                                   {'s', "argment 4th is must string"},
                                   {'n', "argment 5th is must number"}};
    if (const char* bad = luafed::CheckArgs(L, args))
        return luaargs::Fail(L, bad);
    // Without a manager the row is dropped and the script still gets the success answer, so it
    // does not see a failure.
    if (!g_achievementMgr)
        return luaargs::Good(L);
    return Reply(L,
                 g_achievementMgr->InsertInfo(ToInt(L, At(L, 5, 1)), ToString(L, At(L, 5, 2)),
                                              ToString(L, At(L, 5, 3)), ToString(L, At(L, 5, 4)),
                                              ToInt(L, At(L, 5, 5))),
                 "InsertAchieveInfo : %s");
}

int LuaInsertAchieveResource(lua_State* L) {
    static constexpr Arg args[] = {{'n', "argment 1th is must number"},
                                   {'s', "argment 2th is must string"},
                                   {'n', "argment 3th is must number"},
                                   {'n', "argment 4th is must number"}};
    if (const char* bad = luafed::CheckArgs(L, args))
        return luaargs::Fail(L, bad);
    if (!g_achievementMgr)
        return luaargs::Good(L);
    return Reply(L,
                 g_achievementMgr->InsertResource(ToInt(L, At(L, 4, 1)), ToString(L, At(L, 4, 2)),
                                                  ToInt(L, At(L, 4, 3)), ToInt(L, At(L, 4, 4))),
                 "InsertAchieveResource : %s");
}

/// The three reward functions: an id and a value.
template <InsertReply (CAchievementMgr::*Set)(int, int)>
int LuaSetReward(lua_State* L, const char* prefixFormat) {
    static constexpr Arg args[] = {{'n', "argment 1th is must number"}, {'n', "argment 2th is must number"}};
    if (const char* bad = luafed::CheckArgs(L, args))
        return luaargs::Fail(L, bad);
    if (!g_achievementMgr)
        return luaargs::Good(L);
    return Reply(L, (g_achievementMgr->*Set)(ToInt(L, At(L, 2, 1)), ToInt(L, At(L, 2, 2))), prefixFormat);
}
int LuaInsertAchieveRewardItem(lua_State* L) {
    return LuaSetReward<&CAchievementMgr::SetRewardItem>(L, "InsertAchieveRewardItem : %s");
}
int LuaInsertAchieveRewardTitle(lua_State* L) {
    return LuaSetReward<&CAchievementMgr::SetRewardTitle>(L, "InsertAchieveRewardTitle : %s");
}
int LuaInsertAchieveRewardBuff(lua_State* L) {
    return LuaSetReward<&CAchievementMgr::SetRewardBuff>(L, "InsertAchieveRewardBuff : %s");
}

int LuaInsertAchieveUIType(lua_State* L) {
    static constexpr Arg args[] = {{'n', "argment 1th is must number"},
                                   {'n', "argment 2th is must number"},
                                   {'s', "argment 3th is must string"}};
    if (const char* bad = luafed::CheckArgs(L, args))
        return luaargs::Fail(L, bad);
    if (!g_achievementMgr)
        return luaargs::Good(L);
    return Reply(
        L,
        g_achievementMgr->SetUIType(ToInt(L, At(L, 3, 1)), ToInt(L, At(L, 3, 2)), ToString(L, At(L, 3, 3))),
        "InsertAchieveUIType : %s");
}

int LuaSetAchieveIDByTab(lua_State* L) {
    static constexpr Arg args[] = {{'n', "argment 1nd is must number"},
                                   {'n', "argment 2th is must number"},
                                   {'n', "argment 3th is must number"}};
    if (const char* bad = luafed::CheckArgs(L, args))
        return luaargs::Fail(L, bad);
    if (!g_achievementMgr)
        return luaargs::Good(L);
    return Reply(
        L, g_achievementMgr->AddToTab(ToInt(L, At(L, 3, 1)), ToInt(L, At(L, 3, 2)), ToInt(L, At(L, 3, 3))),
        "SetAchieveTab : %s");
}

// Brings a 64-bit tab quotient back into int range. With main tab 2147483647 and sub tab 10 the
// key divided by ten is 2147483648, one too many for an int, and the result is 2147483647.
int ClampToInt(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

bool CAchievementMgr::Load() {
    return luafed::Load("system\\Achievement_list.lub", "CAchievementMgr",
                        {{"InsertAchieveInfo", LuaInsertAchieveInfo},
                         {"InsertAchieveResource", LuaInsertAchieveResource},
                         {"InsertAchieveRewardItem", LuaInsertAchieveRewardItem},
                         {"InsertAchieveRewardTitle", LuaInsertAchieveRewardTitle},
                         {"InsertAchieveRewardBuff", LuaInsertAchieveRewardBuff},
                         {"InsertAchieveUIType", LuaInsertAchieveUIType},
                         {"SetAchieveIDByTab", LuaSetAchieveIDByTab}},
                        luafed::kFormattedTextMax);
}

// The first record of an id wins: a repeated id is refused and nothing of the new row is kept.
// Rewards, conditions and window settings start at their defaults and come from later rows.
InsertReply CAchievementMgr::InsertInfo(int id, const std::string& title, const std::string& summary,
                                        const std::string& description, int score) {
    if (infos.count(id))
        return {false, IdText("duplicate achievement info [", id, "]")};
    CAchieveInfo info;
    info.title = title;
    info.summary = summary;
    info.description = description;
    info.score = score;
    infos.emplace(id, std::move(info));
    return {true, "good"};
}

// Conditions keep the order of their rows. The text alone decides what counts as a repeat, so the
// same text with another count or link id is refused as well.
InsertReply CAchievementMgr::InsertResource(int id, const std::string& text, int count, int linkId) {
    auto it = infos.find(id);
    if (it == infos.end())
        return {false, NotFound(id)};
    auto& list = it->second.resources;
    if (std::any_of(list.begin(), list.end(), [&](const CAchieveResource& r) { return r.text == text; }))
        return {false, IdText("achievement info [", id, "] - resource info already exist")};
    list.push_back({text, count, linkId});
    return {true, "good"};
}

InsertReply CAchievementMgr::SetRewardItem(int id, int value) {
    auto it = infos.find(id);
    if (it == infos.end())
        return {false, NotFound(id)};
    // Unlike the record itself, a reward may be set again; the last value stands.
    it->second.rewardItem = value;
    return {true, "good"};
}

InsertReply CAchievementMgr::SetRewardTitle(int id, int value) {
    auto it = infos.find(id);
    if (it == infos.end())
        return {false, NotFound(id)};
    it->second.rewardTitle = value;
    return {true, "good"};
}

InsertReply CAchievementMgr::SetRewardBuff(int id, int value) {
    auto it = infos.find(id);
    if (it == infos.end())
        return {false, NotFound(id)};
    it->second.rewardBuff = value;
    return {true, "good"};
}

InsertReply CAchievementMgr::SetUIType(int id, int uiType, const std::string& iconName) {
    auto it = infos.find(id);
    if (it == infos.end())
        return {false, NotFound(id)};
    it->second.uiType = uiType;
    it->second.iconName = iconName;
    return {true, "good"};
}

// The id is not looked up in infos, so a tab row may come before the achievement's record or
// without one.
InsertReply CAchievementMgr::AddToTab(int id, int mainTab, int subTab) {
    // The index operator makes an empty list on the first use of a key. A repeat is refused only
    // within the same key: id 5 may stand under 21 and 22, but not twice under 21.
    std::vector<int>& list = tabs[TabKey(mainTab, subTab)];
    if (std::find(list.begin(), list.end(), id) != list.end())
        return {false, IdText("duplicate achievement tab number info [", id, "]")};
    list.push_back(id);
    return {true, "good"};
}

bool CAchievementMgr::GetAchieveInfo(CAchieveInfo& out, int id) const {
    auto it = infos.find(id);
    if (it == infos.end())
        return false;
    out = it->second;
    return true;
}

std::string CAchievementMgr::GetTitle(int id) const {
    auto it = infos.find(id);
    return it == infos.end() ? std::string() : it->second.title;
}
std::string CAchievementMgr::GetSummary(int id) const {
    auto it = infos.find(id);
    return it == infos.end() ? std::string() : it->second.summary;
}
std::string CAchievementMgr::GetDescription(int id) const {
    auto it = infos.find(id);
    return it == infos.end() ? std::string() : it->second.description;
}
std::string CAchievementMgr::GetIconName(int id) const {
    auto it = infos.find(id);
    return it == infos.end() ? std::string() : it->second.iconName;
}
int CAchievementMgr::GetScore(int id) const {
    auto it = infos.find(id);
    return it == infos.end() ? -1 : it->second.score;
}
// -1 covers both an unknown id and a record whose title reward was not set, because that is the
// field's default too.
int CAchievementMgr::GetRewardTitle(int id) const {
    auto it = infos.find(id);
    return it == infos.end() ? -1 : it->second.rewardTitle;
}
bool CAchievementMgr::HasReward(int id) const {
    auto it = infos.find(id);
    return it != infos.end() && it->second.HasReward();
}

// -1 stands for the whole main tab: main 2 gives keys 20 to 29, while main 2 with sub 3 gives only
// 23. Keys are unique per tab as long as sub tabs stay within 0 to 9, since main 2 with sub 10
// would give 30, the key of main 3 with sub 0.
std::vector<int64_t> CAchievementMgr::TabKeys(int mainTab, int subTab) const {
    if (subTab != -1)
        return {TabKey(mainTab, subTab)};
    std::vector<int64_t> keys;
    for (int sub = 0; sub < tabWidth; ++sub)
        keys.push_back(TabKey(mainTab, sub));
    return keys;
}

// Looking at a tab adds nothing to the tables: a key without a list reads as an empty list.
template <class Visit> void CAchievementMgr::WalkTab(int mainTab, int subTab, Visit&& visit) const {
    // Main tab 0 goes through the records and ignores the sub tab, so ids listed in a tab without
    // a record are left out here, while the tab walk below includes them.
    if (mainTab == 0) {
        for (const auto& [id, info] : infos)
            visit(id);
        return;
    }
    for (int64_t key : TabKeys(mainTab, subTab)) {
        auto it = tabs.find(key);
        if (it != tabs.end())
            for (int id : it->second)
                visit(id);
    }
}

// Unlike in WalkTab, main tab 0 has no special meaning here: with sub -1 it reads keys 0 to 9. The
// map sorts by id, so the order of the data file is lost.
bool CAchievementMgr::GetTabAchievements(std::map<int, CAchieveInfo>& out, int mainTab, int subTab) const {
    out.clear();
    for (int64_t key : TabKeys(mainTab, subTab)) {
        auto list = tabs.find(key);
        if (list == tabs.end())
            continue;
        for (int id : list->second) {
            auto info = infos.find(id);
            // emplace refuses an id that is already in the result, which happens when two sub tabs
            // of the main tab list it. The walk stops there, so later ids are absent from out.
            if (!out.emplace(id, info == infos.end() ? CAchieveInfo() : info->second).second)
                return false;
        }
    }
    return true;
}

int CAchievementMgr::GetCount(int mainTab, int subTab) const {
    int n = 0;
    WalkTab(mainTab, subTab, [&](int) { ++n; });
    return n;
}

int CAchievementMgr::GetCompletedCount(int mainTab, int subTab) const {
    int n = 0;
    WalkTab(mainTab, subTab, [&](int id) {
        // A new state object for each id keeps one lookup's result from being read for the next.
        ACHIEVEMENT_DATA state;
        g_achievementState.FindAchievementData(state, id);
        if (state.m_bCompleted == 1)
            ++n;
    });
    return n;
}

bool CAchievementMgr::FindTab(int id, int& mainTab, int& subTab) const {
    for (const auto& [key, list] : tabs) {
        if (std::find(list.begin(), list.end(), id) == list.end())
            continue;
        // Takes the key apart again: 23 gives main tab 2 and sub tab 3. Both outputs stay
        // untouched when no tab lists the id.
        mainTab = ClampToInt(key / tabWidth);
        subTab = static_cast<int>(key % tabWidth);
        return true;
    }
    return false;
}
