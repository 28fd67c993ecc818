// The swap-equipment set's requests in the world, through the game mode itself: what the map
// server's packets made of the player decides whether a request goes out or the chat says why not.
#include "ItemWire.h"
#include "SkillWire.h"
#include "SmithWire.h"
#include "ZonePacketFixture.h"

#include "mode/game/ModeMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;

class SwapSetInWorldTest : public ZonePacketTest {
  protected:
    static constexpr uint32_t kPlayer = 2000001;
    static constexpr int kKnife = 5;
    static constexpr uint32_t kRightHand = 0x0002;
    static constexpr int kRightHandSlot = 1;

    void SetUp() override {
        ZonePacketTest::SetUp();
        // A knife carried, not worn.
        itemwire::Entry knife;
        knife.index = kKnife;
        knife.itemId = 1201;
        knife.type = 4;
        knife.identified = 1;
        knife.location = kRightHand;
        Receive({itemwire::List(0x0992, {itemwire::E31(knife)})});
        Sent();
        TakeChat();
    }
    static Bytes Put() { return Wire().U16(0x0a97).U16(kKnife).U32(kRightHand).bytes; }
    static Bytes Take() { return Wire().U16(0x0a99).U16(kKnife).bytes; }
    void PutKnife() { mode->SendMsg(modemsg::kIntoSwapSet, kKnife, kRightHand, 0); }
    void TakeKnife() { mode->SendMsg(modemsg::kOutOfSwapSet, kRightHandSlot, 0, 0); }
};

// While the player casts, neither putting into the set nor taking out of it reaches the map
// server: the chat says the cast is in the way. The end of the cast lets the same requests go.
TEST_F(SwapSetInWorldTest, TheSwapSetWaitsForThePlayersCast) {
    const std::vector<Bytes> casts = {
        skillwire::Casting(kPlayer, kPlayer, 0, 0, 57, 1500), // a cast the server announces
        skillwire::StatusShort(29, kPlayer, 1),               // a casting status
    };
    for (const Bytes& cast : casts) {
        Receive({cast});
        TakeChat();
        PutKnife();
        EXPECT_TRUE(Sent().empty()) << "nothing asked while casting";
        EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{Msg(3000), 0xFFu}}));

        // The casting status's end finishes the cast.
        Receive({skillwire::StatusShort(29, kPlayer, 0)});
        TakeChat();
        PutKnife();
        EXPECT_EQ(Sent(), Put());
        EXPECT_TRUE(TakeChat().empty());
    }

    // The server put the knife into the set; a cast keeps it there.
    Receive({smithwire::SwapAdded(kKnife, kRightHand, 0)});
    Receive({skillwire::StatusShort(29, kPlayer, 1)});
    TakeChat();
    TakeKnife();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{Msg(3000), 0xFFu}}));
    Receive({skillwire::StatusShort(29, kPlayer, 0)});
    TakeChat();
    TakeKnife();
    EXPECT_EQ(Sent(), Take());
}

} // namespace
