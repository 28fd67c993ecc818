// The test server's own actors: the guide and Bryn beside an entering character, and the slime of
// "~mob" that walks up along the map's cells, bites the player and dies at "~kill"; an item of
// "~drop" beside the player; the player's own death at "~die". The packets it writes are read back with the
// client's own entry reader.
#include "LoginService.h"
#include "Maps.h"
#include "Packets.h"
#include "mode/PacketView.h"
#include "mode/game/packets/ActorEntryLayouts.h"
#include "mode/game/packets/PackedCells.h"
#include "net/PacketLengthTable.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

/// The packets of a stream, cut by the length table.
std::vector<Bytes> Split(const Bytes& stream) {
    // Cutting stops at the first packet that is not whole, so a cut-off tail is dropped without an
    // error. A test that checks the number of packets then sees one too few.
    std::vector<Bytes> out;
    size_t at = 0;
    while (at + 2 <= stream.size()) {
        // Ids and lengths are little-endian: the bytes 0x86 0x00 give 0x0086.
        const int id = stream[at] | stream[at + 1] << 8;
        const auto [kind, length] = CPacketLengthTable::Lookup(id);
        // Kind 1 has its length in the table. For other kinds the length stands in bytes 2 and 3,
        // so four bytes must be there before it can be read.
        if (kind != 1 && at + 4 > stream.size())
            break;
        const size_t n = kind == 1 ? static_cast<size_t>(length) : (stream[at + 2] | stream[at + 3] << 8);
        // A length below 2 could not even hold the id, and a length of 0 would leave `at` where it
        // is and loop forever.
        if (n < 2 || at + n > stream.size())
            break;
        out.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at),
                         stream.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    return out;
}

int IdOf(const Bytes& p) { return p[0] | p[1] << 8; }

class TestServerActorsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With the manual clock, time moves only when a test calls AdvanceTime, so the number of
        // bites does not depend on how fast the machine runs. TearDown gives the real clock back
        // to the tests that follow.
        plat::SetManualClock(true, 100000);
        maps::SceneSpec spec;
        spec.startX = 4;
        spec.startY = 12;
        // Of the scene's files only the .gat grid is loaded, for the walker. The spec's start cell
        // (4, 12) is also given to the service below, and the tests measure their distances from
        // it.
        for (const auto& [path, bytes] : maps::BuildScene(spec))
            if (path.size() > 4 && path.substr(path.size() - 4) == ".gat") {
                ASSERT_TRUE(service.walker.LoadGrid(bytes));
            }
        service.startX = spec.startX;
        service.startY = spec.startY;
        service.sendsEntryActors = true;
    }
    void TearDown() override { plat::SetManualClock(false); }
    // Speaks a command as the player's chat and returns the answer cut into packets. The text
    // field is one byte longer than the text, for the ending zero: "Mira : " has 7 characters, so
    // "~mob" makes 11 in a field of 12.
    std::vector<Bytes> Say(const std::string& line) {
        const Bytes chat =
            nettest::Wire().U16(0xf3).U16(0).Text("Mira : " + line, 8 + line.size()).WithLength();
        return Split(service.OnBytes(veltest::ServerKind::Map, 2, chat));
    }
    veltest::LoginService service{{6121, 5121}};
};

TEST_F(TestServerActorsTest, TheGuideAndBrynStandBesideTheEnteringPlayer) {
    const Bytes enter = nettest::Wire().U16(0x436).Zeros(17).bytes;
    std::vector<ActorAppearance> seen;
    // Packets without an entry layout are passed over, so `seen` holds just the actors, in the
    // order they were sent: the guide first, then Bryn.
    for (const Bytes& p : Split(service.OnBytes(veltest::ServerKind::Map, 2, enter)))
        if (const EntryLayout* l = FindEntryLayout(static_cast<uint16_t>(IdOf(p))))
            seen.push_back(ReadActorAppearance(*l, PacketView(p.data(), p.size())));
    ASSERT_EQ(seen.size(), 2u);
    int x, y, dir;
    UnpackPosition(seen[0].position, &x, &y, &dir);
    EXPECT_EQ(std::make_tuple(seen[0].kind, seen[0].job, seen[0].name),
              std::make_tuple(6, 46, std::string("Velmor Guide")));
    // The steps along x and y add up to 2, so a cell such as (6, 12) or (5, 13) passes, while the
    // player's own cell does not.
    EXPECT_EQ(std::abs(x - 4) + std::abs(y - 12), 2);
    UnpackPosition(seen[1].position, &x, &y, &dir);
    EXPECT_EQ(std::make_tuple(seen[1].kind, seen[1].name), std::make_tuple(0, std::string("Bryn")));
    EXPECT_NE(seen[1].guildId, 0u);
    EXPECT_EQ(std::abs(x - 4) + std::abs(y - 12), 2);
}

