#pragma once
/// Stand-in for the interface resource manager until it is built: created and destroyed at its place in the
/// start-up order.
#include "placeholders/StandIn.h"

namespace stand_in {
class CUIResourceMgr : public Singleton<CUIResourceMgr> {
  public:
    static constexpr const char* kName = "CUIResourceMgr";
};
} // namespace stand_in
using stand_in::CUIResourceMgr;
