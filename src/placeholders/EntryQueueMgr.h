#pragma once
/// Stand-in for the battleground entry queue manager until it is built: created and destroyed at its
/// place in the start-up order, with the state the replay snapshot reads and restores.
#include "placeholders/StandIn.h"

#include <cstdint>
#include <vector>

namespace stand_in {
/// A queue of the entry-queue table; the stand-in's table stays empty unless a test fills it.
struct EntryQueueInfo {
    int32_t id = 0;
};
inline std::vector<EntryQueueInfo> g_entryQueueList;

class CEntryQueueMgr : public Singleton<CEntryQueueMgr> {
  public:
    static constexpr const char* kName = "CEntryQueueMgr";
    EntryQueueInfo* selectedQueue = nullptr;
    bool isApplied = false;
    char queueName[24] = {};
    char noticeName[24] = {};
};
} // namespace stand_in
using stand_in::CEntryQueueMgr;
using stand_in::EntryQueueInfo;
using stand_in::g_entryQueueList;
