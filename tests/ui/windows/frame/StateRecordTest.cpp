/*
 * Checks that state records are written byte for byte as expected and that a reader walks them
 * back without leaving the buffer. A record is a two-byte type and a four-byte length, both low
 * byte first, then that many payload bytes, and a stream is records end to end. Next hands out
 * records until it returns false, and Overrun then tells a cut stream from a clean end.
 */
#include "ui/windows/frame/StateRecord.h"

#include <gtest/gtest.h>

using Bytes = std::vector<uint8_t>;

TEST(StateRecords, MakeAndAppendWriteTheLayout) {
    const uint8_t payload[] = {0xAA, 0xBB, 0xCC};
    EXPECT_EQ(MakeStateRecord(7, payload, 0), (Bytes{0x07, 0, 0, 0, 0, 0}));
    EXPECT_EQ(MakeStateRecord(7, nullptr, 0), (Bytes{0x07, 0, 0, 0, 0, 0}));
    // 20001 is 0x4E21, so the type is stored as 21 4E.
    EXPECT_EQ(MakeStateRecord(20001, payload, 3), (Bytes{0x21, 0x4E, 0x03, 0, 0, 0, 0xAA, 0xBB, 0xCC}));

    Bytes stream = MakeStateRecord(1, payload, 2);
    const Bytes before = stream;
    AppendStateRecord(stream, {});
    EXPECT_EQ(stream, before);
    AppendStateRecord(stream, MakeStateRecord(0xFFFF, payload, 1));
    EXPECT_EQ(stream, (Bytes{0x01, 0, 0x02, 0, 0, 0, 0xAA, 0xBB, 0xFF, 0xFF, 0x01, 0, 0, 0, 0xAA}));
}

TEST(StateRecords, ReaderWalksAndStopsAtAnOverrun) {
    // Two whole records, then the given tail.
    const Bytes head = {0x05, 0, 0x01, 0, 0, 0, 0x11, 0x06, 0, 0, 0, 0, 0};
    // In the row near 4 GiB, 0xFFFFFFFF plus the 6-byte header would wrap to 5 in 32 bits and seem
    // to fit the 7 bytes left, so a wrapping bounds check would fail here.
    struct Case {
        const char* what;
        Bytes tail;
        int records;
        bool overrun;
    } cases[] = {
        {"clean end", {}, 2, false},
        {"header cut", {0x09, 0, 0x01}, 2, true},
        {"payload longer than the rest", {0x09, 0, 0x05, 0, 0, 0, 1, 2, 3, 4}, 2, true},
        {"length near 4 GiB", {0x09, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1}, 2, true},
        {"empty record at the end", {0x09, 0, 0, 0, 0, 0}, 3, false},
    };
    for (const Case& c : cases) {
        Bytes stream = head;
        stream.insert(stream.end(), c.tail.begin(), c.tail.end());
        CStateRecordReader reader(stream);
        SStateRecordHeader h;
        const uint8_t* payload = nullptr;
        std::vector<int> types;
        while (reader.Next(h, payload)) {
            types.push_back(h.type);
            ASSERT_LE(payload + h.length, stream.data() + stream.size()) << c.what;
        }
        EXPECT_EQ(static_cast<int>(types.size()), c.records) << c.what;
        EXPECT_EQ(reader.Overrun(), c.overrun) << c.what;
        EXPECT_EQ(types[1], 6) << c.what;
        EXPECT_FALSE(reader.Next(h, payload)) << c.what; // the walk stays ended
    }
    // A null buffer counts as empty even with a size of 10: no record and no overrun.
    CStateRecordReader none(nullptr, 10);
    SStateRecordHeader h;
    const uint8_t* payload = nullptr;
    EXPECT_FALSE(none.Next(h, payload));
    EXPECT_FALSE(none.Overrun());
}
