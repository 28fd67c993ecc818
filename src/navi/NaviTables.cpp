/*
 * Holds the map and item-route records and answers lookups in them. The two lists own their
 * records, while lookups hand out plain pointers that stay valid only until ClearTables destroys
 * the records. Lookups by name or serial scan in list order, so among duplicates the one added
 * first wins.
 */
#include <cstdint>

#include "navi/NavigationMgr.h"
#include "state/GameStateMap.h"

bool CNavigationMgr::AddMap(CNavi_Map* map) {
    if (!map)
        return false;
    m_mapList.emplace_back(map);
    return true;
}

bool CNavigationMgr::AddItemRoute(CNavi_Link* link) {
    if (!link)
        return false;
    m_itemRouteList.emplace_back(link);
    return true;
}

CNavi_Map* CNavigationMgr::FindMap(const std::string& name) const {
    for (const auto& map : m_mapList)
        if (map->NameEquals(name))
            return map.get();
    return nullptr;
}

CNavi_Link* CNavigationMgr::FindItemRoute(int value, bool bySerial) const {
    if (!bySerial) {
        // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295, which is
        // past the list.
        const auto index = static_cast<uint32_t>(value);
        return index < m_itemRouteList.size() ? m_itemRouteList[index].get() : nullptr;
    }
    for (const auto& link : m_itemRouteList)
        if (link->GetSerial() == value)
            return link.get();
    return nullptr;
}

CNavi_Object* CNavigationMgr::FindRecordBySerial(int serial, int flags) const {
    if (serial <= 9999)
        return nullptr;
    for (const auto& map : m_mapList) {
        if (flags & 0x1)
            if (CNavi_Object* npc = map->FindNpc(serial, true))
                return npc;
        if (flags & 0x10)
            if (CNavi_Object* monster = map->FindMonster(serial, true))
                return monster;
        if (flags & 0x100)
            if (CNavi_Link* link = map->FindLink(serial, true))
                return link;
    }
    return nullptr;
}

CNavi_Map* CNavigationMgr::GetCurrentMapRecord() {
    const std::string& current = g_mapState.m_curMapName;
    // A failed lookup stores null, and the null test then makes the next call search again.
    if (!m_currentMapRecord || !m_currentMapRecord->NameEquals(current))
        m_currentMapRecord = FindMap(current);
    return m_currentMapRecord;
}

void CNavigationMgr::ClearTables() {
    ResetSearchState();
    // Results, targets and the route point into the records about to go.
    ResetRoute(true);
    // ResetRoute leaves this cached pointer alone; if it stayed set, GetCurrentMapRecord would
    // call NameEquals on a destroyed record.
    m_currentMapRecord = nullptr;
    m_destMap = nullptr;
    m_destX = m_destY = 0;
    m_nodes.clear();
    m_startSet.clear();
    m_goalSet.clear();
    m_itemRouteList.clear();
    m_mapList.clear();
}
