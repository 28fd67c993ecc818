// The condition text of hunting entries, the two saved lists of the quest window's check boxes and
// the ongoing list's replay snapshot.
#include "Contents/RenewQuest/RenewQuestMgr.h"

#include "data/tables/MsgString.h"
#include "file/LineFile.h"
#include "platform/window/MessageBox.h"

#include <algorithm>
#include <cstring>

namespace {

/// The condition bits in the order the text lists them; the element rows end in "%d", which is cut.
constexpr struct {
    // Rows are tested from top to bottom, so the text follows the table and not the bit values:
    // flags 0x20010 give message 2263 first and message 2275 after it.
    uint32_t bit;
    int msgId;
    bool element;
} kConditions[] = {
    {0x20000, 2263, true},   {0x40000, 2266, true},   {0x80000, 2264, true},  {0x100000, 2265, true},
    {0x200000, 2269, true},  {0x400000, 2268, true},  {0x800000, 2267, true}, {0x1000000, 2270, true},
    {0x2000000, 2272, true}, {0x4000000, 2271, true}, {0x10, 2275, false},    {0x20, 2273, false},
    {0x40, 2274, false},     {0x80, 2282, false},     {0x100, 2277, false},   {0x200, 2279, false},
    {0x400, 2280, false},    {0x800, 2278, false},    {0x1000, 2281, false},  {0x2000, 2283, false},
    {0x4000, 2276, false},   {0x8000, 2285, false},   {0x10000, 2284, false},
};

/// "At most" and "at least" in the Korean code page.
constexpr const char kAtMost[] = "\xA1\xE5";
constexpr const char kAtLeast[] = "\xA1\xE3";

// A quest's header holds the id at 0, the state at 4, the entry count at 6 and five 16-bit
// deadline fields from 8 to 17; the remaining bytes are zero.
constexpr size_t kHeaderSize = 24;
// Twenty bytes of numbers followed by the 24-byte name field. The writer, the reader and the size
// calculation all depend on this value.
constexpr size_t kHuntSize = 44;
constexpr size_t kNameField = 24;

// Stores the low byte first, one byte at a time, so the layout depends on neither the machine's
// byte order nor the alignment of `p`: 0x1234 becomes 34 12.
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more shifted by
// 24 would not fit a signed int.
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

/// The hunting entries a record holds (its count kept to 0 .. 3).
int HuntsOf(const CQuestInfo& q) { return std::clamp<int>(q.huntCount, 0, CQuestInfo::kMaxHunts); }

/// The saved list's bytes: the table emptied, then filled with the ids, CR LF line ends.
std::string SavedList(const char* table, const std::vector<uint32_t>& ids) {
    // An empty id list still gives a complete script, with nothing between the braces of the
    // second assignment.
    std::string out = std::string(table) + " = {}\r\n\r\n" + table + " = \r\n{\r\n";
    // Ids are written as signed numbers, so 4294967295 appears as -1. The comma after the last id
    // is allowed in a Lua table.
    for (uint32_t id : ids)
        out += "\t" + std::to_string(static_cast<int32_t>(id)) + ",\r\n";
    out += "}";
    return out;
}

void WriteSavedList(const char* path, const char* table, const std::vector<uint32_t>& ids) {
    if (!WriteWholeFile(path, SavedList(table, ids)))
        plat::MessageBox("Error", path, plat::MB_ICONERROR);
}

} // namespace

// Each matching condition adds its message and a space, and the level range follows with a leading
// space of its own. Flags without a row are ignored, and no match and no range give an empty
// string.
std::string CRenewQuestMgr::BuildQuestText(uint32_t flags, int minLevel, int maxLevel) {
    std::string text;
    for (const auto& c : kConditions) {
        if (!(flags & c.bit))
            continue;
        // Works on a copy, so cutting the "%d" leaves the message table as it was.
        std::string msg = GetMsgString(c.msgId);
        // An edited table may hold a shorter text: never cut more than it has.
        if (c.element)
            msg.resize(msg.size() - std::min<size_t>(2, msg.size()));
        text += msg;
        text += ' ';
    }
    // A zero bound means that side is open: 0 and 50 give "Lv.50" with the "at most" sign, 10 and
    // 0 give "Lv.10" with the "at least" sign, 10 and 20 give "Lv.10~Lv.20".
    if (minLevel == 0 && maxLevel > 0)
        text += " Lv." + std::to_string(maxLevel) + kAtMost;
    else if (minLevel > 0 && maxLevel == 0)
        text += " Lv." + std::to_string(minLevel) + kAtLeast;
    else if (minLevel > 0 && maxLevel > minLevel)
        text += " Lv." + std::to_string(minLevel) + "~Lv." + std::to_string(maxLevel);
    return text;
}

// Only the exceptions are written, in ascending id order because the map is sorted; a list with
// every quest shown still rewrites the file, with an empty table.
void CRenewQuestMgr::SaveOngoingSimpleViewList() const {
    std::vector<uint32_t> ids;
    for (const auto& [id, q] : ongoing)
        if (!q.simpleView)
            ids.push_back(id);
    WriteSavedList("SaveData\\OngoingSimpleViewList.lua", "OngoingSimpleViewList", ids);
}

void CRenewQuestMgr::SaveRecommendedActiveList() const {
    std::vector<uint32_t> ids;
    for (const auto& [id, q] : recommended)
        if (!q.active)
            ids.push_back(id);
    WriteSavedList("SaveData\\RecommendedActiveList.lua", "RecommendedActiveList", ids);
}

