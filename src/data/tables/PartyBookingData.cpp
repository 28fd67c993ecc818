/*
 * Turns 48-byte advertisements into display rows and keeps them in two maps ordered by id: m_list
 * for shown rows and m_pending for rows held back. A search result passes from OnSearchResult
 * through Decode, AddEntries and MakeBookingInfo into m_list. A single new advertisement enters by
 * OnNewEntry and waits in m_pending while m_more is set. LoadMapInfoFromLua has to run first,
 * because an entry whose region or map is not found gets no row.
 */
#include "data/tables/PartyBookingData.h"

#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "data/tables/PartyBookingJobs.h"
#include "data/tables/TableHooks.h"

#include <algorithm>
#include <limits>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Puts the lowest byte first whatever the host's byte order. The top byte is widened to unsigned
// before the shift, since 128 or more shifted by 24 does not fit a signed int.
int32_t Le32(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
}
// The cast restores the sign: bytes FF FF become -1, a job code that MakeJobText skips.
int16_t Le16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

const size_t kMaxJobText = 255;
const size_t kMovePerPage = 11;

} // namespace

bool PartyBookingEntry::Decode(const uint8_t* data, size_t size, PartyBookingEntry& out) {
    if (!data || size < kSize)
        return false;
    out = PartyBookingEntry{};
    out.id = Le32(data);
    std::memcpy(out.name, data + 4, kNameSize);
    out.name[kNameSize] = '\0';
    out.time = static_cast<uint32_t>(Le32(data + 28));
    out.level = Le16(data + 32);
    out.mapCode = Le16(data + 34);
    // Six codes of two bytes fill offsets 36 to 47, which ends exactly at kSize.
    for (int i = 0; i < 6; ++i)
        out.jobs[i] = Le16(data + 36 + 2 * i);
    return true;
}

void CPartyBookingData::LoadMapInfoFromLua(CLuaScript* script) {
    // Advertisements never name region 1 (a search's "any map"), so the store's rows start at 2.
    PartyBookingRegionTable table = LoadPartyBookingRegions(script, 2);
    m_regionNames = std::move(table.names);
    m_regionMaps = std::move(table.maps);
}

const std::string* CPartyBookingData::RegionName(int r) const {
    if (r < 1 || static_cast<size_t>(r - 1) >= m_regionNames.size())
        return nullptr;
    // Region bytes count from 1 while the vector counts from 0: byte 1 reads element 0, which is
    // the script's region 2.
    return &m_regionNames[static_cast<size_t>(r - 1)];
}

const std::vector<PartyBookingMapInfo>* CPartyBookingData::RegionMaps(int r) const {
    if (r < 1)
        return nullptr;
    // The maps are keyed by the script's own region index, one above the region byte: byte 1 looks
    // up key 2, the same region that RegionName finds in element 0.
    auto it = m_regionMaps.find(r + 1);
    return it == m_regionMaps.end() ? nullptr : &it->second;
}

const PartyBookingMapInfo* CPartyBookingData::Map(int r, int m) const {
    const auto* maps = RegionMaps(r);
    if (!maps || m < 0 || static_cast<size_t>(m) >= maps->size())
        return nullptr;
    return &(*maps)[static_cast<size_t>(m)];
}

void CPartyBookingData::SetFilter(int level, int mapCode, int job) {
    m_filterLevel = level;
    m_filterMap = mapCode;
    m_filterJob = job;
}

std::string CPartyBookingData::MakeJobText(const int16_t codes[6]) {
    std::string text;
    for (int i = 0; i < 6; ++i) {
        const int code = codes[i];
        if (code < 0)
            continue;
        text += GetMsgString(PartyBookingJobNameMsg(code));
        text += ',';
        // The limit is checked after each name, and a cut text still loses its last byte below, so
        // at most 254 bytes are returned.
        if (text.size() > kMaxJobText) {
            text.resize(kMaxJobText);
            break;
        }
    }
    // Takes off the comma behind the last name. The size test also keeps pop_back away from an
    // empty text, which results when all six codes are negative.
    if (text.size() > 2)
        text.pop_back();
    return text;
}

bool CPartyBookingData::MakeBookingInfo(const PartyBookingEntry& e, SPartyBookingInfo& out) const {
    out = SPartyBookingInfo{};
    // Code 0x0203 splits into region 2 and map 3. The shift keeps the sign, so a negative code
    // gives a region below 1, which the lookups refuse.
    const int r = e.mapCode >> 8;
    const int m = e.mapCode & 0xFF;
    const std::string* region = RegionName(r);
    const PartyBookingMapInfo* map = Map(r, m);
    if (!region || !map)
        return false;
    char buf[64];
    std::time_t t = static_cast<std::time_t>(e.time);
    const std::tm* tm = std::localtime(&t); // main thread only
    std::snprintf(buf, sizeof buf, " %02d : %02d ", tm ? tm->tm_hour : 0, tm ? tm->tm_min : 0);
    out.time = buf;
    out.name = out.name2 = e.name;
    auto& limitHook = GetTableHooks().baseLevelLimit3rd;
    const int limit = limitHook ? limitHook() : 175;
    // The range spans 15 levels up to the limit: with a limit of 175, level 50 reads "50~65" and
    // level 170 reads "170~175".
    std::snprintf(buf, sizeof buf, "%02d~%02d", int(e.level), std::min(e.level + 15, limit));
    out.level = buf;
    out.place = *region + " " + map->name;
    out.jobs = MakeJobText(e.jobs);
    out.marker = 0;
    return true;
}

