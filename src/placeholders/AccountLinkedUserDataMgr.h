#pragma once
/// Stand-in for the account-linked user data manager until it is built: a save only counts as
/// outstanding until a test completes it, so the shutdown wait can be exercised.
#include "placeholders/StandIn.h"

namespace stand_in {
class CAccountLinkedUserDataMgr : public Singleton<CAccountLinkedUserDataMgr> {
  public:
    static constexpr const char* kName = "CAccountLinkedUserDataMgr";
    /// Queues a save of the account-linked data (the stand-in only counts it).
    void Save() {
        ++m_saves;
        if (s_savesStayPending)
            ++m_pendingSaves;
    }
    int m_pendingSaves = 0;
    int m_saves = 0;
    inline static bool s_savesStayPending = false;
};
} // namespace stand_in
using stand_in::CAccountLinkedUserDataMgr;