TEST_F(TestServerActorsTest, ASlimeWalksUpBitesAndDies) {
    const Bytes enter = nettest::Wire().U16(0x436).Zeros(17).bytes;
    // The player has to enter first: connection 2 becomes the one the slime's bites are sent on,
    // as the tick for connection 5 below shows.
    service.OnBytes(veltest::ServerKind::Map, 2, enter);
    const std::vector<Bytes> mob = Say("~mob");
    ASSERT_EQ(mob.size(), 2u);
    ASSERT_EQ(IdOf(mob[0]), 0x09fe);
    ASSERT_EQ(IdOf(mob[1]), 0x0086);
    const ActorAppearance slime =
        ReadActorAppearance(*FindEntryLayout(0x09fe), PacketView(mob[0].data(), mob[0].size()));
    EXPECT_EQ(std::make_pair(slime.kind, slime.job), std::make_pair(5, 1002));
    // The packed path starts at byte 6, after the two-byte packet id and a four-byte field.
    const ACTOR_PATH_INFO walk = UnpackPath(0, mob[1].data() + 6);
    // At most one cell off on each axis: the walk ends next to the player, diagonals included,
    // close enough to bite.
    EXPECT_LE(std::abs(walk.endX - 4), 1);
    EXPECT_LE(std::abs(walk.endY - 12), 1);
    // Nothing bites before the slime is there; then a bite every while.
    EXPECT_TRUE(service.Tick(2, plat::TimeMs()).empty());
    int bites = 0;
    // 600 steps of 16 ms are 9.6 s. At one bite every 2.5 s that has room for three full waits,
    // and the bounds of 2 and 5 leave some play for the slime's walk and for where the first bite
    // falls.
    for (int i = 0; i < 600; ++i) {
        plat::AdvanceTime(16);
        for (const Bytes& p : Split(service.Tick(2, plat::TimeMs())))
            if (IdOf(p) == 0x08c8) {
                ++bites;
                EXPECT_EQ(nettest::Wire().Raw(p).bytes.size(), 34u);
            }
    }
    EXPECT_GE(bites, 2);
    EXPECT_LE(bites, 5) << "a bite every 2.5 s";
    EXPECT_TRUE(service.Tick(5, plat::TimeMs()).empty()) << "only the connection the player entered on";
    const std::vector<Bytes> kill = Say("~kill");
    ASSERT_EQ(kill.size(), 1u);
    // The id is the one read from the slime's own entry packet, so this also shows that the
    // command kills the slime that was made and not the player.
    EXPECT_EQ(kill[0], nettest::Wire().U16(0x0080).U32(slime.gameId).U8(1).bytes);
    // 5 s is twice the wait between bites, so a slime still alive would have bitten by now.
    plat::AdvanceTime(5000);
    EXPECT_TRUE(service.Tick(2, plat::TimeMs()).empty()) << "the dead bite no more";
}

TEST_F(TestServerActorsTest, ThePlayerDiesAtTheCommandAndRisesWhereItFell) {
    service.OnBytes(veltest::ServerKind::Map, 2, nettest::Wire().U16(0x436).Zeros(17).bytes);
    const std::vector<Bytes> death = Say("~die");
    ASSERT_EQ(death.size(), 1u);
    ASSERT_EQ(IdOf(death[0]), 0x0080);
    const PacketView fall(death[0].data(), death[0].size());
    // The player's id is taken from the death packet and used again below, so the rising must name
    // the same actor that fell.
    const uint32_t player = fall.U32(2);
    EXPECT_EQ(fall.U8(6), 1u) << "died";
    EXPECT_NE(player, 0u);
    const std::vector<Bytes> risen =
        Split(service.OnBytes(veltest::ServerKind::Map, 2, nettest::Wire().U16(0x0292).bytes));
    // Comparing the whole list also checks that nothing else is sent along with the rising.
    EXPECT_EQ(risen, (std::vector<Bytes>{nettest::Wire().U16(0x0148).U32(player).U16(0).bytes}));
}

