#pragma once
/// Stand-in for the roulette manager until it is built: created and destroyed at its place in the start-up
/// order.
#include "placeholders/StandIn.h"

namespace stand_in {
class CRoulletteMgr : public Singleton<CRoulletteMgr> {
  public:
    static constexpr const char* kName = "CRoulletteMgr";
};
} // namespace stand_in
using stand_in::CRoulletteMgr;
