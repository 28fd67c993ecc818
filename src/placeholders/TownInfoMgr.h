#pragma once
/// Stand-in for the town table manager until the data layer builds it: created, loaded (a test can
/// make the load fail) and destroyed at its place in the start-up order.
#include "placeholders/StandIn.h"

namespace stand_in {
class CTownInfoMgr : public Singleton<CTownInfoMgr> {
  public:
    static constexpr const char* kName = "CTownInfoMgr";
    static bool Load() { return !s_loadFails; }
    inline static bool s_loadFails = false;
};
} // namespace stand_in
using stand_in::CTownInfoMgr;
