#pragma once
/// Stand-in for the social-network posting manager until it is built: created and destroyed at its place in
/// the start-up order.
#include "placeholders/StandIn.h"

namespace stand_in {
class CTwitterDataMgr : public Singleton<CTwitterDataMgr> {
  public:
    static constexpr const char* kName = "CTwitterDataMgr";
};
} // namespace stand_in
using stand_in::CTwitterDataMgr;
