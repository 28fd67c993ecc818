#pragma once
/// Stand-ins for the feature managers the game state creates and destroys until they are built:
/// social links.
#include "placeholders/StandIn.h"

namespace stand_in {
#define VEL_FEATURE_MGR(Name)                                                                                \
    class Name : public Singleton<Name> {                                                                    \
      public:                                                                                                \
        static constexpr const char* kName = #Name;                                                          \
    };
VEL_FEATURE_MGR(CConnectSnsMgr)
#undef VEL_FEATURE_MGR
} // namespace stand_in
using stand_in::CConnectSnsMgr;
