// A replay's actor snapshot of a small world: walking, standing, sitting and dead characters and
// a monster, read back through the block reader as the entry packets they stand for.
#include "GameActorFixture.h"
#include "Packets.h"
#include "actor/Item.h"
#include "actor/Skill.h"
#include "mode/game/replay/ActorEntryPacket.h"
#include "mode/game/replay/ModeReplayBlocks.h"

#include <map>
#include <string>

namespace actor_test {

// WriteActorBlock turns the actor list into bytes, in list order, and ReadPacketBlock calls back
// once per record. The offsets used below count from the start of a packet, its two-byte id
// included.
TEST_F(GameActorTest, TheActorSnapshotHoldsOneEntryPacketPerActor) {
    // Read once and handed to the writer too, so the walker's position depends on the path times
    // alone and not on how long the set-up takes.
    const uint32_t now = plat::TimeMs();
    TestActor* walker = Spawn(101, 0, 4, 4);
    walker->m_isPc = 1;
    walker->m_stateId = 1;
    // The last number of a cell is the time at which it is reached. At now, 100 of the 150 ms
    // between the first two cells have passed, so x is 4 + 100/150 = 4.667.
    walker->m_path.cells = {{4, 4, 0, now - 100}, {5, 4, 0, now + 50}, {6, 5, 0, now + 200}};
    walker->m_path.startX = walker->m_path.startY = 4;
    TestActor* stander = Spawn(102, 0, 7, 9);
    stander->m_isPc = 1;
    stander->m_rotation = 90;
    TestActor* sitter = Spawn(103, 0, 2, 3);
    sitter->m_isPc = 1;
    sitter->m_stateId = 6;
    TestActor* dead = Spawn(104, 0, 3, 3);
    dead->m_isPc = 1;
    dead->m_stateId = 3;
    Spawn(105, 1002, 10, 10); // a monster: in the snapshot like the others
    for (TestActor* a : {walker, stander})
        a->m_guildId = 77, a->m_emblemVersion = 2;

    const std::map<uint32_t, std::string> names = {{101, "Aldric"}, {102, "Mira"}};
    const std::vector<uint8_t> block = modereplay::WriteActorBlock(
        world->m_actorList, now,
        [&](uint32_t id) {
            // An unknown id gives an empty name, which adds no bytes to the packet; the last three
            // actors take this path.
            auto it = names.find(id);
            return it == names.end() ? std::string() : it->second;
        },
        [&](float x, float z, int* cx, int* cy) { mode->WorldToCell(x, z, cx, cy); });

    std::vector<std::vector<uint8_t>> packets;
    const int end = modereplay::ReadPacketBlock(
        block, modereplay::kActorBegin, modereplay::kActorEnd, modereplay::ActorRecordTypes(),
        [&](const uint8_t* p, size_t n) { packets.emplace_back(p, p + n); });
    // The reader returns where it stopped; the full block length means that nothing was left
    // unread.
    EXPECT_EQ(end, static_cast<int>(block.size()));
    ASSERT_EQ(packets.size(), 5u);
    // Numbers are little-endian: the bytes fd 09 give 0x09fd.
    auto id = [](const std::vector<uint8_t>& p) { return p[0] | p[1] << 8; };
    auto gid = [](const std::vector<uint8_t>& p) { return p[5] | p[6] << 8 | p[7] << 16 | p[8] << 24; };
    const std::vector<int> ids = {id(packets[0]), id(packets[1]), id(packets[2]), id(packets[3]),
                                  id(packets[4])};
    EXPECT_EQ(ids, (std::vector<int>{0x09fd, 0x09ff, 0x09ff, 0x09ff, 0x09ff}));
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(gid(packets[i]), static_cast<int>(101 + i));

    // Two thirds of the way from (4, 4) to (5, 4): cell 5, heading for (6, 5).
    const std::vector<uint8_t>& w = packets[0];
    // The name is the tail of the packet, without a closing zero, so the size is the fixed part
    // plus six letters.
    EXPECT_EQ(w.size(), modereplay::kMoveEntryFixed + 6);
    EXPECT_EQ(std::string(w.begin() + 86, w.end()), "Aldric");
    // Four 10-bit numbers are packed high bits first into bytes 63 to 67. A walk from (5, 4) to
    // (6, 5) is 01 40 40 18 05: x is 1 << 2 | 0x40 >> 6 = 5, and y is 0x40 >> 4 = 4.
    const int cx = w[63] << 2 | w[64] >> 6, cy = (w[64] & 0x3f) << 4 | w[65] >> 4;
    const int dx = (w[65] & 0x0f) << 6 | w[66] >> 2, dy = (w[66] & 0x03) << 8 | w[67];
    EXPECT_EQ(cx, 5);
    EXPECT_EQ(cy, 4);
    EXPECT_EQ(w[68] >> 4, 2) << "x sixteenths: trunc((4.667 + 0.5 - 5) * 16)";
    EXPECT_EQ(dx, 6);
    EXPECT_EQ(dy, 5);
    EXPECT_EQ(w[49], 77) << "guild id";

    // The others by cell, facing and how they stand.
    const std::vector<uint8_t>& s = packets[1];
    EXPECT_EQ(std::string(s.begin() + 80, s.end()), "Mira");
    // A standing packet holds two 10-bit cell numbers and a 4-bit facing in three bytes: 7, 9 and
    // 6 become 01 c0 96. The rotation of 90 set above comes out as facing 6.
    EXPECT_EQ(s[59] << 2 | s[60] >> 6, 7);
    EXPECT_EQ((s[60] & 0x3f) << 4 | s[61] >> 4, 9);
    EXPECT_EQ(s[61] & 0x0f, 6);
    EXPECT_EQ(s[45], 77);
    EXPECT_EQ(s[64], 0);
    EXPECT_EQ(packets[2][64], 2) << "sitting";
    EXPECT_EQ(packets[3][64], 1) << "dead";
    EXPECT_EQ(packets[4].size(), modereplay::kStandEntryFixed) << "a name the mode does not know";
    EXPECT_EQ(packets[4][4], 5) << "a monster";
}

} // namespace actor_test

