#pragma once
/// Stand-in for the file manager until the file layer lands: archives are only recorded, so the
/// client reads loose files alone.
#include <string>
#include <vector>

namespace stand_in {
class CFileMgr {
  public:
    bool AddPak(const char* name) {
        m_paks.emplace_back(name);
        return false;
    }
    std::vector<std::string> m_paks;
};
inline CFileMgr g_fileMgr;
} // namespace stand_in
using stand_in::CFileMgr;
using stand_in::g_fileMgr;
