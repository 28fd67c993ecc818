#pragma once
/// Stand-in for the interface skin manager until the controls are built: no skins.
namespace stand_in {
class CSkinMgr {
  public:
    static void ScanSkins() { ++s_scans; }
    inline static int s_scans = 0;
};
} // namespace stand_in
using stand_in::CSkinMgr;
