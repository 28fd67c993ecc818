#pragma once
/// Stand-ins for the feature managers the game state creates and destroys until they are built:
/// pet evolution, achievements, sign boards, social links, tags, the private airplane and attendance.
#include "placeholders/StandIn.h"

namespace stand_in {
#define VEL_FEATURE_MGR(Name)                                                                                \
    class Name : public Singleton<Name> {                                                                    \
      public:                                                                                                \
        static constexpr const char* kName = #Name;                                                          \
    };
VEL_FEATURE_MGR(CPetEvolutionMgr)
VEL_FEATURE_MGR(CAchievementMgr)
VEL_FEATURE_MGR(CSignBoardMgr)
VEL_FEATURE_MGR(CConnectSnsMgr)
VEL_FEATURE_MGR(CTagMgr)
VEL_FEATURE_MGR(CPrivateAirplaneMgr)
VEL_FEATURE_MGR(CCheckAttendanceMgr)
#undef VEL_FEATURE_MGR
} // namespace stand_in
using stand_in::CAchievementMgr;
using stand_in::CCheckAttendanceMgr;
using stand_in::CConnectSnsMgr;
using stand_in::CPetEvolutionMgr;
using stand_in::CPrivateAirplaneMgr;
using stand_in::CSignBoardMgr;
using stand_in::CTagMgr;
