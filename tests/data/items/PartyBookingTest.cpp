// Recruitment region and map tables from Lua, rows from raw 48-byte entries, paging of held-back
// rows, and the alarm's chat line.
#include "../DataTestSupport.h"

#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "data/tables/PartyBookingData.h"
#include "data/tables/TableHooks.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Builds one wire entry by hand, low byte first: id at 0, name at 4 (24 bytes), time at 28, level
// at 32, map code at 34 and six jobs from 36, which ends exactly at 48. The jobs vector must hold
// at least six values, since the loop indexes all six slots.
std::vector<uint8_t> RawEntry(int id, const std::string& name, uint32_t time, int level, int region, int map,
                              std::vector<int> jobs = {-1, -1, -1, -1, -1, -1}) {
    std::vector<uint8_t> v(48, 0);
    auto put = [&](size_t off, uint32_t x, int bytes) {
        for (int i = 0; i < bytes; ++i)
            v[off + size_t(i)] = uint8_t(x >> (8 * i));
    };
    put(0, uint32_t(id), 4);
    // At most 24 bytes are copied, so a name of that length or more leaves no zero byte behind it;
    // a shorter one is ended by the zero fill.
    std::memcpy(v.data() + 4, name.data(), std::min<size_t>(name.size(), 24));
    put(28, time, 4);
    put(32, uint32_t(level), 2);
    // Region in the high byte, map in the low one: region 1, map 1 is stored as 0x0101. Only the
    // low 16 bits are written, so a region of -1 becomes 0xFF00.
    put(34, uint32_t((region << 8) | map), 2);
    for (size_t i = 0; i < 6; ++i)
        put(36 + 2 * i, uint32_t(jobs[i]), 2);
    return v;
}

// Goes through Decode rather than filling the struct, so the entries used below carry the same
// conversions as received ones. The name is "P" plus the id and the time is 0.
PartyBookingEntry Entry(int id, int level = 90, int region = 1, int map = 0,
                        std::vector<int> jobs = {-1, -1, -1, -1, -1, -1}) {
    auto raw = RawEntry(id, "P" + std::to_string(id), 0, level, region, map, jobs);
    PartyBookingEntry e;
    EXPECT_TRUE(PartyBookingEntry::Decode(raw.data(), raw.size(), e));
    return e;
}

class PartyBooking : public ClientFolderTest {
  protected:
    void SetUp() override {
        ClientFolderTest::SetUp();
        // Entry times are shown in local time. A fixed zone makes time 0 read 09:00 on any
        // machine, and tzset makes the C library take up the changed variable.
        setenv("TZ", "Asia/Seoul", 1);
        tzset();
        std::string msg;
        // Each message reads as its own number, so an expected text such as "m1712" shows which
        // index the code looked up.
        for (int id = 0; id < kMsgStringCount; ++id)
            msg += "m" + std::to_string(id) + "#\r\n";
        Write("data\\msgStringTable.txt", msg);
        LoadMsgStringTable();
        GetTableHooks() = TableHooks{};
        // The upper end of the displayed level range is capped by this limit.
        GetTableHooks().baseLevelLimit3rd = [] { return 175; };
        // Region codes in entries count from 1, while the map lists are keyed by code plus one:
        // region 1 is "North" with the maps under key 2. "East" has a name but an empty map list.
        data.m_regionNames = {"North", "South", "East"};
        data.m_regionMaps[2] = {{"Hill", 0}, {"Lake", 0}};
        data.m_regionMaps[3] = {{"Cave", 0}};
        data.m_regionMaps[4] = {};
    }
    void TearDown() override {
        // Hooks may hold lambdas that capture a test's locals, so they are dropped before the next
        // test can call them.
        GetTableHooks() = TableHooks{};
        ResetMsgStringTable();
        m_lua.Close();
        unsetenv("TZ");
        tzset();
        ClientFolderTest::TearDown();
    }
    CPartyBookingData data;
    CLuaScript m_lua;
};

