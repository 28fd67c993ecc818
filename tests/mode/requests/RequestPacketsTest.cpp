// The mode's request packets, byte for byte as the wire layouts give them.
#include "mode/game/requests/RequestPackets.h"
#include "Packets.h"
#include "data/tables/ItemRecord.h"
#include "mode/game/requests/RequestTable.h"
#include "net/Connection.h"
#include "net/PacketLengthTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nettest::Wire;

namespace {

// Text goes through the same pointer-sized arguments as numbers, so a case holds only the address.
// The characters must stay alive until the packet has been built; string literals and the
// namespace-scope k30 both do.
intptr_t T(const char* text) { return reinterpret_cast<intptr_t>(text); }

// One message number, its three raw arguments and the complete packet expected, the two id bytes
// included. Comparing whole vectors catches a wrong length as well as a wrong field.
struct SimpleCase {
    int message;
    intptr_t a, b, c;
    std::vector<uint8_t> bytes;
};

// Longer than a 24-byte name field, so message 145 must cut it to 23 characters and a zero. It
// lives at namespace scope because the case table keeps its c_str() pointer.
const std::string k30(30, 'n');

} // namespace

// Looks each message up in the row table and lets the generic builder fill the packet from that
// row. A row decides which argument goes to which field and at what width, so the order of a, b
// and c often differs from the order on the wire: message 23 with a = 3 and b = 110000 sends
// 110000 first as 32 bits, then 3 as one byte.
TEST(SimpleRequests, ArgumentsLandInTheirFields) {
    // Two values that occur in no argument, so their place in a packet proves they came from the
    // context. Message 119 appends both after its argument; message 289 sends only the first and
    // ignores its arguments 1, 2 and 3.
    const gamereq::SRequestContext ctx{0x11223344u, 0x55667788u};
    // Narrow fields keep the low bits of an argument: 300 is 0x12C, so message 139 sends 0x2C =
    // 44, and 0x10001 becomes 1 in the 16-bit field of message 293. Messages 37 and 38 share a
    // packet id and differ just in a constant last byte. Message 156 turns the text "4021" into
    // the number 4021, and message 157 accepts a zero pointer and sends 24 zero bytes.
    const SimpleCase cases[] = {
        {14, 0x01020304, 0, 0, Wire().U16(0x00cc).U32(0x01020304).bytes},
        {15, 9, 9, 9, Wire().U16(0x00ce).bytes},
        {23, 3, 110000, 0, Wire().U16(0x00b8).U32(110000).U8(3).bytes},
        {37, 77, 0, 0, Wire().U16(0x00c5).U32(77).U8(1).bytes},
        {38, 77, 0, 0, Wire().U16(0x00c5).U32(77).U8(0).bytes},
        {46, T("Mira"), 5, 0, Wire().U16(0x00e0).U32(5).Text("Mira", 24).bytes},
        {74, T("velmor.gat"), 2, 0, Wire().U16(0x011b).U16(2).Text("velmor.gat", 16).bytes},
        // a map name fills its whole field, a name keeps its last byte zero
        {92, T("eastreach_fields1"), 150, 120,
         Wire().U16(0x0140).Text("eastreach_fields", 16).U16(150).U16(120).bytes},
        {119, 42, 0, 0, Wire().U16(0x0170).U32(42).U32(0x11223344u).U32(0x55667788u).bytes},
        {124, 7, 9, 0, Wire().U16(0x017c).U16(9).U16(7).bytes},
        {128, 0, 0, 0, Wire().U16(0x018a).U16(0).bytes},
        {139, 300, 0x1234, 0, Wire().U16(0x0361).U16(0x1234).U8(44).bytes},
        {145, T(k30.c_str()), 0, 0, Wire().U16(0x01a5).Text(std::string(23, 'n'), 24).bytes},
        {156, T("4021"), 0, 0, Wire().U16(0x0843).U32(4021).bytes},
        {157, 0, 0, 0, Wire().U16(0x01bb).Zeros(24).bytes},
        {185, 2, 0, 0, Wire().U16(0x022d).U16(0).U8(2).bytes},
        {208, 4, 6, 0, Wire().U16(0x025b).U16(6).U16(4).bytes},
        {254, 99, 0, 0, Wire().U16(0x02d8).U32(0).U32(99).bytes},
        {257, 12, 0x0A0B0C0D, 0, Wire().U16(0x0443).U32(0x0A0B0C0D).U16(12).bytes},
        {260, 8, 1, 0, Wire().U16(0x07d7).U32(8).U8(1).U8(0).bytes},
        {289, 1, 2, 3, Wire().U16(0x09b4).U32(0x11223344u).bytes},
        {293, 0x10001, 3, 0, Wire().U16(0x0a06).U16(1).U16(3).bytes},
        {305, 0, 0, 0, Wire().U16(0x02cf).U32(3).bytes},
    };
    for (const SimpleCase& k : cases) {
        const gamereq::SRequestRow* row = gamereq::FindSimpleRequest(k.message);
        // An assertion, not an expectation, because the next line dereferences the row.
        ASSERT_NE(row, nullptr) << k.message;
        EXPECT_EQ(gamereq::BuildSimpleRequest(*row, k.a, k.b, k.c, ctx), k.bytes) << "message " << k.message;
    }
    // messages with a case of their own have no row
    for (int m : {1, 16, 32, 61, 142, 148, 273})
        EXPECT_EQ(gamereq::FindSimpleRequest(m), nullptr) << m;
}

