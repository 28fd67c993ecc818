#pragma once
/// Party recruitment: the region and map tables from the party booking scripts, the rows built
/// from the map server's 48-byte advertisements, the rows held back while the list is paged, and
/// the alarm on a matching new advertisement.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CLuaScript;

/// The 48-byte advertisement as the map server sends it.
struct PartyBookingEntry {
    static constexpr size_t kSize = 48;
    static constexpr size_t kNameSize = 24;
    int32_t id = 0;
    char name[kNameSize + 1] = {}; // always terminated, whatever the server sent
    uint32_t time = 0;
    int16_t level = 0;
    int16_t mapCode = 0; // region byte (high, signed) and map byte (low)
    int16_t jobs[6] = {};

    /// Decodes one entry; false when fewer than 48 bytes are given.
    static bool Decode(const uint8_t* data, size_t size, PartyBookingEntry& out);
};

struct SPartyBookingInfo {
    std::string time;
    std::string name;
    std::string level;
    std::string place;
    std::string jobs;
    std::string name2;
    uint8_t marker = 0;
};

struct PartyBookingMapInfo {
    std::string name;
    uint32_t colour = 0;
};

class CPartyBookingData {
  public:
    /// Reads the region and map tables through the main script state.
    void LoadMapInfoFromLua(CLuaScript* script);

    const std::string* RegionName(int regionByte) const;
    const std::vector<PartyBookingMapInfo>* RegionMaps(int regionByte) const;
    const PartyBookingMapInfo* Map(int regionByte, int mapByte) const;

    void SetFilter(int level, int mapCode, int job);
    bool MovePending();
    void ClearLists();
    void RemoveListed(int id);
    void Reset();
    /// The row of an entry; false when its region or map is not in the tables.
    bool MakeBookingInfo(const PartyBookingEntry& e, SPartyBookingInfo& out) const;
    bool MatchesFilter(const PartyBookingEntry& e) const;
    static std::string MakeJobText(const int16_t codes[6]);

    void AddEntries(const PartyBookingEntry* entries, size_t count, bool more);
    void OnNewEntry(const PartyBookingEntry& e);
    void UpdateJobs(int id, const int16_t codes[6]);
    void RemoveEntry(int id);

    /// The search result packet's body behind its id and length: more byte, then the entries.
    void OnSearchResult(const uint8_t* body, size_t size);

    int32_t m_windowFlag = 0;
    uint8_t m_alarmEnabled = 0;
    uint8_t m_filterActive = 0;
    std::vector<std::string> m_regionNames;
    std::map<int32_t, std::vector<PartyBookingMapInfo>> m_regionMaps;
    std::map<int32_t, SPartyBookingInfo> m_list;
    std::map<int32_t, SPartyBookingInfo> m_pending;
    uint8_t m_more = 1;
    int32_t m_lastId = -1;
    uint32_t m_registrationTick = 0;
    int32_t m_filterLevel = -1;
    int32_t m_filterMap = -1;
    int32_t m_filterJob = -1;
};
