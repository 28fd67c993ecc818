#pragma once
/// What the party recruitment windows and the recruitment store share: the job groups with their
/// name messages, first codes and sizes, the message of each job code's name, and the region and
/// map table read from the booking scripts.
#include "data/tables/PartyBookingData.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CLuaScript;

/// One group of consecutive job codes. Group 0 ("all jobs") holds no code: the list window
/// searches with -1 for it and shows its own name as its one entry.
struct PartyBookingJobGroup {
    int nameMsg;
    int16_t firstCode;
    int count;
};

inline constexpr int kPartyBookingGroupCount = 9;
/// The groups by the list window's index; the registration window's index is one less (it has no
/// group 0).
extern const PartyBookingJobGroup kPartyBookingJobGroups[kPartyBookingGroupCount];

/// The message id of a job code's name: the roles 1 to 4 and the job classes 5 to 63 have their
/// own runs of messages.
int PartyBookingJobNameMsg(int code);
/// The names of a group's entries in order (group 0: its own name alone); empty for an index
/// outside 0 .. 8.
std::vector<std::string> PartyBookingGroupJobNames(int group);

/// A window's copy of the region and map table: region names in order from the first region, and
/// each region's maps under its region index.
struct PartyBookingRegionTable {
    std::vector<std::string> names;
    std::map<int32_t, std::vector<PartyBookingMapInfo>> maps;
};

/// Asks "queryRegionInfo" from `firstRegion` on and "queryMapInfo" for every region found. A
/// script without the functions gives an empty table, and a failed call ends its list: a lookup
/// that always fails would otherwise be asked forever.
PartyBookingRegionTable LoadPartyBookingRegions(CLuaScript* script, int firstRegion);
