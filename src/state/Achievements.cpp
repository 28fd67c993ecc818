// The player's achievements as the server reports them, the titles they grant (kept in the order of
// their texts) and the up to three achievements tracked on screen with the lines of their objectives.
#include "state/GameState.h"

#include "Contents/Achievement/AchievementMgr.h"
#include "data/tables/MsgString.h"
#include "state/ItemListOps.h"
#include "state/tables/ScriptAsk.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kTrackerFullMsg = 2680;
constexpr uint32_t kTrackerFullColour = 0x64FFFF;
// Counted in bytes of name plus counter; the leading "- ", the dots and the separating space come
// on top.
constexpr size_t kLineWidth = 40;
constexpr size_t kMaxTracked = 3;
constexpr int kMaxObjectives = 10;

/// The shown line of objective i and whether it is met.
TrackedLine BuildLine(const CAchieveInfo& info, const ACHIEVEMENT_DATA& state, int i) {
    TrackedLine line;
    const std::string& name = info.resources[size_t(i)].text;
    // Objectives from index 10 on count as progress 0 instead of indexing m_progress.
    const int progress = i < kMaxObjectives ? state.m_progress[i] : 0;
    if (info.uiType == 0) {
        line.text = name.size() <= kLineWidth ? "- " + name : "- " + name.substr(0, kLineWidth) + "...";
        line.done = progress > 0;
    } else if (info.uiType == 1) {
        const int target = info.resources[size_t(i)].count;
        const std::string counter = "(" + std::to_string(progress) + "/" + std::to_string(target) + ")";
        // With the counter "(3/10)", 6 bytes long, a name of up to 34 bytes is shown whole; a
        // longer one is cut to 34 bytes, then "..." and the counter. The std::min keeps the
        // unsigned subtraction from wrapping when the counter alone exceeds the width.
        if (name.size() + counter.size() <= kLineWidth)
            line.text = "- " + name + " " + counter;
        else
            line.text =
                "- " + name.substr(0, kLineWidth - std::min(counter.size(), kLineWidth)) + "..." + counter;
        line.done = progress == target;
    }
    // For other values of uiType the line stays as constructed, so each objective still has its
    // entry in m_lines.
    return line;
}

bool GetInfo(int id, CAchieveInfo& out) {
    CAchievementMgr* mgr = CAchievementMgr::GetInstance();
    return mgr && mgr->GetAchieveInfo(out, id);
}

} // namespace

// Unlike GetAchievementViewState, a lookup here adds nothing to the map; an unknown id yields a
// default record.
void CGameStateAchievements::FindAchievementData(ACHIEVEMENT_DATA& out, int id) const {
    auto it = m_mapAchievementState.find(id);
    out = it == m_mapAchievementState.end() ? ACHIEVEMENT_DATA() : it->second;
}

// Creates the record on the first report of an id. The date parts are derived from m_completeTime,
// so that must be assigned before GetDateParts runs.
void CGameStateAchievements::UpdateAchievement(int id, const ACHIEVEMENT_DATA& packet) {
    ACHIEVEMENT_DATA& r = m_mapAchievementState[id];
    r.m_bValid = 1;
    r.m_bCompleted = packet.m_bCompleted;
    std::copy(std::begin(packet.m_progress), std::end(packet.m_progress), std::begin(r.m_progress));
    r.m_completeTime = packet.m_completeTime;
    r.m_bRewarded = packet.m_bRewarded;
    CGameStateHelpers::GetDateParts(r.m_completeTime, r.m_year, r.m_month, r.m_day);
}

// An id the server has not reported gets a new record marked valid, so the result is never null,
// but merely asking makes the map grow.
ACHIEVEMENT_DATA* CGameStateAchievements::GetAchievementViewState(int id) {
    auto [it, added] = m_mapAchievementState.try_emplace(id);
    if (added)
        it->second.m_bValid = 1;
    return &it->second;
}

// One pass that keeps the two highest completion times. For A at 100, B at 300 and C at 200, B
// pushes A down to second, then C replaces A because 200 > 100. Outputs with no match are not
// written, so the caller must preset both.
void CGameStateAchievements::GetLatestAchievements(int* second, int* latest) const {
    int64_t best = -1, runner = -1;
    int latestId = 0;
    bool haveLatest = false;
    for (const auto& [id, r] : m_mapAchievementState) {
        if (!r.m_bCompleted)
            continue;
        const int64_t t = r.m_completeTime;
        if (t > best) {
            if (haveLatest)
                *second = latestId;
            runner = best;
            best = t;
            *latest = latestId = id;
            haveLatest = true;
        } else if (t > runner) {
            runner = t;
            *second = id;
        }
    }
}