TEST_F(PartyBooking, TablesFromLua) {
    // Region numbers start at 2 here and map rows at 1. A nil name ends either list: region 5 ends
    // the regions, and row 3 ends the maps of region 2.
    Write("data\\LuaFiles514\\tables.lua", R"(
function queryRegionInfo(i) local names = {[2]='North', [3]='South', [4]='East'} return i, names[i] end
function queryMapInfo(a, b)
  if a == 2 and b <= 2 then return a, b, 'map' .. b, 255, 128, 0 end
  if a == 3 and b == 1 then return a, b, 'cave', 1, 2, 3 end
  return a, b, nil, 0, 0, 0
end)");
    m_lua.Open();
    ASSERT_TRUE(m_lua.LoadFile("tables", true, false));
    CPartyBookingData fresh;
    fresh.LoadMapInfoFromLua(&m_lua);
    EXPECT_EQ(fresh.m_regionNames, (std::vector<std::string>{"North", "South", "East"}));
    ASSERT_EQ(fresh.m_regionMaps.size(), 3u);
    ASSERT_NE(fresh.Map(1, 1), nullptr);
    EXPECT_EQ(fresh.Map(1, 1)->name, "map2");
    // The script's 255, 128, 0 is packed with the first component in the lowest byte, which gives
    // 0x0080FF.
    EXPECT_EQ(fresh.Map(1, 0)->colour, 0x0080FFu);
    EXPECT_EQ(*fresh.RegionName(3), "East");
    // A named region without maps still gets its own empty list, which is why three lists are
    // expected above.
    EXPECT_TRUE(fresh.RegionMaps(3)->empty());
    EXPECT_EQ(fresh.RegionName(4), nullptr);
    EXPECT_EQ(fresh.Map(0, 0), nullptr);

    CPartyBookingData missing; // a state without the functions: every call fails, the lists end
    CLuaScript empty;
    empty.Open();
    missing.LoadMapInfoFromLua(&empty);
    EXPECT_TRUE(missing.m_regionNames.empty());
}

TEST_F(PartyBooking, RowsFromRawEntries) {
    // The -1 between the two jobs shows that an empty slot is skipped and does not end the list.
    auto raw = RawEntry(7, "Leader", 0, 90, 1, 1, {1, -1, 3, -1, -1, -1});
    PartyBookingEntry e;
    ASSERT_TRUE(PartyBookingEntry::Decode(raw.data(), raw.size(), e));
    SPartyBookingInfo row;
    ASSERT_TRUE(data.MakeBookingInfo(e, row));
    EXPECT_EQ(row.time, " 09 : 00 ");
    EXPECT_EQ(row.name, "Leader");
    EXPECT_EQ(row.name2, "Leader");
    // The range runs 15 levels up from the entry's level: 90 gives 90~105.
    EXPECT_EQ(row.level, "90~105");
    EXPECT_EQ(row.place, "North Lake");
    EXPECT_EQ(row.jobs, "m1712,m1714");
    EXPECT_EQ(row.marker, 0);

    struct Case {
        int level;
        const char* text;
    };
    // 170 + 15 would be 185 and is held at the limit of 175; 5 is padded to two digits.
    for (Case c : {Case{170, "170~175"}, Case{5, "05~20"}}) {
        ASSERT_TRUE(data.MakeBookingInfo(Entry(1, c.level), row));
        EXPECT_EQ(row.level, c.text);
    }
    ASSERT_TRUE(data.MakeBookingInfo(Entry(1, 50, 1, 0, {-1, -1, -1, -1, -1, -1}), row));
    EXPECT_EQ(row.jobs, "");
    // Two message ranges are in use: job 0 is found at 1711 + 0, job 5 at 1624 + 5 = 1629. Job
    // 4000 leads to 5624, past the table, and shows the fallback text.
    ASSERT_TRUE(data.MakeBookingInfo(Entry(1, 50, 1, 0, {0, 5, 4000, -1, -1, -1}), row));
    EXPECT_EQ(row.jobs, "m1711,m1629,NO MSG : 5624");

    // Codes that name no map: region 0, a region past the last, East without maps, a map index
    // past North's two, a negative region, and both bytes far out of range.
    for (auto [region, map] : {std::pair{0, 0}, {4, 0}, {3, 0}, {1, 2}, {-1, 0}, {127, 255}})
        EXPECT_FALSE(data.MakeBookingInfo(Entry(1, 50, region, map), row)) << region << " " << map;

    // A name that fills all 24 bytes is cut there; a cut entry is refused.
    auto full = RawEntry(8, std::string(30, 'x'), 0, 1, 1, 0);
    ASSERT_TRUE(PartyBookingEntry::Decode(full.data(), full.size(), e));
    EXPECT_EQ(std::string(e.name), std::string(24, 'x'));
    EXPECT_FALSE(PartyBookingEntry::Decode(full.data(), 47, e));
}