TEST_F(TestServerActorsTest, AnItemDroppedBesideThePlayerIsPickedUpOnce) {
    service.OnBytes(veltest::ServerKind::Map, 2, nettest::Wire().U16(0x436).Zeros(17).bytes);
    const std::vector<Bytes> drop = Say("~drop 501");
    ASSERT_EQ(drop.size(), 1u);
    const PacketView fall(drop[0].data(), drop[0].size());
    ASSERT_EQ(IdOf(drop[0]), 0x009e);
    EXPECT_EQ(fall.U16(6), 501u);
    // The offsets add up to 1, so the item lies on one of the four cells that share an edge with
    // the player's, not on a diagonal.
    EXPECT_EQ(std::abs(fall.I16(9) - 4) + std::abs(fall.I16(11) - 12), 1);
    EXPECT_EQ(fall.I16(15), 1);
    // The request names the item by its id on the ground, from byte 2 of the drop packet, and not
    // by the item id 501. The same bytes are sent twice below.
    const Bytes pick = nettest::Wire().U16(0x0362).U32(fall.U32(2)).bytes;
    const std::vector<Bytes> got = Split(service.OnBytes(veltest::ServerKind::Map, 2, pick));
    ASSERT_EQ(got.size(), 2u);
    ASSERT_EQ(IdOf(got[0]), 0x0a37);
    const PacketView gain(got[0].data(), got[0].size());
    EXPECT_EQ(gain.U16(4), 1u);   // count
    EXPECT_EQ(gain.U16(6), 501u); // item id
    EXPECT_EQ(gain.U8(24), 0u);   // result
    // The second packet takes the item off the ground under the same id, after the first has put
    // it into the inventory.
    EXPECT_EQ(got[1], nettest::Wire().U16(0x00a1).U32(fall.U32(2)).bytes);
    EXPECT_TRUE(Split(service.OnBytes(veltest::ServerKind::Map, 2, pick)).empty()) << "gone from the ground";
}

TEST_F(TestServerActorsTest, BrynTradesAndTheStorageOpens) {
    auto send = [&](const Bytes& p) { return Split(service.OnBytes(veltest::ServerKind::Map, 2, p)); };
    // Reduces an answer to its packet ids, in order. The steps compared this way check which
    // packets come and in what sequence, but not what they hold.
    auto ids = [](const std::vector<Bytes>& packets) {
        std::vector<int> out;
        for (const Bytes& p : packets)
            out.push_back(IdOf(p));
        return out;
    };
    // The steps from here on share one service and depend on their order, since each trade request
    // is answered according to the ones before it.
    send(nettest::Wire().U16(0x436).Zeros(17).bytes);
    EXPECT_EQ(ids(Say("~storage")), (std::vector<int>{0x0995, 0x0a10, 0x00f2}));
    // Asked by the player, Bryn accepts at once.
    EXPECT_EQ(send(nettest::Wire().U16(0x00e4).U32(veltest::LoginService::kBrynId).bytes),
              std::vector<Bytes>{nettest::Wire().U16(0x00e7).U8(3).bytes});
    // Sent between the two trades, so that the one Bryn has just accepted does not run into the
    // one Bryn asks for next. Its answer is not checked.
    send(nettest::Wire().U16(0x00ed).bytes);
    // Asked by Bryn, the player accepts; an add is confirmed and Bryn offers a knife.
    EXPECT_EQ(ids(Say("~trade")), std::vector<int>{0x01f4});
    EXPECT_EQ(ids(send(nettest::Wire().U16(0x00e6).U8(3).bytes)), std::vector<int>{0x01f5});
    // One add brings two packets: 0x00ea answers the player's own add, and 0x0a09 shows what Bryn
    // puts in.
    EXPECT_EQ(ids(send(nettest::Wire().U16(0x00e8).U16(2).U32(1).bytes)), (std::vector<int>{0x00ea, 0x0a09}));
    EXPECT_EQ(ids(send(nettest::Wire().U16(0x00eb).bytes)), (std::vector<int>{0x00ec, 0x00ec}));
    EXPECT_EQ(send(nettest::Wire().U16(0x00ef).bytes),
              std::vector<Bytes>{nettest::Wire().U16(0x00f0).U8(0).bytes});
}

} // namespace