// Checks the row table against the packet length table, so that a row added with a missing or
// extra field fails here even if no case above covers its message.
TEST(SimpleRequests, EveryRowHasTheLengthOfItsFixedPacket) {
    // Starting at 0 requires the first message number to be positive. The strict comparison in the
    // loop then rules out duplicates as well as rows out of order.
    int previous = 0;
    for (const gamereq::SRequestRow& row : gamereq::SimpleRequestRows()) {
        EXPECT_GT(row.message, previous) << "rows out of order at " << row.message;
        previous = row.message;
        // A length can only be compared for an id whose packet has a fixed size, so the test stops
        // here for any other id.
        ASSERT_TRUE(IsFixedPacket(row.packetId)) << std::hex << row.packetId;
        // The left side is worked out from the row's own fields and the right side comes from the
        // length table, two separate sources that have to agree.
        EXPECT_EQ(gamereq::RequestRowLength(row), CConnection::GetPacketSize(row.packetId))
            << "message " << row.message;
    }
}

// Covers builders that have a function of their own instead of a row. Only sizes are compared, so
// most argument values are arbitrary; they matter where they steer the layout or reach an edge,
// such as the null password, the null repair entry and the two choices given to CartChoice. A new
// builder for a fixed packet belongs in this list.
TEST(RequestPackets, FixedPacketsMatchTheLengthTable) {
    // Seven bytes, the entry handed to ShortcutSlot as a bare pointer; no length goes with it, so
    // a shorter array would be read past its end.
    const uint8_t entry[7] = {1, 2, 3, 4, 5, 6, 7};
    const uint32_t ids[3] = {1, 2, 3};
    const std::vector<std::vector<uint8_t>> packets = {
        gamereq::DropItem(2, 1),
        gamereq::EquipItem(2, 16),
        gamereq::TakeOffItem(2),
        gamereq::UseItem(2, 1),
        gamereq::SwapSetPut(2, 1),
        gamereq::SwapSetTake(2),
        gamereq::SwapSets(),
        gamereq::SwapSetRequest(3),
        gamereq::SkillUp(5),
        gamereq::SkillOnTarget(1, 5, 9),
        gamereq::SkillOnCell(1, 5, 3, 4, 0),
        gamereq::SkillText(1, 5, 3, 4, "x"),
        gamereq::ActOnTarget(9, 7),
        gamereq::Walk(1, 2, 0),
        gamereq::U32Request(0x01e5, 1),
        gamereq::PetCommand(1),
        gamereq::ItemMove(0x0364, 1, 1),
        gamereq::ItemMove(0x09e4, 1, 1),
        gamereq::CartChoice(1, 0),
        gamereq::CartChoice(1, 5),
        gamereq::ChatRoomJoin(1, nullptr),
        gamereq::NameRequest(0x02c4, "a"),
        gamereq::PartyInviteAnswer(1, true),
        gamereq::PartyExpel(1, "a"),
        gamereq::PartyRequest0198(1, 2, 3),
        gamereq::PartyCreate("p", 1, 0),
        gamereq::ChatBan(1, 0, 5),
        gamereq::RequestAnswer(0x01e3, 1, 2, 3),
        gamereq::ThreeU32(0x0208, 1, 2, 3),
        gamereq::NpcContact(1, 0),
        gamereq::StatusUp(13, 1),
        gamereq::NpcNumber(1, 2),
        gamereq::U16Request(0x017a, 4),
        gamereq::MakeItem(1, "1", "2", "3"),
        gamereq::Repair(nullptr, 0),
        gamereq::ShortcutSlot(1, entry),
        gamereq::GuildNameConfirm("g", ""),
        gamereq::GuildLeave(1, 2, 3, "t", ""),
        gamereq::GuildExpel(ids, "t", ""),
        gamereq::GuildCreate(1, "g"),
        gamereq::GuildNotice(1, "s", "n", ""),
        gamereq::MailRequest(0x09ea, 1, 2),
        gamereq::TwoU16(0x0a04, 1, 2),
        gamereq::MailText(1, "x"),
        gamereq::NameRequest(0x0a08, "x"),
        gamereq::ThreeU32(0x0168, 1, 2, 3),
    };
    for (const auto& p : packets) {
        // Both id bytes must exist before they are read below.
        ASSERT_GE(p.size(), 2u);
        // The id is stored low byte first: a walk packet starts 0x5f, 0x03 and gives 0x5f | 0x03
        // << 8 = 0x035f. The shift binds tighter than the or, so no parentheses are needed.
        const int id = p[0] | p[1] << 8;
        ASSERT_TRUE(IsFixedPacket(id)) << std::hex << id;
        EXPECT_EQ(p.size(), CConnection::GetPacketSize(id)) << std::hex << id;
    }
}

