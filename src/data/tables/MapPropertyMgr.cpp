/*
 * Stores integers under a map type and a property number, behind one heap-allocated instance.
 * CreateInstance has to succeed before GetInstance gives a pointer, and DestroyInstance frees the
 * instance together with its table.
 */
#include "data/tables/MapPropertyMgr.h"

#include <new>

CMapPropertyMgr* CMapPropertyMgr::s_instance = nullptr;

CMapPropertyMgr::CMapPropertyMgr() { m_created = true; }

bool CMapPropertyMgr::CreateInstance() {
    if (s_instance)
        return false;
    auto* mgr = new (std::nothrow) CMapPropertyMgr;
    if (!mgr)
        return false;
    if (!mgr->m_created) {
        delete mgr;
        return false;
    }
    s_instance = mgr;
    return true;
}

void CMapPropertyMgr::DestroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void CMapPropertyMgr::SetProperty(int mapType, int property, int value) {
    // Both subscripts create what is missing, so a first write adds the map type and a repeated
    // one replaces the value.
    m_mapTypes[mapType].m_properties[property] = value;
}

int CMapPropertyMgr::GetProperty(int mapType, int property) const {
    // Searching with find keeps a query from adding empty entries, as a subscript would.
    auto t = m_mapTypes.find(mapType);
    if (t == m_mapTypes.end())
        return 0;
    auto p = t->second.m_properties.find(property);
    return p == t->second.m_properties.end() ? 0 : p->second;
}

void CMapPropertyMgr::Clear() { m_mapTypes.clear(); }
