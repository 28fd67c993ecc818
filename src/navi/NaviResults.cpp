/*
 * Runs the navigation window's searches and turns a chosen result into the route target. A text
 * search stores its settings, fills the result list, sorts it and then builds groups, which hold
 * positions in that list and not copies. A selected group and column lead back to a position, from
 * there to a result, and then to the preview. Since groups are just positions, they must be
 * rebuilt whenever the list is reordered or refilled.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "navi/NavigationMgr.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/navi/UINavigationV4Wnd.h"
#include "ui/windows/worldmap/UIVmMapWnd.h"

namespace {

constexpr int kMaximiseButton = 177; // leaves the compact view and shows the window

// Tests the sign before the cast, so a negative position is refused and not read as a huge one.
bool InList(const std::vector<NaviSearchResult>& list, int n) {
    return n >= 0 && static_cast<size_t>(n) < list.size();
}

// Returns a reference, so the empty name has to be a static that outlives the call.
const std::string& RecordName(const NaviSearchResult& r) {
    static const std::string none;
    if (const CNavi_Object* o = r.GetObjectRecord())
        return o->GetName();
    return none;
}

} // namespace

// An invalid category is refused before any state changes. The result is true once the search was
// started, even if RunSearch reports failure.
bool CNavigationMgr::SearchByText(std::string text, int category, int windowHidden) {
    if (category < 0 || category > 4)
        return false;
    m_text = std::move(text);
    m_windowHidden = windowHidden != 0;
    // Must be stored before RunSearch, because GroupResults reads it to choose which results to
    // show.
    m_category = category;
    RunSearch();
    if (!m_windowHidden) {
        if (UIWindow* window = g_windowMgr.GetWindow(kWndNavigationV4)) {
            window->SendMsg(nullptr, kMsgControl, kMaximiseButton, 0, 0, 0);
            if (auto* worldMap = dynamic_cast<UIVmMapWnd*>(g_windowMgr.GetWindow(kWndVmMap)))
                worldMap->ShowSearchResults();
        } else
            g_windowMgr.MakeWindow(kWndNavigationV4);
        // Looked up again because the window may have been created just above.
        if (UIWindow* window = g_windowMgr.GetWindow(kWndNavigationV4))
            g_windowMgr.BringToFront(window);
    }
    return true;
}

// Searches with category 0 whatever the chosen one is, so the list holds all kinds and the
// category takes effect in GroupResults. On failure nothing is sorted or grouped.
bool CNavigationMgr::RunSearch() {
    m_listView = 0;
    if (!Search(m_text, 0, m_results))
        return false;
    // Descending byte order of the names; equal names keep no defined order.
    std::sort(m_results.begin(), m_results.end(),
              [](const NaviSearchResult& a, const NaviSearchResult& b) { return NaviNameGreater(a, b); });
    // Has to follow the sort, which moves results to new positions.
    GroupResults();
    return true;
}

// Unlike RunSearch, passes the chosen category to the search itself and neither sorts nor
// regroups. The window is refreshed only if it exists.
bool CNavigationMgr::RunCategorySearch() {
    if (!Search(m_text, m_category, m_results))
        return false;
    if (auto* window = dynamic_cast<UINavigationV4Wnd*>(g_windowMgr.GetWindow(kWndNavigationV4)))
        window->RefreshResultList();
    return true;
}

NaviSearchResult CNavigationMgr::GetResult(int n) const {
    return InList(m_results, n) ? m_results[static_cast<size_t>(n)] : NaviSearchResult();
}

// A monster weighs the upper half of its stored id, so 328681 gives 5, and 0 without a record. An
// NPC weighs a fixed 10000, other kinds 0.
int CNavigationMgr::GetDestinationWeight(const NaviSearchResult& destination) {
    if (destination.kind == NaviSearchResult::kMonster) {
        const CNavi_Object* monster = destination.GetObjectRecord();
        return monster ? monster->GetIdHigh() : 0;
    }
    return destination.kind == NaviSearchResult::kNpc ? 10000 : 0;
}

// An invalid position returns before weight is written, so the caller should give it a value
// first.
std::string CNavigationMgr::GetResultText(int n, int& weight) const {
    if (!InList(m_results, n))
        return {};
    const NaviSearchResult& r = m_results[static_cast<size_t>(n)];
    weight = GetDestinationWeight(r);
    const CNavi_Map* map = r.GetDestinationMap();
    return map ? map->GetName() : std::string();
}

void CNavigationMgr::ClearResults() { m_results.clear(); }

// The result is copied, so the target survives later changes to the list. A refused position
// leaves the previous target in place.
bool CNavigationMgr::SelectResult(int n) {
    if (!InList(m_results, n) || !m_results[static_cast<size_t>(n)].HasRecord())
        return false;
    m_routeTarget = m_results[static_cast<size_t>(n)];
    return PreparePreview();
}

// Translates the selected group and a column into a position in the result list. With groups {2}
// and {0, 3}, group 1 and column 1 give 3; anything out of range gives -1.
int CNavigationMgr::GetGroupedResult(int column) const {
    if (m_selectedGroup < 0 || static_cast<size_t>(m_selectedGroup) >= m_resultGroups.size())
        return -1;
    const std::vector<int>& group = m_resultGroups[static_cast<size_t>(m_selectedGroup)];
    if (column < 0 || static_cast<size_t>(column) >= group.size())
        return -1;
    return group[static_cast<size_t>(column)];
}

bool CNavigationMgr::SelectGroupedResult() {
    const int n = GetGroupedResult(m_selectedColumn);
    if (n == -1) {
        // With nothing under the selection, the old target is dropped so that it does not linger
        // as if still chosen.
        ClearRouteTarget();
        return false;
    }
    return SelectResult(n);
}

// Compares the result with the first member of each group, which stands for the whole group. -1
// tells the caller to open a new group; map results get it at once, since they do not join others.
int CNavigationMgr::FindResultGroup(int i) const {
    if (!InList(m_results, i) || m_resultGroups.empty())
        return -1;
    const NaviSearchResult& r = m_results[static_cast<size_t>(i)];
    if (r.kind == NaviSearchResult::kMap)
        return -1;
    // The cell (-1000, -1000) marks a monster that was found through its map and has no cell of
    // its own.
    const bool byMap = r.kind == NaviSearchResult::kMonster && r.x == -1000 && r.y == -1000;
    for (size_t g = 0; g < m_resultGroups.size(); ++g) {
        if (m_resultGroups[g].empty() || !InList(m_results, m_resultGroups[g][0]))
            return -1;
        const NaviSearchResult& k = m_results[static_cast<size_t>(m_resultGroups[g][0])];
        if (byMap) {
            // A monster found through its map joins that map's group.
            if (k.kind != NaviSearchResult::kMap)
                continue;
            const CNavi_Object* monster = r.GetObjectRecord();
            const CNavi_Map* map = k.GetMapRecord();
            if (!monster || !map || !monster->GetMap())
                return -1;
            if (monster->GetMap()->GetName() == map->GetName())
                return static_cast<int>(g);
            continue;
        }
        if (k.kind != r.kind)
            continue;
        if (!k.HasRecord() || !r.HasRecord())
            return -1;
        // Outside the map case, equal kind and equal name share a group, whichever map the records
        // stand on.
        if (RecordName(k) == RecordName(r))
            return static_cast<int>(g);
    }
    return -1;
}

// Works in two passes, maps first, so that monsters found through a map have its group to join.
// With category 0 and the results monster A, map M, NPC B, monster A, where both monsters have
// real cells, the groups are {1}, {0, 3}, {2}. Returns the number of results, not of groups.
int CNavigationMgr::GroupResults() {
    m_resultGroups.clear();
    const int count = static_cast<int>(m_results.size());
    if (m_category == 0 || m_category == 1)
        for (int i = 0; i < count; ++i)
            if (m_results[static_cast<size_t>(i)].kind == NaviSearchResult::kMap)
                m_resultGroups.push_back({i});
    for (int i = 0; i < count; ++i) {
        const int kind = m_results[static_cast<size_t>(i)].kind;
        // Maps were handled above; with a category other than 0, results of other kinds stay in
        // the list but get no group.
        if (kind == NaviSearchResult::kMap || (m_category != 0 && kind != m_category))
            continue;
        const int g = FindResultGroup(i);
        if (g == -1)
            m_resultGroups.push_back({i});
        else
            m_resultGroups[static_cast<size_t>(g)].push_back(i);
    }
    return count;
}

// Gives each result its own group in list order, without the category filter.
int CNavigationMgr::GroupResultsSingly() {
    m_resultGroups.clear();
    for (int i = 0; i < static_cast<int>(m_results.size()); ++i)
        m_resultGroups.push_back({i});
    return static_cast<int>(m_results.size());
}

// Expects a map name, a cell and then optional words for the name. A line that fails a check adds
// nothing; a good one is appended without regrouping.
bool CNavigationMgr::AddRouteFileLine(const std::vector<std::string>& words) {
    if (words.size() < 2)
        return false;
    CNavi_Map* map = FindMap(words[0]);
    if (!map)
        return false;
    const auto [x, y] = ParseNaviCell(words[1]);
    // -1 in either coordinate counts as an unusable cell.
    if (x == -1 || y == -1)
        return false;
    std::string name;
    for (size_t i = 2; i < words.size(); ++i)
        name += " " + words[i];
    m_results.emplace_back(NaviSearchResult::kMapCell, map, x, y, std::move(name));
    return true;
}
