#pragma once
/// Stand-in for the renewed-quest manager until it is built: created, loaded and destroyed at its
/// place in the start-up order; its ongoing list is empty, so its replay snapshot is a zero count.
#include "placeholders/StandIn.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace stand_in {
class CRenewQuestMgr : public Singleton<CRenewQuestMgr> {
  public:
    static constexpr const char* kName = "CRenewQuestMgr";
    static bool LoadLua() { return true; }
    uint32_t GetOngoingSnapshotSize() const { return 4; }
    void WriteOngoingSnapshot(uint8_t* buffer) const { std::memset(buffer, 0, 4); }
    void ClearOngoing() {}
    void ReadOngoingSnapshot(const uint8_t* /*bytes*/, size_t /*length*/) {}
};
} // namespace stand_in
using stand_in::CRenewQuestMgr;
