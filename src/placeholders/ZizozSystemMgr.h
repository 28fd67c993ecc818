#pragma once
/// Stand-in for the mail system manager until it is built: created and destroyed at its place in the start-up
/// order.
#include "placeholders/StandIn.h"

namespace stand_in {
class CZizozSystemMgr : public Singleton<CZizozSystemMgr> {
  public:
    static constexpr const char* kName = "CZizozSystemMgr";
    /// The value status 824 hands the mail system.
    int m_status824Value = 0;
};
} // namespace stand_in
using stand_in::CZizozSystemMgr;
