// The entry packets a replay's actor snapshot stores, byte for byte.
#include "mode/game/replay/ActorEntryPacket.h"

#include "Packets.h"

#include <gtest/gtest.h>

using modereplay::SActorEntry;
using nettest::Wire;

namespace {

// Fills nearly every field with a nonzero value, so a field that is dropped or cleared changes the
// bytes. State, position and walk data are left for each test to set.
SActorEntry Character() {
    SActorEntry e;
    e.objectType = 0;
    e.gameId = 2000001;
    e.charId = 150001;
    e.walkSpeed = 150;
    e.bodyState = 0;
    e.healthState = 4;
    e.option = 0x20;
    e.job = 4008;
    e.head = 12;
    // Both 16-bit halves are in use, so cutting the weapon to 16 bits would show.
    e.weapon = 0x00070001;
    e.accessories[0] = 5;
    e.accessories[1] = 6;
    e.accessories[2] = 7;
    e.headPalette = 3;
    e.bodyPalette = 2;
    e.headDir = 1;
    e.robe = 9;
    e.guildId = 77;
    e.emblemVersion = 4;
    e.honor = 10;
    e.virtue = 11;
    // The packet carries this as a single byte of 1, not as 5.
    e.pk = 5;
    e.sex = 1;
    e.xSize = e.ySize = 5;
    e.level = 99;
    e.font = 2;
    e.hp = 800;
    e.maxHp = 1000;
    e.body = 1;
    e.name = "Aldric";
    return e;
}

} // namespace

TEST(ActorEntryPackets, AStandingCharacterGivesItsCellAndFacing) {
    SActorEntry e = Character();
    e.state = 0;
    e.cellX = 150;
    e.cellY = 120;
    e.rotation = 90; // (90 + 180) / 45 = 6
    // The fixed part is 80 bytes, so six name bytes make the length 86. The bytes 37, 0x87, 0x86
    // pack x and y in 10 bits each and the direction in 4: 0010010110 (150), 0001111000 (120),
    // 0110 (6). The maximum hp goes before the current one.
    const std::vector<uint8_t> want = Wire()
                                          .U16(0x09ff)
                                          .U16(86)
                                          .U8(0)
                                          .U32(2000001)
                                          .U32(150001)
                                          .U16(150)
                                          .U16(0)
                                          .U16(4)
                                          .U32(0x20)
                                          .U16(4008)
                                          .U16(12)
                                          .U32(0x00070001)
                                          .U16(5)
                                          .U16(6)
                                          .U16(7)
                                          .U16(3)
                                          .U16(2)
                                          .U16(1)
                                          .U16(9)
                                          .U32(77)
                                          .U16(4)
                                          .U16(10)
                                          .U32(11)
                                          .U8(1)
                                          .U8(1)
                                          .U8(37)
                                          .U8(0x87)
                                          .U8(0x86)
                                          .U8(5)
                                          .U8(5)
                                          .U8(0)
                                          .U16(99)
                                          .U16(2)
                                          .U32(1000)
                                          .U32(800)
                                          .U8(0)
                                          .U16(1)
                                          .Text("Aldric", 6)
                                          .bytes;
    EXPECT_EQ(modereplay::BuildActorEntryPacket(e, 0x09ff), want);
}

TEST(ActorEntryPackets, SittingAndDeadActorsSaySoAndAMonsterCarriesNoLook) {
    SActorEntry e = Character();
    // Pairs of actor state and the byte expected at offset 64, which follows the two size bytes.
    // State 2 has no code of its own and is sent as 0, like standing.
    const std::pair<int, uint8_t> states[] = {{0, 0}, {6, 2}, {3, 1}, {2, 0}};
    for (const auto& [state, value] : states) {
        e.state = state;
        EXPECT_EQ(modereplay::BuildActorEntryPacket(e, 0x09ff)[64], value) << state;
    }
    SActorEntry monster = Character();
    monster.objectType = 5;
    monster.hp = monster.maxHp = -1;
    monster.name.clear();
    const std::vector<uint8_t> p = modereplay::BuildActorEntryPacket(monster, 0x09ff);
    // Stops the test here if the packet is too short, since the checks below index fixed offsets.
    ASSERT_EQ(p.size(), modereplay::kStandEntryFixed) << "no name: the fixed part alone";
    // These are the offsets of charId, weapon, the three accessories, head palette, head
    // direction, robe, honor, virtue and body. Character() gives each a nonzero low byte, so a
    // zero here means the builder cleared it.
    for (size_t at : {9u, 27u, 31u, 33u, 35u, 37u, 41u, 43u, 51u, 53u, 78u})
        EXPECT_EQ(p[at], 0) << at;
    EXPECT_EQ(p[39], 2) << "the body palette goes for every actor";
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 69, p.begin() + 77), std::vector<uint8_t>(8, 0xFF));
}

