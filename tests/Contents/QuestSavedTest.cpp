// The condition text of hunting entries, the saved check-box lists byte for byte and the ongoing
// list's replay snapshot: its layout, round trip, stored quests, short payloads and long entry lists.
#include "QuestFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<uint8_t>;

// Pushes the low byte first by shifting, so the payload does not depend on the byte order of the
// host: 2026 is 0x07EA and becomes EA 07.
void Put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Four bytes, lowest first: 0x01020304 becomes 04 03 02 01.
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
/// A quest header: id, active, entry count, deadline.
void Header(Bytes& b, uint32_t id, uint8_t active, int16_t count, uint16_t year = 2026, uint16_t month = 12,
            uint16_t day = 24, uint16_t hour = 18, uint16_t minute = 30) {
    // The fields add up to 24 bytes: 4 for the id, 1 for active, 1 filler, 2 for the count, 5
    // times 2 for the deadline and 6 zeros. The offsets in the tests below are built on that size.
    Put32(b, id);
    b.push_back(active);
    b.push_back(0);
    // A negative count keeps its bit pattern: -4 goes out as FC FF.
    Put16(b, uint16_t(count));
    for (uint16_t v : {year, month, day, hour, minute})
        Put16(b, v);
    b.insert(b.end(), 6, 0);
}
/// A hunting entry: key, flags, monster, levels, counts, a name in 24 bytes.
void Hunt(Bytes& b, uint32_t key, uint32_t flags, uint32_t mob, int16_t minLv, int16_t maxLv, uint16_t cur,
          uint16_t req, const std::string& name) {
    // Three 32-bit and four 16-bit fields make 20 bytes, and the name field brings an entry to 44.
    // Levels are signed, so -3 is stored as FD FF.
    Put32(b, key);
    Put32(b, flags);
    Put32(b, mob);
    Put16(b, uint16_t(minLv));
    Put16(b, uint16_t(maxLv));
    Put16(b, cur);
    Put16(b, req);
    // Cuts first and pads with zeros afterwards, so the field is 24 bytes long whatever the name.
    // A name of 24 or more characters fills it and leaves no terminator.
    std::string field = name.substr(0, 24);
    field.resize(24, '\0');
    b.insert(b.end(), field.begin(), field.end());
}

/// A quest script whose every quest has the title "Quest <id>".
const char* const kTitles = R"(
function GetOngoingQuestInfoByID(id) return true, 'Quest ' .. id, 'ico_ev', '', '', '', '', '', 0, 0 end
function GetOngoingDescription(id) end
function GetOngoingRewardInfo(id) end
function RecommendedQuestInfoLoad() end
function RecommendedQuestActiveLoad() end
)";

