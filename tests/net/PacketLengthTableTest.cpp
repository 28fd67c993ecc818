/*
 * Checks the packet length table in two ways: a walk over all rows confirms order and totals, and
 * single lookups probe ids at its edges. Connection framing relies on these lengths to find where
 * a packet ends.
 */
#include "net/PacketLengthTable.h"
#include "net/Connection.h"

#include <gtest/gtest.h>

TEST(PacketLengthTable, HoldsTheWholeGrid) {
    auto rows = CPacketLengthTable::Rows();
    ASSERT_EQ(rows.size(), 1421u);
    // The minimums start far above any real length, so the first row of each kind replaces them.
    int fixed = 0, variable = 0, flagged = 0, minFixed = 1 << 30, maxFixed = 0, minVar = 1 << 30, maxVar = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        // Strictly rising ids mean the table is sorted and has no duplicates.
        if (i > 0) {
            EXPECT_LT(rows[i - 1].id, r.id);
        }
        flagged += r.replay;
        // Length -1 marks a variable packet, whose minimum is the size of its fixed part.
        if (r.length == -1) {
            ++variable;
            minVar = std::min(minVar, r.minimum);
            maxVar = std::max(maxVar, r.minimum);
        } else {
            ++fixed;
            EXPECT_EQ(r.length, r.minimum);
            minFixed = std::min(minFixed, r.length);
            maxFixed = std::max(maxFixed, r.length);
        }
        // The left-out stretches hold no id.
        bool gap = (r.id >= 0x0300 && r.id <= 0x034F) || (r.id >= 0x0370 && r.id <= 0x03CF) ||
                   (r.id >= 0x03E0 && r.id <= 0x042F) || (r.id >= 0x0450 && r.id <= 0x07CF);
        EXPECT_FALSE(gap) << std::hex << r.id;
    }
    // The two kinds add up to the row count: 1152 + 269 = 1421.
    EXPECT_EQ(fixed, 1152);
    EXPECT_EQ(variable, 269);
    EXPECT_EQ(flagged, 630);
    EXPECT_EQ(rows.front().id, 0x0064);
    EXPECT_EQ(rows.back().id, 0x0B01);
    // A fixed packet can be a bare 2-byte id, while a variable one needs 4 bytes for id and length
    // word.
    EXPECT_EQ(minFixed, 2);
    EXPECT_EQ(maxFixed, 1042);
    EXPECT_EQ(minVar, 4);
    EXPECT_EQ(maxVar, 99);
}

// kind is 1 for fixed, 0 for variable and -1 for an id not in the table, which reports length 4.
struct LookupCase {
    int id;
    int kind;
    int length;
    int recorded;
};

TEST(PacketLengthTable, EdgeEntries) {
    // 0x0063 and 0x0B02 lie just outside the first and last rows. 0x10064 must stay unknown: cut
    // to 16 bits it would match 0x0064.
    const LookupCase cases[] = {
        {0x0064, 1, 55, 0}, {0x0B01, 1, 40, 0}, {0x0063, -1, 4, 0},  {0x0B02, -1, 4, 0}, {0x0073, 1, 11, 1},
        {0x02EB, 1, 13, 1}, {0x0436, 1, 19, 0}, {0x0065, 1, 17, 0},  {0x0821, 1, 2, 0},  {0x0AFD, 0, 8, 1},
        {0x006B, 0, 24, 0}, {0x0825, 0, 92, 0}, {0x02BF, -1, 4, 0},  {0x02C0, -1, 4, 0}, {0x09C5, 1, 1042, 0},
        {0x0242, 0, 99, 1}, {0x0B00, 1, 8, 1},  {0x0300, -1, 4, 0},  {0x07D7, 1, 8, 0},  {0x0000, -1, 4, 0},
        {0xFFFF, -1, 4, 0}, {-1, -1, 4, 0},     {0x10064, -1, 4, 0}, {0x035D, 0, 20, 0},
    };
    for (const auto& c : cases) {
        auto [kind, len] = CPacketLengthTable::Lookup(c.id);
        EXPECT_EQ(kind, c.kind) << std::hex << c.id;
        EXPECT_EQ(len, c.length) << std::hex << c.id;
        EXPECT_EQ(CPacketLengthTable::IsRecorded(c.id), c.recorded) << std::hex << c.id;
        EXPECT_EQ(IsFixedPacket(c.id), c.kind == 1) << std::hex << c.id;
    }
}

TEST(PacketLengthTable, SenderSizes) {
    // The sender's size for this id is 12, although Lookup does not know it; its neighbour 0x02c0
    // gets the usual 4.
    EXPECT_EQ(CConnection::GetPacketSize(0x02bf), 12);
    EXPECT_EQ(CConnection::GetPacketSize(0x02c0), 4);
    EXPECT_EQ(CConnection::GetPacketSize(0x0063), 4);
    EXPECT_EQ(CConnection::GetPacketSize(0x006B), 24);
    EXPECT_EQ(CConnection::GetPacketSize(0x0064), 55);
    EXPECT_EQ(CConnection::GetPacketSize(0x0821), 2);
    // The id is little-endian: bytes 36 04 read as 0x0436.
    EXPECT_EQ(PeekPacketId("\x36\x04"), 0x0436);
}