TEST(ActorEntryPackets, AWalkingActorGivesItsPlaceAlongThePathAndItsDestination) {
    SActorEntry e = Character();
    e.state = 1;
    e.moveStartTime = 123456;
    // Half a cell is added before the split: 150.3 becomes 150.8, and 0.8 * 16 = 12.8 is cut to
    // 12. Likewise 120.7 becomes 121.2, and 3.2 is cut to 3.
    e.posX = 150.3f; // cell 150 and 12 sixteenths
    e.posY = 120.7f; // cell 121 and 3 sixteenths
    e.destX = 152;
    e.destY = 118;
    const std::vector<uint8_t> p = modereplay::BuildActorEntryPacket(e, 0x09fd);
    ASSERT_EQ(p.size(), modereplay::kMoveEntryFixed + 6);
    EXPECT_EQ(p[2], 92);
    // The start time sits right after the first accessory and pushes the later fields back by four
    // bytes, so the other two accessories and the head palette are found from 37 on.
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 33, p.begin() + 37), Wire().U32(123456).bytes);
    // Four 10-bit numbers, 150, 121, 152 and 118, fill the first five bytes. The last byte holds
    // the sixteenths, x in the high half and y in the low: 12 and 3 give 0xC3.
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 63, p.begin() + 69),
              (std::vector<uint8_t>{37, 0x87, 0x92, 0x60, 0x76, 0xC3}));
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 37, p.begin() + 43), Wire().U16(6).U16(7).U16(3).bytes);
    // Below the map's edge a position counts as cell 0.
    uint8_t data[6];
    modereplay::PackMoveData(-2.0f, 0.0f, 0, 0, data);
    EXPECT_EQ(std::vector<uint8_t>(data, data + 6), std::vector<uint8_t>(6, 0));
}

TEST(ActorEntryPackets, ReadBackGivesTheEntryThePacketWasBuiltFrom) {
    struct Case {
        int state;
        uint16_t id;
        uint8_t objectType;
    };
    const Case cases[] = {{0, 0x09ff, 0}, {6, 0x09ff, 0}, {3, 0x09ff, 5}, {1, 0x09fd, 0}, {1, 0x09fd, 5}};
    for (const Case& c : cases) {
        SActorEntry e = Character();
        e.state = c.state;
        e.objectType = c.objectType;
        e.cellX = 150;
        e.cellY = 120;
        e.rotation = 90;
        e.moveStartTime = 123456;
        // Whole sixteenths survive the trip exactly: 150 + 12/16 - 0.5 = 150.25.
        e.posX = 150.25f; // cell 150 and 12 sixteenths
        e.posY = 120.75f; // cell 121 and 4 sixteenths
        e.destX = 152;
        e.destY = 118;
        const std::vector<uint8_t> p = modereplay::BuildActorEntryPacket(e, c.id);
        SActorEntry back;
        ASSERT_TRUE(modereplay::ParseActorEntryPacket(p.data(), p.size(), back)) << c.state;
        // Compares rebuilt bytes instead of all fields, because some fields do not survive: pk 5
        // travels as 1, and an actor of type 5 loses its look.
        EXPECT_EQ(modereplay::BuildActorEntryPacket(back, c.id), p) << c.state;
        EXPECT_EQ(back.state, c.state);
        EXPECT_EQ(back.name, "Aldric");
        if (c.state == 1) {
            EXPECT_FLOAT_EQ(back.posX, 150.25f);
            EXPECT_FLOAT_EQ(back.posY, 120.75f);
            EXPECT_EQ(back.destX, 152);
            EXPECT_EQ(back.destY, 118);
        } else {
            EXPECT_EQ(back.cellX, 150);
            EXPECT_EQ(back.cellY, 120);
            // Direction 6 turns back into 6 * 45 - 180 = 90 degrees.
            EXPECT_FLOAT_EQ(back.rotation, 90);
        }
    }
}

TEST(ActorEntryPackets, ReadBackRefusesPacketsShortOfTheirLayoutOrLength) {
    SActorEntry e = Character();
    e.state = 0;
    const std::vector<uint8_t> p = modereplay::BuildActorEntryPacket(e, 0x09ff);
    // One byte less than the fixed part. The length word is changed to agree, so the refusal has
    // to come from the layout's minimum size.
    std::vector<uint8_t> shortOfLayout(p.begin(), p.begin() + 79);
    shortOfLayout[2] = 79;
    std::vector<uint8_t> lyingLength = p;
    // Claims 90 bytes where 86 are held.
    lyingLength[2] = static_cast<uint8_t>(p.size() + 4);
    std::vector<uint8_t> otherId = p;
    // The id becomes 0x0915, low byte first, while length and contents stay valid for 0x09ff.
    otherId[0] = 0x15;
    otherId[1] = 0x09;
    SActorEntry back;
    for (const auto* bad : {&shortOfLayout, &lyingLength, &otherId})
        EXPECT_FALSE(modereplay::ParseActorEntryPacket(bad->data(), bad->size(), back));
    // Three bytes end inside the length word, so even the header cannot be read.
    EXPECT_FALSE(modereplay::ParseActorEntryPacket(p.data(), 3, back));
}