class QuestSaved : public QuestTest {
  protected:
    // Opened in binary so that the \r\n pairs reach the comparison unchanged. A file that is
    // missing reads as an empty string.
    std::string Read(const char* path) {
        std::ifstream in(std::filesystem::path(folder.Path()) / path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    Bytes Snapshot() {
        // Filled with 0xEE rather than zero: a byte the writer skips, filler included, then
        // differs from the zeros the tests expect.
        Bytes b(mgr->GetOngoingSnapshotSize(), 0xEE);
        mgr->WriteOngoingSnapshot(b.data());
        return b;
    }
};

} // namespace

TEST_F(QuestSaved, ConditionText) {
    // The "%d" at the end of a text must not reach the result: "수속성%d" comes out as "수속성". The
    // texts without that tail are used whole.
    Messages({{2263, "수속성%d"},
              {2264, "지속성%d"},
              {2266, "풍속성%d"},
              {2271, "언데드%d"},
              {2272, "무속성%d"},
              {2273, "중형"},
              {2275, "소형"},
              {2276, "불사형"},
              {2282, "인간형"},
              {2284, "용족"},
              {2285, "무형"}});
    using plat::codepage::K;
    const std::string atMost = "\xA1\xE5", atLeast = "\xA1\xE3";
    // A level range needs both bounds above zero and min below max, as in 5, 10. One zero bound
    // gives the one-sided form: 10, 0 has only a minimum, 0, 40 only a maximum. Equal, reversed or
    // negative bounds add nothing. Each condition text is followed by a space and the level part
    // begins with one, so the first mixed case has two spaces before "Lv.10".
    const struct {
        uint32_t flags;
        int min, max;
        std::string text;
    } cases[] = {
        {0, 0, 0, ""},
        {0x20000 | 0x10, 10, 0, K("수속성") + " " + K("소형") + " " + " Lv.10" + atLeast},
        {0, 5, 5, ""},
        {0, 5, 10, " Lv.5~Lv.10"},
        {0, 0, 40, " Lv.40" + atMost},
        {0, -1, 40, ""},
        {0, 10, 5, ""},
        {0, 3, -2, ""},
        // Conditions in the order of their table, not of their bits.
        {0x10000 | 0x8000 | 0x4000 | 0x80 | 0x20 | 0x4000000 | 0x2000000 | 0x40000, 0, 0,
         K("풍속성") + " " + K("무속성") + " " + K("언데드") + " " + K("중형") + " " + K("인간형") + " " +
             K("불사형") + " " + K("무형") + " " + K("용족") + " "},
        // Bits without a text.
        {0x1 | 0x2 | 0x4 | 0x8 | 0x8000000 | 0x80000000u, 0, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRenewQuestMgr::BuildQuestText(c.flags, c.min, c.max), c.text)
            << std::hex << c.flags << std::dec << " " << c.min << " " << c.max;
}

TEST_F(QuestSaved, AnEditedElementTextShorterThanItsMarkerIsNotOverCut) {
    // "%" and "d" are shorter than the two characters of the marker, so they become empty instead
    // of being cut past their start. Their separating spaces stay: two empty texts and "ab", each
    // with its space, make "  ab ".
    Messages({{2263, "%"}, {2264, "d"}, {2265, "ab%d"}});
    EXPECT_EQ(CRenewQuestMgr::BuildQuestText(0x20000 | 0x80000 | 0x100000, 0, 0), "  ab ");
}

TEST_F(QuestSaved, SavedListsAreWrittenByteForByte) {
    // The save does not create this folder; without it the save ends in an error box, which a
    // later test checks.
    std::filesystem::create_directories(std::filesystem::path(folder.Path()) / "SaveData");
    // The ids go in unsorted and come out ascending. Id 5 keeps its default simple view, so it
    // appears in none of the lists.
    for (uint32_t id : {2001u, 17u, 5u, 2147483648u})
        mgr->OngoingAt(id);
    mgr->SetOngoingSimpleView(2001, false);
    mgr->SetOngoingSimpleView(17, false);
    mgr->SaveOngoingSimpleViewList();
    EXPECT_EQ(Read("SaveData/OngoingSimpleViewList.lua"), "OngoingSimpleViewList = {}\r\n\r\n"
                                                          "OngoingSimpleViewList = \r\n{\r\n"
                                                          "\t17,\r\n\t2001,\r\n}");
    // 2147483648 is 0x80000000 and is written as a signed number, -2147483648. It still follows
    // 2001, because the order is that of the unsigned ids.
    mgr->SetOngoingSimpleView(2147483648u, false);
    mgr->SetOngoingSimpleView(17, true);
    mgr->SaveOngoingSimpleViewList();
    EXPECT_EQ(Read("SaveData/OngoingSimpleViewList.lua"), "OngoingSimpleViewList = {}\r\n\r\n"
                                                          "OngoingSimpleViewList = \r\n{\r\n"
                                                          "\t2001,\r\n\t-2147483648,\r\n}");
    for (uint32_t id : {2001u, 2147483648u})
        mgr->SetOngoingSimpleView(id, true);
    mgr->SaveOngoingSimpleViewList();
    EXPECT_EQ(Read("SaveData/OngoingSimpleViewList.lua"),
              "OngoingSimpleViewList = {}\r\n\r\nOngoingSimpleViewList = \r\n{\r\n}")
        << "a shorter list replaces the whole file";

    // This list names the inactive quests: 3001 is created active and left out, while 4294967295
    // has all 32 bits set and is written as -1.
    mgr->RecommendedAt(3002).active = false;
    mgr->RecommendedAt(3001);
    mgr->RecommendedAt(4294967295u).active = false;
    mgr->SaveRecommendedActiveList();
    EXPECT_EQ(Read("SaveData/RecommendedActiveList.lua"), "RecommendedActiveList = {}\r\n\r\n"
                                                          "RecommendedActiveList = \r\n{\r\n"
                                                          "\t3002,\r\n\t-1,\r\n}");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(QuestSaved, ASavedListTheClientReadsBackHidesItsQuests) {
    std::filesystem::create_directories(std::filesystem::path(folder.Path()) / "SaveData");
    mgr->OngoingAt(1001).simpleView = false;
    mgr->OngoingAt(1003).simpleView = false;
    mgr->SaveOngoingSimpleViewList();
    // The path is in lower case, with a backslash and no extension, yet it has to reach the file
    // saved as SaveData/OngoingSimpleViewList.lua.
    ASSERT_TRUE(lua.LoadFile("savedata\\OngoingSimpleViewList", false, true));
    // The comma after the last id adds no element in Lua, so two saved ids give length 2.
    EXPECT_EQ(Global("#OngoingSimpleViewList"), "2");
    EXPECT_EQ(Global("OngoingSimpleViewList[2]"), "1003");
}

TEST_F(QuestSaved, ASaveWithoutItsFolderIsReportedAndWritesNothing) {
    mgr->OngoingAt(3).simpleView = false;
    mgr->SaveOngoingSimpleViewList();
    EXPECT_EQ(boxes, std::vector<std::string>{"Error|SaveData\\OngoingSimpleViewList.lua"});
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.Path()) / "SaveData"));
}

