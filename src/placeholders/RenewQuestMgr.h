#pragma once
/// Stand-in for the renewed-quest manager until it is built: created, loaded and destroyed at its
/// place in the start-up order.
#include "placeholders/StandIn.h"

namespace stand_in {
class CRenewQuestMgr : public Singleton<CRenewQuestMgr> {
  public:
    static constexpr const char* kName = "CRenewQuestMgr";
    static bool LoadLua() { return true; }
};
} // namespace stand_in
using stand_in::CRenewQuestMgr;
