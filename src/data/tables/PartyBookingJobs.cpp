/*
 * Translates job codes and groups into message texts and reads the region and map tables from the
 * booking scripts. The loader first walks the regions to find where they end, then asks for the
 * maps of each. Names and maps describe the same regions: names[0] belongs to the map key
 * firstRegion.
 */
#include "data/tables/PartyBookingJobs.h"

#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"

// Groups 1 to 8 follow each other without gaps (1 + 4 = 5, 5 + 6 = 11, up to 56 + 8 = 64), so
// changing a count shifts the first codes of the later groups.
const PartyBookingJobGroup kPartyBookingJobGroups[kPartyBookingGroupCount] = {
    {1766, 0, 1},  {1755, 1, 4},  {1756, 5, 6},   {1757, 11, 13}, {1758, 24, 6},
    {1759, 30, 7}, {1760, 37, 6}, {1761, 43, 13}, {1762, 56, 8},
};

// Code 4 gives message 1715, code 5 gives 1629 and code 63 gives 1687.
int PartyBookingJobNameMsg(int code) { return code <= 4 ? 1711 + code : 1624 + code; }

std::vector<std::string> PartyBookingGroupJobNames(int group) {
    if (group < 0 || group >= kPartyBookingGroupCount)
        return {};
    const PartyBookingJobGroup& g = kPartyBookingJobGroups[group];
    if (group == 0)
        return {GetMsgString(g.nameMsg)};
    std::vector<std::string> names;
    for (int p = 0; p < g.count; ++p)
        names.emplace_back(GetMsgString(PartyBookingJobNameMsg(g.firstCode + p)));
    return names;
}

PartyBookingRegionTable LoadPartyBookingRegions(CLuaScript* script, int firstRegion) {
    PartyBookingRegionTable table;
    if (!script || !script->IsFunction("queryRegionInfo") || !script->IsFunction("queryMapInfo"))
        return table;
    int end = firstRegion;
    for (int i = firstRegion;; ++i) {
        int unused = 0;
        const char* name = nullptr;
        if (!LuaCallFunction(script, "queryRegionInfo", "d>ds", i, &unused, &name) || !name) {
            end = i;
            break;
        }
        table.names.emplace_back(name);
    }
    for (int a = firstRegion; a < end; ++a) {
        std::vector<PartyBookingMapInfo> maps;
        // The script numbers maps from 1 but the vector starts at 0, so map byte 0 of an
        // advertisement picks the script's map 1.
        for (int b = 1;; ++b) {
            int u1 = 0, u2 = 0, r = 0, g = 0, bl = 0;
            const char* name = nullptr;
            if (!LuaCallFunction(script, "queryMapInfo", "dd>ddsddd", a, b, &u1, &u2, &name, &r, &g, &bl) ||
                !name)
                break;
            // Red sits in the lowest byte: 255, 128, 0 packs to 0x0080FF.
            maps.push_back(
                {name, uint32_t(r & 0xFF) | (uint32_t(g & 0xFF) << 8) | (uint32_t(bl & 0xFF) << 16)});
        }
        // A region without maps still gets an entry, so a lookup finds an empty list.
        table.maps.emplace(a, std::move(maps));
    }
    return table;
}