TEST_F(QuestSaved, SnapshotLayout) {
    // An empty list still has its 32-bit count of zero.
    EXPECT_EQ(mgr->GetOngoingSnapshotSize(), 4u);
    EXPECT_EQ(Snapshot(), Bytes(4, 0));

    // Four different bytes in the id make a wrong byte order visible.
    CQuestInfo& q = mgr->OngoingAt(0x01020304);
    q.active = true;
    q.endYear = 2026;
    q.endMonth = 12;
    q.endDay = 24;
    q.endHour = 18;
    q.endMinute = 30;
    q.huntCount = 1;
    q.huntId[0] = 77;
    q.huntFlags[0] = 0x20010;
    q.huntMobId[0] = 0;
    q.huntMinLevel[0] = -3;
    q.huntMaxLevel[0] = 40;
    q.huntCurrent[0] = 2;
    q.huntRequired[0] = 10;
    std::snprintf(q.huntMobName[0], sizeof q.huntMobName[0], "%s", "A name longer than twenty-four bytes");
    // Added last but written first, since quests go out by ascending id and 9 is below 0x01020304.
    // Its zero deadline comes from the record's defaults.
    mgr->OngoingAt(9).active = false; // no entries
    Bytes want;
    Put32(want, 2);
    Header(want, 9, 0, 0, 0, 0, 0, 0, 0);
    Header(want, 0x01020304, 1, 1);
    Hunt(want, 77, 0x20010, 0, -3, 40, 2, 10, "A name longer than twenty-three"); // cut below
    // Skips the count (4), both headers (24 each) and the entry's 20 bytes before the name, then
    // 23 characters: offset 95, the last byte of the 96.
    want[4 + 24 + 24 + 20 + 23] = 0; // 23 characters and the terminator
    EXPECT_EQ(mgr->GetOngoingSnapshotSize(), 4u + 24 + 24 + 44);
    EXPECT_EQ(Snapshot(), want);
}

