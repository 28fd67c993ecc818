#pragma once
/// Stand-in for the action and sprite resources until their readers land: the cursor action with
/// a test-set number of motions.
#include <map>
#include <string>

namespace stand_in {
class CActRes {
  public:
    int GetMotionCount(int action) const {
        auto it = m_motions.find(action);
        return it == m_motions.end() ? 1 : it->second;
    }
    std::map<int, int> m_motions;
};

class CSprRes {};

class CCursorResStandIn {
  public:
    CActRes* GetAct(const char* /*name*/) { return &m_cursorAct; }
    CSprRes* GetSpr(const char* /*name*/) { return &m_cursorSpr; }
    CActRes m_cursorAct;
    CSprRes m_cursorSpr;
};
inline CCursorResStandIn g_resMgr;

} // namespace stand_in
using stand_in::CActRes;
using stand_in::CSprRes;
using stand_in::g_resMgr;