TEST_F(PartyBooking, SearchResultsAndPaging) {
    std::vector<PartyBookingEntry> three = {Entry(10), Entry(11), Entry(12)};
    data.AddEntries(three.data(), three.size(), true);
    ASSERT_EQ(data.m_list.size(), 4u);
    EXPECT_EQ(data.m_list.at(13).marker, 1) << "the more row under the last id + 1";
    EXPECT_EQ(data.m_lastId, 12);

    data.ClearLists();
    // Fifteen rows are held back, 100 to 114. One page takes 100 to 110 and leaves 111 to 114. The
    // more row still follows the last received id, 12, and not the last moved row.
    for (int id = 100; id < 115; ++id) {
        SPartyBookingInfo row;
        ASSERT_TRUE(data.MakeBookingInfo(Entry(id), row));
        data.m_pending.emplace(id, row);
    }
    data.AddEntries(three.data(), three.size(), false);
    EXPECT_EQ(data.m_pending.size(), 4u) << "one page of 11 rows moved";
    EXPECT_EQ(data.m_list.count(13), 1u) << "rows remain pending: a more row";
    EXPECT_EQ(data.m_list.count(100), 1u);
    EXPECT_EQ(data.m_list.count(111), 0u);
    // The result tells whether rows are still pending, so it is false both for the call that
    // empties the map and for one that finds it empty.
    EXPECT_FALSE(data.MovePending()) << "the last pending rows move and none remain";
    EXPECT_TRUE(data.m_pending.empty());
    EXPECT_FALSE(data.MovePending());

    data.ClearLists();
    data.AddEntries(three.data(), three.size(), false);
    EXPECT_EQ(data.m_list.count(13), 0u) << "nothing pending: no more row";
    data.ClearLists();
    const PartyBookingEntry largest = Entry(std::numeric_limits<int32_t>::max());
    data.AddEntries(&largest, 1, true);
    EXPECT_EQ(data.m_list.size(), 1u) << "no id follows the largest: no more row, nothing wraps";

    // A search result packet body: more byte, then entries, plus a cut trailing entry.
    std::vector<uint8_t> body = {0};
    for (int id : {20, 21}) {
        auto e = RawEntry(id, "R", 0, 40, 2, 0);
        body.insert(body.end(), e.begin(), e.end());
    }
    // Twenty bytes are less than one 48-byte entry, so they must add no third row.
    body.insert(body.end(), 20, 0xAB);
    data.ClearLists();
    data.OnSearchResult(body.data(), body.size());
    EXPECT_EQ(data.m_filterActive, 1);
    EXPECT_EQ(data.m_list.size(), 2u);
    EXPECT_EQ(data.m_list.at(20).place, "South Cave");
    // A more byte of 1 with no entry behind it still leaves m_more at 0.
    std::vector<uint8_t> empty = {1};
    data.OnSearchResult(empty.data(), empty.size());
    EXPECT_EQ(data.m_more, 0);

    // Only the job array of this throwaway entry is used; row 20 keeps its other texts.
    data.UpdateJobs(20, Entry(0, 1, 1, 0, {2, -1, -1, -1, -1, -1}).jobs);
    EXPECT_EQ(data.m_list.at(20).jobs, "m1713");
    data.RemoveEntry(20);
    EXPECT_EQ(data.m_list.count(20), 0u);
    data.Reset();
    EXPECT_TRUE(data.m_list.empty());
    EXPECT_EQ(data.m_more, 1);
    EXPECT_EQ(data.m_lastId, -1);
    EXPECT_EQ(data.m_regionNames.size(), 3u) << "the tables stay";
}