TEST_F(QuestSaved, SnapshotRoundTrip) {
    ASSERT_TRUE(LoadQuestScript(kTitles));
    CQuestInfo& a = mgr->OngoingAt(11);
    a.active = false;
    a.endYear = 2027;
    a.endHour = 23;
    a.huntCount = 3;
    for (int i = 0; i < 3; ++i) {
        a.huntId[i] = 100u + i;
        a.huntFlags[i] = 0x10u << i;
        a.huntMobId[i] = 1000u + i;
        // Gives -1, 0 and 1, so the sign has to survive the trip.
        a.huntMinLevel[i] = int16_t(i - 1);
        a.huntMaxLevel[i] = int16_t(50 + i);
        a.huntCurrent[i] = uint16_t(i);
        a.huntRequired[i] = uint16_t(10 + i);
        std::snprintf(a.huntMobName[i], sizeof a.huntMobName[i], "Boar %d", i);
    }
    mgr->OngoingAt(12).huntCount = 0;
    const Bytes snapshot = Snapshot();
    // A copy, because the record that the reference names goes away with ClearOngoing.
    const CQuestInfo before = a;

    mgr->ClearOngoing();
    mgr->ReadOngoingSnapshot(snapshot.data(), snapshot.size());
    ASSERT_EQ(mgr->ongoing.size(), 2u);
    const CQuestInfo& b = mgr->GetQuestInfo(11, nullptr);
    EXPECT_EQ(b.title, "Quest 11") << "the script's texts are added";
    // The label is not in the payload; it follows from the icon 'ico_ev' that the script returns.
    EXPECT_EQ(b.typeLabel, "EVENT QUEST");
    EXPECT_FALSE(b.active);
    EXPECT_EQ(b.endYear, 2027);
    EXPECT_EQ(b.endHour, 23);
    ASSERT_EQ(b.huntCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b.huntId[i], before.huntId[i]);
        EXPECT_EQ(b.huntFlags[i], before.huntFlags[i]);
        EXPECT_EQ(b.huntMobId[i], before.huntMobId[i]);
        EXPECT_EQ(b.huntMinLevel[i], before.huntMinLevel[i]);
        EXPECT_EQ(b.huntMaxLevel[i], before.huntMaxLevel[i]);
        EXPECT_EQ(b.huntCurrent[i], before.huntCurrent[i]);
        EXPECT_EQ(b.huntRequired[i], before.huntRequired[i]);
        EXPECT_STREQ(b.huntMobName[i], before.huntMobName[i]);
    }
    // Writing the restored quests again must give the same bytes, which also covers the fields not
    // compared one by one.
    EXPECT_EQ(Snapshot(), snapshot);
    EXPECT_TRUE(boxes.empty());
}

