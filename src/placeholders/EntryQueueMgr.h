#pragma once
/// Stand-in for the battleground entry queue manager until it is built: created and destroyed at its place in
/// the start-up order.
#include "placeholders/StandIn.h"

namespace stand_in {
class CEntryQueueMgr : public Singleton<CEntryQueueMgr> {
  public:
    static constexpr const char* kName = "CEntryQueueMgr";
};
} // namespace stand_in
using stand_in::CEntryQueueMgr;
