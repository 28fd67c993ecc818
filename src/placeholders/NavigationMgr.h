#pragma once
/// Stand-in for the navigation manager until it is built: the three ways a link starts route
/// guidance, answered as "no route". Tests watch the calls through an observer (tests/support).
#include <cstdint>
#include <string>

namespace stand_in {

/// What a test sees of the calls. Without an observer nothing is seen.
class CNavigationMgrObserver {
  public:
    virtual ~CNavigationMgrObserver() = default;
    virtual void OnStartNavigation(const std::string& /*name*/, int /*kind*/, int /*flags*/,
                                   uint8_t /*toggle*/, int /*x*/, int /*y*/, int /*target*/) {}
    virtual void OnSearchByText(const std::string& /*text*/, int /*kind*/) {}
    virtual void OnNavigateToMapPos(const std::string& /*map*/, int /*x*/, int /*y*/) {}
};

class CNavigationMgr {
  public:
    /// A destination by name (kind 0 to 4; flags of bits 1, 2, 4); false: no route.
    bool StartNavigation(const std::string& name, int kind, int flags, uint8_t toggle, int x, int y,
                         int target) {
        if (m_observer)
            m_observer->OnStartNavigation(name, kind, flags, toggle, x, y, target);
        return false;
    }
    void SearchByText(const std::string& text, int kind, int /*unused*/ = 0) {
        if (m_observer)
            m_observer->OnSearchByText(text, kind);
    }
    void NavigateToMapPos(const std::string& map, int x, int y) {
        if (m_observer)
            m_observer->OnNavigateToMapPos(map, x, y);
    }

    CNavigationMgrObserver* m_observer = nullptr;
};

} // namespace stand_in
using stand_in::CNavigationMgr;

extern CNavigationMgr g_navigationMgr;
