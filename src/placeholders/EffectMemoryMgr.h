#pragma once
/// Stand-in for the effect pools until it is built: created and destroyed at its place in the start-up order.
#include "placeholders/StandIn.h"

namespace stand_in {
class CEffectMemoryMgr : public Singleton<CEffectMemoryMgr> {
  public:
    static constexpr const char* kName = "CEffectMemoryMgr";
};
} // namespace stand_in
using stand_in::CEffectMemoryMgr;
