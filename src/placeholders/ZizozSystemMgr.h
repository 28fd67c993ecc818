#pragma once
/// Stand-in for the mail system manager until it is built: created and destroyed at its place in the start-up
/// order.
#include "placeholders/StandIn.h"

namespace stand_in {
class CZizozSystemMgr : public Singleton<CZizozSystemMgr> {
  public:
    static constexpr const char* kName = "CZizozSystemMgr";
};
} // namespace stand_in
using stand_in::CZizozSystemMgr;