TEST_F(PartyBooking, FilterAndAlarm) {
    std::vector<std::string> events;
    auto& h = GetTableHooks();
    // Both hooks write to one vector, so the comparisons check the order of sound and chat line as
    // well as their content.
    h.playWave = [&](const char* wave) { events.push_back(std::string("wave ") + wave); };
    h.chatLine = [&](const char* text, uint32_t colour, int channel) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "chat %s %06X %d", text, colour, channel);
        events.push_back(buf);
    };
    data.m_alarmEnabled = 1;
    data.OnNewEntry(Entry(1, 10));
    EXPECT_EQ(events, (std::vector<std::string>{"wave party_alarm.wav", "chat m1753 FFFF00 14"}))
        << "no search made yet: always the alarm";
    // The arguments are level, map code and job; a 0 for map or job does not restrict the match.
    // Level 50 accepts entries from 50 to 65, both ends included.
    data.SetFilter(50, 0, 0);
    // Set by hand here; OnSearchResult sets it when a result arrives.
    data.m_filterActive = 1;
    for (auto [level, alarm] : {std::pair{49, false}, {50, true}, {65, true}, {66, false}}) {
        events.clear();
        data.OnNewEntry(Entry(1, level));
        EXPECT_EQ(events.size(), alarm ? 2u : 0u) << level;
    }
    // Map code 0x0101 and job 3 must both match, and the two refusals below change one of them
    // each.
    data.SetFilter(0, (1 << 8) | 1, 3);
    EXPECT_TRUE(data.MatchesFilter(Entry(1, 1, 1, 1, {3, -1, -1, -1, -1, -1})));
    EXPECT_FALSE(data.MatchesFilter(Entry(1, 1, 1, 0, {3, -1, -1, -1, -1, -1})));
    EXPECT_FALSE(data.MatchesFilter(Entry(1, 1, 1, 1, {4, -1, -1, -1, -1, -1})));
    // The map code is a signed field: a region byte past 127 is negative, no region of the tables,
    // and the code can never equal a positive filter.
    const PartyBookingEntry far = Entry(1, 1, 0x81, 0x01, {3, -1, -1, -1, -1, -1});
    EXPECT_EQ(far.mapCode, -0x7EFF);
    SPartyBookingInfo farRow;
    EXPECT_FALSE(data.MakeBookingInfo(far, farRow));
    data.SetFilter(0, 0x8101, 0);
    EXPECT_FALSE(data.MatchesFilter(far));
    EXPECT_TRUE(data.m_list.empty()) << "with the list window closed nothing is listed";

    // With the list window open: its own filter, held back while paged, then its alarm.
    static int window = 0;
    // The data's own filter still holds 0x8101 and would refuse these entries, so what is listed
    // now is decided by the window's hook alone.
    int alarms = 0;
    h.seekPartyListWindow = [] { return static_cast<ListWindowHandle>(&window); };
    h.listWindowAccepts = [](ListWindowHandle, const PartyBookingEntry& e) { return e.level >= 10; };
    h.listWindowAlarm = [&](ListWindowHandle) { ++alarms; };
    events.clear();
    // While m_more is set, an accepted entry goes to the pending rows instead of the list. Entry
    // 31 fails the window's level test and gives neither a row nor an alarm.
    data.m_more = 1;
    data.OnNewEntry(Entry(30, 20));
    data.OnNewEntry(Entry(31, 5));
    EXPECT_EQ(data.m_pending.count(30), 1u);
    EXPECT_EQ(data.m_pending.count(31), 0u);
    EXPECT_EQ(alarms, 1);
    data.m_more = 0;
    data.OnNewEntry(Entry(32, 20));
    EXPECT_EQ(data.m_list.count(32), 1u);
    // With the window open its own alarm takes the place of the wave and the chat line.
    EXPECT_TRUE(events.empty());
}

} // namespace
