#pragma once
/// Stand-in for the resource manager until the resource layer lands: the alias table read and the
/// cache freed at their places, and the cursor action with a test-set number of motions.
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

class CResMgr {
  public:
    void ReadResNameTable() { m_aliasRead = true; }
    void Reset() { ++m_resets; }
    CActRes* GetAct(const char* /*name*/) { return &m_cursorAct; }
    CSprRes* GetSpr(const char* /*name*/) { return &m_cursorSpr; }
    bool m_aliasRead = false;
    int m_resets = 0;
    CActRes m_cursorAct;
    CSprRes m_cursorSpr;
};
inline CResMgr g_resMgr;

} // namespace stand_in
using stand_in::CActRes;
using stand_in::CResMgr;
using stand_in::CSprRes;
using stand_in::g_resMgr;
