#pragma once
/// Stand-in for the champion table manager until the data layer builds it: created, loaded (a test can
/// make the load fail) and destroyed at its place in the start-up order.
#include "placeholders/StandIn.h"

namespace stand_in {
class CChampionMonsterMgr : public Singleton<CChampionMonsterMgr> {
  public:
    static constexpr const char* kName = "CChampionMonsterMgr";
    static bool Load() { return !s_loadFails; }
    inline static bool s_loadFails = false;
};
} // namespace stand_in
using stand_in::CChampionMonsterMgr;
