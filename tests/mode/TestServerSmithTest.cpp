// The test server's smith: the repair, weapon-refine and crafting lists its commands send, and
// its answers to the requests of those windows and of the swap panel.
#include "LoginService.h"
#include "Packets.h"

#include <gtest/gtest.h>

namespace {

using nettest::Wire;
using Bytes = std::vector<uint8_t>;

// The text field is exactly as long as the 7 characters of "Mira : " and the command together. The
// length is written as 0 and filled in by WithLength.
Bytes SmithChat(const std::string& text) {
    return Wire().U16(0xf3).U16(0).Text("Mira : " + text, 7 + text.size()).WithLength();
}

/// A 13-byte list entry with its nine trailing bytes zero.
Wire& ListEntry(Wire& w, int index, int itemId) { return w.U16(index).U16(itemId).Zeros(9); }

TEST(TestServerSmith, CommandsSendTheListsOfTheEntryInventory) {
    veltest::LoginService service({6121, 5121, 5122});
    // ListEntry takes a non-const reference, so the list needs a named Wire. Two 13-byte rows
    // after the 4-byte head make the length 30.
    Wire repair;
    repair.U16(0x01fc).U16(0);
    ListEntry(repair, 3, 1201);
    ListEntry(repair, 4, 2301);
    EXPECT_EQ(service.OnBytes(veltest::ServerKind::Map, 2, SmithChat("~repair")), repair.WithLength());
    Wire refine;
    refine.U16(0x0221).U16(0);
    // Of the two items the repair list holds, only 1201 at index 3 is offered for refining.
    ListEntry(refine, 3, 1201);
    EXPECT_EQ(service.OnBytes(veltest::ServerKind::Map, 2, SmithChat("~weaponrefine")), refine.WithLength());
    // The crafting list comes after the additives it gives.
    const Bytes craft = service.OnBytes(veltest::ServerKind::Map, 2, SmithChat("~craft"));
    const Bytes list = Wire().U16(0x018d).U16(20).U16(1201).Zeros(6).U16(2301).Zeros(6).bytes;
    // The list is compared with the end of the answer; checking the size first keeps the slice's
    // start inside it.
    ASSERT_GE(craft.size(), list.size());
    EXPECT_EQ(Bytes(craft.end() - static_cast<std::ptrdiff_t>(list.size()), craft.end()), list);
}

TEST(TestServerSmith, RequestsAreAnsweredAndLogged) {
    veltest::LoginService service({6121, 5121, 5122});
    // One service handles the rows in order, so the swap set's take follows its add and answers
    // with the same location 2. A cancel is the usual request with a marker: zeros for crafting,
    // index 0xFFFF for repair, 0xFFFFFFFF for refining. It gets no answer, so its log line is what
    // tells it from an ignored packet.
    const struct {
        Bytes request, answer;
        const char* log;
    } cases[] = {
        {Wire().U16(0x018e).U16(1201).U16(994).U16(1000).U16(0).bytes,
         Wire().U16(0x018f).U16(0).U16(1201).bytes, "map craft 1201 with 994, 1000, 0"},
        {Wire().U16(0x018e).Zeros(8).bytes, {}, "map craft cancelled"},
        {[] {
             // ListEntry returns a reference to this local, but the lambda returns a copy of its
             // bytes, which outlives it.
             Wire w;
             w.U16(0x01fd);
             return ListEntry(w, 4, 2301).bytes;
         }(),
         Wire().U16(0x01fe).U16(2301).U8(0).bytes, "map repair index 4 item 2301"},
        {Wire().U16(0x01fd).U16(0xFFFF).Zeros(11).bytes, {}, "map repair cancelled"},
        {Wire().U16(0x0222).U32(3).bytes, Wire().U16(0x0223).U32(0).U16(1201).bytes,
         "map weapon refine index 3"},
        {Wire().U16(0x0222).U32(0xFFFFFFFF).bytes, {}, "map weapon refine cancelled"},
        {Wire().U16(0x0a97).U16(3).U32(2).bytes, Wire().U16(0x0a98).U16(3).U32(2).U16(0).bytes,
         "map swap set add index 3 location 0x0002"},
        {Wire().U16(0x0a99).U16(3).bytes, Wire().U16(0x0a9a).U16(3).U32(2).U16(0).bytes,
         "map swap set take index 3"},
        {Wire().U16(0x0a9c).bytes, Wire().U16(0x0a9d).U16(0).bytes, "map swap sets"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(service.OnBytes(veltest::ServerKind::Map, 2, c.request), c.answer) << c.log;
        EXPECT_EQ(service.Log().back(), c.log);
    }
}

} // namespace
