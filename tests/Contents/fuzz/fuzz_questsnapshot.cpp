// Feeds arbitrary bytes to the quest manager as a replay's quest snapshot: nothing may read past
// the bytes, and what was restored must write back as a snapshot of the size it announces.
#include "Contents/RenewQuest/RenewQuestMgr.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool made = CRenewQuestMgr::CreateInstance();
    if (!made)
        __builtin_trap();
    CRenewQuestMgr& mgr = *g_renewQuestMgr;
    mgr.ClearOngoing();
    // An exact copy, so that a read past the end is seen.
    const std::vector<uint8_t> bytes(data, data + size);
    mgr.ReadOngoingSnapshot(bytes.data(), bytes.size());
    for (const auto& [id, q] : mgr.ongoing)
        if (q.huntCount < 0 || q.huntCount > CQuestInfo::kMaxHunts)
            __builtin_trap();
    std::vector<uint8_t> out(mgr.GetOngoingSnapshotSize());
    mgr.WriteOngoingSnapshot(out.data());
    if (mgr.ongoing.size() > size / 24)
        __builtin_trap(); // every restored quest took a whole header
    return 0;
}
