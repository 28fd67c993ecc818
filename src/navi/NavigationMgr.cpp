#include "navi/NavigationMgr.h"

#include "ui/manager/UIWindowMgr.h"

namespace {
constexpr int kNavigationWnd = 203;
}

CNavigationMgr& CNavigationMgr::GetInstance() {
    static CNavigationMgr instance;
    return instance;
}

bool CNavigationMgr::StartNavigation(const char* name, int kind, int flags, int toggle, int x, int y,
                                     int targetId) {
    if (kind < 0 || kind > 4 || !name || !*name)
        return false;
    m_destination = Destination{name, kind, flags, toggle, x, y, targetId};
    // A window already open shows the new destination even when the caller asked for none.
    UIWindow* window = g_windowMgr.GetWindow(kNavigationWnd);
    if (window)
        window->Invalidate();
    else if (toggle == 0)
        g_windowMgr.MakeWindow(kNavigationWnd);
    return true;
}

bool CNavigationMgr::SearchByText(const std::string& text, int kind, int) {
    if (kind < 0 || kind > 4)
        return false;
    m_search = TextSearch{text, kind};
    return true;
}

bool CNavigationMgr::NavigateToMapPos(const std::string& map, int x, int y) {
    if (map.empty())
        return false;
    m_mapPos = MapPos{map, x, y};
    return true;
}