namespace actor_test {

TEST_F(GameActorTest, GroundItemsAndSkillUnitsAreSnapshotOnTheirCells) {
    auto* item = new CItem;
    item->m_serverId = 9001;
    item->m_itemId = 501;
    item->m_isIdentified = 1;
    item->m_label = "Healing Draught 12 ea"; // the amount, then three characters
    // The 3 and 12 place the item inside cell (6, 7). Only the float position is stored, so
    // WorldToCellFine has to recover all four numbers from it for the packet to match.
    mode->CellToWorldFine(6, 7, 3, 12, &item->m_pos.x, &item->m_pos.z);
    world->m_objectList.push_back(item);
    world->m_itemList.push_back(item);
    auto* unit = new CSkill(0);
    unit->m_gid = 7001;
    unit->m_ownerId = 101;
    unit->SetJob(0x7e);
    mode->CellToWorld(9, 2, &unit->m_pos.x, &unit->m_pos.z);
    world->m_objectList.push_back(unit);
    world->m_skillList.push_back(unit);

    const std::vector<uint8_t> items = modereplay::WriteGroundItemBlock(
        world->m_itemList, [&](float x, float z, int* cx, int* cy, int* sx, int* sy) {
            mode->WorldToCellFine(x, z, cx, cy, sx, sy);
        });
    std::vector<std::vector<uint8_t>> got;
    auto keep = [&](const uint8_t* p, size_t n) { got.emplace_back(p, p + n); };
    modereplay::ReadPacketBlock(items, modereplay::kGroundItemBegin, modereplay::kGroundItemEnd,
                                modereplay::GroundItemRecordTypes(), keep);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0],
              nettest::Wire().U16(0x009d).U32(9001).U16(501).U8(1).U16(6).U16(7).U16(12).U8(3).U8(12).bytes);

    // The keep callback appends to the same vector for both blocks, so without this the next size
    // check would see two records.
    got.clear();
    const std::vector<uint8_t> units = modereplay::WriteSkillUnitBlock(
        world->m_skillList, [&](float x, float z, int* cx, int* cy) { mode->WorldToCell(x, z, cx, cy); });
    modereplay::ReadPacketBlock(units, modereplay::kSkillUnitBegin, modereplay::kSkillUnitEnd,
                                modereplay::SkillUnitRecordTypes(), keep);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], nettest::Wire().U16(0x011f).U32(7001).U32(101).U16(9).U16(2).U8(0x7e).U8(1).bytes);
}

} // namespace actor_test
