#pragma once
/// Stand-ins for the feature managers the game state creates and destroys until they are built:
/// pet evolution, achievements, social links, tags, the private airplane and attendance.
#include "placeholders/StandIn.h"

#include <map>
#include <string>
#include <vector>

namespace stand_in {
#define VEL_FEATURE_MGR(Name)                                                                                \
    class Name : public Singleton<Name> {                                                                    \
      public:                                                                                                \
        static constexpr const char* kName = #Name;                                                          \
    };
VEL_FEATURE_MGR(CPetEvolutionMgr)
VEL_FEATURE_MGR(CConnectSnsMgr)
VEL_FEATURE_MGR(CTagMgr)
VEL_FEATURE_MGR(CPrivateAirplaneMgr)
VEL_FEATURE_MGR(CCheckAttendanceMgr)
#undef VEL_FEATURE_MGR

/// An achievement's description: title, kind (0 separate objectives, 1 counted) and objectives.
struct CAchieveInfo {
    struct Objective {
        std::string name;
        int target = 0;
    };
    std::string title;
    int kind = 0;
    std::vector<Objective> objectives;
    int titleId = -1; // the title the achievement grants
};

/// Answers from the descriptions its data gave it (none until the manager is built).
class CAchievementMgr : public Singleton<CAchievementMgr> {
  public:
    static constexpr const char* kName = "CAchievementMgr";
    bool GetAchieveInfo(int id, CAchieveInfo& out) const {
        auto it = m_infos.find(id);
        if (it == m_infos.end())
            return false;
        out = it->second;
        return true;
    }
    /// The title id the achievement grants, -1 when it is unknown.
    int GetTitleId(int id) const {
        auto it = m_infos.find(id);
        return it == m_infos.end() ? -1 : it->second.titleId;
    }
    std::map<int, CAchieveInfo> m_infos;
};
} // namespace stand_in
using stand_in::CAchieveInfo;
using stand_in::CAchievementMgr;
using stand_in::CCheckAttendanceMgr;
using stand_in::CConnectSnsMgr;
using stand_in::CPetEvolutionMgr;
using stand_in::CPrivateAirplaneMgr;
using stand_in::CTagMgr;