// A criterion of zero or less accepts everything. A level filter of 50 accepts 50 to 65 inclusive,
// the map code must be equal, and the job must stand in one of the six slots.
bool CPartyBookingData::MatchesFilter(const PartyBookingEntry& e) const {
    if (m_filterLevel > 0 && (e.level < m_filterLevel || e.level > m_filterLevel + 15))
        return false;
    if (m_filterMap > 0 && e.mapCode != m_filterMap)
        return false;
    if (m_filterJob > 0 && std::find(e.jobs, e.jobs + 6, m_filterJob) == e.jobs + 6)
        return false;
    return true;
}

// Moves up to 11 held-back rows, lowest ids first, into the shown list. True means that rows are
// still waiting: 12 pending rows give true with one left, while 11 give false.
bool CPartyBookingData::MovePending() {
    if (m_pending.empty())
        return false;
    size_t moved = 0;
    while (!m_pending.empty()) {
        auto it = m_pending.begin();
        // An id that is already listed keeps its row, and the pending one is dropped.
        m_list.emplace(it->first, it->second);
        if (m_pending.size() == 1) {
            m_pending.clear();
            return false;
        }
        m_pending.erase(it);
        if (++moved == kMovePerPage)
            return true;
    }
    return false;
}

void CPartyBookingData::ClearLists() {
    m_list.clear();
    m_pending.clear();
}

void CPartyBookingData::RemoveListed(int id) { m_list.erase(id); }

// With m_more back at 1, new advertisements wait in m_pending until a search result clears it. The
// region tables, the filter and the alarm setting stay as they are.
void CPartyBookingData::Reset() {
    m_windowFlag = 0;
    m_more = 1;
    m_lastId = -1;
    ClearLists();
}

void CPartyBookingData::AddEntries(const PartyBookingEntry* entries, size_t count, bool more) {
    m_more = more ? 1 : 0;
    bool b = more;
    for (size_t i = 0; i < count; ++i) {
        SPartyBookingInfo row;
        if (!MakeBookingInfo(entries[i], row))
            continue;
        m_list.emplace(entries[i].id, std::move(row));
        m_lastId = entries[i].id;
        // Each stored row may bring a page of pending rows with it, until one call leaves some
        // behind. That sets b, which stops further moves and asks for the "more" row below.
        if (!b)
            b = MovePending();
    }
    if (b) {
        // Marker 1 tells this row from advertisements, which carry 0. Its key follows the last id:
        // after 120 it is 121.
        SPartyBookingInfo moreRow;
        moreRow.marker = 1;
        // The "more" row sorts after the last entry; the largest id leaves no room for it.
        if (m_lastId < std::numeric_limits<decltype(m_lastId)>::max())
            m_list.emplace(m_lastId + 1, std::move(moreRow));
    }
}

void CPartyBookingData::OnNewEntry(const PartyBookingEntry& e) {
    const TableHooks& h = GetTableHooks();
    ListWindowHandle listWindow = h.seekPartyListWindow ? h.seekPartyListWindow() : nullptr;
    // With the list window closed no row is stored: the advertisement only sounds the alarm and
    // writes a chat line, and the stored filter counts once a search has set m_filterActive.
    if (!listWindow) {
        if (m_filterActive && !MatchesFilter(e))
            return;
        if (m_alarmEnabled) {
            if (h.playWave)
                h.playWave("party_alarm.wav");
            if (h.chatLine)
                h.chatLine(GetMsgString(1753), 0xFFFF00, 14);
        }
        return;
    }
    if (h.listWindowAccepts && !h.listWindowAccepts(listWindow, e))
        return;
    // While further results are outstanding the row is held back. Otherwise it goes straight into
    // the list, and AddEntries moves pending rows along with it.
    if (m_more) {
        SPartyBookingInfo row;
        if (MakeBookingInfo(e, row))
            m_pending.emplace(e.id, std::move(row));
    } else {
        AddEntries(&e, 1, false);
    }
    if (h.listWindowAlarm)
        h.listWindowAlarm(listWindow);
}

// An advertisement may be shown or still held back, so both maps are searched. An unknown id is
// ignored, and only the job text of the row changes.
void CPartyBookingData::UpdateJobs(int id, const int16_t codes[6]) {
    auto it = m_list.find(id);
    if (it == m_list.end()) {
        it = m_pending.find(id);
        if (it == m_pending.end())
            return;
    }
    it->second.jobs = MakeJobText(codes);
}

void CPartyBookingData::RemoveEntry(int id) {
    m_list.erase(id);
    m_pending.erase(id);
}

void CPartyBookingData::OnSearchResult(const uint8_t* body, size_t size) {
    m_filterActive = 1;
    if (!body || size < 1)
        return;
    const bool more = body[0] != 0;
    // The first byte is the more flag, and the division drops an incomplete tail: 100 bytes hold
    // two entries, with 3 bytes ignored.
    const size_t count = (size - 1) / PartyBookingEntry::kSize;
    // An empty result ends the paging whatever the more byte says, so later advertisements go
    // directly into the list.
    if (count == 0) {
        m_more = 0;
        return;
    }
    std::vector<PartyBookingEntry> entries(count);
    for (size_t i = 0; i < count; ++i)
        PartyBookingEntry::Decode(body + 1 + i * PartyBookingEntry::kSize, PartyBookingEntry::kSize,
                                  entries[i]);
    AddEntries(entries.data(), count, more);
}