// Returns the title only when it is newly gained; -1 covers both an achievement without a title
// and a title already held. The list is sorted again before the equipment window is told.
int CGameStateAchievements::AddTitleFromAchievement(int id) {
    CAchievementMgr* mgr = CAchievementMgr::GetInstance();
    const int title = mgr ? mgr->GetRewardTitle(id) : -1;
    if (title == -1 || std::find(m_vecTitleIds.begin(), m_vecTitleIds.end(), title) != m_vecTitleIds.end())
        return -1;
    m_vecTitleIds.push_back(title);
    std::sort(m_vecTitleIds.begin(), m_vecTitleIds.end(), [this](int a, int b) { return IsTitleLess(a, b); });
    state::SendToWindow(kWndEquip, 60);
    return title;
}

const char* CGameStateAchievements::GetTitleString(int titleId) {
    auto text = gametables::AskText(Self().m_luaScript.get(), "GetTitleString", "d>s", titleId);
    // The pointer leads into m_scriptTexts rather than to the local text, so it outlives this
    // call; equal texts share one entry.
    return text ? Self().m_scriptTexts.insert(*text).first->c_str() : nullptr;
}

// Compares bytes over the shorter length, then puts the shorter text first, so "Ace" comes before
// "Acer". A missing text counts as empty and sorts first. Equal texts give false both ways, as
// std::sort requires.
bool CGameStateAchievements::IsTitleLess(int a, int b) {
    const char* ta = GetTitleString(a);
    const char* tb = GetTitleString(b);
    const std::string_view sa = ta ? ta : "", sb = tb ? tb : "";
    const int c = std::memcmp(sa.data(), sb.data(), std::min(sa.size(), sb.size()));
    return c != 0 ? c < 0 : sa.size() < sb.size();
}

bool CGameStateAchievements::IsTrackedAchievement(int id) const {
    return std::any_of(m_vecTrackedAchievements.begin(), m_vecTrackedAchievements.end(),
                       [id](const TrackedAchievement& t) { return t.m_nId == id; });
}

// Returns true when the list changed. Removal is tried before the limit is tested, so a full
// tracker can still be reduced.
bool CGameStateAchievements::ToggleTrackedAchievement(int id) {
    const ACHIEVEMENT_DATA* state = GetAchievementViewState(id);
    if (!state)
        return false;
    auto it = std::find_if(m_vecTrackedAchievements.begin(), m_vecTrackedAchievements.end(),
                           [id](const TrackedAchievement& t) { return t.m_nId == id; });
    if (it != m_vecTrackedAchievements.end()) {
        m_vecTrackedAchievements.erase(it);
        return true;
    }
    if (m_vecTrackedAchievements.size() >= kMaxTracked) {
        // The message carries a raw pointer to the text, so this string has to stay alive until
        // SendMsg returns.
        const std::string line = GetMsgString(kTrackerFullMsg);
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(line.c_str()), kTrackerFullColour, 0, 0);
        return false;
    }
    TrackedAchievement entry;
    entry.m_nId = id;
    entry.m_bCompleted = state->m_bCompleted;
    CAchieveInfo info;
    // Without a definition the achievement is still tracked, with no title and no lines;
    // RefreshTrackedAchievement can add the lines later.
    if (GetInfo(id, info)) {
        entry.m_strTitle = info.title;
        for (int i = 0; i < static_cast<int>(info.resources.size()); ++i)
            entry.m_lines.push_back(BuildLine(info, *state, i));
    }
    m_vecTrackedAchievements.push_back(std::move(entry));
    return true;
}

void CGameStateAchievements::RefreshTrackedAchievement(int id) {
    auto it = std::find_if(m_vecTrackedAchievements.begin(), m_vecTrackedAchievements.end(),
                           [id](const TrackedAchievement& t) { return t.m_nId == id; });
    if (it == m_vecTrackedAchievements.end())
        return;
    ACHIEVEMENT_DATA state;
    FindAchievementData(state, id);
    // Updated before the definition is looked up, so the completed flag is current even when the
    // lines cannot be rebuilt.
    it->m_bCompleted = state.m_bCompleted;
    CAchieveInfo info;
    if (!GetInfo(id, info))
        return;
    // Makes room for each objective before indexing. An entry tracked while its definition was
    // unavailable has 0 lines and gets them here.
    it->m_lines.resize(std::max(it->m_lines.size(), info.resources.size()));
    for (int i = 0; i < static_cast<int>(info.resources.size()); ++i)
        it->m_lines[size_t(i)] = BuildLine(info, state, i);
}
