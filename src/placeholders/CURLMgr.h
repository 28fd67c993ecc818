#pragma once
/// Stand-in for the HTTP library manager until it is built: created and destroyed at its place in the
/// start-up order.
#include "placeholders/StandIn.h"

namespace stand_in {
class CCURLMgr : public Singleton<CCURLMgr> {
  public:
    static constexpr const char* kName = "CCURLMgr";
};
} // namespace stand_in
using stand_in::CCURLMgr;
