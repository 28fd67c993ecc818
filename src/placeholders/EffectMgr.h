#pragma once
/// Stand-in for the effect manager until it is built: created and destroyed at its place in the start-up
/// order.
#include "placeholders/StandIn.h"

namespace stand_in {
class CEffectMgr : public Singleton<CEffectMgr> {
  public:
    static constexpr const char* kName = "CEffectMgr";
};
} // namespace stand_in
using stand_in::CEffectMgr;
