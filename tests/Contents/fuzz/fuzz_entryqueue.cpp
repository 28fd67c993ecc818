// Feeds arbitrary bytes to the entry-queue manager as received queue packets (the first two bytes
// choose the handler): nothing may read past the packet, and the names it keeps stay terminated
// within their fields.
#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
const uint16_t kIds[] = {0x08d8, 0x08d9, 0x08db, 0x08dc, 0x08de, 0x08df, 0x08e1, 0x090e};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool made = [] {
        if (!CEntryQueueMgr::CreateInstance())
            return false;
        // One queue, so that a notice can select it by name.
        auto q = std::make_unique<EntryQueueInfo>();
        std::memset(q.get(), 0, sizeof *q);
        q->id = 1;
        std::snprintf(q->name, sizeof q->name, "%s", "velmor_arena");
        g_entryQueueList.emplace(1, std::move(q));
        return true;
    }();
    if (!made || size == 0)
        return 0;
    CEntryQueueMgr& mgr = *g_entryQueueMgr;
    // The first byte picks a queue packet; a result that would open a modal box becomes 0, since
    // no frame runs here to answer the box.
    std::vector<uint8_t> packet(data + 1, data + size);
    const uint16_t id = kIds[data[0] % 8];
    packet.insert(packet.begin(), {uint8_t(id), uint8_t(id >> 8)});
    if (packet.size() > 2) {
        const uint8_t r = packet[2];
        const bool box = (id == 0x08d8 && ((r >= 2 && r <= 10) || r == 15)) ||
                         (id == 0x08db && (r == 1 || r == 3 || r == 11 || r == 14)) ||
                         (id == 0x08de && (r == 3 || r == 11));
        if (box)
            packet[2] = 0;
    }
    mgr.HandlePacket(packet);
    // The client's next input pass destroys the windows a packet closed; without it every closed
    // stand-by or request window would wait for good and the run would grow by one per input.
    g_windowMgr.ProcessDeadWindows();
    if (strnlen(mgr.queueName, sizeof mgr.queueName) == sizeof mgr.queueName ||
        strnlen(mgr.noticeName, sizeof mgr.noticeName) == sizeof mgr.noticeName)
        __builtin_trap();
    return 0;
}
