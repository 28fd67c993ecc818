#pragma once
/// Stand-in for the time scheduler until it is built: created and destroyed at its place in the
/// start-up order; each frame's run does nothing.
#include "placeholders/StandIn.h"

namespace stand_in {
class CTimeScheduler : public Singleton<CTimeScheduler> {
  public:
    static constexpr const char* kName = "CTimeScheduler";
};
} // namespace stand_in
using stand_in::CTimeScheduler;
