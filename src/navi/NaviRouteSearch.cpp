// The route search over map links: breadth-first by number of links, the cheapest route among
// those with the fewest links.
#include "navi/NavigationMgr.h"

#include <algorithm>
#include <unordered_map>

namespace {
constexpr int kMaxSteps = 100;
} // namespace

bool CNavigationMgr::IsLinkAdmitted(const CNavi_Link& link, bool services, bool airship, int selector) {
    switch (link.GetKind()) {
    case 204: return services;
    case 205: return airship;
    case 202: return services && selector == 2;
    case 203: return services && selector == 1;
    default: return true;
    }
}

bool CNavigationMgr::SetDestination(CNavi_Map* map, int x, int y) {
    if (!map)
        return false;
    m_destMap = map;
    m_destX = x;
    m_destY = y;
    return true;
}

bool CNavigationMgr::CollectLinksInto(CNavi_Map* map, std::vector<CNavi_Link*>& result) const {
    result.clear();
    for (const auto& m : m_mapList)
        for (const auto& link : m->Links())
            if (link->GetDestinationMap() == map)
                result.push_back(link.get());
    for (const auto& link : m_itemRouteList)
        if (link->GetDestinationMap() == map)
            result.push_back(link.get());
    return !result.empty();
}

void CNavigationMgr::ResetLinkDepths() {
    for (const auto& m : m_mapList)
        for (const auto& link : m->Links())
            link->SetDepth(0);
}

bool CNavigationMgr::TestArrival(int index, int& best, bool mapOnly) {
    if (index < 0 || index >= static_cast<int>(m_nodes.size()))
        return false;
    const NaviRouteNode& node = m_nodes[static_cast<size_t>(index)];
    if (!node.link || !m_destMap || node.link->GetDestinationMap() != m_destMap)
        return false;
    int total = node.cost;
    if (!mapOnly) {
        const auto goal = std::find_if(m_goalSet.begin(), m_goalSet.end(),
                                       [&](const NaviDistance& d) { return d.target == node.link; });
        if (goal == m_goalSet.end())
            return false;
        total += goal->distance;
    }
    if (total < m_minCost) {
        m_minCost = total;
        best = index;
    }
    return true;
}

int CNavigationMgr::SearchRoute(std::vector<CNavi_Link*>& route, bool mapOnly, bool services, bool itemRoutes,
                                bool airship, int selector) {
    m_nodes.clear();
    if (itemRoutes)
        for (const auto& link : m_itemRouteList) {
            link->SetDepth(1);
            m_nodes.push_back({-1, link.get(), 1});
        }
    for (const NaviDistance& start : m_startSet) {
        auto* link = static_cast<CNavi_Link*>(start.target);
        if (!link || !IsLinkAdmitted(*link, services, airship, selector))
            continue;
        link->SetDepth(1);
        m_nodes.push_back({-1, link, start.distance});
    }

    int best = -1;
    bool found = false;
    size_t first = 0, count = m_nodes.size();
    int step = 1;
    // A link reached again within the step that first reached it is kept only when it comes
    // cheaper, and then the dearer copy is not expanded: every route through that copy has a
    // cheaper twin through the other, and an equal one found later never wins a tie. Without
    // this a map grid with many routes of equal length grows the node list without bound.
    std::vector<char> dominated(m_nodes.size(), 0);
    std::unordered_map<const CNavi_Link*, size_t> reachedThisStep;
    for (;;) {
        reachedThisStep.clear();
        for (size_t i = first; i < count; ++i) {
            if (TestArrival(static_cast<int>(i), best, mapOnly)) {
                found = true;
                continue;
            }
            if (found || dominated[i])
                continue;
            // Copied: appending below may move the node list.
            const NaviRouteNode node = m_nodes[i];
            for (const NaviDistance& onward : node.link->Onward()) {
                auto* next = static_cast<CNavi_Link*>(onward.target);
                if (!next || !IsLinkAdmitted(*next, services, airship, selector))
                    continue;
                if (next->GetDepth() != 0 && next->GetDepth() <= step)
                    continue;
                const int cost = node.cost + onward.distance;
                const auto [seen, fresh] = reachedThisStep.try_emplace(next, m_nodes.size());
                if (!fresh) {
                    if (cost >= m_nodes[seen->second].cost)
                        continue;
                    dominated[seen->second] = 1;
                    seen->second = m_nodes.size();
                }
                next->SetDepth(step + 1);
                m_nodes.push_back({static_cast<int>(i), next, cost});
                dominated.push_back(0);
            }
        }
        first = count;
        const size_t grown = m_nodes.size();
        if (grown == count)
            break;
        if (++step >= kMaxSteps)
            break;
        if (found)
            break;
        count = grown;
    }

    int result = 0;
    if (found) {
        result = m_minCost;
        std::vector<CNavi_Link*> reversed;
        // A parent index always lies below its child's, so the walk ends.
        for (int n = best; n >= 0; n = m_nodes[static_cast<size_t>(n)].parent)
            reversed.push_back(m_nodes[static_cast<size_t>(n)].link);
        route.assign(reversed.rbegin(), reversed.rend());
    }
    m_minCost = kNoCost;
    m_nodes.clear();
    ResetLinkDepths();
    return result;
}