// Counts entries through `HuntsOf`, as the writer does, so that both agree even on a record with
// an out-of-range count. Two quests with one and three entries need 4 + 2 * 24 + 4 * 44 = 228
// bytes.
uint32_t CRenewQuestMgr::GetOngoingSnapshotSize() const {
    uint64_t size = 4;
    for (const auto& [id, q] : ongoing)
        size += kHeaderSize + kHuntSize * static_cast<uint64_t>(HuntsOf(q));
    return static_cast<uint32_t>(size);
}

// The buffer must hold the size computed from this same list; a quest or hunting entry added
// between the two calls would make the write run past it.
void CRenewQuestMgr::WriteOngoingSnapshot(uint8_t* buffer) const {
    Put32(buffer, static_cast<uint32_t>(ongoing.size()));
    uint8_t* p = buffer + 4;
    for (const auto& [id, q] : ongoing) {
        const int k = HuntsOf(q);
        // Clears the header first, so the bytes no field covers are zero and not leftovers of the
        // caller's buffer.
        std::memset(p, 0, kHeaderSize);
        Put32(p, id);
        p[4] = q.active ? 1 : 0;
        Put16(p + 6, static_cast<uint16_t>(k));
        const uint16_t deadline[] = {q.endYear, q.endMonth, q.endDay, q.endHour, q.endMinute};
        for (int i = 0; i < 5; ++i)
            Put16(p + 8 + 2 * i, deadline[i]);
        p += kHeaderSize;
        for (int i = 0; i < k; ++i) {
            std::memset(p, 0, kHuntSize);
            Put32(p, q.huntId[i]);
            Put32(p + 4, q.huntFlags[i]);
            Put32(p + 8, q.huntMobId[i]);
            Put16(p + 12, static_cast<uint16_t>(q.huntMinLevel[i]));
            Put16(p + 14, static_cast<uint16_t>(q.huntMaxLevel[i]));
            Put16(p + 16, q.huntCurrent[i]);
            Put16(p + 18, q.huntRequired[i]);
            // Copies at most 23 bytes, which leaves the last byte of the cleared field as
            // terminator; a 30-byte name is stored as its first 23 bytes.
            const size_t n = strnlen(q.huntMobName[i], kNameField - 1);
            std::memcpy(p + 20, q.huntMobName[i], n);
            p += kHuntSize;
        }
    }
}

// Walks the quests with `p` as the read position. A quest already in the list takes only its state
// from the snapshot, while an unknown one is rebuilt and passed to `LoadOngoingQuestInfo`.
void CRenewQuestMgr::ReadOngoingSnapshot(const uint8_t* data, size_t length) {
    if (data && length >= 4) {
        const uint32_t n = Get32(data);
        size_t p = 4;
        for (uint32_t q = 0; q < n; ++q) {
            // The subtraction cannot wrap: `p` starts at 4 with at least 4 bytes present, and it
            // moves on only over bytes already checked.
            if (length - p < kHeaderSize)
                break;
            const uint8_t* h = data + p;
            const uint32_t id = Get32(h);
            // The count is read as signed, so 0xFFFF is -1 and counts as no entries. The check
            // below divides the bytes left by the entry size: 100 bytes hold two whole entries.
            const int k = static_cast<int16_t>(Get16(h + 6));
            const size_t entries = k > 0 ? static_cast<size_t>(k) : 0;
            // A quest whose entries are not all there is not read at all.
            if ((length - p - kHeaderSize) / kHuntSize < entries)
                break;
            p += kHeaderSize;
            auto stored = ongoing.find(id);
            if (stored != ongoing.end()) {
                stored->second.active = h[4] != 0;
                // The entries must be stepped over even though they are not used, or the next
                // header would be read from the middle of this quest.
                p += kHuntSize * entries;
                continue;
            }
            CQuestInfo record;
            record.active = h[4] != 0;
            record.endYear = Get16(h + 8);
            record.endMonth = Get16(h + 10);
            record.endDay = Get16(h + 12);
            record.endHour = Get16(h + 14);
            record.endMinute = Get16(h + 16);
            // The record holds three entries; further ones are stepped over.
            const size_t kept = std::min<size_t>(entries, CQuestInfo::kMaxHunts);
            record.huntCount = static_cast<int8_t>(kept);
            for (size_t i = 0; i < entries; ++i, p += kHuntSize) {
                if (i >= kept)
                    continue;
                const uint8_t* e = data + p;
                record.huntId[i] = Get32(e);
                record.huntFlags[i] = Get32(e + 4);
                record.huntMobId[i] = Get32(e + 8);
                record.huntMinLevel[i] = static_cast<int16_t>(Get16(e + 12));
                record.huntMaxLevel[i] = static_cast<int16_t>(Get16(e + 14));
                record.huntCurrent[i] = Get16(e + 16);
                record.huntRequired[i] = Get16(e + 18);
                const char* name = reinterpret_cast<const char*>(e + 20);
                // A name filling all 24 bytes has no terminator in the snapshot; the record's
                // 51-byte array starts zeroed, so the copy is still terminated.
                std::memcpy(record.huntMobName[i], name, strnlen(name, kNameField));
            }
            LoadOngoingQuestInfo(id, record);
        }
    }
    // Runs once after the whole list, since storing a quest does not refresh the windows, and also
    // when there was no data to read.
    RefreshWindows();
}
