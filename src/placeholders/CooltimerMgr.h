#pragma once
/// Stand-in for the cool-down timer manager until it is built: created and destroyed at its place in the
/// start-up order.
#include "placeholders/StandIn.h"

namespace stand_in {
class CCooltimerMgr : public Singleton<CCooltimerMgr> {
  public:
    static constexpr const char* kName = "CCooltimerMgr";
};
} // namespace stand_in
using stand_in::CCooltimerMgr;
