// Feeds arbitrary bytes to the recruitment entry decoder and the search-result, new-entry,
// job-change and withdrawal paths of the recruitment list.
#include "data/tables/PartyBookingData.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first run and kept for all later ones, so Reset has to come before new input is
    // fed.
    static CPartyBookingData* booking = [] {
        auto* b = new CPartyBookingData;
        b->m_regionNames = {"Region A", "Region B"};
        b->m_regionMaps[2] = {{"field 1", 0x0000FF}, {"field 2", 0x00FF00}};
        b->m_regionMaps[3] = {{"dungeon", 0xFF0000}};
        return b;
    }();
    booking->Reset();
    booking->m_alarmEnabled = 1;
    booking->OnSearchResult(data, size);
    // The step of 7 is shorter than an entry, so entries overlap and the same bytes serve as
    // different fields. The bound leaves a whole entry at each offset, which is why a refusal by
    // Decode traps.
    for (size_t off = 0; off + PartyBookingEntry::kSize <= size; off += 7) {
        PartyBookingEntry e;
        if (!PartyBookingEntry::Decode(data + off, size - off, e))
            __builtin_trap();
        if (std::strlen(e.name) > PartyBookingEntry::kNameSize)
            __builtin_trap();
        booking->OnNewEntry(e);
        booking->UpdateJobs(e.id, e.jobs);
        // Offsets are multiples of 7, so this removes every third entry: 0, 21, 42.
        if (off % 3 == 0)
            booking->RemoveEntry(e.id);
        booking->MovePending();
    }
    for (const auto& [id, row] : booking->m_list)
        if (row.jobs.size() > 255)
            __builtin_trap();
    return 0;
}