// Compares complete packets where an argument is packed, clamped, cut or converted. In the walk
// case, 150 and 120 take ten bits each and the direction four: 0010010110 0001111000 0011 regroups
// into 0x25, 0x87, 0x83. Chat ban minutes are held between 0 and 30000, and a material text that
// is no number becomes 0.
TEST(RequestPackets, FieldsOfTheItemSkillAndServiceRequests) {
    // Thirteen different byte values, so a shifted or swapped part of the repair entry shows.
    // Without an entry the same 13 bytes are 0xFFFF followed by 11 zeros.
    const uint8_t repair[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    // The length in a variable packet counts the whole packet: the text "yes" gives 2 + 2 + 4 + 3
    // = 11, and the cut text 8 + 361 = 369, with no closing zero. The room packet comes to 2 + 2 +
    // 2 + 1 + 8 + 11 = 26. Item 0 in MakeItem clears its materials too, giving eight zero bytes.
    const struct {
        const char* what;
        std::vector<uint8_t> built, expected;
    } cases[] = {
        {"drop", gamereq::DropItem(5, 3), Wire().U16(0x0363).U16(5).U16(3).bytes},
        {"use", gamereq::UseItem(7, 2000001), Wire().U16(0x0439).U16(7).U32(2000001).bytes},
        {"skill on target", gamereq::SkillOnTarget(3, 28, 150001),
         Wire().U16(0x0438).U16(3).U16(28).U32(150001).bytes},
        {"skill on cell", gamereq::SkillOnCell(5, 89, 150, 120, 1),
         Wire().U16(0x0af4).U16(5).U16(89).U16(150).U16(120).U8(1).bytes},
        // x 150 = 0b10010110, y 120 = 0b01111000, direction 3
        {"walk", gamereq::Walk(150, 120, 3), Wire().U16(0x035f).U8(0x25).U8(0x87).U8(0x83).bytes},
        {"trap text cut at 79", gamereq::SkillText(1, 220, 10, 11, std::string(100, 'w')),
         Wire().U16(0x0367).U16(1).U16(220).U16(10).U16(11).Text(std::string(79, 'w'), 80).bytes},
        {"chat ban above the limit", gamereq::ChatBan(9, 1, 30001),
         Wire().U16(0x0149).U32(9).U8(1).U16(30000).bytes},
        {"chat ban below zero", gamereq::ChatBan(9, 0, -4), Wire().U16(0x0149).U32(9).U8(0).U16(0).bytes},
        {"make item", gamereq::MakeItem(998, "1010", "7", "x"),
         Wire().U16(0x018e).U16(998).U16(1010).U16(7).U16(0).bytes},
        {"make nothing", gamereq::MakeItem(0, "1010", "7", "9"), Wire().U16(0x018e).Zeros(8).bytes},
        {"npc text", gamereq::NpcText(110001, "yes"),
         Wire().U16(0x01d5).U16(11).U32(110001).Text("yes", 3).bytes},
        {"npc text cut", gamereq::NpcText(1, std::string(400, 'q')),
         Wire().U16(0x01d5).U16(369).U32(1).Text(std::string(361, 'q'), 361).bytes},
        {"repair", gamereq::Repair(repair, sizeof repair),
         Wire().U16(0x01fd).Raw({1, 2, 3, 4, 5, 6, 7, 8}).Raw({9, 10, 11, 12}).U8(13).bytes},
        {"repair none", gamereq::Repair(nullptr, 0), Wire().U16(0x01fd).U16(0xFFFF).Zeros(11).bytes},
        {"cart 0x01af", gamereq::CartChoice(2, 0), Wire().U16(0x01af).U16(2).bytes},
        {"cart 0x0980", gamereq::CartChoice(2, 70), Wire().U16(0x0980).U32(70).U8(2).bytes},
        {"room join", gamereq::ChatRoomJoin(31, "secret-word"),
         Wire().U16(0x00d9).U32(31).Text("secret-w", 8).bytes},
        {"room", gamereq::ChatRoomSetup(0x00d5, 20, 1, "pw", "Velmor talk"),
         Wire().U16(0x00d5).U16(26).U16(20).U8(1).Text("pw", 8).Text("Velmor talk", 11).bytes},
        {"party 0x0198", gamereq::PartyRequest0198(3, 4, 77), Wire().U16(0x0198).U16(3).U16(4).U16(1).bytes},
        {"party create", gamereq::PartyCreate("Eastreach", 1, 0),
         Wire().U16(0x01e8).Text("Eastreach", 24).U8(1).U8(0).bytes},
    };
    // Expectations let the remaining cases run after a mismatch, and the label tells which one
    // failed.
    for (const auto& k : cases)
        EXPECT_EQ(k.built, k.expected) << k.what;
}

namespace {
// Builds n records whose fields lie in separate ranges, so a builder that mixes two of them up
// fails. Items(2) holds index 2, count 10, price 1000, id 501 and index 3, count 11, price 2000,
// id 502. The argument must not be negative, since the cast would turn it into a huge size.
std::vector<CItemRecord> Items(int n) {
    std::vector<CItemRecord> items(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        items[i].m_index = 2 + i;
        items[i].m_count = 10 + i;
        items[i].m_price = 1000 * (i + 1);
        // The id goes in through the record's setter, while the other fields are written directly.
        items[i].SetItemId(501 + i);
    }
    return items;
}
} // namespace

// The list packets differ in header size, entry size and the order inside an entry, so each is
// written out in full for two records. After that the size limit is tested from both sides.
TEST(RequestPackets, ListsCarryTheirEntriesAndStopAt2048Bytes) {
    const std::vector<CItemRecord> two = Items(2);
    // The count comes before the id here, and the length is 4 + 2 * 4 = 12.
    EXPECT_EQ(gamereq::BuyList(two), Wire().U16(0x00c8).U16(12).U16(10).U16(501).U16(11).U16(502).bytes);
    // Selling names the inventory index instead of the item id and puts it before the count.
    EXPECT_EQ(gamereq::SellList(two), Wire().U16(0x00c9).U16(12).U16(2).U16(10).U16(3).U16(11).bytes);
    EXPECT_EQ(gamereq::SpecialShopBuyList(6, two),
              Wire().U16(0x0288).U16(18).U32(6).U16(2).U16(10).U16(501).U16(11).U16(502).bytes);
    // The entry is the reverse of the one in SellList, count first and index second, after a
    // 12-byte header: 12 + 2 * 4 = 20.
    EXPECT_EQ(gamereq::VendingBuy(40, 5, two),
              Wire().U16(0x0801).U16(20).U32(40).U32(5).U16(10).U16(2).U16(11).U16(3).bytes);
    // With nothing chosen the result is an empty vector, not a bare header. MergeSellList below
    // behaves differently and still builds its 12 bytes.
    EXPECT_TRUE(gamereq::VendingBuy(40, 5, {}).empty());
    EXPECT_EQ(
        gamereq::BuyingStoreSell(40, 5, two),
        Wire().U16(0x0819).U16(24).U32(40).U32(5).U16(2).U16(501).U16(10).U16(3).U16(502).U16(11).bytes);
    // The flag picks both the packet id and the entry. False gives six bytes, id and 32-bit count,
    // so 4 + 2 * 6 = 16; true adds the index behind them, so 4 + 2 * 8 = 20.
    EXPECT_EQ(gamereq::SpecialShopPurchase(false, two),
              Wire().U16(0x09d6).U16(16).U16(501).U32(10).U16(502).U32(11).bytes);
    EXPECT_EQ(gamereq::SpecialShopPurchase(true, two),
              Wire().U16(0x0aaa).U16(20).U16(501).U32(10).U16(2).U16(502).U32(11).U16(3).bytes);
    // The second 32-bit field is 1 when entries follow and 0 for the empty list.
    EXPECT_EQ(gamereq::MergeSellList(9, two),
              Wire().U16(0x07e4).U16(20).U32(9).U32(1).U16(2).U16(10).U16(3).U16(11).bytes);
    EXPECT_EQ(gamereq::MergeSellList(9, {}), Wire().U16(0x07e4).U16(12).U32(9).U32(0).bytes);

    // 4 + 4 * 511 = 2048 bytes go; one entry more is refused whole
    EXPECT_EQ(gamereq::BuyList(Items(511)).size(), 2048u);
    // 4 + 4 * 512 = 2052 bytes is over the limit, and the list is refused instead of being
    // shortened.
    EXPECT_TRUE(gamereq::BuyList(Items(512)).empty());
    EXPECT_TRUE(gamereq::SellList(Items(512)).empty());
    // The 85 bytes before the entries are id, length, 80-byte title and flag. With 245 entries of
    // 8 bytes the packet has 2045 bytes; one more would make 2053.
    EXPECT_EQ(gamereq::VendingSetup("t", true, Items(245)).size(), 85u + 8 * 245);
    EXPECT_TRUE(gamereq::VendingSetup("t", true, Items(246)).empty());
    // The wider entries reach the limit with half as many records: 4 + 8 * 256 = 2052.
    EXPECT_TRUE(gamereq::SpecialShopPurchase(true, Items(256)).empty());
}

// Follows title, flag and entries through the four set-up packets. Each title field is 80 bytes
// wide, and the vending entries name an inventory index where the buying entries name an item id.
TEST(RequestPackets, StoreSetupsCarryTitleFlagAndEntries) {
    std::vector<CItemRecord> items = Items(2);
    items[1].m_index = 0; // an empty set-up slot keeps its place as zeros
    const std::string longTitle(90, 'T');
    // The 90-character title is cut to 79 and a zero. The emptied second slot still counts: 85 + 2
    // * 8 = 101 bytes, the last eight of them zero, although its record still holds a count and a
    // price.
    EXPECT_EQ(gamereq::VendingSetup(longTitle, true, items), Wire()
                                                                 .U16(0x01b2)
                                                                 .U16(101)
                                                                 .Text(std::string(79, 'T'), 80)
                                                                 .U8(1)
                                                                 .U16(2)
                                                                 .U16(10)
                                                                 .U32(1000)
                                                                 .Zeros(8)
                                                                 .bytes);
    // an empty list sends the title with the flag 0; a closing one no title
    EXPECT_EQ(gamereq::VendingSetup("Velmor goods", true, {}),
              Wire().U16(0x01b2).U16(85).Text("Velmor goods", 80).U8(0).bytes);
    // Closing blanks the title and clears the flag, yet the entries given are still written, so
    // the length is 85 + 8 = 93.
    EXPECT_EQ(gamereq::VendingSetup("Velmor goods", false, Items(1)),
              Wire().U16(0x01b2).U16(93).Zeros(80).U8(0).U16(2).U16(10).U32(1000).bytes);
    // The limit of 50000 comes ahead of the flag and title here, which makes the header 89 bytes
    // and the packet 89 + 8 = 97.
    EXPECT_EQ(
        gamereq::BuyingStoreSetup("Wanted", true, 50000, Items(1)),
        Wire().U16(0x0811).U16(97).U32(50000).U8(1).Text("Wanted", 80).U16(501).U16(10).U32(1000).bytes);
    EXPECT_EQ(gamereq::NewVendingSetup("New", 3, 4, Items(1)),
              Wire().U16(0x0a7f).U16(96).Text("New", 80).U16(3).U16(4).U16(2).U16(10).U32(1000).bytes);
    // The 700 is followed by four zero bytes before the title: 2 + 2 + 4 + 4 + 80 + 2 + 2 + 8 =
    // 104.
    EXPECT_EQ(gamereq::NewBuyingStoreSetup("Buy", 700, 5, 6, Items(1)), Wire()
                                                                            .U16(0x0a92)
                                                                            .U16(104)
                                                                            .U32(700)
                                                                            .U32(0)
                                                                            .Text("Buy", 80)
                                                                            .U16(5)
                                                                            .U16(6)
                                                                            .U16(501)
                                                                            .U16(10)
                                                                            .U32(1000)
                                                                            .bytes);
}

// A tag is put in front of the text and shares its field, so the text loses as many characters as
// the tag has. With three tag characters, the 60-byte field keeps 56 of the text, the 120-byte
// field 116 and the 40-byte field 36, each with a zero behind.
TEST(RequestPackets, GuildTextsKeepTheirLastByteZero) {
    const std::string tag = "|05";
    const struct {
        const char* what;
        std::vector<uint8_t> built, expected;
    } cases[] = {
        {"notice with tag", gamereq::GuildNotice(3, std::string(70, 's'), std::string(130, 'n'), tag),
         Wire()
             .U16(0x016e)
             .U32(3)
             .Text(tag + std::string(56, 's'), 60)
             .Text(tag + std::string(116, 'n'), 120)
             .bytes},
        {"notice plain", gamereq::GuildNotice(3, std::string(70, 's'), "hi", ""),
         Wire().U16(0x016e).U32(3).Text(std::string(59, 's'), 60).Text("hi", 120).bytes},
        {"name confirm", gamereq::GuildNameConfirm(std::string(45, 'g'), tag),
         Wire().U16(0x015d).Text(tag + std::string(36, 'g'), 40).bytes},
        {"leave", gamereq::GuildLeave(1, 2, 3, "bye", ""),
         Wire().U16(0x0159).U32(1).U32(2).U32(3).Text("bye", 40).bytes},
        {"create", gamereq::GuildCreate(77, std::string(24, 'G')),
         Wire().U16(0x0165).U32(77).Text(std::string(23, 'G'), 24).bytes},
    };
    for (const auto& k : cases)
        EXPECT_EQ(k.built, k.expected) << k.what;
}

// Tries the guild builders at their size limit of 2048 bytes; anything larger comes back as an
// empty vector.
TEST(RequestPackets, GuildListsAndDataAreBounded) {
    const uint8_t data[3] = {7, 8, 9};
    EXPECT_EQ(gamereq::GuildData(data, 3), Wire().U16(0x0153).U16(7).Raw({7, 8, 9}).bytes);
    // One byte more than fits, so the pointer is still valid for the largest length passed below.
    // The header takes 4 bytes, which leaves 2044 for the data.
    std::vector<uint8_t> big(2045, 1);
    EXPECT_EQ(gamereq::GuildData(big.data(), 2044).size(), 2048u);
    EXPECT_TRUE(gamereq::GuildData(big.data(), 2045).empty());
    // The length is signed, and a negative one is refused like one that is too large.
    EXPECT_TRUE(gamereq::GuildData(big.data(), -1).empty());

    const gamereq::SPositionChange change{{10, 20, 3}};
    EXPECT_EQ(gamereq::GuildMemberPositions({&change, 1}),
              Wire().U16(0x0155).U16(16).U32(10).U32(20).U32(3).bytes);
    // A change takes 12 bytes: 170 of them give 2044, and 171 give 2056.
    EXPECT_TRUE(gamereq::GuildMemberPositions(std::vector<gamereq::SPositionChange>(171)).empty());

    gamereq::SGuildPositionEdit edit;
    edit.positionId = 4;
    edit.invite = true;
    edit.storage = true;
    edit.value = 5;
    edit.secondValue = 6;
    edit.title = "Warden";
    // The two rights share one 32-bit field and together give 0x101. An entry is 4 + 4 + 4 + 4 +
    // 24 = 40 bytes, the packet 44.
    EXPECT_EQ(gamereq::GuildPositions({&edit, 1}),
              Wire().U16(0x0161).U16(44).U32(4).U32(0x101).U32(5).U32(6).Text("Warden", 24).bytes);
    // 4 + 51 * 40 = 2044 still fits; entry 52 would bring it to 2084.
    EXPECT_EQ(gamereq::GuildPositions(std::vector<gamereq::SGuildPositionEdit>(51)).size(), 2044u);
    EXPECT_TRUE(gamereq::GuildPositions(std::vector<gamereq::SGuildPositionEdit>(52)).empty());
}

// The mail header is 2 + 2 + 24 + 24 + 8 + 2 + 2 + 4 = 68 bytes. Title and body follow with a
// closing zero each, and the zero is counted in their length fields: 3 for "Hi" and 16 for the
// 15-character body.
TEST(RequestPackets, MailCarriesWholeIdsAndBoundedTexts) {
    gamereq::SMailDraft mail;
    mail.recipient = "Aldric";
    mail.title = "Hi";
    mail.body = "Healing Draught";
    // A negative amount shows that all 64 bits are written, sign included: -2 goes out as
    // 0xFFFFFFFFFFFFFFFE.
    mail.money = -2;
    mail.id = 9;
    EXPECT_EQ(gamereq::SendMail(mail, "Mira"), Wire()
                                                   .U16(0x0a6e)
                                                   .U16(68 + 3 + 16)
                                                   .Text("Aldric", 24)
                                                   .Text("Mira", 24)
                                                   .U64(0xFFFFFFFFFFFFFFFEull)
                                                   .U16(3)
                                                   .U16(16)
                                                   .U32(9)
                                                   .Text("Hi", 3)
                                                   .Text("Healing Draught", 16)
                                                   .bytes);
    // The 4 stands for "Hi" with its zero and the body's own zero, so 68 + 3 + 1976 + 1 reaches
    // exactly 2048.
    mail.body.assign(2048 - 68 - 4, 'b');
    EXPECT_EQ(gamereq::SendMail(mail, "Mira").size(), 2048u);
    // A single byte more has the whole mail refused; the body is not cut to fit.
    mail.body.push_back('b');
    EXPECT_TRUE(gamereq::SendMail(mail, "Mira").empty());

    EXPECT_EQ(gamereq::MailRequest(0x09ea, 2, 0x1122334455667788ull),
              Wire().U16(0x09ea).U8(2).U64(0x1122334455667788ull).bytes);
    // Bit 31 is set here, so passing the id through a signed 32-bit value would fill the upper
    // half with ones.
    EXPECT_EQ(gamereq::MailRequest(0x09f5, 1, 0x80000001ull),
              Wire().U16(0x09f5).U8(1).U64(0x80000001ull).bytes);
    // a short text is copied to its end and zero-filled, never read beyond it
    static const char shortText[] = "abc";
    EXPECT_EQ(gamereq::MailText(5, shortText), Wire().U16(0x0273).U32(5).Text("abc", 24).bytes);
}
