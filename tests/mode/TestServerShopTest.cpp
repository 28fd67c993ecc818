// The test server's shops: the guide's goods bought, "~vend N" that fills the cart and grants N
// vending slots, the vending shop opened with the rows the client sent, and "~market"'s special
// shop with the receipt of a purchase.
#include "LoginService.h"
#include "Packets.h"

#include <gtest/gtest.h>

namespace {

using nettest::Wire;
using Bytes = std::vector<uint8_t>;

// "Mira : " is 7 characters, so the text field ends with the last character and holds no
// terminating zero. The second U16 is a placeholder that WithLength fills in: 18 bytes for "~vend
// 5".
Bytes Chat(const std::string& text) {
    return Wire().U16(0xf3).U16(0).Text("Mira : " + text, 7 + text.size()).WithLength();
}

/// An item-obtained packet (0x0A37) of the test server for a new inventory index.
Bytes Obtained(int index, int count, int itemId, int type, uint32_t location) {
    // On the wire the location comes before the type, the reverse of the parameters. The packet
    // has a fixed 59 bytes and carries no length field.
    return Wire()
        .U16(0xa37)
        .U16(index)
        .U16(count)
        .U16(itemId)
        .U8(1)
        .U8(0)
        .U8(0)
        .Zeros(8)
        .U32(location)
        .U8(type)
        .U8(0)
        .U32(0)
        .U16(0)
        .Zeros(25)
        .U8(0)
        .U16(0)
        .bytes;
}

TEST(TestServerShops, TheGuidesGoodsAreGivenForAPurchase) {
    veltest::LoginService service({6121, 5121, 5122});
    // The length 12 is a 4-byte head and two 4-byte rows, each with the count before the item id;
    // the log prints them the other way round.
    const Bytes buy = Wire().U16(0xc8).U16(12).U16(3).U16(501).U16(1).U16(1201).bytes;
    Bytes expected = Wire().U16(0xca).U8(0).bytes;
    const Bytes draughts = Obtained(2, 3, 501, 0, 0);
    expected.insert(expected.end(), draughts.begin(), draughts.end());
    const Bytes answer = service.OnBytes(veltest::ServerKind::Map, 2, buy);
    // Only the result and the first item's packet are compared; the bytes after them are left
    // open. The size is asserted first because the slice below would otherwise run past the end.
    ASSERT_GE(answer.size(), expected.size());
    EXPECT_EQ(Bytes(answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
    EXPECT_EQ(service.Log().back(), "map shop buy 501 x 3 1201 x 1");
}

TEST(TestServerShops, TildeVendFillsTheCartAndGrantsTheSlots) {
    veltest::LoginService service({6121, 5121, 5122});
    Bytes expected = Wire().U16(0x121).U16(3).U16(100).U32(5300).U32(80000).bytes;
    // Each row takes 2 + 2 + 1 + 2 + 4 + 8 + 4 + 1 = 24 bytes. The knife, 1201, has index 4, which
    // the shop opened below refers to.
    const Bytes cart = Wire()
                           .U16(0x993)
                           .U16(4 + 3 * 24)
                           .U16(2)
                           .U16(501)
                           .U8(0)
                           .U16(40)
                           .U32(0)
                           .Zeros(8)
                           .U32(0)
                           .U8(1)
                           .U16(3)
                           .U16(7621)
                           .U8(3)
                           .U16(12)
                           .U32(0)
                           .Zeros(8)
                           .U32(0)
                           .U8(1)
                           .U16(4)
                           .U16(1201)
                           .U8(5)
                           .U16(1)
                           .U32(0)
                           .Zeros(8)
                           .U32(0)
                           .U8(1)
                           .bytes;
    expected.insert(expected.end(), cart.begin(), cart.end());
    const Bytes grant = Wire().U16(0x12d).U16(5).bytes;
    expected.insert(expected.end(), grant.begin(), grant.end());
    // The whole answer is compared, so the order counts: the 0x121 packet, the cart, then the
    // grant with the command's 5.
    EXPECT_EQ(service.OnBytes(veltest::ServerKind::Map, 2, Chat("~vend 5")), expected);

    // The shop opened with the knife at 12,000,000: its list and success.
    const Bytes open =
        Wire().U16(0x1b2).U16(93).Text("Mira's Stall", 80).U8(1).U16(4).U16(1).U32(12000000).bytes;
    Bytes opened = Wire()
                       .U16(0x136)
                       .U16(8 + 47)
                       .U32(1)
                       .U32(12000000)
                       .U16(4)
                       .U16(1)
                       .U8(5)
                       .U16(1201)
                       .U8(1)
                       .U8(0)
                       .U8(0)
                       .Zeros(8)
                       .Zeros(25)
                       .bytes;
    const Bytes success = Wire().U16(0xa28).U8(0).bytes;
    opened.insert(opened.end(), success.begin(), success.end());
    EXPECT_EQ(service.OnBytes(veltest::ServerKind::Map, 2, open), opened);
    EXPECT_EQ(service.Log().back(), "map vending open \"Mira's Stall\" 4 x 1 at 12000000");
}

TEST(TestServerShops, TildeMarketListsGoodsAndAPurchaseIsAnsweredWithItsReceipt) {
    veltest::LoginService service({6121, 5121, 5122});
    const Bytes goods = service.OnBytes(veltest::ServerKind::Map, 2, Chat("~market"));
    // A row is 2 + 1 + 4 + 4 + 2 = 13 bytes, so the head and four rows make 56. This check keeps
    // the slices below inside the answer.
    ASSERT_GE(goods.size(), 4u + 13u);
    EXPECT_EQ(Bytes(goods.begin(), goods.begin() + 2), Wire().U16(0x09d5).bytes);
    EXPECT_EQ(goods.size(), 4u + 4u * 13u);
    EXPECT_EQ(Bytes(goods.begin() + 4, goods.begin() + 17),
              Wire().U16(501).U8(0).U32(40).U32(200).U16(70).bytes);

    // Here the item id comes before a 32-bit count, unlike in the 0xc8 purchase. The receipt
    // narrows the count to 16 bits and gives the price of one piece: 40 for three of 501, not 120.
    // Its length 21 is 5 + 2 * 8.
    const Bytes buy = Wire().U16(0x09d6).U16(16).U16(501).U32(3).U16(1201).U32(1).bytes;
    EXPECT_EQ(service.OnBytes(veltest::ServerKind::Map, 2, buy),
              Wire().U16(0x09d7).U16(21).U8(1).U16(501).U16(3).U32(40).U16(1201).U16(1).U32(900).bytes);
    EXPECT_EQ(service.Log().back(), "map market buy 501 x 3 1201 x 1");
    // Closing gets no answer, so the log is what shows that it arrived.
    EXPECT_TRUE(service.OnBytes(veltest::ServerKind::Map, 2, Wire().U16(0x09d8).bytes).empty());
    EXPECT_EQ(service.Log().back(), "map market closed");
}

} // namespace