// A quest already held only takes the recorded state: its entries are stepped over, and the next
// header is read 24 + 88 bytes after its own.
TEST_F(QuestSaved, AStoredQuestOnlyTakesItsState) {
    ASSERT_TRUE(LoadQuestScript(kTitles));
    CQuestInfo& held = mgr->OngoingAt(7);
    held.title = "Held";
    held.huntCount = 1;
    held.huntMobId[0] = 1002;
    Bytes s;
    Put32(s, 2);
    // The recorded count is 2 while the held quest has 1 entry. Stepping by the held count would
    // take the "Bear" entry for the next header.
    Header(s, 7, 0, 2);
    Hunt(s, 1, 2, 3, 4, 5, 6, 7, "Wolf");
    Hunt(s, 8, 9, 10, 11, 12, 13, 14, "Bear");
    Header(s, 8, 1, 1);
    Hunt(s, 21, 0, 1100, 0, 0, 1, 5, "Crow");
    mgr->ReadOngoingSnapshot(s.data(), s.size());
    const CQuestInfo& seven = mgr->GetQuestInfo(7, nullptr);
    EXPECT_FALSE(seven.active);
    EXPECT_EQ(seven.title, "Held");
    EXPECT_EQ(seven.huntCount, 1);
    EXPECT_EQ(seven.huntMobId[0], 1002u);
    bool found = false;
    const CQuestInfo& eight = mgr->GetQuestInfo(8, &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(eight.huntId[0], 21u);
    EXPECT_EQ(eight.huntMobId[0], 1100u);
    EXPECT_STREQ(eight.huntMobName[0], "Crow");
}

// Counts that promise more than the payload holds: the complete quests are restored, the rest is
// not read. Entries beyond three are stepped over.
TEST_F(QuestSaved, ShortPayloadsAndLongEntryLists) {
    ASSERT_TRUE(LoadQuestScript(kTitles));
    Bytes s;
    Put32(s, 3);
    Header(s, 1, 1, 5);
    for (int i = 0; i < 5; ++i)
        Hunt(s, uint32_t(i), 0, uint32_t(500 + i), 0, 0, 0, 1, std::string(24, char('a' + i)));
    // A count of -4 is read as no entries, so the next header follows directly.
    Header(s, 2, 1, -4);
    Header(s, 3, 1, 2);
    Hunt(s, 30, 0, 3000, 0, 0, 0, 1, "Mole");
    Hunt(s, 31, 0, 3001, 0, 0, 0, 1, "Vole");
    // Offset of the third header, 272; the whole payload has 384 bytes.
    const size_t quest3 = 4 + 24 + 5 * 44 + 24;

    // A quest is restored only if its header and its full entry count fit. Quest 1 promises five
    // entries, so four of them (length 204) restore nothing, although only three would be kept.
    // Quest 3 likewise falls away when a single byte is missing.
    const struct {
        size_t length;
        std::vector<uint32_t> ids;
    } cases[] = {
        {s.size(), {1, 2, 3}},
        {s.size() - 1, {1, 2}},
        {quest3 + 24 + 44, {1, 2}},
        {quest3 + 23, {1, 2}},
        {quest3, {1, 2}},
        {4 + 24 + 4 * 44, {}},
        {4 + 23, {}},
        {3, {}},
        {0, {}},
    };
    for (const auto& c : cases) {
        mgr->ClearOngoing();
        std::vector<uint8_t> exact(s.begin(), s.begin() + std::ptrdiff_t(c.length)); // ASan sees overreads
        mgr->ReadOngoingSnapshot(exact.data(), exact.size());
        std::vector<uint32_t> ids;
        for (const auto& [id, q] : mgr->ongoing)
            ids.push_back(id);
        EXPECT_EQ(ids, c.ids) << c.length;
    }
    mgr->ClearOngoing();
    mgr->ReadOngoingSnapshot(s.data(), s.size());
    const CQuestInfo& one = mgr->GetQuestInfo(1, nullptr);
    EXPECT_EQ(one.huntCount, 3);
    EXPECT_EQ(one.huntMobId[2], 502u);
    // Building the string stops at a zero, so the record must add a terminator that the full field
    // in the payload does not have.
    EXPECT_EQ(std::string(one.huntMobName[2]), std::string(24, 'c')) << "a full 24-byte name";
    EXPECT_EQ(mgr->GetQuestInfo(2, nullptr).huntCount, 0);
    EXPECT_EQ(mgr->GetQuestInfo(3, nullptr).huntMobId[1], 3001u);
    // The count is taken from what was kept: 3, 0 and 2 entries make 5.
    EXPECT_EQ(mgr->GetOngoingSnapshotSize(), 4u + 3 * 24 + 5 * 44);

    // A count far beyond the bytes.
    Bytes huge;
    // The payload has 28 bytes, so the reader must stop at their end and not trust the count.
    Put32(huge, 0xFFFFFFFFu);
    Header(huge, 40, 1, 0);
    mgr->ClearOngoing();
    mgr->ReadOngoingSnapshot(huge.data(), huge.size());
    EXPECT_EQ(mgr->ongoing.size(), 1u);
}

TEST_F(QuestSaved, ReadingASnapshotRefreshesTheWindows) {
    auto* quests = static_cast<SpyWindow*>(g_windowMgr.MakeWindow(kWndRenewQuest));
    ASSERT_NE(quests, nullptr);
    // Drops what arrived while the window was made, so only the read's own message is counted.
    quests->m_msgs.clear();
    // A count of zero restores nothing but still has to refresh.
    const Bytes empty(4, 0);
    mgr->ReadOngoingSnapshot(empty.data(), empty.size());
    ASSERT_EQ(quests->m_msgs.size(), 1u);
    EXPECT_EQ(quests->m_msgs[0].msg, 23);
}
